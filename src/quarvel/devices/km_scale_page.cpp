/*
 * Extends the shared scale-stretching page for the KM window. A reset button is added between the
 * mode box and the next button. The start code and the full-scale switch are mirrored into the
 * main window's KM panel, and after each mode frame the shown codes are copied into the device
 * state. Reset clears the stretch bit and applies the report mode. If this page is current, it
 * then writes a start of 0 and an end of 65535 and reports any code that failed to write.
 */
#include "src/quarvel/devices/km_scale_page.h"

#include "src/quarvel/devices/device_controls.h"
#include "src/quarvel/devices/device_frame.h"
#include "src/quarvel/devices/device_window_host.h"
#include "src/quarvel/devices/km_window_host.h"

#include "platform/gui/named.h"
#include "src/quarvel/devices/core/report_mode.h"
#include "src/quarvel/devices/core/write_tally.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/link/handler_command.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>

namespace quarvel {

namespace {

// Largest 16-bit code, written as the scale end on reset, paired with a start of 0.
constexpr uint16_t kFullScale = 65535;

}  // namespace

KmScaleStretchingPage::KmScaleStretchingPage(DeviceFrame& frame, KmWindowHost& km, QWidget* parent)
    : ScaleStretchingPage(frame, parent), km_(km)
{
    bbResetSettings = platform::named<QPushButton>("bbResetSettings", this);
    // Position 1 places the button after the first widget of the base page's bottom row.
    bottomRow_->insertWidget(1, bbResetSettings);
    setTabOrder(cbFMSMode, bbResetSettings);
    setTabOrder(bbResetSettings, NextButton);
    onButtonClick(bbResetSettings, [this] { bbResetSettingsClick(); });
}

void KmScaleStretchingPage::showModeFrame(const sensor::ModeFrame& mode)
{
    // The base fills the spin boxes first, so the state gets the codes as just displayed.
    ScaleStretchingPage::showModeFrame(mode);
    DeviceState& state = frame_.host().state();
    state.FMSOffSet = static_cast<uint16_t>(spCodeC0->value());
    state.FMSScale = static_cast<uint16_t>(spCodeCEnd->value());
    km_.showStartCode(spCodeC0->text());
}

void KmScaleStretchingPage::modeSwitched()
{
    km_.setFullScaleBox(cbFMSMode->isChecked());
    km_.showStartCode(spCodeC0->text());
    const uint8_t b = frame_.host().state().ModeB;
    // Locked when either bit is set: a ModeB with only kScaleStretch disables the controls.
    EnableScaleStretchControls((b & (report_mode::kKmLitresOutput | report_mode::kScaleStretch)) == 0);
}

void KmScaleStretchingPage::bbResetSettingsClick()
{
    DeviceWindowHost& host = frame_.host();
    THandlerCommand1& link = host.handlerCommand1();
    // If applying the changed mode fails, the box is unchecked and no codes are written.
    host.state().ModeB &= static_cast<uint8_t>(~report_mode::kScaleStretch);
    if (!host.ApplyReportMode2()) {
        cbFMSMode->setChecked(false);
        return;
    }
    WriteTally codes;
    // When another page is current, no code is written.
    if (frame_.currentPage() == this) {
        link.SetFMSOffSet(0);
        // Each note pairs a write's error flag with the caption naming that code, so the message
        // lists the codes left unwritten.
        codes.note(link.ErrorWrite, {caption::kScaleStart});
        link.SetFMSScale(kFullScale);
        codes.note(link.ErrorWrite, {caption::kScaleEnd});
    }
    if (!codes.allWritten()) {
        frame_.showMessage(writeMessageText(caption::kReadWriteError, codes.unwritten()));
        return;
    }
    frame_.showMessage(captionText(caption::kParametersSaved));
    // The page shows the reset values only after every write succeeded.
    cbFMSMode->setChecked(false);
    spCodeC0->setValue(0);
    spCodeCEnd->setValue(kFullScale);
}

void KmScaleStretchingPage::procedureRunning(bool running)
{
    ScaleStretchingPage::procedureRunning(running);
    bbResetSettings->setEnabled(!running);
}

}  // namespace quarvel
