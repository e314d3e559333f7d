#pragma once

#include "src/lqtool/core/one_shot_timer.h"

#include "platform/event.h"
#include "src/lqtool/shared/uart_settings_file.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace lqtool {

// The mailbox codes: the connection routines and the device routines.
enum CmdCode : int {
    CmdEmpty = -1,
    CmdNone = 0,
    CmdCodeConnect = 1,
    CmdCodeDisconnect = 2,
    CmdCodeSearch = 3,
    CmdCodeCheckLink = 4,
    CmdCodeReadInfo = 101,
    CmdCodePollInfo = 102,
    CmdCodeReadParams = 103,
    CmdCodeWriteParams = 104,
    CmdCodePollParams = 105,
    CmdCodeReadScale = 109,
    CmdCodeWriteScale = 112,
    CmdCodePollScale = 113,
    CmdCodeReadProbe = 114,
    CmdCodeWriteProbe = 115,
    CmdCodePollProbe = 116,
    CmdCodeReadTankTable = 117,
    CmdCodeWriteTankTable = 118,
    CmdCodePollTankPage = 119,
    CmdCodePollTareEditor = 120,
};

// The one-slot mailbox between the windows and the command thread: the latest code wins, and a
// poll is re-armed only into an empty slot. Its lock also guards the link settings.
class CmdMailbox {
public:
    CmdMailbox() = default;
    ~CmdMailbox();
    CmdMailbox(const CmdMailbox&) = delete;
    CmdMailbox& operator=(const CmdMailbox&) = delete;

    // Puts the code into the slot (over any code waiting there), killing a pending re-arm.
    void PostCmd(int code);
    // The next step of a routine's chain: only into an empty slot, so that a code the fitter
    // posted while the routine ran is not overwritten.
    void PostNextCmd(int code);
    // Only when the slot is empty: starts the re-arm timer that posts the code after the delay.
    void PostCmdDelayed(int code, int delayMs);
    void KillReArmTimer();

    // Waits up to timeoutMs for the mailbox event; when it came, takes the code and empties the slot.
    bool TakeCmd(int timeoutMs, int& code);
    int slot() const;

    UartSettings settings() const;
    template <typename F>
    void changeSettings(F&& f)
    {
        std::lock_guard lock(lock_);
        f(settings_);
    }

private:
    void CmdTimerProc(int code, uint64_t timer);
    // Takes the re-arm timer out under the lock; the caller kills it once the lock is released,
    // since its callback may be waiting for the lock.
    std::unique_ptr<OneShotTimer> detachTimer();

    mutable std::mutex lock_;
    platform::Event event_ {false};
    int slot_ = CmdNone;
    std::unique_ptr<OneShotTimer> reArmTimer_;
    uint64_t reArmId_ = 0;  // the running timer's number; 0 once killed
    uint64_t timersStarted_ = 0;
    UartSettings settings_;
};

// The settings file read into (or written from) the mailbox's settings under its lock.
void LoadUartSettings(CmdMailbox& mailbox, const std::string& iniPath);
bool SaveUartSettings(CmdMailbox& mailbox, const std::string& iniPath);

}  // namespace lqtool
