/*
 * Checks that the millisecond and microsecond clocks advance together without stepping back, and
 * that the reported screen size is the primary screen's as Qt gives it.
 */
#include "platform/clock.h"
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <gtest/gtest.h>

TEST(Clock, TickCountAndMicrosecondsMoveForwardTogether)
{
    const uint32_t t0 = platform::tick_count();
    const int64_t u0 = platform::microseconds();
    QThread::msleep(30);
    const uint32_t t1 = platform::tick_count();
    const int64_t u1 = platform::microseconds();
    // Unsigned subtraction stays right across a wrap of the 32-bit count: from 4294967290 to 24 is
    // still 30.
    EXPECT_GE(t1 - t0, 30u);
    EXPECT_GE(u1 - u0, 30000);
    // Both count from the same start.
    EXPECT_NEAR(double(u1) / 1000.0, double(t1), 5.0);

    int64_t last = platform::microseconds();
    for (int i = 0; i < 1000; ++i) {
        const int64_t now = platform::microseconds();
        // Equal neighbouring readings pass, since two calls may fall in the same microsecond; only
        // a step back fails.
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST(Screen, PrimaryScreenSize)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    ASSERT_NE(s, nullptr); // the offscreen platform has one
    EXPECT_EQ(platform::screen_width(), s->geometry().width());
    EXPECT_EQ(platform::screen_height(), s->geometry().height());
    EXPECT_GT(platform::screen_width(), 0);
    EXPECT_GT(platform::screen_height(), 0);
}
