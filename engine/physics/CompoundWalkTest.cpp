#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BulletWorld.h"

namespace engine {
namespace {

// A world of compound bodies on Bullet's own collision algorithms, or with the world's walk of compounds.
class Bodies {
public:
    explicit Bodies(bool walk) {
        if (walk) {
            dispatcher_.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &compounds_);
            dispatcher_.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &compound_);
            dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &swapped_);
        }
        world_.setGravity(btVector3(0, -9.81F, 0));
        // A hull with a tree of its children, made first so that it walks its pairs.
        Add(Hull(true), 5, btVector3(-12, 1.5F, 0), btQuaternion(0.1F, 0.2F, 0.05F));
        // The sea bed: a compound of one box, moved and turned within it.
        auto bed = std::make_unique<btCompoundShape>(false, 1);
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(40, 1, 40)));
        bed->addChildShape(btTransform(btQuaternion(0, 0, 0.01F), btVector3(0.5F, -1, 0.25F)), shapes_.back().get());
        shapes_.push_back(std::move(bed));
        Add(shapes_.back().get(), 0, btVector3(0, 0, 0), btQuaternion::getIdentity());
        // A plain box beside it, higher.
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(4, 0.5F, 4)));
        Add(shapes_.back().get(), 0, btVector3(20, 1, 0), btQuaternion(0, 0.1F, 0));
        // Hulls of boxes on the sea bed, on the box, and one on another, turning as they fall.
        Add(Hull(false), 5, btVector3(0, 1.2F, 0), btQuaternion(0.3F, 0.05F, 0.1F));
        Add(Hull(false), 5, btVector3(0.4F, 4, 0.8F), btQuaternion(-0.4F, 0.2F, 0.3F));
        Add(Hull(false), 5, btVector3(20, 3, 0.5F), btQuaternion(1.2F, 0.1F, -0.2F));
        bodies_.back()->setAngularVelocity(btVector3(0, 3, 1));
        bodies_[4]->setLinearVelocity(btVector3(0, 0, 2));
    }
    Bodies(const Bodies&) = delete;
    Bodies& operator=(const Bodies&) = delete;
    ~Bodies() {
        for (auto& body : bodies_)
            world_.removeRigidBody(body.get());
    }

    void Step() { world_.stepSimulation(0.02F, 0, 0.02F); }

    // Every body's pose and velocities and every contact point, as bits, in the world's order.
    std::vector<std::uint32_t> State() const {
        std::vector<std::uint32_t> state;
        const auto add = [&state](const btVector3& v) {
            std::array<std::uint32_t, 3> bits{};
            std::memcpy(bits.data(), v.m_floats, sizeof bits);
            state.insert(state.end(), bits.begin(), bits.end());
        };
        for (const auto& body : bodies_) {
            const btTransform& pose = body->getWorldTransform();
            add(pose.getOrigin());
            for (int r = 0; r < 3; ++r)
                add(pose.getBasis()[r]);
            add(body->getLinearVelocity());
            add(body->getAngularVelocity());
        }
        const btCollisionDispatcher& dispatcher = dispatcher_;
        state.push_back(static_cast<std::uint32_t>(dispatcher.getNumManifolds()));
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            state.push_back(static_cast<std::uint32_t>(manifold->getNumContacts()));
            for (int i = 0; i < manifold->getNumContacts(); ++i) {
                const btManifoldPoint& point = manifold->getContactPoint(i);
                add(point.m_localPointA);
                add(point.m_positionWorldOnB);
                add(point.m_normalWorldOnB);
                add(btVector3(point.m_distance1, point.m_appliedImpulse, point.m_appliedImpulseLateral1));
                state.insert(state.end(), {static_cast<std::uint32_t>(point.m_lifeTime),
                                           static_cast<std::uint32_t>(point.m_index0),
                                           static_cast<std::uint32_t>(point.m_index1),
                                           static_cast<std::uint32_t>(point.m_partId0),
                                           static_cast<std::uint32_t>(point.m_partId1)});
            }
        }
        return state;
    }

    int Contacts() const {
        int count = 0;
        for (int m = 0; m < dispatcher_.getNumManifolds(); ++m)
            count += dispatcher_.getManifoldByIndexInternal(m)->getNumContacts();
        return count;
    }

private:
    btCollisionShape* Hull(bool tree) {
        auto hull = std::make_unique<btCompoundShape>(tree, 3);
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(1, 0.4F, 2.5F)));
        hull->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0)), shapes_.back().get());
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.3F, 0.5F, 1.5F)));
        hull->addChildShape(btTransform(btQuaternion(0, 0.1F, 0), btVector3(0, -0.6F, 0.5F)), shapes_.back().get());
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.6F, 0.6F, 0.6F)));
        hull->addChildShape(btTransform(btQuaternion(0.2F, 0, 0), btVector3(0, 0.8F, -1.2F)), shapes_.back().get());
        shapes_.push_back(std::move(hull));
        return shapes_.back().get();
    }

    void Add(btCollisionShape* shape, float mass, const btVector3& at, const btQuaternion& turn) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(turn, at);
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_.addRigidBody(bodies_.back().get());
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    CompoundWalk::CreateFunc compounds_{
        false, configuration_.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE)};
    CompoundWalk::CreateFunc compound_{false, nullptr};
    CompoundWalk::CreateFunc swapped_{true, nullptr};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// Hulls of boxes landing on a one-box compound, on a plain box and on each other, one of them with a tree of
// its children, step by the world's walk of compounds to the same poses, velocities and contact points (their
// places, impulses, ages and parts) to the bit as by Bullet's own, step after step as their children come to
// touch, rest and part.
TEST(CompoundWalkTest, CompoundsStepAsBulletsOwnWalkMakesThemToTheBit) {
    Bodies bullets(false);
    Bodies walked(true);
    int most = 0;
    for (int step = 0; step < 200; ++step) {
        bullets.Step();
        walked.Step();
        ASSERT_EQ(bullets.State(), walked.State()) << "step " << step;
        most = std::max(most, bullets.Contacts());
    }
    EXPECT_GT(most, 8) << "the hulls touched";
}

}  // namespace
}  // namespace engine
