/*
 * The constructor and both setters store their value first, then leave it to apply() to start,
 * restart or stop the one QTimer.
 */
#include "platform/forms/Timer.h"

namespace forms {

Timer::Timer(QObject* parent, int interval, bool enabled)
    : QObject(parent), m_interval(interval), m_enabled(enabled) {
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (onTimer)
            onTimer();
    });
    apply(true);
}

void Timer::setInterval(int milliseconds) {
    m_interval = milliseconds < 0 ? 0 : milliseconds;
    apply(true);
}

void Timer::setEnabled(bool enabled) {
    // Compared before m_enabled is overwritten: enabling an enabled timer gives false, so its
    // running interval goes on.
    const bool restart = enabled && !m_enabled;
    m_enabled = enabled;
    apply(restart);
}

void Timer::apply(bool restart) {
    if (!m_enabled || m_interval == 0) {
        m_timer.stop();
        return;
    }
    if (restart || !m_timer.isActive()) {
        m_timer.start(m_interval);
        ++m_starts;
    }
}

} // namespace forms
