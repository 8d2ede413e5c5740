/*
 * Checks how the aiming rays of vehicle weapons change state, reach outward, place their circles
 * and take a colour. The fixture builds a vehicle with a turret, an arc with a renderer and two
 * circles; its tests then push a touch axis, tick the engine and read the ray back. Two tests
 * stand outside the fixture and build a bare primary ray of their own. The touch controller and
 * the dispatcher are reached through static calls, so the fixture puts the axis back to zero and
 * resets the dispatcher after each test.
 */
#include "game/battle/vehicles/weapons/RayController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputMapping.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/effects/MeshController.h"

namespace {

using engine::Vector3;

// A vehicle with a turret of its own, as the animal title's vehicles have.
class TurretVehicle : public VehicleController {
public:
    engine::Ref<engine::Transform> turretPoint;
    engine::Transform* Turret() const override { return turretPoint.get(); }
};

class RocketRayTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    // The renderer is given a bare pointer, so the fixture holds the material for the whole test
    // and reads the colour back from it.
    std::unique_ptr<engine::Material> material = std::make_unique<engine::Material>("Ray");
    TurretVehicle* owner = nullptr;
    RocketRayController* ray = nullptr;
    std::unique_ptr<ConsumableInfo> info = battle::testing::Consumable(31);
    std::unique_ptr<BattleConsumable> slot;

    void SetUp() override {
        auto* body = engine::GameObject::Create("Vehicle");
        // The turret sits one unit above this point, at (5, 2, 5) in the world; the positions the
        // tests expect are worked out from these two points.
        body->transform()->SetPosition(Vector3(5, 1, 5));
        owner = body->AddComponent<TurretVehicle>();
        auto* turret = engine::GameObject::Create("Turret", body->transform());
        turret->transform()->SetLocalPosition(Vector3(0, 1, 0));
        owner->turretPoint = turret->transform();
        auto* arc = engine::GameObject::Create("Arc", body->transform());
        arc->AddComponent<engine::MeshRenderer>()->SetMaterial(material.get());
        ray = arc->AddComponent<RocketRayController>();
        ray->circleDefault = engine::GameObject::Create("CircleDefault")->transform();
        ray->circleReload = engine::GameObject::Create("CircleReload")->transform();
        ray->circleRadius = 3;
        ray->SetOwner(owner);
        // Set before the slot is built from the same info; 20 is the reach that the pushed stick
        // test approaches.
        info->flightDistance = 20;
        slot = std::make_unique<BattleConsumable>(*owner, *info);
        ray->SetConsumable(slot.get(), 0);
        t.Tick();
        ray->Init();
    }
    void TearDown() override {
        Stick(0);
        slot.reset();
        Dispatcher::ResetForTests();
    }
    static void Stick(float x) {
        // Without a touch controller the push is silently skipped, which is why the test that
        // depends on a push asserts the controller first.
        if (engine::CustomController* touch = Halvo::Input::TouchController())
            touch->SetAxisValue("Consumable Axis X", x);
    }
    engine::Color Colour() const { return material->GetColor("_Mcolor"); }
};

TEST_F(RocketRayTest, AReleasedStickLeavesTheArcUnavailableAndRedAtTheCannonsBase) {
    EXPECT_TRUE(ray->IsStateOff()) << "Init switches it off";
    ray->On();
    t.Tick();
    EXPECT_EQ(ray->State(), RocketRayController::States::Unavailable);
    EXPECT_EQ(Colour(), engine::Color::red());
    EXPECT_FLOAT_EQ(ray->OffsetRay(), 0);
    EXPECT_EQ(RocketRayController::TargetPosition(), Vector3(5, 1.5F, 5)) << "the base point half a metre up";
    EXPECT_EQ(ray->Circle(), ray->circleReload.get());
    EXPECT_EQ(ray->circleReload->localScale(), Vector3(3, 1, 3));
    EXPECT_FALSE(ray->circleDefault->gameObject()->activeSelf());
}

TEST_F(RocketRayTest, APushedStickReachesTowardTheFlightDistanceOverAFewFrames) {
    ASSERT_NE(Halvo::Input::TouchController(), nullptr);
    ray->On();
    Stick(1);
    t.Tick();
    EXPECT_TRUE(ray->IsStateAvailable());
    EXPECT_EQ(Colour(), engine::Color::white());
    float before = ray->OffsetRay();
    EXPECT_GT(before, 0);
    // With the tick above this makes 60 frames, and the reach must grow in each of them: it comes
    // near 20 without arriving.
    for (int i = 0; i < 59; ++i) {
        t.Tick();
        EXPECT_GT(ray->OffsetRay(), before);
        before = ray->OffsetRay();
    }
    EXPECT_GT(before, 18);
    EXPECT_LT(before, 20);
    const Vector3 end = RocketRayController::TargetPosition();
    // The vehicle stands unturned at z 5, so a reach of 19 would end at z 24.
    EXPECT_NEAR(end.z, 5 + before, 1e-3F) << "straight ahead of the cannon";
    Stick(0);
    t.Tick();
    EXPECT_FLOAT_EQ(ray->OffsetRay(), 0) << "released, the reach drops at once";
}

TEST_F(RocketRayTest, SettingTheCurrentStateChangesNothing) {
    ray->On();
    ray->SetState(RocketRayController::States::Unavailable);
    const Vector3 placed = ray->circleReload->position();
    EXPECT_EQ(placed, Vector3(5, 2, 7)) << "two metres ahead of the turret";
    // This moves the turret from z 5 to z 15 in the world, so placing the circle again would put
    // it at z 17 instead of 7.
    owner->turretPoint->SetLocalPosition(Vector3(0, 1, 10));
    ray->SetState(RocketRayController::States::Unavailable);
    EXPECT_EQ(ray->circleReload->position(), placed);
}

TEST_F(RocketRayTest, SwitchingFlipsBetweenOffAndOn) {
    using States = RocketRayController::States;
    // Each of these states must lead to off. The loop therefore ends switched off, and the single
    // call after it must switch the ray on.
    for (States from : {States::Available, States::Unavailable, States::On}) {
        ray->SetState(from);
        ray->SwitchOffOn();
        EXPECT_TRUE(ray->IsStateOff()) << static_cast<int>(from);
        EXPECT_FALSE(ray->gameObject()->activeSelf());
    }
    ray->SwitchOffOn();
    EXPECT_EQ(ray->State(), States::On);
    EXPECT_TRUE(ray->gameObject()->activeSelf());
}

// The same call is made three times with one missing piece added in between: no renderer, a
// renderer without a material, then both. The first two must only log, and the last must write
// both colour properties.
TEST(RayColourTest, AColourNeedsARendererWithAMaterial) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    auto* object = engine::GameObject::Create("Ray");
    auto* ray = object->AddComponent<PrimaryRayController>();
    ray->SetColor(engine::Color::red());
    EXPECT_TRUE(log.Contains("Mesh renderer is null"));
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    ray->SetColor(engine::Color::red());
    EXPECT_TRUE(log.Contains("Mesh material is null"));
    auto material = std::make_unique<engine::Material>("Ray");
    renderer->SetMaterial(material.get());
    ray->SetColor(engine::Color::red());
    EXPECT_EQ(material->GetColor("_Mcolor"), engine::Color::red());
    EXPECT_EQ(material->GetColor("_Bcolor"), engine::Color::red());
}

TEST(PrimaryRayTest, TheRayStopsAtSceneryAndKeepsItsLengthWhenItMeetsNothing) {
    engine::testing::TestEngine t;
    auto* object = engine::GameObject::Create("Ray");
    object->AddComponent<engine::MeshRenderer>();
    auto* strip = object->AddComponent<MeshController>();
    auto* ray = object->AddComponent<PrimaryRayController>();
    ray->meshController = strip;
    ray->SetMaxDistance(30);
    t.Tick(2);
    EXPECT_FLOAT_EQ(strip->Length(), 30);
    EXPECT_FLOAT_EQ(strip->Width(), 1);

    auto* rock = engine::GameObject::Create("Rock");
    // The box is 4 deep around z 12, so its near face lies at 12 - 2 = 10, the length expected
    // below.
    rock->transform()->SetPosition(Vector3(0, 0, 12));
    rock->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4, 4, 4));
    t.Tick(2);
    EXPECT_NEAR(strip->Length(), 10, 1e-3F);
}

}  // namespace
