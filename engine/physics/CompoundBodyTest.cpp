#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorlds.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

constexpr int kSea = 4;
constexpr int kHull = 8;
constexpr int kCrit = 16;

// Writes down the colliders and bodies it hears of.
class Listener final : public Script {
public:
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
    void OnTriggerEnter(Collider* other) override { triggers.push_back(other); }
    std::vector<Collision> collisions;
    std::vector<Collider*> triggers;
};

BoxCollider* Box(const std::string& name, Transform* parent, Vector3 local, Vector3 size, int layer) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(local);
    object->SetLayer(layer);
    BoxCollider* box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
}

// A ship as the templates build it: the Rigidbody on the root, its colliders under "Cols" (the hull, a
// critical zone that reaches below the keel, a trigger zone astern) and the sea beneath it.
class CompoundBodyTest : public ::testing::Test {
protected:
    testing::TestEngine t{0.02};
    BoxCollider* sea = Box("Sea", nullptr, Vector3(0, -0.5F, 0), Vector3(100, 1, 100), kSea);
    GameObject* ship = GameObject::Create("Ship");
    Rigidbody* body = ship->AddComponent<Rigidbody>();
    Transform* cols = GameObject::Create("Cols", ship->transform())->transform();
    BoxCollider* hull = Box("Hull", cols, Vector3(0, 1, 0), Vector3(4, 2, 10), kHull);
    BoxCollider* crit = Box("CritZone", cols, Vector3(0, -0.5F, 3), Vector3(1, 1, 1), kCrit);
    BoxCollider* zone = Box("Zone", cols, Vector3(0, 1, -8), Vector3(2, 2, 2), kHull);

    void SetUp() override {
        zone->SetIsTrigger(true);
        body->SetIsKinematic(true);
        ship->transform()->SetPosition(Vector3(0, 5, 0));
        Physics::IgnoreLayerCollision(kCrit, kSea);
    }

    static Collider* Down(Vector3 from, int mask, Rigidbody** rigidbody = nullptr) {
        RaycastHit hit;
        if (!Physics::Raycast(from, Vector3::down(), hit, 100.0F, mask))
            return nullptr;
        if (rigidbody != nullptr)
            *rigidbody = hit.rigidbody;
        return hit.collider;
    }
};

TEST_F(CompoundBodyTest, ChildCollidersAreOneBodyWhoseCastsNameEachChildAndItsRigidbody) {
    for (Collider* child :
         {static_cast<Collider*>(hull), static_cast<Collider*>(crit), static_cast<Collider*>(zone)})
        EXPECT_EQ(child->attachedRigidbody(), body) << child->gameObject()->name();
    EXPECT_EQ(sea->attachedRigidbody(), nullptr);

    struct Case {
        Vector3 from;
        int mask;
        Collider* found;
    };
    // Straight down through the critical zone, which hangs below the hull.
    for (const Case& c : {Case{{0, 20, 3}, 1 << kHull, hull}, Case{{0, 20, 3}, 1 << kCrit, crit},
                          Case{{0, 20, 3}, 1 << kSea, sea}, Case{{0, 20, 0}, 1 << kCrit, nullptr},
                          Case{{0, 20, -8}, ~0, zone}, Case{{0, 20, -8}, 1 << kSea, sea}}) {
        Rigidbody* rigidbody = nullptr;
        EXPECT_EQ(Down(c.from, c.mask, &rigidbody), c.found) << c.from.z << " " << c.mask;
        if (c.found != nullptr) {
            EXPECT_EQ(rigidbody, c.found == sea ? nullptr : body) << c.from.z << " " << c.mask;
        }
    }
    EXPECT_EQ(PhysicsWorlds::Of(t.engine()).BodyCount(), 3) << "the sea, the ship, its trigger";
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 20, 3), 0.2F, Vector3::down(), hit, 100.0F, 1 << kCrit));
    EXPECT_EQ(hit.collider, crit);
    EXPECT_NEAR(hit.distance, 20 - 5.0F - 0.2F, 1e-3F);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 5, 3), 0.1F), (std::vector<Collider*>{hull, crit}));
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 5, 3), 0.1F, 1 << kCrit), (std::vector<Collider*>{crit}));
}

// A ball about the whole ship finds each child its mask and trigger choice take, as one that holds only some
// of the ship, or one within a child, finds those it reaches.
TEST_F(CompoundBodyTest, ABallFindsEveryChildItHoldsOrReaches) {
    struct Case {
        Vector3 centre;
        float radius;
        int mask;
        QueryTriggerInteraction triggers;
        std::vector<Collider*> found;
    };
    const auto all = QueryTriggerInteraction::Collide;
    const auto solid = QueryTriggerInteraction::Ignore;
    for (const Case& c : {Case{{0, 5, 0}, 50, ~0, all, {sea, hull, crit, zone}},
                          Case{{0, 5, 0}, 50, 1 << kCrit, all, {crit}}, Case{{0, 5, 0}, 50, ~0, solid, {sea, hull, crit}},
                          Case{{0, 5, 0}, 6, ~0, all, {sea, hull, crit}}, Case{{0, 6, 0}, 1, ~0, all, {hull}},
                          Case{{0, 30, 0}, 20, ~0, all, {}}}) {
        EXPECT_EQ(Physics::OverlapSphere(c.centre, c.radius, c.mask, c.triggers), c.found)
            << c.centre.y << " " << c.radius << " " << c.mask;
    }
}

// A ball swept beside the ship meets the child it crosses, named by its own collider, and nothing where it
// passes within the body's box but clear of every child.
TEST_F(CompoundBodyTest, ABallSweptThroughTheBodysBoxMeetsOnlyTheChildItCrosses) {
    struct Case {
        Vector3 from;
        QueryTriggerInteraction triggers;
        Collider* found;
        float distance;
    };
    const auto all = QueryTriggerInteraction::Collide;
    const auto solid = QueryTriggerInteraction::Ignore;
    for (const Case& c : {Case{{-20, 4.5F, 3}, all, crit, 20 - 0.5F - 0.2F}, Case{{-20, 4.5F, 0}, all, nullptr, 0},
                          Case{{-20, 6, 0}, all, hull, 20 - 2 - 0.2F}, Case{{-20, 6, -8}, all, zone, 20 - 1 - 0.2F},
                          Case{{-20, 6, -8}, solid, nullptr, 0}, Case{{-20, 7.5F, 0}, all, nullptr, 0}}) {
        RaycastHit hit;
        const bool met = Physics::SphereCast(c.from, 0.2F, Vector3::right(), hit, 100.0F, ~0, c.triggers);
        EXPECT_EQ(met, c.found != nullptr) << c.from.y << " " << c.from.z;
        EXPECT_EQ(hit.collider, c.found) << c.from.y << " " << c.from.z;
        if (c.found != nullptr) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3F) << c.from.y << " " << c.from.z;
            EXPECT_EQ(hit.rigidbody, body);
        }
    }
}

// A ball swept beside the turned hull, within its box in the world but clear of the hull itself, or
// grazing it closer than a cast's touch, meets it where Bullet's own sweep of the ball against the hull's box
// does, and misses it where that sweep does.
TEST_F(CompoundBodyTest, ABallSweptBesideATurnedHullMeetsItAsBulletsSweepDoes) {
    const Quaternion turn = Quaternion::Euler(0, 30, 0);
    ship->transform()->SetRotation(turn);
    const Vector3 centre(0, 6, 0);
    const Vector3 side = turn * Vector3::right();
    const Vector3 along = turn * Vector3::forward();
    constexpr float kRadius = 0.2F;
    const btSphereShape ball(kRadius);
    const btBoxShape hullBox(btVector3(2, 1, 5));
    btCollisionObject hullObject;
    const btQuaternion q(turn.x, turn.y, turn.z, turn.w);
    const btTransform hullPose(q, btVector3(centre.x, centre.y, centre.z));
    std::size_t met = 0;
    std::size_t missed = 0;
    // How far the ball stands clear of the hull's face where it starts and where it ends, beside the hull's
    // length; below zero it crosses the face. A ball a fifth of a millimetre clear touches it at once.
    struct Case {
        float start;
        float end;
    };
    for (const Case& c : {Case{-0.1F, -0.1F}, Case{0.5F, 0.0005F}, Case{0.5F, 0}, Case{0.5F, 0.004F}, Case{0.02F, 0.02F},
                          Case{0.0002F, 0.0002F}, Case{0.5F, -0.5F}, Case{1.5F, 1.5F}, Case{0.5F, 1.5F},
                          Case{1.5F, 0.02F}, Case{3, -1}}) {
        const Vector3 from = centre + side * (2 + kRadius + c.start) - along * 4.9F;
        const Vector3 to = centre + side * (2 + kRadius + c.end) + along * 4.9F;
        const float reach = Vector3::Distance(from, to);
        const Vector3 direction = (to - from).normalized();
        const Vector3 end = from + direction * reach;
        btCollisionWorld::ClosestConvexResultCallback bullet(btVector3(from.x, from.y, from.z),
                                                             btVector3(end.x, end.y, end.z));
        btCollisionWorld::objectQuerySingle(
            &ball, btTransform(btQuaternion::getIdentity(), btVector3(from.x, from.y, from.z)),
            btTransform(btQuaternion::getIdentity(), btVector3(end.x, end.y, end.z)), &hullObject, &hullBox,
            hullPose, bullet, 0);
        RaycastHit hit;
        const bool found = Physics::SphereCast(from, kRadius, direction, hit, reach, 1 << kHull);
        ASSERT_EQ(found, bullet.hasHit()) << c.start << " " << c.end;
        if (found) {
            EXPECT_EQ(hit.collider, hull) << c.start << " " << c.end;
            EXPECT_NEAR(hit.distance, bullet.m_closestHitFraction * reach, 1e-3F) << c.start << " " << c.end;
        }
        (found ? met : missed) += 1;
    }
    EXPECT_GE(met, 4U);
    EXPECT_GE(missed, 4U);
}

TEST_F(CompoundBodyTest, TheBodyFallsAsOneAndEachChildMeetsTheSeaByItsOwnLayer) {
    body->SetIsKinematic(false);
    Listener* listener = sea->gameObject()->AddComponent<Listener>();
    Listener* buoy = Box("Buoy", nullptr, Vector3(0, 0.5F, -8), Vector3(0.5F, 0.5F, 0.5F), kSea)
                         ->gameObject()
                         ->AddComponent<Listener>();
    t.Tick(200);
    // The critical zone hangs half a metre below the keel but passes through the sea: the hull rests on it.
    EXPECT_NEAR(ship->transform()->position().y, 0, 0.05F);
    EXPECT_NEAR(crit->transform()->position().y, -0.5F, 0.05F) << "children move with the body";
    ASSERT_FALSE(listener->collisions.empty());
    for (const Collision& c : listener->collisions) {
        EXPECT_EQ(c.collider, hull);
        EXPECT_EQ(c.rigidbody, body);
        for (const ContactPoint& p : c.contacts)
            EXPECT_EQ(p.otherCollider, hull);
    }
    EXPECT_EQ(buoy->triggers, (std::vector<Collider*>{zone})) << "the trigger child reports as a trigger";
}

TEST_F(CompoundBodyTest, TheBodysObjectHearsItsChildrensCollisionsAfterTheirOwn) {
    body->SetIsKinematic(false);
    Listener* onShip = ship->AddComponent<Listener>();
    Listener* onHull = hull->gameObject()->AddComponent<Listener>();
    Listener* onSea = sea->gameObject()->AddComponent<Listener>();
    t.Tick(200);
    ASSERT_EQ(onHull->collisions.size(), 1U) << "the hull meets the sea once and rests";
    ASSERT_EQ(onShip->collisions.size(), 1U) << "the body's scripts hear its hull's meeting";
    EXPECT_EQ(onShip->collisions[0].collider, sea);
    EXPECT_EQ(onShip->collisions[0].gameObject, sea->gameObject());
    EXPECT_FALSE(onShip->collisions[0].contacts.empty());
    EXPECT_EQ(onShip->collisions[0].contacts[0].thisCollider, hull) << "the contact names the touching child";
    ASSERT_EQ(onSea->collisions.size(), 1U) << "the sea, which has no body, hears it once";
    EXPECT_EQ(onSea->collisions[0].collider, hull);

    // A body whose own object holds the touching collider hears it once, not twice.
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition(Vector3(30, 3, 0));
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<BoxCollider>()->SetSize(Vector3(1, 1, 1));
    Listener* onCrate = crate->AddComponent<Listener>();
    t.Tick(200);
    EXPECT_EQ(onCrate->collisions.size(), 1U);
}

TEST_F(CompoundBodyTest, TheBodyIsBuiltAgainWhenAChildComesGoesTurnsOffOrMoves) {
    const int crits = 1 << kCrit;
    crit->transform()->SetLocalPosition(Vector3(1.5F, -0.5F, 3));
    EXPECT_EQ(Down(Vector3(0, 20, 3), crits), nullptr) << "moved from under the cast";
    EXPECT_EQ(Down(Vector3(1.5F, 20, 3), crits), crit);

    crit->SetEnabled(false);
    EXPECT_EQ(Down(Vector3(1.5F, 20, 3), crits), nullptr);
    crit->SetEnabled(true);
    crit->gameObject()->SetActive(false);
    EXPECT_EQ(Down(Vector3(1.5F, 20, 3), crits), nullptr);
    crit->gameObject()->SetActive(true);
    EXPECT_EQ(Down(Vector3(1.5F, 20, 3), crits), crit);

    BoxCollider* added = Box("Turret", cols, Vector3(0, 3, -2), Vector3(1, 1, 1), kCrit);
    EXPECT_EQ(Down(Vector3(0, 20, -2), crits), added);
    EXPECT_EQ(PhysicsWorlds::Of(t.engine()).BodyCount(), 3);
    Object::DestroyImmediate(added->gameObject());
    EXPECT_EQ(Down(Vector3(0, 20, -2), crits), nullptr);
    EXPECT_EQ(Down(Vector3(0, 20, -2), 1 << kHull), hull) << "the rest of the body stays";

    // A child with a Rigidbody of its own is a body of its own.
    Rigidbody* own = crit->gameObject()->AddComponent<Rigidbody>();
    own->SetIsKinematic(true);
    Rigidbody* found = nullptr;
    EXPECT_EQ(Down(Vector3(1.5F, 20, 3), crits, &found), crit);
    EXPECT_EQ(found, own);
    EXPECT_EQ(PhysicsWorlds::Of(t.engine()).BodyCount(), 4);
    Object::DestroyImmediate(own);
    EXPECT_EQ(Down(Vector3(1.5F, 20, 3), crits, &found), crit);
    EXPECT_EQ(found, body) << "back in the ship's body";
    EXPECT_EQ(PhysicsWorlds::Of(t.engine()).BodyCount(), 3);
}

// The world keeps each collider's Rigidbody from step to step: a change above the collider (its ancestor
// moved under another Rigidbody, one added or destroyed between them) must still move it to its new body.
TEST_F(CompoundBodyTest, AColliderJoinsTheBodyItsAncestorsNowGiveIt) {
    const int crits = 1 << kCrit;
    const Vector3 above(0, 20, 3);
    Rigidbody* found = nullptr;
    EXPECT_EQ(Down(above, crits, &found), crit);
    EXPECT_EQ(found, body);

    GameObject* other = GameObject::Create("Other");
    Rigidbody* otherBody = other->AddComponent<Rigidbody>();
    otherBody->SetIsKinematic(true);
    other->transform()->SetPosition(Vector3(0, 5, 0));
    cols->SetParent(other->transform());
    t.Tick(1);
    EXPECT_EQ(Down(above, crits, &found), crit);
    EXPECT_EQ(found, otherBody) << "moved with its ancestor";

    Rigidbody* between = cols->gameObject()->AddComponent<Rigidbody>();
    between->SetIsKinematic(true);
    t.Tick(1);
    EXPECT_EQ(Down(above, crits, &found), crit);
    EXPECT_EQ(found, between) << "the nearer Rigidbody above it";

    Object::Destroy(between);
    t.Tick(1);
    EXPECT_EQ(Down(above, crits, &found), crit);
    EXPECT_EQ(found, otherBody) << "back in the body above once the nearer one is gone";

    Object::Destroy(other->GetComponent<Rigidbody>());
    t.Tick(1);
    EXPECT_EQ(Down(above, crits, &found), crit);
    EXPECT_EQ(found, nullptr) << "fixed in the world with no Rigidbody above it";
}

// A body already built is built again when an object between a child collider and the Rigidbody moves,
// turns or grows, and not only when the child itself does.
TEST_F(CompoundBodyTest, TheBodyIsBuiltAgainWhenAnObjectBetweenAChildAndItsRigidbodyMovesTurnsOrGrows) {
    const int crits = 1 << kCrit;
    ASSERT_EQ(Down(Vector3(0, 20, 3), crits), crit);
    struct Case {
        const char* what;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        Vector3 under;
    };
    for (const Case& c :
         {Case{"moved", Vector3(1.5F, 0, 0), Quaternion::identity(), Vector3::one(), Vector3(1.5F, 20, 3)},
          Case{"turned", Vector3::zero(), Quaternion::Euler(0, 90, 0), Vector3::one(), Vector3(3, 20, 0)},
          Case{"grown", Vector3::zero(), Quaternion::identity(), Vector3(2, 1, 2), Vector3(0, 20, 6)},
          Case{"back", Vector3::zero(), Quaternion::identity(), Vector3::one(), Vector3(0, 20, 3)}}) {
        SCOPED_TRACE(c.what);
        cols->SetLocalPosition(c.position);
        cols->SetLocalRotation(c.rotation);
        cols->SetLocalScale(c.scale);
        t.Tick(1);
        EXPECT_EQ(Down(c.under, crits), crit);
        if (c.under != Vector3(0, 20, 3)) {
            EXPECT_EQ(Down(Vector3(0, 20, 3), crits), nullptr) << "gone from where it was";
        }
    }
}

// A collider that only moves within its body moves its leaf, the body staying in the world: casts after a
// sync and after a step find the leaf where it now lies, beyond the body's box of before, for a ship's
// child and for a fixed collider alone.
TEST_F(CompoundBodyTest, ALeafThatMovesWithinItsBodyIsFoundWhereItNowLies) {
    const int crits = 1 << kCrit;
    const int seas = 1 << kSea;
    struct Case {
        const char* what;
        std::function<void(float)> move;
        int mask;
        Vector3 at;
        Vector3 step;
    };
    for (const Case& c :
         {Case{"a child",
               [this](float x) { crit->transform()->SetLocalPosition(Vector3(2 * x, -0.5F, 3)); }, crits,
               Vector3(0, 20, 3), Vector3(2, 0, 0)},
          Case{"a child's centre", [this](float x) { crit->SetCenter(Vector3(2 * x, 0, 0)); }, crits,
               Vector3(0, 20, 3), Vector3(2, 0, 0)},
          Case{"a fixed collider's centre", [this](float x) { sea->SetCenter(Vector3(150 * x, 0, 0)); }, seas,
               Vector3(-45, 20, 0), Vector3(150, 0, 0)}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Down(c.at, c.mask), nullptr);
        const int bodies = PhysicsWorlds::Of(t.engine()).BodyCount();
        for (int i = 1; i <= 4; ++i) {
            c.move(static_cast<float>(i));
            if (i % 2 == 0)
                t.Tick(1);
            else
                Physics::SyncTransforms();
            const Vector3 now = c.at + c.step * static_cast<float>(i);
            EXPECT_NE(Down(now, c.mask), nullptr) << i;
            EXPECT_EQ(Down(now - c.step * 3, c.mask), nullptr) << i << ": gone from where it was";
        }
        EXPECT_EQ(PhysicsWorlds::Of(t.engine()).BodyCount(), bodies);
        c.move(0);
        Physics::SyncTransforms();
    }
}

}  // namespace
}  // namespace engine
