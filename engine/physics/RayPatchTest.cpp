#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BulletWorld.h"

namespace engine {
namespace {

// Writes down the bodies a walk of the broadphase meets, in order.
class Recorder final : public btBroadphaseRayCallback {
public:
    Recorder(const btVector3& from, const btVector3& to) {
        const btVector3 along = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = along[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / along[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1 : 0;
        }
        m_lambda_max = along.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        met.push_back(proxy);
        return true;
    }
    std::vector<const btBroadphaseProxy*> met;
};

// Boxes strewn over a field, some of them moving from step to step (in the tree of moving bodies), the
// others still (passed to the tree of still ones), with a flat ground under them.
class Field {
public:
    Field() {
        std::uniform_real_distribution<float> place(-30, 30);
        std::uniform_real_distribution<float> size(0.3F, 4);
        ground = std::make_unique<btBoxShape>(btVector3(40, 1, 40));
        Add(*ground, btVector3(0, -1, 0));
        for (int i = 0; i < 120; ++i) {
            shapes.push_back(
                std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random))));
            Add(*shapes.back(), btVector3(place(random), 0.5F * size(random), place(random)));
        }
        // A body at rest keeps its box, and passes into the tree of still leaves.
        world.world.setForceUpdateAllAabbs(false);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (i % 5 != 1)
                objects[i]->setActivationState(ISLAND_SLEEPING);
        }
        for (int i = 0; i < 4; ++i)
            world.world.performDiscreteCollisionDetection();
    }
    ~Field() {
        for (auto& object : objects)
            world.world.removeCollisionObject(object.get());
    }

    void Add(btCollisionShape& shape, const btVector3& at) {
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(&shape);
        objects.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.world.addCollisionObject(objects.back().get());
    }

    // Moves every fifth box a little, as a step moves the bodies.
    void Step() {
        std::uniform_real_distribution<float> nudge(-0.5F, 0.5F);
        for (std::size_t i = 1; i < objects.size(); i += 5) {
            btTransform& pose = objects[i]->getWorldTransform();
            pose.setOrigin(pose.getOrigin() + btVector3(nudge(random), 0, nudge(random)));
            world.world.updateSingleAabb(objects[i].get());
        }
        world.world.performDiscreteCollisionDetection();
        world.patch.known = false;
    }

    std::mt19937 random{11};
    SceneWorld world{0, nullptr};
    std::unique_ptr<btBoxShape> ground;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

// Short casts about one place, as a vehicle's wheels make them, then about another, step after step: each
// meets through its patch the bodies Bullet's walk of the trees meets, in the same order.
TEST(RayPatchTest, ShortCastsMeetWhatTheTreeWalkMeetsInItsOrder) {
    Field field;
    std::uniform_real_distribution<float> place(-28, 28);
    std::uniform_real_distribution<float> wheel(-3.5F, 3.5F);
    std::uniform_real_distribution<float> tilt(-0.3F, 0.3F);
    std::size_t met = 0;
    for (int step = 0; step < 40; ++step) {
        for (int vehicle = 0; vehicle < 6; ++vehicle) {
            const btVector3 centre(place(field.random), 1.5F, place(field.random));
            for (int i = 0; i < 8; ++i) {
                const btVector3 from = centre + btVector3(wheel(field.random), 0, wheel(field.random));
                const btVector3 to = from + btVector3(tilt(field.random), -2.2F, tilt(field.random));
                Recorder tree(from, to);
                field.world.broadphase.rayTest(from, to, tree);
                Recorder patch(from, to);
                WalkRay(field.world, from, to, patch);
                ASSERT_EQ(patch.met, tree.met)
                    << "step " << step << ", vehicle " << vehicle << ", wheel " << i;
                met += tree.met.size();
            }
        }
        field.Step();
    }
    EXPECT_GT(met, 40U * 6 * 8) << "every cast meets the ground's box, some the boxes' too";
    EXPECT_GT(field.world.broadphase.m_sets[0].m_leaves, 0);
    EXPECT_GT(field.world.broadphase.m_sets[1].m_leaves, 0);
}

// A long cast walks the trees itself: the same bodies in the same order.
TEST(RayPatchTest, LongCastsWalkTheTrees) {
    Field field;
    const btVector3 from(-35, 2, -20);
    const btVector3 to(35, 0.5F, 25);
    Recorder tree(from, to);
    field.world.broadphase.rayTest(from, to, tree);
    Recorder walked(from, to);
    WalkRay(field.world, from, to, walked);
    EXPECT_EQ(walked.met, tree.met);
    EXPECT_FALSE(field.world.patch.known);
}

}  // namespace
}  // namespace engine
