/*
 * Checks what a gizmo pass records, comparing the full list of drawn shapes in order. One scene
 * holds a sphere marker, a line that sets no colour, a complete selection line and one with a
 * single end. The passes then run without a selection, with one, and after drawers are switched
 * off.
 */
#include "game/core/debug/EditorGizmos.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"

namespace {

using Drawn = engine::Gizmos::Drawn;
using Shape = engine::Gizmos::Shape;

// Draws a line without choosing a colour.
class PlainLine : public engine::Script, public engine::GizmoDrawer {
public:
    // As it sets no colour, it would show a colour left over from the sphere drawn before it.
    void OnDrawGizmos() override { engine::Gizmos::DrawLine({}, {0, 1, 0}); }
};

class EditorGizmosTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;

    // Returns the transform, which can serve directly as a line's end or lead back to the object
    // through gameObject().
    engine::Transform* At(const char* name, engine::Vector3 position) {
        auto* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(position);
        return object->transform();
    }
};

TEST_F(EditorGizmosTest, SpheresMarkTheirObjectsAndLinesShowOnlyForTheSelection) {
    auto* marker = At("marker", {1, 2, 3})->gameObject()->AddComponent<GizmoWrapper>();
    marker->SetColorAndSize(engine::Color::red(), 0.5F);
    engine::GameObject::Create("plain")->AddComponent<PlainLine>();
    auto* line = engine::GameObject::Create("line")->AddComponent<DrawGizmosSelected>();
    line->color = engine::Color::green();
    line->point_X = At("x", {0, 0, 0});
    line->point_Y = At("y", {4, 0, 0});
    // Only point_X is set, so this object must add nothing even when selected.
    auto* half = engine::GameObject::Create("half")->AddComponent<DrawGizmosSelected>();
    half->point_X = At("only x", {9, 9, 9});

    // A sphere is recorded with its centre as both points and its size as the radius; lines have
    // radius 0.
    const Drawn sphere{Shape::Sphere, {1, 2, 3}, {1, 2, 3}, 0.5F, engine::Color::red()};
    const Drawn plain{Shape::Line, {}, {0, 1, 0}, 0.0F, engine::Color::white()};
    EXPECT_EQ(engine::Gizmos::DrawScene(), (std::vector<Drawn>{sphere, plain}))
        << "each drawer starts in white";

    engine::GameObject* const selection[] = {line->gameObject(), half->gameObject()};
    const Drawn between{Shape::Line, {0, 0, 0}, {4, 0, 0}, 0.0F, engine::Color::green()};
    EXPECT_EQ(engine::Gizmos::DrawScene(selection), (std::vector<Drawn>{sphere, plain, between}))
        << "a line needs both ends";

    // The two ways of switching off are both covered: the component for the marker, the whole
    // object for the line.
    marker->SetEnabled(false);
    line->gameObject()->SetActive(false);
    EXPECT_EQ(engine::Gizmos::DrawScene(selection), (std::vector<Drawn>{plain}));
    engine::Gizmos::DrawSphere({}, 1.0F);
    EXPECT_EQ(engine::Gizmos::DrawScene(), (std::vector<Drawn>{plain})) << "nothing is kept outside a pass";
}

}  // namespace
