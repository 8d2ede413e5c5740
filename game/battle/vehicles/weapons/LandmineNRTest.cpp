/*
 * Plays the mine that spares nobody on two simulated clients and checks that it arms late, fires
 * once, hits its toucher at any distance and does not spare its layer. The fixture spawns Ann and
 * Bob, Lay makes the same mine by hand on both clients, and the tests place ships and tick until
 * the log or the armour shows the result. Ann spawns first and is player 1, Bob is player 2.
 */
#include "game/battle/vehicles/weapons/LandmineNR.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/object/LayerMask.h"
#include "engine/physics/Collider.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/weapons/HandMadeItemTestSupport.h"
#include "game/battle/vehicles/weapons/ItemRoomTestSupport.h"

namespace {

using namespace battle::testing;
using engine::Vector3;

constexpr int MINE = 7;
// Given to Ann's ship on spawning; times the catalogue's 2.5 it makes the 100 below.
constexpr int ATTACK = 40;
// The catalogue's product of the layer's attack.
constexpr int POWER = 100;
// The armour before any hit, so one blast leaves 800.
constexpr int ARMOR = 900;
// Must equal the "radius" in the catalogue text of SetUp.
constexpr float RADIUS = 6;

// Ann (client 0) and Bob (client 1) in one room. Ann's mines are made on both clients as the room's spawn
// event makes the nova title's template: the trigger (10 m) off until the mine arms after 1 s.
class LandmineNRTest : public TwoClientsWithShips {
protected:
    VehicleController* ann = nullptr;
    VehicleController* bob = nullptr;
    float stern = 0;

    void SetUp() override {
        // Set before the base SetUp runs, so that the clients are prepared with the mine in their
        // catalogue.
        catalogue = [] {
            AddToCatalogue(Consumable(MINE, "None", false,
                                      R"("prefabName": "Landmine", "item": {"enabled": true, "radius": 6,
                                      "activationTime": 1, "activationRadius": 10, "context": "Owner",
                                      "modifier": "Product", "parameter": "Damage", "value": 2.5})"));
        };
        ASSERT_NO_FATAL_FAILURE(TwoClientsWithShips::SetUp());
        ASSERT_TRUE(Join(1));
        ann = SpawnOwn(0, "Ann", Vector3(0, 0, 0), ATTACK);
        ASSERT_TRUE(ann);
        bob = SpawnOwn(1, "Bob", Vector3(0, 0, 200));
        ASSERT_TRUE(bob);
        ASSERT_TRUE(AllInPlay(2));
        stern = ann->VehicleParameters()->boundsBody.extents().z;
    }

    // Ann's mine on both clients; it settles a ship's half-length behind where it is laid, at `at`.
    int Lay(Vector3 at) {
        // One view id for both copies, so that the owner's removal reaches the mine on the other
        // client.
        const int viewId = clients.As(0, [&] { return devices[0].room->views->AllocateViewId(); });
        for (std::size_t i : {0u, 1u})
            clients.As(i, [&] {
                // Made a half-length ahead of `at`, which cancels the settling backwards.
                HandMadeItem<LandmineNR>("Landmine", viewId, 1, MINE, 0, at + Vector3(0, 0, stern),
                                         [](engine::GameObject& object, LandmineNR&) {
                                             object.SetLayer(engine::LayerMask::NameToLayer("Trap"));
                                             auto* trigger = object.AddComponent<engine::SphereCollider>();
                                             trigger->SetIsTrigger(true);
                                             // The template's state, which the arming test relies
                                             // on: with the trigger on from the start, a touch
                                             // could fire the mine before its time.
                                             trigger->SetEnabled(false);
                                         });
            });
        return viewId;
    }
    void Place(std::size_t i, VehicleController& ship, Vector3 at) {
        clients.As(i, [&] { ship.transform()->SetPosition(at); });
    }
    int Armor(std::size_t i, int playerId) {
        return clients.As(i, [&] { return Vehicle(i, playerId)->Armor(); });
    }
    // Whether the trigger on client `i` is switched on, which is how this mine shows that it is
    // armed.
    bool Trigger(std::size_t i) {
        return clients.As(i, [&] { return FirstItem<LandmineNR>(i)->sphereCollider->enabled(); });
    }
};

TEST_F(LandmineNRTest, ArmsBySwitchingItsTriggerOnAndTheFirstTouchHurtsTheToucherEvenBeyondTheRadius) {
    const Vector3 mine(0, 0, -100);
    // Bob's centre 9 m off: his hull reaches into the trigger, but he is beyond the blast's radius.
    Place(1, *bob, mine + Vector3(9, 0, 0));
    const int viewId = Lay(mine);
    // Confirms that the mine came to rest where the distances are measured from; otherwise Bob's 9
    // m would mean nothing.
    ASSERT_NEAR(clients.As(0, [&] { return FirstItem<LandmineNR>(0)->transform()->position().z; }), mine.z,
                0.01F);
    EXPECT_FALSE(Trigger(0));
    // Short of the 1 s activation time, with Bob's hull already in reach, so the untouched armour
    // shows that the closed trigger holds the mine back.
    ASSERT_TRUE(TickSeconds(0.8));
    EXPECT_FALSE(Trigger(0)) << "not armed before its activation time";
    EXPECT_EQ(Armor(1, 2), ARMOR);

    ASSERT_TRUE(clients.TickUntil([&] { return log.Contains("[LandmineNR] Blast of mine"); }, 60))
        << log.Text();
    EXPECT_TRUE(log.Contains(core::Format("[LandmineNR] Armed mine {0} of player 1", viewId)));
    EXPECT_TRUE(log.Contains("radius 6.0 m: player 2 takes 100.")) << "the toucher alone";
    ASSERT_TRUE(clients.TickUntil([&] { return Armor(1, 2) == ARMOR - POWER; }, 60)) << log.Text();
    // The blast is decided on Ann's client, so the copy on Bob's disappears when the removal
    // arrives.
    ASSERT_TRUE(
        clients.TickUntil([&] { return Items<LandmineNR>(0).empty() && Items<LandmineNR>(1).empty(); }, 60));
    EXPECT_TRUE(
        log.Contains(core::Format("[Landmine] Mine {0} of player 1 blew up on its owner's client.", viewId)))
        << "the other client shows the blast at the removal";
    EXPECT_EQ(LinesWith("[LandmineNR] Blast of mine"), 1) << "one touch fires it once";
    // The log covers both clients, so a single line shows that Bob's copy was not armed.
    EXPECT_EQ(LinesWith("[LandmineNR] Armed mine"), 1) << "only the layer's client arms it";
    EXPECT_EQ(Armor(0, 1), ARMOR);
}

TEST_F(LandmineNRTest, ItsLayerIsNotSparedAndVehiclesCountByTheirCentresStrictlyWithinTheRadius) {
    const Vector3 mine(0, 0, -100);
    Lay(mine);
    // Used just for the direct calls in the loop, while the mine still exists; the blast at the
    // end of the test removes it.
    LandmineNR* laid = FirstItem<LandmineNR>(0);
    struct Case {
        const char* what;
        float bobOff;
        bool touchingIsBob;
        std::vector<int> victims;
    };
    // Ann is 2 m off in each case and so is a victim each time. Bob at 6 m gives 36 < 36 and is
    // out, at 5.99 m about 35.88 and is in, and at 18 m he is in solely as the toucher.
    for (const Case& c : {Case{"the layer within, Bob on the edge", RADIUS, false, {1}},
                          Case{"both within", RADIUS - 0.01F, false, {1, 2}},
                          Case{"Bob touching from afar", 3 * RADIUS, true, {1, 2}}}) {
        Place(0, *ann, mine + Vector3(0, 0, 2));
        // Client 0's copy of Bob is moved, because the victims are collected from that client's
        // vehicles. No tick runs in the loop, so nothing moves it back before the call.
        Place(0, *Vehicle(0, 2), mine + Vector3(c.bobOff, 0, 0));
        const std::vector<VehicleController*> victims =
            clients.As(0, [&] { return laid->CollectVictims(c.touchingIsBob ? Vehicle(0, 2) : nullptr); });
        std::vector<int> ids;
        for (const VehicleController* victim : victims)
            ids.push_back(victim->PlayerId());
        EXPECT_EQ(ids, c.victims) << c.what;
    }

    // The layer driving over its armed mine.
    Place(0, *ann, mine);
    // The wait spans the rest of the activation time, which has hardly begun because the loop did
    // not tick. Ann's own client is asked, and it shows that she takes the full 100 from her own
    // mine.
    ASSERT_TRUE(clients.TickUntil([&] { return Armor(0, 1) == ARMOR - POWER; }, 120)) << log.Text();
}

}  // namespace
