#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    testing::TestEngine t;
    Transform* parent = GameObject::Create("parent")->transform();
    Transform* child = GameObject::Create("child", parent)->transform();
};

TEST_F(TransformTest, WorldPoseComposesThroughHierarchy) {
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // Forward of a parent turned 90 degrees about Y is world right; scale doubles the offset.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(parent->TransformPoint({0, 0, 1}), child->position());
    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(parent->localToWorldMatrix().MultiplyPoint3x4({0, 0, 1}), child->position());

    child->SetPosition({10, 5, 0});
    ExpectNear(child->localPosition(), {0, 2.5f, 0});
    child->SetRotation(Quaternion::identity());
    ExpectNear(child->localEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, SetParentKeepsOrDropsWorldPose) {
    parent->SetPosition({5, 0, 0});
    auto* other = GameObject::Create("other")->transform();
    other->SetPosition({1, 2, 3});
    other->SetParent(parent, true);
    ExpectNear(other->position(), {1, 2, 3});
    ExpectNear(other->localPosition(), {-4, 2, 3});

    auto* loose = GameObject::Create("loose")->transform();
    loose->SetLocalPosition({1, 2, 3});
    loose->SetParent(parent, false);
    ExpectNear(loose->localPosition(), {1, 2, 3});
    ExpectNear(loose->position(), {6, 2, 3});

    loose->SetParent(nullptr);
    ExpectNear(loose->position(), {6, 2, 3});
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_EQ(parent->childCount(), 2);
}

TEST_F(TransformTest, RefusesToParentUnderItsOwnDescendant) {
    testing::LogCapture log;
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_TRUE(log.Contains(LogType::Error, "descendant"));
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    auto* grand = GameObject::Create("grand", child)->transform();
    auto* second = GameObject::Create("second", parent)->transform();
    EXPECT_EQ(parent->Find("child"), child);
    EXPECT_EQ(parent->Find("child/grand"), grand);
    EXPECT_EQ(parent->Find("child/missing"), nullptr);
    EXPECT_EQ(parent->Find("grand"), nullptr) << "only direct children by plain name";
    grand->gameObject()->SetActive(false);
    EXPECT_EQ(parent->Find("child/grand"), grand) << "inactive children are found too";
    EXPECT_EQ(grand->Path(), "parent/child/grand");
    EXPECT_EQ(GameObject::Find("parent/child"), child->gameObject());
    EXPECT_EQ(GameObject::Find("grand"), nullptr) << "the global find sees active objects only";

    EXPECT_EQ(second->GetSiblingIndex(), 1);
    second->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), second);
    EXPECT_EQ(child->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, LookAtAndRotate) {
    parent->SetPosition({0, 0, 0});
    parent->LookAt(Vector3{0, 0, -5});
    ExpectNear(parent->forward(), {0, 0, -1});
    parent->LookAt(Vector3{3, 0, 0});
    ExpectNear(parent->forward(), {1, 0, 0});
    ExpectNear(parent->eulerAngles(), {0, 90, 0});

    parent->SetRotation(Quaternion::identity());
    parent->Rotate({0, 0, 90});
    ExpectNear(parent->right(), {0, 1, 0});
    parent->SetPosition({1, 0, 0});
    parent->RotateAround(Vector3::zero(), Vector3::up(), 90);
    ExpectNear(parent->position(), {0, 0, -1});
}

TEST_F(TransformTest, ActivityFollowsParentage) {
    auto* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    child->SetParent(hidden->transform());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    child->SetParent(nullptr);
    EXPECT_TRUE(child->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace engine
