#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "game/data/OrderedMap.h"

namespace AssetBundles {
class AssetBundleLoadAssetOperation;
}
class BattleHost;
class BattleReconnect;
class PlayerStat;
class TankData;
class VehicleController;

// What the battle knows of itself, held per client: the registered vehicles with their records and
// statistics rows, the own vehicle and player, the layers and masks that hits and casts use, and the
// battle's consumable counts. The battle controller opens it when it takes its instance and fills it; what
// stands below the controller reads the battle here.
class BattleRegistry {
public:
    using VehicleRegistry = OrderedMap<int, engine::Ref<VehicleController>>;
    using VehicleDataRegistry = OrderedMap<int, std::shared_ptr<TankData>>;
    // Player id to the statistics row its vehicle shares.
    using GameStatRegistry = OrderedMap<int, std::shared_ptr<PlayerStat>>;

    struct State {
        // The controller that opened the battle; none once it is destroyed.
        engine::Ref<engine::Object> controller;
        BattleHost* host = nullptr;
        // The keeper of the battle's connection, a component of its own.
        engine::Ref<engine::Object> connectionKeeper;
        BattleReconnect* reconnect = nullptr;
        int hitMask = 0;
        std::optional<VehicleRegistry> allVehicles;
        std::optional<VehicleDataRegistry> vehicleData;
        std::optional<GameStatRegistry> gameStat;
        std::map<int, int> battleInventory;
        engine::Ref<VehicleController> myVehicle;
        int myPlayerId = -1;
        int myPlayerTeamId = 0;
        bool playerInBattle = false;
        // The local player stayed to the end of the battle; kept after the battle closes.
        bool battleAccomplished = false;
        int playerLayer = 0;
        int parallelWorldLayer = 0;
        int terrainMask = 0;
        std::optional<int> commonVehicleMask;
    };
    static State& Current();

    static void Open(engine::Object* controller, BattleHost* host, int hitMask);
    // The controller leaves: the vehicles, their records and rows and the own player go with it.
    static void Close();
    static bool IsOpen();
    // The controller that opened the battle; none while it is closed.
    static BattleHost* Host();
    static void SetReconnect(engine::Object* keeper, BattleReconnect* reconnect);
    // None without a live keeper.
    static BattleReconnect* Reconnect();

    // The local player's vehicle; none without a battle or before the main vehicle appeared.
    static engine::Ref<VehicleController> MyVehicle();
    static int MyPlayerId();
    static int MyPlayerTeamId();
    static bool PlayerInBattle();
    static bool BattleAccomplished();
    static void SetBattleAccomplished(bool value);
    static int HitMask();
    static int TerrainLayerMask();
    static int PlayerLayer();
    static int ParallelWorldLayer();
    // Computed on first use and kept.
    static int CommonVehicleMask();
    static bool CheckPlayersCount() { return true; }

    enum class BattleEvent : std::uint8_t { BotSpawn = 2, BonusSpawn = 3, BattleItemSpawn = 4 };
    static constexpr int FIRST_BOT_ID = 900;
    static bool IsBotId(int playerId) { return playerId >= FIRST_BOT_ID; }
    // This client, connected and in a room, is its master.
    static bool IsMasterClient();
    // The title's prefix of template names.
    static std::string PrefabNamePrefix();
    // A vehicle's or a pick-up's template from the title's bundle of vehicles.
    static std::shared_ptr<AssetBundles::AssetBundleLoadAssetOperation> LoadBattleTemplateAsync(
        const std::string& name);

    // Absent while no battle is open (and after its controller is destroyed).
    static VehicleRegistry* AllVehicles();
    static VehicleDataRegistry* VehicleData();
    static GameStatRegistry* GameStat();
    // Consumable counts by consumable id for this battle.
    static std::map<int, int>& BattleInventory();
};
