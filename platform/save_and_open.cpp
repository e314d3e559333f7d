/*
 * Writes a document through replaceFile, then hands it to the opener; notOpened hears of it later,
 * and only when no application opened it. saveAndOpenNew first reserves a unique name with
 * mkstemps and removes that file again when saving fails.
 */
#include "platform/save_and_open.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace platform {

SaveAndOpenResult saveAndOpen(const std::string& target, const FileFiller& fill, const DocumentOpen& open,
                              const NotOpened& notOpened)
{
    SaveAndOpenResult result;
    result.path = target;
    if (!replaceFile(target, fill, &result.reason))
        return result;
    result.saved = true;
    // The callback holds its own copies of notOpened and target, as it may run after this call has
    // returned.
    open(target, [notOpened, target](bool opened) {
        if (!opened)
            notOpened(target);
    });
    return result;
}

SaveAndOpenResult saveAndOpenNew(const std::string& folder, const std::string& prefix, const std::string& suffix,
                                 const FileFiller& fill, const DocumentOpen& open, const NotOpened& notOpened)
{
    const std::string pattern = folder + "/" + prefix + "XXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemps fills the six Xs in front of the suffix and creates the file empty, so the name is
    // taken before replaceFile writes to it.
    const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        SaveAndOpenResult result;
        result.reason = std::strerror(errno);
        result.path = pattern;
        return result;
    }
    ::close(fd);
    SaveAndOpenResult result = saveAndOpen(name.data(), fill, open, notOpened);
    if (!result)
        ::unlink(name.data());
    return result;
}

}  // namespace platform
