/*
 * Runs a real aiming controller against box-shaped vehicles in a test engine and checks whom it
 * takes and what it announces. The fixture builds the own vehicle, gives it a gun and a
 * controller, and puts it in the battle's vehicle map. Each test then places enemies, calls
 * `owner->Aiming()` once per simulated frame and reads the result back through the vehicle, the
 * controller and two recorders, one for bus events and one for gunsight and mark calls. A test
 * that moves a vehicle between frames syncs the physics before aiming again.
 */
#include "game/battle/vehicles/aiming/AimingController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/aiming/AimingTestSupport.h"

namespace {

using aiming::testing::AimedEvents;
using aiming::testing::SightRecord;
using aiming::testing::Vehicle;
using engine::Vector3;

constexpr int OWNER_ID = 1;

// The local player's vehicle at the origin looking along +z, its gun 3 m up, enemies registered in the
// battle as each test places them. The gun may shoot 30 degrees off its forward axis.
class AimingControllerTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the engine exists before the battle, and the
    // battle before the vehicle.
    engine::testing::TestEngine t;
    BattleController* battle = [] {
        auto* object = engine::GameObject::Create("BattleController");
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(1);
        return object->AddComponent<BattleController>();
    }();
    VehicleController* owner = Vehicle("Owner", OWNER_ID, Vector3::zero(), Vector3::zero(), 8, true);
    engine::Transform* shot = nullptr;
    AimingController* controller = nullptr;
    AimedEvents events;
    SightRecord sight;

    void SetUp() override {
        owner->turret = aiming::testing::Child(owner->transform(), "Turret", Vector3(0, 3, 0));
        // With the turret at (0, 3, 0) this puts the muzzle at (0, 3, 1) in the world; the
        // distances and angles in the tests follow from it.
        shot = aiming::testing::Child(owner->turret.get(), "ShotPoint", Vector3(0, 0, 1));
        // The limit is kept as a cosine, about 0.866 here, so a larger value means a narrower
        // cone.
        owner->SetMaxShootAngleCos(std::cos(30.0F * std::numbers::pi_v<float> / 180.0F));
        // The last field is a layer mask, not a layer number, hence the shift.
        auto made = std::make_unique<AimingController>(
            *owner, AimingController::Setup{
                        shot, {}, {}, engine::Physics::AllLayers, 1 << aiming::testing::ENEMY_LAYER});
        // The raw pointer is taken before the move; the vehicle owns the controller from then on.
        controller = made.get();
        owner->SetAimingController(std::move(made));
        Register(owner);
    }

    // Keyed by player id: registering an id again replaces the earlier entry, which lets a test
    // reuse an id in a loop.
    static void Register(VehicleController* vehicle) {
        BattleController::AllVehicles()->insert_or_assign(vehicle->PlayerId(),
                                                          engine::Ref<VehicleController>(vehicle));
    }
    VehicleController* Enemy(int id, Vector3 position, Vector3 size = {4, 4, 8}) {
        VehicleController* vehicle = Vehicle("Enemy" + std::to_string(id), id, position, size);
        Register(vehicle);
        return vehicle;
    }
    // Keeps the controller's own order, so tests can check the ranking as well as the membership.
    std::vector<int> Candidates() const {
        std::vector<int> ids;
        for (const auto& candidate : controller->CheckedVehicles())
            ids.push_back(candidate.vehicle->PlayerId());
        return ids;
    }
};

TEST_F(AimingControllerTest,
       TakesTheNearestEnemyInSightAndSkipsFriendsVehiclesBehindAndThoseWithoutColliders) {
    owner->data->clanName = "Gulls";
    Enemy(10, Vector3(0, 0, 60));
    VehicleController* near = Enemy(11, Vector3(0, 0, 30));
    // This one sits on the enemy layer like the others, so the shared clan name alone makes it a
    // friend.
    Enemy(12, Vector3(0, 0, 80))->data->clanName = "Gulls";
    Enemy(13, Vector3(0, 0, -30));
    // Nearest of those ahead, but a zero size gives it no box to aim at.
    Enemy(14, Vector3(0, 0, 20), Vector3::zero());
    Enemy(15, Vector3(40, 0, 30));

    owner->Aiming();
    EXPECT_EQ(Candidates(), (std::vector<int>{11, 10}))
        << "the clanmate, the one behind, the one without colliders and the one off the line are left out";
    EXPECT_EQ(owner->Target(), near);
    EXPECT_EQ(owner->TargetId(), 11);
    // Centre at z = 30 less half of the 8 m length gives 26.
    EXPECT_NEAR(owner->TargetPosition().z, 26, 1e-3F) << "the near face of the nearest enemy";
    EXPECT_EQ(events.entries, (std::vector<AimedEvents::Entry>{{OWNER_ID, 11, true}}));

    owner->Aiming();
    EXPECT_EQ(events.entries.size(), 1U) << "the same target again announces nothing";

    near->transform()->SetPosition(Vector3(0, 0, -50));
    // Brings the moved box into the physics scene before the next rays are cast.
    engine::Physics::SyncTransforms();
    owner->Aiming();
    EXPECT_EQ(owner->TargetId(), 10);
    // The old target is dropped before the new one is announced.
    EXPECT_EQ(events.entries, (std::vector<AimedEvents::Entry>{
                                  {OWNER_ID, 11, true}, {OWNER_ID, 11, false}, {OWNER_ID, 10, true}}));
    EXPECT_EQ(sight.marks, (std::vector<std::pair<int, bool>>{{11, true}, {11, false}, {10, true}}));
    // One call for each of the three frames, including the one that announced nothing new.
    EXPECT_EQ(sight.shown, 3);
}

TEST_F(AimingControllerTest, AnEnemyIsNotTakenThroughSceneryOrBeyondTheShootingAngleButThroughATrigger) {
    struct Case {
        const char* name;
        std::function<void()> place;
        bool taken;
    };
    // The wall spans z from 19.5 to 20.5, between the muzzle at z = 1 and the enemy's near face at
    // z = 36.
    const auto wall = [](bool trigger) {
        auto* object = engine::GameObject::Create("Wall");
        object->transform()->SetPosition(Vector3(0, 0, 20));
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(20, 20, 1));
        box->SetIsTrigger(trigger);
    };
    const std::vector<Case> cases = {
        {"open line", [] {}, true},
        {"rock without a body in front", [&] { wall(false); }, false},
        {"trigger in front", [&] { wall(true); }, true},
    };
    for (const Case& c : cases) {
        Enemy(20, Vector3(0, 0, 40));
        c.place();
        owner->Aiming();
        EXPECT_EQ(owner->TargetId(), c.taken ? 20 : -1) << c.name;
        // The cases share one fixture, so both objects go at once, before the next case places its
        // own. `Find` gives null for the wall in the case that has none.
        for (engine::GameObject* object :
             {engine::GameObject::Find("Wall"), engine::GameObject::Find("Enemy20")})
            if (object != nullptr)
                engine::Object::DestroyImmediate(object);
    }
}

TEST_F(AimingControllerTest, AnEnemyTooSteepBelowTheGunIsNeverTakenHoweverClose) {
    // The box spans y from -10 to -6 and z from 2 to 10. Even its shallowest edge, at y = -6 and z
    // = 10, lies 9 m below and 9 m ahead of the muzzle: 45 degrees against the 30 allowed.
    Enemy(21, Vector3(0, -8, 6));
    owner->Aiming();
    EXPECT_EQ(Candidates(), (std::vector<int>{21})) << "in sight, yet out of the shooting angle";
    EXPECT_EQ(owner->TargetId(), -1);
    // A frame that ends without a target hides the gunsight.
    EXPECT_EQ(sight.hidden, 1);
}

TEST_F(AimingControllerTest, AimsAtTheCritZoneFirstThenAtTheOtherZonesWithoutCastingTheCritZoneTwice) {
    VehicleController* crit = Enemy(30, Vector3(0, 0, 30));
    // The tag goes on the object that carries the vehicle's single box, so a hit anywhere on that
    // box meets it.
    crit->gameObject()->SetTag("CritZone");
    crit->critZonePlace = BoundsVertZone::Top;
    owner->Aiming();
    EXPECT_EQ(owner->TargetId(), 30);
    EXPECT_TRUE(controller->CritZoneAimed());
    // The box reaches from y = -2 to 2, so a point above 1.5 is in its upper part.
    EXPECT_GT(owner->TargetPosition().y, 1.5F) << "laid on the top zone";

    crit->transform()->SetPosition(Vector3(0, 0, -30));
    engine::Physics::SyncTransforms();
    owner->Aiming();
    EXPECT_EQ(owner->TargetId(), -1);
    EXPECT_TRUE(controller->CritZoneAimed()) << "kept while nothing is found";

    // Its crit zone at the centre was tried first, so the next ray goes to the bottom, not the centre again.
    Enemy(31, Vector3(0, 0, 30))->critZonePlace = BoundsVertZone::Center;
    owner->Aiming();
    EXPECT_EQ(owner->TargetId(), 31);
    // Enemy 31 has a crit zone place but no tag, so hitting it must clear the flag kept from enemy
    // 30.
    EXPECT_FALSE(controller->CritZoneAimed());
    EXPECT_LT(owner->TargetPosition().y, -1.0F);
}

}  // namespace
