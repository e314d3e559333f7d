#pragma once

#include "src/lqtool/core/cmd_view.h"
#include "tests/support/call_recorder.h"

#include <string>

namespace lqtool {

// Records what the command thread shows, in order, for any view derived from CmdView; a test
// may wait for a call that the thread makes later.
template <typename View>
class RecordingView : public View, public testsupport::CallRecorder {
public:
    void ShowPortState(const std::string& text) override { add("port", text); }
    void ShowLinkStatus(const std::string& text) override { add("status", text); }
    void SetCursorHourglass() override { add("hourglass"); }
    void SetCursorDefault() override { add("cursor"); }
    void ShowDevicePages() override { add("show pages"); }
    void HideDevicePages() override { add("hide pages"); }
    void ShowLinkSettings(const UartSettings& s) override
    {
        add("settings", std::to_string(s.BAUD) + " " + std::to_string(s.ADDR));
    }
    void ShowErrorBox(const std::string& text) override { add("error", text); }
};

}  // namespace lqtool
