/*
 * Runs the litres-per-bit question as a window without a parent that disables the main window
 * while shown. It hands its answer to the LitresDialogTarget given by showFor. preselect sets the
 * list's choice before the dialog is shown. FormShow, run on a show from code, refills the list in
 * the current language and restores that choice. Yes, No, Esc and the close box all re-enable the
 * main window through FormClose, and answered_ keeps the close box from reporting after Yes or No.
 */
#include "src/quarvel/devices/litres_dialog.h"

#include "src/quarvel/devices/device_controls.h"

#include "platform/gui/controls.h"
#include "platform/gui/default_button.h"
#include "platform/gui/named.h"
#include "src/quarvel/devices/core/km_finish.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quarvel {

using platform::labelFor;
using platform::named;

TDialSelLitToDit::TDialSelLitToDit(KmDialogHost& host)
    : QWidget(nullptr, kDialogWindowFlags),
      host_(host)
{
    setObjectName(QStringLiteral("TDialSelLitToDit"));
    Label2 = named<QLabel>("Label2", this);
    Label2->setWordWrap(true);
    cbLitrToBit = named<QComboBox>("cbLitrToBit", this);
    Label1 = labelFor("Label1", cbLitrToBit, this);
    OKBtn = named<QPushButton>("OKBtn", this);
    // Fixed texts: FormShow sets the other captions but never these two.
    OKBtn->setText(QStringLiteral("Yes"));
    CancelBtn = named<QPushButton>("CancelBtn", this);
    CancelBtn->setText(QStringLiteral("No"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    layout->addWidget(cbLitrToBit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    setTabOrder(cbLitrToBit, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    platform::pressOnEnter(this, OKBtn);
    onButtonClick(OKBtn, [this] { OKBtnClick(); });
    onButtonClick(CancelBtn, [this] { CancelBtnClick(); });
    // A choice the user makes is kept in chosen_, so it survives the refill at the next showing.
    connect(cbLitrToBit, &QComboBox::currentIndexChanged, this, [this](int index) {
        chosen_ = index;
        enableYes();
    });
}

void TDialSelLitToDit::preselect(uint16_t mlPerBit)
{
    // A division price with no list item leaves the previous choice in place.
    if (const std::optional<int> choice = litresPerBitChoiceOf(mlPerBit))
        chosen_ = *choice;
}

void TDialSelLitToDit::showFor(QWidget* window, LitresDialogTarget& target)
{
    window_ = window;
    target_ = &target;
    // Cleared so that the close box reports again for this showing's target.
    answered_ = false;
    showCentred(this);
    cbLitrToBit->setFocus();
}

void TDialSelLitToDit::FormShow()
{
    Label2->setText(captionText(caption::kAskLitresOutput));
    Label1->setText(captionText(caption::kLitresPerBitLabel));
    setWindowTitle(captionText(caption::kLitresPerBitTitle));
    {
        // Refilled in the language in force, with the same item chosen.
        const QSignalBlocker quiet(cbLitrToBit);
        // Blocking the list's signals keeps clear(), which leaves no item chosen, from overwriting
        // chosen_ with -1.
        cbLitrToBit->clear();
        for (const LitresPerBitItem& item : kLitresPerBitItems)
            cbLitrToBit->addItem(captionText(item.caption));
        cbLitrToBit->setCurrentIndex(chosen_);
    }
    // Called directly because the blocked signal did not run it.
    enableYes();
    host_.setMainWindowEnabled(false);
}

void TDialSelLitToDit::enableYes() { OKBtn->setEnabled(cbLitrToBit->currentIndex() >= 0); }

bool TDialSelLitToDit::dismiss()
{
    // Set before hiding, so a later close event does not report the close box as well.
    answered_ = true;
    hide();
    FormClose();
    // window_ is a QPointer and reads null once the KM window is destroyed; the target is then not
    // called.
    return window_ && target_ != nullptr;
}

void TDialSelLitToDit::FormClose()
{
    host_.setMainWindowEnabled(true);
    if (window_ && target_ != nullptr)
        target_->takeBackFromDialog();
}

void TDialSelLitToDit::OKBtnClick()
{
    const int item = cbLitrToBit->currentIndex();
    // Enter can reach this with no item chosen, and the dialog then stays open.
    if (item < 0)
        return;
    if (dismiss())
        target_->litresAnswered(item);
}

void TDialSelLitToDit::CancelBtnClick()
{
    if (dismiss())
        target_->litresAnswered(std::nullopt);
}

void TDialSelLitToDit::showEvent(QShowEvent* event)
{
    // Only a show from code, not one the window system replays, refills the dialog and disables
    // the main window.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TDialSelLitToDit::closeEvent(QCloseEvent* event)
{
    if (!answered_) {
        answered_ = true;
        FormClose();
        if (window_ && target_ != nullptr)
            target_->litresDialogClosed();
    }
    QWidget::closeEvent(event);
}

void TDialSelLitToDit::keyPressEvent(QKeyEvent* event)
{
    // Esc means No here, not the close box.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelBtnClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quarvel
