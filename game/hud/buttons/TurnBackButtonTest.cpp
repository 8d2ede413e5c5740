/*
 * Follows one button from the vehicle's appearance through half a reload to the ready event and
 * the release of the press. The events are sent by hand, and the outcome is read from the icon's
 * colour, the bar and the touch controller's "Turn Around" element.
 */
#include "game/hud/buttons/TurnBackButton.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputMapping.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/UIItem.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/NonConsumableInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/ui/ProgressBar.h"

namespace {

using engine::GameObject;
using hud::testing::Child;

TEST(TurnBackButtonTest, StartsNotReadyAndHoldsTurnAroundOnlyOnceTheAbilityIsReady) {
    engine::testing::TestEngine t;
    NonConsumableInfo options;
    // With 10 seconds to reload, the five seconds ticked below should fill half of the bar.
    options.turnBackReloadTime = 10;
    GameDataCatalogues::nonConsumableInfo = options;
    BattleController* battle = battle::testing::AddController();
    auto* ship = GameObject::Create("Ship")->AddComponent<SpaceshipController>();
    ship->data = std::make_shared<TankData>();
    battle->SetMainVehicle(ship);

    GameObject* object = GameObject::Create("TurnBack");
    object->SetActive(false);
    auto* button = object->AddComponent<TurnBackButton>();
    button->turnBackButton = Child(object, "Item")->AddComponent<engine::ui::UIItem>();
    button->sprIcon = Child(object, "Icon")->AddComponent<engine::ui::Sprite>();
    // Both colours default to white, so they are set apart to let the icon tell the two states
    // from each other.
    button->sprIconUpColor = engine::Color(0, 1, 0, 1);
    button->sprIconDownColor = engine::Color(1, 0, 0, 1);
    button->bar = Child(object, "Bar")->AddComponent<ProgressBar>();
    object->SetActive(true);
    Dispatcher::Send<EventId::MainTankAppeared>();
    engine::CustomController* touch = Halvo::Input::TouchController();
    ASSERT_NE(touch, nullptr);
    // A negative index would mean the element is unknown, and the reads below would prove nothing.
    ASSERT_GE(touch->GetButtonIndex(TurnBackButton::ELEMENT), 0);

    EXPECT_FALSE(button->isActive);
    EXPECT_EQ(button->sprIcon->color(), button->sprIconDownColor);
    EXPECT_TRUE(button->bar->gameObject()->activeSelf());
    // The item stays pressed from here to the Release near the end, so only readiness changes what
    // the element shows.
    ASSERT_TRUE(button->turnBackButton->Press());
    t.Tick();
    EXPECT_FALSE(touch->GetButtonValue(touch->GetButtonIndex(TurnBackButton::ELEMENT)))
        << "nothing written while not ready";

    ship->turnBackData.Reload(engine::Time::time());
    t.TickSeconds(5);
    EXPECT_NEAR(button->bar->Percentage(), 0.5F, 0.02F) << "the bar fills with the reload";

    // Sent with the reload only half done: the button goes by the event and not by the bar's
    // percentage.
    EventInfo_B ready(false);
    Dispatcher::Send<EventId::TurnBack>(ready);
    EXPECT_TRUE(button->isActive);
    EXPECT_EQ(button->sprIcon->color(), button->sprIconUpColor);
    EXPECT_FALSE(button->bar->gameObject()->activeSelf());
    t.Tick();
    EXPECT_TRUE(touch->GetButtonValue(touch->GetButtonIndex(TurnBackButton::ELEMENT)))
        << "held while pressed";
    button->turnBackButton->Release();
    t.Tick();
    EXPECT_FALSE(touch->GetButtonValue(touch->GetButtonIndex(TurnBackButton::ELEMENT)));
    // The catalogue is static, so it is emptied again to keep these options out of later tests.
    GameDataCatalogues::nonConsumableInfo = std::nullopt;
}

}  // namespace
