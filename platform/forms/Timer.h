#pragma once
// A timer of a form. It runs while Enabled with an Interval above 0 and raises Timer every
// Interval milliseconds. Enabling a running timer does not restart its interval; turning it
// off and on again, or giving it a new Interval, does.
#include <functional>
#include <QObject>
#include <QTimer>

namespace forms {

class Timer : public QObject {
public:
    explicit Timer(QObject* parent, int interval = 0, bool enabled = true);

    int Interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    bool isRunning() const { return m_timer.isActive(); }
    // How often the interval has been started; lets tests see a restart without waiting.
    int startCount() const { return m_starts; }

    std::function<void()> onTimer;

private:
    void apply(bool restart);

    QTimer m_timer;
    int m_interval;
    bool m_enabled;
    int m_starts = 0;
};

} // namespace forms
