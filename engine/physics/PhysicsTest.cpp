#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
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

}  // namespace
}  // namespace engine
