/*
 * Checks the transform, component and handle helpers against live object trees. Each test grows
 * its own small tree below a shared root, calls the helpers on it, and compares returned pointers,
 * name lists or numbers. The name lists keep traversal order, so they check the order of results
 * as well as their content. Changes made through the engine are seen at once, except destruction
 * during play, which needs a tick of the test engine before the children are gone.
 */
#include "game/core/tools/TransformExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Keeps order and duplicates, so a comparison fails on a wrong traversal order as well as on a
// wrong set.
std::vector<std::string> Names(const std::vector<Transform*>& transforms) {
    std::vector<std::string> names;
    for (const Transform* t : transforms)
        names.push_back(t->gameObject()->name());
    return names;
}

// Reads the direct children by index, which is what sorting rearranges; deeper levels need a call
// of their own.
std::vector<std::string> ChildNames(const Transform& t) {
    std::vector<std::string> names;
    for (int i = 0; i < t.childCount(); ++i)
        names.push_back(t.GetChild(i)->gameObject()->name());
    return names;
}

class TransformExtensionsTest : public ::testing::Test {
protected:
    Transform* Make(const std::string& name, Transform* parent) {
        return GameObject::Create(name, parent)->transform();
    }

    // Members are initialised in declaration order, so the engine exists before the initialiser of
    // root creates the first object. Keep it first.
    engine::testing::TestEngine engine;
    Transform* root = Make("Root", nullptr);
};

TEST_F(TransformExtensionsTest, FindInHierarchyTriesDirectChildrenBeforeDeeperLevels) {
    Transform* first = Make("First", root);
    // This match sits in the first child's subtree, ahead of the direct child in sibling order. A
    // plain depth-first search would return it, so the expectation below tells the two orders
    // apart.
    Transform* deepUnderFirst = Make("Target", first);
    Transform* second = Make("Second", root);
    Transform* direct = Make("Target", root);
    EXPECT_EQ(TransformExtensions::FindInHierarchy(*root, "Target"), direct);

    // Removal has to be immediate, or the direct child would still win the next search. Both
    // remaining matches then lie two levels down, and the one under First is found because First
    // is the earlier sibling.
    engine::Object::DestroyImmediate(direct->gameObject());
    Make("Target", second);
    EXPECT_EQ(TransformExtensions::FindInHierarchy(*root, "Target"), deepUnderFirst);
    EXPECT_EQ(TransformExtensions::FindInHierarchy(*root, "Missing"), nullptr);
}

TEST_F(TransformExtensionsTest, ParentSearchesSkipTheStartAndStopAtTheRoot) {
    Transform* panel = Make("Panel", root);
    Transform* inner = Make("Inner", panel);
    // Shares its name with its parent, so the returned pointer shows whether the search began at
    // the leaf itself or one level above it.
    Transform* leaf = Make("Inner", inner);
    EXPECT_EQ(TransformExtensions::FindInParents(*leaf, "Inner"), inner);
    // The ancestors of inner are Panel and Root, so the only match upwards would be inner itself,
    // which doesn't count.
    EXPECT_EQ(TransformExtensions::FindInParents(*inner, "Inner"), nullptr);
    EXPECT_EQ(TransformExtensions::FindInParents(*root, "Root"), nullptr);
    EXPECT_EQ(Names(TransformExtensions::GetAllParentsRecursively(*leaf)),
              (std::vector<std::string>{"Inner", "Panel", "Root"}));
    EXPECT_TRUE(TransformExtensions::GetAllParentsRecursively(*root).empty());
}

TEST_F(TransformExtensionsTest, SubtreeListsKeepParentsBeforeChildrenAndIncludeInactive) {
    Transform* a = Make("ItemA", root);
    // Inactive and nested under a name that merely starts with "Item": the exact search must find
    // it despite its state, yet pass over its parent.
    Make("Item", a)->gameObject()->SetActive(false);
    Make("Other", root);
    Make("Item", root);
    EXPECT_EQ(Names(TransformExtensions::GetAllChildrenRecursively(*root)),
              (std::vector<std::string>{"Root", "ItemA", "Item", "Other", "Item"}));
    // Exact matching counts the two "Item" objects and leaves out "ItemA"; the substring search
    // below takes in all three. Letter case matters, so "item" finds nothing.
    EXPECT_EQ(TransformExtensions::FindChildsInHierarchy(*root, "Item").size(), 2U);
    EXPECT_TRUE(TransformExtensions::FindChildsInHierarchy(*root, "item").empty());
    EXPECT_EQ(Names(TransformExtensions::FindChildsInHierarchyContains(*root, "Item")),
              (std::vector<std::string>{"ItemA", "Item", "Item"}));
    EXPECT_EQ(TransformExtensions::FindChildsInHierarchy(*root, "Root").front(), root);
}

TEST_F(TransformExtensionsTest, SortingPutsNamesInOrderAndFoldingOnlyBreaksTies) {
    // Children are created in the wrong order on both levels, with mixed case. By character code
    // "B" would precede "a" and "Child2" would precede "child1", so the expected result needs the
    // culture's order. B has children and still comes second, because the name decides before
    // folding does.
    Transform* b = Make("B", root);
    Make("Child2", b);
    Make("child1", b);
    Make("a", root);
    TransformExtensions::SortRecursively(*root, true, true);
    EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"a", "B"}));
    EXPECT_EQ(ChildNames(*b), (std::vector<std::string>{"child1", "Child2"}));

    TransformExtensions::SortRecursively(*root, false, false);
    EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"B", "a"}));

    // Equal names leave the order to folding: the second "Same" has a child and therefore moves to
    // the front.
    Transform* other = Make("Other", nullptr);
    Make("Same", other);
    Transform* folder = Make("Same", other);
    Make("Inside", folder);
    TransformExtensions::SortRecursively(*other, true, true);
    EXPECT_EQ(other->GetChild(0), folder);
}

TEST_F(TransformExtensionsTest, ExcludedChildrenAreSkippedWithTheirSubtreesInAnyCase) {
    root->gameObject()->AddComponent<engine::ui::Label>();
    // Four labels exist, on Root, Hidden, Deep and Shown. Excluding Hidden also drops Deep,
    // although that name isn't listed, which leaves two.
    Transform* skipped = Make("Hidden", root);
    skipped->gameObject()->AddComponent<engine::ui::Label>();
    Make("Deep", skipped)->gameObject()->AddComponent<engine::ui::Label>();
    Transform* kept = Make("Shown", root);
    auto* keptLabel = kept->gameObject()->AddComponent<engine::ui::Label>();
    const std::vector<std::string> excluded{"hIDDEN"};
    auto labels =
        TransformExtensions::GetRecursiveElementsExceptChildrenOf<engine::ui::Label>(*root, excluded);
    // Stops the test on a wrong count, since the next line indexes the second element. Root's own
    // label comes first, so the kept one is at index 1.
    ASSERT_EQ(labels.size(), 2U);
    EXPECT_EQ(labels[1], keptLabel);
}

TEST_F(TransformExtensionsTest, DestroyChildrenWaitsForTheEndOfTheFrameDuringPlay) {
    // With no children yet, the call must simply do nothing.
    TransformExtensions::DestroyChildren(*root);
    Make("One", root);
    Make("Two", root);
    TransformExtensions::DestroyChildren(*root);
    // Both children still count until the frame ends; code that runs after the call in the same
    // frame will see them.
    EXPECT_EQ(root->childCount(), 2);
    engine.Tick();
    EXPECT_EQ(root->childCount(), 0);
}

TEST_F(TransformExtensionsTest, SortingOrderShiftsDownTheSubtreeBySwitch) {
    auto* sprite = root->gameObject()->AddComponent<engine::ui::Sprite>();
    Transform* child = Make("Child", root);
    auto* label = child->gameObject()->AddComponent<engine::ui::Label>();
    auto* childSprite = Make("Grandchild", child)->gameObject()->AddComponent<engine::ui::Sprite>();
    label->SetSortingOrder(5);
    // The amount is added rather than assigned: the label goes from 5 to 3, while both sprites go
    // from 0 to -2. The sprite two levels down shows that the shift passes through a child
    // carrying only a label.
    TransformExtensions::AddToSortingOrderRecursively(root, -2, true, true);
    EXPECT_EQ(sprite->sortingOrder(), -2);
    EXPECT_EQ(label->sortingOrder(), 3);
    EXPECT_EQ(childSprite->sortingOrder(), -2);
    // With sprites switched off only the label moves, from 3 to 7.
    TransformExtensions::AddToSortingOrderRecursively(root, 4, false, true);
    EXPECT_EQ(sprite->sortingOrder(), -2);
    EXPECT_EQ(label->sortingOrder(), 7);
    TransformExtensions::AddToSortingOrderRecursively(nullptr, 1, true, true);
}

TEST_F(TransformExtensionsTest, LookOnOneAxisTurnsOnlyThatAngle) {
    // From any heading, past north either way, the pitch and roll stay.
    const struct {
        // The expected heading is the angle of the target's x and z offsets from +z, within 0 to
        // 360. For (-10, 0, -1) that is -95.7106, or 264.2894 after adding 360.
        float heading;
        engine::Vector3 target;
        float expected;
    } cases[] = {
        {0, {10, 0, 0}, 90}, {300, {10, 0, 10}, 45}, {45, {-10, 0, -1}, 264.2894F}, {170, {0, 0, 5}, 0}};
    for (const auto& c : cases) {
        root->SetRotation(engine::Quaternion::Euler(10, c.heading, 5));
        const engine::Vector3 angles =
            TransformExtensions::GetLookRatation(*root, c.target, Halvo::Axis::Y).eulerAngles();
        EXPECT_NEAR(angles.x, 10, 1e-3) << c.heading;
        // Compares angles around the circle: a result of 359.9995 against 0 gives 899.9995, then
        // 179.9995 after the remainder, and finally -0.0005. Adding 540 also keeps the argument of
        // fmod positive.
        EXPECT_NEAR(std::fmod(angles.y - c.expected + 540, 360) - 180, 0, 1e-3) << c.heading;
        EXPECT_NEAR(angles.z, 5, 1e-3) << c.heading;
        EXPECT_NEAR(root->eulerAngles().y, c.heading, 1e-3);
    }
}

TEST_F(TransformExtensionsTest, SingleCoordinatesAndAnglesChangeAlone) {
    Transform* child = Make("Child", root);
    root->SetPosition({1, 2, 3});
    child->SetLocalPosition({1, 1, 1});
    // The child starts at world (2, 3, 4), the root's position plus its local one. Setting world x
    // to 10 therefore makes local x 9, as the check after the local change shows.
    TransformExtensions::SetX(*child, 10);
    EXPECT_EQ(child->position(), engine::Vector3(10, 3, 4));
    TransformExtensions::SetLocalZ(*child, -1);
    EXPECT_EQ(child->localPosition(), engine::Vector3(9, 1, -1));
    TransformExtensions::SetEulerAngleY(*child, 30);
    EXPECT_NEAR(child->eulerAngles().y, 30, 1e-3);
    EXPECT_NEAR(child->eulerAngles().x, 0, 1e-3);
    // The root is not rotated, so forward is +z and a distance of 2 takes z from 3 to 5.
    EXPECT_EQ(TransformExtensions::GetForwardPosition(*root, 2), engine::Vector3(1, 2, 5));
}

TEST_F(TransformExtensionsTest, ActivityLayersAndComponentsOfObjects) {
    Transform* child = Make("Child", root);
    // Only the parent is switched off; the child's own state isn't touched, yet it must count as
    // inactive.
    root->gameObject()->SetActive(false);
    EXPECT_FALSE(GameObjectExtensions::GetActive(*child->gameObject()));
    root->gameObject()->SetActive(true);
    EXPECT_TRUE(GameObjectExtensions::GetActive(*child->gameObject()));
    // 36 modulo 32 is 4, so bit 4 of the mask matches and bit 5 doesn't.
    child->gameObject()->SetLayer(36);
    EXPECT_TRUE(GameObjectExtensions::IsLayerInMask(*child->gameObject(), 1 << 4));
    EXPECT_FALSE(GameObjectExtensions::IsLayerInMask(*child->gameObject(), 1 << 5));

    EXPECT_FALSE(GOExtensions::HasComponentInParent<engine::ui::Label>(*child->gameObject()));
    auto* label = GOExtensions::GetOrAddComponent<engine::ui::Label>(*root->gameObject());
    EXPECT_EQ(GOExtensions::GetOrAddComponent<engine::ui::Label>(*root->gameObject()), label);
    EXPECT_TRUE(GOExtensions::HasComponentInParent<engine::ui::Label>(*child->gameObject()));
    EXPECT_FALSE(GOExtensions::HasComponent<engine::ui::Label>(*child->gameObject()));
    // Removal takes effect at once, so the lookup that follows finds nothing and a second removal
    // returns false.
    EXPECT_TRUE(TransformExtensions::RemoveComponent<engine::ui::Label>(*root));
    EXPECT_FALSE(GOExtensions::HasComponent<engine::ui::Label>(*root->gameObject()));
    EXPECT_FALSE(TransformExtensions::RemoveComponent<engine::ui::Label>(*root));
    EXPECT_EQ(GOExtensions::GetPath(*child->gameObject()), "/Root/Child");
}

TEST_F(TransformExtensionsTest, CopiedComponentTakesTheSettingsAndReusesAnExistingOne) {
    auto* source = root->gameObject()->AddComponent<engine::ui::Label>();
    source->SetText("Hello");
    source->SetColor(engine::Color(1, 0, 0, 0.5F));
    source->SetSortingOrder(4);
    source->SetEnabled(false);
    GameObject* target = GameObject::Create("Target");
    // The cast yields null both for a failed copy and for a component of another type, so the
    // assertion below covers the two cases.
    auto* copy = dynamic_cast<engine::ui::Label*>(MonoBehaviourExtensions::CopyComponent(*target, *source));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject(), target);
    EXPECT_EQ(copy->text(), "Hello");
    EXPECT_EQ(copy->color(), engine::Color(1, 0, 0, 0.5F));
    EXPECT_EQ(copy->sortingOrder(), 4);
    EXPECT_FALSE(copy->enabled());
    // Settings of the component are copied, not the name of the object that carries it.
    EXPECT_EQ(target->name(), "Target");

    source->SetText("Again");
    // The label from the first copy is reused: same pointer, new text, and still one label on the
    // target.
    EXPECT_EQ(MonoBehaviourExtensions::CopyComponent(*target, *source), copy);
    EXPECT_EQ(copy->text(), "Again");
    EXPECT_EQ(target->GetComponents<engine::ui::Label>().size(), 1U);
}

TEST_F(TransformExtensionsTest, DestroyedButReferencedObjectIsNotSystemNull) {
    engine::Ref<GameObject> handle(GameObject::Create("Gone"));
    engine::Object::DestroyImmediate(handle.get());
    // The handle now yields null like an unset one, so a check on get() can't tell the two apart;
    // IsSystemNull can.
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_FALSE(ObjectExtensions::IsSystemNull(handle));
    EXPECT_TRUE(ObjectExtensions::IsSystemNull(engine::Ref<GameObject>()));
}

}  // namespace
