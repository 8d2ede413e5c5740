#include "tools/gameserver/RateLimit.h"

#include <algorithm>

namespace gameserver {

RateLimit::RateLimit(int burst, Clock::duration interval)
    : allowance_(interval * (burst - 1)), interval_(interval) {}

bool RateLimit::Admit(Clock::time_point now) {
    const Clock::time_point start = std::max(spentUntil_, now);
    if (start - now > allowance_)
        return false;
    spentUntil_ = start + interval_;
    return true;
}

}  // namespace gameserver
