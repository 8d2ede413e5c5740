/*
 * Checks the control and ScreenController by driving them through the fixture's engine.
 * MakeControl builds an inactive button whose state events are recorded; each test then activates
 * it, which runs the first enabling, and looks at the events, the tint, the area, the log or the
 * resulting game input.
 */
#include "game/controls/input/BaseScreenControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "engine/ui/Sprite.h"
#include "game/controls/input/ControlsTestSupport.h"

namespace {

using Halvo::ScreenControls::BaseScreenControl;
using Halvo::ScreenControls::ScreenController;

// Both tints of a control default to white, so a different disabled colour is needed to see the
// change.
const engine::Color grey{0.5F, 0.5F, 0.5F, 1};

class BaseScreenControlTest : public controls_test::ControlsTest {
protected:
    // A control over a 100-unit button at world (100, 100), so on screen (450..550, 350..450); made
    // inactive so that its fields are set before it wakes.
    BaseScreenControl* MakeControl(bool withItem = true) {
        engine::GameObject* object = MakeItem("btnFire", {100, 100, 0});
        object->SetActive(false);
        auto* control = object->AddComponent<BaseScreenControl>();
        // Leaving the item out makes Init fail at its first check.
        if (withItem)
            control->uiItem = object->GetComponent<engine::ui::UIItem>();
        control->controlSprite = object->GetComponent<engine::ui::SlicedSprite>();
        control->colorDisabledState = grey;
        // The engine, and so the control, outlives the fixture's own fields.
        control->StateChangedAction() +=
            [seen = events](BaseScreenControl*, bool usable) { seen->push_back(usable); };
        return control;
    }
    engine::Color Tint(const BaseScreenControl& control) const { return control.controlSprite->color(); }

    std::shared_ptr<std::vector<bool>> events = std::make_shared<std::vector<bool>>();
};

TEST_F(BaseScreenControlTest, TheStateEventFollowsActiveAndEnabledAndTheSpriteItsTint) {
    BaseScreenControl* control = MakeControl();
    control->gameObject()->SetActive(true);
    // The control starts active but not enabled, so waking it flips one flag and raises one event.
    EXPECT_EQ(*events, std::vector<bool>{true}) << "the first enabling tells the state once";
    EXPECT_EQ(Tint(*control), engine::Color::white());

    control->SetIsActive(false);
    // The repeated call finds the flag already false and returns before OnStateChanged, so one
    // event is expected for the two calls.
    control->SetIsActive(false);
    EXPECT_EQ(*events, (std::vector<bool>{true, false}));
    EXPECT_EQ(Tint(*control), grey);
    control->Activate();
    EXPECT_EQ(*events, (std::vector<bool>{true, false, true}));

    // Disabling the component leads through OnDisable to SetIsEnabled(false); the active flag
    // stays true, yet the control is no longer usable.
    control->SetEnabled(false);
    EXPECT_EQ(*events, (std::vector<bool>{true, false, true, false}));
    // The flag goes to false and back while disabled, so the enabling below reports true.
    control->Deactivate();
    control->Activate();
    EXPECT_EQ(events->size(), 4U) << "a disabled control only keeps the flag";
    control->SetEnabled(true);
    EXPECT_EQ(*events, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(BaseScreenControlTest, TheAreaIsTheSpritesScreenRectangleWidenedByItsLocalExtentTimesTheQualifier) {
    BaseScreenControl* control = MakeControl();
    control->gameObject()->SetActive(true);
    const engine::Rect area = control->Area();
    // The button reaches 50 units from its central pivot, and 50 times the default qualifier of
    // 0.07 is 3.5 pixels on each side.
    EXPECT_FLOAT_EQ(area.xMin(), 450 - 3.5F);
    EXPECT_FLOAT_EQ(area.xMax(), 550 + 3.5F);
    EXPECT_FLOAT_EQ(area.yMin(), 350 - 3.5F);
    EXPECT_FLOAT_EQ(area.yMax(), 450 + 3.5F);
}

TEST_F(BaseScreenControlTest, AControlWithoutItsItemStaysUninitialisedAndTriesAgainAtTheNextEnabling) {
    engine::testing::LogCapture log;
    BaseScreenControl* control = MakeControl(false);
    control->gameObject()->SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "btnFire: uiItem is null!"));
    EXPECT_FALSE(control->IsInitialized());
    control->uiItem = control->GetComponent<engine::ui::UIItem>();
    // Init is tried only on enabling, so assigning the item is not enough; the component has to go
    // off and on again.
    control->SetEnabled(false);
    control->SetEnabled(true);
    EXPECT_TRUE(control->IsInitialized());
}

TEST_F(BaseScreenControlTest, APressIsLoggedWithTheObjectsNameAndTheControllerWritesItIntoItsButtonElement) {
    engine::testing::LogCapture log;
    BaseScreenControl* control = MakeControl();
    control->gameObject()->SetActive(true);
    auto* screen = engine::GameObject::Create("Controls")->AddComponent<ScreenController>();
    // The list is read afresh at each input update, so an entry added after the controller was
    // enabled still counts.
    screen->buttons.push_back({0, control});

    // The point is the middle of the button's screen rectangle, 450..550 by 350..450.
    Hold({500, 400}, 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "btnFire: OnDown"));
    EXPECT_TRUE(Halvo::Input::GetButtonDown("Fire Primary")) << "element 0 is the usual shell's fire button";
    // Once the press is over, the next poll writes false into element 0.
    engine.Tick(2);
    EXPECT_FALSE(Halvo::Input::GetButton("Fire Primary"));

    // Disabling drops the input update connection, so the press below reaches the control but is
    // not copied to element 0.
    screen->SetEnabled(false);
    Hold({500, 400}, 3);
    EXPECT_FALSE(Halvo::Input::GetButton("Fire Primary")) << "a disabled controller writes nothing";
}

}  // namespace
