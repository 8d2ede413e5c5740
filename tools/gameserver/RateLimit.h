#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace gameserver {

// Admits `burst` events at once and, after them, one each `interval`.
class RateLimit {
public:
    using Clock = std::chrono::steady_clock;

    RateLimit(int burst, Clock::duration interval);

    bool Admit(Clock::time_point now);
    // How long until the next event would be admitted; zero when it would be now.
    Clock::duration Wait(Clock::time_point now) const;
    // Whether it has forgotten every event, as a fresh limit would have.
    bool Rested(Clock::time_point now) const { return spentUntil_ <= now; }

private:
    Clock::duration allowance_;
    Clock::duration interval_;
    // When the events admitted so far would have been spent at the steady rate.
    Clock::time_point spentUntil_{};
};

// A RateLimit of its own for each key (an address), for at most `keys` keys at once: those that have
// rested are forgotten to make room, and while none has, an event of a new key is refused.
class KeyedRateLimit {
public:
    using Clock = RateLimit::Clock;

    KeyedRateLimit(int burst, Clock::duration interval, std::size_t keys);

    // Nothing when admitted, else how long until the key's next event would be.
    std::optional<Clock::duration> Admit(const std::string& key, Clock::time_point now);

private:
    int burst_;
    Clock::duration interval_;
    std::size_t keys_;
    std::map<std::string, RateLimit> limits_;
};

}  // namespace gameserver
