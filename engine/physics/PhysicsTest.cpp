#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// A ground slab with its top at y = 0 and a crate on it whose top is at y = 4 (a box of 2 raised by 3).
class PhysicsTest : public ::testing::Test {
protected:
    testing::TestEngine t;
    BoxCollider* ground = Box("Ground", Vector3(0, -0.5F, 0), Vector3(100, 1, 100));
    BoxCollider* crate = Box("Crate", Vector3(10, 3, 0), Vector3(2, 2, 2));

    static BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        BoxCollider* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
};

TEST_F(PhysicsTest, ADownwardRayFindsTheNearestBoxAboveTheOthers) {
    struct Case {
        Vector3 origin;
        const char* hit;
        float distance;
    };
    for (const Case& c : {Case{{0, 50, 0}, "Ground", 50}, Case{{10, 50, 0}, "Crate", 46},
                          Case{{10.9F, 5, 0.9F}, "Crate", 1}, Case{{60, 50, 0}, nullptr, 0}}) {
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, Vector3::down(), hit);
        ASSERT_EQ(found, c.hit != nullptr) << c.origin.x;
        if (!found) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.collider->gameObject()->name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3F);
        EXPECT_NEAR(hit.point.y, c.origin.y - c.distance, 1e-3F);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4F);
    }
}

TEST_F(PhysicsTest, ACastFromInsideABoxPassesThroughIt) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 3, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, ground);
    EXPECT_NEAR(hit.distance, 3, 1e-3F);
}

TEST_F(PhysicsTest, LayersLengthAndDisabledCollidersLimitWhatIsFound) {
    const Ray down(Vector3(10, 50, 0), Vector3::down());
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(down, hit, 45.0F)) << "the crate's top is 46 away";

    crate->gameObject()->SetLayer(2);
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(hit.collider, ground) << "the default mask skips Ignore Raycast";
    ASSERT_TRUE(Physics::Raycast(down, hit, 100.0F, 1 << 2));
    EXPECT_EQ(hit.collider, crate);

    crate->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(down, hit, 100.0F, 1 << 2 | 1));
    EXPECT_EQ(hit.collider, ground);
    crate->SetEnabled(true);
    crate->gameObject()->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(down, hit, 100.0F, 1 << 2 | 1));
    EXPECT_EQ(hit.collider, ground);

    EXPECT_FALSE(Physics::Raycast(down, hit, 100.0F, 1 << 5));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 50, 0), Vector3::zero(), hit));
}

// Casts of one mask, made again within a frame (no sync between them), see a layer changed since the last.
TEST_F(PhysicsTest, ACastOfAMaskCountsALayerChangedSinceTheLastCastAtOnce) {
    const Ray down(Vector3(10, 50, 0), Vector3::down());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, hit, 100.0F, 1 << 0 | 1 << 3));
    EXPECT_EQ(hit.collider, crate);
    EXPECT_FALSE(Physics::Raycast(down, hit, 100.0F, 1 << 3));
    crate->gameObject()->SetLayer(3);
    ASSERT_TRUE(Physics::Raycast(down, hit, 100.0F, 1 << 3));
    EXPECT_EQ(hit.collider, crate);
    ASSERT_TRUE(Physics::Raycast(down, hit, 100.0F, 1 << 0));
    EXPECT_EQ(hit.collider, ground);
}

TEST_F(PhysicsTest, EveryQueryFindsOrSkipsTriggersAsAskedOrByTheGlobalDefault) {
    // A trigger slab floats over the crate: what a query meets first tells whether it took triggers.
    BoxCollider* zone = Box("Zone", Vector3(10, 8, 0), Vector3(4, 1, 4));
    zone->SetIsTrigger(true);
    using Q = QueryTriggerInteraction;
    struct Case {
        bool global;
        Q asked;
        bool findsTrigger;
    };
    for (const Case& c :
         {Case{true, Q::UseGlobal, true}, Case{false, Q::UseGlobal, false}, Case{true, Q::Ignore, false},
          Case{false, Q::Ignore, false}, Case{true, Q::Collide, true}, Case{false, Q::Collide, true}}) {
        Physics::SetQueriesHitTriggers(c.global);
        const std::string label = std::to_string(c.global) + " " + std::to_string(static_cast<int>(c.asked));
        Collider* first = c.findsTrigger ? static_cast<Collider*>(zone) : crate;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(10, 50, 0), Vector3::down(), hit, 100.0F, ~0, c.asked)) << label;
        EXPECT_EQ(hit.collider, first) << label;
        ASSERT_TRUE(Physics::SphereCast(Vector3(10, 50, 0), 0.5F, Vector3::down(), hit, 100.0F, ~0, c.asked))
            << label;
        EXPECT_EQ(hit.collider, first) << label;
        std::array<RaycastHit, 4> all;
        const int count = Physics::CapsuleCastNonAlloc(Vector3(10, 50, 0), Vector3(10, 51, 0), 0.5F,
                                                       Vector3::down(), all, 100.0F, ~0, c.asked);
        ASSERT_EQ(count, c.findsTrigger ? 3 : 2) << label;
        EXPECT_EQ(all[0].collider, first) << label;
        EXPECT_EQ(Physics::OverlapSphere(Vector3(10, 6, 0), 2.5F, ~0, c.asked),
                  c.findsTrigger ? (std::vector<Collider*>{crate, zone}) : (std::vector<Collider*>{crate}))
            << label;
        EXPECT_EQ(Physics::OverlapBox(Vector3(10, 8, 0), Vector3(0.5F, 0.5F, 0.5F), Quaternion::identity(),
                                      ~0, c.asked)
                      .size(),
                  c.findsTrigger ? 1U : 0U)
            << label;
    }
    Physics::SetQueriesHitTriggers(true);
}

TEST_F(PhysicsTest, ABoxIsMetAsItsObjectTurnsAndScalesIt) {
    // Turned by 45 degrees about z and scaled twice: the crate's top edge rises to 3 + 2 * sqrt(2).
    crate->transform()->SetRotation(Quaternion::Euler(0, 0, 45));
    crate->transform()->SetLocalScale(Vector3(2, 2, 2));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 50, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, crate);
    EXPECT_NEAR(hit.point.y, 3 + 2 * std::sqrt(2.0F), 1e-2F);
    EXPECT_NEAR(crate->bounds().max().y, 3 + 2 * std::sqrt(2.0F), 1e-3F);
    EXPECT_TRUE(crate->ContainsPoint(Vector3(10, 5.5F, 0)));
    EXPECT_FALSE(crate->ContainsPoint(Vector3(12, 5.5F, 0)));
}

// The world reads a body's colliders again only when one of their own values, the object's scale or the
// centre of mass changed since the last sync: each change, made after the world had the body, counts.
TEST_F(PhysicsTest, EachChangeOfAColliderAfterASyncReshapesItsBody) {
    struct Case {
        const char* label;
        std::function<void(BoxCollider&)> change;
        float top;
    };
    const std::vector<Case> cases = {
        {"size", [](BoxCollider& box) { box.SetSize(Vector3(2, 6, 2)); }, 6},
        {"centre", [](BoxCollider& box) { box.SetCenter(Vector3(0, 1, 0)); }, 5},
        {"scale", [](BoxCollider& box) { box.transform()->SetLocalScale(Vector3(1, 3, 1)); }, 6},
        {"centre of mass",
         [](BoxCollider& box) {
             box.gameObject()->GetComponent<Rigidbody>()->SetCenterOfMass(Vector3(0, 2, 0));
         },
         4},
        {"trigger", [](BoxCollider& box) { box.SetIsTrigger(true); }, 0},
    };
    for (const Case& c : cases) {
        GameObject* object = GameObject::Create("Body");
        object->transform()->SetPosition(Vector3(-20, 3, 0));
        object->AddComponent<Rigidbody>()->SetIsKinematic(true);
        BoxCollider* box = object->AddComponent<BoxCollider>();
        box->SetSize(Vector3(2, 2, 2));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(-20, 50, 0), Vector3::down(), hit)) << c.label;
        EXPECT_NEAR(hit.point.y, 4, 1e-3F) << c.label;
        t.Tick();
        ASSERT_TRUE(Physics::Raycast(Vector3(-20, 50, 0), Vector3::down(), hit)) << c.label;
        c.change(*box);
        t.Tick();
        ASSERT_TRUE(Physics::Raycast(Vector3(-20, 50, 0), Vector3::down(), hit, Physics::Infinity,
                                     Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
            << c.label;
        EXPECT_NEAR(hit.point.y, c.top, 1e-3F) << c.label;
        EXPECT_EQ(hit.collider, c.top == 0 ? ground : box) << c.label;
        GameObject::DestroyImmediate(object);
    }
}

// A body is placed again after a sync only when something from its colliders up to the root changed: each
// change above the body's own object counts, the others' moves leave it where it was.
TEST_F(PhysicsTest, EachChangeAboveABodyAfterASyncMovesIt) {
    struct Case {
        const char* label;
        std::function<void(Transform& holder, Transform& other)> change;
        float x;
        float top;
    };
    const std::vector<Case> cases = {
        {"nothing above", [](Transform&, Transform& other) { other.SetPosition(Vector3(-40, 0, 5)); }, -20, 4},
        {"holder's move", [](Transform& holder, Transform&) { holder.SetPosition(Vector3(-5, 0, 0)); }, -25, 4},
        {"holder's scale", [](Transform& holder, Transform&) { holder.SetLocalScale(Vector3(1, 2, 1)); }, -20, 8},
        {"holder's parent",
         [](Transform& holder, Transform& other) { holder.SetParent(&other, false); }, -60, 4},
        {"a move above the holder's parent",
         [](Transform& holder, Transform& other) {
             holder.SetParent(&other, false);
             other.parent()->SetPosition(Vector3(0, 1, 0));
         },
         -60, 5},
    };
    for (const Case& c : cases) {
        GameObject* top = GameObject::Create("Top");
        GameObject* other = GameObject::Create("Other");
        other->transform()->SetParent(top->transform());
        other->transform()->SetPosition(Vector3(-40, 0, 0));
        GameObject* holder = GameObject::Create("Holder");
        GameObject* object = GameObject::Create("Body", holder->transform());
        object->transform()->SetLocalPosition(Vector3(-20, 3, 0));
        object->AddComponent<Rigidbody>()->SetIsKinematic(true);
        object->AddComponent<BoxCollider>()->SetSize(Vector3(2, 2, 2));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(-20, 50, 0), Vector3::down(), hit)) << c.label;
        EXPECT_NEAR(hit.point.y, 4, 1e-3F) << c.label;
        t.Tick();
        c.change(*holder->transform(), *other->transform());
        t.Tick();
        ASSERT_TRUE(Physics::Raycast(Vector3(c.x, 50, 0), Vector3::down(), hit)) << c.label;
        EXPECT_NEAR(hit.point.y, c.top, 1e-3F) << c.label;
        EXPECT_EQ(hit.collider->gameObject(), object) << c.label;
        GameObject::DestroyImmediate(holder);
        GameObject::DestroyImmediate(top);
    }
}

// A ray meets a body of one box where its pose and the box's place in it put the box now: a change of either
// after a ray that met it, made while the other stays, moves what the next ray meets.
TEST_F(PhysicsTest, ARayMeetsALoneBoxWhereItsBodyAndItsPlaceInTheBodyNowPutIt) {
    struct Case {
        const char* label;
        std::function<void(Transform& still, Transform& held)> change;
        float stillTop;
        float heldTop;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Transform&, Transform&) {}, 4, 4},
        {"the still box raised", [](Transform& still, Transform&) { still.SetPosition(Vector3(10, 5, 0)); },
         6, 4},
        {"the still box turned",
         [](Transform& still, Transform&) { still.SetRotation(Quaternion::Euler(0, 0, 45)); },
         3 + std::sqrt(2.0F), 4},
        {"the held box raised in its body",
         [](Transform&, Transform& held) { held.SetLocalPosition(Vector3(0, 2, 0)); }, 4, 6},
    };
    for (const Case& c : cases) {
        crate->transform()->SetPosition(Vector3(10, 3, 0));
        crate->transform()->SetRotation(Quaternion::identity());
        // A body whose centre of mass stays put while its one box moves within it.
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetPosition(Vector3(-20, 3, 0));
        Rigidbody* rigidbody = body->AddComponent<Rigidbody>();
        rigidbody->SetIsKinematic(true);
        rigidbody->SetCenterOfMass(Vector3::zero());
        GameObject* held = GameObject::Create("Held", body->transform());
        held->AddComponent<BoxCollider>()->SetSize(Vector3(2, 2, 2));
        t.Tick();
        RaycastHit hit;
        for (int ray = 0; ray < 2; ++ray) {
            ASSERT_TRUE(Physics::Raycast(Vector3(10, 50, 0), Vector3::down(), hit)) << c.label;
            EXPECT_NEAR(hit.point.y, 4, 1e-3F) << c.label;
            ASSERT_TRUE(Physics::Raycast(Vector3(-20, 50, 0), Vector3::down(), hit)) << c.label;
            EXPECT_NEAR(hit.point.y, 4, 1e-3F) << c.label;
        }
        c.change(*crate->transform(), *held->transform());
        t.Tick();
        ASSERT_TRUE(Physics::Raycast(Vector3(10, 50, 0), Vector3::down(), hit)) << c.label;
        EXPECT_NEAR(hit.point.y, c.stillTop, 1e-3F) << c.label;
        EXPECT_EQ(hit.collider, crate) << c.label;
        ASSERT_TRUE(Physics::Raycast(Vector3(-20, 50, 0), Vector3::down(), hit)) << c.label;
        EXPECT_NEAR(hit.point.y, c.heldTop, 1e-3F) << c.label;
        EXPECT_EQ(hit.collider->gameObject(), held) << c.label;
        GameObject::DestroyImmediate(body);
    }
}

TEST_F(PhysicsTest, ASphereCastMeetsWhatItsBallTouchesThatARayWouldMiss) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(10, 50, 0), 0.5F, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, crate);
    EXPECT_NEAR(hit.distance, 45.5F, 1e-3F);
    EXPECT_NEAR(hit.point.y, 4, 1e-3F);

    // Beside the crate: the ray falls to the ground, the ball catches the crate's edge at (11, 4).
    ASSERT_TRUE(Physics::Raycast(Vector3(11.3F, 50, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, ground);
    ASSERT_TRUE(Physics::SphereCast(Vector3(11.3F, 50, 0), 0.5F, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, crate);
    EXPECT_NEAR(hit.distance, 45.6F, 0.03F);

    EXPECT_FALSE(Physics::SphereCast(Vector3(10, 50, 0), 0.5F, Vector3::down(), hit, 45.0F));
    EXPECT_FALSE(Physics::SphereCast(Vector3(10, 50, 0), 0.5F, Vector3::down(), hit, 100.0F, 1 << 7));
}

TEST_F(PhysicsTest, ASlantingSphereCastMeetsTheNearestBoxThatItsBallTouches) {
    // Posts along the diagonal from (-20, 5, 20) outwards; seen along it each is a diamond 0.707 wide each
    // way, its near corner 5.657 - 0.707 from the cast's origin on the line.
    std::vector<BoxCollider*> posts;
    for (int i = 0; i < 4; ++i)
        posts.push_back(
            Box("Post" + std::to_string(i), Vector3(-20 - 4.0F * i, 5, 20 + 4.0F * i), Vector3(1, 1, 1)));
    const Vector3 along = Vector3(-1, 0, 1).normalized();
    const Vector3 aside = Vector3(1, 0, 1).normalized();
    const Vector3 origin(-16, 5, 16);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(origin, 0.2F, along, hit, 100.0F));
    EXPECT_EQ(hit.collider, posts[0]);
    EXPECT_NEAR(hit.distance, 5.657F - 0.707F - 0.2F, 0.02F);

    // Off the line by 0.75: the ray and the posts' boxes in the broadphase pass by, the ball grazes the
    // side corner of the first post (a sweep that only grazes reports its touch a few centimetres early).
    const Vector3 off = origin + aside * 0.75F;
    EXPECT_FALSE(Physics::Raycast(off, along, hit, 100.0F));
    ASSERT_TRUE(Physics::SphereCast(off, 0.2F, along, hit, 100.0F));
    EXPECT_EQ(hit.collider, posts[0]);
    EXPECT_NEAR(hit.distance, 5.657F - 0.195F, 0.06F);
    EXPECT_FALSE(Physics::SphereCast(off, 0.2F, along, hit, 5.3F));
    EXPECT_FALSE(Physics::SphereCast(off, 0.2F, -along, hit, 100.0F));
}

TEST_F(PhysicsTest, ASphereCastFindsABoxThatMovedOutOfWhereEveryBodyStood) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast(Vector3(300, 50, 0), 0.5F, Vector3::down(), hit, 100.0F));
    crate->transform()->SetPosition(Vector3(300, 3, 0));
    t.Tick();
    ASSERT_TRUE(Physics::SphereCast(Vector3(300, 50, 0), 0.5F, Vector3::down(), hit, 100.0F));
    EXPECT_EQ(hit.collider, crate);
    EXPECT_NEAR(hit.distance, 45.5F, 1e-3F);
    crate->transform()->SetPosition(Vector3(-300, 3, 0));
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::SphereCast(Vector3(-300, 50, 0), 0.5F, Vector3::down(), hit, 100.0F));
    EXPECT_EQ(hit.collider, crate);
}

TEST_F(PhysicsTest, ASweepClearOfTheBoxAroundEveryBodyMeetsNothingAndTheBoxFollowsTheSyncs) {
    const float nan = std::nanf("");
    struct Case {
        Vector3 from;
        Vector3 to;
        float radius;
        bool clear;
    };
    for (const Case& c :
         {Case{{0, 10, 0}, {0, 9, 0}, 0.05F, true}, Case{{10, 5, 0}, {10, 4.5F, 0}, 0.05F, true},
          Case{{10, 5, 0}, {10, 4.5F, 0}, 0.6F, false}, Case{{10, 5, 0}, {10, 3, 0}, 0.05F, false},
          Case{{60, 2, 0}, {70, 2, 0}, 0.5F, true}, Case{{60, 2, 0}, {40, 2, 0}, 0.5F, true},
          Case{{60, 3, 0}, {11.2F, 3, 0}, 0.5F, false}, Case{{nan, 10, 0}, {0, 9, 0}, 0.05F, false}}) {
        EXPECT_EQ(Physics::SweepPassesClear(c.from, c.to, c.radius), c.clear) << c.from.x << " " << c.to.y;
        const Vector3 along = c.to - c.from;
        RaycastHit hit;
        if (c.clear) {
            EXPECT_FALSE(Physics::SphereCast(c.from, c.radius, along, hit, along.magnitude())) << c.from.x;
        }
    }
    EXPECT_TRUE(Physics::SweepPassesClear(Vector3(300, 50, 0), Vector3(300, 4, 0), 0.5F));
    crate->transform()->SetPosition(Vector3(300, 3, 0));
    EXPECT_TRUE(Physics::SweepPassesClear(Vector3(300, 50, 0), Vector3(300, 4, 0), 0.5F));
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::SweepPassesClear(Vector3(300, 50, 0), Vector3(300, 4, 0), 0.5F));
    crate->transform()->SetPosition(Vector3(10, 3, 0));
    t.Tick();
    EXPECT_TRUE(Physics::SweepPassesClear(Vector3(300, 50, 0), Vector3(300, 4, 0), 0.5F));
}

// A box high over the ground makes the box around every body tall: a sweep between the bodies, inside it,
// still passes clear of each of them; one into any of them does not, however many bodies there are.
TEST_F(PhysicsTest, ASweepBetweenTheBodiesPassesClearOfEachWithinTheBoxAroundThemAll) {
    Box("Aloft", Vector3(0, 100, 0), Vector3(2, 2, 2));
    struct Case {
        const char* what;
        Vector3 from;
        Vector3 to;
        bool clear;
    };
    const auto check = [](const Case& c) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Physics::SweepPassesClear(c.from, c.to, 0.05F), c.clear);
        EXPECT_EQ(Physics::BeginSweeps().PassesClear(c.from, c.to, 0.05F), c.clear);
        const Vector3 along = c.to - c.from;
        RaycastHit hit;
        EXPECT_EQ(Physics::SphereCast(c.from, 0.05F, along, hit, along.magnitude()), !c.clear);
    };
    for (const Case& c : {Case{"between the ground and the box aloft", {30, 50, 0}, {14, 50, 0}, true},
                          Case{"beside the box aloft", {3, 100, 0}, {3, 95, 0}, true},
                          Case{"into the box aloft", {0, 105, 0}, {0, 100, 0}, false},
                          Case{"into the crate", {10, 10, 0}, {10, 3, 0}, false}})
        check(c);
    for (int i = 0; i < 50; ++i)
        Box("Post" + std::to_string(i), Vector3(-40 + 2.0F * i, 60, 30), Vector3(1, 1, 1));
    for (const Case& c : {Case{"into the last of many posts", {58, 65, 30}, {58, 60, 30}, false},
                          Case{"into the box aloft among many posts", {0, 105, 0}, {0, 100, 0}, false}})
        check(c);
}

// A play area's trigger around the whole map: a sweep that starts inside it cannot find it, so it still
// passes clear above the bodies; one that starts outside and comes into it, or into a ball trigger, does
// not, and neither does any once sweeps no longer take triggers and the box is the bodies' alone.
TEST_F(PhysicsTest, ASweepFromWithinATriggerPassesClearOfItAndOneFromOutsideDoesNot) {
    BoxCollider* area = Box("PlayArea", Vector3(0, 50, 0), Vector3(1100, 200, 1100));
    area->SetIsTrigger(true);
    area->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    SphereCollider* pickUp = GameObject::Create("PickUp")->AddComponent<SphereCollider>();
    pickUp->transform()->SetPosition(Vector3(-40, 20, 0));
    pickUp->SetRadius(2);
    pickUp->SetIsTrigger(true);
    struct Case {
        const char* what;
        Vector3 from;
        Vector3 to;
        bool clear;
        bool clearWithoutTriggers;
    };
    for (const Case& c : {Case{"high over the crate, within the area", {10, 60, 0}, {11, 59, 0}, true, true},
                          Case{"into the crate", {10, 5, 0}, {10, 3, 0}, false, false},
                          Case{"from outside the area into it", {0, 170, 0}, {0, 140, 0}, false, true},
                          Case{"past the pick-up's box", {-40, 30, 0}, {-40, 28, 0}, true, true},
                          Case{"into the pick-up", {-40, 25, 0}, {-40, 21, 0}, false, true},
                          Case{"from within the pick-up", {-40, 20.5F, 0}, {-40, 20, 0}, true, true}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Physics::BeginSweeps().PassesClear(c.from, c.to, 0.1F), c.clear);
        if (c.clear) {
            RaycastHit hit;
            const Vector3 along = c.to - c.from;
            EXPECT_FALSE(Physics::SphereCast(c.from, 0.1F, along, hit, along.magnitude()));
        }
        Physics::SetQueriesHitTriggers(false);
        EXPECT_EQ(Physics::BeginSweeps().PassesClear(c.from, c.to, 0.1F), c.clearWithoutTriggers);
        Physics::SetQueriesHitTriggers(true);
    }
}

// A map's bounds as a capsule trigger laid along x, and a zone within them that does not turn: a sweep that
// starts inside the capsule, in its middle or in a cap, passes clear of it; one from within its box but
// outside its rounded end does not, nor one that comes into the zone.
TEST_F(PhysicsTest, ASweepFromWithinACapsuleTriggerPassesClearOfIt) {
    GameObject* bounds = GameObject::Create("Bounds");
    bounds->transform()->SetPositionAndRotation(Vector3(0, 50, 0), Quaternion::Euler(0, 0, 90));
    CapsuleCollider* capsule = bounds->AddComponent<CapsuleCollider>();
    capsule->SetRadius(200);
    capsule->SetHeight(600);
    capsule->SetIsTrigger(true);
    Box("Zone", Vector3(0, 50, 0), Vector3(100, 40, 100))->SetIsTrigger(true);
    struct Case {
        const char* what;
        Vector3 from;
        Vector3 to;
        bool clear;
    };
    for (const Case& c : {Case{"within, over the crate", {10, 60, 0}, {11, 59, 0}, true},
                          Case{"within a cap", {250, 60, 0}, {249, 59, 0}, true},
                          Case{"from outside into it", {0, 300, 0}, {0, 240, 0}, false},
                          Case{"within its box, outside its cap", {290, 240, 0}, {289, 239, 0}, false},
                          Case{"into the zone", {0, 75, 0}, {0, 65, 0}, false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Physics::BeginSweeps().PassesClear(c.from, c.to, 0.1F), c.clear);
        if (c.clear) {
            RaycastHit hit;
            const Vector3 along = c.to - c.from;
            EXPECT_FALSE(Physics::SphereCast(c.from, 0.1F, along, hit, along.magnitude()));
        }
    }
}

// Bounds that do not turn, as a map's are: an upright capsule and a box within it. A start held by both,
// however near a rim, passes clear; one just beyond a rim, the round part's or a cap's, or on a face does
// not.
TEST_F(PhysicsTest, ASweepNearTheRimOfUnturnedTriggersIsHeldOnlyWithinThem) {
    GameObject* bounds = GameObject::Create("Bounds");
    bounds->transform()->SetPosition(Vector3(0, 100, 0));
    CapsuleCollider* capsule = bounds->AddComponent<CapsuleCollider>();
    capsule->SetRadius(200);
    capsule->SetHeight(600);
    capsule->SetIsTrigger(true);
    Box("Zone", Vector3(0, 250, 0), Vector3(100, 40, 100))->SetIsTrigger(true);
    struct Case {
        const char* what;
        Vector3 from;
        bool clear;
    };
    for (const Case& c : {Case{"well within", {10, 110, 10}, true},
                          Case{"within the rim, across", {141, 110, 141}, true},
                          Case{"beyond the rim, across", {142, 110, 142}, false},
                          Case{"within the rim, along x", {199.9F, 110, 0}, true},
                          Case{"within a cap", {0, 390, 0}, true},
                          Case{"beyond a cap's rim", {150, 350, 0}, false},
                          Case{"within the zone, by its face", {49.99F, 250, 0}, true},
                          Case{"on the zone's face", {50.0005F, 250, 0}, false}}) {
        SCOPED_TRACE(c.what);
        const Vector3 to = c.from + Vector3(0, -0.5F, 0);
        EXPECT_EQ(Physics::BeginSweeps().PassesClear(c.from, to, 0.001F), c.clear);
        EXPECT_EQ(Physics::SweepPassesClear(c.from, to, 0.001F), c.clear);
    }
}

// A trigger the sweeps hold on its own, moved, turned or resized between two runs: a start within it as it
// now stands is held, and one within it only as it stood before, coming into it, is not.
TEST_F(PhysicsTest, ASweepIsHeldByATriggerAsItNowStandsAfterItMovesTurnsOrResizes) {
    BoxCollider* zone = Box("Zone", Vector3(0, 60, 0), Vector3(20, 20, 20));
    zone->SetIsTrigger(true);
    struct Case {
        const char* what;
        std::function<void()> change;
        Vector3 held;
        Vector3 before;
        Vector3 into;
    };
    const Case cases[] = {
        {"as built", [] {}, {9, 60, 0}, {11, 60, 0}, {9, 60, 0}},
        {"moved", [&] { zone->transform()->SetPosition(Vector3(15, 60, 0)); }, {22, 60, 0}, {2, 60, 0},
         {6, 60, 0}},
        {"turned", [&] { zone->transform()->SetRotation(Quaternion::Euler(0, 45, 0)); }, {28, 60, 0},
         {24.5F, 60, 9.5F}, {20, 60, 5}},
        {"grown", [&] { zone->SetSize(Vector3(40, 40, 40)); }, {33, 60, 0}, {15, 85, 0}, {15, 75, 0}},
        {"shrunk", [&] { zone->SetSize(Vector3(8, 8, 8)); }, {16, 60, 0}, {21, 60, 0}, {16, 60, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Physics::SyncTransforms();
        const Vector3 down(0, -0.5F, 0);
        EXPECT_TRUE(Physics::BeginSweeps().PassesClear(c.held, c.held + down, 0.1F));
        RaycastHit hit;
        EXPECT_FALSE(Physics::SphereCast(c.held, 0.1F, down, hit, down.magnitude()));
        EXPECT_FALSE(Physics::BeginSweeps().PassesClear(c.before, c.into, 0.1F));
        EXPECT_TRUE(Physics::SphereCast(c.before, 0.1F, c.into - c.before, hit, (c.into - c.before).magnitude()));
    }
}

TEST_F(PhysicsTest, ARunOfSweepsReadsTheBoxOnceAndAgainOnlyWhenRefreshed) {
    SweepPass pass = Physics::BeginSweeps();
    for (const auto& [from, to] : {std::pair(Vector3(0, 10, 0), Vector3(0, 9, 0)),
                                   std::pair(Vector3(10, 5, 0), Vector3(10, 3, 0)),
                                   std::pair(Vector3(-300, 4, 0), Vector3(-300, 2, 0))})
        EXPECT_EQ(pass.PassesClear(from, to, 0.05F), Physics::SweepPassesClear(from, to, 0.05F)) << from.x;
    Box("Far", Vector3(-300, 3, 0), Vector3(1, 1, 1));
    EXPECT_TRUE(pass.PassesClear(Vector3(-300, 4, 0), Vector3(-300, 2, 0), 0.05F)) << "as the run began";
    pass.Refresh();
    EXPECT_FALSE(pass.PassesClear(Vector3(-300, 4, 0), Vector3(-300, 2, 0), 0.05F)) << "the body that came";
}

TEST_F(PhysicsTest, ACapsuleCastFindsEveryColliderOnItsPathNearestFirstWithinTheBuffer) {
    // A row of posts along x; the capsule stands upright and sweeps along the row.
    std::vector<BoxCollider*> posts;
    for (int i = 0; i < 5; ++i)
        posts.push_back(Box("Post" + std::to_string(i), Vector3(-20 - 3.0F * i, 5, 20), Vector3(1, 4, 1)));
    const Vector3 bottom(0, 4, 20);
    const Vector3 top(0, 6, 20);
    std::array<RaycastHit, 8> all;
    ASSERT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, Vector3::left(), all, 100.0F), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(all[i].collider, posts[i]) << i;
        EXPECT_NEAR(all[i].distance, 19 + 3.0F * i, 1e-2F) << i;
    }
    std::array<RaycastHit, 3> three;
    ASSERT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, Vector3::left(), three, 100.0F), 3);
    EXPECT_EQ(three[2].collider, posts[2]);
    EXPECT_EQ(
        Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, Vector3::left(), std::span<RaycastHit>(), 100.0F), 0);
    EXPECT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, Vector3::left(), all, 25.0F), 2);
}

TEST_F(PhysicsTest, OverlapsFindTheCollidersTheShapeTouchesOnTheMasksLayers) {
    EXPECT_EQ(Physics::OverlapSphere(Vector3(10, 3, 0), 0.5F), (std::vector<Collider*>{crate}));
    EXPECT_EQ(Physics::OverlapSphere(Vector3(10, 1, 0), 1.5F), (std::vector<Collider*>{ground, crate}));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(10, 20, 0), 1).empty());
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(10, 1, 0), 1.5F, 1 << 5).empty());
    crate->gameObject()->SetLayer(3);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(10, 1, 0), 1.5F, 1 << 3), (std::vector<Collider*>{crate}));
    crate->gameObject()->SetLayer(0);

    EXPECT_TRUE(Physics::OverlapBox(Vector3(12.5F, 3, 0), Vector3(0.1F, 0.1F, 0.1F)).empty());
    EXPECT_EQ(Physics::OverlapBox(Vector3(12.5F, 3, 0), Vector3(2, 0.1F, 0.1F)),
              (std::vector<Collider*>{crate}));
    // A thin post beside the crate's top edge reaches into it only when leant over towards it.
    const Vector3 centre(11.5F, 4.5F, 0);
    const Vector3 half(0.1F, 1.2F, 0.1F);
    EXPECT_TRUE(Physics::OverlapBox(centre, half).empty());
    const Quaternion lean = Quaternion::FromToRotation(Vector3::up(), Vector3(1, 1, 0));
    EXPECT_EQ(Physics::OverlapBox(centre, half, lean), (std::vector<Collider*>{crate}));
    EXPECT_TRUE(Physics::OverlapBox(centre, half, lean, 1 << 5).empty());
}

// A hill of many triangles over the ground: a shape finds the hill's collider once it meets any triangle,
// wherever on the hill, and none that passes under or beside its slopes.
TEST_F(PhysicsTest, OverlapsFindAMeshByAnyTriangleTheShapeMeets) {
    // A ridge along z at x = 40: two slopes rising from y = 2 at x = 35 and 45 to y = 6 at x = 40, each cut
    // into ten strips, twenty triangles a slope.
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (int k = 0; k <= 10; ++k) {
        const float z = -10 + 2.0F * k;
        vertices.insert(vertices.end(), {{-5, 0, z}, {0, 4, z}, {5, 0, z}});
    }
    for (int k = 0; k < 10; ++k) {
        const int a = 3 * k;
        const int b = a + 3;
        indices.insert(indices.end(), {a, a + 1, b, b, a + 1, b + 1, a + 1, a + 2, b + 1, b + 1, a + 2, b + 2});
    }
    GameObject* hill = GameObject::Create("Hill");
    hill->transform()->SetPosition(Vector3(40, 2, 0));
    MeshCollider* mesh = hill->AddComponent<MeshCollider>();
    mesh->SetMesh(vertices, indices);
    struct Case {
        Vector3 centre;
        float radius;
        int mask;
        bool meets;
    };
    for (const Case& c : {Case{{40, 7, 0}, 1.5F, ~0, true}, Case{{40, 7, 9}, 1.5F, ~0, true},
                          Case{{36, 3.8F, -7}, 1, ~0, true}, Case{{40, 8, 0}, 1.5F, ~0, false},
                          Case{{40, 7, 14}, 1.5F, ~0, false}, Case{{40, 7, 0}, 1.5F, 1 << 5, false},
                          Case{{40, 0.5F, 0}, 1, ~0, false}}) {
        const std::vector<Collider*> found = Physics::OverlapSphere(c.centre, c.radius, c.mask);
        EXPECT_EQ(std::count(found.begin(), found.end(), mesh), c.meets ? 1 : 0)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z;
    }
    EXPECT_EQ(Physics::OverlapBox(Vector3(40, 6.5F, 3), Vector3(2, 1, 2)), (std::vector<Collider*>{mesh}));
    EXPECT_TRUE(Physics::OverlapBox(Vector3(40, 8, 3), Vector3(2, 1, 2)).empty());
}

TEST_F(PhysicsTest, RaysMeetSpheresCapsulesAndMeshes) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition(Vector3(-10, 5, 0));
    ball->AddComponent<SphereCollider>()->SetRadius(2);
    GameObject* pill = GameObject::Create("Pill");
    pill->transform()->SetPosition(Vector3(-20, 5, 0));
    CapsuleCollider* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->SetHeight(4);
    capsule->SetRadius(1);
    GameObject* roof = GameObject::Create("Roof");
    roof->transform()->SetPosition(Vector3(30, 8, 0));
    MeshCollider* mesh = roof->AddComponent<MeshCollider>();
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2, 0, 1, 99});
    struct Case {
        Vector3 origin;
        const char* hit;
        float distance;
    };
    for (const Case& c :
         {Case{{-10, 50, 0}, "Ball", 43}, Case{{-20, 50, 0}, "Pill", 43}, Case{{30, 50, 0}, "Roof", 42},
          Case{{34, 50, 4}, "Roof", 42}, Case{{36, 50, 0}, "Ground", 50}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, Vector3::down(), hit)) << c.hit;
        EXPECT_EQ(hit.collider->gameObject()->name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3F) << c.hit;
    }
    // Moved since the last sync: casts see it where it stands once synced.
    roof->transform()->SetPosition(Vector3(30, 9, 0));
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(30, 50, 0), Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 41, 1e-3F);
}

// Slanting rays against a turned box, a ball and a body of two boxes: each met on the face it crosses
// first, at that face's normal, and a ray passing a corner by a hair meets nothing there.
TEST_F(PhysicsTest, SlantingRaysMeetTurnedBoxesBallsAndBodiesOfBoxesOnTheFaceTheyCrossFirst) {
    // A cube of 4 turned 45 degrees about y: its corner points along +x at 2 * sqrt(2) from its centre.
    GameObject* turned = crate->gameObject();
    turned->transform()->SetPosition(Vector3(0, 20, 0));
    turned->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    crate->SetSize(Vector3(4, 4, 4));
    SphereCollider* ball = GameObject::Create("Ball")->AddComponent<SphereCollider>();
    ball->transform()->SetPosition(Vector3(0, 20, 30));
    ball->SetRadius(3);
    // A body of a hull and a raised deckhouse, as a ship is built.
    GameObject* ship = GameObject::Create("Ship");
    ship->transform()->SetPosition(Vector3(0, 20, -30));
    ship->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* hull = GameObject::Create("Hull", ship->transform());
    hull->AddComponent<BoxCollider>()->SetSize(Vector3(4, 2, 10));
    GameObject* house = GameObject::Create("House", ship->transform());
    house->transform()->SetLocalPosition(Vector3(0, 2, -2));
    house->AddComponent<BoxCollider>()->SetSize(Vector3(2, 2, 2));
    const float corner = 2 * std::sqrt(2.0F);
    const Vector3 slant = Vector3(-1, -1, 0).normalized();
    struct Case {
        const char* what;
        Vector3 origin;
        Vector3 direction;
        const char* hit;
        Vector3 point;
        Vector3 normal;
    };
    const float s = std::sqrt(0.5F);
    for (const Case& c : {
             Case{"at the turned box's corner face", {10, 20, -1}, {-1, 0, 0}, "Crate", {corner - 1, 20, -1}, {s, 0, -s}},
             Case{"down onto the turned box", {1, 40, 0}, {0, -1, 0}, "Crate", {1, 22, 0}, {0, 1, 0}},
             Case{"slanting onto the turned box's top", {11, 31, 0}, slant, "Crate", {2, 22, 0}, {0, 1, 0}},
             Case{"past the turned corner", {10, 20, 0.01F + corner}, {-1, 0, 0}, "", {}, {}},
             Case{"onto the ball", {0, 20, 40}, {0, 0, -1}, "Ball", {0, 20, 33}, {0, 0, 1}},
             Case{"grazing the ball's side", {2, 40, 30}, {0, -1, 0}, "Ball", {2, 20 + std::sqrt(5.0F), 30},
                  Vector3(2, std::sqrt(5.0F), 0) / 3},
             Case{"onto the deckhouse", {0, 40, -32}, {0, -1, 0}, "House", {0, 23, -32}, {0, 1, 0}},
             Case{"onto the hull before the deckhouse", {0, 40, -27}, {0, -1, 0}, "Hull", {0, 21, -27}, {0, 1, 0}},
             Case{"along the hull into its bow", {0, 20, -50}, {0, 0, 1}, "Hull", {0, 20, -35}, {0, 0, -1}},
         }) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool met = Physics::Raycast(c.origin, c.direction, hit, 100);
        if (std::string(c.hit).empty()) {
            EXPECT_FALSE(met);
            continue;
        }
        ASSERT_TRUE(met);
        EXPECT_EQ(hit.collider->gameObject()->name(), c.hit);
        EXPECT_NEAR(Vector3::Distance(hit.point, c.point), 0, 1e-3F);
        EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0, 1e-3F);
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.origin, c.point), 1e-3F);
    }
}

// Islands come from documents: the mesh's vertices and triangles are read with the object and copied
// with it, and a triangle naming a vertex the list lacks is left out.
TEST_F(PhysicsTest, AMeshReadFromADocumentIsMetWhereItsTrianglesLieInEachCopy) {
    const std::unique_ptr<Template> island = Template::Parse("Island", R"({"name": "Island", "components": [
        {"type": "MeshCollider", "fields": {
            "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5], [0, 6, 0]],
            "triangles": [0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0, 0, 1, 99]}}]})");
    ASSERT_NE(island, nullptr);
    GameObject* first = Instantiate(island.get());
    first->transform()->SetPosition(Vector3(-30, 0, 0));
    GameObject* second = Instantiate(island.get());
    second->transform()->SetPosition(Vector3(-30, 0, 30));
    EXPECT_EQ(first->GetComponent<MeshCollider>()->triangles().size(), 15U);
    for (const GameObject* copy : {first, second}) {
        const Vector3 peak = copy->transform()->position() + Vector3(0, 50, 0);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(peak, Vector3::down(), hit)) << copy->transform()->position().z;
        EXPECT_EQ(hit.collider, copy->GetComponent<MeshCollider>());
        EXPECT_NEAR(hit.point.y, 6, 1e-3F);
        ASSERT_TRUE(Physics::Raycast(peak + Vector3(2.5F, 0, 0), Vector3::down(), hit));
        EXPECT_NEAR(hit.point.y, 3, 1e-3F) << "halfway down the slope";
    }
}

// Map geometry may name a model instead of listing triangles: every part's triangles, corners shared where
// they meet (here within and across the parts), met where they lie in each copy. A name that is no model
// is an error and leaves nothing to meet.
TEST_F(PhysicsTest, AMeshNamingAModelTakesItsTrianglesInEachCopy) {
    testing::TempContent content;
    content.Write("resources/Models/Hill.obj", R"(o Plain
v -5 0 -5
v 5 0 -5
v 5 0 5
v -5 0 5
f 1 3 2
f 1 4 3
o Roof
v 0 4 0
f 1 5 2
f 2 5 3
f 3 5 4
f 4 5 1
)");
    const std::unique_ptr<Template> hill = Template::Parse("Hill", R"({"name": "Hill", "components": [
        {"type": "MeshCollider", "fields": {"mesh": "Models/Hill"}}]})");
    ASSERT_NE(hill, nullptr);
    GameObject* first = Instantiate(hill.get());
    first->transform()->SetPosition(Vector3(-30, 0, 0));
    GameObject* second = Instantiate(first);
    second->transform()->SetPosition(Vector3(-30, 0, 30));
    for (const GameObject* copy : {first, second}) {
        const MeshCollider& mesh = *copy->GetComponent<MeshCollider>();
        EXPECT_EQ(mesh.mesh(), "Models/Hill");
        EXPECT_EQ(mesh.vertices().size(), 5U);
        EXPECT_EQ(mesh.triangles().size(), 18U);
        const Vector3 above = copy->transform()->position() + Vector3(0, 50, 0);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(above, Vector3::down(), hit));
        EXPECT_EQ(hit.collider, &mesh);
        EXPECT_NEAR(hit.point.y, 4, 1e-3F);
        ASSERT_TRUE(Physics::Raycast(above + Vector3(2.5F, 0, 0), Vector3::down(), hit));
        EXPECT_NEAR(hit.point.y, 2, 1e-3F) << "halfway down the roof";
    }
    testing::LogCapture log;
    GameObject* none = GameObject::Create("None");
    none->transform()->SetPosition(Vector3(-45, 0, 0));
    MeshCollider* missing = none->AddComponent<MeshCollider>();
    missing->SetMesh(std::string("Models/None"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Models/None"));
    EXPECT_TRUE(missing->triangles().empty());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-45, 50, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, ground);
}

}  // namespace
}  // namespace engine
