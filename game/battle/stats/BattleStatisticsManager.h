#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"
#include "game/data/OrderedMap.h"

class PlayerStat;

// Counts what the local player does in one battle, ranks the player when its battle ends, and adds each
// battle once into the lifetime table that the profile carries. Both tables are the client's and outlive
// the battle scene: the hangar and the battle reports read them.
class BattleStatisticsManager : public engine::Script {
public:
    struct State;
    // Counter name to value, in the table's order.
    using Table = OrderedMap<std::string, std::int32_t>;
    using Rows = std::vector<std::shared_ptr<PlayerStat>>;

    // Places that are not a rank: a lost or drawn team battle or a flight, a broken link.
    static constexpr std::int32_t LOST_PLACE = 99;
    static constexpr std::int32_t DISCONNECTED_PLACE = 100;

    static Table& BattleStats();
    static Table& OverallBattleStats();
    static std::int32_t BattleStat(const std::string& key);
    static void SetBattleStat(const std::string& key, std::int32_t value);
    static BattleStatisticsManager* Instance();
    static bool IsRoomFull();
    static bool IsRevengeDone();

    // The local player's place, and whether enough players took part for the battle to count; both go
    // with the end of the battle to the game server.
    static std::int32_t MyVehicleRank();
    static void SetMyVehicleRank(std::int32_t value);
    static bool IsEnoughPlayers();
    static void SetIsEnoughPlayers(bool value);

    // Zeroes the per-battle table, keeping its keys; the next battle may be added to the lifetime table.
    static void ResetBattleStats();
    static void SetOtherBattleStats();
    static void WriteMileage();
    static void CalcAccuracy();
    static void SaveMyVehicleId();
    // Adds the battle into the lifetime table; a battle already added is not added again.
    static void CalcOverallBattleStatistics();
    static void AddDataToOverallBattleStats(const std::string& overallKey, const std::string& battleKey);
    static void AddDataToOverallBattleStats(const std::string& overallKey, std::int32_t value, bool replace);
    static std::int32_t CalcOverallAccuracy(std::int32_t shots, std::int32_t hits);
    static void SetOverallBattleStatsDictionary(const std::string& json);
    // The lifetime table as the profile stores it: one JSON object without white space.
    static std::string OverallBattleStatsJson();
    static std::string GetOverallBattleStatStringSafely(const std::string& key);

    // The final ranking; none before the local battle ended.
    const std::optional<Rows>& AllVehiclesStatsSorted() const { return allVehiclesStatsSorted; }
    // Rows of vehicles whose battle ended before the local one, by player id.
    const OrderedMap<std::int32_t, std::shared_ptr<PlayerStat>>& OutOfTimeVehicles() const {
        return outOfTimeVehicles;
    }
    std::int32_t KillsInARow() const { return killsInARow; }
    // False, changing nothing, unless the local vehicle exists and stayed to the end of the battle.
    bool SetAccomplishedBattleStats();

    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe(bool on);
    void OnMyTankShots(EventInfo_I& info);
    void OnGivenDamage(EventInfo_U& info);
    void OnTakenDamage(EventInfo_U& info);
    void OnTankKilled(EventInfo_III& info);
    void OnProperEnd(EventInfo_I& info);
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnPlayedTime(EventInfo_SimpleEvent& info);
    void OnTankJoinedBattle(EventInfo_I& info);
    void OnRevengeDone(EventInfo_I& info);
    void OnItemTaken(EventInfo_IIII& info);
    void OnMainStats(EventInfo_SimpleEvent& info);
    void OnGoldAcquired(EventInfo_I& info);
    void OnSilverAcquired(EventInfo_I& info);
    void OnTroubleDisconnect(EventInfo_SimpleEvent& info);
    void OnPlayerFled(EventInfo_SimpleEvent& info);
    void OnOutOfTimeRow(EventInfo_I& info);
    // Whether a salvo's usual-shell hit counts: one per shot id, whatever it hits.
    bool PassesShotCheck(const std::string& counter, std::int32_t shotId);

    bool isPrimary = false;
    std::int32_t killsInARow = 0;
    OrderedMap<std::int32_t, std::shared_ptr<PlayerStat>> outOfTimeVehicles;
    std::optional<Rows> allVehiclesStatsSorted;
    std::map<std::string, std::map<std::int32_t, std::int32_t>> lastShotId;
};
