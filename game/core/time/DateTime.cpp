/*
 * Implements a date-time as one count of 100 ns ticks from 0001-01-01, using std::chrono for the
 * calendar arithmetic. Public construction and AddSeconds check the range and throw, while zone
 * conversions clamp to it. Conversions take their offset from a fixed device setting if there is
 * one, else from the host's time zone rules. The private constructor checks nothing, so the
 * callers here must hand it ticks within range.
 */
#include "game/core/time/DateTime.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/base/ClientState.h"

namespace core {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UnixEpochDays = 719'162;

// The device's own offset from UTC, when one is set; else the host's rules give it.
struct DeviceOffset {
    std::optional<std::int32_t> seconds;
};

// Returns a reference, so the same function serves the offset lookups and SetDeviceUtcOffset.
std::optional<std::int32_t>& FixedOffset() {
    return engine::Live<DeviceOffset>().seconds;
}

std::int64_t Clamped(std::int64_t ticks) {
    return ticks < 0 ? 0 : ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks;
}

// Both ends are valid: 0 is the first tick of year 1 and MaxTicks the last of year 9999.
void CheckRange(std::int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks)
        throw std::out_of_range("The date-time is outside 0001-01-01 to 9999-12-31.");
}

std::chrono::year_month_day Civil(std::int64_t ticks) {
    // Moves the day count to the 1970 base of sys_days; tick 0 becomes day -719,162, which is
    // 0001-01-01.
    std::int64_t days = ticks / DateTime::TicksPerDay - UnixEpochDays;
    return std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(days)));
}

// Seconds east of UTC at a UTC instant, by the host's rules.
std::int64_t HostOffsetAt(std::int64_t utcTicks) {
    std::time_t seconds =
        static_cast<std::time_t>(utcTicks / DateTime::TicksPerSecond - UnixEpochDays * 86'400);
    std::tm local{};
    // If the host can't convert the instant, the offset counts as zero and local time equals UTC.
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    return local.tm_gmtoff;
}

std::int64_t OffsetTicksAtUtc(std::int64_t utcTicks) {
    if (FixedOffset())
        return *FixedOffset() * DateTime::TicksPerSecond;
    return HostOffsetAt(utcTicks) * DateTime::TicksPerSecond;
}

std::int64_t OffsetTicksAtLocal(std::int64_t localTicks) {
    if (FixedOffset())
        return *FixedOffset() * DateTime::TicksPerSecond;
    // The offset at the guessed instant settles the instant, also across a change of offset.
    std::int64_t guess = localTicks - OffsetTicksAtUtc(localTicks);
    // With US Eastern rules, 2024-03-10 04:00 local read as UTC still has -5 h, so the guess is
    // 09:00 UTC. There the summer offset of -4 h holds, and the caller gets 08:00 UTC.
    return OffsetTicksAtUtc(guess);
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    std::chrono::year_month_day date{std::chrono::year(year),
                                     std::chrono::month(static_cast<unsigned>(month)),
                                     std::chrono::day(static_cast<unsigned>(day))};
    // date.ok() knows month lengths and leap years, so 2023-02-29 is refused. Second 60 is refused
    // too, so a leap second can't be built.
    if (year < 1 || year > 9999 || month < 1 || day < 1 || !date.ok() || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range("Year, month, day, hour, minute, second or millisecond out of range.");
    }
    std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count() + UnixEpochDays;
    // 60LL makes the time-of-day sum 64-bit. For 1970-01-01 the days alone give 719,162 *
    // 864,000,000,000 = 621,355,968,000,000,000 ticks.
    ticks_ = days * TicksPerDay + ((hour * 60LL + minute) * 60 + second) * TicksPerSecond +
             millisecond * TicksPerMillisecond;
}

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    CheckRange(ticks);
    return DateTime(ticks, kind);
}

DateTime DateTime::UtcNow() {
    // system_clock counts from 1970, so the epoch days are added to reach the year 1 base.
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime(std::chrono::duration_cast<TimeSpan>(sinceEpoch).count() + UnixEpochDays * TicksPerDay,
                    DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

int DateTime::Year() const {
    return static_cast<int>(Civil(ticks_).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(Civil(ticks_).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(Civil(ticks_).day()));
}

DateTime DateTime::AddSeconds(double seconds) const {
    // The cast further down cuts toward zero, so adding half a unit away from zero first rounds:
    // 0.0625 s gives 62.5 + 0.5 = 63 ms, and -0.0625 s gives -63 ms.
    double milliseconds = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
    constexpr double Limit = static_cast<double>(MaxTicks / TicksPerMillisecond + 1);
    // Written as a negated "less than" so that NaN, which fails every comparison, throws as well.
    // The limit also keeps the cast and the 64-bit sum below from overflowing.
    if (!(std::fabs(milliseconds) < Limit))
        throw std::out_of_range("Value to add was out of range.");
    std::int64_t ticks = ticks_ + static_cast<std::int64_t>(milliseconds) * TicksPerMillisecond;
    CheckRange(ticks);
    return DateTime(ticks, kind_);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc)
        return *this;
    // At +3 h the first moment of year 1 would fall three hours before the range; it stays at tick
    // 0 instead.
    return DateTime(Clamped(ticks_ - OffsetTicksAtLocal(ticks_)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local)
        return *this;
    return DateTime(Clamped(ticks_ + OffsetTicksAtUtc(ticks_)), DateTimeKind::Local);
}

void DateTime::SetDeviceUtcOffset(std::optional<std::int32_t> seconds) {
    FixedOffset() = seconds;
}

}  // namespace core
