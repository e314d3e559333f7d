#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kTempSuffix[] = ".tmp";
constexpr int kRandomChars = 6;  // mkstemps' XXXXXX

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files of a target are named ".<name>.XXXXXX.tmp" in its folder: hidden from the
// fitter's file dialogs, and recognisable as leftovers of this target alone.
std::string tempPrefix(const std::string& path)
{
    std::string prefix(1, '.');  // built by appends: g++ 12 warns falsely on "." + string in Release
    prefix.append(baseOf(path)).push_back('.');
    return prefix;
}

bool isTempOf(const std::string& entry, const std::string& prefix)
{
    const size_t suffix = sizeof kTempSuffix - 1;
    return entry.size() == prefix.size() + kRandomChars + suffix && entry.starts_with(prefix) &&
           entry.ends_with(kTempSuffix);
}

// Removes leftovers of earlier saves of the same target. A save in progress holds a lock on its
// temporary file, so one running in another program at the same moment is left alone.
void removeStaleTemps(const std::string& path)
{
    const std::string folder = folderOf(path);
    const std::string prefix = tempPrefix(path);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = dirfd(dir);
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (!isTempOf(name, prefix))
            continue;
        const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ELOOP)
                unlinkat(dirFd, name.c_str(), 0);  // a link under our temporary name: never ours to follow
            continue;
        }
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    closedir(dir);
}

bool fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

bool writeAll(int fd, std::string_view contents, std::string& error)
{
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = std::strerror(n < 0 ? errno : EIO);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

bool replaceFile(const std::string& path, const FileFiller& fill, std::string* error)
{
    mode_t mode = 0644;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return fail(error, "Not a regular file");
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return fail(error, "Read-only file");
        mode = st.st_mode & 07777;
    }

    std::string temp = folderOf(path) + "/" + tempPrefix(path) + std::string(kRandomChars, 'X') + kTempSuffix;
    const int fd = mkostemps(temp.data(), sizeof kTempSuffix - 1, O_CLOEXEC);
    if (fd < 0)
        return fail(error, std::strerror(errno));
    flock(fd, LOCK_EX | LOCK_NB);  // tells another program's clean-up that this one is live

    std::string problem;
    bool ok = fill(fd, problem);
    if (ok && fsync(fd) != 0)
        ok = false, problem = std::strerror(errno);
    if (ok && fchmod(fd, mode) != 0)
        ok = false, problem = std::strerror(errno);
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0)
        ok = false, problem = std::strerror(errno);
    if (!ok)
        unlink(temp.c_str());
    ::close(fd);
    if (!ok)
        return fail(error, problem.empty() ? std::string("Write failed") : problem);
    removeStaleTemps(path);
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view contents, std::string* error)
{
    return replaceFile(path, [contents](int fd, std::string& e) { return writeAll(fd, contents, e); }, error);
}

}  // namespace platform
