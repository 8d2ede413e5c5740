/*
 * Runs the sinking part in a simulated scene with 0.02 s frames, moving bodies in and out of the
 * sensor by setting their positions. The tests read the depth, the contact count, the flags and
 * the number of pooled splashes. They cover a descent and rise followed by a second descent, a
 * body that must not count, and a descent whose cause leaves early.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/props/DescendingObject.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A barrier at the origin: a 2-unit-high part that is a body of its own, and beside it the sensor, a trigger
// box that holds the part. It sinks 1.4 units at 3 a second, about 24 frames of 0.02 s. The splash loops, so
// the pool makes a copy for each showing and its copies count the splashes.
class DescendingObjectTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.02};
    std::unique_ptr<engine::Template> splash = engine::Template::Parse(
        "Splash", R"({"name": "Splash", "components": [{"type": "ParticleSystem"}]})");
    DescendingObject* barrier = nullptr;
    engine::Transform* part = nullptr;
    engine::Collider* ship = nullptr;
    engine::Collider* raft = nullptr;

    void SetUp() override {
        GameObject::Create("EffectPool")->AddComponent<EffectPoolDispatcher>();
        GameObject* root = GameObject::Create("Barrier");
        GameObject* moving = GameObject::Create("Part", root->transform());
        moving->AddComponent<engine::MeshRenderer>()->SetMeshBounds(
            engine::Bounds(Vector3(), Vector3(2, 2, 2)));
        moving->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 2, 2));
        // A rigid body of its own gets the part past the first test in Counts, so that only the
        // check on the parent keeps it out.
        moving->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        part = moving->transform();
        GameObject* point = GameObject::Create("SplashPoint", root->transform());
        point->transform()->SetPosition(Vector3(0, 0.5F, 0));

        GameObject* sensor = GameObject::Create("Sensor", root->transform());
        // Inactive while it is put together, so that Awake finds moveablePart already set.
        sensor->SetActive(false);
        auto* box = sensor->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(4, 4, 4));
        box->SetIsTrigger(true);
        barrier = sensor->AddComponent<DescendingObject>();
        barrier->moveablePart = part;
        barrier->particleEffectPrefab = splash.get();
        barrier->particleEffectPoint = point->transform();
        sensor->SetActive(true);

        ship = Body("Ship", true);
        raft = Body("Raft", false);
        t.Tick();
    }

    static engine::Collider* Body(const char* name, bool rigid) {
        GameObject* object = GameObject::Create(name);
        // Far outside the sensor, which reaches 2 units from the origin on each axis.
        object->transform()->SetPosition(Vector3(0, 0, 40));
        if (rigid)
            object->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return object->AddComponent<engine::SphereCollider>();
    }
    static int Splashes() {
        engine::Transform* effects = EffectPoolDispatcher::GetEffectsParent();
        // A missing effects parent gives -1, which the tests can tell from a pool with no splash
        // yet.
        return effects ? effects->childCount() : -1;
    }
    float Depth() const { return -part->position().y; }
};

TEST_F(DescendingObjectTest, AShipSinksThePartWithOneSplashAndItRisesOnceTheShipIsGone) {
    EXPECT_FLOAT_EQ(barrier->bounds.size().y, 2);
    // Off centre, but inside the sensor's half width of 2.
    ship->transform()->SetPosition(Vector3(1.5F, 0, 0));
    t.Tick(2);
    EXPECT_EQ(barrier->collisionsCount, 1) << "its own part does not count";
    EXPECT_GT(Depth(), 0);
    EXPECT_LE(Depth(), 2 * 3 * 0.02F + 1e-5F) << "at most 3 units a second, from the frame it came in";
    // At 0.06 a frame, 40 frames allow 2.4 units, well over the 1.4 needed.
    t.Tick(40);
    EXPECT_TRUE(barrier->isHidden);
    EXPECT_NEAR(Depth(), 1.4F, 1e-5F);
    EXPECT_EQ(Splashes(), 1);
    // Hide still runs in these frames; isEffectPlayed keeps it from splashing again.
    t.Tick(20);
    EXPECT_EQ(Splashes(), 1) << "one splash a descent, however long the ship stays";

    ship->transform()->SetPosition(Vector3(0, 0, 40));
    t.Tick(40);
    EXPECT_FALSE(barrier->isHidden);
    EXPECT_NEAR(Depth(), 0, 1e-5F);
    ship->transform()->SetPosition(Vector3(1.5F, 0, 0));
    t.Tick(40);
    EXPECT_TRUE(barrier->isHidden);
    EXPECT_EQ(Splashes(), 2) << "the second descent splashes again";
}

TEST_F(DescendingObjectTest, AnObjectWithoutARigidBodyLeavesThePartWhereItIs) {
    // The same place that sinks the part for the ship, so the missing rigid body makes the
    // difference.
    raft->transform()->SetPosition(Vector3(1.5F, 0, 0));
    t.Tick(20);
    EXPECT_EQ(barrier->collisionsCount, 0);
    EXPECT_FLOAT_EQ(Depth(), 0);
    EXPECT_EQ(Splashes(), 0);
}

TEST_F(DescendingObjectTest, ADescentOnceStartedRunsToItsEndAndTheRiseFollowsInTheSameFrame) {
    ship->transform()->SetPosition(Vector3(1.5F, 0, 0));
    // Five frames cover at most 0.3 of the 1.4 units, so the ship leaves in mid-descent.
    t.Tick(5);
    ship->transform()->SetPosition(Vector3(0, 0, 40));
    t.Tick(2);
    EXPECT_EQ(barrier->collisionsCount, 0);
    // Taken once the count is zero, so further sinking is the descent finishing by itself.
    const float left = Depth();
    t.Tick(3);
    EXPECT_GT(Depth(), left) << "still going down";
    ASSERT_TRUE(t.TickUntil([&] { return barrier->isEffectPlayed; }, 40));
    // Update runs Hide and then Show in this frame, so one step of 0.06 up leaves about 1.34.
    EXPECT_LT(Depth(), 1.4F) << "already rising in the frame it arrived";
    // During the rise isHidden clears only when the part is back at its start.
    ASSERT_TRUE(t.TickUntil([&] { return !barrier->isHidden; }, 40));
    EXPECT_NEAR(Depth(), 0, 1e-5F);
}

}  // namespace
