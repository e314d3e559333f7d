#pragma once

#include "src/loader/core/boot_link.h"
#include "src/loader/core/loader_view.h"
#include "src/loader/core/module_file.h"

#include <cstdint>
#include <string>

namespace loader {

// The dialog's controls that hand a command to the worker, by their ids.
enum LoaderCommandId : int {
    kExitCommand = 2,
    kBrowseFileButton = 1014,
    kLoadModuleButton = 1015,
    kSaveCalibrationButton = 1021,
    kSaveConfigurationButton = 1022,
    kFindButton = 1023,
    kStopButton = 1027,
    kActivateButton = 1028,
};

// The "485 N:" field as an address: an unsigned decimal number taken modulo 256, 0 when the
// field holds no number.
uint8_t parseDeviceAddress(const std::string& text);

// The six actions of the dialog. Each takes its inputs from the view when it starts, opens the
// port it needs and closes it again, and returns 0 or a code for the error box.
class LoaderActions {
public:
    // `programFolder` is where the first file dialog of the run opens.
    LoaderActions(BootLink& link, LoaderView& view, std::string programFolder);

    int LoaderFindDevice();
    int LoaderBrowseModule();
    int LoaderLoadModule();
    int LoaderSaveBackup(BackupKind kind);
    int LoaderActivate();
    // Shows the error box for a code and returns the code; after a module load that failed once
    // records went out the box also says what the device may hold and asks for the load again.
    int LoaderShowError(int code);

    // The action of a control; any other control (Stop among them) does nothing and gives 0.
    int run(int command);

private:
    // Opens the port of the inputs; the port is closed again when the session ends.
    class PortSession;

    std::string initialPath(const std::string& name) const;
    void rememberFolder(const std::string& chosenPath);

    BootLink& link_;
    LoaderView& view_;
    std::string dialogFolder_;
    std::string lastPort_;
    // The text the next error box adds about the last module load, 0 for none.
    int moduleNote_ = 0;
};

}  // namespace loader
