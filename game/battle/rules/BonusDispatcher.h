#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/rooms/Value.h"
#include "engine/routine/Routine.h"
#include "game/battle/rules/BonusInfo.h"
#include "game/core/bus/fwd.h"
#include "game/net/BattleOptions.h"

class VehicleController;
namespace BonusItem {
class BonusItem;
}

// The battle scene's bonuses: the master alone decides which pick-up lies where with what amount (kill
// bonuses where a ship sank, map bonuses at the map's bonus points on a refill timer) and who took it;
// every client spawns the pick-ups from the master's room event 3, which the room keeps for later members.
class BonusDispatcher : public engine::Script {
public:
    // This client's share of the statics below.
    struct State;

    static constexpr std::uint8_t BONUS_EVENT = 3;
    static constexpr int MAX_BONUSES_IN_ROOM = 15;
    static constexpr int MIN_SILVER_AMOUNT = 50;
    static constexpr double MIN_BONUS_REFRESH_INTERVAL = 3.0;
    static constexpr float mapBonusAppearanceTime = 10;
    // How far beyond the touching shapes a claimed taker may be, for the lag of its streamed position.
    static constexpr float TAKE_REACH_MARGIN = 15;
    static constexpr std::array<std::string_view, 7> mapBonusNames{
        "Bonus_Health",  "Bonus_Fuel",     "Bonus_Attack", "Bonus_Reload",
        "Bonus_Speedup", "Bonus_Landmine", "Bonus_Missile"};

    static BonusDispatcher* Instance();
    // The bonus section of the server's battle options; the defaults before they arrive.
    static Http::BonusDispatcher Options();
    const std::vector<engine::Ref<BonusItem::BonusItem>>& BonusItems() const { return bonusItems; }
    static void RegisterBonusItem(BonusItem::BonusItem* item);
    static void UnRegisterBonusItem(BonusItem::BonusItem* item);
    BonusItem::BonusItem* FindBonusItem(int viewId) const;

    // The master drops the bonus of a kill at the position, or above the victim for the zero vector.
    static void GenerateKillBonus(VehicleController* victim, VehicleController* attacker,
                                  engine::Vector3 position = {});
    static int GoldBonusAmount(const VehicleController&, int) { return 1; }
    static int SilverBonusAmount(const VehicleController& victim, int tankGroupDelta);
    static int ExperienceBonusAmount(const VehicleController& victim, const VehicleController& attacker,
                                     bool instant);
    // The gold weight of a kill bonus for an attacker of that level.
    static int GoldChance(int attackerLevel);

    // Creates the pick-up of a spawn event, asynchronously; nothing when the template cannot be loaded.
    void BonusSpawn(const std::string& prefabName, engine::Vector3 position, int photonViewId,
                    bool isMapBonus, const BonusItem::BonusInfo& info);
    void SetChances();
    const std::vector<int>& MapBonusChances() const { return mapBonusChances; }
    // Master only: places up to `count` map bonuses at free points; "bc" grows by those placed.
    void GenerateMapBonuses(int count);
    engine::Routine CheckRoomBonuses(bool iAmCreator);
    bool CheckPlayersAmount() const;
    // Removes over the room every pick-up already marked taken.
    void CleanRoom();
    void RecalcBonusValueForItem(BonusItem::BonusItem& item, int takerId) const;
    // The content of a spawn event; the cache removal names the same.
    static engine::rooms::Value SpawnContent(int photonViewId, const std::string& prefabName,
                                             engine::Vector3 position, bool isMapBonus,
                                             const BonusItem::BonusInfo& info);

    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe(bool on);
    void OnTankKilled(EventInfo_III& info);
    void OnHelicopterKilled(EventInfo_IIV& info);
    void OnTryingTakeItem(EventInfo_II& info);
    void OnNowImMaster(EventInfo_B& info);
    void OnDisconnection(EventInfo_SimpleEvent&);
    static void RaiseSpawn(const std::string& prefabName, engine::Vector3 position, bool isMapBonus,
                           const BonusItem::BonusInfo& info);
    engine::Routine BonusSpawnRoutine(std::string prefabName, engine::Vector3 position, int photonViewId,
                                      bool isMapBonus, BonusItem::BonusInfo info);

    std::vector<engine::Ref<BonusItem::BonusItem>> bonusItems;
    std::vector<int> mapBonusChances;
    bool chancesSet = false;
    bool subscribed = false;
    engine::Coroutine refill;
};
