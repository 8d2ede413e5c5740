#pragma once

#include <chrono>

namespace gameserver {

// Admits `burst` events at once and, after them, one each `interval`.
class RateLimit {
public:
    using Clock = std::chrono::steady_clock;

    RateLimit(int burst, Clock::duration interval);

    bool Admit(Clock::time_point now);

private:
    Clock::duration allowance_;
    Clock::duration interval_;
    // When the events admitted so far would have been spent at the steady rate.
    Clock::time_point spentUntil_{};
};

}  // namespace gameserver
