/*
 * Raises a drone's kill and removal events by hand and follows its crash part through the three
 * ways it can end: after a kill, along with an unharmed drone, and before the drone. Each test
 * looks at the handlers left on the drone and at the explosions taken from the effect pool. Time
 * moves only by explicit ticks, so the checks can sit just before and just after the clip's end.
 */
#include "game/battle/vehicles/weapons/DroneCrashAnimation.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/Drone.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float CLIP_LENGTH = 1.5F;

// A bare drone with a crash part 2 m above it; the kill and the removal are raised by hand.
class DroneCrashAnimationTest : public ::testing::Test {
protected:
    // Declared first because members are built in order, and the game objects created below need
    // the engine.
    engine::testing::TestEngine t;
    engine::testing::TempContent content;
    engine::testing::LogCapture log;
    engine::GameObject* droneObject = engine::GameObject::Create("Boat_drone_1_1050");
    Drone::Drone* drone = droneObject->AddComponent<Drone::Drone>();
    Drone::DroneCrashAnimation* crash = nullptr;
    engine::Animator* animator = nullptr;
    const engine::Template* boom = nullptr;

    void SetUp() override {
        // The pool has to exist before the first explosion, and Explosions counts the children of
        // its parent object.
        engine::GameObject::Create("EffectPool")->AddComponent<EffectPoolDispatcher>();
        content.Write(
            "resources/Effects/Boom.json",
            R"({"name": "Boom", "components": [{"type": "ParticleSystem", "fields": {"loop": false}}]})");
        boom = engine::Resources::Load<engine::Template>("Effects/Boom");
        ASSERT_NE(boom, nullptr);
        drone->networkPropertyName = "drone_1_1050";
        droneObject->transform()->SetPositionAndRotation(Vector3(5, 1, 7), Quaternion::Euler(0, 90, 0));

        engine::GameObject* part = engine::GameObject::Create("Crash");
        // Inactive while it is put together, so that Awake runs at SetActive(true), when the
        // parent drone and the animator are both in place.
        part->SetActive(false);
        part->transform()->SetParent(droneObject->transform(), false);
        part->transform()->SetLocalPosition(Vector3(0, 2, 0));
        animator = part->AddComponent<engine::Animator>();
        animator->layers = {{"Base", {"Crash", CLIP_LENGTH, false, {}}}};
        crash = part->AddComponent<Drone::DroneCrashAnimation>();
        crash->animator = animator;
        part->SetActive(true);
    }

    int Explosions() const { return EffectPoolDispatcher::GetEffectsParent()->childCount(); }
    // Two while the part listens, one for each event, and 0 once it has let go.
    size_t Handlers() const { return drone->KillEvent.Count() + drone->DestroyEvent.Count(); }
};

TEST_F(DroneCrashAnimationTest, AKilledDronesCrashOutlivesItAtItsPoseAndExplodesAfterItsClip) {
    EXPECT_FALSE(animator->enabled()) << "still until the kill";
    EXPECT_EQ(Handlers(), 2u);
    engine::Ref<engine::GameObject> part(crash->gameObject());

    drone->KillEvent(boom);
    // The second kill comes while the part is already crashing and must not schedule another
    // explosion.
    drone->KillEvent(boom);
    EXPECT_EQ(part->transform()->parent(), nullptr) << "at the scene root";
    // The part hung at (5, 3, 7), 2 m above the drone, and has moved to the drone's own position.
    EXPECT_EQ(part->transform()->position(), Vector3(5, 1, 7));
    EXPECT_TRUE(part->transform()->rotation() == Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(animator->enabled());
    // The order of a real removal: the event first, while the handlers can still be taken off,
    // then the object.
    drone->DestroyEvent();
    EXPECT_EQ(Handlers(), 0u);
    engine::Object::Destroy(droneObject);

    // 1.4 s into a clip of 1.5 s nothing has exploded; the next 0.2 s pass the end.
    t.TickSeconds(CLIP_LENGTH - 0.1F);
    ASSERT_TRUE(part) << "outlives the drone";
    EXPECT_EQ(Explosions(), 0);
    t.TickSeconds(0.2F);
    EXPECT_FALSE(part) << "removes itself";
    ASSERT_EQ(Explosions(), 1) << "one fall for two kills";
    const engine::Transform* effect = EffectPoolDispatcher::GetEffectsParent()->GetChild(0);
    EXPECT_EQ(effect->position(), Vector3(5, 1, 7));
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains("[DroneCrashAnimation] drone_1_1050 crashed.")) << log.Text();
}

TEST_F(DroneCrashAnimationTest, ADroneRemovedWithoutAKillTakesItsCrashPartAlongAndLeavesNoHandler) {
    engine::Ref<engine::GameObject> part(crash->gameObject());
    drone->DestroyEvent();
    EXPECT_EQ(Handlers(), 0u);
    engine::Object::Destroy(droneObject);
    // Twice the clip's length, so an explosion scheduled by mistake would have shown by now.
    t.TickSeconds(CLIP_LENGTH * 2);
    EXPECT_FALSE(part);
    EXPECT_EQ(Explosions(), 0);
    EXPECT_FALSE(log.Contains("crashed")) << log.Text();
}

TEST_F(DroneCrashAnimationTest, ACrashPartDestroyedFirstStopsListening) {
    engine::Object::Destroy(crash->gameObject());
    // Lets the destruction take effect, and with it OnDestroy, which unsubscribes.
    t.Tick();
    EXPECT_EQ(Handlers(), 0u);
    drone->KillEvent(boom);
    t.TickSeconds(CLIP_LENGTH * 2);
    EXPECT_EQ(Explosions(), 0);
}

}  // namespace
