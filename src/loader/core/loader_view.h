#pragma once

#include "src/loader/core/boot_info.h"

#include <optional>
#include <string>

namespace loader {

// What an action takes from the dialog when it starts.
struct LoaderInputs {
    std::string port;        // a device path
    std::string address;     // the "485 N:" field as typed
    std::string moduleFile;  // the "Filename :" field
};

// The dialog as the worker and its actions see it. The dialog implements it with blocking calls
// onto its own thread; tests implement it with a recording fake.
class LoaderView {
public:
    virtual ~LoaderView() = default;

    virtual LoaderInputs readInputs() = 0;
    // All five information fields at once; empty texts clear them.
    virtual void showInfo(const BootInfoTexts& texts) = 0;
    virtual void showStatus(const std::string& text, const std::string& percent) = 0;
    virtual void setModuleFileName(const std::string& path) = 0;
    // The file the fitter picked, or nothing when the dialog was cancelled.
    virtual std::optional<std::string> askModuleFile(const std::string& initialFolder) = 0;
    virtual std::optional<std::string> askBackupFile(const std::string& initialPath) = 0;
    // The save dialog's question before the file of that name is replaced; true for Yes.
    virtual bool confirmReplace(const std::string& path) = 0;
    // The "Error!" box.
    virtual void showError(const std::string& text) = 0;
    virtual void setActionsEnabled(bool enabled) = 0;
    // The worker hands an exit back to the dialog without waiting for it.
    virtual void postExit() = 0;
};

// The status line: the text and done * 100 / total in whole per cent, at most 100 ("00%" to "100%").
void LoaderShowProgress(LoaderView& view, const std::string& text, long total, long done);

}  // namespace loader
