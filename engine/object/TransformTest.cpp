/*
 * Checks how transforms compose poses down a chain, change parents, find children and stamp their
 * changes. Cases worked out by hand are compared within a tolerance. The tests of kept values
 * instead compare to the bit with a result made afresh from the local poses, as a stale value or
 * another order of products can differ by little. Each test gets a new engine with a parent and
 * its child.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/object/WorldBox.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// The tolerance is absolute and applies to each component by itself.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    // Members are built in the order declared, so the engine stands before the objects below are
    // made in it.
    testing::TestEngine t;
    // Plain pointers: the scene owns the parent, and the parent owns the child.
    Transform* parent = GameObject::Create("parent")->transform();
    Transform* child = GameObject::Create("child", parent)->transform();
};

// A box of a child's space, turned and scaled through its chain, is held by the world box exactly as the
// box around its eight corners: no wider, no narrower.
TEST_F(TransformTest, AWorldBoxIsTheBoxAroundTheTurnedAndScaledCorners) {
    struct Case {
        Vector3 parentScale;
        Vector3 parentTurn;
        Vector3 childTurn;
    };
    // The cases add one difficulty at a time: no turn, a quarter turn that swaps axes, uneven
    // scale with odd angles, a turned child under that uneven scale, and a parent mirrored by a
    // negative scale.
    for (const Case& c : {Case{{1, 1, 1}, {0, 0, 0}, {0, 0, 0}}, Case{{1, 1, 1}, {0, 90, 0}, {0, 0, 0}},
                          Case{{2, 0.5F, 3}, {10, 35, -20}, {0, 0, 0}}, Case{{2, 0.5F, 3}, {10, 35, -20}, {45, 0, 60}},
                          Case{{-1, 1, 1}, {0, 0, 0}, {30, 30, 30}}}) {
        parent->SetPosition(Vector3(5, -2, 7));
        parent->SetRotation(Quaternion::Euler(c.parentTurn));
        parent->SetLocalScale(c.parentScale);
        child->SetLocalPosition(Vector3(1, 2, 3));
        child->SetLocalRotation(Quaternion::Euler(c.childTurn));
        const Bounds local(Vector3(0.5F, -1, 2), Vector3(4, 1, 6));
        // Starts as a box of no size on one of the corners. Starting at the origin would wrongly
        // take the origin into the result.
        Bounds corners(child->TransformPoint(local.min()), Vector3(0, 0, 0));
        // Each of the three low bits picks max or min on one axis: corner 5, binary 101, is max x,
        // min y, max z.
        for (int corner = 0; corner < 8; ++corner)
            corners.Encapsulate(child->TransformPoint(
                Vector3((corner & 1) != 0 ? local.max().x : local.min().x,
                        (corner & 2) != 0 ? local.max().y : local.min().y,
                        (corner & 4) != 0 ? local.max().z : local.min().z)));
        const Bounds box = WorldBox(*child, local);
        // Comparing both ends catches a box that is too wide as well as one too narrow.
        ExpectNear(box.min(), corners.min());
        ExpectNear(box.max(), corners.max());
    }
}

TEST_F(TransformTest, WorldPoseComposesThroughHierarchy) {
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // Forward of a parent turned 90 degrees about Y is world right; scale doubles the offset.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    // The same point by three ways, the child's position, TransformPoint and the matrix, must
    // agree.
    ExpectNear(parent->TransformPoint({0, 0, 1}), child->position());
    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});
    // The direction keeps its length of 1, while the vector is doubled by the scale. Neither takes
    // on the parent's position of 10.
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(parent->localToWorldMatrix().MultiplyPoint3x4({0, 0, 1}), child->position());

    child->SetPosition({10, 5, 0});
    // Less the parent's position the point is (0, 5, 0). It lies on the axis of the turn, so only
    // the scale of 2 acts and halves it to 2.5.
    ExpectNear(child->localPosition(), {0, 2.5f, 0});
    child->SetRotation(Quaternion::identity());
    // To stand unturned in the world below a parent turned by 90, the child needs -90, which is
    // read back as 270.
    ExpectNear(child->localEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, SetParentKeepsOrDropsWorldPose) {
    parent->SetPosition({5, 0, 0});
    auto* other = GameObject::Create("other")->transform();
    other->SetPosition({1, 2, 3});
    other->SetParent(parent, true);
    ExpectNear(other->position(), {1, 2, 3});
    // The world x of 1 lies 4 to the left of the parent's 5, hence -4.
    ExpectNear(other->localPosition(), {-4, 2, 3});

    auto* loose = GameObject::Create("loose")->transform();
    loose->SetLocalPosition({1, 2, 3});
    // With false the local numbers stay and the world pose moves: x becomes 5 + 1 = 6.
    loose->SetParent(parent, false);
    ExpectNear(loose->localPosition(), {1, 2, 3});
    ExpectNear(loose->position(), {6, 2, 3});

    // The second argument defaults to true, so leaving the parent keeps the world position of 6.
    loose->SetParent(nullptr);
    ExpectNear(loose->position(), {6, 2, 3});
    EXPECT_EQ(loose->parent(), nullptr);
    // The fixture's child and `other` remain; `loose` has left the list.
    EXPECT_EQ(parent->childCount(), 2);
}

TEST_F(TransformTest, RefusesToParentUnderItsOwnDescendant) {
    // The capture must stand before the refused call, or the error would not be in it.
    testing::LogCapture log;
    parent->SetParent(child);
    // A refusal leaves both links as they were, not just the one asked to change.
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_TRUE(log.Contains(LogType::Error, "descendant"));
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    auto* grand = GameObject::Create("grand", child)->transform();
    auto* second = GameObject::Create("second", parent)->transform();
    EXPECT_EQ(parent->Find("child"), child);
    EXPECT_EQ(parent->Find("child/grand"), grand);
    // The first segment matches and the second does not: the result is null, not the last node
    // reached.
    EXPECT_EQ(parent->Find("child/missing"), nullptr);
    EXPECT_EQ(parent->Find("grand"), nullptr) << "only direct children by plain name";
    grand->gameObject()->SetActive(false);
    EXPECT_EQ(parent->Find("child/grand"), grand) << "inactive children are found too";
    EXPECT_EQ(grand->Path(), "parent/child/grand");
    EXPECT_EQ(GameObject::Find("parent/child"), child->gameObject());
    EXPECT_EQ(GameObject::Find("grand"), nullptr) << "the global find sees active objects only";

    // Children line up in the order they were made, so `second` follows `child`; moving it to the
    // front pushes `child` to 1.
    EXPECT_EQ(second->GetSiblingIndex(), 1);
    second->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), second);
    EXPECT_EQ(child->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, LookAtAndRotate) {
    parent->SetPosition({0, 0, 0});
    parent->LookAt(Vector3{0, 0, -5});
    // forward is a unit vector, so the distance of 5 does not show in it.
    ExpectNear(parent->forward(), {0, 0, -1});
    parent->LookAt(Vector3{3, 0, 0});
    ExpectNear(parent->forward(), {1, 0, 0});
    ExpectNear(parent->eulerAngles(), {0, 90, 0});

    // Clears the turn left by LookAt, so the next one is measured from no rotation.
    parent->SetRotation(Quaternion::identity());
    parent->Rotate({0, 0, 90});
    // A quarter turn about Z carries the x axis onto y.
    ExpectNear(parent->right(), {0, 1, 0});
    parent->SetPosition({1, 0, 0});
    parent->RotateAround(Vector3::zero(), Vector3::up(), 90);
    // The same sense of turn about Y that takes z to x takes x to -z.
    ExpectNear(parent->position(), {0, 0, -1});
}

TEST_F(TransformTest, ActivityFollowsParentage) {
    auto* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    child->SetParent(hidden->transform());
    // activeSelf is the object's own flag, untouched by the move; activeInHierarchy also needs the
    // parents active.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    child->SetParent(nullptr);
    // Leaving the hidden parent must bring the activity back without a call to SetActive.
    EXPECT_TRUE(child->gameObject()->activeInHierarchy());
}

// A world pose asked once is kept; whatever changes up its chain afterwards (a local pose, a world pose set,
// a parent changed, here or above) is seen at the next ask, to the bit of a pose worked out afresh.
TEST_F(TransformTest, AKeptWorldPoseFollowsEveryChangeUpItsChain) {
    Transform* other = GameObject::Create("other")->transform();
    other->SetPosition({0, 3, 0});
    Transform* leaf = GameObject::Create("leaf", child)->transform();
    // The leaf has an offset and a turn of its own, so a turn or scale above it shows in its world
    // pose.
    leaf->SetLocalPosition({1, 2, 3});
    leaf->SetLocalRotation(Quaternion::Euler(10, 20, 30));
    struct Case {
        const char* what;
        void (*change)(Transform& root, Transform& middle, Transform& leaf, Transform& other);
    };
    // The cases run in order on the same objects, each starting where the last one ended: "the new
    // parent moved" needs the middle already under `other`, and the last case puts it back under
    // the root.
    const Case cases[] = {
        {"root moved",
         [](Transform& r, Transform&, Transform&, Transform&) {
             r.SetPosition({5, 0, 0});
         }},
        {"root turned", [](Transform& r, Transform&, Transform&,
                           Transform&) { r.SetRotation(Quaternion::Euler(0, 90, 0)); }},
        {"root grown",
         [](Transform& r, Transform&, Transform&, Transform&) {
             r.SetLocalScale({2, 1, 3});
         }},
        {"middle moved",
         [](Transform&, Transform& m, Transform&, Transform&) {
             m.SetLocalPosition({0, 1, 0});
         }},
        {"middle set in the world",
         [](Transform&, Transform& m, Transform&, Transform&) {
             m.SetPosition({4, 4, 4});
         }},
        {"middle rotated",
         [](Transform&, Transform& m, Transform&, Transform&) {
             m.Rotate({0, 45, 0});
         }},
        {"middle turned by angles",
         [](Transform&, Transform& m, Transform&, Transform&) {
             m.SetLocalEulerAngles({5, 0, 0});
         }},
        {"middle set in the world's turn", [](Transform&, Transform& m, Transform&,
                                              Transform&) { m.SetRotation(Quaternion::Euler(0, 0, 60)); }},
        {"leaf moved",
         [](Transform&, Transform&, Transform& l, Transform&) {
             l.SetLocalPosition({-1, 0, 0});
         }},
        {"leaf grown",
         [](Transform&, Transform&, Transform& l, Transform&) {
             l.SetLocalScale({1, 0.5F, 2});
         }},
        {"middle put under another",
         [](Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o, false); }},
        {"the new parent moved",
         [](Transform&, Transform&, Transform&, Transform& o) {
             o.SetPosition({0, -7, 2});
         }},
        {"middle put at the top",
         [](Transform&, Transform& m, Transform&, Transform&) { m.SetParent(nullptr); }},
        {"middle put back, its world pose kept",
         [](Transform& r, Transform& m, Transform&, Transform&) { m.SetParent(&r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)leaf->position();
        (void)leaf->rotation();
        (void)leaf->localToWorldMatrix();
        // The asks just before fill the kept position, rotation and matrix. Without them the next
        // ask might have nothing old to return and the test would prove little.
        c.change(*parent, *child, *leaf, *other);
        const Transform& above = *leaf->parent();
        // Built from local poses up the chain, so it does not read the leaf's kept world position.
        const Vector3 position = above.TransformPoint(leaf->localPosition());
        // Gathered from the leaf upwards but inserted at the front, so the root comes first. It is
        // gathered again in each case because the middle changes parents.
        std::vector<const Transform*> chain;
        for (const Transform* t = leaf; t != nullptr; t = t->parent())
            chain.insert(chain.begin(), t);
        // Multiplied from the root down, grouped as ParentedRotation groups it: floating-point
        // products grouped otherwise can differ in the last bits.
        Quaternion turn = chain.front()->localRotation();
        for (std::size_t i = 1; i < chain.size(); ++i)
            turn = turn * chain[i]->localRotation();
        const Vector3 kept = leaf->position();
        const Quaternion keptTurn = leaf->rotation();
        // Exact equality, as the kept value must come from the same operations as the fresh one.
        EXPECT_EQ(kept.x, position.x);
        EXPECT_EQ(kept.y, position.y);
        EXPECT_EQ(kept.z, position.z);
        EXPECT_EQ(keptTurn.x, turn.x);
        EXPECT_EQ(keptTurn.y, turn.y);
        EXPECT_EQ(keptTurn.z, turn.z);
        EXPECT_EQ(keptTurn.w, turn.w);
        Matrix4x4 matrix = Matrix4x4::TRS(chain.front()->localPosition(), chain.front()->localRotation(),
                                          chain.front()->localScale());
        for (std::size_t i = 1; i < chain.size(); ++i)
            matrix = matrix * Matrix4x4::TRS(chain[i]->localPosition(), chain[i]->localRotation(),
                                             chain[i]->localScale());
        // The first ask has to make the matrix again after the change, and the second has to hand
        // back the kept one; both must match.
        for (int ask = 0; ask < 2; ++ask) {
            const Matrix4x4 keptMatrix = leaf->localToWorldMatrix();
            // Comparing bytes also tells 0 from -0, which == does not.
            EXPECT_EQ(std::memcmp(&keptMatrix, &matrix, sizeof matrix), 0) << "ask " << ask;
        }
    }
}

// A set that leaves every bit of the pose as it was stamps nothing; one that moves a bit (a zero's sign
// too) stamps the transform.
TEST_F(TransformTest, OnlyASetThatChangesABitStampsTheTransform) {
    struct Case {
        const char* what;
        void (*set)(Transform& t);
        // Whether the set is expected to move the transform's stamp.
        bool stamps;
    };
    const Case cases[] = {
        {"the same local position", [](Transform& t) { t.SetLocalPosition({1, 2, 3}); }, false},
        {"the same local turn", [](Transform& t) { t.SetLocalRotation(Quaternion::Euler(10, 20, 30)); }, false},
        {"the same local scale", [](Transform& t) { t.SetLocalScale({1, 0, 2}); }, false},
        {"its own world pose", [](Transform& t) { t.SetPositionAndRotation(t.position(), t.rotation()); }, false},
        {"a scale's zero of the other sign", [](Transform& t) { t.SetLocalScale({1, -0.0F, 2}); }, true},
        {"another local position", [](Transform& t) { t.SetLocalPosition({1, 2, 4}); }, true},
        {"another world turn", [](Transform& t) { t.SetRotation(Quaternion::Euler(0, 90, 0)); }, true},
    };
    for (Transform* t : {parent, child}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Every case starts from this pose, which the "same" cases set again. The zero in the
            // scale is there for the case that flips its sign: 0 == -0, yet the bits differ.
            t->SetLocalPosition({1, 2, 3});
            t->SetLocalRotation(Quaternion::Euler(10, 20, 30));
            t->SetLocalScale({1, 0, 2});
            // Taken after the pose above is set, so only the case's own set can raise the stamp.
            const std::uint64_t before = t->changedAt();
            c.set(*t);
            // A stamp takes the clock's next count, so a changed transform shows a strictly
            // greater number.
            EXPECT_EQ(t->changedAt() > before, c.stamps);
        }
        // The child's world pose goes through its parent's, which leaves it as it was only in a plain frame.
        parent->SetLocalPosition(Vector3::zero());
        parent->SetLocalRotation(Quaternion::identity());
        parent->SetLocalScale(Vector3::one());
    }
}

// Points carried up and down a chain turn by each level's rotation as it stands: after any way of turning a
// level (or of leaving its bits as they were), a point is what the quaternions give it afresh, to the bit.
TEST_F(TransformTest, PointsCarriedThroughAChainTurnByEachLevelAsItNowStands) {
    Transform* leaf = GameObject::Create("leaf", child)->transform();
    parent->SetPosition({5, -2, 7});
    parent->SetLocalScale({2, 0.5F, 3});
    child->SetLocalPosition({1, 2, 3});
    leaf->SetLocalPosition({-1, 0.25F, 4});
    // The mirrored y tests a negative divisor on the way down, and the flat z a divisor of zero.
    leaf->SetLocalScale({1, -1, 0});
    struct Case {
        const char* what;
        void (*turn)(Transform& root, Transform& middle, Transform& leaf);
    };
    // The changes add up from case to case, so later turns act on a chain that is already turned
    // and reparented.
    const Case cases[] = {
        {"as made", [](Transform&, Transform&, Transform&) {}},
        {"root turned",
         [](Transform& r, Transform&, Transform&) { r.SetLocalRotation(Quaternion::Euler(10, 35, -20)); }},
        {"middle turned by angles",
         [](Transform&, Transform& m, Transform&) {
             m.SetLocalEulerAngles({45, 0, 60});
         }},
        {"middle set to the same bits",
         [](Transform&, Transform& m, Transform&) { m.SetLocalRotation(m.localRotation()); }},
        {"middle rotated",
         [](Transform&, Transform& m, Transform&) {
             m.Rotate({0, 30, 0});
         }},
        {"leaf set in the world's turn",
         [](Transform&, Transform&, Transform& l) { l.SetRotation(Quaternion::Euler(0, 0, 90)); }},
        {"leaf looking at a point",
         [](Transform&, Transform&, Transform& l) { l.LookAt(Vector3(3, 1, -2)); }},
        {"middle put at the top, its world pose kept",
         [](Transform&, Transform& m, Transform&) { m.SetParent(nullptr); }},
        {"middle put back, its world pose kept",
         [](Transform& r, Transform& m, Transform&) { m.SetParent(&r); }},
        {"root turned back",
         [](Transform& r, Transform&, Transform&) { r.SetLocalRotation(Quaternion::identity()); }},
    };
    const Vector3 point(0.3F, -7, 2.5F);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)leaf->TransformPoint(point);
        (void)leaf->InverseTransformPoint(point);
        // The two asks before this fill each level's kept rotation matrix, which a change of
        // rotation has to drop and a set to the same bits may keep.
        c.turn(*parent, *child, *leaf);
        // The reference turns by the quaternion at each level, with no kept matrix, in
        // TransformPoint's order of scale, turn, move.
        Vector3 up = point;
        for (const Transform* t = leaf; t != nullptr; t = t->parent())
            up = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), up);
        // Going down undoes the root first, so the chain is laid out from the root to the leaf.
        std::vector<const Transform*> chain;
        for (const Transform* t = leaf; t != nullptr; t = t->parent())
            chain.insert(chain.begin(), t);
        Vector3 down = point;
        for (const Transform* t : chain) {
            // The reverse of one level: take off the position, turn back, and divide by the scale
            // below.
            const Vector3 turned = Quaternion::Inverse(t->localRotation()) * (down - t->localPosition());
            const Vector3 s = t->localScale();
            // An axis scaled by 0 gives 0, as InverseTransformPoint does; the leaf's z takes this
            // path in each case.
            down = {s.x == 0 ? 0 : turned.x / s.x, s.y == 0 ? 0 : turned.y / s.y,
                    s.z == 0 ? 0 : turned.z / s.z};
        }
        // The first ask may have to make a level's matrix anew, the second finds it kept; the bits
        // must not depend on which.
        for (int ask = 0; ask < 2; ++ask) {
            const Vector3 carriedUp = leaf->TransformPoint(point);
            const Vector3 carriedDown = leaf->InverseTransformPoint(point);
            EXPECT_EQ(std::memcmp(&carriedUp, &up, sizeof up), 0) << "ask " << ask;
            EXPECT_EQ(std::memcmp(&carriedDown, &down, sizeof down), 0) << "ask " << ask;
        }
    }
}

// Overrides nothing, so adding or destroying one changes the tree's components without any
// behaviour of its own.
class Marked : public Script {};

// A walk down a tree holds while its root's stamp stands: every change of the children, their order or the
// components below it stamps the root later, but a move, a turn or a change beside the tree does not.
TEST_F(TransformTest, EveryChangeOfTheTreeBelowStampsItsRootButMovesDoNot) {
    // With the sibling made next, the leaf is first of two, so making it last is a real change of
    // order the first time.
    Transform* leaf = GameObject::Create("leaf", child)->transform();
    GameObject::Create("sibling", child);
    Transform* other = GameObject::Create("other")->transform();
    struct Case {
        const char* what;
        void (*change)(Transform& leaf, Transform& other);
        bool stamps;
    };
    // The order matters: the component destroyed is the one added before it, and the child made
    // below goes to `other`, comes back and is then destroyed. The last case relies on the leaf
    // having been made last earlier.
    const Case cases[] = {
        {"a component added below", [](Transform& l, Transform&) { l.gameObject()->AddComponent<Marked>(); },
         true},
        {"a component destroyed below",
         [](Transform& l, Transform&) { Object::Destroy(l.gameObject()->GetComponent<Marked>()); }, true},
        {"a child made below", [](Transform& l, Transform&) { GameObject::Create("new", &l); }, true},
        {"the children's order changed", [](Transform& l, Transform&) { l.SetAsLastSibling(); }, true},
        {"a child put elsewhere", [](Transform& l, Transform& o) { l.GetChild(0)->SetParent(&o); }, true},
        {"a child brought in", [](Transform& l, Transform& o) { o.GetChild(0)->SetParent(&l); }, true},
        {"a child destroyed below",
         [](Transform& l, Transform&) { Object::Destroy(l.GetChild(0)->gameObject()); }, true},
        {"a node moved", [](Transform& l, Transform&) { l.SetLocalPosition({1, 2, 3}); }, false},
        {"a node turned and grown",
         [](Transform& l, Transform&) {
             l.SetLocalRotation(Quaternion::Euler(0, 30, 0));
             l.SetLocalScale({2, 2, 2});
         },
         false},
        {"a component added beside the tree",
         [](Transform&, Transform& o) { o.gameObject()->AddComponent<Marked>(); }, false},
        {"the last sibling made last again", [](Transform& l, Transform&) { l.SetAsLastSibling(); }, false},
    };
    for (const Case& c : cases) {
        // The stamp is read on the root, two levels above the leaf, so a change has to be passed
        // all the way up to count.
        const std::uint64_t before = parent->gameObject()->treeChangedAt();
        c.change(*leaf, *other);
        // A destroyed object goes at the end of the frame, so a frame has to run before the stamps
        // are compared. It runs for the other cases too, and must not stamp the tree by itself.
        t.Tick();
        EXPECT_EQ(parent->gameObject()->treeChangedAt() > before, c.stamps) << c.what;
    }
}

}  // namespace
}  // namespace engine
