/*
 * Runs both sliders through whole engine frames and checks the thumb's height, the shared value,
 * the percent label and the filler. A templated fixture builds one ship and one slider of the type
 * under test, so both suites share the same track and speeds. The value and the thumb's position
 * belong to the client's state and not to the slider, so the tests reach them through the static
 * Value and engine::Live. Input or speed is set first, then a tick runs, and only then is the
 * result read.
 */
#include "game/hud/buttons/ThrottleLevel.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/ClientState.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/HudTestSupport.h"

namespace {

using engine::GameObject;
using hud::testing::Child;

// A ship whose "Accelerator" the test holds.
struct KeyedShip : SpaceshipController {
    float accelerator = 0;
    float ThrottleLevelInputAxis() override { return accelerator; }
};

// A slider with a track 100 high, the thumb's travel from 10 to 90 and the filler's up to 80, and the own
// ship flying between 20 and 120 (its maximum speed).
template <class Slider>
class ThrottleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        BattleController* battle = battle::testing::AddController();
        ship = GameObject::Create("Ship")->AddComponent<KeyedShip>();
        ship->data = std::make_shared<TankData>();
        ship->data->playerId = hud::testing::ME;
        // 240 / 2 gives the maximum of 120 that the filler's expected heights are worked out from.
        ship->SetMaxSpeedPure(240);  // a ship's speed ratio is 2
        ship->minSpeed = 20;
        ship->currentSpeed = 20;
        battle->SetMainVehicle(ship);

        GameObject* object = GameObject::Create("Throttle");
        // Off while it is put together, so the slider wakes with its fields already set.
        object->SetActive(false);
        slider = object->AddComponent<Slider>();
        auto* track = Child(object, "Track")->AddComponent<engine::ui::SlicedSprite>();
        track->SetDimensions({10, 100});
        slider->sprBackground = track;
        GameObject* thumb = Child(track->gameObject(), "Thumb");
        thumb->AddComponent<engine::ui::Sprite>();
        thumb->AddComponent<engine::ui::UIItem>();
        slider->thumb = thumb;
        GameObject* filler = Child(track->gameObject(), "Filler");
        filler->AddComponent<engine::ui::SlicedSprite>()->SetDimensions({10, 0});
        filler->AddComponent<engine::BoxCollider>()->SetSize({10, 100, 1});
        slider->filler = filler;
        slider->wrapper = Child(object, "Wrapper");
        // Starts off, so that finding it on in the first test means the setup's wake, tick or
        // event turned it on.
        slider->wrapper->SetActive(false);
        slider->lblThrottlePercent = Child(object, "Percent")->AddComponent<engine::ui::Label>();
        // Taken off the track's 100: the thumb stops at 10 below and at 100 - 10 = 90 above, the
        // filler at 100 - 20 = 80.
        slider->bottomThumbOffset = 10;
        slider->topThumbOffset = 10;
        slider->maxFillerSizeOffset = 20;
        object->SetActive(true);
        t.Tick();
        Dispatcher::Send<EventId::MainTankAppeared>();
    }
    float ThumbHeight() const { return slider->thumb->transform()->localPosition().y; }
    float FillerHeight() const { return slider->fillerSprite->dimensions().y; }

    engine::testing::TestEngine t{0.05};
    KeyedShip* ship = nullptr;
    Slider* slider = nullptr;
};

using ThrottleLevelTest = ThrottleFixture<ThrottleLevel>;
using CentredThrottleLevelTest = ThrottleFixture<CentredThrottleLevel>;

TEST_F(ThrottleLevelTest, TheThumbsHeightIsTheThrottleAndTheLabelNeverShowsNothing) {
    EXPECT_TRUE(slider->wrapper->activeSelf());
    t.Tick();
    EXPECT_FLOAT_EQ(ThumbHeight(), 10);
    EXPECT_FLOAT_EQ(ThrottleLevel::Value(), 0);
    EXPECT_EQ(slider->lblThrottlePercent->text(), "1%");

    // Held, the higher button moves the thumb by 200 x the physics step in every frame, whatever its length.
    slider->OnBtnHigherPressed();
    t.Tick();
    const float step = engine::Time::fixedDeltaTime() * ThrottleLevel::THUMB_SLIDING_SPEED;
    EXPECT_FLOAT_EQ(ThumbHeight(), 10 + step);
    // The frame shrinks from 0.05 s to 0.01 s, yet the next step must be as long as the last.
    t.SetFrameSeconds(0.01);
    t.Tick();
    EXPECT_FLOAT_EQ(ThumbHeight(), 10 + 2 * step);
    t.Tick(100);
    EXPECT_FLOAT_EQ(ThumbHeight(), 90) << "up to the top of its travel";
    EXPECT_FLOAT_EQ(ThrottleLevel::Value(), 1) << "past the filler's full height";
    EXPECT_EQ(slider->lblThrottlePercent->text(), "100%");
    slider->OnBtnRelease();

    // (70 - 20) / (120 - 20) = 0.5 of the filler's 80 is 40. At 500 the ratio would be 4.8 and is
    // held at 1.
    ship->currentSpeed = 70;
    t.Tick();
    EXPECT_FLOAT_EQ(FillerHeight(), 40) << "half way from the least speed to the most";
    ship->currentSpeed = 500;
    t.Tick();
    EXPECT_FLOAT_EQ(FillerHeight(), 80) << "faster than its maximum: full";

    slider->SetIsOn(false);
    // Without the switch, five frames of the lower button would pull the thumb down from 90.
    slider->OnBtnLowerPressed();
    t.Tick(5);
    EXPECT_FLOAT_EQ(ThumbHeight(), 90) << "a slider switched off is frozen";
}

TEST_F(ThrottleLevelTest, WithoutTouchTheAcceleratorMovesTheThumbAndAKilledShipLetsGoOfTheTouch) {
    t.Tick();
    ship->accelerator = 1;
    // One frame moves 2 x 50 x 0.05 = 5 units, so the thumb stands at 10 + 5 and not yet at 20.
    t.Tick(2);
    // Two frames of 0.05 s at 2 x 50 units a second: the first frame's move shows at the second.
    EXPECT_NEAR(ThumbHeight(), 15, 1e-4F);
    ship->accelerator = -1;
    // Ten frames could carry it 50 units down, far more than it has left, so the clamp is what
    // stops it.
    t.Tick(10);
    EXPECT_FLOAT_EQ(ThumbHeight(), 10) << "not below the bottom of its travel";

    ASSERT_TRUE(slider->thumbUIItem->Press());
    EXPECT_TRUE(slider->isThumbPressed);
    EventInfo_III killed(hud::testing::ME, 2, 0);
    Dispatcher::Send<EventId::TankKilled>(killed);
    EXPECT_FALSE(slider->isThumbPressed);
    // The item is still held from the first press, so it is let go before a new press can count.
    slider->thumbUIItem->Release();
    slider->thumbUIItem->Press();
    EXPECT_FALSE(slider->isThumbPressed) << "the touch is unbound while the ship is dead";
    Dispatcher::Send<EventId::MyTankRespawned>();
    slider->thumbUIItem->Release();
    slider->thumbUIItem->Press();
    EXPECT_TRUE(slider->isThumbPressed) << "and bound again at its respawn";
}

TEST_F(CentredThrottleLevelTest, LetGoOffCentreTheThumbSpringsBackToTheMiddle) {
    slider->bottomThumbOffset = 0;
    t.Tick();
    EXPECT_FLOAT_EQ(ThumbHeight(), 50) << "the middle of the track";
    // Dragged up to 90 and let go there.
    engine::Live<ThrottleLevel::State>().thumbPosition.y = 90;
    slider->thumb->transform()->SetLocalPosition({0, 90, 0});
    t.Tick();
    EXPECT_NEAR(ThrottleLevel::Value(), 0.8F, 1e-5F) << "(90 - 50) / 50";
    // A frame of 0.05 s at 200 a second takes off 10 units, from 90 to 80.
    t.Tick();
    EXPECT_FLOAT_EQ(ThumbHeight(), 90 - 0.05F * ThrottleLevel::THUMB_SLIDING_SPEED) << "200 a second";
    // The remaining 30 units need three frames; the others show that the thumb stays at the middle
    // without swinging past it.
    t.Tick(20);
    EXPECT_FLOAT_EQ(ThumbHeight(), 50);
    EXPECT_FLOAT_EQ(ThrottleLevel::Value(), 0);
}

}  // namespace
