/*
 * Runs the missile in a room with two ships, `mine` (id 1) and `other` (id 2), and checks its
 * steering, its blast, the choice of its victim and its removal. `Make` builds the object by hand
 * and hands it its launch record, after which the tests tick the engine until it explodes. Two
 * different explosion templates let a test tell a hit on a vehicle from a hit on scenery. The
 * victim rules are also tested directly through `GuidedItems`, without any flight.
 */
#include "game/battle/vehicles/weapons/ATGWMissile.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/math/Vector.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/battle/vehicles/weapons/ATGWMissileDR.h"
#include "game/battle/vehicles/weapons/GuidedItemTestSupport.h"
#include "game/battle/vehicles/weapons/GuidedItems.h"
#include "game/battle/vehicles/weapons/TorpedoDR.h"

namespace {

using namespace battle::testing;
using engine::Vector3;

// Adds a hand-built missile to the shared room fixture, which supplies the ships, the scenery and
// the lookups for effects and removed views.
class ATGWMissileTest : public GuidedItemsInRoom {
protected:
    // A missile as a tank title's template holds it: a visual child, explosion templates.
    ATGWMissile* Make(int ownerId, int targetId, Vector3 aim, int viewId) {
        auto* object = engine::GameObject::Create("ATGW");
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(viewId);
        engine::GameObject::Create("Body")->transform()->SetParent(object->transform());
        auto* missile = object->AddComponent<ATGWMissile>();
        missile->defaultExplosionEffect = engine::Resources::LoadTemplate("Effects/DR_ShellExplosion");
        missile->targetExplosionEffect = engine::Resources::LoadTemplate("Effects/DR_ShellHit");
        // The record has to be on the view before `OnNetworkInstantiate`, which sets the missile
        // up from it. The effects are assigned earlier still, because a missile without an owner
        // explodes within that very call.
        view->SetInstantiationData(Record(GUIDED_MISSILE, ownerId, targetId, aim, true));
        missile->OnNetworkInstantiate({0, 0, view});
        return missile;
    }
};

TEST_F(ATGWMissileTest, AShortLaunchSnapsToTheTargetEveryFrameAndTheRayConfirmsTheVictim) {
    Place(*other, Vector3(0, 0, 30));
    ATGWMissile* missile = Make(1, 2, Vector3(0, 2, 0), 1301);
    ASSERT_TRUE(missile->IsSetUp());
    engine::Transform* body = missile->transform();
    for (int frame = 0; frame < 300 && !missile->IsExploded(); ++frame) {
        // The target slips 0.1 m sideways each frame. A missile aiming where the target was one
        // frame ago would be more than 0.5 degrees off once it is nearer than about 11.5 m (0.1 /
        // tan 0.5), so the check below passes only with a fresh snap every frame.
        other->transform()->SetPosition(other->transform()->position() + Vector3(0.1F, 0, 0));
        t.Tick();
        // The frame of the explosion is left out, as the heading is only checked in flight.
        if (missile->IsExploded())
            break;
        EXPECT_LT(Vector3::Angle(body->forward(),
                                 other->transform()->TransformPoint(Vector3(0, 2, 0)) - body->position()),
                  0.5F)
            << frame;
    }
    ASSERT_TRUE(missile->IsExploded());
    EXPECT_EQ(missile->Victim(), other);
    EXPECT_FALSE(log.Contains("are not matching")) << log.Text();
    EXPECT_NE(ShownEffect("DR_ShellHit"), nullptr) << "the blast on the victim";
    // The explosion only hides the visual child. The missile object itself stays for
    // `DESTROY_DURATION`, and the extra half second below lets that time run out.
    EXPECT_FALSE(body->GetChild(0)->gameObject()->activeSelf());
    t.TickSeconds(ATGWMissile::DESTROY_DURATION + 0.5);
    EXPECT_TRUE(Gone(1301));
}

TEST_F(ATGWMissileTest, TheSceneryStopsItWithTheDefaultBlastAndNoVictim) {
    // The rock is 2 m thick around z = 30, so its near face is at 29 and the missile must end
    // short of its centre.
    Solid("Rock", Vector3(0, 5, 30), Vector3(20, 20, 2), "Terrain");
    t.Tick();
    ATGWMissile* missile = Make(1, 2, Vector3(0, 2, 0), 1302);
    ASSERT_TRUE(t.TickUntil([&] { return missile->IsExploded(); }, 300));
    EXPECT_EQ(missile->Victim(), nullptr);
    EXPECT_NE(ShownEffect("DR_ShellExplosion"), nullptr);
    EXPECT_LT(missile->transform()->position().z, 30);
}

TEST_F(ATGWMissileTest, TheVictimIsTheTargetWhenTouchedElseTheNearestOtherVehicleOnce) {
    auto colliders = [](VehicleController& ship) {
        std::vector<engine::Collider*> found;
        for (engine::Collider* collider : ship.GetComponentsInChildren<engine::Collider>())
            found.push_back(collider);
        return found;
    };
    std::vector<engine::Collider*> touched = colliders(*mine);
    for (engine::Collider* collider : colliders(*other))
        touched.push_back(collider);
    ASSERT_GT(touched.size(), 3u) << "each ship has several colliders";
    // The second argument is the owner's id, whose vehicle is left out. With 1 only `other`
    // remains; with 3, which neither ship has, both come back in the order their colliders were
    // touched. The third argument, when true, also drops vehicles that are not available.
    const std::vector<VehicleController*> candidates = GuidedItems::VehiclesOf(touched, 1, false);
    EXPECT_EQ(candidates, (std::vector<VehicleController*>{other})) << "never the owner, once per vehicle";
    EXPECT_EQ(GuidedItems::VehiclesOf(touched, 3, false), (std::vector<VehicleController*>{mine, other}))
        << "no team test: a friend of the owner can be the victim";
    other->SetIsAvailable(false);
    EXPECT_EQ(GuidedItems::VehiclesOf(touched, 3, true), (std::vector<VehicleController*>{mine}));
    other->SetIsAvailable(true);
    const std::vector<VehicleController*> both{mine, other};
    EXPECT_EQ(GuidedItems::ChooseVictim(both, other, Vector3()), other) << "the target wins over the nearer";
    // Without a target the distance to the given point decides: from the origin `mine` would be
    // nearer, from z = 140 it is `other`. The next line shows that a target which was not among
    // the candidates is not chosen.
    EXPECT_EQ(GuidedItems::ChooseVictim(both, nullptr, Vector3(0, 0, 140)), other);
    EXPECT_EQ(GuidedItems::ChooseVictim({}, other, Vector3()), nullptr);
}

TEST_F(ATGWMissileTest, OnlyAnExplodedMissileOfTheOwnerTakesTheAcknowledgement) {
    Solid("Rock", Vector3(0, 5, 30), Vector3(20, 20, 2), "Terrain");
    t.Tick();
    ATGWMissile* struck = Make(1, 2, Vector3(0, 2, 0), 1303);
    ASSERT_TRUE(t.TickUntil([&] { return struck->IsExploded(); }, 300));
    ATGWMissile* flying = Make(1, 2, Vector3(0, 2, 0), 1304);
    // Switched off so that it cannot fly into the rock during the two ticks below. It has to be
    // still unexploded when the acknowledgement arrives.
    flying->SetEnabled(false);
    // Carries the ids of both ships of the launch, 2 for the target and 1 for the owner. Both
    // missiles match these ids, so only the explosion tells them apart.
    EventInfo_U applied(engine::rooms::Array{2, 120, 1, 5, BattleValues::FromVector3(Vector3())});
    Dispatcher::Send<EventId::TankDamageApplied>(applied);
    t.Tick(2);
    EXPECT_TRUE(Gone(1303));
    EXPECT_FALSE(Gone(1304)) << "the missile in flight stays";
}

TEST_F(ATGWMissileTest, AMissileWithoutAnOwnerExplodesAndIsRemoved) {
    // No vehicle has the id 7. The setup still succeeds, and the explosion happens inside
    // `OnNetworkInstantiate`, since no tick runs before the checks.
    ATGWMissile* orphan = Make(7, 2, Vector3(), 7002);
    ASSERT_TRUE(orphan->IsSetUp());
    EXPECT_TRUE(orphan->IsExploded());
    t.Tick(2);
    EXPECT_TRUE(Gone(7002));
}

TEST_F(ATGWMissileTest, AShipGivesEachItemItsOwnShotPoint) {
    // The ship has no shot point for this kind of item: it logs an error and falls back to the end
    // of its cannon. The missile and torpedo below have entries of their own, and the torpedo uses
    // the ship's own transform for both the shot and the effect.
    ATGWMissile* tanks = Make(1, 2, Vector3(), 1305);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unknown BattleItem = ATGW for shot points!"));
    EXPECT_EQ(mine->GetShotPoint(*tanks), mine->CannonEnd());
    auto* missile =
        Launch<ATGWMissileDR>("Missile", Record(GUIDED_MISSILE, 1, 2, Vector3(), true), 1306, *mine);
    auto* torpedo = Launch<TorpedoDR>("Torpedo", Record(TORPEDO, 1, 2, Vector3(), false), 1307, *mine);
    ASSERT_TRUE(missile && torpedo);
    EXPECT_EQ(mine->GetShotPoint(*missile)->gameObject()->name(), "RocketCannon");
    EXPECT_EQ(mine->GetShotEffectPoint(*missile)->gameObject()->name(), "ShipRocketCannonEnd");
    EXPECT_EQ(mine->GetShotPoint(*torpedo), mine->transform());
    EXPECT_EQ(mine->GetShotEffectPoint(*torpedo), mine->transform());
}

}  // namespace
