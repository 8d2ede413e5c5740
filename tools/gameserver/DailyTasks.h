#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

// The daily quests as the server holds them. The profile's "DailyTasks" is the day's set: {"expirationTime",
// "value", "currency", "isRewardReceived", "tasks"}, each task {"action", "amount", "progress",
// "expirationTime", "isRewardReceived", "reward": {"base", "vip"}}; every time is a Unix second on the
// server's clock and the day ends at midnight UTC. A day's tasks are drawn from the options'
// "DailyTasks"/"catalogue" ("tasksADay" of them, 3 when absent), the same for a player all day; only the
// battles the server itself recorded move them on: a battle counts for "Play" when it was played to its end,
// and a move is counted in metres of the battle's odometer.
namespace gameserver::daily_tasks {

// The actions the server can count from a battle's result.
bool Countable(const std::string& action);
// A new day's set, as changes, when the profile holds none for today; none when it does or the options
// list no task the server can count. `playerId` chooses the player's tasks.
std::optional<nlohmann::ordered_json> Settle(const nlohmann::ordered_json& options,
                                             const nlohmann::ordered_json& profile, std::int64_t playerId,
                                             std::int64_t unixNow);
// The day's tasks moved on by a battle's result (as the battle store made it, with the silver and
// experience it paid), as changes; none when nothing moved. A task's progress stops at its amount.
std::optional<nlohmann::ordered_json> AfterBattle(const nlohmann::ordered_json& profile,
                                                  const nlohmann::ordered_json& result, std::int64_t silver,
                                                  std::int64_t experience, std::int64_t unixNow);
// Pays the reward of the task in `slot` (its position in the list, as the client sends it), or with no
// slot the set's reward once every task's was taken; once each, only before its expiry and only for a
// task done. A VIP player is paid the VIP price when the task has one.
ShopVerdict Claim(const nlohmann::ordered_json& profile, const std::string* slot, std::int64_t unixNow);

}  // namespace gameserver::daily_tasks
