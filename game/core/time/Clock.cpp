/*
 * Turns Unix seconds into dates and back, and writes a remaining time as its two largest units.
 * Both conversions measure from one UTC epoch constant. The timer text fetches its unit names
 * through the getText hook on every call and leaves them in the shared title fields.
 */
#include "game/core/time/Clock.h"

#include "engine/base/ClientState.h"
#include "game/core/text/Conversions.h"
#include "game/core/time/DateTime.h"
#include "game/core/tools/Hook.h"

core::Hook<std::string(std::string_view key)> Clock::getText{"Clock::getText"};

namespace {

// AddSeconds keeps the mark of its start value, so the Utc mark here is what marks the converted
// dates as UTC.
const core::DateTime UnixEpoch(1970, 1, 1, 0, 0, 0, 0, core::DateTimeKind::Utc);

std::string Localized(std::string_view key) {
    return Clock::getText ? Clock::getText(key) : std::string();
}

}  // namespace

core::DateTime Clock::UnixTimeStampToDateTime(double seconds) {
    return UnixEpoch.AddSeconds(seconds);
}

double Clock::DateTimeToUnixTimeStamp(const core::DateTime& date) {
    std::int64_t ticks = (date.ToUniversalTime() - UnixEpoch).count();
    std::int64_t seconds = ticks / core::DateTime::TicksPerSecond;
    // Division cuts toward zero, so half a second before 1970 gives 0 with a negative remainder;
    // the step down makes it -1.
    if (ticks % core::DateTime::TicksPerSecond < 0)
        --seconds;
    return static_cast<double>(seconds);
}

std::string Clock::GetTimerString(std::int64_t seconds, bool trimmedResult) {
    daysTitle = Localized("TimeDays");
    hoursTitle = Localized("TimeHours");
    minutesTitle = Localized("TimeMinutes");
    secondsTitle = Localized("TimeSeconds");
    const std::string separator = trimmedResult ? " " : "";

    std::int64_t first = 0;
    std::int64_t second = 0;
    const std::string* firstUnit = &minutesTitle.live();
    const std::string* secondUnit = &secondsTitle.live();
    if (seconds >= DAY_SECONDS) {
        first = seconds / DAY_SECONDS;
        // 90,061 s is 1 day with 3,661 s left, which is 1 hour; the last 61 s are dropped.
        second = seconds % DAY_SECONDS / HOUR_SECONDS;
        firstUnit = &daysTitle.live();
        secondUnit = &hoursTitle.live();
    } else if (seconds >= HOUR_SECONDS) {
        first = seconds / HOUR_SECONDS;
        second = seconds % HOUR_SECONDS / MINUTE_SECONDS;
        firstUnit = &hoursTitle.live();
        secondUnit = &minutesTitle.live();
    } else {
        first = seconds / MINUTE_SECONDS;
        second = seconds % MINUTE_SECONDS;
    }

    std::string text = std::to_string(first) + separator + *firstUnit + " ";
    // For 86,400 trimmed the text stops at "1 d " and TrimBlanks takes off the end blank.
    if (!trimmedResult || second != 0)
        text += std::to_string(second) + separator + *secondUnit;
    return std::string(core::TrimBlanks(text));
}
