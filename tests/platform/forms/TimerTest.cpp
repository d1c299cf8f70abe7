/*
 * Checks when forms::Timer starts, restarts and stops, reading isRunning() and startCount()
 * instead of waiting for ticks. The long intervals keep a real tick from coming in between.
 */
#include "platform/forms/Timer.h"

#include <gtest/gtest.h>

namespace {

TEST(Timer, OnlyOffThenOnOrANewIntervalRestartsIt) {
    forms::Timer tmr(nullptr, 30000, false);
    EXPECT_FALSE(tmr.isRunning());
    const struct {
        const char* step;
        bool enable;
        int interval; // -1: Enabled is set, else Interval
        bool running;
        int starts;
    } steps[] = {
        {"switched on", true, -1, true, 1},
        {"on again while running", true, -1, true, 1},
        {"off", false, -1, false, 1},
        {"on after off", true, -1, true, 2},
        {"new interval", true, 5000, true, 3},
        {"interval 0 stops it", true, 0, false, 3},
        {"on with interval 0", true, -1, false, 3},
        {"interval given while on", true, 60000, true, 4},
    };
    // The steps build on each other. An interval of 0 stops the timer but leaves Enabled true, so
    // the final 60000 starts it again, for the fourth time, with no call to setEnabled.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.interval < 0)
            tmr.setEnabled(s.enable);
        else
            tmr.setInterval(s.interval);
        EXPECT_EQ(tmr.isRunning(), s.running);
        EXPECT_EQ(tmr.startCount(), s.starts);
    }
    EXPECT_EQ(tmr.Interval(), 60000);
    EXPECT_TRUE(tmr.Enabled());
}

TEST(Timer, StartsAtOnceWhenMadeOnAndItsEventIsCallable) {
    forms::Timer tmr(nullptr, 60000);
    EXPECT_TRUE(tmr.isRunning());
    int ticks = 0;
    tmr.onTimer = [&] { ++ticks; };
    // The handler is called directly, so no time has to pass.
    tmr.onTimer();
    EXPECT_EQ(ticks, 1);
}

} // namespace
