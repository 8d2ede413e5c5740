#include "engine/physics/PhysicsWorlds.h"

#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Document.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

BoxCollider* Ground() {
    GameObject* object = GameObject::Create("Ground");
    object->transform()->SetPosition(Vector3(0, -0.5F, 0));
    BoxCollider* box = object->AddComponent<BoxCollider>();
    box->SetSize(Vector3(100, 1, 100));
    return box;
}

Rigidbody* Ball(const std::string& name, Vector3 position, float radius = 0.5F) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    object->AddComponent<SphereCollider>()->SetRadius(radius);
    return object->AddComponent<Rigidbody>();
}

// Counts the fixed steps it sees and where its body stood at each.
class StepCounter final : public Script {
public:
    void FixedUpdate() override {
        ++steps;
        if (Rigidbody* body = GetComponent<Rigidbody>())
            heights.push_back(body->position().y);
    }
    int steps = 0;
    std::vector<float> heights;
};

TEST(PhysicsWorldTest, FixedStepsRunPerFrameAsTimeAsksAndCatchUpIsBounded) {
    testing::TestEngine t(0.05);
    Rigidbody* ball = Ball("Ball", Vector3(0, 10, 0));
    auto* counter = ball->gameObject()->AddComponent<StepCounter>();
    t.Tick();
    EXPECT_EQ(counter->steps, 2) << "a frame of 0.05 s holds two steps of 0.02 s";
    t.Tick();
    EXPECT_EQ(counter->steps, 5) << "the remainder carries over";
    ASSERT_EQ(counter->heights.size(), 5U);
    EXPECT_LT(counter->heights[4], counter->heights[1]) << "the body fell between FixedUpdates";

    // A stalled frame of ten seconds is clamped to the longest frame (a third of a second).
    t.SetFrameSeconds(10);
    t.Tick();
    EXPECT_LE(counter->steps, 5 + 17);
    EXPECT_GE(counter->steps, 5 + 16);
}

TEST(PhysicsWorldTest, AFallingBodySettlesOnTheGround) {
    testing::TestEngine t(0.02);
    Ground();
    Rigidbody* ball = Ball("Ball", Vector3(0, 5, 0));
    t.Tick(200);
    EXPECT_NEAR(ball->position().y, 0.5F, 0.05F);
    EXPECT_LT(ball->velocity().magnitude(), 0.05F);
}

TEST(PhysicsWorldTest, LayersThatIgnoreEachOtherPassThrough) {
    testing::TestEngine t(0.02);
    BoxCollider* ground = Ground();
    ground->gameObject()->SetLayer(8);
    Rigidbody* ball = Ball("Ball", Vector3(0, 2, 0));
    ball->gameObject()->SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    t.Tick(100);
    EXPECT_LT(ball->position().y, -1) << "fell through the ground";
}

// Which colliders take part is read again only after something has switched since the last sync: each
// switch counts at the next step, after steps in which nothing changed, on its own and under a body.
TEST(PhysicsWorldTest, AColliderSwitchedOffOrOnBetweenStepsCountsAtTheNextStep) {
    struct Case {
        const char* label;
        std::function<void(BoxCollider&, bool)> turn;
    };
    const std::vector<Case> cases = {
        {"its switch", [](BoxCollider& box, bool on) { box.SetEnabled(on); }},
        {"its object", [](BoxCollider& box, bool on) { box.gameObject()->SetActive(on); }},
        {"its parent", [](BoxCollider& box, bool on) { box.transform()->parent()->gameObject()->SetActive(on); }},
        {"a trigger", [](BoxCollider& box, bool on) { box.SetIsTrigger(!on); }},
    };
    for (const Case& c : cases) {
        for (const bool underBody : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (underBody ? ", under a body" : ", alone"));
            testing::TestEngine t(0.02);
            Ground();
            GameObject* holder = GameObject::Create("Holder");
            holder->transform()->SetPosition(Vector3(0, 2, 0));
            if (underBody)
                holder->AddComponent<Rigidbody>()->SetIsKinematic(true);
            GameObject* platform = GameObject::Create("Platform");
            platform->transform()->SetParent(holder->transform(), false);
            BoxCollider* box = platform->AddComponent<BoxCollider>();
            box->SetSize(Vector3(4, 1, 4));
            Rigidbody* ball = Ball("Ball", Vector3(0, 5, 0));
            t.Tick(100);
            EXPECT_NEAR(ball->position().y, 3, 0.05F) << "rests on the platform";
            c.turn(*box, false);
            t.Tick(100);
            EXPECT_NEAR(ball->position().y, 0.5F, 0.05F) << "fell through onto the ground";
            c.turn(*box, true);
            ball->transform()->SetPosition(Vector3(0, 5, 0));
            t.Tick(100);
            EXPECT_NEAR(ball->position().y, 3, 0.05F) << "rests on the platform again";
        }
    }
}

// The step pushes and pulls the bodies that move as they now stand: a body whose motion changes, that leaves the
// world and comes back, a fixed collider given a body of its own, or a body made, between two steps, is stepped
// as it is at the second, beside one that stays dynamic throughout.
TEST(PhysicsWorldTest, ABodyThatChangesItsMotionBetweenStepsIsSteppedAsItNowIs) {
    struct Case {
        const char* label;
        // What changes, and whose object is then watched.
        std::function<GameObject*(Rigidbody& ball, GameObject& crate)> change;
        bool falls;
    };
    const std::vector<Case> cases = {
        {"made kinematic",
         [](Rigidbody& ball, GameObject&) {
             ball.SetIsKinematic(true);
             return ball.gameObject();
         },
         false},
        {"made kinematic and dynamic again",
         [](Rigidbody& ball, GameObject&) {
             ball.SetIsKinematic(true);
             ball.SetIsKinematic(false);
             return ball.gameObject();
         },
         true},
        {"its object switched off",
         [](Rigidbody& ball, GameObject&) {
             ball.gameObject()->SetActive(false);
             return ball.gameObject();
         },
         false},
        {"its object switched off and on",
         [](Rigidbody& ball, GameObject&) {
             ball.gameObject()->SetActive(false);
             ball.gameObject()->SetActive(true);
             return ball.gameObject();
         },
         true},
        {"its body destroyed",
         [](Rigidbody& ball, GameObject&) {
             Object::Destroy(&ball);
             return ball.gameObject();
         },
         false},
        {"a fixed collider given a body",
         [](Rigidbody&, GameObject& crate) {
             crate.AddComponent<Rigidbody>();
             return &crate;
         },
         true},
        {"a fixed collider left as it is", [](Rigidbody&, GameObject& crate) { return &crate; }, false},
        {"a body made", [](Rigidbody&, GameObject&) { return Ball("New", Vector3(6, 10, 0))->gameObject(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::TestEngine t(0.02);
        Ground();
        Rigidbody* other = Ball("Other", Vector3(3, 10, 0));
        Rigidbody* ball = Ball("Ball", Vector3(0, 10, 0));
        GameObject* crate = GameObject::Create("Crate");
        crate->transform()->SetPosition(Vector3(-3, 10, 0));
        crate->AddComponent<BoxCollider>();
        t.Tick(5);
        GameObject* watched = c.change(*ball, *crate);
        t.Tick();
        const float at = watched->transform()->position().y;
        const float otherAt = other->position().y;
        t.Tick(10);
        EXPECT_EQ(watched->transform()->position().y < at, c.falls);
        EXPECT_LT(other->position().y, otherAt) << "the other body falls on";
    }
}

TEST(PhysicsWorldTest, AKinematicBodyFollowsItsTransformAndPushesOthers) {
    testing::TestEngine t(0.02);
    Ground();
    GameObject* pusher = GameObject::Create("Pusher");
    pusher->transform()->SetPosition(Vector3(-3, 0.5F, 0));
    pusher->AddComponent<BoxCollider>();
    Rigidbody* kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    Rigidbody* ball = Ball("Ball", Vector3(0, 0.5F, 0));
    t.Tick(10);
    EXPECT_NEAR(pusher->transform()->position().y, 0.5F, 1e-6F) << "gravity leaves it alone";
    for (int i = 0; i < 100; ++i) {
        pusher->transform()->SetPosition(pusher->transform()->position() + Vector3(0.05F, 0, 0));
        t.Tick();
    }
    EXPECT_GT(ball->position().x, 1.0F) << "pushed along";
    EXPECT_NEAR(pusher->transform()->position().x, 2, 1e-3F);
}

// A kinematic body's velocities after each step are those Bullet makes of its pose at the step before and its
// pose now, to the bit, whether the two turns are those of the step before (its spin then kept) or not.
TEST(PhysicsWorldTest, AKinematicBodysVelocitiesAreBulletsOwnWhetherItsTurnStandsOrChanges) {
    testing::TestEngine t(0.02);
    GameObject* raft = GameObject::Create("Raft");
    raft->transform()->SetPositionAndRotation(Vector3(1, 0, 2), Quaternion::Euler(5, 30, 0));
    raft->AddComponent<BoxCollider>();
    raft->AddComponent<Rigidbody>()->SetIsKinematic(true);
    t.Tick();
    btRigidBody* body = PhysicsWorlds::Of(t.engine()).Synced().entries.front()->body.get();
    ASSERT_NE(body, nullptr);
    const btTransform now = body->getWorldTransform();
    // Where the body stood as the step began: the same turn for steps on end, then another.
    const float headings[] = {10, 10, 10, 37.5F, -20, -20, 30, 30, 10};
    btBoxShape probeShape(btVector3(0.5F, 0.5F, 0.5F));
    for (std::size_t i = 0; i < std::size(headings); ++i) {
        btQuaternion turn;
        turn.setEulerZYX(0, headings[i] * SIMD_RADS_PER_DEG, 0.1F);
        const btTransform before(turn, now.getOrigin() - btVector3(0.1F * static_cast<float>(i), 0, 0));
        body->setInterpolationWorldTransform(before);
        t.Tick();
        btRigidBody probe(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &probeShape));
        probe.setWorldTransform(now);
        probe.setInterpolationWorldTransform(before);
        probe.saveKinematicState(static_cast<btScalar>(t.engine().TimeNow().fixedDeltaTime));
        // To the bit: a signed zero counts.
        const auto bits = [](const btVector3& v) {
            std::array<std::uint32_t, 3> out{};
            std::memcpy(out.data(), v.m_floats, sizeof out);
            return out;
        };
        EXPECT_NE(probe.getAngularVelocity().length2(), 0) << i;
        EXPECT_EQ(bits(body->getAngularVelocity()), bits(probe.getAngularVelocity())) << i;
        EXPECT_EQ(bits(body->getLinearVelocity()), bits(probe.getLinearVelocity())) << i;
        EXPECT_EQ(bits(body->getInterpolationAngularVelocity()), bits(probe.getInterpolationAngularVelocity()))
            << i;
        EXPECT_EQ(bits(body->getInterpolationWorldTransform().getOrigin()), bits(now.getOrigin())) << i;
    }
}

// A fast body's swept ball and motion threshold follow its shape's size about its origin as it stands at each
// step: its leaves moved within it, a leaf resized, or nothing changed.
TEST(PhysicsWorldTest, AFastBodysSweptBallFollowsItsShapesSize) {
    testing::TestEngine t(0.02);
    GameObject* hull = GameObject::Create("Hull");
    hull->transform()->SetPosition(Vector3(0, 50, 0));
    hull->AddComponent<BoxCollider>()->SetSize(Vector3(2, 1, 4));
    GameObject* keel = GameObject::Create("Keel");
    keel->transform()->SetParent(hull->transform(), false);
    auto* keelBox = keel->AddComponent<BoxCollider>();
    keelBox->SetSize(Vector3(0.5F, 1, 3));
    Rigidbody* body = hull->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    struct Case {
        const char* name;
        Vector3 keelAt;
        Vector3 keelSize;
    };
    const Case cases[] = {
        {"as built", Vector3(0, 0, 0), Vector3(0.5F, 1, 3)},
        {"keel moved within the hull", Vector3(0, -2, 3), Vector3(0.5F, 1, 3)},
        {"keel moved back", Vector3(0, 0, 0), Vector3(0.5F, 1, 3)},
        {"keel resized", Vector3(0, 0, 0), Vector3(0.5F, 6, 9)},
        {"unchanged", Vector3(0, 0, 0), Vector3(0.5F, 6, 9)},
    };
    for (const Case& c : cases) {
        keel->transform()->SetLocalPosition(c.keelAt);
        keelBox->SetSize(c.keelSize);
        t.Tick();
        const BodyEntry* entry = nullptr;
        for (const auto& e : PhysicsWorlds::Of(t.engine()).Synced().entries) {
            if (e->rigidbody == body)
                entry = e.get();
        }
        ASSERT_NE(entry, nullptr) << c.name;
        btTransform origin;
        origin.setIdentity();
        btVector3 min;
        btVector3 max;
        entry->shape->getAabb(origin, min, max);
        const float size = (max - min).length();
        EXPECT_EQ(entry->body->getCcdSweptSphereRadius(), size * 0.2F) << c.name;
        EXPECT_EQ(entry->body->getCcdMotionThreshold(), size * 0.25F) << c.name;
    }
}

// The box each moving body takes in the broadphase is Bullet's own to the bit, a dynamic body's swept over
// where it stood and where it stands, a kinematic body's where it stands; and the body's own box, kept for the
// triggers about it through the step, is the one its shape makes there.
TEST(PhysicsWorldTest, AMovingBodysBoxesAreBulletsOwn) {
    testing::TestEngine t(0.02);
    Ground();
    GameObject* hull = GameObject::Create("Hull");
    hull->transform()->SetPositionAndRotation(Vector3(1, 3, 2), Quaternion::Euler(5, 30, 10));
    hull->AddComponent<BoxCollider>()->SetSize(Vector3(2, 1, 4));
    GameObject* keel = GameObject::Create("Keel");
    keel->transform()->SetParent(hull->transform(), false);
    keel->transform()->SetLocalPosition(Vector3(0, -0.5F, 1));
    keel->AddComponent<BoxCollider>()->SetSize(Vector3(0.5F, 1, 3));
    Rigidbody* body = hull->AddComponent<Rigidbody>();
    body->SetAngularVelocity(Vector3(0.5F, 2, -1));
    GameObject* raft = GameObject::Create("Raft");
    raft->transform()->SetPositionAndRotation(Vector3(-4, 1, 0), Quaternion::Euler(0, 45, 20));
    raft->AddComponent<BoxCollider>()->SetSize(Vector3(3, 0.5F, 2));
    raft->AddComponent<Rigidbody>()->SetIsKinematic(true);
    t.Tick(3);
    PhysicsWorlds::Impl& impl = PhysicsWorlds::Of(t.engine()).Synced();
    SceneWorld& world = *impl.worlds.front();
    const auto bits = [](const btVector3& min, const btVector3& max) {
        std::array<std::uint32_t, 6> out{};
        std::memcpy(out.data(), min.m_floats, 3 * sizeof(float));
        std::memcpy(out.data() + 3, max.m_floats, 3 * sizeof(float));
        return out;
    };
    std::vector<BodyEntry*> moving;
    for (auto& entry : impl.entries) {
        if (entry->motion == BodyEntry::Motion::Static)
            continue;
        moving.push_back(entry.get());
        // Where the step began: a dynamic body's box reaches over both poses.
        btTransform before = entry->body->getWorldTransform();
        before.setOrigin(before.getOrigin() - btVector3(0.3F, -0.2F, 0.1F));
        before.setRotation(before.getRotation() * btQuaternion(btVector3(0, 1, 0), 0.2F));
        entry->body->setInterpolationWorldTransform(before);
    }
    ASSERT_EQ(moving.size(), 2U);
    world.world.updateAabbs();
    for (BodyEntry* entry : moving) {
        btRigidBody& rigid = *entry->body;
        const btBroadphaseProxy& proxy = *rigid.getBroadphaseHandle();
        const auto ours = bits(proxy.m_aabbMin, proxy.m_aabbMax);
        btVector3 min;
        btVector3 max;
        rigid.getCollisionShape()->getAabb(rigid.getWorldTransform(), min, max);
        EXPECT_EQ(bits(entry->boxMin, entry->boxMax), bits(min, max));
        EXPECT_EQ(entry->boxIn, world.dispatcher.step);
        world.world.btCollisionWorld::updateSingleAabb(&rigid);
        EXPECT_EQ(ours, bits(proxy.m_aabbMin, proxy.m_aabbMax)) << (entry->motion == BodyEntry::Motion::Dynamic);
    }
    const btBroadphaseProxy& first = *moving[0]->body->getBroadphaseHandle();
    EXPECT_NE(bits(moving[0]->boxMin, moving[0]->boxMax), bits(first.m_aabbMin, first.m_aabbMax))
        << "the broadphase's box reaches further by the contact distance";
}

// A collider fixed in the world, moved by its transform long after it settled: the step and the casts meet it
// where it now stands.
TEST(PhysicsWorldTest, AFixedColliderMovedByItsTransformIsMetWhereItNowStands) {
    testing::TestEngine t(0.02);
    GameObject* ledge = GameObject::Create("Ledge");
    ledge->AddComponent<BoxCollider>()->SetSize(Vector3(2, 1, 2));
    t.Tick(10);
    ledge->transform()->SetPosition(Vector3(10, 0, 0));
    t.Tick();
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Vector3(10, 5, 0), Vector3(0, -1, 0), hit, 10));
    EXPECT_NEAR(hit.point.y, 0.5F, 1e-4F);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 10)) << "nothing where it stood";
    Rigidbody* ball = Ball("Ball", Vector3(10, 3, 0));
    ledge->transform()->SetPosition(Vector3(10, 0.5F, 0));
    t.Tick(100);
    EXPECT_NEAR(ball->position().y, 1.5F, 0.05F) << "the ball rests on the ledge, moved in the step's own sync";
}

TEST(PhysicsWorldTest, ForcesAndVelocitiesMoveADynamicBody) {
    testing::TestEngine t(0.02);
    Rigidbody* ball = Ball("Ball", Vector3(0, 0, 0));
    ball->SetUseGravity(false);
    ball->SetVelocity(Vector3(1, 0, 0));
    t.Tick(50);
    EXPECT_NEAR(ball->position().x, 1, 1e-3F);
    ball->SetMass(2);
    ball->AddForce(Vector3(0, 0, 2), ForceMode::Impulse);
    ball->AddTorque(Vector3(0, 3, 0), ForceMode::VelocityChange);
    EXPECT_EQ(ball->velocity().z, 0) << "an impulse goes with the next step";
    t.Tick();
    EXPECT_NEAR(ball->velocity().z, 1, 1e-4F);
    EXPECT_NEAR(ball->angularVelocity().y, 3, 0.01F);
}

// A script that sets a body's velocity in its fixed step, before the world steps, as a flight model does.
class VelocitySetter : public Script {
public:
    void FixedUpdate() override { GetComponent<Rigidbody>()->SetVelocity(Vector3(1, 0, 0)); }
};

TEST(PhysicsWorldTest, AVelocityChangeOrImpulseOutlastsAVelocitySetBeforeTheStep) {
    testing::TestEngine t(0.02);
    Rigidbody* ball = Ball("Ball", Vector3(0, 0, 0));
    ball->SetUseGravity(false);
    ball->SetMass(4);
    ball->gameObject()->AddComponent<VelocitySetter>();
    ball->AddForce(Vector3(0, 10, 0), ForceMode::VelocityChange);
    ball->AddForce(Vector3(0, 0, 8), ForceMode::Impulse);
    t.Tick();
    EXPECT_NEAR(ball->velocity().x, 1, 1e-4F);
    EXPECT_NEAR(ball->velocity().y, 10, 1e-4F);
    EXPECT_NEAR(ball->velocity().z, 2, 1e-4F);
    t.Tick();
    EXPECT_NEAR((ball->velocity() - Vector3(1, 0, 0)).magnitude(), 0, 1e-4F) << "once, not at every step";
}

TEST(PhysicsWorldTest, TheSameBodiesAndPushesStepToBitEqualPositions) {
    auto run = [] {
        testing::TestEngine t(0.02);
        Ground();
        std::vector<Rigidbody*> balls;
        for (int i = 0; i < 6; ++i)
            balls.push_back(Ball("Ball" + std::to_string(i), Vector3(i * 0.7F, 1 + i, 0.1F * i)));
        for (int i = 0; i < 6; ++i)
            balls[i]->AddForce(Vector3(50.0F * (i - 3), 0, 20), ForceMode::Force);
        t.Tick(120);
        std::vector<float> state;
        for (Rigidbody* ball : balls) {
            const Vector3 p = ball->position();
            state.insert(state.end(), {p.x, p.y, p.z});
        }
        return state;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << i;
}

// A count below one would leave every contact unsolved: the solver runs at least once a step.
TEST(PhysicsWorldTest, TheDefaultSolverIterationsAreAtLeastOne) {
    testing::TestEngine t(0.02);
    for (const int count : {0, -3}) {
        Physics::SetDefaultSolverIterations(count);
        EXPECT_EQ(Physics::defaultSolverIterations(), 1) << count;
    }
    Physics::SetDefaultSolverIterations(24);
    EXPECT_EQ(Physics::defaultSolverIterations(), 24);
}

// Every world's solver takes the default count of iterations at each step: a world made after it is set and
// one made before it, stepped from then on, come to the same bit for bit, and not to what Bullet's own 10
// makes of a pile of balls.
TEST(PhysicsWorldTest, EveryWorldsSolverTakesTheDefaultIterationsFromItsNextStep) {
    enum class Set { Never, BeforeTheWorld, AfterTheWorld };
    struct Run {
        int iterations = 0;
        std::vector<float> state;
    };
    const auto run = [](Set set) {
        testing::TestEngine t(0.02);
        EXPECT_EQ(Physics::defaultSolverIterations(), 10);
        if (set == Set::BeforeTheWorld)
            Physics::SetDefaultSolverIterations(24);
        Ground();
        std::vector<Rigidbody*> balls;
        for (int i = 0; i < 6; ++i)
            balls.push_back(Ball("Ball" + std::to_string(i), Vector3(0.3F * (i % 2), 0.5F + 0.95F * i, 0)));
        Physics::SyncTransforms();
        if (set == Set::AfterTheWorld)
            Physics::SetDefaultSolverIterations(24);
        t.Tick(40);
        Run result;
        const SceneWorld& world = *PhysicsWorlds::Of(t.engine()).Synced().worlds.front();
        result.iterations = world.world.getSolverInfo().m_numIterations;
        for (Rigidbody* ball : balls) {
            const Vector3 p = ball->position();
            result.state.insert(result.state.end(), {p.x, p.y, p.z});
        }
        return result;
    };
    const Run bullets = run(Set::Never);
    const Run before = run(Set::BeforeTheWorld);
    const Run after = run(Set::AfterTheWorld);
    EXPECT_EQ(bullets.iterations, 10);
    EXPECT_EQ(before.iterations, 24);
    EXPECT_EQ(after.iterations, 24);
    EXPECT_EQ(before.state, after.state);
    EXPECT_NE(before.state, bullets.state);
}

TEST(PhysicsWorldTest, EachEngineHasItsOwnWorldsAndDestroyedObjectsLeaveThem) {
    testing::TestEngine a(0.02);
    Ground();
    Ball("Ball", Vector3(0, 3, 0));
    a.Tick();
    testing::TestEngine b(0.02);
    Ground();
    b.Tick();
    EXPECT_EQ(PhysicsWorlds::Of(b.engine()).BodyCount(), 1);
    a.engine().MakeCurrent();
    PhysicsWorlds& worlds = PhysicsWorlds::Of(a.engine());
    EXPECT_EQ(worlds.WorldCount(), 1);
    EXPECT_EQ(worlds.BodyCount(), 2);

    GameObject* ball = GameObject::Find("Ball");
    ball->SetActive(false);
    a.Tick();
    EXPECT_EQ(worlds.BodyCount(), 1) << "an inactive object leaves the world";
    ball->SetActive(true);
    a.Tick();
    EXPECT_EQ(worlds.BodyCount(), 2);
    Object::Destroy(ball);
    a.Tick(2);
    EXPECT_EQ(worlds.BodyCount(), 1);
}

// Queries keep the worlds of the engine that asked last at hand: switching engines, or an engine made
// where a gone one stood, still finds the current engine's own.
TEST(PhysicsWorldTest, QueriesAskTheCurrentEnginesWorlds) {
    RaycastHit hit;
    for (int round = 0; round < 3; ++round) {
        auto engine = std::make_unique<testing::TestEngine>(0.02);
        if (round == 1)
            Ground();
        EXPECT_EQ(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), hit), round == 1) << round;
    }
    testing::TestEngine a(0.02);
    Ground();
    testing::TestEngine b(0.02);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), hit));
    a.engine().MakeCurrent();
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), hit));
    b.engine().MakeCurrent();
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), hit));
}

TEST(PhysicsWorldTest, EachSceneHasItsOwnWorldAndUnloadingTheSceneTakesItAway) {
    testing::TestEngine t(0.02);
    Ground();
    Scene* extra = SceneManager::CreateScene("Extra");
    ASSERT_TRUE(SceneManager::SetActiveScene(extra));
    Rigidbody* ball = Ball("Ball", Vector3(0, 0.4F, 0));
    t.Tick(20);
    PhysicsWorlds& worlds = PhysicsWorlds::Of(t.engine());
    EXPECT_EQ(worlds.WorldCount(), 2);
    EXPECT_LT(ball->position().y, 0) << "the ground of the other scene holds nothing up";

    SceneManager::UnloadSceneAsync("Extra");
    t.Tick(3);
    EXPECT_EQ(worlds.WorldCount(), 1);
    EXPECT_EQ(worlds.BodyCount(), 1);
}

// A body at rest on the ground, its pose unchanged from step to step, goes with its object into the world of
// the scene the object is moved to.
TEST(PhysicsWorldTest, ABodyAtRestMovedToAnotherSceneLeavesItsGround) {
    testing::TestEngine t(0.02);
    Ground();
    Rigidbody* ball = Ball("Ball", Vector3(0, 0.5F, 0));
    t.Tick(60);
    PhysicsWorlds& worlds = PhysicsWorlds::Of(t.engine());
    ASSERT_EQ(worlds.WorldCount(), 1);
    ASSERT_GT(ball->position().y, 0.4F);
    Object::DontDestroyOnLoad(ball->gameObject());
    t.Tick(20);
    EXPECT_EQ(worlds.WorldCount(), 2);
    EXPECT_LT(ball->position().y, 0) << "the ground of the scene it left holds it up no more";
}

TEST(PhysicsWorldTest, ABodyAtRestSleepsAndAForceAVelocityOrAMoveWakesIt) {
    struct Case {
        const char* waker;
        void (*wake)(Rigidbody& body);
    };
    for (const Case& c :
         {Case{"force", [](Rigidbody& b) { b.AddForce(Vector3(0, 0, 50)); }},
          Case{"velocity", [](Rigidbody& b) { b.SetVelocity(Vector3(0, 0, 1)); }},
          Case{"move", [](Rigidbody& b) { b.transform()->SetPosition(Vector3(0, 3, 0)); }},
          Case{"wake up", [](Rigidbody& b) { b.WakeUp(); }}}) {
        SCOPED_TRACE(c.waker);
        testing::TestEngine t(0.02);
        Ground();
        Rigidbody* ball = Ball("Ball", Vector3(0, 1, 0));
        t.Tick(250);
        ASSERT_TRUE(ball->IsSleeping());
        EXPECT_EQ(ball->velocity(), Vector3::zero());
        const Vector3 rested = ball->position();
        t.Tick(50);
        EXPECT_EQ(ball->position(), rested) << "a sleeping body is left alone";
        c.wake(*ball);
        t.Tick();
        EXPECT_FALSE(ball->IsSleeping());
    }
}

TEST(PhysicsWorldTest, ASleepingBodyWakesWhenSomethingHitsIt) {
    testing::TestEngine t(0.02);
    Ground();
    Rigidbody* sleeper = Ball("Sleeper", Vector3(0, 0.5F, 0));
    sleeper->Sleep();
    t.Tick();
    ASSERT_TRUE(sleeper->IsSleeping());
    Rigidbody* falling = Ball("Falling", Vector3(0.3F, 4, 0));
    EXPECT_TRUE(t.TickUntil([&] { return !sleeper->IsSleeping(); }, 100));
    EXPECT_FALSE(falling->IsSleeping());
}

// A ball sunk 1 m into the ground climbs out no faster than its maximum depenetration velocity.
TEST(PhysicsWorldTest, ASunkenBodyIsPushedOutNoFasterThanItsMaximumDepenetrationVelocity) {
    struct Case {
        float limit;
        float minRise;
        float maxRise;
    };
    for (const Case& c : {Case{0.5F, 0.004F, 0.5F * 0.02F + 1e-4F}, Case{1e32F, 0.05F, 1.0F}}) {
        SCOPED_TRACE(c.limit);
        testing::TestEngine t(0.02);
        Ground();
        Rigidbody* ball = Ball("Ball", Vector3(0, 0, 0), 1);
        ball->SetUseGravity(false);
        ball->SetMaxDepenetrationVelocity(c.limit);
        t.Tick();
        const float rise = ball->position().y;
        EXPECT_GE(rise, c.minRise);
        EXPECT_LE(rise, c.maxRise);
    }
}

// A list cell's template: its prototype, made on the first copy, is an inactive object with a collider.
constexpr const char* kCellTemplate = R"({"name": "Cell", "components": [
    {"type": "BoxCollider", "fields": {"size": [2, 1, 1]}}, {"type": "Rigidbody"}]})";

// The engine drops its cached templates after its systems, and a template kept elsewhere may outlive
// the engine itself: either way the prototype's collider goes after the worlds it was made under.
TEST(PhysicsWorldTest, ATemplatesColliderGoingAfterItsWorldsLeavesNothingToRemove) {
    {
        SCOPED_TRACE("cached by the engine");
        auto t = std::make_unique<testing::TestEngine>(0.02);
        testing::TempContent content;
        content.Write("resources/GUIPrefabs/Cell.json", kCellTemplate);
        Template* cell = Resources::Load<Template>("GUIPrefabs/Cell");
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(Instantiate(cell)->GetComponent<BoxCollider>(), nullptr);
        ASSERT_NE(cell->prototype(), nullptr);
        t->Tick();
        EXPECT_EQ(PhysicsWorlds::Of(t->engine()).BodyCount(), 1) << "the inactive prototype is no body";
        t.reset();
    }
    {
        SCOPED_TRACE("kept past the engine");
        std::unique_ptr<Template> kept = Template::Parse("Cell", kCellTemplate);
        ASSERT_NE(kept, nullptr);
        {
            testing::TestEngine t(0.02);
            ASSERT_NE(Instantiate(kept.get()), nullptr);
            t.Tick();
        }
        kept.reset();
    }
}

// A turn asked of a body waits for the next step, the last one asked winning; the body keeps its place and
// its velocity, kinematic or not. A body that goes with a turn still asked leaves the others' turns be.
TEST(PhysicsWorldTest, MoveRotationTurnsTheBodyAtTheNextStepKeepingItsPlaceAndVelocity) {
    testing::TestEngine t(0.02);
    Rigidbody* dynamic = Ball("Dynamic", Vector3(0, 10, 0));
    Rigidbody* kinematic = Ball("Kinematic", Vector3(5, 10, 0));
    Rigidbody* gone = Ball("Gone", Vector3(10, 10, 0));
    for (Rigidbody* body : {dynamic, kinematic, gone})
        body->SetUseGravity(false);
    kinematic->SetIsKinematic(true);
    dynamic->SetVelocity(Vector3(1, 0, 0));
    t.Tick();
    gone->MoveRotation(Quaternion::Euler(0, 30, 0));
    Object::Destroy(gone->gameObject());
    t.Tick();
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    for (Rigidbody* body : {dynamic, kinematic}) {
        body->MoveRotation(Quaternion::Euler(0, 45, 0));
        body->MoveRotation(turn);
        EXPECT_EQ(body->transform()->rotation(), Quaternion::identity()) << "not before the step";
    }
    const Vector3 dynamicAt = dynamic->position();
    const Vector3 kinematicAt = kinematic->position();
    t.Tick();
    for (Rigidbody* body : {dynamic, kinematic})
        EXPECT_LT(Quaternion::Angle(body->transform()->rotation(), turn), 0.01F)
            << body->gameObject()->name();
    EXPECT_NEAR(Vector3::Distance(dynamic->position(), dynamicAt + Vector3(0.02F, 0, 0)), 0, 1e-4F);
    EXPECT_NEAR(Vector3::Distance(dynamic->velocity(), Vector3(1, 0, 0)), 0, 1e-4F);
    EXPECT_EQ(kinematic->position(), kinematicAt);
}

TEST(PhysicsWorldTest, ASpinIsHeldToItsLimitAndAFrozenBodyIsTurnedNeitherByTorqueNorByAHit) {
    testing::TestEngine t(0.02);
    const auto box = [](const std::string& name, Vector3 at) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(at);
        object->AddComponent<BoxCollider>()->SetSize(Vector3(1, 1, 4));
        Rigidbody* body = object->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetAngularDrag(0);
        return body;
    };
    Rigidbody* free = box("Free", Vector3(0, 10, 0));
    free->SetMaxAngularVelocity(Physics::Infinity);
    Rigidbody* limited = box("Limited", Vector3(10, 10, 0));
    limited->SetMaxAngularVelocity(1);
    Rigidbody* frozen = box("Frozen", Vector3(20, 10, 0));
    frozen->SetFreezeRotation(true);
    Rigidbody* struck = box("Struck", Vector3(30, 10, 0));
    struck->SetFreezeRotation(true);
    Rigidbody* ball = Ball("Ball", Vector3(29, 10, 1.5F), 0.25F);
    ball->SetUseGravity(false);
    ball->SetMass(5);
    ball->SetVelocity(Vector3(10, 0, 0));
    for (int i = 0; i < 30; ++i) {
        for (Rigidbody* body : {free, limited, frozen})
            body->AddTorque(Vector3(0, 50, 0), ForceMode::Acceleration);
        t.Tick();
        EXPECT_LE(limited->angularVelocity().magnitude(), 1 + 1e-5F) << i;
    }
    EXPECT_GT(free->angularVelocity().magnitude(), 10);
    EXPECT_NEAR(limited->angularVelocity().y, 1, 1e-5F);
    EXPECT_LT(
        Quaternion::Angle(limited->transform()->rotation(), Quaternion::Euler(0, 30 * 0.02F * 57.2958F, 0)),
        2.0F)
        << "it turns at its limit";
    for (Rigidbody* body : {frozen, struck}) {
        EXPECT_EQ(body->angularVelocity(), Vector3::zero()) << body->gameObject()->name();
        EXPECT_LT(Quaternion::Angle(body->transform()->rotation(), Quaternion::identity()), 1e-3F)
            << body->gameObject()->name();
    }
    EXPECT_GT(struck->velocity().x, 0.1F) << "the hit still pushes it";

    struck->SetFreezeRotation(false);
    struck->AddTorque(Vector3(0, 50, 0), ForceMode::Acceleration);
    t.Tick();
    EXPECT_GT(struck->angularVelocity().y, 0.5F) << "thawed, it turns again";
}

// A body hears its own contacts and pushes itself off by a velocity change at the contact point: at the
// end of a long body that push is a huge turn, which the default limit holds to 7 radians a second.
TEST(PhysicsWorldTest, APushAtTheEndOfALongBodyTurnsItNoFasterThanTheDefaultLimit) {
    testing::TestEngine t(0.02);
    struct Case {
        const char* name;
        float limit;  // negative: left at its default
        float spin;
    };
    for (const Case& c : {Case{"default", -1, 7}, Case{"set", 2, 2}, Case{"unlimited", Physics::Infinity, 800}}) {
        GameObject* object = GameObject::Create(c.name);
        object->AddComponent<BoxCollider>()->SetSize(Vector3(1, 1, 8));
        Rigidbody* body = object->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetAngularDrag(0);
        if (c.limit >= 0)
            body->SetMaxAngularVelocity(c.limit);
        body->AddForceAtPosition(Vector3(200, 0, 0), Vector3(0, 0, 4), ForceMode::VelocityChange);
        t.Tick();
        EXPECT_NEAR(body->angularVelocity().magnitude(), c.spin, c.spin * 1e-3F) << c.name;
        EXPECT_NEAR(body->velocity().x, 200, 1e-2F) << c.name << ": the push itself is not held back";
        GameObject::Destroy(object);
        t.Tick();
    }
}

// How a body's pose is smoothed is read with its other values and kept in its copies.
TEST(PhysicsWorldTest, ARigidbodysInterpolationComesFromItsDocumentAndStaysWithItsCopies) {
    testing::TestEngine t(0.02);
    const std::unique_ptr<Template> crate = Template::Parse("Crate", R"({"name": "Crate", "components": [
        {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"mass": 3, "interpolation": 1}}]})");
    ASSERT_NE(crate, nullptr);
    const Rigidbody* body = Instantiate(crate.get())->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(Instantiate(body->gameObject())->GetComponent<Rigidbody>()->interpolation(),
              RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(GameObject::Create("Plain")->AddComponent<Rigidbody>()->interpolation(),
              RigidbodyInterpolation::None);
}

TEST(PhysicsWorldTest, ABodysSpinLimitAndFrozenRotationComeFromItsDocumentAndStayWithItsCopies) {
    testing::TestEngine t(0.02);
    const std::unique_ptr<Template> plane = Template::Parse("Plane", R"({"name": "Plane", "components": [
        {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"maxAngularVelocity": 1, "freezeRotation": true}}]})");
    ASSERT_NE(plane, nullptr);
    const Rigidbody* body = Instantiate(Instantiate(plane.get()))->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->maxAngularVelocity(), 1);
    EXPECT_TRUE(body->freezeRotation());
    const Rigidbody* plain = GameObject::Create("Plain")->AddComponent<Rigidbody>();
    EXPECT_EQ(plain->maxAngularVelocity(), 7) << "the default limit";
    EXPECT_FALSE(plain->freezeRotation());
}


// A ridge of two slopes meeting at x = 0, 2 high, over [-4, 4] in x and z.
MeshCollider* Ridge(const std::string& name, Vector3 position, float height = 2) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    MeshCollider* mesh = object->AddComponent<MeshCollider>();
    mesh->SetMesh({{-4, 0, -4}, {0, height, -4}, {4, 0, -4}, {-4, 0, 4}, {0, height, 4}, {4, 0, 4}},
                  {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4});
    return mesh;
}

btBvhTriangleMeshShape* MeshShapeOf(Engine& engine, const Collider* collider) {
    for (const auto& entry : PhysicsWorlds::Of(engine).Synced().entries) {
        if (!entry->colliders.empty() && entry->colliders.front() == collider)
            return static_cast<btBvhTriangleMeshShape*>(entry->shape.get());
    }
    return nullptr;
}

// Every client of a process builds a body of the same ground: the bodies of the same triangles share one
// tree and edge table, and each still meets its own casts where its object stands.
TEST(PhysicsWorldTest, BodiesOfTheSameTrianglesShareTheirTreeAcrossEnginesAndEachMeetsItsOwnCasts) {
    testing::TestEngine a(0.02);
    MeshCollider* first = Ridge("Ridge", Vector3(0, 0, 0));
    a.Tick();
    testing::TestEngine b(0.02);
    MeshCollider* second = Ridge("Ridge", Vector3(20, 0, 0));
    MeshCollider* taller = Ridge("Taller", Vector3(-20, 0, 0), 3);
    b.Tick();

    btBvhTriangleMeshShape* shared = MeshShapeOf(b.engine(), second);
    btBvhTriangleMeshShape* other = MeshShapeOf(b.engine(), taller);
    a.engine().MakeCurrent();
    btBvhTriangleMeshShape* own = MeshShapeOf(a.engine(), first);
    ASSERT_TRUE(own != nullptr && shared != nullptr && other != nullptr);
    EXPECT_NE(own, shared) << "each body has a shape of its own";
    EXPECT_EQ(own->getOptimizedBvh(), shared->getOptimizedBvh());
    EXPECT_EQ(own->getTriangleInfoMap(), shared->getTriangleInfoMap());
    EXPECT_NE(own->getOptimizedBvh(), other->getOptimizedBvh());
    EXPECT_EQ(own->getLocalAabbMax(), shared->getLocalAabbMax());

    struct Case {
        Engine* engine;
        Vector3 origin;
        const MeshCollider* hit;
        float distance;
    };
    const auto cast = [](const Case& c) {
        c.engine->MakeCurrent();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, Vector3::down(), hit)) << c.hit->gameObject()->name();
        EXPECT_EQ(hit.collider, c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4F);
    };
    const std::vector<Case> cases = {{&a.engine(), {2, 10, 1}, first, 9},
                                     {&b.engine(), {22, 10, 1}, second, 9},
                                     {&b.engine(), {20, 10, 0}, second, 8},
                                     {&b.engine(), {-20, 10, 0}, taller, 7}};
    for (const Case& c : cases)
        cast(c);
    // The tree outlives the engine that built it while another body holds it.
    a.engine().MakeCurrent();
    Object::DestroyImmediate(first->gameObject());
    a.Tick();
    cast(cases[1]);
    cast(cases[2]);
}

}  // namespace
}  // namespace engine
