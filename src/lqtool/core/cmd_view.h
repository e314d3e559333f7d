#pragma once

#include "src/lqtool/core/cmd_mailbox.h"

#include <string>

namespace lqtool {

// The display routines of the command thread, which the main window implements. The thread calls
// each through its synchronised call, so in the program they run on the user-interface thread
// while the thread waits.
class CmdView {
public:
    virtual ~CmdView() = default;
    virtual void ShowPortState(const std::string& text) = 0;   // status-bar panel 0
    virtual void ShowLinkStatus(const std::string& text) = 0;  // status-bar panel 1
    virtual void SetCursorHourglass() = 0;
    virtual void SetCursorDefault() = 0;
    // Creates the device record when none exists, shows the device pages and selects page 1.
    virtual void ShowDevicePages() = 0;
    // Selects page 0, frees the device record and hides the device pages.
    virtual void HideDevicePages() = 0;
    // Saves the settings and shows the speed and address in the program page.
    virtual void ShowLinkSettings(const UartSettings& settings) = 0;
    // A modal error box with one OK button; returns once it is closed.
    virtual void ShowErrorBox(const std::string& text) = 0;
};

// The language-file texts the connection routines show, with their built-in defaults.
struct CmdTexts {
    std::string msg_error_open_port = "Ошибка открытия порта COM";
    std::string msg_device_wrong = "Устройство не поддерживается программой";
    std::string msg_update_program = "Пожалуйста, обновите программу";
    std::string msg_firmware_version_wrong = "Версия встроенного ПО не поддерживается программой";
    std::string msg_hub_data_version_wrong = "Версия структуры HUB_DATA не поддерживается программой";
};

}  // namespace lqtool
