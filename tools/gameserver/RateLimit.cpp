/*
 * Limits calls by one time point, up to which the admitted calls have used up their time, instead
 * of counting them. Each admitted call moves it on by one interval; a call is refused while it
 * lies further ahead of `now` than the allowance.
 */
#include "tools/gameserver/RateLimit.h"

#include <algorithm>

namespace gameserver {

RateLimit::RateLimit(int burst, Clock::duration interval)
    : allowance_(interval * (burst - 1)), interval_(interval) {}

bool RateLimit::Admit(Clock::time_point now) {
    const Clock::time_point start = std::max(spentUntil_, now);
    // With a burst of 3 and 10 seconds the allowance is 20: three calls at 0 move the point to 30,
    // the fourth is refused and Wait gives 10. A refused call costs nothing.
    if (start - now > allowance_)
        return false;
    spentUntil_ = start + interval_;
    return true;
}

RateLimit::Clock::duration RateLimit::Wait(Clock::time_point now) const {
    return std::max(Clock::duration::zero(), spentUntil_ - now - allowance_);
}

KeyedRateLimit::KeyedRateLimit(int burst, Clock::duration interval, std::size_t keys)
    : burst_(burst), interval_(interval), keys_(keys) {}

std::optional<KeyedRateLimit::Clock::duration> KeyedRateLimit::Admit(const std::string& key,
                                                                     Clock::time_point now) {
    auto known = limits_.find(key);
    if (known == limits_.end()) {
        // Only a full table is swept, of keys whose limit has rested. If that frees no room, a new
        // key is refused without being stored, while known keys go on as before.
        if (limits_.size() >= keys_)
            std::erase_if(limits_, [now](const auto& entry) { return entry.second.Rested(now); });
        if (limits_.size() >= keys_)
            return interval_;
        known = limits_.emplace(key, RateLimit(burst_, interval_)).first;
    }
    if (known->second.Admit(now))
        return std::nullopt;
    return known->second.Wait(now);
}

}  // namespace gameserver
