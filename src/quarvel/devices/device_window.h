#pragma once

#include "src/quarvel/devices/device_frame.h"
#include "src/quarvel/devices/device_page.h"
#include "src/quarvel/devices/device_window_host.h"

#include "src/quarvel/devices/core/probe_run.h"
#include "src/quarvel/devices/core/settings_model.h"
#include "src/quarvel/devices/core/window_table.h"
#include "src/quarvel/lang/caption_assignment.h"
#include "src/quarvel/record/calibration_view.h"

#include <QWidget>

#include <memory>
#include <span>
#include <vector>

class QTabWidget;
class QTimer;

namespace quarvel {

class KmWindow;
class KwScaleStretchingPage;
class PreparationPage;
class SensorCalibrationPage;
class SettingsPage;
class TankCalibrationPage;

// The frame every device window shares: an MDI child of the main window, shown maximised and
// without border icons (the fitter cannot close it; the main window frees it), with one page
// control holding the pages its row of the window table lists, one poll timer, the settings
// page's read-all, apply and profile handlers, the page flow, and the window's side of the probe
// procedures it starts. Creating it runs the creation sequence: the main window's device panel
// filled, the lists filled, the profiles and the settings read from the sensor, an unfinished
// calibration offered.
class DeviceWindow : public QWidget, public DeviceFrame, public SettingsView, public ProbeView {
    Q_OBJECT
public:
    DeviceWindow(DeviceWindowKind kind, DeviceWindowHost& host, QWidget* parent = nullptr);
    ~DeviceWindow() override;

    const DeviceWindowRow& row() const override { return row_; }
    DeviceWindowHost& host() override { return host_; }

    QTabWidget* PageControl1;
    QTimer* PollTimer;  // TimerScanLevel, or TimerSetPointTar in TForm2, TForm4 and TForm6
    SettingsPage* settings() const { return settings_; }
    SettingsModel& model() override { return model_; }
    // The pages of a kind, or null where the class has none built.
    DevicePage* pageOf(PageKind kind) const;

    void FormCreate();
    void LoadProfilePresets();
    void bbReLoadClick();
    // The apply handler of every class, whatever its apply button is called.
    void Button1Click();
    void cbProffileSelect(int index);
    void saveProfileClick();
    void deleteProfileClick();
    // The settings page's next button: the next tab, or in a normal view the preparation page with
    // its probe procedure.
    void bbNextPageClick();
    // The next tab of the engineering views, re-reading the settings.
    void nextTab() override;
    void PageControl1Change();
    void RefreshPage() override;
    // true: every page but the tank-calibration page visible; false: that page alone.
    void ShowSettingsPages(bool show) override;
    void pollTimerTimer();
    // After a profile was deleted: the shared list, item 0 selected.
    void setProfileList(const QStringList& names);
    void startPolling() override;
    // The main window also stops the poll before it frees the window.
    void stopPolling() override;
    const DevicePage* currentPage() const override;
    // Before the port closes: what the window took from the sensor for a calibration it never
    // finished goes back (TForm12's scale-stretch state).
    void releaseSensor();
    // The KM windows' side of the frame; null in the other windows.
    KmWindow* km() const { return km_.get(); }

    // Entering the tank-calibration page (bbNextPage2Click of the normal views, the scale page's
    // next button of the engineering views).
    void EnterCalibrationPage() override;
    // The tabs, the next buttons and the main window's panels are held until the procedure's end.
    void startProbeProcedure(ScanMode mode, DevicePage& page) override;
    bool readScaleStretching() override;
    KwScaleStretchingPage* kwScalePage() const override { return kwScale_; }
    QWidget* dialogOwner() override { return this; }
    void holdForDialog(bool held) override;
    // The sensor-calibration page's controls and the poll timer, for the main window's cbFMSScale.
    void EnableCalibrationControls(bool on);

    // Sets the captions of the language in effect (ApplyLanguage).
    void applyCaptions();
    // The calibration page the main window's protocol load redraws; null while the window has none.
    CalibrationView* calibration();
    void showMessage(const QString& text) override;

    // SettingsView: each step of read all goes to every page.
    void showDeviceInfo(uint8_t byteA, uint8_t interval, uint8_t address) override;
    void showProbeLength(uint8_t sondLen) override;
    void showThermoParams(int baseTemperature, int16_t coefficient) override;
    void showModeFrame(const sensor::ModeFrame& mode) override;
    void enableThermoControls(bool on) override;
    void showDataClass(int dataClass) override;
    void showThermoComp(bool on) override;
    void showInclinometerOutput(bool on) override;
    void showInclinometerAddress(uint8_t address) override;
    void showProbeReference(const sensor::ProbeReferenceBlock& block) override;
    void showKnownValues(const ReadMarks& known, bool dataClassKnown) override;

    // ProbeView, on the GUI thread: what the running procedure shows goes to the page that started it.
    void ShowStatusInWindow(int status) override;
    void StepScanProgress() override;
    void FillProgressBar() override;
    void ShowFirstPageOnly() override;
    void EnableNextPage() override;
    void ShowProbeTypeInWindow() override;
    void ShowProbeSetUp() override;
    void EndProbePresetSearch() override;
    void EndKmPreparation() override;
    void endProcedure() override;
    void showReadWriteError(const HeldValues& held) override;
    void showProcedureInterrupted(const HeldValues& held, bool sensorSilent) override;

private:
    void buildPages();
    DevicePage* makePage(PageKind kind);
    void connectHandlers();
    // Moves to a page without running PageControl1Change, as a page set from code does.
    void setPageFromCode(int index);
    // Shows the tabs of these pages alone, from code.
    void showOnly(std::initializer_list<const DevicePage*> pages);
    void continueCalibration();
    void setProcedureRunning(bool running);
    // The settings page shows the settings bytes an interrupted procedure may have left unread.
    void forgetModesHeld(const HeldValues& held);
    template <typename F>
    void forEachPage(F&& f);

    const DeviceWindowRow& row_;
    DeviceWindowHost& host_;
    std::unique_ptr<KmWindow> km_;
    SettingsModel model_;
    std::vector<DevicePage*> pages_;
    SettingsPage* settings_ = nullptr;
    TankCalibrationPage* tank_ = nullptr;
    KwScaleStretchingPage* kwScale_ = nullptr;
    bool pageFromCode_ = false;
    // The procedure running and the page that started it.
    ScanMode runningMode_ = ScanMode::None;
    DevicePage* procedurePage_ = nullptr;
};

}  // namespace quarvel
