/*
 * Plays a guided missile and a torpedo from Ann's slot across two clients and checks what each
 * client sees. Index 0 is Ann's client with player 1, and index 1 is Bob's with player 2; work on
 * a client's objects mostly goes through clients.As. Each test fires, waits for the item on both
 * clients, then for the armour loss on Bob's own ship, and last for the item to vanish everywhere.
 * The waits are bounded, so a step that never happens fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include "engine/object/Transform.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/ATGWMissileDR.h"
#include "game/battle/vehicles/weapons/GuidedItemTestSupport.h"
#include "game/battle/vehicles/weapons/ItemRoomTestSupport.h"
#include "game/battle/vehicles/weapons/TorpedoDR.h"

namespace {

using namespace battle::testing;
using engine::Vector3;

// Ann's client (the master) and Bob's on one in-process room server, each with its own ship 150 m
// apart on a sea, Ann's aimed at Bob's; the guided items in both catalogues.
class GuidedItemsAcrossClientsTest : public TwoClientsWithShips {
protected:
    void SetUp() override {
        catalogue = [] { AddGuidedItemsToCatalogue(); };
        // The sea the ships float on.
        scene = [] { Solid("Sea", Vector3(0, -0.5F, 75), Vector3(400, 1, 400), "Water"); };
        TwoClientsWithShips::SetUp();
        // A fatal assertion in the base's SetUp only leaves that function, so it has to be checked
        // here before the clients are used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Join(1));
        SendSpawn(0, "Ann", Vector3(0, 0, 0), 0);
        SendSpawn(1, "Bob", Vector3(0, 0, 150), 1);
        // Both clients must hold both ships first; the next wait dereferences all four pointers.
        ASSERT_TRUE(
            clients.TickUntil([&] { return Ship(0, 1) && Ship(0, 2) && Ship(1, 1) && Ship(1, 2); }, 600))
            << log.Text();
        ASSERT_TRUE(clients.TickUntil(
            [&] {
                // Each player's own ship must be initialized and its copy on the other client
                // available. The copies must also stand near their spawn points, so that the shot
                // covers the full 150 m.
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
            // The aim point lies 2 m above the origin of Ann's copy of Bob's ship, at about (0, 2,
            // 150) in the world.
            ann->SetTargetPosition(Ship(0, 2)->transform()->TransformPoint(Vector3(0, 2, 0)));
            ann->InitConsumables({{GUIDED_MISSILE, 1}, {TORPEDO, 2}});
            BattleController::BattleInventory()[GUIDED_MISSILE] = 1;
            BattleController::BattleInventory()[TORPEDO] = 2;
        });
    }

    ShipController* Ship(std::size_t i, int playerId) {
        return dynamic_cast<ShipController*>(Vehicle(i, playerId));
    }
    // Allows half a metre of difference, as a floating ship or a copy fed by the network need not
    // sit exactly on its spawn point.
    bool Near(std::size_t i, int playerId, Vector3 at) {
        return clients.As(
            i, [&] { return Vector3::Distance(Ship(i, playerId)->transform()->position(), at) < 0.5F; });
    }
    int Items(std::size_t i, const char* prefabName) {
        return clients.As(i, [&] {
            int count = 0;
            // Only view ids 1001 to 1099 are searched, so an item spawned with an id outside that
            // range would not be counted.
            for (int id = 1001; id < 1100; ++id)
                if (engine::rooms::NetworkView* view = devices[i].room->views->Find(id))
                    count += view->gameObject()->name().starts_with(prefabName) ? 1 : 0;
            return count;
        });
    }
    bool UseFromAnnsSlot(int consumableId) {
        return clients.As(0, [&] { return Ship(0, 1)->UseConsumable(consumableId); });
    }
};

TEST_F(GuidedItemsAcrossClientsTest, AMissileFliesOnBothClientsAndOnlyItsOwnersCopyDamagesAndRemovesIt) {
    // Read on Bob's client, where the ship is his own; the copy on Ann's client is compared only
    // at the end.
    const int armour = clients.As(1, [&] { return Ship(1, 2)->Armor(); });
    ASSERT_TRUE(UseFromAnnsSlot(GUIDED_MISSILE)) << log.Text();
    ASSERT_TRUE(clients.TickUntil([&] { return Items(0, "Missile") == 1 && Items(1, "Missile") == 1; }, 60))
        << "the spawn builds the missile on every client";
    ASSERT_TRUE(clients.TickUntil(
        [&] { return clients.As(1, [&] { return Ship(1, 2)->Armor(); }) == armour - MISSILE_POWER; }, 600))
        << log.Text();
    ASSERT_TRUE(clients.TickUntil([&] { return Items(0, "Missile") == 0 && Items(1, "Missile") == 0; }, 120))
        << "Bob's acknowledgement lets Ann's client remove it everywhere, long before 10 s";
    // Both clients write to the same log, so a second matching line would show that Bob's copy had
    // reported a hit too.
    int hits = 0;
    for (const auto& line : log.Lines())
        hits += line.message.starts_with("[ATGWMissileDR] Hit Bob (2) for 120 damage") ? 1 : 0;
    EXPECT_EQ(hits, 1) << "one line, on the owner's client";
    EXPECT_EQ(clients.As(0, [&] { return Ship(0, 2)->Armor(); }), armour - MISSILE_POWER)
        << "Ann's copy of Bob's ship learns the hit points from Bob's";
}

TEST_F(GuidedItemsAcrossClientsTest, ATorpedoRunsOnBothClientsAndStrikesTheShipItHunts) {
    const int armour = clients.As(1, [&] { return Ship(1, 2)->Armor(); });
    ASSERT_TRUE(UseFromAnnsSlot(TORPEDO)) << log.Text();
    ASSERT_TRUE(clients.TickUntil([&] { return Items(0, "Torpedo") == 1 && Items(1, "Torpedo") == 1; }, 60));
    // At the record's 25 m/s the 150 m take about 6 s, against about 2 s for the missile at 70
    // m/s, and the limit here is 900 instead of 600.
    ASSERT_TRUE(clients.TickUntil(
        [&] { return clients.As(1, [&] { return Ship(1, 2)->Armor(); }) == armour - TORPEDO_POWER; }, 900))
        << log.Text();
    ASSERT_TRUE(clients.TickUntil([&] { return Items(0, "Torpedo") == 0 && Items(1, "Torpedo") == 0; }, 120));
    // This asks only whether the line is present; unlike the missile's test it does not count how
    // often.
    EXPECT_TRUE(log.Contains("[TorpedoDR] Hit Bob (2) for 200 damage"));
}

}  // namespace
