/*
 * Runs the three fitting components against a real interface camera whose visible height follows
 * the screen resolution. The fixture puts that camera behind GameData's hangar hook, and the tests
 * then change the resolution and let the components react through a tick or a sent event. Expected
 * edges are worked out from half the screen height, since the camera is centred on zero.
 */
#include "game/ui/ScreenFitters.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/app/Screen.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The hangar's interface camera: 1136 units wide, its height following the screen's shape.
class ScreenFittersTest : public ::testing::Test {
protected:
    ScreenFittersTest() {
        // At this size one unit is one pixel, so the bottom edge lies at -320. With the width
        // fitted, a height of 720 moves it to -360.
        engine::Screen::SetResolution(1136, 640, true);
        camera = GameObject::Create("Tk2dCamera")->AddComponent<engine::ui::UICamera>();
        camera->SetOrthographicSize(320);
        camera->SetNativeResolution(Vector2(1136, 640));
        camera->SetScaleMode(engine::ui::UICamera::ScaleMode::FitWidth);
        // The hook outlives the test and its replacement captures this fixture, so the destructor
        // has to put the old one back.
        saved = GameData::hangarGui.Get();
        GameData::hangarGui = [this] {
            return std::optional<GameData::SceneGui>(GameData::SceneGui{nullptr, camera});
        };
    }
    ~ScreenFittersTest() override {
        GameData::hangarGui = saved;
        engine::Screen::SetResolution(1136, 640, true);
    }
    engine::ui::Layout* MakeLayout(Vector2 min, Vector2 max) {
        auto* layout = GameObject::Create("Layout")->AddComponent<engine::ui::Layout>();
        layout->SetBounds(min, max);
        return layout;
    }

    engine::testing::TestEngine engine;
    engine::ui::UICamera* camera = nullptr;
    std::function<std::optional<GameData::SceneGui>()> saved;
};

TEST_F(ScreenFittersTest, CentererCentresTheGroupsBoxOnItselfAndLeavesAnEmptyGroupAlone) {
    GameObject* object = GameObject::Create("Centerer");
    object->transform()->SetPosition(Vector3(10, 10, 4));
    auto* centerer = object->AddComponent<Centerer>();
    // With no renderers there is nothing to move, and the centre falls back to zero although the
    // object stands at (10, 10, 4).
    centerer->AlignObjects();
    EXPECT_EQ(centerer->center, Vector3::zero());

    auto* a = GameObject::Create("A")->AddComponent<engine::ui::SlicedSprite>();
    a->SetDimensions(Vector2(20, 20));
    auto* b = GameObject::Create("B")->AddComponent<engine::ui::SlicedSprite>();
    b->SetDimensions(Vector2(40, 10));
    b->transform()->SetPosition(Vector3(100, 50, 0));
    // A spans -10 to 10 on both axes; B spans 80 to 120 across and 45 to 55 up. The joined box
    // gives the centre (55, 22.5), with z taken from the centerer. The null entry checks that
    // empty references are skipped.
    centerer->renderers = {a, b, nullptr};
    centerer->CalcCenter();
    EXPECT_EQ(centerer->center, Vector3((-10 + 120) / 2.0F, (-10 + 55) / 2.0F, 4));
    centerer->AlignObjects();
    // The box is measured again from the moved sprites, because center keeps its value from before
    // the move.
    engine::Bounds box = a->WorldBounds();
    box.Encapsulate(b->WorldBounds());
    EXPECT_FLOAT_EQ(box.center().x, 10);
    EXPECT_FLOAT_EQ(box.center().y, 10);
}

TEST_F(ScreenFittersTest, ExpanderStretchesItsLayoutToTheBottomBarAndFollowsTheScreensBottomEdge) {
    GameObject* object = GameObject::Create("Expander");
    auto* expander = object->AddComponent<VerticalExpander>();
    engine::ui::Layout* layout = MakeLayout(Vector2(-100, -100), Vector2(100, 100));
    auto* bar = GameObject::Create("Bar")->AddComponent<engine::ui::SlicedSprite>();
    bar->SetDimensions(Vector2(1136, 80));
    auto* even = GameObject::Create("Even")->AddComponent<engine::ui::SlicedSprite>();
    // The names tell which way the whole part leads: 10.5 rounds down to the even 10, 11.5 up to
    // the even 12.
    even->SetDimensions(Vector2(7, 10.5F));
    auto* odd = GameObject::Create("Odd")->AddComponent<engine::ui::SlicedSprite>();
    odd->SetDimensions(Vector2(7, 11.5F));
    expander->mainLayout = layout;
    expander->bottomSpriteRenderer = bar;
    expander->spritesToExpand = {even, odd, nullptr};
    // The remembered edge starts at 0, so the first tick sees -320 as a change and aligns. The
    // lower edge lands on top of the 80-unit bar while the upper one stays at 100.
    engine.Tick();
    EXPECT_FLOAT_EQ(layout->GetMinBounds().y, -320 + 80);
    EXPECT_FLOAT_EQ(layout->GetMaxBounds().y, 100);
    EXPECT_EQ(even->dimensions(), Vector2(7, 10));
    EXPECT_EQ(odd->dimensions(), Vector2(7, 12));

    // A new offset alone triggers nothing. It takes effect at the next change of the edge, where
    // 30 replaces the bar's 80 and gives -330.
    expander->manualBottomOffset = 30;
    engine.Tick();
    EXPECT_FLOAT_EQ(layout->GetMinBounds().y, -320 + 80) << "nothing is redone while the edge stays";
    engine::Screen::SetResolution(1136, 720, true);
    engine.Tick();
    EXPECT_FLOAT_EQ(layout->GetMinBounds().y, -360 + 30);

    engine::Screen::SetResolution(1136, 640, true);
    // Hidden before the tick, so the return to 640 must leave the layout at -330.
    object->SetActive(false);
    engine.Tick();
    EXPECT_FLOAT_EQ(layout->GetMinBounds().y, -360 + 30) << "a hidden expander waits";
}

TEST_F(ScreenFittersTest, ResizerMovesLowerEdgesByTheHeightTheScreenGainedOverTheDesign) {
    engine::Screen::SetResolution(1136, 680, true);
    const float height = 1136.0F * 680 / 1136;
    engine::ui::Layout* layout = MakeLayout(Vector2(0, -200), Vector2(100, 0));
    GameObject* object = GameObject::Create("Resizer");
    // Kept inactive while its fields are filled and the log capture is set up, so its first run
    // already sees the layouts and its messages are recorded.
    object->SetActive(false);
    auto* resizer = object->AddComponent<ResolutionAwareUILayoutResizer>();
    resizer->layoutsToReshape = {layout, nullptr};
    resizer->debug = true;
    engine::testing::LogCapture log;
    object->SetActive(true);
    engine.Tick();
    // The screen is 40 higher than the design height of 640, so the lower edge goes from -200 to
    // -240.
    EXPECT_FLOAT_EQ(layout->boundsMin().y, -200 - (height - 640));
    EXPECT_EQ(resizer->lastCamHeight, 680);
    EXPECT_TRUE(log.Contains(
        "Resizer (ResolutionAwareUILayoutResizer), ResolutionChangedEventHandler, reshaping with delta -40"));
    EXPECT_TRUE(log.Contains("ResolutionChangedEventHandler, layout == null"));

    Dispatcher::Send<EventId::ResolutionChanged>();
    EXPECT_FLOAT_EQ(layout->boundsMin().y, -240) << "no change of height, no reshape";
    // From 680 to 600 the delta is 80, measured from the last height and not from the design: -240
    // becomes -160.
    engine::Screen::SetResolution(1136, 600, true);
    Dispatcher::Send<EventId::ResolutionChanged>();
    EXPECT_FLOAT_EQ(layout->boundsMin().y, -160);
    GameObject::Destroy(object);
    // The tick lets the destruction go through before the next event. A resizer still listening
    // would answer the change from 600 to 640 by moving the edge to -200.
    engine.Tick();
    engine::Screen::SetResolution(1136, 640, true);
    Dispatcher::Send<EventId::ResolutionChanged>();
    EXPECT_FLOAT_EQ(layout->boundsMin().y, -160) << "a destroyed resizer no longer listens";
}

}  // namespace
