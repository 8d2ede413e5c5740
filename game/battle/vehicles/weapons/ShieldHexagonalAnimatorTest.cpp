/*
 * Tests the hexagon pattern first alone and then on a ship. The first fixture uses straight curves
 * and frames of 0.05 s, so each expected value can be worked out from the number of ticks. The
 * second lets a ShieldItem switch the pattern through the body kit hook and checks that it follows
 * the item's start and end.
 */
#include "game/battle/vehicles/weapons/ShieldHexagonalAnimator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/appearance/drawing/ModelLook.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/HandMadeItemTestSupport.h"
#include "game/battle/vehicles/weapons/ShieldItem.h"
#include "game/core/tools/HookSwap.h"

namespace {

using namespace battle::testing;

// The tests count on values between the two keys being proportional: Line(0, 3) read at 0.45 gives
// 1.35.
engine::AnimationCurve Line(float from, float to) {
    engine::AnimationCurve curve;
    curve.keys = {{0, from}, {1, to}};
    return curve;
}

// A pattern that grows from 0 to 1 over 1 s (size × 2, opacity × 10) and fades out as 3 × the time left.
class ShieldHexagonalAnimatorTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.05};
    std::unique_ptr<engine::Material> material = std::make_unique<engine::Material>("Effects/Shield");
    ShieldHexagonalAnimator* animator = nullptr;
    engine::Material* drawn = nullptr;

    void SetUp() override {
        engine::GameObject* shield = engine::GameObject::Create("Shield");
        // The renderer starts with the fixture's shared material, which must still be untouched at
        // the end.
        shield->AddComponent<engine::MeshRenderer>()->SetMaterial(material.get());
        animator = shield->AddComponent<ShieldHexagonalAnimator>();
        animator->ShieldObj = shield;
        animator->HexSize = "_HexSize";
        animator->LineHexOpacity = "_LineOpacity";
        animator->MultiplyHexSize = 2;
        animator->MultiplyLineHexOpacity = 10;
        animator->StartSizeCurve = Line(0, 1);
        animator->StartOpacityCurve = Line(0, 1);
        // The end curves rise to 3 instead of 1 so that the two sets can't be confused: at 0.45
        // the start curve gives a size of 0.9 and the end curve 2.7.
        animator->EndSizeCurve = Line(0, 3);
        animator->EndOpacityCurve = Line(0, 3);
        // The tick runs Start, which gives the renderer its own material. Fetching drawn any
        // earlier would return the shared one.
        t.Tick();
        drawn = shield->GetComponent<engine::MeshRenderer>()->material();
    }
    float Size() const { return drawn->GetFloat("_HexSize"); }
    float Opacity() const { return drawn->GetFloat("_LineOpacity"); }
};

TEST_F(ShieldHexagonalAnimatorTest, GrowsInAlongTheStartCurvesAndHoldsOnceTheAnimationIsOver) {
    ASSERT_NE(drawn, material.get()) << "a material of its own";
    EXPECT_EQ(Size(), 0) << "nothing before it is switched on";
    // Idle, its clock ran one frame below zero.
    EXPECT_NEAR(animator->counter, -0.05F, 1e-6F);
    animator->SetActivity(true);
    // The first of the 11 frames only brings the clock from -0.05 back to 0; the other ten take it
    // to 0.5, for a size of 1 and an opacity of 5.
    t.Tick(11);
    EXPECT_NEAR(Size(), 2 * 0.5F, 1e-4F);
    EXPECT_NEAR(Opacity(), 10 * 0.5F, 1e-3F);
    // Ten more frames bring the clock to about 1. Rounding may push it just past the end, and then
    // that frame isn't drawn, so the check allows one frame's growth, 2 × 0.05.
    t.Tick(10);
    const float full = Size();
    EXPECT_NEAR(full, 2, 2 * 0.05F + 1e-4F) << "within a frame of the full size";
    t.Tick(10);
    EXPECT_EQ(Size(), full) << "held after the animation";
    EXPECT_EQ(material->GetFloat("_HexSize"), 0) << "the shared material stays";
}

TEST_F(ShieldHexagonalAnimatorTest, SwitchedOffHalfWayItFadesAlongTheEndCurvesFromThereBackToNothing) {
    animator->SetActivity(true);
    t.Tick(11);
    ASSERT_NEAR(animator->counter, 0.5F, 1e-4F);
    animator->SetActivity(false);
    // One frame back from 0.5 is 0.45. The size goes from 1 to 2.7 here because the end curve
    // takes over at the same clock position.
    t.Tick();
    EXPECT_NEAR(Size(), 2 * 3 * 0.45F, 1e-4F) << "the end curve at the time left";
    t.Tick(8);
    EXPECT_NEAR(Size(), 2 * 3 * 0.05F, 1e-3F);
    // Enough frames to use up the remaining 0.05 s; after that the clock rests below zero.
    t.Tick(3);
    const float last = Size();
    EXPECT_NEAR(last, 0, 1e-3F);
    t.Tick(5);
    EXPECT_EQ(Size(), last) << "nothing set once the counter is spent";
}

// The naval title's ships come with the pattern on their shield; the body kit drives it as the shield item
// shows the shield.
class ShieldPatternOnShipsTest : public TwoShipsInRoom<VehicleController> {
protected:
    // Puts the real model code behind the hook while the test runs. With the hook empty the item
    // would find no body kit and the pattern would never be switched.
    core::HookSwap<decltype(ShieldItem::bodykitShowShield)> bodykit{ShieldItem::bodykitShowShield,
                                                                    &ModelLook::ShowShield};

    void SetUp() override {
        auto record = Consumable(6, "None", false, R"("prefabName": "Shield", "item": {"enabled": true})");
        // The duration is set explicitly because the log line and the timing below depend on 10 s.
        record->duration = 10;
        AddToCatalogue(std::move(record));
        SpawnBoth(0, 1);
    }
};

TEST_F(ShieldPatternOnShipsTest, TheShipsShieldShowsWithItsPatternGrowingAndHidesWithItsItem) {
    engine::Transform* shield = mine->transform()->Find("DR_armor_shield");
    ASSERT_NE(shield, nullptr);
    auto* pattern = shield->gameObject()->GetComponent<ShieldHexagonalAnimator>();
    ASSERT_NE(pattern, nullptr) << "the template carries the pattern";
    EXPECT_EQ(pattern->ShieldObj.get(), shield->gameObject());
    EXPECT_EQ(pattern->HexSize, "_HexSize");
    EXPECT_FALSE(shield->gameObject()->activeSelf());

    engine::Ref<ShieldItem> item = HandMadeItem<ShieldItem>("Shield", 1080, 1, 6, 0, engine::Vector3());
    // This title waits SHOW_DELAY, 2 s, before the shield appears, so 2.1 s is just past that
    // moment.
    t.TickSeconds(2.1);
    ASSERT_TRUE(item && item->IsShown());
    EXPECT_TRUE(shield->gameObject()->activeSelf());
    EXPECT_TRUE(pattern->ShieldActivate);
    t.TickSeconds(0.5);
    engine::Material* drawn = shield->GetComponent<engine::MeshRenderer>()->material();
    EXPECT_GT(drawn->GetFloat("_HexSize"), 0) << "growing in";
    EXPECT_TRUE(log.Contains("Show shield DR: active = True; duration = 10"));

    // The delay counts towards the duration: shown at 2 s, the shield has 8 s left and ends at 10
    // s. The three waits add up to 10.6 s.
    t.TickSeconds(8);
    EXPECT_FALSE(item) << "ended by its time";
    EXPECT_FALSE(shield->gameObject()->activeSelf());
    EXPECT_FALSE(pattern->ShieldActivate);
}

}  // namespace
