/*
 * Runs the single volume editor for one table point. showFor fills the read-only code N and the
 * editable volume for the point and shows the window; a show from code disables the main window.
 * Apply hands the typed text, with the point's index, to the PointEditorTarget, which decides
 * whether to take it. Every close, whether by Apply, Cancel or the close box, goes through
 * closeEvent and re-enables the main window.
 */
#include "src/quarvel/devices/point_editor.h"

#include "src/quarvel/devices/device_controls.h"

#include "platform/gui/controls.h"
#include "platform/gui/default_button.h"
#include "platform/gui/named.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

namespace quarvel {

using platform::labelFor;
using platform::named;
using platform::readOnlyEdit;

TForm11::TForm11(KmDialogHost& host)
    : QWidget(nullptr, kDialogWindowFlags),
      host_(host)
{
    setObjectName(QStringLiteral("TForm11"));
    edCodeN = readOnlyEdit("edCodeN", this);
    // The code N is only shown, yet it is still held to digits.
    edCodeN->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edCodeN));
    // Digits with at most one separator, never first; a validator holds pasted text too.
    edFuelVolume = named<QLineEdit>("edFuelVolume", this);
    edFuelVolume->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+([.,][0-9]*)?")), edFuelVolume));
    Label1 = labelFor("Label1", edCodeN, this);
    Label2 = labelFor("Label2", edFuelVolume, this);
    bbOk = named<QPushButton>("bbOk", this);
    bbClose = named<QPushButton>("bbClose", this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(edCodeN, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(edFuelVolume, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbOk);
    buttons->addWidget(bbClose);
    layout->addLayout(buttons, 2, 0, 1, 2);
    setTabOrder(edCodeN, edFuelVolume);
    setTabOrder(edFuelVolume, bbOk);
    setTabOrder(bbOk, bbClose);
    platform::pressOnEnter(this, bbOk);
    onButtonClick(bbOk, [this] { bbOkClick(); });
    onButtonClick(bbClose, [this] { bbCloseClick(); });
}

void TForm11::showFor(QWidget* page, PointEditorTarget& target, size_t point, const QString& codeN,
                      const QString& volume)
{
    page_ = page;
    target_ = &target;
    point_ = point;
    edCodeN->setText(codeN);
    edFuelVolume->setText(volume);
    showCentred(this);
    // Focus and a full selection on the volume mean that typing replaces it at once.
    edFuelVolume->setFocus();
    edFuelVolume->selectAll();
}

void TForm11::FormShow()
{
    // Captions are set at each showing, so a language changed since the last one takes effect.
    bbOk->setText(captionText(caption::kApply));
    bbClose->setText(captionText(caption::kCancel));
    Label1->setText(captionText(caption::kCodeNAxisTitle));
    Label2->setText(captionText(caption::kVolumeAxisTitle));
    setWindowTitle(captionText(caption::kEditTitle));
    host_.setMainWindowEnabled(false);
}

void TForm11::FormClose() { host_.setMainWindowEnabled(true); }

void TForm11::bbOkClick()
{
    // If the page was destroyed since showFor, the QPointer reads null; the dialog then stays open
    // and nothing is applied.
    if (!page_ || target_ == nullptr)
        return;
    // Closed first: the main window is usable again before a refusal's message shows.
    const QString text = edFuelVolume->text();
    close();
    // The point index is the one given to showFor; nothing in this window changes it.
    target_->applyPointVolume(point_, text);
}

void TForm11::bbCloseClick() { close(); }

void TForm11::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TForm11::closeEvent(QCloseEvent* event)
{
    // Any close, including the close box, ends the hold on the main window.
    FormClose();
    QWidget::closeEvent(event);
}

}  // namespace quarvel
