#include "platform/save_and_open.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using Failure = platform::SaveAndOpenResult::Failure;

TEST(SaveAndOpen, OpensOnlyWhatWasSavedAndSaysWhatFailed)
{
    struct Case {
        const char* name;
        bool fillWorks;
        bool openerWorks;
        Failure failure;
        const char* content;  // what the target holds afterwards
        bool opened;
    };
    const Case cases[] = {
        {"saved and opened", true, true, Failure::None, "new", true},
        {"no application", true, false, Failure::NotOpened, "new", true},
        {"not saved", false, true, Failure::NotSaved, "old", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string target = dir.file("report.odt");
        testsupport::writeFile(target, "old");
        std::vector<std::string> opened;
        const auto result = platform::saveAndOpen(
            target,
            [&](int fd, std::string& error) {
                if (!c.fillWorks)
                    error = "no space";
                return c.fillWorks && write(fd, "new", 3) == 3;
            },
            [&](const std::string& path) {
                opened.push_back(path);
                return c.openerWorks;
            });
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(static_cast<bool>(result), c.failure == Failure::None);
        EXPECT_EQ(testsupport::readFile(target), c.content);
        EXPECT_EQ(opened, c.opened ? std::vector<std::string> {target} : std::vector<std::string> {});
        const std::string mentioned = c.failure == Failure::NotSaved ? "no space" : c.failure == Failure::NotOpened ? target : "";
        EXPECT_NE(result.reason.find(mentioned), std::string::npos);
        EXPECT_EQ(result.reason.empty(), c.failure == Failure::None);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
}

TEST(SaveAndOpen, NewDocumentsGetFilesOfTheirOwnAndAFailedSaveLeavesNone)
{
    testsupport::TempDir dir;
    std::vector<std::string> opened;
    const auto open = [&](const std::string& path) {
        opened.push_back(path);
        return true;
    };
    const auto writes = [](int fd, std::string&) { return write(fd, "doc", 3) == 3; };
    const auto first = platform::saveAndOpenNew(dir.path().string(), "Protocol-", ".xlsx", writes, open);
    const auto second = platform::saveAndOpenNew(dir.path().string(), "Protocol-", ".xlsx", writes, open);
    ASSERT_TRUE(first && second) << first.reason << second.reason;
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(opened, (std::vector<std::string> {first.path, second.path}));
    EXPECT_TRUE(first.path.starts_with(dir.file("Protocol-")) && first.path.ends_with(".xlsx")) << first.path;
    EXPECT_EQ(testsupport::readFile(first.path), "doc");

    const auto refused = platform::saveAndOpenNew(
        dir.path().string(), "Protocol-", ".xlsx",
        [](int, std::string& error) {
            error = "no space";
            return false;
        },
        open);
    EXPECT_EQ(refused.failure, Failure::NotSaved);
    EXPECT_NE(refused.reason.find("no space"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

    const auto nowhere = platform::saveAndOpenNew(dir.file("missing"), "Protocol-", ".xlsx", writes, open);
    EXPECT_EQ(nowhere.failure, Failure::NotSaved);
    EXPECT_NE(nowhere.reason.find("missing"), std::string::npos);
    EXPECT_EQ(opened.size(), 2u);
}
