/*
 * Sets up and tears down the main window, and holds its menu handlers and the callbacks the device
 * windows use to drive the left column. The constructor builds the controls, menus and
 * connections, then reads the start-up folder, language and stored settings, fills the speed and
 * port lists and starts the code-C refresh timer. The destructor and closeEvent both end through
 * stopThreads, which stops the search timer, the scan thread, the port and the link watcher in
 * that order. Most button and menu handlers forward to the port routines or to the record module's
 * save, load and export functions, passing the shared protocol and dialogs_.
 */
#include "src/quarvel/window/main_window.h"

#include "src/quarvel/window/category_panel.h"

#include "src/quarvel/devices/core/report_mode.h"
#include "src/quarvel/devices/device_window.h"
#include "src/quarvel/devices/km_window.h"
#include "src/quarvel/record/protocol_save.h"
#include "src/quarvel/record/spreadsheet_export.h"
#include "src/quarvel/record/text_export.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

namespace quarvel {

TForm1::TForm1(QuarvelObjects& objects) : objects_(objects)
{
    setObjectName(QStringLiteral("TForm1"));
    buildLayout();
    buildMenus();
    // The connections use controls made by the two calls above, so this must come after them.
    connectHandlers();
    move(329, 148);
    resize(793, 536);

    std::error_code ec;
    // With an error_code, current_path does not throw; on failure it returns an empty path, so
    // StartupFolder becomes empty.
    objects_.StartupFolder = std::filesystem::current_path(ec).string();
    ApplyLanguage();
    LoadSettings();
    setWindowTitle(QStringLiteral("Quarvel (beta)"));
    FillSpeedList();
    FillComPortList();
    cpRefCOMPort->setCollapsed(false);
    autoSpeed_.reset();
    // The interval is set to 1000 ms in buildLayout, so edCodeCLoad refreshes once a second from
    // here on.
    TimerLoadCCode->start();
}

TForm1::~TForm1() { stopThreads(); }

void TForm1::stopThreads()
{
    // The search timer stops first, because its tick can start a new scan run once the current one
    // has finished.
    TimerSelectDevise->stop();
    endScanDevThread();
    handlerCommand1().SetComEnabled(false);
    if (linkWatcher_)
        linkWatcher_->stop();
}

void TForm1::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, such as a restore from minimised, so
    // the language is applied again only on shows the program causes.
    if (!event->spontaneous())
        ApplyLanguage();
    QMainWindow::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    SaveSettings();
    // The sensors are released while the port is still open; stopThreads closes it afterwards.
    releaseSensorFromWindows();
    // The program ends with this window: no thread may outlive it.
    stopThreads();
    QMainWindow::closeEvent(event);
}

DeviceWindow* TForm1::deviceWindowOf(DeviceWindowKind kind) const
{
    // deviceWindows_ holds QPointers, so a window that has been deleted reads as null here.
    return deviceWindows_[static_cast<size_t>(kind)];
}

CalibrationView* TForm1::openCalibrationView()
{
    // The first existing window in kDeviceWindows order supplies the view; with none, the result
    // is null.
    for (const DeviceWindowRow& row : kDeviceWindows)
        if (DeviceWindow* window = deviceWindowOf(row.kind))
            return window->calibration();
    return nullptr;
}

void TForm1::N8Click()
{
    lbOpenComClick();
    // The menu marks its item on the click; only an opened port keeps it.
    if (!handlerCommand1().Conected())
        N9->setChecked(true);
}

void TForm1::N9Click() { lbCloseComClick(); }

void TForm1::N5Click()
{
    // If the port is open, closing it frees the device windows and reopening starts a new bus
    // scan, so the window for the newly marked view is made.
    N5->setChecked(true);
    if (handlerCommand1().Conected()) {
        lbCloseComClick();
        lbOpenComClick();
    }
}

void TForm1::N6Click()
{
    N6->setChecked(true);
    if (handlerCommand1().Conected()) {
        lbCloseComClick();
        lbOpenComClick();
    }
}

void TForm1::bbLanguage1Click()
{
    bbLanguage1->setChecked(true);
    ApplyLanguage();
}

void TForm1::bbLanguage2Click()
{
    bbLanguage2->setChecked(true);
    ApplyLanguage();
}

void TForm1::bbLanguage3Click()
{
    bbLanguage3->setChecked(true);
    ApplyLanguage();
}

void TForm1::bbLanguageRedactionClick()
{
    // Form9 stays null until setTranslationEditor is called, and until then this item does
    // nothing.
    if (Form9 != nullptr)
        Form9->show();
}

// The checkbox is connected through toggled, so this also runs when code calls setChecked.
void TForm1::cbKLIneONClick() { handlerCommand1().SetK_Line(cbKLIneON->isChecked()); }

void TForm1::TimerLoadCCodeTimer() { edCodeCLoad->setText(QString::number(state().codeC())); }

void TForm1::bbSaveProtocoleClick() { saveProtocolUnderName(Protocol(), dialogs_); }

void TForm1::bbLoadProtocleClick() { loadProtocolInteractively(*this); }

void TForm1::bbExportToTxtClick() { exportProtocolText(Protocol(), dialogs_); }

void TForm1::bbExportToExelClick() { exportProtocolToSpreadsheet(Protocol(), spreadsheetExportFolder(), dialogs_); }

void TForm1::bdx2txt1Click() { exportProtocolFileText(dialogs_); }

void TForm1::setProcedureRunning(bool running)
{
    // Passing true disables all three panels and passing false enables them again.
    for (CategoryPanel* panel : {cpControlFileTar, cpHelpFMSScale, cpRefLitrToBit})
        panel->setEnabled(!running);
}

void TForm1::showProtocolPanel()
{
    cpControlFileTar->show();
    cpControlFileTar->setCollapsed(false);
}

void TForm1::showScaleStretchHelp(bool show)
{
    cpHelpFMSScale->setVisible(show);
    cpHelpFMSScale->setCollapsed(!show);
}

void TForm1::setFMSScaleBox(bool checked) { cbFMSScale->setChecked(checked); }

void TForm1::showProbeHint(ProbeHint hint, bool expandPanel)
{
    // Start shows the lower-level picture and End the upper one; None hides the whole panel.
    ImLower->setVisible(hint == ProbeHint::Start);
    ImUpper->setVisible(hint == ProbeHint::End);
    cpImegProbe->setVisible(hint != ProbeHint::None);
    if (expandPanel)
        cpImegProbe->setCollapsed(hint == ProbeHint::None);
}

void TForm1::cbFMSScaleClick()
{
    // The KT 0800 engineering window locks its calibration page, the KM one its preset list.
    KmWindow* km = kmEngineeringWindow();
    // When a KM engineering window exists, the TForm10 window is used; otherwise the TForm3 window
    // is used.
    DeviceWindow* window = deviceWindowOf(km != nullptr ? DeviceWindowKind::TForm10 : DeviceWindowKind::TForm3);
    if (window == nullptr)
        return;
    const auto lock = [window, km](bool locked) {
        if (km != nullptr)
            km->enablePresetList(!locked);
        else
            window->EnableCalibrationControls(!locked);
    };
    if (cbFMSScale->isChecked()) {
        lock(true);
        // The bit is written to the device through ApplyReportMode2; when switching on, the result
        // is not checked.
        state().ModeB |= report_mode::kScaleStretch;
        ApplyReportMode2();
    } else {
        lock(false);
        // The cast is needed because ~ promotes the mask to int, and ModeB only takes the low
        // eight bits.
        state().ModeB &= static_cast<uint8_t>(~report_mode::kScaleStretch);
        if (ApplyReportMode2()) {
            cpHelpFMSScale->setCollapsed(true);
            cpHelpFMSScale->hide();
        } else {
            // Checked again, this handler switches stretching back on.
            cbFMSScale->setChecked(true);
        }
    }
    // Every path that reaches a window restarts its poll timer, including the one where the box
    // was checked again.
    window->PollTimer->start();
}

}  // namespace quarvel
