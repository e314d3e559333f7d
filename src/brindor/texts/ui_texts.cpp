/*
 * Looks up interface texts by pair number in the current language. It drops a trailing port-number
 * sign before a device path and picks between inline bilingual texts. All of these follow the one
 * global LanguageIndex.
 */
#include "src/brindor/texts/ui_texts.h"

namespace brindor {

namespace {

// Each row holds the Russian item and then the English one, in list order.
const char* const kProbeVariants[8][2] = {
    {"710 (635мм < L < 725мм)", "710 (635mm < L < 725mm)"},
    {"620 (545мм < L < 635мм)", "620 (545mm < L < 635mm)"},
    {"530 (455мм < L < 545мм)", "530 (455mm < L < 545mm)"},
    {"440 (365мм < L < 455мм)", "440 (365mm < L < 455mm)"},
    {"350 (275мм < L < 365мм)", "350 (275mm < L < 365mm)"},
    {"260 (185мм < L < 275мм)", "260 (185mm < L < 275mm)"},
    {"Пользов H (L > 725 мм)", "User_H (L > 725 mm)"},
    {"Пользов L (L < 185 мм)", "User_L (L < 185 mm)"},
};

}  // namespace

int LanguageIndex = 0;

QString uiText(int n)
{
    // Russian (1) reads entry n and English (0) reads entry n+1, so n=130 gives entry 130 or 131.
    // Odd, negative or out-of-table numbers give an empty string.
    const int entry = n + 1 - LanguageIndex;
    if (n < 0 || n % 2 != 0 || entry < 0 || static_cast<size_t>(entry) >= kUiTextCount)
        return {};
    return QString::fromUtf8(UiTexts[static_cast<size_t>(entry)]);
}

QString uiTextBeforePath(int n, const QString& path)
{
    QString text = uiText(n);
    if (text.endsWith(QChar(0x2116)) || text.endsWith(QLatin1Char('#')))
        text.chop(1);
    return text.trimmed() + QLatin1Char(' ') + path;
}

QString localText(const char* russian, const char* english)
{
    return QString::fromUtf8(LanguageIndex == 1 ? russian : english);
}

QString noReplyText() { return localText("Нет ответа от датчика", "No reply from the sensor"); }

QStringList probeVariantItems()
{
    QStringList items;
    for (const auto& variant : kProbeVariants)
        items << QString::fromUtf8(variant[LanguageIndex == 1 ? 0 : 1]);
    return items;
}

}  // namespace brindor
