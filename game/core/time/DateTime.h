#pragma once

#include <array>
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>

#include "engine/base/EnumNames.h"

namespace core {

enum class DateTimeKind : int { Unspecified = 0, Utc = 1, Local = 2 };

constexpr auto EnumNameTable(DateTimeKind) {
    using enum DateTimeKind;
    return std::to_array<engine::EnumEntry<DateTimeKind>>({
        {Unspecified, "Unspecified"},
        {Utc, "Utc"},
        {Local, "Local"},
    });
}

// A calendar date and time of day from 0001-01-01 to 9999-12-31 in ticks of 100 ns, with a mark telling
// whether it is UTC, device-local or unmarked. Comparisons and differences look at the calendar value only.
// Building or stepping outside the range throws std::out_of_range; zone conversions stop at its ends.
class DateTime {
public:
    using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    // 0001-01-01 00:00:00, unmarked: the smallest date-time.
    constexpr DateTime() = default;
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime UtcNow();
    static DateTime Now();

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / (TicksPerSecond * 3600) % 24); }
    int Minute() const { return static_cast<int>(ticks_ / (TicksPerSecond * 60) % 60); }
    int Second() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

    // The seconds are rounded to the nearest millisecond, halves away from zero; the mark is kept.
    DateTime AddSeconds(double seconds) const;
    // A UTC value stays as it is; a local or unmarked one is taken as device-local time.
    DateTime ToUniversalTime() const;
    // A local value stays as it is; a UTC or unmarked one is taken as UTC.
    DateTime ToLocalTime() const;

    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks_ - b.ticks_); }
    friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

    // The device's time zone follows the host's rules unless a fixed offset from UTC is set.
    static void SetDeviceUtcOffset(std::optional<std::int32_t> seconds);

private:
    DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace core
