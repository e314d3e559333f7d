/*
 * Picks the current language's entry of a text pair, found by the number of its Russian entry in
 * UiTexts.
 */
#include "ui_texts.h"

namespace brindor {

int LanguageIndex = 0;

QString uiText(int n)
{
    const int entry = n + 1 - LanguageIndex;
    if (n < 0 || n % 2 != 0 || entry < 0 || static_cast<size_t>(entry) >= kUiTextCount)
        return {};
    return QString::fromUtf8(UiTexts[static_cast<size_t>(entry)]);
}

}  // namespace brindor
