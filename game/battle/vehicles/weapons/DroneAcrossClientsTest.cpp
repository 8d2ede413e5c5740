/*
 * Drives two clients through the life of one boat drone and checks what crosses between them: its
 * spawn, pose, armor, damage and removal. Ann is client 0 and actor 1, Bob is client 1 and actor
 * 2. LaunchFromAnnsSlot makes the drone on her side, BobJoins gives him his own copy, and Boat
 * finds either one. Work on a client's objects goes through clients.As, which runs it as that
 * client, and the ticks between an action and its check let the messages travel.
 */
#include <gtest/gtest.h>

#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/DroneTestSupport.h"
#include "game/battle/vehicles/weapons/ItemRoomTestSupport.h"
#include "game/battle/vehicles/weapons/ShipDronesTB.h"

namespace {

constexpr int BOAT = 10;

// Ann's client (the room's creator) launches a boat drone from her ship's slot; Bob's client joins the room
// later and replays it.
class DroneAcrossClientsTest : public battle::testing::TwoClientsWithShips {
protected:
    battle::testing::DroneHooksAnswerNone droneHooks;

    void SetUp() override {
        // Assigned ahead of the base SetUp, so it is in place while the base sets up the clients.
        // The fixed armor of 400 is what the tests count down from.
        catalogue = [] {
            battle::testing::AddToCatalogue(battle::testing::Consumable(BOAT, "None", false,
                                                                        R"("prefabName": "BoatTB",
                "effects": [{"parameter": "Armor", "modifier": "Fixed", "value": 400, "duration": 0},
                            {"parameter": "Speed", "modifier": "Fixed", "value": 20, "duration": 0}],
                "item": {"enabled": true, "radius": 300, "flightDistance": 400})"));
        };
        TwoClientsWithShips::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the spawn would go on with a half-made fixture.
        if (HasFatalFailure())
            return;
        SendSpawn(0, "Ann", engine::Vector3(10, 0, 20));
        ASSERT_TRUE(clients.TickUntil(
            [&] {
                VehicleController* ann = Vehicle(0, 1);
                return ann != nullptr && ann->IsInitialized();
            },
            600))
            << log.Text();
        clients.Tick(static_cast<int>(battle::testing::SPAWN_SECONDS * 64));
    }

    // Tries view ids 1001 to 1009 on client i and passes over views without a boat or with one
    // still initializing. Null means not there yet, which lets callers poll it with TickUntil.
    Drone::DroneBoatTB* Boat(std::size_t i) {
        return clients.As(i, [&]() -> Drone::DroneBoatTB* {
            for (int id = 1001; id < 1010; ++id)
                if (engine::rooms::NetworkView* view = devices[i].room->views->Find(id))
                    if (auto* boat = view->gameObject()->GetComponent<Drone::DroneBoatTB>();
                        boat && boat->IsInitialized())
                        return boat;
            return nullptr;
        });
    }

    // Gives Ann one piece in the inventory and in the ship's slots, then uses it. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value, so a test must
    // check the result for null.
    Drone::DroneBoatTB* LaunchFromAnnsSlot() {
        clients.As(0, [&] {
            VehicleController* ann = BattleController::AllVehicles()->at(1).get();
            BattleController::BattleInventory()[BOAT] = 1;
            ann->InitConsumables({{BOAT, 1}});
            EXPECT_TRUE(ann->UseConsumable(BOAT)) << log.Text();
        });
        EXPECT_TRUE(clients.TickUntil([&] { return Boat(0) != nullptr; }, 120)) << log.Text();
        return Boat(0);
    }

    // Returns once Bob's own copy is initialized, so Boat(1) can be read straight afterwards.
    void BobJoins() {
        clients.As(1, [&] { ASSERT_TRUE(Room(1).JoinRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return Boat(1) != nullptr; }, 300)) << log.Text();
    }

    engine::Vector3 Position(std::size_t i, Drone::DroneBoatTB* boat) {
        return clients.As(i, [&] { return boat->transform()->position(); });
    }
};

TEST_F(DroneAcrossClientsTest, ALateJoinerReplaysTheOwnersDroneWithItsArmorAndDamageFromEitherClient) {
    Drone::DroneBoatTB* annBoat = LaunchFromAnnsSlot();
    ASSERT_NE(annBoat, nullptr);
    // Hit before Bob joins: 400 - 100 = 300. His copy can then show 300 only if it takes the armor
    // from the room, since the catalogue alone would give 400.
    clients.As(0, [&] { annBoat->TakesDamage(1, 100); });
    clients.Tick(96);
    BobJoins();
    Drone::DroneBoatTB* bobBoat = Boat(1);
    clients.As(1, [&] {
        EXPECT_FALSE(bobBoat->Owner()->IsMine());
        EXPECT_TRUE(bobBoat->GetComponent<engine::Rigidbody>()->isKinematic());
        EXPECT_EQ(bobBoat->Armor(), 300) << "from the owner's property";
    });
    // Positions are worth comparing only once a stream record has reached Bob's copy. The ticks
    // after it give the copy time to close in on the owner's pose.
    ASSERT_TRUE(
        clients.TickUntil([&] { return clients.As(1, [&] { return bobBoat->HasStreamRecord(); }); }, 60));
    clients.Tick(64);
    EXPECT_LT((Position(0, annBoat) - Position(1, bobBoat)).magnitude(), 3.0F);

    // Attacker 2 is Bob's own ship, so his notice counts: 300 - 50 = 250 on Ann's client, and the
    // new value is back at Bob's copy within the same five ticks.
    clients.As(1, [&] { bobBoat->TakesDamage(2, 50); });
    clients.Tick(5);
    EXPECT_EQ(clients.As(0, [&] { return annBoat->Armor(); }), 250) << "a shot from Bob's client";
    EXPECT_EQ(clients.As(1, [&] { return bobBoat->Armor(); }), 250);
    // The same damage from the same client, but in the name of attacker 1, which Ann's client
    // runs. It is dropped and the armor stays at 250.
    clients.As(1, [&] { bobBoat->TakesDamage(1, 50); });
    clients.Tick(5);
    EXPECT_EQ(clients.As(0, [&] { return annBoat->Armor(); }), 250) << "Bob does not run Ann's ship";
}

TEST_F(DroneAcrossClientsTest, APeersArmorIsBoundedAndOnlyTheOwnerRemovesTheDrone) {
    Drone::DroneBoatTB* annBoat = LaunchFromAnnsSlot();
    ASSERT_NE(annBoat, nullptr);
    // Writes the armor property directly, past the drone's own code, so the limit has to be
    // applied by the client that reads it.
    clients.As(0, [&] {
        Room(0).SetLocalPlayerProperties(
            {{annBoat->NetworkPropertyNameWithType(Drone::NetworkPropertyType::armor),
              std::int32_t{100000}}});
    });
    clients.Tick(5);
    BobJoins();
    Drone::DroneBoatTB* bobBoat = Boat(1);
    EXPECT_EQ(clients.As(1, [&] { return bobBoat->Armor(); }), 400) << "clamped to the drone's maximum";

    // The refs turn false when their objects are destroyed, while the raw pointers would dangle
    // and could not be tested.
    engine::Ref<Drone::DroneBoatTB> annAlive(annBoat);
    engine::Ref<Drone::DroneBoatTB> bobAlive(bobBoat);
    // Bob asks for the removal by RPC to everyone. Ann's client gets it from actor 2, logs a
    // warning and keeps her drone.
    clients.As(1, [&] {
        bobBoat->GetComponent<engine::rooms::NetworkView>()->RPC(Drone::Drone::DESTROY_METHOD,
                                                                 engine::rooms::RpcTarget::All, {});
    });
    clients.Tick(5);
    EXPECT_TRUE(annAlive) << "Bob does not run Ann's drone";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "from actor 2, who does not run it"));

    // 500 is above the maximum of 400, so one hit is enough. It comes from attacker 1 on the
    // client that runs both that ship and the drone.
    clients.As(0, [&] { annBoat->TakesDamage(1, 500); });
    clients.Tick(5);
    EXPECT_FALSE(annAlive);
    EXPECT_FALSE(bobAlive) << "the owner's kill removes every copy";
}

}  // namespace
