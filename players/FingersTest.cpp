/*
 * Drives Fingers through a real button, camera and engine loop, and reads the result back from
 * Input and from the button's clicks. An injected touch is read one tick after the Update that
 * injected it, which is why the tests tick twice before checking a change.
 */
#include "players/Fingers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"

namespace deepreign {
namespace {

using engine::Vector2;
using engine::Vector3;

// An interface camera at one world unit a pixel on an 800 x 600 screen, rendering layer 5, and a
// 100-unit button whose picture is its child.
class FingersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::ResetForTests();
        engine::Screen::SetResolution(800, 600, true);
        auto* cameraObject = engine::GameObject::Create("HudCamera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<engine::ui::UICamera>();
        // The orthographic size is half the view's height, so 300 fits the 600-pixel screen at one
        // unit a pixel.
        camera->SetOrthographicSize(300);
        // Bit 5 must match the layer given to the button and its picture, or no camera is found
        // for the widget.
        camera->SetCullingMask(1 << 5);
        button = engine::GameObject::Create("btnFire");
        button->SetLayer(5);
        button->transform()->SetPosition({100, -200, 0});
        button->AddComponent<engine::ui::UIItem>();
        button->AddComponent<engine::ui::Button>()->clicked() +=
            [this](engine::GameObject* clicked) { clicks.push_back(clicked->name()); };
        auto* picture = engine::GameObject::Create("sprite");
        picture->SetLayer(5);
        // Without keeping its world position, the picture takes its place relative to the button
        // and so sits at the button's centre.
        picture->transform()->SetParent(button->transform(), false);
        picture->AddComponent<engine::ui::SlicedSprite>()->SetDimensions({100, 100});
        fingers = engine::GameObject::Create("Fingers")->AddComponent<Fingers>();
    }
    void TearDown() override { engine::Screen::ResetForTests(); }

    engine::testing::TestEngine t;
    engine::GameObject* button = nullptr;
    Fingers* fingers = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(FingersTest, AFingerOnAButtonHoldsItUntilLiftedAndThenClicksIt) {
    const std::optional<Vector2> point = Fingers::ScreenPointOf(*button);
    ASSERT_TRUE(point.has_value());
    // The camera looks at the screen's middle, 400 and 300, so the button at 100 and -200 shows at
    // 500 and 100.
    EXPECT_NEAR(point->x, 500, 0.01F);
    EXPECT_NEAR(point->y, 100, 0.01F);

    ASSERT_TRUE(fingers->Press(3, *button));
    // The first tick injects Began; the second makes it readable while injecting Stationary, which
    // the third tick shows.
    t.Tick();
    t.Tick();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    t.Tick();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Stationary) << "held on the next frames";
    EXPECT_TRUE(clicks.empty()) << "a held button is not clicked yet";

    fingers->Lift(3);
    // The first tick still shows the touch injected before the lift; only the second finds none,
    // and the click comes with it.
    t.Tick();
    t.Tick();
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_EQ(clicks, std::vector<std::string>{"btnFire"});
}

TEST_F(FingersTest, AMovedFingerIsSeenMovingOnceAndAHiddenButtonCannotBeTouched) {
    fingers->Touch(1, {10, 10});
    t.Tick();
    t.Tick();
    // The first tick after this injects Moved and clears the mark, the second shows it, and the
    // third is back to Stationary.
    fingers->Touch(1, {40, 10});
    t.Tick();
    t.Tick();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(engine::Input::GetTouch(0).position, Vector2(40, 10));
    t.Tick();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Stationary);

    // Hiding the button hides its child picture too, so Press gets no point and returns before
    // finger 2 enters the map.
    button->SetActive(false);
    EXPECT_FALSE(Fingers::ScreenPointOf(*button).has_value());
    EXPECT_FALSE(fingers->Press(2, *button));
    EXPECT_FALSE(fingers->IsDown(2));
}

}  // namespace
}  // namespace deepreign
