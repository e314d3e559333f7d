/*
 * A small fixed-size dialog that reads a litres value and a code and hands each valid pair to the
 * target's AddTypedPoint. Its captions and texts are reloaded from the language file every time it
 * is shown. It stays open after each add for the next point and closes only through Exit or the
 * title-bar close.
 */
#include "src/lqtool/shared/gui/point_dialog.h"

#include "src/lqtool/shared/gui/lng_captions.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"
#include "src/lqtool/shared/lng_file.h"
#include "src/lqtool/shared/text_format.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <clocale>

namespace lqtool::Unit_Add {

using platform::named;

// The window flags give a fixed-size dialog with a title and a close button only, and the dialog
// keeps a reference to target, which must outlive it.
TForm_Add::TForm_Add(Target& target, std::string lngPath, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      target_(target),
      lngPath_(std::move(lngPath))
{
    setObjectName(QStringLiteral("Form_Add"));
    setWindowTitle(QString::fromUtf8("Добавить"));
    lbl_litr = named<QLabel>("lbl_litr", QString::fromUtf8("Литры:"));
    lbl_code = named<QLabel>("lbl_code", QString::fromUtf8("Код:"));
    edit_litr = named<QLineEdit>("edit_litr", QStringLiteral("0"));
    edit_code = named<QLineEdit>("edit_code", QStringLiteral("0"));
    btn_add = named<QPushButton>("btn_add", QString::fromUtf8("Добавить"));
    btn_exit = named<QPushButton>("btn_exit", QString::fromUtf8("Выход"));
    // Enter presses Add; Exit has autoDefault off, so focusing it does not take over Enter.
    btn_add->setDefault(true);
    btn_exit->setAutoDefault(false);
    lbl_litr->setBuddy(edit_litr);
    lbl_code->setBuddy(edit_code);

    auto* fields = new QFormLayout;
    fields->addRow(lbl_litr, edit_litr);
    fields->addRow(lbl_code, edit_code);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_add);
    buttons->addWidget(btn_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take its layout's size hint and keeps the user from resizing
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btn_add, &QPushButton::clicked, this, &TForm_Add::btn_addClick);
    connect(btn_exit, &QPushButton::clicked, this, &TForm_Add::btn_exitClick);
}

void TForm_Add::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs after the base handling on every show, so each opening rereads the language
    // file.
    FormShow();
}

void TForm_Add::FormShow()
{
    // The C locale is taken from the environment before the texts are read and parsed.
    std::setlocale(LC_ALL, "");
    const LngFile lng(lngPath_);
    ApplyLngCaptions(this, lng);
    // Texts are reset first, so values read during an earlier show do not carry over into this
    // one.
    texts_ = {};
    ReadLngTexts(lng, texts_.fields());
    // The title from the texts replaces the built-in one set in the constructor.
    setWindowTitle(QString::fromStdString(texts_.Form_Add));
    edit_litr->setFocus();
}

void TForm_Add::btn_addClick()
{
    const auto refuse = [this](const std::string& text) {
        platform::showMessage(this, QMessageBox::Critical, windowTitle(), QString::fromStdString(text));
    };
    // The code is checked before the litres, so when both fields are bad only the code message
    // appears.
    const std::optional<long long> code = ParseWhole(edit_code->text().toStdString());
    if (!code) {
        refuse(texts_.msg_wrong_code_value);
        return;
    }
    const std::optional<float> litres = ParseFloat(edit_litr->text().toStdString());
    if (!litres) {
        refuse(texts_.msg_wrong_litres_value);
        return;
    }
    // The point goes in with the dialog's tare_kind and tare_channel, and focus returns to litres
    // for the next entry.
    target_.AddTypedPoint(tare_kind, tare_channel, *litres, *code);
    edit_litr->setFocus();
}

// reject closes the dialog with the Rejected result.
void TForm_Add::btn_exitClick() { reject(); }

}  // namespace lqtool::Unit_Add
