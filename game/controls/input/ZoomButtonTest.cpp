/*
 * Drives a zoom button with simulated touches and counts the zoom requests that reach the
 * dispatcher. The camera's zoom and the score table are played by flags of the base fixture, so
 * each test sets the state that the button will ask for. Announce sends the camera's event with a
 * payload chosen apart from that state.
 */
#include "game/controls/input/ZoomButton.h"

#include <gtest/gtest.h>

#include "game/controls/input/ControlsTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/ui/UpDownButtons.h"

namespace {

// The zoom button's item 64 units wide at the world's origin, screen (400, 300).
class ZoomButtonTest : public controls_test::ControlsTest {
protected:
    ZoomButtonTest() : changes([this](EventInfo_SimpleEvent&) { ++sent; }) {
        Dispatcher::Subscribe<EventId::ChangeZoomState>(changes);
        auto* object = engine::GameObject::Create("Zoom");
        // Kept inactive until sprZoom is set: Awake hooks the press to that item and would find
        // none if it ran earlier.
        object->SetActive(false);
        button = object->AddComponent<ZoomButton>();
        engine::GameObject* sprite = MakeItem("sprZoom", {0, 0, 0}, 64, object->transform());
        button->sprZoom = sprite->GetComponent<engine::ui::UIItem>();
        object->SetActive(true);
    }
    // The handler captures this fixture, so it has to leave the dispatcher before the fixture is
    // gone.
    ~ZoomButtonTest() override { Dispatcher::Unsubscribe<EventId::ChangeZoomState>(changes); }
    void Press() {
        Finger(0, {400, 300});
        engine.Tick(2);
    }
    static void Announce(bool zoomedNow) {
        EventInfo_B info(zoomedNow);
        Dispatcher::Send<EventId::ZoomStateChanged>(info);
    }

    Dispatcher::Handler<EventId::ChangeZoomState> changes;
    ZoomButton* button = nullptr;
    int sent = 0;
};

TEST_F(ZoomButtonTest, EachPressAsksForAZoomChangeUnlessTheScoreTableIsShown) {
    EXPECT_EQ(ZoomButton::Instance(), button);
    Press();
    Press();
    EXPECT_EQ(sent, 2);
    statTableShown = true;
    Press();
    EXPECT_EQ(sent, 2);
    engine::Object::Destroy(button->gameObject());
    // The slot is checked after a tick, which lets the destruction take place.
    engine.Tick();
    EXPECT_EQ(ZoomButton::Instance(), nullptr);
}

TEST_F(ZoomButtonTest, TheLookFollowsTheCamerasZoomAndNotThePressOrTheAnnouncedPayload) {
    auto* look = engine::GameObject::Create("Look")->AddComponent<ActivatedUpDownButton>();
    button->activationScript = look;
    look->SetActivated(false);
    Press();
    EXPECT_FALSE(look->Activated()) << "a press alone changes no look";
    zoomed = true;
    // The payload contradicts the camera on purpose: a button that trusted it would stay inactive
    // here and turn active in the second announcement.
    Announce(false);
    EXPECT_TRUE(look->Activated()) << "the camera's state, not the payload";
    zoomed = false;
    Announce(true);
    EXPECT_FALSE(look->Activated());
}

}  // namespace
