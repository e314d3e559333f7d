#pragma once

#include "tests/quarvel/record/recording_main_view.h"
#include "tests/quarvel/record/simulated_session.h"

#include "src/quarvel/devices/device_window_classes.h"
#include "src/quarvel/devices/km_window_host.h"
#include "src/quarvel/devices/litres_dialog.h"
#include "src/quarvel/devices/point_editor.h"
#include "src/quarvel/devices/profile_delete_dialog.h"
#include "src/quarvel/link/scan_dev_thread.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The main window as a device window, a probe procedure, a finish and the profile dialog see it, on
// a simulated sensor: the questions of the finish and the continuation go to `view`, the window's
// own messages through the dialogs seam; procedures run on a scan thread of their own without
// waiting; the panels it would show are recorded.
class FakeMainWindow : public SimulatedSession,
                       public quarvel::DeviceWindowHost,
                       public quarvel::ProfileDialogHost,
                       public quarvel::KmWindowHost,
                       public quarvel::KmDialogHost {
public:
    ~FakeMainWindow() override;

    quarvel::ProfileTable& profiles() override { return profileTable; }
    void showDevicePanel(uint32_t serialNumber, std::optional<QString> model, double manufactureDate) override;
    void showProfileDeleteDialog(const QStringList& names, int chosen) override { form8->showFor(names, chosen); }
    void setMainWindowEnabled(bool enabled) override { mainWindowEnabled = enabled; }
    void shareProfileList(const QStringList& names) override;

    quarvel::MainView& view() override { return dialogs; }
    void bbSaveProtocoleClick() override { clicks.push_back("save"); }
    void bbExportToTxtClick() override { clicks.push_back("text"); }
    void bbExportToExelClick() override { clicks.push_back("workbook"); }

    void deviceWindowCreated(quarvel::DeviceWindow* window) override { windows = {window}; }
    void StartScanDevThread(quarvel::ScanMode mode, quarvel::ScanProcedure procedure) override;
    quarvel::ProbeWaits& waits() override { return noWaits; }
    void setProcedureRunning(bool running) override { panels.push_back(running ? "held" : "free"); }
    void showProtocolPanel() override { panels.push_back("protocol"); }
    void showScaleStretchHelp(bool show) override { panels.push_back(show ? "help" : "no help"); }
    void setFMSScaleBox(bool checked) override { fmsScaleBox = checked; }
    void showProbeHint(quarvel::ProbeHint hint, bool) override { probeHint = hint; }
    void closePortClick() override { portClosed = true; }

    // The KM panel: its boxes run their handlers on TForm10 when their state changes, as the main
    // window's do; the dialogs are real.
    quarvel::KmWindowHost* kmHost() override { return this; }
    void showKmPanel(bool show) override { panels.push_back(show ? "km" : "no km"); }
    void setKmPanelBoxes(bool litresOutput, bool scaleStretching) override;
    void setFullScaleBox(bool checked) override;
    bool fullScaleChecked() const override { return fullScaleBox; }
    bool litresChecked() const override { return litresBox; }
    void showLitresOutput(bool on) override { litresBox = on; }
    void showStartCode(const QString& text) override { startCode = text; }
    void showPointEditor(QWidget* page, quarvel::PointEditorTarget& target, size_t point, const QString& codeN,
                         const QString& volume) override
    {
        form11->showFor(page, target, point, codeN, volume);
    }
    void preselectLitresPerBit(uint16_t mlPerBit) override { litresDialog->preselect(mlPerBit); }
    void showLitresDialog(QWidget* window, quarvel::LitresDialogTarget& target) override
    {
        litresDialog->showFor(window, target);
    }

    // Serves the event loop until the last procedure has ended; false when it is still running
    // after the limit.
    [[nodiscard]] bool waitForProcedure();
    static constexpr int kProcedureLimitMs = 30000;

    quarvel::ProfileTable profileTable;
    QString panel;
    bool mainWindowEnabled = true;
    std::unique_ptr<quarvel::TForm8> form8;
    std::vector<quarvel::DeviceWindow*> windows;
    RecordingMainView dialogs;
    std::vector<std::string> clicks;
    std::vector<std::string> panels;
    bool fmsScaleBox = false;
    bool portClosed = false;
    quarvel::ProbeHint probeHint = quarvel::ProbeHint::None;
    std::unique_ptr<quarvel::TForm11> form11;
    std::unique_ptr<quarvel::TDialSelLitToDit> litresDialog;
    bool fullScaleBox = false;
    bool litresBox = false;
    QString startCode;

private:
    // Procedures wait for nothing in tests.
    struct NoWaits : quarvel::ProbeWaits {
        void sleep(std::chrono::milliseconds) override {}
    } noWaits;
    std::unique_ptr<quarvel::TScanDevThread> thread_;
};

// A device window of a class on a simulated sensor, its main window faked, the message table in
// English, the start-up folder a temporary one.
class DeviceWindowTest : public ::testing::Test {
protected:
    void SetUp() override;

    quarvel::DeviceWindow& open(quarvel::DeviceWindowKind kind);
    quarvel::SettingsPage& page();
    // The open window's page of a kind, as its class.
    template <typename Page>
    Page& pageOf(quarvel::PageKind kind)
    {
        return *static_cast<Page*>(window->pageOf(kind));
    }
    // Which of the open window's tabs are visible, in order.
    std::vector<bool> visibleTabs();
    std::vector<uint8_t> sentCodes() { return main.takeRequestCodes(); }
    static QString caption(int entry);

    TempDir dir;
    ScriptedDialogs dialogs;
    FakeMainWindow main;
    std::unique_ptr<quarvel::DeviceWindow> window;
};

}  // namespace testsupport
