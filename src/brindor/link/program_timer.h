#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace brindor {

// A form timer with the semantics the request chains rely on: enabling a running timer does not
// restart it; a new interval restarts a running timer only when it differs from the old one; a
// timer repeats until stopped, so a one-shot timer is one whose handler stops it first.
class ProgramTimer : public QObject {
    Q_OBJECT
public:
    ProgramTimer(const QString& name, int intervalMs, QObject* parent = nullptr);

    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

    bool enabled() const { return timer_.isActive(); }
    void setEnabled(bool on);
    void start() { setEnabled(true); }
    void stop() { setEnabled(false); }

    int interval() const { return timer_.interval(); }
    void setInterval(int ms);

private:
    void tick();

    QTimer timer_;
    std::function<void()> handler_;
};

}  // namespace brindor
