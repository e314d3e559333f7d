/*
 * Holds the session state: the link settings kept in an ini file, the hub blocks and tables, and
 * the helpers that report each link step, plus the import and export of hub files. stepDone is the
 * common gate for link steps: it always shows the status text and, on any failure, an error box,
 * optionally with a consequence added. acceptBlocks decodes into a fresh page and tables and
 * replaces blocks_ and tables_ only when the decode succeeds. Export encodes the page into blocks_
 * before asking for a file name.
 */
#include "src/hrm2/core/hub_session.h"

#include "src/hrm2/core/hub_file.h"

#include "platform/atomic_file.h"

#include <filesystem>
#include <unistd.h>

namespace hrm2 {

using lqtool::StatusTexts;

HubSession::HubSession(HubView& view, std::string iniPath, const lqtool::UartProtocol& protocol)
    : view_(view),
      iniPath_(std::move(iniPath)),
      uart_(protocol),
      statusTexts_(HubStatusTexts()),
      tables_(std::make_unique<HubTables>())
{
}

void HubSession::LoadSettings() { settings_ = lqtool::ReadUartSettings(iniPath_); }

void HubSession::saveSettings() { lqtool::WriteUartSettings(iniPath_, settings_); }

void HubSession::SetPort(const std::string& port)
{
    settings_.NUM = port;
    // An empty port name changes the setting but is not saved to the ini file.
    if (!port.empty())
        saveSettings();
}

void HubSession::SetBaud(uint32_t baud)
{
    settings_.BAUD = baud;
    saveSettings();
}

uint32_t HubSession::SetAddress(long long typed)
{
    // The typed value is clamped by lqtool::ClampAddress, and the stored address is returned so
    // the caller can show it.
    settings_.ADDR = lqtool::ClampAddress(typed);
    saveSettings();
    return settings_.ADDR;
}

void HubSession::showPortState(size_t portText) { view_.ShowPortState(statusTexts_[portText]); }

bool HubSession::stepDone(UartStatus status, const std::string& consequence)
{
    const std::string& text = statusTexts_[status];
    view_.ShowLinkStatus(text);
    if (status == lqtool::uart_status::Done)
        return true;
    // When a consequence is given, it goes on a new line after the status text.
    view_.ShowErrorBox(consequence.empty() ? text : text + '\n' + consequence);
    return false;
}

void HubSession::refuseDevice(const std::string& reason) { view_.ShowErrorBox(reason + "\n" + texts_.msg_update_program); }

bool HubSession::acceptBlocks(HubBlocks& candidate)
{
    HubPage page;
    // Fresh tables are used so that a refused decode leaves the current ones in place.
    auto tables = std::make_unique<HubTables>();
    if (const auto refusal = DecodeHubData(candidate, texts_, page, *tables)) {
        view_.ShowErrorBox(*refusal);
        return false;
    }
    blocks_ = candidate;
    tables_ = std::move(tables);
    view_.ShowHubPage(page);
    return true;
}

bool HubSession::LeaveHubPage()
{
    // The question is asked only when settings were changed and nothing is running; the return
    // value says whether the page may be left, which is false while busy.
    if (settingsModified_ && busyCount_ == 0 && view_.AskYesNo(texts_.msg_settings_changed, YesNoDefault::Yes))
        HubWrite();
    return busyCount_ == 0;
}

namespace {

// Whether a file can be created or replaced at the path: its folder takes new files and the file
// is not write-protected (what opening it for writing would find).
bool canOpenForWriting(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    // A bare file name is checked against the current folder.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // The folder must exist and be writable, and the target itself must not be a folder.
    if (!fs::is_directory(folder, ec) || ::access(folder.c_str(), W_OK) != 0 || fs::is_directory(file, ec))
        return false;
    constexpr auto anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // An existing file needs at least one write permission bit.
    return !fs::exists(file, ec) || (fs::status(file, ec).permissions() & anyWrite) != fs::perms::none;
}

}  // namespace

void HubSession::ExportHubFile()
{
    // A refusal leaves blocks_ unchanged; a successful encode updates blocks_ even if no file is
    // chosen afterwards.
    if (const auto refusal = EncodeHubData(view_.CollectHubPage(), *tables_, HubAddress(), texts_, blocks_)) {
        view_.ShowErrorBox(*refusal);
        return;
    }
    const std::string chosen = view_.AskHubFileToSave();
    if (chosen.empty())
        return;
    const std::string path = HbdFileName(chosen);
    if (!canOpenForWriting(path)) {
        view_.ShowErrorBox(texts_.msg_file_open_error);
        return;
    }
    // Written beside the target and renamed into place: a failed write leaves no partial file.
    if (std::string reason; !platform::writeFileAtomically(path, HbdFileBytes(blocks_), &reason))
        view_.ShowErrorBox(texts_.msg_file_write_error + ": " + path + "\n" + reason);
}

void HubSession::ImportHubFile()
{
    const std::string path = view_.AskHubFileToOpen();
    if (path.empty())
        return;
    auto parsed = ReadHbdFile(path, texts_);
    if (const auto* refusal = std::get_if<std::string>(&parsed)) {
        view_.ShowErrorBox(*refusal);
        return;
    }
    // Imported blocks have not been written to the hub yet, so they are marked as changed and
    // leaving the page offers to write them.
    if (acceptBlocks(std::get<HubBlocks>(parsed)))
        settingsModified_ = true;
}

}  // namespace hrm2
