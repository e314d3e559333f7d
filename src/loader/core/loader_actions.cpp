/*
 * Carries out the dialog's actions against the device. Each device action reads the dialog's
 * inputs, opens the port through a scoped session that closes it on every return path, runs the
 * boot loader commands and reports progress through the view. run maps a control id to its action,
 * and a nonzero return is an error code that the worker hands to LoaderShowError. A module load
 * leaves a note in moduleNote_, which the next error box appends and clears. The folder of the
 * last chosen file is kept so later file dialogs open there.
 */
#include "src/loader/core/loader_actions.h"

#include "src/loader/core/boot_commands.h"
#include "src/loader/core/boot_errors.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

namespace loader {

namespace {

// The total is fixed at 100, so `percent` is shown as given: 100 shows "100%".
void showPercent(LoaderView& view, const std::string& text, int percent) { LoaderShowProgress(view, text, 100, percent); }

}  // namespace

// Leading blanks and tabs are skipped, then only digits may follow up to the end. For example "
// 300" gives 300 % 256 = 44, "255" gives 255, and "", "-5", "12a" or "12 " give 0.
uint8_t parseDeviceAddress(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    uint64_t value = 0;
    size_t digits = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, ++digits) {
        value = value * 10 + static_cast<uint64_t>(text[at] - '0');
        // Stopping as soon as the value passes the 32-bit range keeps the 64-bit sum from
        // overflowing however many digits follow; such a field gives 0.
        if (value > std::numeric_limits<uint32_t>::max())
            return 0;
    }
    if (digits == 0 || at != text.size())
        return 0;
    // Wraps into one byte: 256 becomes 0 and 300 becomes 44.
    return static_cast<uint8_t>(value % 256);
}

// Opens the port when constructed and closes it when destroyed, so each early return of an action
// releases the port.
class LoaderActions::PortSession {
public:
    PortSession(LoaderActions& actions, const LoaderInputs& inputs)
        : link_(actions.link_), address_(parseDeviceAddress(inputs.address))
    {
        // Recorded before the open so that the advice about missing rights can name the port that
        // was tried.
        actions.lastPort_ = inputs.port;
        result_ = link_.BootOpenPort(inputs.port);
    }
    // Runs on every exit of the action, also when the open failed.
    ~PortSession() { link_.BootClosePort(); }
    PortSession(const PortSession&) = delete;
    PortSession& operator=(const PortSession&) = delete;

    int openResult() const { return result_; }
    uint8_t address() const { return address_; }

private:
    BootLink& link_;
    uint8_t address_;
    int result_;
};

LoaderActions::LoaderActions(BootLink& link, LoaderView& view, std::string programFolder)
    : link_(link), view_(view), dialogFolder_(std::move(programFolder))
{
}

int LoaderActions::LoaderFindDevice()
{
    PortSession port(*this, view_.readInputs());
    if (port.openResult() != 0)
        return port.openResult();
    // Asks again for as long as the device is not found; any other result, success or another
    // error, ends the search.
    int result;
    do
        result = BootGetInfo(link_, view_, port.address());
    while (result == kDeviceNotFound);
    return result;
}

int LoaderActions::LoaderBrowseModule()
{
    const auto chosen = view_.askModuleFile(dialogFolder_);
    if (!chosen)
        return 0;
    rememberFolder(*chosen);
    view_.setModuleFileName(*chosen);
    return 0;
}

int LoaderActions::LoaderLoadModule()
{
    // Cleared first so that an error box shows only a note from this load.
    moduleNote_ = 0;
    const LoaderInputs inputs = view_.readInputs();
    // The file is checked before the port is opened, so a file that fails never reaches the device.
    std::vector<uint8_t> records;
    if (const int result = readModuleFile(inputs.moduleFile, records))
        return result;
    PortSession port(*this, inputs);
    if (port.openResult() != 0)
        return port.openResult();
    // The info exchange must succeed before any record is written; BootWriteModule gets
    // moduleNote_ so it can leave a note for the error box.
    int result = BootGetInfo(link_, view_, port.address());
    if (result == 0)
        result = BootWriteModule(link_, view_, records, port.address(), nullptr, &moduleNote_);
    if (result == 0)
        showPercent(view_, "Data Write Completed", 100);
    return result;
}

int LoaderActions::LoaderSaveBackup(BackupKind kind)
{
    PortSession port(*this, view_.readInputs());
    if (port.openResult() != 0)
        return port.openResult();
    BootInfoTexts info;
    // The device type and serial number from the info build the suggested file name.
    int result = BootGetInfo(link_, view_, port.address(), &info);
    if (result != 0)
        return result;
    std::vector<uint8_t> records;
    // The blocks are read before the save dialog opens, so cancelling the dialog discards them and
    // returns 0 without an error box.
    result = BootReadBlocks(link_, view_, records, port.address(), kind);
    if (result != 0)
        return result;
    // The question is about the name written, extension appended; No goes back to the dialog.
    std::string offered = initialPath(suggestedBackupName(info.deviceType, info.serialNumber, kind));
    std::string path;
    for (;;) {
        const auto chosen = view_.askBackupFile(offered);
        if (!chosen)
            return 0;
        rememberFolder(*chosen);
        // The existence check, the question and the write all use the name with ".q25" appended.
        path = withModuleExtension(*chosen);
        if (!std::filesystem::exists(path) || view_.confirmReplace(path))
            break;
        // After a No the dialog opens again on the name that would have been written.
        offered = path;
    }
    result = writeBackupFile(path, records);
    if (result == 0)
        showPercent(view_, "Save Completed", 100);
    return result;
}

int LoaderActions::LoaderActivate()
{
    PortSession port(*this, view_.readInputs());
    if (port.openResult() != 0)
        return port.openResult();
    const int result = BootActivate(link_, port.address());
    if (result == 0)
        showPercent(view_, "Activation Completed.", 100);
    return result;
}

int LoaderActions::LoaderShowError(int code)
{
    // Codes are negative, and the text is looked up by their absolute value.
    std::string text(LoaderString(std::abs(code)));
    // A busy port whose open was refused for lack of rights gets the platform's advice for that
    // port.
    if (code == kPortBusy && link_.lastOpenResult() == platform::OpenResult::NoPermission)
        text += '\n' + platform::describeOpenResult(platform::OpenResult::NoPermission, lastPort_);
    // std::exchange clears the note, so it is shown in one box only.
    if (const int note = std::exchange(moduleNote_, 0)) {
        text += '\n';
        text += LoaderString(note);
    }
    view_.showError(text);
    return code;
}

int LoaderActions::run(int command)
{
    switch (command) {
    case kBrowseFileButton:
        return LoaderBrowseModule();
    case kLoadModuleButton:
        return LoaderLoadModule();
    case kSaveCalibrationButton:
        return LoaderSaveBackup(BackupKind::Calibration);
    case kSaveConfigurationButton:
        return LoaderSaveBackup(BackupKind::Configuration);
    case kFindButton:
        return LoaderFindDevice();
    case kActivateButton:
        return LoaderActivate();
    default:
        return 0;
    }
}

std::string LoaderActions::initialPath(const std::string& name) const
{
    // Without a remembered folder the bare name is offered.
    return dialogFolder_.empty() ? name : (std::filesystem::path(dialogFolder_) / name).string();
}

// Later file dialogs open where the fitter last picked a file.
void LoaderActions::rememberFolder(const std::string& chosenPath)
{
    const auto folder = std::filesystem::path(chosenPath).parent_path();
    // A chosen name without a folder leaves the remembered folder unchanged.
    if (!folder.empty())
        dialogFolder_ = folder.string();
}

}  // namespace loader
