/*
 * Tests the tank's wheels in a small running engine: ground rays, damping, lines between wheels,
 * steering, track joints and the curve-driven wheel. A test builds terrain with Block, a sleeping
 * tank with MakeTank and its wheels with AddWheel, then calls Wake. The ground tests then tick the
 * engine so the wheels cast, and read the results, while the steering test mostly calls Turn
 * directly. The battle registry opened in SetUp supplies the terrain mask and the local player's
 * id.
 */
#include "game/battle/vehicles/ground/Wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ground/TankController.h"

namespace {

using engine::GameObject;
using engine::LayerMask;
using engine::Vector3;

// A tank of the battle without a spawn: offline, a tank on a view of its own is the owner's copy. Its
// wheels are added while it is inactive, so they measure themselves when it wakes.
class GroundTank : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    TankController* tank = nullptr;

    void SetUp() override {
        // The layers are loaded first, as the terrain mask here and the blocks and tanks later
        // look layers up by name.
        ASSERT_TRUE(engine::ProjectLayers::Load());
        BattleRegistry::Open(GameObject::Create("Battle"), nullptr, 0);
        BattleRegistry::Current().terrainMask = LayerMask::GetMask({"Terrain"});
    }

    // `top` is the centre of the block's upper face, so ground heights read straight from the
    // tests: a top of 0 with a height of 1 puts the object at -0.5.
    static void Block(const char* layer, Vector3 top, Vector3 size) {
        auto* object = GameObject::Create(std::string(layer) + "Block");
        object->SetLayer(LayerMask::NameToLayer(layer));
        object->transform()->SetPosition(top - Vector3(0, size.y / 2, 0));
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
    }

    // Leaves the tank inactive. Wheels and joints are added next, and Wake comes last.
    void MakeTank(bool own, Vector3 position = Vector3::zero()) {
        auto* object = GameObject::Create("Tank");
        object->SetActive(false);
        const int layer = LayerMask::NameToLayer("Player");
        object->SetLayer(layer);
        object->transform()->SetPosition(position);
        if (own)
            object->AddComponent<engine::rooms::NetworkView>()->SetViewID(5);
        tank = object->AddComponent<TankController>();
        tank->data = std::make_shared<TankData>();
        // The steering test makes this tank the local player's or another's by setting myPlayerId
        // to 1 or 2.
        tank->data->playerId = 1;
        // All bits except the tank's own layer, so its rays pass through its own colliders.
        tank->SetHitExceptSelfLayer(~(1 << layer));
    }
    template <class W = Wheel>
    W* AddWheel(const std::string& name, Vector3 local, Wheel::Mode mode = Wheel::Mode::Driven) {
        // The wheel becomes a child of the current tank, so MakeTank has to come first.
        auto* object = GameObject::Create(name, tank->transform());
        object->transform()->SetLocalPosition(local);
        auto* wheel = object->AddComponent<W>();
        // Set while the tank still sleeps, so the mode is in place when the wheel wakes and builds
        // its wrappers.
        wheel->mode = mode;
        return wheel;
    }
    void Wake() { tank->gameObject()->SetActive(true); }
};

// With no renderer a wheel is 0.33 in radius: its ray reaches 1.195 below its centre and it touches within
// 0.545.
TEST_F(GroundTank, AWheelStandsOnlyOnTerrainAndTouchesOnlyWithinItsSuspension) {
    Block("Terrain", Vector3(0, 0, 0), Vector3(10, 1, 10));
    Block("Enemy", Vector3(50, 0, 0), Vector3(10, 1, 10));
    MakeTank(true);
    Wheel* wheel = AddWheel("Wheel_1", Vector3::zero());
    Wake();
    // Every distance below rests on this radius, so the test stops here if it differs.
    ASSERT_FLOAT_EQ(wheel->radius, Wheel::DEFAULT_RADIUS);
    struct Case {
        const char* what;
        Vector3 at;
        bool onGround;
        bool touching;
    };
    for (const Case& c : {Case{"terrain close below", {0, 0.4F, 0}, true, true},
                          Case{"terrain within the ray only", {0, 1.0F, 0}, true, false},
                          Case{"a vehicle close below", {50, 0.4F, 0}, false, true},
                          Case{"a vehicle within the ray only", {50, 1.0F, 0}, false, false},
                          Case{"nothing within the ray", {0, 1.3F, 0}, false, false}}) {
        // The same tank is carried from case to case, so a flag or target left over from the case
        // before would fail the next one.
        tank->transform()->SetPosition(c.at);
        t.Tick();
        EXPECT_EQ(wheel->IsHitGround(), c.onGround) << c.what;
        EXPECT_EQ(wheel->IsTouchedSomething(), c.touching) << c.what;
        Vector3 point;
        Vector3 normal;
        // A touch point needs both: terrain out of the suspension's reach gives none, and neither
        // does a vehicle close below.
        EXPECT_EQ(wheel->TryGetGroundTouchHit(point, normal), c.onGround && c.touching) << c.what;
        // A touching wheel's centre rests a radius and a track's thickness above the surface at 0,
        // 0.33 + 0.065 = 0.395. Otherwise it hangs the suspension's 0.15 below its rest centre.
        const Vector3 expected = c.touching ? Vector3(c.at.x, 0.395F, 0) : c.at - Vector3(0, 0.15F, 0);
        EXPECT_NEAR((wheel->targetPosition - expected).magnitude(), 0, 1e-4F) << c.what;
    }
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// Four wheels over a pit too deep for their rays; between the front and the back pair a ridge rises 0.2 above
// the line between the wheels' end points, or lies 0.5 under it. Each case stands apart from the others.
TEST_F(GroundTank, AGapBetweenTerrainCountsAsGroundWhenALineBetweenWheelsCrossesIt) {
    struct Case {
        const char* what;
        float ridgeTop;
        bool backWheelsCast;
        bool checkBetween;
        bool onGround;
    };
    // Wheel centres stand at 1 and their end points a radius lower, at 0.67. A ridge top at 0.87
    // is thus 0.2 above the line and one at 0.17 is 0.5 below it.
    const Case cases[] = {{"the ridge crosses the line", 0.87F, true, true, true},
                          {"the ridge under the line", 0.17F, true, true, false},
                          {"only when asked", 0.87F, true, false, false},
                          {"the back wheels cast no ray", 0.87F, false, true, false}};
    std::vector<std::vector<engine::Ref<Wheel>>> tanks;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The tanks stand 100 apart and the blocks are 20 wide, so no wheel reaches a neighbour's
        // ground.
        const float x = 100.0F * static_cast<float>(i);
        // The pit's floor is 3 below the wheel centres, well past the ray's 1.195. The ridge
        // covers z from -0.5 to 0.5, clear of the wheels at 2 and -2, so only a line from front to
        // back can meet it.
        Block("Terrain", Vector3(x, -2, 0), Vector3(20, 1, 20));
        Block("Terrain", Vector3(x, cases[i].ridgeTop, 0), Vector3(20, 1, 1));
        MakeTank(true, Vector3(x, 1, 0));
        auto& wheels = tanks.emplace_back();
        for (const auto& [name, local] : {std::pair{"Wheel_FL", Vector3(-1, 0, 2)},
                                          {"Wheel_FR", Vector3(1, 0, 2)},
                                          {"Wheel_BL", Vector3(-1, 0, -2)},
                                          {"Wheel_BR", Vector3(1, 0, -2)}}) {
            Wheel* wheel = AddWheel(name, local);
            wheel->raycastEnabled = local.z > 0 || cases[i].backWheelsCast;
            wheels.emplace_back(wheel);
        }
        Wake();
    }
    t.Tick();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // If one wheel stood by itself, CheckHits would be true without trying a line, and the
        // cases would prove nothing.
        for (const auto& wheel : tanks[i])
            ASSERT_FALSE(wheel->IsHitGround()) << cases[i].what;
        EXPECT_EQ(WheelExtensions::CheckHits(tanks[i], cases[i].checkBetween), cases[i].onGround)
            << cases[i].what;
    }
    EXPECT_FALSE(WheelExtensions::CheckHits({}, true)) << "no wheels";
}

TEST_F(GroundTank, SmallSteeringChangesAreIgnoredAndOtherTanksTurnTheirWheelsSlowly) {
    // Matches the playerId given in MakeTank, which makes this the local player's tank.
    BattleRegistry::Current().myPlayerId = 1;
    MakeTank(true);
    Wheel* own = AddWheel("Wheel_1", Vector3(1, 0, 2), Wheel::Mode::Driving | Wheel::Mode::Turning);
    Wake();
    // The yaw helper below reads through the wrapper, so a missing one has to end the test here.
    ASSERT_NE(own->steeringWrapper, nullptr);
    EXPECT_EQ(own->transform()->parent(), own->steeringWrapper.get());
    EXPECT_EQ(own->steeringWrapper->gameObject()->name(), "SteeringWrapper_Wheel_1");
    auto yaw = [](const Wheel& wheel) { return wheel.steeringWrapper->localRotation().eulerAngles().y; };

    own->Turn(0.009F);
    EXPECT_EQ(own->currentTurnValue, 0) << "a change below 0.01 is ignored";
    own->Turn(0.5F);
    EXPECT_FLOAT_EQ(own->currentTurnValue, 0.5F) << "the local player's wheels turn at once";
    // The yaw is the arcsine of the input times the steering ratio: 30 * 0.3888889 is about 11.67
    // degrees.
    EXPECT_NEAR(yaw(*own), 30 * Wheel::STEERING_RATIO, 1e-3F) << "asin(0.5) is 30 degrees";

    // The same tank as another player's, its wheel back at rest: each call moves it at most 0.05.
    BattleRegistry::Current().myPlayerId = 2;
    t.Tick();
    // Both values go back to rest, as a new input is weighed against the stored one while the
    // wheel moves on from the current one.
    own->currentTurnValue = 0;
    own->storedTurnValue = 0;
    struct Step {
        float input;
        float current;
    };
    // From 0, input 1 moves the wheel to 0.05. Then 0.995 is only 0.005 from the stored 1 and is
    // ignored, 0.9 differs by 0.1 and moves it to 0.1, and -1 brings it back to 0.05.
    for (const Step& step : {Step{1, 0.05F}, Step{0.995F, 0.05F}, Step{0.9F, 0.1F}, Step{-1, 0.05F}}) {
        own->Turn(step.input);
        EXPECT_NEAR(own->currentTurnValue, step.current, 1e-6F) << step.input;
    }
    EXPECT_NEAR(yaw(*own), std::asin(0.05F) * engine::Mathf::Rad2Deg * Wheel::STEERING_RATIO, 1e-3F);
}

TEST_F(GroundTank, EachWheelWrapsTheNearestUnwrappedNumberedTrackJoint) {
    MakeTank(true);
    auto* joints =
        GameObject::Create("Joints", GameObject::Create("Suspension", tank->transform())->transform());
    for (const auto& [name, x] :
         {std::pair{"Joint_1", 0.0F}, {"Joint_2", 2.0F}, {"JointTop", 1.2F}, {"Joint_3", 5.0F}})
        GameObject::Create(name, joints->transform())->transform()->SetLocalPosition(Vector3(x, 0, 0));
    // JointTop, 0.2 away, is the nearest by place, but Joint_1 and Joint_2, each 1 away, are the
    // nearest that count.
    Wheel* first = AddWheel("Wheel_1", Vector3(1, 0, 0));
    Wheel* second = AddWheel("Wheel_2", Vector3(1.5F, 0, 0));
    // Joint_3 is 9 away and Joint_1 only 4, yet Joint_3 is the one left. The expected pairs
    // therefore depend on the wheels choosing in the order they were added.
    Wheel* third = AddWheel("Wheel_3", Vector3(-4, 0, 0));
    Wake();
    ASSERT_TRUE(first->hasCaterpillars && second->hasCaterpillars && third->hasCaterpillars);
    EXPECT_EQ(first->caterpillarJointWrapper->gameObject()->name(), "JointWrapper_Joint_1")
        << "of two as near the first stays; a name without a final digit is no joint";
    EXPECT_EQ(second->caterpillarJointWrapper->gameObject()->name(), "JointWrapper_Joint_2")
        << "a wrapper and the joint it holds are taken no more";
    EXPECT_EQ(third->caterpillarJointWrapper->gameObject()->name(), "JointWrapper_Joint_3");
    EXPECT_EQ(first->caterpillarJointWrapper->parent(), joints->transform());
    EXPECT_EQ(first->caterpillarJointWrapper->position(), first->transform()->position());
    // The wrapper stands at the wheel's x of 1 and the joint stays at 0, hence -1 inside the
    // wrapper.
    EXPECT_EQ(tank->transform()->Find("Suspension/Joints/JointWrapper_Joint_1/Joint_1")->localPosition(),
              Vector3(-1, 0, 0))
        << "the joint keeps its place in the world";
}

TEST_F(GroundTank, ASmartWheelsMutationLevelScalesItsRay) {
    Block("Terrain", Vector3(0, 0, 0), Vector3(10, 1, 10));
    MakeTank(true, Vector3(0, 0.4F, 0));
    auto* wheel = AddWheel<SmartWheelCV>("Wheel_1", Vector3::zero());
    Wake();
    struct Case {
        float level;
        bool onGround;
        bool error;
    };
    // The terrain is 0.4 below the centre. A level of 0.2 leaves 0.239 of the 1.195 ray, too
    // short; 0.5 leaves 0.5975, enough; 1.5 is out of range, so the full ray is used and the error
    // logged.
    for (const Case& c :
         {Case{0, false, false}, Case{0.2F, false, false}, Case{0.5F, true, false}, Case{1.5F, true, true}}) {
        // Cleared for each case, so an error counts only for the level that raised it.
        log.Clear();
        wheel->mutationLevel = c.level;
        t.Tick();
        EXPECT_EQ(wheel->IsHitGround(), c.onGround) << c.level;
        EXPECT_EQ(log.Contains(engine::LogType::Error, "Uncorrect mutation curve in Wheel_1"), c.error)
            << c.level;
    }
    wheel->mutationOverTimeWithoutGroun.keys = {{0, 1}, {2, 0}};
    // The curve falls from 1 to 0 over 2 seconds, so 1.5 seconds without ground gives 1 - 1.5 / 2
    // = 0.25.
    SmartWheelCVExtensions::ReloadMutationLevel({engine::Ref<SmartWheelCV>(wheel)}, 1.5F);
    EXPECT_FLOAT_EQ(wheel->mutationLevel, 0.25F);
}

// Registered again under the cinder title, whose tanks find ground their own way.
class WheelUnderCinderVale : public GroundTank {};

// At this height a wheel touches terrain in the first test's setting; here three ticks leave its
// flags and target untouched.
TEST_F(WheelUnderCinderVale, WheelsCastNoRay) {
    Block("Terrain", Vector3(0, 0, 0), Vector3(10, 1, 10));
    MakeTank(true, Vector3(0, 0.4F, 0));
    Wheel* wheel = AddWheel("Wheel_1", Vector3::zero());
    Wake();
    t.Tick(3);
    EXPECT_FALSE(wheel->IsHitGround());
    EXPECT_FALSE(wheel->IsTouchedSomething());
    EXPECT_EQ(wheel->targetPosition, Vector3::zero());
}

}  // namespace
