#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

// The fortune wheel as the server holds it. The profile's "WheelOfFortune" is {"attempts", "sector",
// "timeout"}: the spins left today, the sector won and not yet collected (0 for none) and the earliest next
// spin on the client's clock (seconds since 1971). Every day (UTC, on the server's clock) gives the options'
// "WheelOfFortune"/"attempts" spins again; "WheelOfFortuneDay" keeps the day that last did. A spin waits
// "WheelOfFortune"/"timeout" seconds after the one before; the sector is drawn over the options' sectors
// whose prize the server can pay, each weighted by its "chance" (1 when absent, none at 0).
namespace gameserver::fortune_wheel {

inline constexpr std::int64_t defaultTimeout = 3600;

// The wheel's record given a new day's spins, as changes; none when today has given them already.
std::optional<nlohmann::ordered_json> Settle(const nlohmann::ordered_json& options,
                                             const nlohmann::ordered_json& profile, std::int64_t unixNow);
// A spin of a settled profile: one spin fewer, the sector that `draw` (any number of the server's
// generator) picks and the next spin's time. Refused with a prize still to collect, no spin left or before
// the time of the next.
ShopVerdict Roll(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                 std::uint64_t draw, std::int64_t unixNow);
// The prize of the sector won, paid once: the sector goes back to 0 with it.
ShopVerdict Reward(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                   std::int64_t unixNow);

}  // namespace gameserver::fortune_wheel
