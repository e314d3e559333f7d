#pragma once

#include "device_page.h"
#include "device_window_host.h"

#include "src/devices/core/settings_model.h"
#include "src/devices/core/window_table.h"
#include "src/lang/caption_assignment.h"
#include "src/main/core/calibration_view.h"

#include <QWidget>

#include <span>
#include <vector>

class QTabWidget;
class QTimer;

namespace quarvel {

class SettingsPage;

// The frame every device window shares: an MDI child of the main window, shown maximised and
// without border icons (the fitter cannot close it; the main window frees it), with one page
// control holding the pages its row of the window table lists, one poll timer, and the settings
// page's read-all, apply and profile handlers. Creating it runs the creation sequence: the main
// window's device panel filled, the lists filled, the profiles and the settings read from the sensor.
class DeviceWindow : public QWidget, public SettingsView {
    Q_OBJECT
public:
    DeviceWindow(DeviceWindowKind kind, DeviceWindowHost& host, QWidget* parent = nullptr);

    const DeviceWindowRow& Row() const { return row_; }

    QTabWidget* PageControl1;
    QTimer* PollTimer;  // TimerScanLevel, or TimerSetPointTar in TForm2, TForm4 and TForm6
    SettingsPage* Settings() const { return settings_; }

    void FormCreate();
    void LoadProfilePresets();
    void bbReLoadClick();
    // The apply handler of every class, whatever its apply button is called.
    void Button1Click();
    void cbProffileSelect(int index);
    void SaveProfileClick();
    void DeleteProfileClick();
    void bbNextPageClick();
    void PageControl1Change();
    void RefreshPage();
    // true: every page but the tank-calibration page visible; false: that page alone.
    void ShowSettingsPages(bool show);
    void PollTimerTimer();
    // After a profile was deleted: the shared list, item 0 selected.
    void SetProfileList(const QStringList& names);
    // Stops the poll before the main window frees the window.
    void StopPolling();

    // Sets the captions of the language in effect (ApplyLanguage).
    void ApplyCaptions();
    // The calibration page the main window's protocol load redraws; null while the window has none.
    CalibrationView* Calibration() { return nullptr; }

    // SettingsView: each step of read all goes to every page.
    void ShowDeviceInfo(uint8_t byteA, uint8_t interval, uint8_t address) override;
    void ShowProbeLength(uint8_t sondLen) override;
    void ShowThermoParams(int baseTemperature, int16_t coefficient) override;
    void ShowModeFrame(const sensor::ModeFrame& mode) override;
    void EnableThermoControls(bool on) override;
    void ShowDataClass(int dataClass) override;
    void ShowThermoComp(bool on) override;

private:
    void BuildPages();
    void ConnectHandlers();
    // Moves to a page without running PageControl1Change, as a page set from code does.
    void SetPageFromCode(int index);
    void ShowMessage(const QString& text);
    template <typename F>
    void ForEachPage(F&& f);

    const DeviceWindowRow& row_;
    DeviceWindowHost& host_;
    SettingsModel model_;
    std::vector<DevicePage*> pages_;
    SettingsPage* settings_ = nullptr;
    bool pageFromCode_ = false;
};

}  // namespace quarvel
