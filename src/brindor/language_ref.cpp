/*
 * Switches the interface to Russian when LanguageIndex is 1, and to English otherwise. Each
 * binding in the text table is put on every existing top-level form. Labels built from several
 * texts, and the lists that hold language texts, are then rebuilt. Forms are found by objectName.
 * A control belongs to a form only if no window or dialog lies between the two in its parent
 * chain.
 */
#include "src/brindor/language_ref.h"

#include "src/brindor/monitor_form.h"
#include "src/brindor/pages/general_page.h"
#include "src/brindor/texts/text_bindings.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/gui/control_caption.h"
#include "platform/gui/qt_translations.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPainter>

namespace brindor {

namespace {

constexpr int kHintDurationMs = 30000;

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

bool ownedByForm(const QObject* control, const QWidget* form)
{
    // Walks up the parents, and the first match between the form and a window or dialog decides.
    for (const QObject* owner = control->parent(); owner; owner = owner->parent()) {
        if (owner == form)
            return true;
        // A menu is a popup window of the form itself; a dialog or a window is a form of its own.
        if (const auto* window = qobject_cast<const QWidget*>(owner);
            window && (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
            return false;
    }
    // The parent chain ended without reaching the form.
    return false;
}

void applyTexts(QWidget* form)
{
    const QString formName = form->objectName();
    for (const TextBinding& b : textBindings()) {
        if (formName != QLatin1String(b.form))
            continue;
        const QString text = uiText(b.text);
        // A binding with an empty control name sets the form's title.
        if (*b.control == '\0') {
            form->setWindowTitle(text);
            continue;
        }
        QObject* control = formControl<QObject>(form, QLatin1String(b.control));
        if (!control)
            continue;
        if (b.kind == TextKind::Hint) {
            // Only widgets take tooltips, so a hint bound to any other object is skipped; the
            // tooltip stays up for 30 s.
            if (auto* widget = qobject_cast<QWidget*>(control)) {
                widget->setToolTip(text);
                widget->setToolTipDuration(kHintDurationMs);
            }
        } else {
            platform::setControlCaption(control, text);
        }
    }
}

QPixmap checkGlyph()
{
    // The 60×25 size matches the icon size given to the check button.
    QPixmap glyph(60, 25);
    glyph.fill(Qt::white);
    QPainter painter(&glyph);
    painter.setPen(Qt::black);
    painter.drawText(glyph.rect(), Qt::AlignCenter, uiText(texts::CheckGlyph));
    return glyph;
}

void Language_Ref()
{
    platform::useInterfaceLanguage(LanguageIndex == 1 ? QLocale::Russian : QLocale::English);
    for (QWidget* form : QApplication::topLevelWidgets())
        applyTexts(form);
    const QString mm = uiText(texts::Millimetres);
    // This gives "10" followed by the millimetre text.
    setLabel(QStringLiteral("TForm1"), QStringLiteral("Label30"), QStringLiteral("10") + mm);
    setLabel(QStringLiteral("TForm9"), QStringLiteral("Label2"), QStringLiteral("pF/") + mm);
    setLabel(QStringLiteral("TForm2"), QStringLiteral("lbSprob"), uiText(texts::ZeroSearchStep) + QStringLiteral(" 1"));
    if (auto* types = findFormChild<QComboBox>(QStringLiteral("TForm1"), QStringLiteral("cbTypeMashine"))) {
        types->clear();
        // Every second text number from 372 to 410 inclusive gives 20 vehicle types.
        for (int n = texts::FirstVehicleType; n <= texts::LastVehicleType; n += 2)
            types->addItem(uiText(n));
    }
    // Only when a TForm5 exists.
    if (auto* monitor = qobject_cast<TForm5*>(findForm(QStringLiteral("TForm5"))))
        monitor->retranslate();
    if (auto* general = findFormChild<GeneralPage>(QStringLiteral("TForm1"), QStringLiteral("TabSheet1")))
        general->retranslate();
    if (auto* variants = findFormChild<QComboBox>(QStringLiteral("TForm1"), QStringLiteral("cbFlesh"))) {
        // Blocking signals keeps the clear and refill from firing index changes. The saved index
        // is put back afterwards, so the chosen probe variant stays selected.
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
