#include "language_ref.h"

#include "text_bindings.h"
#include "ui_texts.h"

#include "platform/gui/control_caption.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPainter>

namespace brindor {

namespace {

constexpr int kHintDurationMs = 30000;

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

void setLabel(const QString& form, const QString& name, const QString& text)
{
    if (auto* label = findFormChild<QLabel>(form, name))
        label->setText(text);
}

}  // namespace

QWidget* findForm(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

void applyTexts(QWidget* form)
{
    const QString formName = form->objectName();
    for (const TextBinding& b : textBindings()) {
        if (formName != QLatin1String(b.form))
            continue;
        const QString text = uiText(b.text);
        if (*b.control == '\0') {
            form->setWindowTitle(text);
            continue;
        }
        QObject* control = form->findChild<QObject*>(QLatin1String(b.control));
        if (!control)
            continue;
        if (b.kind == TextKind::Hint) {
            if (auto* widget = qobject_cast<QWidget*>(control)) {
                widget->setToolTip(text);
                widget->setToolTipDuration(kHintDurationMs);
            }
        } else {
            platform::setControlCaption(control, text);
        }
    }
}

QStringList probeVariantItems()
{
    QStringList items;
    for (const auto& variant : kProbeVariants)
        items << QString::fromUtf8(variant[LanguageIndex == 1 ? 0 : 1]);
    return items;
}

QPixmap checkGlyph()
{
    QPixmap glyph(60, 25);
    glyph.fill(Qt::white);
    QPainter painter(&glyph);
    painter.setPen(Qt::black);
    painter.drawText(glyph.rect(), Qt::AlignCenter, uiText(26));
    return glyph;
}

void Language_Ref()
{
    for (QWidget* form : QApplication::topLevelWidgets())
        applyTexts(form);
    const QString mm = uiText(184);
    setLabel(QStringLiteral("TForm1"), QStringLiteral("Label30"), QStringLiteral("10") + mm);
    setLabel(QStringLiteral("TForm9"), QStringLiteral("Label2"), QStringLiteral("pF/") + mm);
    setLabel(QStringLiteral("TForm2"), QStringLiteral("lbSprob"), uiText(212) + QStringLiteral(" 1"));
    if (auto* types = findFormChild<QComboBox>(QStringLiteral("TForm1"), QStringLiteral("cbTypeMashine"))) {
        types->clear();
        for (int n = 372; n <= 410; n += 2)
            types->addItem(uiText(n));
    }
    if (auto* variants = findFormChild<QComboBox>(QStringLiteral("TForm1"), QStringLiteral("cbFlesh"))) {
        const QSignalBlocker quiet(variants);
        const int index = variants->currentIndex();
        variants->clear();
        variants->addItems(probeVariantItems());
        variants->setCurrentIndex(index);
    }
    if (auto* check = findFormChild<QAbstractButton>(QStringLiteral("TForm1"), QStringLiteral("bbControlRefZNull"))) {
        check->setIcon(checkGlyph());
        check->setIconSize(QSize(60, 25));
    }
}

}  // namespace brindor
