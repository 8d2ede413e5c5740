#pragma once

#include <cstdint>
#include <memory>

#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/OrderedMap.h"

class PlayerStat;

// The optional rule of a battle in which whoever prolongs it for gold stakes half the price into a pot the
// room keeps. The master names a leader, the best other player, who carries the pot; the player who picks
// up the pot's bonus becomes leader with the right to it and takes it when its own battle ends. The room's
// "stake", "goldLeader" and "awardPermission" are the shared state. While the mode is off every accessor
// answers 0 or false and no setter changes anything.
class GoldRush {
public:
    // This client's share of the statics below: the battle's record and whether the mode is on.
    struct State;

    static constexpr std::int32_t MAX_AWARD = 90;
    using Rows = OrderedMap<int, std::shared_ptr<PlayerStat>>;

    // A fresh record for the battle and the mode on; off again, with the record kept.
    static void ActivateForBattle();
    static void Disactivate();
    static bool Activated();

    // Sends this player's share of a prolongation bought for gold to the master.
    static void PlayerStake(std::int32_t stake);
    // The player id of the best row that is not the local player's; 0 when there is none.
    static std::int32_t FindLeader(const Rows& rows);

    static std::int32_t TotalStake();
    static void SetTotalStake(std::int32_t value);
    static std::int32_t Leader();
    static void SetLeader(std::int32_t playerId);
    static bool AwardPermission();
    static void SetAwardPermission(bool value);

    // The vehicle markers and the top panel of the battle screen: the pot on the leader's marker, the marker
    // that carries it, the pot in the panel and the panel's gold-rush section shown or hidden.
    static inline core::Hook<void(std::int32_t award)> setMarkerAward{"GoldRush::setMarkerAward",
                                                                      [](std::int32_t) {}};
    static inline core::Hook<void(std::int32_t playerId)> setMarkerLeader{"GoldRush::setMarkerLeader",
                                                                          [](std::int32_t) {}};
    static inline core::Hook<void(std::int32_t award)> setPanelAward{"GoldRush::setPanelAward",
                                                                     [](std::int32_t) {}};
    static inline core::Hook<void(bool show)> switchPanel{"GoldRush::switchPanel", [](bool) {}};

private:
    static void Subscribe(bool on);
    static void ShowPanel();
    static void OnPlayerStakes(EventInfo_I& info);
    static void OnVehicleOutOfTime(EventInfo_I& info);
};
