/*
 * Holds one command code and wakes the command thread through an event whenever a code is placed.
 * Posting, taking and the re-arm timer all run under one lock. A delayed post starts a one-shot
 * timer tagged with a fresh number. The timer's callback fills the slot only while its number is
 * still the current one. Each path that displaces a timer first takes it out under the lock, then
 * destroys it after the lock is released.
 */
#include "src/lqtool/core/cmd_mailbox.h"

namespace lqtool {

CmdMailbox::~CmdMailbox() { KillReArmTimer(); }

std::unique_ptr<OneShotTimer> CmdMailbox::detachTimer()
{
    reArmId_ = 0;
    return std::move(reArmTimer_);
}

void CmdMailbox::KillReArmTimer()
{
    // The timer is held in a local so that it is destroyed when the function returns, after the
    // inner scope has released the lock.
    std::unique_ptr<OneShotTimer> timer;
    {
        std::lock_guard lock(lock_);
        timer = detachTimer();
    }
}

void CmdMailbox::PostCmd(int code)
{
    std::unique_ptr<OneShotTimer> timer;
    {
        std::lock_guard lock(lock_);
        timer = detachTimer();
        slot_ = code;
    }
    // A callback of the displaced timer that was already waiting for the lock finds reArmId_ at 0
    // and leaves the new code alone.
    timer.reset();
    event_.set();
}

void CmdMailbox::PostNextCmd(int code)
{
    std::unique_ptr<OneShotTimer> timer;
    {
        std::lock_guard lock(lock_);
        if (slot_ != CmdEmpty)
            return;
        timer = detachTimer();
        slot_ = code;
    }
    timer.reset();
    event_.set();
}

void CmdMailbox::PostCmdDelayed(int code, int delayMs)
{
    std::unique_ptr<OneShotTimer> timer;
    {
        std::lock_guard lock(lock_);
        if (slot_ != CmdEmpty)
            return;
        timer = detachTimer();
        // Numbers start at 1, so a running timer never carries the 0 that marks a killed one.
        // Example: the first delayed post gets 1; a PostCmd then sets reArmId_ to 0, and a firing
        // callback with 1 returns without touching the slot.
        const uint64_t id = ++timersStarted_;
        reArmId_ = id;
        reArmTimer_ = std::make_unique<OneShotTimer>(delayMs, [this, code, id] { CmdTimerProc(code, id); });
    }
}

void CmdMailbox::CmdTimerProc(int code, uint64_t timer)
{
    {
        std::lock_guard lock(lock_);
        if (timer != reArmId_)
            return;  // killed while it was firing
        slot_ = code;
    }
    event_.set();
}

// The slot is read and reset together under the lock, so each posted code is taken at most once.
bool CmdMailbox::TakeCmd(int timeoutMs, int& code)
{
    if (!event_.wait(timeoutMs))
        return false;
    std::lock_guard lock(lock_);
    code = slot_;
    slot_ = CmdEmpty;
    return true;
}

int CmdMailbox::slot() const
{
    std::lock_guard lock(lock_);
    return slot_;
}

UartSettings CmdMailbox::settings() const
{
    std::lock_guard lock(lock_);
    return settings_;
}

void LoadUartSettings(CmdMailbox& mailbox, const std::string& iniPath)
{
    // The file is read while the lock is held, so a command-thread read of the settings waits
    // until the whole file has been read.
    mailbox.changeSettings([&](UartSettings& s) { s = ReadUartSettings(iniPath); });
}

bool SaveUartSettings(CmdMailbox& mailbox, const std::string& iniPath)
{
    bool written = false;
    // Returns the result of WriteUartSettings; the file is written from the settings as they stand
    // under the lock.
    mailbox.changeSettings([&](UartSettings& s) { written = WriteUartSettings(iniPath, s); });
    return written;
}

}  // namespace lqtool
