/*
 * Exercises saving a document and then handing it to the desktop to open, both over an existing
 * target (saveAndOpen) and as a new file of its own made from a folder, prefix and suffix
 * (saveAndOpenNew). A filler writes the content into an open descriptor and returns false with a
 * reason to refuse the save. The Desktop fake records each offered path and keeps its outcome
 * callback unanswered, so the test decides later whether an application took the document. Each
 * result carries success, the path and the failure reason.
 */
#include "platform/save_and_open.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

// The desktop as a test plays it: takes each document and answers later, when the test says.
struct Desktop {
    // Paths handed to the open callback, in call order; a failed save must add nothing here.
    std::vector<std::string> offered;
    // One outcome per offered path, at the same index, kept until the test answers it with true or
    // false.
    std::vector<platform::OpenOutcome> pending;
    // Paths the NotOpened callback reported; it is expected to fire only once an outcome is
    // answered false.
    std::vector<std::string> notOpened;

    platform::DocumentOpen open()
    {
        return [this](const std::string& path, platform::OpenOutcome outcome) {
            offered.push_back(path);
            pending.push_back(std::move(outcome));
        };
    }
    platform::NotOpened told()
    {
        return [this](const std::string& path) { notOpened.push_back(path); };
    }
};

// Succeeds only when all three bytes were written.
const auto writesNew = [](int fd, std::string&) { return write(fd, "new", 3) == 3; };
// Leaves a partial write behind and fails with a reason, as a full disk would; the tests check the
// target still holds its old content and nothing else stays in the folder.
const auto diskFull = [](int fd, std::string& error) {
    [[maybe_unused]] const ssize_t n = write(fd, "ne", 2);
    error = "No space left on device";
    return false;
};

}  // namespace

TEST(SaveAndOpen, OpensOnlyWhatWasSavedAndTellsLaterThatNoApplicationTookIt)
{
    struct Case {
        const char* name;
        bool fillWorks;
        // The "not saved" case has no answer because a failed save offers nothing to the desktop.
        std::optional<bool> answer;  // what the desktop says later; nothing: never offered
        const char* content;         // what the target holds afterwards
    };
    const Case cases[] = {
        {"saved and opened", true, true, "new"},
        {"no application", true, false, "new"},
        {"not saved", false, std::nullopt, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string target = dir.file("report.odt");
        testsupport::writeFile(target, "old");
        Desktop desktop;
        const auto result = platform::saveAndOpen(target, c.fillWorks ? platform::FileFiller(writesNew) : diskFull,
                                                  desktop.open(), desktop.told());
        EXPECT_EQ(static_cast<bool>(result), c.fillWorks);
        EXPECT_EQ(result.path, target);
        EXPECT_EQ(result.reason, c.fillWorks ? "" : "No space left on device");
        EXPECT_EQ(testsupport::readFile(target), c.content);
        // Only the target stays in the folder in every case, so any temporary file is gone whether
        // the fill worked or not.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
        ASSERT_EQ(desktop.offered, c.answer ? std::vector<std::string> {target} : std::vector<std::string> {});
        // The desktop has not answered yet, so nothing may be reported as not opened.
        EXPECT_TRUE(desktop.notOpened.empty()) << "told before the desktop answered";
        if (!c.answer)
            continue;
        // Answering false must report the target once; answering true must report nothing.
        desktop.pending[0](*c.answer);
        EXPECT_EQ(desktop.notOpened, *c.answer ? std::vector<std::string> {} : std::vector<std::string> {target});
    }
}

TEST(SaveAndOpen, NewDocumentsGetFilesOfTheirOwnAndAFailedSaveLeavesNone)
{
    testsupport::TempDir dir;
    Desktop desktop;
    const auto first = platform::saveAndOpenNew(dir.path().string(), "Protocol-", ".xlsx", writesNew, desktop.open(),
                                                desktop.told());
    const auto second = platform::saveAndOpenNew(dir.path().string(), "Protocol-", ".xlsx", writesNew, desktop.open(),
                                                 desktop.told());
    ASSERT_TRUE(first && second) << first.reason << second.reason;
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(desktop.offered, (std::vector<std::string> {first.path, second.path}));
    EXPECT_TRUE(first.path.starts_with(dir.file("Protocol-")) && first.path.ends_with(".xlsx")) << first.path;
    EXPECT_EQ(testsupport::readFile(first.path), "new");
    // Only the second document is refused, so only its path is reported: each outcome keeps its
    // own path.
    desktop.pending[1](false);
    EXPECT_EQ(desktop.notOpened, std::vector<std::string> {second.path});

    const auto refused =
        platform::saveAndOpenNew(dir.path().string(), "Protocol-", ".xlsx", diskFull, desktop.open(), desktop.told());
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.reason, "No space left on device");
    // The two earlier saves leave two files; the failed third leaves none of its own.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

    const auto nowhere =
        platform::saveAndOpenNew(dir.file("missing"), "Protocol-", ".xlsx", writesNew, desktop.open(), desktop.told());
    EXPECT_FALSE(nowhere);
    EXPECT_EQ(nowhere.reason, std::strerror(ENOENT));
    // With no folder to create in, the path keeps the six X's where the unique part would go, and
    // the reason is the system's text for ENOENT.
    EXPECT_EQ(nowhere.path, dir.file("missing/Protocol-XXXXXX.xlsx"));
    EXPECT_EQ(desktop.offered.size(), 2u);
}
