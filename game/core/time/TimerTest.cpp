/*
 * Walks the countdown through its idle, running, expired and stopped states. Ticks are passed in
 * by hand, so no real time is involved, and the stop action is asked for between steps to show
 * when it becomes due.
 */
#include <gtest/gtest.h>

#include "game/core/time/Timer.h"

namespace {

using Halvo::Timer::Timer;

TEST(HalvoCountdownTimerTest, IdleTimerNeitherTicksNorHasAStopAction) {
    Timer timer(2.0F);
    EXPECT_FALSE(timer.IsTicked());
    EXPECT_FALSE(timer.Tick(0.5F));
    EXPECT_EQ(timer.CurentTime(), 0.0F);
    EXPECT_FALSE(timer.CanRunActionStop());
}

TEST(HalvoCountdownTimerTest, StartWithZeroOrLessUsesTheConfiguredTime) {
    Timer timer(2.0F);
    EXPECT_EQ(timer.Start(0.0F).CurentTime(), 2.0F);
    EXPECT_EQ(timer.Start(-1.0F).CurentTime(), 2.0F);
    EXPECT_EQ(timer.Start(0.5F).CurentTime(), 0.5F);
    EXPECT_EQ(timer.SetStartTime(3.0F).Start(0.0F).CurentTime(), 3.0F);
}

TEST(HalvoCountdownTimerTest, StopActionComesExactlyOnceAfterTheCountdown) {
    Timer timer(1.0F);
    timer.Start(0.0F);
    EXPECT_TRUE(timer.Tick(0.6F));
    EXPECT_FALSE(timer.CanRunActionStop()) << "time is left";
    // Tick reports whether time was left before the subtraction: 0.4 remains, so this call returns
    // true although it takes the time to about -0.2. Only the next one returns false.
    EXPECT_TRUE(timer.Tick(0.6F));
    EXPECT_FALSE(timer.IsTicked());
    EXPECT_FALSE(timer.Tick(0.6F));
    EXPECT_TRUE(timer.CanRunActionStop());
    EXPECT_FALSE(timer.CanRunActionStop());

    timer.Start(0.0F);
    timer.Tick(1.0F);
    EXPECT_TRUE(timer.CanRunActionStop()) << "again after a restart";
}

TEST(HalvoCountdownTimerTest, StoppedTimerHasNoStopAction) {
    Timer timer(1.0F);
    timer.Start(0.0F);
    timer.Stop();
    EXPECT_EQ(timer.CurentTime(), 0.0F);
    EXPECT_FALSE(timer.CanRunActionStop());
}

}  // namespace
