#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/object/Find.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/ShieldItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"

namespace battle::testing {

// The battle items' two-client room: two players' clients on one in-process room server, each in its battle
// scene with the same catalogue: actor 1 creates the room (the master), actor 2 joins it when a test says
// so. Each player spawns its own ship where the test puts it; the other client sees it as its owner's stream
// brings it into play.
class TwoClientsWithShips : public BattleSceneClients {
protected:
    std::remove_cvref_t<decltype(ShieldItem::bodykitShowShield.Get())> savedBodykit;

    // Makes the catalogue's records on each client.
    std::function<void()> catalogue;
    // Adds to each client's battle scene once its controller is there.
    std::function<void()> scene;

    void SetUp() override {
        savedBodykit = ShieldItem::bodykitShowShield.Get();
        ShieldItem::bodykitShowShield = [](VehicleController&, bool, float) { return false; };
        ASSERT_NO_FATAL_FAILURE(StartClients(2));
        ASSERT_NO_FATAL_FAILURE(CreateRoom());
    }
    void PrepareClient(std::size_t) override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
    }
    void BeforeController(std::size_t) override {
        if (catalogue)
            catalogue();
    }
    void AfterController(std::size_t) override {
        if (scene)
            scene();
    }
    void TearDown() override {
        BattleSceneClients::TearDown();
        ShieldItem::bodykitShowShield = savedBodykit;
    }

    ::testing::AssertionResult Join(std::size_t i) {
        if (!clients.As(i, [&] { return Room(i).JoinRoom("battle"); }))
            return ::testing::AssertionFailure() << "client " << i << " could not join";
        if (!clients.TickUntil([&] { return clients.As(i, [&] { return Room(i).InRoom(); }); }))
            return ::testing::AssertionFailure() << "client " << i << " did not get in";
        return ::testing::AssertionSuccess();
    }

    // Sends the player's spawn of its own ship at `position`, facing +z, from a record that `edit` may
    // change; gives the ship's player id.
    int SendSpawn(std::size_t i, const std::string& name, engine::Vector3 position, int team = 0,
                  const std::function<void(VehicleSpawnCall&)>& edit = {}) {
        return clients.As(i, [&] {
            const int viewId = devices[i].room->views->AllocateViewId();
            VehicleSpawnCall call = SpawnCall(viewId, name, team);
            call.spawnPosition = position;
            if (edit)
                edit(call);
            EXPECT_TRUE(devices[i].controller->PhotonView()->RPC(
                VehicleSpawnCall::METHOD, engine::rooms::RpcTarget::AllBuffered, call.ToArgs()));
            return viewId / 1000;
        });
    }

    // The player's own ship at `position`, facing +z, with `attack` in its record; it waits for the ship to
    // come into play on this client.
    VehicleController* SpawnOwn(std::size_t i, const std::string& name, engine::Vector3 position,
                                int attack = 40) {
        const int playerId = SendSpawn(i, name, position, 0, [attack](VehicleSpawnCall& call) {
            call.vehicleData->attack = attack;
            call.vehicleData->takenDamageRatio = 1;
        });
        EXPECT_TRUE(clients.TickUntil(
            [&] {
                VehicleController* own = Vehicle(i, playerId);
                return own != nullptr && own->IsInitialized() && own->IsAvailable();
            },
            600))
            << log.Text();
        VehicleController* own = Vehicle(i, playerId);
        // The test scene has no sea to carry a ship: it is held where it was put.
        if (own != nullptr)
            clients.As(i, [&] {
                own->CachedRigidbody()->SetIsKinematic(true);
                own->transform()->SetPosition(position);
            });
        return own;
    }

    // Until every client holds every player's ship in play.
    ::testing::AssertionResult AllInPlay(int players) {
        const bool done = clients.TickUntil(
            [&] {
                for (std::size_t i = 0; i < devices.size(); ++i)
                    for (int id = 1; id <= players; ++id) {
                        VehicleController* ship = Vehicle(i, id);
                        if (ship == nullptr || !ship->IsAvailable())
                            return false;
                    }
                return true;
            },
            900);
        return done ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << log.Text();
    }


    // The client's items of that class.
    template <class Item>
    std::vector<Item*> Items(std::size_t i) {
        return clients.As(i, [] { return engine::FindObjectsOfType<Item>(); });
    }
    template <class Item>
    Item* FirstItem(std::size_t i) {
        std::vector<Item*> items = Items<Item>(i);
        return items.empty() ? nullptr : items.front();
    }

    // Gives the player's ship a slot of the consumable with `count` left and uses it.
    bool Use(std::size_t i, VehicleController& vehicle, int consumableId, int count = 2) {
        return clients.As(i, [&] {
            BattleController::BattleInventory()[consumableId] = count;
            if (vehicle.GetConsumable(consumableId) == nullptr)
                vehicle.InitConsumables({{consumableId, count}});
            return vehicle.UseConsumable(consumableId);
        });
    }

    int LinesWith(std::string_view fragment) const {
        int count = 0;
        for (const auto& line : log.Lines())
            count += line.message.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }

    double Seconds(double seconds) const { return seconds / clients.frameSeconds(); }
    bool TickSeconds(double seconds) { return clients.Tick(static_cast<int>(Seconds(seconds))); }
};

}  // namespace battle::testing
