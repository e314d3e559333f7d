/*
 * Tests CmdMailbox, a single command slot. A new mailbox reads CmdNone, a take leaves CmdEmpty,
 * and a later post overwrites a code not yet taken. A delayed post lands only if the slot is empty
 * by then, and any later post drops it. The UART settings the mailbox keeps change under its lock
 * and round-trip through an ini file.
 */
#include "src/lqtool/core/cmd_mailbox.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace lqtool;

namespace {

// Empties the slot the way the command thread does.
void drain(CmdMailbox& mailbox)
{
    int code = 0;
    // Takes with no wait until nothing is left, then posts and takes CmdNone, so the slot ends
    // CmdEmpty rather than in its starting CmdNone.
    while (mailbox.TakeCmd(0, code)) {
    }
    mailbox.PostCmd(CmdNone);
    ASSERT_TRUE(mailbox.TakeCmd(0, code));
    ASSERT_EQ(mailbox.slot(), CmdEmpty);
}

}  // namespace

TEST(CmdMailbox, LatestCodeWins)
{
    CmdMailbox mailbox;
    EXPECT_EQ(mailbox.slot(), CmdNone);
    mailbox.PostCmd(101);
    mailbox.PostCmd(103);
    int code = 0;
    ASSERT_TRUE(mailbox.TakeCmd(100, code));
    EXPECT_EQ(code, 103);
    EXPECT_EQ(mailbox.slot(), CmdEmpty);
    // A second take finds the slot empty and returns false after its 20 ms wait.
    EXPECT_FALSE(mailbox.TakeCmd(20, code));
}

TEST(CmdMailbox, ReArmFiresIntoAnEmptySlot)
{
    CmdMailbox mailbox;
    drain(mailbox);
    mailbox.PostCmdDelayed(102, 20);
    int code = 0;
    ASSERT_TRUE(mailbox.TakeCmd(1000, code));
    EXPECT_EQ(code, 102);
}

TEST(CmdMailbox, ReArmIsRefusedWhileTheSlotIsFull)
{
    CmdMailbox mailbox;
    drain(mailbox);
    mailbox.PostCmd(103);
    // When the 10 ms re-arm comes due the slot still holds 103, so 102 is dropped and the later
    // 100 ms take finds nothing.
    mailbox.PostCmdDelayed(102, 10);
    int code = 0;
    ASSERT_TRUE(mailbox.TakeCmd(100, code));
    EXPECT_EQ(code, 103);
    EXPECT_FALSE(mailbox.TakeCmd(100, code));
}

TEST(CmdMailbox, PostedCodeKillsAPendingReArm)
{
    CmdMailbox mailbox;
    drain(mailbox);
    mailbox.PostCmdDelayed(102, 50);
    mailbox.PostCmd(CmdNone);
    int code = -5;
    ASSERT_TRUE(mailbox.TakeCmd(100, code));
    EXPECT_EQ(code, CmdNone);
    // 150 ms is well past the 50 ms re-arm, so nothing arriving shows the CmdNone post cancelled
    // it.
    EXPECT_FALSE(mailbox.TakeCmd(150, code));
    EXPECT_EQ(mailbox.slot(), CmdEmpty);
}

TEST(CmdMailbox, SettingsChangeUnderTheLock)
{
    CmdMailbox mailbox;
    EXPECT_EQ(mailbox.settings().BAUD, 19200u);
    EXPECT_EQ(mailbox.settings().ADDR, 1u);
    mailbox.changeSettings([](UartSettings& s) {
        s.NUM = "/dev/ttyUSB0";
        s.ADDR = 7;
    });
    EXPECT_EQ(mailbox.settings().NUM, "/dev/ttyUSB0");
    EXPECT_EQ(mailbox.settings().ADDR, 7u);
}

TEST(CmdMailbox, SettingsFileRoundTrip)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("LQ20_Install.ini");
    CmdMailbox mailbox;
    // Aggregate order is port, baud, address.
    mailbox.changeSettings([](UartSettings& s) { s = {"/dev/pts/9", 57600, 200}; });
    ASSERT_TRUE(SaveUartSettings(mailbox, path));
    CmdMailbox reloaded;
    LoadUartSettings(reloaded, path);
    EXPECT_EQ(reloaded.settings().NUM, "/dev/pts/9");
    EXPECT_EQ(reloaded.settings().BAUD, 57600u);
    EXPECT_EQ(reloaded.settings().ADDR, 200u);
}
