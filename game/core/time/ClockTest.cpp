#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/core/time/Clock.h"
#include "game/core/time/DateTime.h"
#include "game/core/tools/Hook.h"

namespace {

using core::DateTime;
using core::DateTimeKind;

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::getText = [](std::string_view key) -> std::string {
            if (key == "TimeDays")
                return "d";
            if (key == "TimeHours")
                return "h";
            if (key == "TimeMinutes")
                return "m";
            return key == "TimeSeconds" ? "s" : "";
        };
    }
    void TearDown() override {
        Clock::getText = nullptr;
        DateTime::SetDeviceUtcOffset(std::nullopt);
    }
};

TEST_F(ClockTest, TimerStringTakesTheTwoLargestParts) {
    struct Case {
        std::int64_t seconds;
        bool trimmed;
        const char* text;
    };
    // The cases sit on the unit borders: 86,400 and 3,600 have a zero second part, which stays as
    // "0h" untrimmed and goes when trimmed.
    const Case cases[] = {
        {90'061, false, "1d 1h"}, {90'061, true, "1 d 1 h"}, {86'400, true, "1 d"}, {86'400, false, "1d 0h"},
        {3'600, true, "1 h"},     {3'661, false, "1h 1m"},   {59, false, "0m 59s"}, {59, true, "0 m 59 s"},
        {0, true, "0 m"},         {0, false, "0m 0s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Clock::GetTimerString(c.seconds, c.trimmed), c.text) << c.seconds << " " << c.trimmed;
    // The last case shows no days, yet daysTitle is filled, because all four titles are fetched on
    // every call.
    EXPECT_EQ(Clock::daysTitle, "d");
    EXPECT_EQ(Clock::secondsTitle, "s");
}

TEST_F(ClockTest, UnixTimeIsSecondsFrom1970Utc) {
    EXPECT_EQ(Clock::UnixTimeStampToDateTime(1'700'000'000.5),
              DateTime(2023, 11, 14, 22, 13, 20, 500, DateTimeKind::Utc));
    EXPECT_EQ(Clock::UnixTimeStampToDateTime(0).Kind(), DateTimeKind::Utc);
    // 1970 has 365 days of 86,400 s, which makes 31,536,000.
    EXPECT_EQ(Clock::DateTimeToUnixTimeStamp(DateTime(1971, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)),
              31'536'000);
    EXPECT_EQ(Clock::DateTimeToUnixTimeStamp(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc)), -1)
        << "rounded down";

    // With the device three hours east of UTC, 03:00 local is exactly the epoch.
    DateTime::SetDeviceUtcOffset(3 * 3600);
    EXPECT_EQ(Clock::DateTimeToUnixTimeStamp(DateTime(1970, 1, 1, 3, 0, 0, 0, DateTimeKind::Local)), 0);
    EXPECT_EQ(Clock::DateTimeToUnixTimeStamp(DateTime(1970, 1, 1, 3, 0, 0)), 0) << "unmarked counts as local";
}

}  // namespace
