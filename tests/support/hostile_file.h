#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// What a program may find where it expects a file of its own: each must be refused at once,
// without waiting on it or reading it whole.
enum class Hostile { Fifo, LinkToDevZero, HugeSparseFile, Folder };

inline const char* nameOf(Hostile kind)
{
    switch (kind) {
    case Hostile::Fifo:
        return "a FIFO";
    case Hostile::LinkToDevZero:
        return "a link to /dev/zero";
    case Hostile::HugeSparseFile:
        return "a 200 GB sparse file";
    case Hostile::Folder:
        return "a folder";
    }
    return "?";
}

inline void makeHostile(Hostile kind, const std::string& path)
{
    switch (kind) {
    case Hostile::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        break;
    case Hostile::LinkToDevZero:
        ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
        break;
    case Hostile::HugeSparseFile: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, off_t {200} << 30), 0);
        ::close(fd);
        break;
    }
    case Hostile::Folder:
        ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
        break;
    }
}

// The file's identity and size, which a write over it would change.
inline struct stat identityOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

inline bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mode == b.st_mode &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace testsupport
