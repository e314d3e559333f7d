/*
 * Builds the inclinometer page and handles its azimuth edit, spin arrows, apply button and angle
 * labels. The azimuth is read from the sensor each time the page is entered. The arrows change the
 * edit's text only, and Button9 parses and writes it, with the resulting caption shown through the
 * frame. The angle labels follow the device state on each poll, but only while this page is
 * current and the angle read succeeds. Of the three bottom buttons, two stay hidden and forward to
 * the frame's KW scale page when the frame has one, and Button6 moves the frame to the calibration
 * page.
 */
#include "src/quarvel/devices/inclinometer_page.h"

#include "src/quarvel/devices/device_controls.h"
#include "src/quarvel/devices/device_frame.h"
#include "src/quarvel/devices/device_window_host.h"
#include "src/quarvel/devices/kw_scale_stretching_page.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"
#include "src/quarvel/devices/core/kw_inclinometer.h"
#include "src/quarvel/devices/core/masked_number.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarvel {

namespace {

using platform::labelFor;
using platform::named;

// Amount added or subtracted per arrow click, applied by stepMaskedNumber in the edit's own
// format.
constexpr double kAzimuthStep = 1;

}  // namespace

InclinometerPage::InclinometerPage(DeviceFrame& frame, QWidget* parent)
    : DevicePage(PageKind::Inclinometer, parent), frame_(frame)
{
    auto* page = new QVBoxLayout(this);
    GroupBox5 = named<QGroupBox>("GroupBox5", this);
    auto* grid = new QGridLayout(GroupBox5);
    MaskEdit3 = named<MaskedNumberEdit>("MaskEdit3", kAzimuthFormat, GroupBox5);
    Label8 = labelFor("Label8", MaskEdit3, GroupBox5);
    SpinButton3 = named<SpinButton>("SpinButton3", GroupBox5);
    Button9 = named<QPushButton>("Button9", GroupBox5);
    Label9 = named<QLabel>("Label9", GroupBox5);
    lbAngleX = named<QLabel>("lbAngleX", GroupBox5);
    Label10 = named<QLabel>("Label10", GroupBox5);
    lbAngleY = named<QLabel>("lbAngleY", GroupBox5);
    grid->addWidget(Label8, 0, 0);
    grid->addWidget(MaskEdit3, 0, 1);
    grid->addWidget(SpinButton3, 0, 2);
    grid->addWidget(Button9, 0, 3);
    grid->addWidget(Label9, 1, 0);
    grid->addWidget(lbAngleX, 1, 1);
    grid->addWidget(Label10, 2, 0);
    grid->addWidget(lbAngleY, 2, 1);
    // The empty fifth column takes all spare width, so the edit, arrows and button keep their
    // natural sizes.
    grid->setColumnStretch(4, 1);
    page->addWidget(GroupBox5);
    // The stretch keeps the group at the top and pushes the button row to the bottom of the page.
    page->addStretch(1);

    auto* buttons = new QHBoxLayout;
    Button8 = named<QPushButton>("Button8", this);
    Button7 = named<QPushButton>("Button7", this);
    Button6 = named<QPushButton>("Button6", this);
    // These two stay hidden but are still wired below, so they act if shown.
    Button8->hide();
    Button7->hide();
    buttons->addStretch(1);
    for (QPushButton* b : {Button8, Button7, Button6})
        buttons->addWidget(b);
    page->addLayout(buttons);

    onButtonClick(Button9, [this] { Button9Click(); });
    onButtonClick(SpinButton3->Up, [this] { SpinButton3UpClick(); });
    onButtonClick(SpinButton3->Down, [this] { SpinButton3DownClick(); });
    onButtonClick(Button6, [this] { frame_.EnterCalibrationPage(); });
    // kwScalePage may return null, and the click then does nothing.
    onButtonClick(Button7, [this] {
        if (KwScaleStretchingPage* scale = frame_.kwScalePage())
            scale->bbReloadFMSClick();
    });
    onButtonClick(Button8, [this] {
        if (KwScaleStretchingPage* scale = frame_.kwScalePage())
            scale->Button5Click();
    });
}

void InclinometerPage::Button9Click()
{
    // An unparsable entry writes nothing and shows the read/write error; otherwise the caption
    // writeAzimuth returns is shown.
    const std::optional<float> azimuth = ParseAzimuth(MaskEdit3->maskedText());
    frame_.showMessage(captionText(azimuth ? writeAzimuth(frame_.host(), *azimuth) : caption::kReadWriteError));
}

void InclinometerPage::SpinButton3UpClick()
{
    // The edit only changes locally; nothing reaches the sensor until Button9 is clicked.
    MaskEdit3->setText(stepMaskedNumber(kAzimuthFormat, MaskEdit3->maskedText(), kAzimuthStep));
}

void InclinometerPage::SpinButton3DownClick()
{
    MaskEdit3->setText(stepMaskedNumber(kAzimuthFormat, MaskEdit3->maskedText(), -kAzimuthStep));
}

void InclinometerPage::ShowAzimuth()
{
    // Qualified so that the namespace-level formatter is called rather than this member of the
    // same name.
    if (const std::optional<float> azimuth = readAzimuth(frame_.host()))
        MaskEdit3->setText(quarvel::ShowAzimuth(*azimuth));
}

void InclinometerPage::showLevel(const DeviceState& state, bool /*answered*/)
{
    // The angles are read only while the fitter looks at them.
    if (frame_.currentPage() != this || !readInclinometerAngles(frame_.host()))
        return;
    // The answered flag is ignored: the labels take AngleX and AngleY from the state whenever the
    // read succeeded.
    lbAngleX->setText(angleText(state.AngleX));
    lbAngleY->setText(angleText(state.AngleY));
}

// Re-reading on every entry replaces any unsaved text left in the edit.
void InclinometerPage::entered() { ShowAzimuth(); }

void InclinometerPage::captionsApplied()
{
    // Rerun after each caption change, so the accessible names follow the labels' current
    // language.
    SpinButton3->nameArrowsAfter(Label8->text().trimmed());
    lbAngleX->setAccessibleName(Label9->text().trimmed());
    lbAngleY->setAccessibleName(Label10->text().trimmed());
}

}  // namespace quarvel
