#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

// The daily battle bonus and the level-up awards as the server holds them.
//
// The daily bonus: the profile's "DailyBattleBonus" is {"day", "missed", "isAvailable"} over the options'
// calendar "DailyBattleBonus"/"days", and "NextDayServerTime" the Unix second at which the next day (UTC, on
// the server's clock) begins. The first battle of a day makes the next day of the calendar available; days
// without a battle since the last count as missed, and a calendar whose days are used up (the missed ones
// at its end) starts again at day 1. "DailyBattleBonusDate" keeps the day of that battle.
//
// The level-up award: "LastLevelUpAward" is the last level whose award was paid (1 at first); each level
// the player's experience has reached above it is paid once, in turn: level × "levelUpAwardCoeffSilver"
// silver, level × "levelUpAwardCoeffGold" gold rounded up, and a full tank.
//
// The kits' awards, which only the server queues when it sells a kit that carries them: the newbie gold
// kit's ("GoldKitAwardIsObtained" false, "GoldKitAwardVal" its gold) and the queue "KitsAwards" of the other
// kits' ({"itemId", "price": {"currency", "value"}} each).
namespace gameserver::awards {

// The next day's start as changes, when the profile does not hold it yet.
std::optional<nlohmann::ordered_json> SettleDay(const nlohmann::ordered_json& profile, std::int64_t unixNow);
// Whether a battle's place is one of a battle played to its end: a rank, or the team's loss; not a battle
// left before its end (99) or one the player was removed from as inactive (101).
bool PlayedToItsEnd(const nlohmann::ordered_json& place);
// The day's bonus made available by a battle, as changes; none when a battle of today has made it already
// or the options hold no calendar.
std::optional<nlohmann::ordered_json> AfterBattle(const nlohmann::ordered_json& options,
                                                  const nlohmann::ordered_json& profile,
                                                  std::int64_t unixNow);
// Pays the available day's award once; `playerId` is the form's, which must name the player asking.
ShopVerdict TakeDailyBonus(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                           const std::string& playerId, std::int64_t storedPlayerId, std::int64_t unixNow);
// Pays the award of the level after "LastLevelUpAward", when the player has reached it.
ShopVerdict TakeLevelUpAward(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                             std::int64_t unixNow);
// Pays the newbie gold kit's award, when one is due.
ShopVerdict TakeNewbieGoldKitAward(const nlohmann::ordered_json& profile);
// Pays the first queued award of kit `itemId` and takes it out of the queue.
ShopVerdict TakeKitAward(const nlohmann::ordered_json& profile, const std::string& itemId);
// The profile's award queue with `award` added, as changes.
nlohmann::ordered_json QueueKitAward(const nlohmann::ordered_json& profile, const std::string& itemId,
                                     const std::string& currency, std::int64_t value);

}  // namespace gameserver::awards
