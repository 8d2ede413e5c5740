/*
 * Checks the strip's width, length and heading on an object built from a small template. The cases
 * cover a remembered point, a point used once and a point that coincides with the line's own
 * position.
 */
#include "game/tutorials/battle/TutorialLineDirection.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"
#include "game/effects/MeshController.h"

namespace {

using engine::Vector3;

class TutorialLineDirectionTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the template that is parsed while it lives.
    engine::testing::TestEngine t;
    // Both references name the object itself. The width of 0.75 differs from the mesh's 1 and the
    // class default of 0.5, so the first test can tell which one won.
    std::unique_ptr<engine::Template> prefab = engine::Template::Parse("Line", R"({"name": "Line", "components": [
        {"type": "MeshController", "fields": {"length": 1, "width": 1}},
        {"type": "TutorialLineDirection", "fields": {"selfT": "Line", "meshController": "Line", "width": 0.75}}]})");
    TutorialLineDirection* line = nullptr;
    MeshController* strip = nullptr;

    void SetUp() override {
        ASSERT_TRUE(prefab);
        engine::GameObject* object = engine::Instantiate(prefab.get());
        line = object->GetComponent<TutorialLineDirection>();
        strip = object->GetComponent<MeshController>();
        // A fatal failure here keeps the test body from running with null pointers.
        ASSERT_TRUE(line && strip);
    }
    Vector3 Forward() const { return line->transform()->forward(); }
};

TEST_F(TutorialLineDirectionTest, TheStripTakesTheTemplatesWidthWhenMade) {
    EXPECT_FLOAT_EQ(strip->Width(), 0.75F);
}

TEST_F(TutorialLineDirectionTest, ARememberedPointIsAimedAtFromWhereverTheLineMoves) {
    line->SetDirection(Vector3(10, 0, 0), true);
    EXPECT_FLOAT_EQ(strip->Length(), 1) << "nothing is aimed before the move";

    // From z = -4 to the point at z = 0 the strip is 4 long and faces +z.
    line->Move(Vector3(10, 0, -4));
    EXPECT_EQ(line->transform()->position(), Vector3(10, 0, -4));
    EXPECT_NEAR(strip->Length(), 4, 1e-4F);
    EXPECT_NEAR(Forward().z, 1, 1e-4F);

    // Now the point lies 3 behind on x, so the heading flips to -x with no new SetDirection.
    line->Move(Vector3(13, 0, 0));
    EXPECT_NEAR(strip->Length(), 3, 1e-4F);
    EXPECT_NEAR(Forward().x, -1, 1e-4F);
}

TEST_F(TutorialLineDirectionTest, WithoutARememberedPointAMoveKeepsTheLastLengthAndDirection) {
    line->SetDirection(Vector3(0, 0, 6), false);
    EXPECT_NEAR(strip->Length(), 6, 1e-4F);
    EXPECT_NEAR(Forward().z, 1, 1e-4F);

    // Aiming again from here at (0, 0, 6) would give a length of about 6.4, so the 6 below shows
    // that the move did not re-aim.
    line->Move(Vector3(-5, 0, 2));
    EXPECT_EQ(line->transform()->position(), Vector3(-5, 0, 2));
    EXPECT_NEAR(strip->Length(), 6, 1e-4F);
    EXPECT_NEAR(Forward().z, 1, 1e-4F);
}

TEST_F(TutorialLineDirectionTest, APointAtTheOwnPositionDrawsNoStripAndKeepsTheHeading) {
    line->SetDirection(Vector3(8, 0, 0), false);
    ASSERT_NEAR(Forward().x, 1, 1e-4F);

    // The distance is 0: the length follows it, while the heading stays on +x.
    line->SetDirection(line->transform()->position(), false);
    EXPECT_FLOAT_EQ(strip->Length(), 0);
    EXPECT_NEAR(Forward().x, 1, 1e-4F);

    // The same zero distance, reached this time by moving the line onto its remembered point.
    line->SetDirection(Vector3(3, 0, 0), true);
    line->Move(Vector3(3, 0, 0));
    EXPECT_FLOAT_EQ(strip->Length(), 0);
    EXPECT_NEAR(Forward().x, 1, 1e-4F);
}

}  // namespace
