#pragma once

#include "src/hrm2/core/hub_view.h"
#include "tests/support/call_recorder.h"

#include <functional>
#include <string>
#include <vector>

namespace hrm2 {

// Records what the hub routines show, in order, and answers their questions as scripted.
class RecordingHubView : public HubView, public testsupport::CallRecorder {
public:
    void ShowPortState(const std::string& text) override { add("port", text); }
    void ShowLinkStatus(const std::string& text) override { add("status", text); }
    void ShowErrorBox(const std::string& text) override { add("error", text); }
    bool AskYesNo(const std::string& text, YesNoDefault byDefault) override
    {
        add("ask", text);
        defaults.push_back(byDefault);
        return pressEnter ? byDefault == YesNoDefault::Yes : yes;
    }
    void ProcessMessages() override
    {
        if (onProcessMessages)
            onProcessMessages();
    }
    void SetCursorHourglass() override { add("hourglass"); }
    void SetCursorDefault() override { add("cursor"); }
    void ShowLinkSettings(const lqtool::UartSettings& s) override
    {
        add("link settings", std::to_string(s.BAUD) + " " + std::to_string(s.ADDR));
    }
    void SetProgress(int position, int maximum) override
    {
        progress = position;
        progressMaximum = maximum;
    }
    void TurnToHubPage() override { add("hub page"); }
    void ShowHubPage(const HubPage& p) override
    {
        add("show page");
        page = p;
    }
    HubPage CollectHubPage() override { return page; }
    std::string AskHubFileToSave() override { return fileToSave; }
    std::string AskHubFileToOpen() override { return fileToOpen; }
    void ShowDeviceParams(const DeviceParamsPage& p) override
    {
        add("show params");
        params = p;
    }
    DeviceParamsPage CollectDeviceParams() override { return params; }
    void EnableParamsWrite(bool enabled) override { paramsWrite = enabled; }

    std::vector<std::string> errors() const { return texts("error"); }

    HubPage page;  // what the page shows, and so what the hub write collects
    DeviceParamsPage params;  // the same for the device-parameters page
    bool paramsWrite = false;
    int progress = -1;
    int progressMaximum = -1;
    bool yes = false;
    bool pressEnter = false;  // a question takes its default answer, not yes
    std::vector<YesNoDefault> defaults;  // of the questions asked, in order
    std::string fileToSave;
    std::string fileToOpen;
    std::function<void()> onProcessMessages;
};

}  // namespace hrm2
