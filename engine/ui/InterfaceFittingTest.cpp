/*
 * Checks that interface parts follow what they depend on: a camera the screen, a scroll bar its
 * area, a button's look its item. The tests share a fixture that holds the engine and sets the
 * screen to 1136 by 640. Most of them change a value through its setter, then compare the
 * resulting state and the number of events raised. Repeating the same value is part of several
 * tests, since a setter that changes nothing should stay silent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"
#include "engine/ui/UpDownButton.h"

namespace engine::ui {
namespace {

class InterfaceFittingTest : public ::testing::Test {
protected:
    // The size is set again after each test as well, because the camera test leaves the screen at
    // 1024 by 768.
    void SetUp() override { Screen::SetResolution(1136, 640, true); }
    void TearDown() override { Screen::SetResolution(1136, 640, true); }

    testing::TestEngine engine;
};

TEST_F(InterfaceFittingTest, CameraExtentsFollowTheScreenOnlyWhenFittingTheWidth) {
    auto* camera = GameObject::Create("Camera")->AddComponent<UICamera>();
    camera->transform()->SetPosition(Vector3(10, 20, -5));
    camera->SetOrthographicSize(320);
    camera->SetNativeResolution(Vector2(1136, 640));
    // The orthographic size is half the height: 320 gives 640, and the 1136 by 640 screen makes
    // the width 1136. Centred on (10, 20), the left edge is at -558 and the bottom at -300.
    EXPECT_EQ(camera->ScreenExtents(), Rect(10 - 568, 20 - 320, 1136, 640));
    EXPECT_EQ(camera->NativeScreenExtents(), camera->ScreenExtents());

    Screen::SetResolution(1024, 768, true);
    EXPECT_FLOAT_EQ(camera->ScreenExtents().height, 640) << "a fixed height by default";
    camera->SetScaleMode(UICamera::ScaleMode::FitWidth);
    EXPECT_FLOAT_EQ(camera->ScreenExtents().width, 1136);
    // The width is held and the height follows the screen's shape: 1136 * 768 / 1024 = 852, so the
    // bottom edge is at 20 - 426 = -406. The native extents below stay as they were.
    EXPECT_FLOAT_EQ(camera->ScreenExtents().height, 1136.0F * 768 / 1024);
    EXPECT_FLOAT_EQ(camera->ScreenExtents().yMin(), 20 - 1136.0F * 768 / 1024 / 2);
    EXPECT_EQ(camera->NativeScreenExtents(), Rect(10 - 568, 20 - 320, 1136, 640));
    const Vector3 corner(camera->ScreenExtents().xMax(), camera->ScreenExtents().yMax(), 0);
    // The top right corner of the extents has to land on the last screen pixel position, which
    // ties the projection to the same scale mode.
    const Vector3 screen = camera->WorldToScreenPoint(corner);
    EXPECT_NEAR(screen.x, 1024, 1e-3);
    EXPECT_NEAR(screen.y, 768, 1e-3);
}

TEST_F(InterfaceFittingTest, LayoutReshapeMovesItsCornersAndAnnouncesThem) {
    GameObject* object = GameObject::Create("Layout");
    object->transform()->SetPosition(Vector3(100, 50, 0));
    auto* layout = object->AddComponent<Layout>();
    layout->SetBounds(Vector2(-10, -20), Vector2(10, 20));
    std::vector<Vector2> announced;
    layout->reshaped() += [&](Vector2 min, Vector2 max) {
        announced.push_back(min);
        announced.push_back(max);
    };
    // Bounds are set relative to the object and read back in world space: 100 - 10 = 90 and 50 -
    // 20 = 30.
    EXPECT_EQ(layout->GetMinBounds(), Vector3(90, 30, 0));
    // Each argument is added to its own corner: the minimum goes from (-10, -20) to (-10, -60),
    // the maximum from (10, 20) to (15, 20). The event carries these local corners, while the
    // getters add the position (100, 50).
    layout->Reshape(Vector3(0, -40, 0), Vector3(5, 0, 0));
    EXPECT_EQ(layout->GetMinBounds(), Vector3(90, -10, 0));
    EXPECT_EQ(layout->GetMaxBounds(), Vector3(115, 70, 0));
    EXPECT_EQ(announced, (std::vector<Vector2>{Vector2(-10, -60), Vector2(15, 20)}));
    layout->Reshape(Vector3::zero(), Vector3::zero());
    EXPECT_EQ(announced.size(), 2U) << "no change, no announcement";
}

TEST_F(InterfaceFittingTest, ScrollBarAndAreaFollowEachOtherAndASwipeLastsFromDragToRelease) {
    auto* area = GameObject::Create("Area")->AddComponent<ScrollArea>();
    auto* bar = GameObject::Create("Bar")->AddComponent<ScrollBar>();
    area->SetContentLength(300);
    area->SetVisibleAreaLength(100);
    area->SetScrollBar(bar);
    // The link works both ways: moving the bar moves the area, and setting the area below moves
    // the bar.
    bar->SetValue(0.25F);
    EXPECT_FLOAT_EQ(area->Value(), 0.25F);
    area->SetValue(0.5F);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5F);

    EXPECT_FALSE(area->IsSwipeScrollingInProgress());
    area->Drag(10);
    EXPECT_FALSE(area->IsSwipeScrollingInProgress()) << "a drag without a press is no swipe";
    area->PressBackground();
    EXPECT_FALSE(area->IsSwipeScrollingInProgress()) << "a press alone is a tap";
    area->Drag(20);
    EXPECT_TRUE(area->IsSwipeScrollingInProgress());
    // The drag must carry the bar along, so the two are compared with each other rather than with
    // a fixed number.
    EXPECT_FLOAT_EQ(bar->Value(), area->Value());
    area->ReleaseBackground();
    EXPECT_FALSE(area->IsSwipeScrollingInProgress());
}

TEST_F(InterfaceFittingTest, LabelsTellFontAndScaleChangesAndSpritesTellAnotherFrame) {
    GameObject* object = GameObject::Create("Label");
    auto* label = object->AddComponent<Label>();
    int fonts = 0;
    int scales = 0;
    label->fontChanged() += [&] { ++fonts; };
    label->scaleChanged() += [&] { ++scales; };
    // A name with no font behind it still counts as a change, but only the first time.
    label->SetFont("InterfaceFittingTest/Unknown");
    label->SetFont("InterfaceFittingTest/Unknown");
    label->SetScale(Vector3(2, 2, 1));
    label->SetScale(Vector3(2, 2, 1));
    // Calling through the base type shows that the override is reached, so the event is raised
    // here too. The two counted changes are the scales 2 and 3.
    Widget* widget = label;
    widget->SetScale(Vector3(3, 3, 1));
    EXPECT_EQ(fonts, 1);
    EXPECT_EQ(scales, 2) << "through the base as well, only on a change";

    SpriteCollections::LoadFromText(
        "InterfaceFittingTest/Atlas",
        R"({"sprites": [{"name": "a", "size": [1, 1]}, {"name": "b", "size": [2, 2]}]})");
    auto* sprite = GameObject::Create("Sprite")->AddComponent<Sprite>();
    sprite->SetCollection("InterfaceFittingTest/Atlas");
    std::vector<Sprite*> changed;
    sprite->spriteChanged() += [&](Sprite* s) { changed.push_back(s); };
    // Of the four calls, two change the frame: "a" the first time, then index 1, which is "b".
    // Repeating "a" and asking for a missing name raise nothing, and "b" stays.
    sprite->SetSprite("a");
    sprite->SetSprite("a");
    sprite->SetSprite(1);
    sprite->SetSprite("missing");
    EXPECT_EQ(changed, (std::vector<Sprite*>{sprite, sprite}));
    EXPECT_EQ(sprite->spriteName(), "b");
}

TEST_F(InterfaceFittingTest, AnUpDownButtonShowsThePressedLookWhileItsItemIsHeld) {
    GameObject* object = GameObject::Create("Button");
    GameObject* up = GameObject::Create("Up", object->transform());
    GameObject* down = GameObject::Create("Down", object->transform());
    auto* item = object->AddComponent<UIItem>();
    // The button gets its item and both state objects while its object is inactive. Once it is
    // active, the up state has to show without any press.
    object->SetActive(false);
    auto* button = object->AddComponent<UpDownButton>();
    button->SetUIItem(item);
    button->SetUpStateGO(up);
    button->SetDownStateGO(down);
    object->SetActive(true);
    EXPECT_TRUE(up->activeSelf());
    EXPECT_FALSE(down->activeSelf());
    EXPECT_TRUE(item->Press());
    EXPECT_TRUE(item->isPressed());
    EXPECT_FALSE(up->activeSelf());
    EXPECT_TRUE(down->activeSelf());
    EXPECT_TRUE(item->Release());
    EXPECT_FALSE(item->Release()) << "nothing to let go";
    EXPECT_TRUE(up->activeSelf());

    item->Press();
    // Switching the item off has to end the hold by itself, as no Release is called, and the
    // button must return to its up state.
    item->SetEnabled(false);
    EXPECT_FALSE(item->isPressed()) << "an item switched off while held is let go";
    EXPECT_TRUE(up->activeSelf());
    EXPECT_FALSE(item->Press());
    item->SetEnabled(true);

    // The item is on again by now, so it is the button being off that keeps the up state showing.
    button->SetEnabled(false);
    item->Press();
    EXPECT_TRUE(up->activeSelf()) << "a switched-off button stops following its item";
}

}  // namespace
}  // namespace engine::ui
