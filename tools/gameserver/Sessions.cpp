/*
 * Tells new request numbers from repeated ones for each session token. Open registers a token and
 * drops the oldest past the capacity; See then checks numbers and records the fresh ones.
 */
#include "tools/gameserver/Sessions.h"

namespace gameserver {

Sessions::Sessions(std::size_t capacity) : capacity_(capacity) {}

void Sessions::Open(const std::string& token, std::int64_t requestNum) {
    // The whole window starts out as seen, so numbers below the first count as replays; a token
    // already open keeps its state.
    if (!highest_.emplace(token, Seen{requestNum, ~std::uint64_t{0}}).second)
        return;
    opened_.push_back(token);
    if (opened_.size() > capacity_) {
        highest_.erase(opened_.front());
        opened_.pop_front();
    }
}

Sessions::Verdict Sessions::See(const std::string& token, std::int64_t requestNum) {
    auto session = highest_.find(token);
    if (session == highest_.end())
        return Verdict::Unknown;
    Seen& seen = session->second;
    if (requestNum > seen.highest) {
        // From 10 to 13 the step is 3, so bit 2 comes to stand for 10. A step of 64 avoids the
        // undefined full-width shift but still sets bit 63.
        const std::int64_t step = requestNum - seen.highest;
        // The old highest becomes bit step - 1; numbers pushed past the window's bottom drop out.
        seen.below = step < window ? seen.below << step : 0;
        if (step <= window)
            seen.below |= std::uint64_t{1} << (step - 1);
        seen.highest = requestNum;
        return Verdict::Fresh;
    }
    const std::int64_t back = seen.highest - requestNum;
    if (back == 0 || back > window)
        return Verdict::Replayed;
    const std::uint64_t bit = std::uint64_t{1} << (back - 1);
    if (seen.below & bit)
        return Verdict::Replayed;
    seen.below |= bit;
    return Verdict::Fresh;
}

}  // namespace gameserver
