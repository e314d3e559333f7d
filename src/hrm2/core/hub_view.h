#pragma once

#include "src/hrm2/core/device_params.h"
#include "src/hrm2/core/hub_page.h"

#include "src/lqtool/shared/uart_settings_file.h"

#include <string>

namespace hrm2 {

// The answer a question gives when the fitter presses Enter: the one that loses nothing.
enum class YesNoDefault { Yes, No };

// What the hub routines show and ask, which the main window implements (tests fake it). Every
// call comes on the thread that runs the routine, the window's own.
class HubView {
public:
    virtual ~HubView() = default;

    virtual void ShowPortState(const std::string& text) = 0;   // StatusBar1 panel 0
    virtual void ShowLinkStatus(const std::string& text) = 0;  // StatusBar1 panel 1
    // A modal error box with one OK button; returns once it is closed.
    virtual void ShowErrorBox(const std::string& text) = 0;
    // A confirmation box with Yes and No, Enter pressing the default given; true for Yes.
    virtual bool AskYesNo(const std::string& text, YesNoDefault byDefault) = 0;
    // Lets the window process its messages between two exchanges: its handlers may run, and
    // return at once while BusyCount is held.
    virtual void ProcessMessages() = 0;
    virtual void SetCursorHourglass() = 0;
    virtual void SetCursorDefault() = 0;
    // cmb_BAUD selects the speed and edit_addr shows the address of the settings.
    virtual void ShowLinkSettings(const lqtool::UartSettings& settings) = 0;
    // ProgressBar1.
    virtual void SetProgress(int position, int maximum) = 0;

    // Turns to the hub page and starts tmr_hub_read, whose one run is the hub read.
    virtual void TurnToHubPage() = 0;
    // The hub page's controls from the decoded blocks (and the slots' enabling rules).
    virtual void ShowHubPage(const HubPage& page) = 0;
    virtual HubPage CollectHubPage() = 0;

    // The file dialogs of the hub file ("HUB Data Files (*.hbd)"); an empty name when cancelled.
    // The save dialog asks before replacing a file; the open dialog takes only existing files.
    virtual std::string AskHubFileToSave() = 0;
    virtual std::string AskHubFileToOpen() = 0;

    // The device-parameters page's controls, and its write button, which needs the page read.
    virtual void ShowDeviceParams(const DeviceParamsPage& page) = 0;
    virtual DeviceParamsPage CollectDeviceParams() = 0;
    virtual void EnableParamsWrite(bool enabled) = 0;
};

}  // namespace hrm2
