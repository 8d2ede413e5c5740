/*
 * Runs two whole game clients in lockstep against one in-process room server and checks that a
 * guided item fired on one behaves the same on both. SetUp brings both clients into a room with a
 * ship each and arms the first. The tests then fire an item and tick until both clients show the
 * expected state. Work on a client's state goes through clients.As with that client's index.
 * Player ids count from 1, so client 0 plays player 1 and client 1 plays player 2.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/VehicleController.h"
#include "game/battle/ship/ShipController.h"
#include "game/battle/weapons/ATGWMissileDR.h"
#include "game/battle/weapons/GuidedItemTestSupport.h"
#include "game/battle/weapons/TorpedoDR.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"

namespace {

using namespace battle::testing;
using engine::Vector3;

// Ann's client (the master) and Bob's on one in-process room server, each with its own ship 150 m
// apart on a sea, Ann's aimed at Bob's; the guided items in both catalogues.
class GuidedItemsAcrossClientsTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the devices go before the lockstep and before the
    // server their rooms were built on.
    ShipHooksAnswerNone hooks;
    engine::testing::LogCapture log;
    engine::rooms::RoomServer server;
    engine::testing::Lockstep clients;
    struct Device {
        std::unique_ptr<engine::di::Container> container;
        std::unique_ptr<RoomDevice> room;
        BattleController* controller = nullptr;
    };
    std::vector<Device> devices;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        std::vector<std::shared_ptr<AssetBundles::AssetBundleLoadOperation>> bundles;
        for (int i = 0; i < 2; ++i) {
            clients.Add();
            PastTheTutorial();
            AddGuidedItemsToCatalogue();
            GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
            Device device;
            device.container = std::make_unique<engine::di::Container>();
            bundles.push_back(StartBundles(*device.container));
            device.room = std::make_unique<RoomDevice>(server);
            device.room->client.ServiceEveryFrame();
            engine::GameObject::Create("BattleConnectManager")
                ->AddComponent<Disconnect::BattleConnectManager>();
            devices.push_back(std::move(device));
        }
        ASSERT_TRUE(clients.TickUntil([&] { return bundles[0]->IsDone() && bundles[1]->IsDone(); }, 10));
        // The sea the ships float on.
        for (std::size_t i = 0; i < devices.size(); ++i)
            clients.As(i, [&] {
                devices[i].controller = AddController();
                Solid("Sea", Vector3(0, -0.5F, 75), Vector3(400, 1, 400), "Water");
            });
        // Both controllers must be ready before the room exists, because the spawn calls below are
        // sent through them.
        ASSERT_TRUE(clients.TickUntil([&] { return Ready(0) && Ready(1); })) << log.Text();
        // Ann creates the room and is inside it before Bob joins. That order gives her player id 1
        // and him 2, which the Ship lookups below rely on.
        clients.As(0, [&] { ASSERT_TRUE(Room(0).CreateRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return Room(0).InRoom(); }));
        clients.As(1, [&] { ASSERT_TRUE(Room(1).JoinRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return Room(1).InRoom(); }));
        SpawnOwn(0, "Ann", 0, Vector3(0, 0, 0));
        SpawnOwn(1, "Bob", 1, Vector3(0, 0, 150));
        // All four copies, two ships on two clients, must exist first: the next wait uses the
        // result of Ship without testing it for null.
        ASSERT_TRUE(
            clients.TickUntil([&] { return Ship(0, 1) && Ship(0, 2) && Ship(1, 1) && Ship(1, 2); }, 600))
            << log.Text();
        ASSERT_TRUE(clients.TickUntil(
            [&] {
                // Each client's own ship must be initialized and its copy of the other's ship
                // available. The Near checks make sure the remote copies stand at their owners'
                // positions, since Ann aims at her copy of Bob's ship.
                return Ship(0, 1)->IsInitialized() && Ship(1, 2)->IsInitialized() &&
                       Ship(0, 2)->IsAvailable() && Ship(1, 1)->IsAvailable() &&
                       Near(0, 2, Vector3(0, 0, 150)) && Near(1, 1, Vector3());
            },
            900))
            << log.Text();
        // Bob's ship takes its hits at their full value.
        clients.As(1, [&] { Ship(1, 2)->SetTakenDamageRatio(1); });
        clients.As(0, [&] {
            ShipController* ann = Ship(0, 1);
            ann->SetAimingController(nullptr);
            ann->SetTarget(Ship(0, 2));
            // The aim point is 2 m above the origin of Bob's ship, in that ship's own space, so it
            // is turned into world space here.
            ann->SetTargetPosition(Ship(0, 2)->transform()->TransformPoint(Vector3(0, 2, 0)));
            ann->InitConsumables({{GUIDED_MISSILE, 1}, {TORPEDO, 2}});
            BattleController::BattleInventory()[GUIDED_MISSILE] = 1;
            BattleController::BattleInventory()[TORPEDO] = 2;
        });
    }
    void TearDown() override {
        // The index is unsigned, so the test comes before the decrement: with two devices the body
        // runs for 1, then 0. If SetUp stopped early, only the devices already stored are visited.
        for (std::size_t i = devices.size(); i-- > 0;)
            clients.As(i, [&] {
                Dispatcher::ResetForTests();
                devices[i].room.reset();
            });
    }

    bool Ready(std::size_t i) {
        return clients.As(i, [&] { return devices[i].controller->IsReady(); });
    }
    engine::rooms::RoomClient& Room(std::size_t i) { return devices[i].room->client; }

    void SpawnOwn(std::size_t i, const std::string& name, int team, Vector3 at) {
        clients.As(i, [&] {
            // The view id has to come from the sending client's own views, so the allocation sits
            // inside As together with the call.
            const int viewId = devices[i].room->views->AllocateViewId();
            VehicleSpawnCall call = SpawnCall(viewId, name, team);
            call.spawnPosition = at;
            EXPECT_TRUE(devices[i].controller->PhotonView()->RPC(
                VehicleSpawnCall::METHOD, engine::rooms::RpcTarget::AllBuffered, call.ToArgs()));
        });
    }

    // Gives null until client i knows the player as a ship, which lets TickUntil poll it while the
    // spawn is still on its way.
    ShipController* Ship(std::size_t i, int playerId) {
        return clients.As(i, [&]() -> ShipController* {
            const auto* vehicles = BattleController::AllVehicles();
            if (vehicles == nullptr || !vehicles->contains(playerId))
                return nullptr;
            return dynamic_cast<ShipController*>(vehicles->at(playerId).get());
        });
    }
    // Needs the ship to exist on client i already; wait for a non-null Ship first.
    bool Near(std::size_t i, int playerId, Vector3 at) {
        return clients.As(
            i, [&] { return Vector3::Distance(Ship(i, playerId)->transform()->position(), at) < 0.5F; });
    }
    int Items(std::size_t i, const char* prefabName) {
        return clients.As(i, [&] {
            int count = 0;
            // Only ids 1001 to 1099 are looked up. A view found there counts when its object's
            // name begins with the prefix, so anything after the prefix in the name does not
            // matter.
            for (int id = 1001; id < 1100; ++id)
                if (engine::rooms::NetworkView* view = devices[i].room->views->Find(id))
                    count += view->gameObject()->name().starts_with(prefabName) ? 1 : 0;
            return count;
        });
    }
    // Always fires from Ann's ship on client 0, which makes her client the owner of the item in
    // every test.
    bool Use(int consumableId) {
        return clients.As(0, [&] { return Ship(0, 1)->UseConsumable(consumableId); });
    }
};

// Follows one missile from launch to removal. The armour is read on Bob's client, where his ship
// is run, and only afterwards compared with Ann's copy.
TEST_F(GuidedItemsAcrossClientsTest, AMissileFliesOnBothClientsAndOnlyItsOwnersCopyDamagesAndRemovesIt) {
    const int armour = clients.As(1, [&] { return Ship(1, 2)->Armor(); });
    ASSERT_TRUE(Use(GUIDED_MISSILE)) << log.Text();
    ASSERT_TRUE(clients.TickUntil([&] { return Items(0, "Missile") == 1 && Items(1, "Missile") == 1; }, 60))
        << "the spawn builds the missile on every client";
    // The wait asks for the exact value, not for "at most", so armour that dropped by more than
    // one missile's power does not satisfy it.
    ASSERT_TRUE(clients.TickUntil(
        [&] { return clients.As(1, [&] { return Ship(1, 2)->Armor(); }) == armour - MISSILE_POWER; }, 600))
        << log.Text();
    ASSERT_TRUE(clients.TickUntil([&] { return Items(0, "Missile") == 0 && Items(1, "Missile") == 0; }, 120))
        << "Bob's acknowledgement lets Ann's client remove it everywhere, long before 10 s";
    // One log capture serves both clients, so a hit reported by Bob's client as well would raise
    // the count to 2.
    int hits = 0;
    for (const auto& line : log.Lines())
        hits += line.message.starts_with("[ATGWMissileDR] Hit Bob (2) for 120 damage") ? 1 : 0;
    EXPECT_EQ(hits, 1) << "one line, on the owner's client";
    EXPECT_EQ(clients.As(0, [&] { return Ship(0, 2)->Armor(); }), armour - MISSILE_POWER)
        << "Ann's copy of Bob's ship learns the hit points from Bob's";
}

// Follows one torpedo over the 150 m between the ships. At that range it is a far launch, so it
// has to steer round to Bob's ship at its limited turn rate.
TEST_F(GuidedItemsAcrossClientsTest, ATorpedoRunsOnBothClientsAndStrikesTheShipItHunts) {
    const int armour = clients.As(1, [&] { return Ship(1, 2)->Armor(); });
    ASSERT_TRUE(Use(TORPEDO)) << log.Text();
    // Seeing one torpedo on each client first gives the later wait for zero its meaning: the
    // copies were removed, rather than never built.
    ASSERT_TRUE(clients.TickUntil([&] { return Items(0, "Torpedo") == 1 && Items(1, "Torpedo") == 1; }, 60));
    ASSERT_TRUE(clients.TickUntil(
        [&] { return clients.As(1, [&] { return Ship(1, 2)->Armor(); }) == armour - TORPEDO_POWER; }, 900))
        << log.Text();
    ASSERT_TRUE(clients.TickUntil([&] { return Items(0, "Torpedo") == 0 && Items(1, "Torpedo") == 0; }, 120));
    EXPECT_TRUE(log.Contains("[TorpedoDR] Hit Bob (2) for 200 damage"));
}

}  // namespace
