#include "save_and_open.h"

namespace platform {

SaveAndOpenResult saveAndOpen(const std::string& target, const FileFiller& fill,
                              const std::function<bool(const std::string& path)>& open)
{
    SaveAndOpenResult result;
    if (!replaceFile(target, fill, &result.reason)) {
        result.failure = SaveAndOpenResult::Failure::NotSaved;
        return result;
    }
    if (!open(target)) {
        result.failure = SaveAndOpenResult::Failure::NotOpened;
        result.reason = "No application could open " + target + ".";
    }
    return result;
}

}  // namespace platform
