/*
 * Checks DateTime's calendar fields, range errors, rounding and zone conversions, along with the
 * time and short-date texts built from it. Two fixtures keep shared state apart: one restores the
 * fixed UTC offset and the current culture, the other swaps the process's TZ variable for a known
 * rule and puts the old one back. The host-rule tests depend on no fixed offset being left set,
 * since that would override TZ.
 */
#include "game/core/time/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/core/text/Culture.h"
#include "game/core/time/DateTimeExtensions.h"
#include "game/core/time/MissingExtensions.h"

namespace {

using core::DateTime;
using core::DateTimeKind;

class DateTimeTest : public ::testing::Test {
protected:
    void TearDown() override {
        DateTime::SetDeviceUtcOffset(std::nullopt);
        core::Culture::SetCurrent(core::Culture::Invariant());
    }
};

TEST_F(DateTimeTest, CalendarFieldsRoundTrip) {
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
    };
    // Covers both ends of the range, a leap day in a century year divisible by 400, and dates
    // before 1970, where the day count from the Unix epoch is negative.
    for (Case c : {Case{1, 1, 1, 0, 0, 0, 0}, Case{1971, 1, 1, 0, 0, 0, 0}, Case{2000, 2, 29, 13, 7, 9, 5},
                   Case{1900, 12, 31, 23, 59, 59, 999}, Case{9999, 12, 31, 23, 59, 59, 999}}) {
        DateTime date(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
        EXPECT_EQ(date.Year(), c.year);
        EXPECT_EQ(date.Month(), c.month);
        EXPECT_EQ(date.Day(), c.day);
        EXPECT_EQ(date.Hour(), c.hour);
        EXPECT_EQ(date.Minute(), c.minute);
        EXPECT_EQ(date.Second(), c.second);
        EXPECT_EQ(date.Millisecond(), c.millisecond);
    }
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
}

TEST_F(DateTimeTest, InvalidFieldsThrow) {
    // The unary plus turns each lambda into a plain function pointer; without it the list would
    // hold different types and auto could not deduce one.
    for (auto make :
         {+[] { DateTime(2023, 2, 29); }, +[] { DateTime(0, 1, 1); }, +[] { DateTime(10000, 1, 1); },
          +[] { DateTime(2024, 13, 1); }, +[] { DateTime(2024, 1, 1, 24, 0, 0); },
          +[] { DateTime(2024, 1, 1, 0, 0, 0, 1000); }}) {
        EXPECT_THROW(make(), std::out_of_range);
    }
}

TEST_F(DateTimeTest, AddSecondsRoundsToTheMillisecondAndChecksTheRange) {
    DateTime start(2020, 1, 1);
    // 0.0625 has an exact binary form, so this is a true half: 62.5 ms goes to 63, and the
    // negative case to -63, which leaves 937 ms of the second before.
    EXPECT_EQ(start.AddSeconds(0.0625), DateTime(2020, 1, 1, 0, 0, 0, 63));
    EXPECT_EQ(start.AddSeconds(-0.0625), DateTime(2019, 12, 31, 23, 59, 59, 937));
    // 0.4 ms rounds to nothing.
    EXPECT_EQ(start.AddSeconds(0.0004), start);
    EXPECT_EQ(DateTime(2020, 1, 1, 0, 0, 0, 0, DateTimeKind::Local).AddSeconds(1).Kind(),
              DateTimeKind::Local);
    EXPECT_THROW(DateTime().AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(start.AddSeconds(INFINITY), std::out_of_range);
    // NaN must be refused before the cast to an integer, which has no defined result for it.
    EXPECT_THROW(start.AddSeconds(std::nan("")), std::out_of_range);
}

TEST_F(DateTimeTest, ZoneConversionsFollowTheMarks) {
    DateTime::SetDeviceUtcOffset(3 * 3600);
    DateTime noon(2024, 6, 1, 12, 0, 0);
    DateTime utc = noon.ToUniversalTime();
    EXPECT_EQ(utc, DateTime(2024, 6, 1, 9, 0, 0));
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    // An unmarked value is read by the method called: ToUniversalTime takes this noon as local and
    // gives 09:00, ToLocalTime takes it as UTC and gives 15:00.
    EXPECT_EQ(noon.ToLocalTime(), DateTime(2024, 6, 1, 15, 0, 0));
    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local, noon);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToLocalTime(), noon);
    // Conversions stop at the ends of the range instead of failing.
    EXPECT_EQ(DateTime().ToUniversalTime(), DateTime());
    // Three hours past the last tick is held at the last tick.
    EXPECT_EQ(DateTime::FromTicks(DateTime::MaxTicks).ToLocalTime().Ticks(), DateTime::MaxTicks);
    EXPECT_THROW(DateTime::FromTicks(-1), std::out_of_range);
}

// Runs under a fixed host time zone, with no device offset set, so that conversions go through
// localtime_r.
class HostTimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied into saved, because the setenv below may invalidate the pointer from
        // getenv. An unset TZ leaves saved empty, and TearDown then removes the variable.
        if (const char* zone = std::getenv("TZ"))
            saved = zone;
        // Eastern time with its summer rule, spelled out so no zone database is needed.
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        // localtime_r need not read TZ again by itself, so tzset is called after each change.
        tzset();
    }
    void TearDown() override {
        DateTime::SetDeviceUtcOffset(std::nullopt);
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved;
};

TEST_F(HostTimeZoneTest, HostRulesApplyTheOffsetOfEachDate) {
    // January is five hours behind UTC, so 12:00 becomes 07:00; July is four behind and gives
    // 08:00.
    EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0, 0, DateTimeKind::Utc).ToLocalTime(),
              DateTime(2024, 1, 15, 7, 0, 0));
    EXPECT_EQ(DateTime(2024, 7, 15, 12, 0, 0, 0, DateTimeKind::Utc).ToLocalTime(),
              DateTime(2024, 7, 15, 8, 0, 0));
    EXPECT_EQ(DateTime(2024, 7, 15, 8, 0, 0).ToUniversalTime(), DateTime(2024, 7, 15, 12, 0, 0));
    EXPECT_EQ(DateTime(2024, 1, 15, 7, 0, 0).ToUniversalTime(), DateTime(2024, 1, 15, 12, 0, 0));
    // Just after the spring change the summer offset holds.
    EXPECT_EQ(DateTime(2024, 3, 10, 4, 0, 0).ToUniversalTime(), DateTime(2024, 3, 10, 8, 0, 0));
    // A fixed offset overrides the host.
    DateTime::SetDeviceUtcOffset(0);
    // With offset 0 the local time is already UTC, though TZ still names the Eastern rule.
    EXPECT_EQ(DateTime(2024, 7, 15, 8, 0, 0).ToUniversalTime(), DateTime(2024, 7, 15, 8, 0, 0));
}

TEST_F(DateTimeTest, DifferencesAndEqualityIgnoreTheMark) {
    DateTime utc(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    DateTime local(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Local);
    // Equality compares ticks alone, so these two are equal although they name different instants
    // on a device away from UTC.
    EXPECT_EQ(utc, local);
    EXPECT_EQ((DateTime(2024, 1, 2) - utc).count(), DateTime::TicksPerDay);
    EXPECT_LT(utc, DateTime(2024, 1, 1, 0, 0, 1));
}

TEST_F(DateTimeTest, TimeStringPadsEachField) {
    struct Case {
        DateTime date;
        const char* expected;
    };
    // The last case has 999 ms, which the text drops without rounding the second up.
    for (const Case& c :
         {Case{DateTime(2024, 1, 1, 23, 59, 9), "23:59:09"}, Case{DateTime(2024, 1, 1), "00:00:00"},
          Case{DateTime(2024, 1, 1, 9, 5, 7, 999), "09:05:07"}}) {
        EXPECT_EQ(DateTimeExtensions::GetTimeString(c.date), c.expected);
    }
}

TEST_F(DateTimeTest, ShortDateUsesTheCurrentCulture) {
    DateTime date(2024, 3, 5);
    EXPECT_EQ(MissingExtensions::ToShortDateString(date), "03/05/2024");
    // The culture is global state; TearDown sets the invariant one again.
    core::Culture::SetCurrent(*core::Culture::Find("de-DE"));
    EXPECT_EQ(MissingExtensions::ToShortDateString(date), "05.03.2024");
}

}  // namespace
