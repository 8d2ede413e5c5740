/*
 * Passes the calls of the battle rules on to the classes that hold the answers, and keeps no state
 * of its own. The functions are the starting targets of the hooks in the header, so a caller that
 * goes through a hook lands here until another target is set. Most only forward; the rest guard
 * against a missing score table, an unusable number or a ranking that is not ready.
 */
#include "game/battle/rules/BattleRulesLinks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/battle/base/BattleRegistry.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/battle/rules/GoldRush.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/battle/stats/ScoreCounter.h"

// Keeps the first place of each id: {3, 1, 3, 2} gives {3, 1, 2}. The search runs over the rows
// already kept, which suits the short list of one battle.
std::vector<std::int32_t> BattleRulesLinks::OneRowPerPlayer(const std::vector<std::int32_t>& playerIds) {
    std::vector<std::int32_t> rows;
    for (const std::int32_t id : playerIds)
        if (std::find(rows.begin(), rows.end(), id) == rows.end())
            rows.push_back(id);
    return rows;
}

void BattleRulesLinks::ScoreDeath(VehicleController& vehicle, std::int32_t amount) {
    ScoreCounter::DeathInto(vehicle, amount);
}

void BattleRulesLinks::ScoreKill(VehicleController& vehicle, std::int32_t amount) {
    ScoreCounter::KillInto(vehicle, amount);
}

void BattleRulesLinks::ScorePoints(VehicleController& vehicle, std::int32_t amount) {
    ScoreCounter::ScoreInto(vehicle, amount);
}

bool BattleRulesLinks::HasPlayerRow(std::int32_t playerId) {
    const BattleRegistry::GameStatRegistry* rows = BattleRegistry::GameStat();
    return rows != nullptr && rows->contains(playerId);
}

std::int32_t BattleRulesLinks::KillExperience(const VehicleController& victim,
                                              const VehicleController& attacker, bool instant) {
    return BonusDispatcher::ExperienceBonusAmount(victim, attacker, instant);
}

void BattleRulesLinks::SetBattleStat(const std::string& key, double value) {
    // The bounds come before the cast, since casting a double outside the range of int32 is
    // undefined. NaN and the infinities become 0, 3e9 becomes 2147483647, and 2.9 is cut to 2.
    const double bounded = std::clamp(std::isfinite(value) ? value : 0.0,
                                      static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    BattleStatisticsManager::SetBattleStat(key, static_cast<std::int32_t>(bounded));
}

void BattleRulesLinks::SetOtherBattleStats() {
    BattleStatisticsManager::SetOtherBattleStats();
}

std::optional<std::vector<std::int32_t>> BattleRulesLinks::RankedPlayerIds() {
    const BattleStatisticsManager* statistics = BattleStatisticsManager::Instance();
    // No value means the ranking is not made yet; an empty list means it is made but has no usable
    // rows.
    if (statistics == nullptr || !statistics->AllVehiclesStatsSorted())
        return std::nullopt;
    std::vector<std::int32_t> ids;
    // Empty rows are skipped, so a place in the result can differ from the place in the
    // statistics.
    for (const auto& row : *statistics->AllVehiclesStatsSorted())
        if (row)
            ids.push_back(row->playerId);
    return ids;
}

void BattleRulesLinks::SetMyVehicleRank(std::int32_t rank) {
    BattleStatisticsManager::SetMyVehicleRank(rank);
}

void BattleRulesLinks::GoldRushStake(std::int32_t gold) {
    GoldRush::PlayerStake(gold);
}
