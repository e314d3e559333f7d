/*
 * Checks platform::writeFileAtomically and replaceFile in a temporary folder. A save must replace
 * the target without writing through symlinks planted at guessable temporary names. A failed fill
 * must leave the old contents and no stray file, a good save must keep the file's mode, and a
 * missing folder must report an error. Stale temporaries of the same target are removed unless
 * another process holds their lock.
 */
#include "platform/atomic_file.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Counts the folder's own entries, without descending, so the test can prove that nothing but the
// target was left.
size_t entriesIn(const fs::path& folder) { return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {})); }

}  // namespace

TEST(AtomicFile, NeverWritesThroughALinkAtAPredictableName)
{
    testsupport::TempDir dir;
    const std::string victim = dir.file("victim");
    writeFile(victim, "keep");
    const std::string target = dir.file("protocol.bdx");
    // Every name a temporary file could be guessed by: the target's own with .tmp, the process id
    // and a counter, and the target itself.
    const std::string pid = std::to_string(getpid());
    // Each name links to victim; if the save followed any of them, victim would read new instead
    // of keep.
    for (const std::string& name : {target + ".tmp", target + ".tmp" + pid, target + ".tmp" + pid + "-0",
                                    target + ".tmp" + pid + "-1", dir.file(".protocol.bdx.tmp")})
        fs::create_symlink(victim, name);

    ASSERT_TRUE(platform::writeFileAtomically(target, "new"));
    EXPECT_EQ(readFile(victim), "keep");
    EXPECT_EQ(readFile(target), "new");
    EXPECT_FALSE(fs::is_symlink(target));
}

TEST(AtomicFile, AFailedFillLeavesTheFileAndNoTemporaryFile)
{
    testsupport::TempDir dir;
    const std::string target = dir.file("table.ini");
    writeFile(target, "old");
    // A mode other than the default, so the later successful save shows that it carries the mode
    // over.
    chmod(target.c_str(), 0640);
    std::string error;
    // The fill writes four bytes and then fails with its own text; replaceFile must pass that text
    // on and throw the half-written file away.
    const auto halfThenFull = [](int fd, std::string& e) {
        [[maybe_unused]] const ssize_t n = write(fd, "half", 4);
        e = "disk full";
        return false;
    };
    EXPECT_FALSE(platform::replaceFile(target, halfThenFull, &error));
    EXPECT_NE(error.find("disk full"), std::string::npos);
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(entriesIn(dir.path()), 1u);

    // A write that works keeps the file's mode.
    ASSERT_TRUE(platform::writeFileAtomically(target, "new"));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));

    // The parent folder does not exist, so the save fails before any fill, yet error must still be
    // set.
    EXPECT_FALSE(platform::replaceFile(dir.file("missing/x.ini"), [](int, std::string&) { return true; }, &error));
    EXPECT_FALSE(error.empty());
}

TEST(AtomicFile, ASaveRemovesTheTemporaryFilesAKilledSaveLeftBehind)
{
    testsupport::TempDir dir;
    const std::string target = dir.file("Translator.ini");
    writeFile(dir.file(".Translator.ini.a1B2c3.tmp"), "stale");
    // Same pattern but another target's name, so this save must leave it.
    writeFile(dir.file(".Other.ini.a1B2c3.tmp"), "another file's");
    // One that another program is writing right now holds its lock.
    const std::string live = dir.file(".Translator.ini.LiVe99.tmp");
    writeFile(live, "live");
    const int liveFd = open(live.c_str(), O_RDONLY | O_CLOEXEC);
    // An exclusive lock marks this temporary as live; the save below must skip it even though its
    // name matches.
    ASSERT_EQ(flock(liveFd, LOCK_EX), 0);

    ASSERT_TRUE(platform::writeFileAtomically(target, "x"));
    EXPECT_FALSE(fs::exists(dir.file(".Translator.ini.a1B2c3.tmp")));
    EXPECT_TRUE(fs::exists(dir.file(".Other.ini.a1B2c3.tmp")));
    EXPECT_TRUE(fs::exists(live));
    close(liveFd);
}
