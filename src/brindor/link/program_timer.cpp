/*
 * Wraps a precise QTimer so that enabling a running timer leaves its timing alone and each timeout
 * calls the installed handler, if there is one.
 */
#include "src/brindor/link/program_timer.h"

namespace brindor {

ProgramTimer::ProgramTimer(const QString& name, int intervalMs, QObject* parent) : QObject(parent)
{
    setObjectName(name);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &ProgramTimer::tick);
}

void ProgramTimer::setEnabled(bool on)
{
    // Starting only when inactive keeps an already running timer from restarting.
    if (on && !timer_.isActive())
        timer_.start();
    else if (!on)
        timer_.stop();
}

void ProgramTimer::setInterval(int ms)
{
    if (ms == timer_.interval())
        return;
    // QTimer::setInterval restarts a running timer itself.
    timer_.setInterval(ms);
}

void ProgramTimer::tick()
{
    if (handler_)
        handler_();
}

}  // namespace brindor
