#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/tools/Hook.h"
#include "game/net/BattleServer.h"

class VehicleController;

// What the battle's clock, kills and end ask of the parts built beside and after them: the score table
// and the top panel of the battle screen, the notices, the score counter, the battle statistics, the
// bonus dispatcher's experience and the gold rush. The score rows, the statistics and the gold rush are
// connected to their own classes; every other hook starts with the answer of a battle that has none:
// nothing shown.
class BattleRulesLinks {
public:
    // What the score counter, the player table and the battle statistics answer; the hooks below are
    // connected to them, and a test counts through the hooks instead.
    static void ScoreDeath(VehicleController& vehicle, std::int32_t amount);
    static void ScoreKill(VehicleController& vehicle, std::int32_t amount);
    static void ScorePoints(VehicleController& vehicle, std::int32_t amount);
    static bool HasPlayerRow(std::int32_t playerId);
    static std::int32_t KillExperience(const VehicleController& victim, const VehicleController& attacker,
                                       bool instant);
    static void SetBattleStat(const std::string& key, double value);
    static void SetOtherBattleStats();
    static std::optional<std::vector<std::int32_t>> RankedPlayerIds();
    static void SetMyVehicleRank(std::int32_t rank);
    static void GoldRushStake(std::int32_t gold);

    enum class TableState : std::int32_t {
        AfterDeath = 0,
        Quit = 1,
        BattleEnd = 2,
        ExitWaiting = 3,
        None = 4
    };

    // The score table: shown in a state with the rows of the given player ids in that order (none: the
    // battle's own rows), hidden, refilled, asked whether and how it is on screen; the local place.
    static inline core::Hook<void(TableState state, const std::vector<std::int32_t>& rowIds)> showStatTable{
        "BattleRulesLinks::showStatTable", [](TableState, const std::vector<std::int32_t>&) {}};
    static inline core::Hook<void()> hideStatTable{"BattleRulesLinks::hideStatTable", [] {}};
    static inline core::Hook<void()> refreshStatTable{"BattleRulesLinks::refreshStatTable", [] {}};
    static inline core::Hook<bool()> statTableOnScreen{"BattleRulesLinks::statTableOnScreen",
                                                       [] { return false; }};
    static inline core::Hook<TableState()> statTableState{"BattleRulesLinks::statTableState",
                                                          [] { return TableState::None; }};
    static inline core::Hook<void(std::int32_t rank)> setMyVehicleRank{"BattleRulesLinks::setMyVehicleRank",
                                                                       &SetMyVehicleRank};

    // The battle settings window and the quick-chat commands, which the Back action closes first.
    static inline core::Hook<bool()> battleSettingsOnScreen{"BattleRulesLinks::battleSettingsOnScreen",
                                                            [] { return false; }};
    static inline core::Hook<void()> closeBattleSettings{"BattleRulesLinks::closeBattleSettings", [] {}};
    static inline core::Hook<bool()> chatCommandsOnScreen{"BattleRulesLinks::chatCommandsOnScreen",
                                                          [] { return false; }};
    static inline core::Hook<void()> hideChatCommands{"BattleRulesLinks::hideChatCommands", [] {}};

    // The battle camera back at its start view once the battle ended.
    static inline core::Hook<void()> returnCameraToStart{"BattleRulesLinks::returnCameraToStart", [] {}};

    // The top panel's critical-time offer of a paid prolongation.
    static inline core::Hook<void(bool show, std::int32_t price, bool animate)> showCriticalTime{
        "BattleRulesLinks::showCriticalTime", [](bool, std::int32_t, bool) {}};
    static inline core::Hook<bool()> criticalTimeOnScreen{"BattleRulesLinks::criticalTimeOnScreen",
                                                          [] { return false; }};
    // The top panel's nickname and balances, set once the own ship is the battle's own.
    static inline core::Hook<void(const std::string& nickName, std::int32_t gold, std::int32_t silver)>
        showOwnPlayer{"BattleRulesLinks::showOwnPlayer", [](const std::string&, std::int32_t, std::int32_t) {}};
    // A notice by name with its parameters.
    static inline core::Hook<void(const std::string& name, std::int32_t amount,
                                  const std::vector<std::string>& parameters)>
        showNotice{"BattleRulesLinks::showNotice",
                   [](const std::string&, std::int32_t, const std::vector<std::string>&) {}};

    // The score counter's writers of a vehicle's totals and whether a player has a score row.
    static inline core::Hook<void(VehicleController& vehicle, std::int32_t amount)> deathInto{
        "BattleRulesLinks::deathInto", &ScoreDeath};
    static inline core::Hook<void(VehicleController& vehicle, std::int32_t amount)> killInto{
        "BattleRulesLinks::killInto", &ScoreKill};
    static inline core::Hook<void(VehicleController& vehicle, std::int32_t amount)> scoreInto{
        "BattleRulesLinks::scoreInto", &ScorePoints};
    static inline core::Hook<bool(std::int32_t playerId)> hasScoreRow{"BattleRulesLinks::hasScoreRow",
                                                                      &HasPlayerRow};
    // The experience a kill gives.
    static inline core::Hook<std::int32_t(const VehicleController& victim, const VehicleController& attacker,
                                          bool instant)>
        experienceBonusAmount{"BattleRulesLinks::experienceBonusAmount", &KillExperience};

    // The battle statistics: one entry set, the rest completed at the end, and the player ids of the rows
    // of the final ranking in their order (none before it is made).
    static inline core::Hook<void(const std::string& key, double value)> setBattleStat{
        "BattleRulesLinks::setBattleStat", &SetBattleStat};
    static inline core::Hook<void()> setOtherBattleStats{"BattleRulesLinks::setOtherBattleStats",
                                                         &SetOtherBattleStats};
    static inline core::Hook<std::optional<std::vector<std::int32_t>>()> allVehiclesStatsSorted{
        "BattleRulesLinks::allVehiclesStatsSorted", &RankedPlayerIds};

    // The gold rush's share of a paid prolongation.
    static inline core::Hook<void(std::int32_t gold)> goldRushStake{"BattleRulesLinks::goldRushStake",
                                                                    &GoldRushStake};

    // The end table's rows: one per player id, the first of each kept, in order.
    static std::vector<std::int32_t> OneRowPerPlayer(const std::vector<std::int32_t>& playerIds);
};
