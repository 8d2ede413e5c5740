#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/ClientState.h"
#include "game/core/time/fwd.h"
#include "game/core/tools/fwd.h"

// Unix-time conversions (seconds from 1970-01-01 UTC) and the two-part remaining-time text.
class Clock {
public:
    // This client's share of the statics below.
    struct State {
        std::string daysTitle;
        std::string hoursTitle;
        std::string minutesTitle;
        std::string secondsTitle;
    };
    static constexpr std::int64_t MINUTE_SECONDS = 60;
    static constexpr std::int64_t HOUR_SECONDS = 3600;
    static constexpr std::int64_t DAY_SECONDS = 86400;
    static constexpr std::int64_t MONTH_SECONDS = 2592000;
    static constexpr std::int64_t YEAR_SECONDS = 31536000;

    // The unit texts of the last GetTimerString.
    static constexpr engine::LiveField daysTitle{&State::daysTitle};
    static constexpr engine::LiveField hoursTitle{&State::hoursTitle};
    static constexpr engine::LiveField minutesTitle{&State::minutesTitle};
    static constexpr engine::LiveField secondsTitle{&State::secondsTitle};

    // Where the localiser connects: the text of a key. Until it is set the unit texts are empty.
    static core::Hook<std::string(std::string_view key)> getText;

    // Marked UTC, to the millisecond. Beyond the calendar's range throws std::out_of_range.
    static core::DateTime UnixTimeStampToDateTime(double seconds);
    // Whole seconds, rounded down; local and unmarked dates count as device-local time.
    static double DateTimeToUnixTimeStamp(const core::DateTime& date);
    // "1 d 5 h", "3 h 20 m", "0 m 59 s": the two largest parts that make sense, with a blank between
    // number and unit when trimmed, which also drops a zero second part.
    static std::string GetTimerString(std::int64_t seconds, bool trimmedResult);
};
