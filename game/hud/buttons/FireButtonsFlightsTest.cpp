/*
 * Drives the flight titles' fire buttons as a battle would: an event goes out on the bus, the test
 * engine's clock is stepped, and sprite colours and active flags are read back. The fixture sets
 * up a battle with two vehicles and wakes a button only once its fields are filled. The start of a
 * blink is read after a tick, while its stop is read straight after the event, so the stop has to
 * repaint inside the handler. Missile state is set by hand on the own vehicle's weapon.
 */
#include "game/hud/buttons/FireButtonsFlights.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputMapping.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIItem.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/hud/buttons/SuperWeaponSwitch.h"
#include "game/ui/ProgressBar.h"

namespace {

using engine::Color;
using engine::GameObject;
using hud::testing::Child;
using hud::testing::ME;
using Shell = GunShellInfo::ShellType;

// Three distinct colours, none of them the white that the buttons' fields default to, so a
// sprite's colour alone tells which state painted it.
const Color NORMAL(0, 1, 0, 1);
const Color INACTIVE(0.5F, 0.5F, 0.5F, 1);
const Color ALERT(1, 0, 0, 1);

engine::ui::Sprite* SpriteUnder(GameObject* parent, const char* name) {
    return Child(parent, name)->AddComponent<engine::ui::Sprite>();
}

// The own aircraft (player 1) and another player's (2) in a battle, with the shared routine host.
class FlightFireButtonsTest : public ::testing::Test {
protected:
    // The battle tutorial is marked as done first, because ProfileInfo::IsBattleTutorial() holds
    // while this entry is false. Player 2 gets a real vehicle so that events about somebody else
    // can name a player who is present.
    void SetUp() override {
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
        BattleController* battle = battle::testing::AddController();
        mine = battle::testing::OfflineVehicle(ME, true, {});
        battle->SetMainVehicle(mine);
        battle::testing::OfflineVehicle(2, false, {});
    }
    // The entry is static and outlives the test, so it is put back here.
    void TearDown() override { ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false; }

    // A button of the kind, made while its object is off so its fields are in place when it wakes.
    template <class Button, class Setup>
    Button* Make(Setup setup) {
        GameObject* object = GameObject::Create("FireButton");
        object->SetActive(false);
        auto* button = object->AddComponent<Button>();
        button->sprFireButton = SpriteUnder(object, "Sprite");
        // Runs between the component's creation and its waking, and also gets the object, so a
        // test can hang the child sprites, labels and items that its button needs.
        setup(*button, object);
        object->SetActive(true);
        return button;
    }
    template <class Button>
    Button* MakeCDL() {
        return Make<Button>([](Button& button, GameObject*) {
            button.normalColor = NORMAL;
            button.inactiveColor = INACTIVE;
        });
    }
    static void Aimed(int playerId, bool aimed) {
        // A named variable, because the handlers take the info by non-const reference.
        EventInfo_IB info(playerId, aimed);
        Dispatcher::Send<EventId::SACLOSAimed>(info);
    }

    // As a member the engine exists before SetUp makes its first object and goes away only after
    // TearDown.
    engine::testing::TestEngine t{0.05};
    VehicleController* mine = nullptr;
};

TEST_F(FlightFireButtonsTest, TheWarplaneButtonBlinksOnlyForTheOwnAimedMissile) {
    auto* button = MakeCDL<FireButtonCDL>();
    EXPECT_EQ(button->sprFireButton->color(), INACTIVE);
    // Player 2 has a vehicle in the battle and 99 has none; neither may start the blink.
    for (int stranger : {2, 99}) {
        Aimed(stranger, true);
        t.Tick();
        EXPECT_EQ(button->sprFireButton->color(), INACTIVE) << "player " << stranger;
    }
    Aimed(ME, true);
    // The first tick opens the blink in the normal colour. From there each phase lasts 0.4
    // seconds: normal at 0, inactive at 0.4, normal again at 0.8.
    t.Tick();
    EXPECT_EQ(button->sprFireButton->color(), NORMAL);
    t.TickSeconds(FireButtonCDL::BLINKING_FREQUENCY);
    EXPECT_EQ(button->sprFireButton->color(), INACTIVE);
    t.TickSeconds(FireButtonCDL::BLINKING_FREQUENCY);
    EXPECT_EQ(button->sprFireButton->color(), NORMAL);
    Aimed(2, false);
    EXPECT_EQ(button->sprFireButton->color(), NORMAL) << "another's word does not stop it";
    // Sent during a normal phase and read without a tick, so the handler itself has to restore the
    // inactive colour.
    Aimed(ME, false);
    EXPECT_EQ(button->sprFireButton->color(), INACTIVE);
    // One second covers two whole phases of 0.4 seconds, time enough for a routine left running to
    // repaint the sprite.
    t.TickSeconds(1);
    EXPECT_EQ(button->sprFireButton->color(), INACTIVE);
}

TEST_F(FlightFireButtonsTest, TheAircraftButtonWaitsForTheReloadBeforeBlinkingAndShowsItOnItsBar) {
    // try_emplace hands back the entry under this shell type whether or not it was there before,
    // so the reference is valid either way.
    auto& missile =
        mine->weapons.try_emplace(Shell::Missile_SACLOS, *mine, Shell::Missile_SACLOS).first->second;
    auto* button = Make<FireButtonSL>([](FireButtonSL& b, GameObject* object) {
        b.normalColor = NORMAL;
        b.inactiveColor = INACTIVE;
        b.shellType = Shell::Missile_SACLOS;
        b.bar = Child(object, "Bar")->AddComponent<ProgressBar>();
    });
    ASSERT_FALSE(missile.IsReady()) << "a new weapon reloads first";
    // Ending the first reload lets the shot begin a fresh one. The 0.25 given to RegisterShot is
    // then what the bar shows after the next tick.
    missile.InstantReload();
    missile.RegisterShot(0.25F);
    t.Tick();
    EXPECT_FLOAT_EQ(button->bar->Percentage(), 0.25F) << "the bar fills during a reload";

    Aimed(ME, true);
    t.TickSeconds(1);
    EXPECT_EQ(button->sprFireButton->color(), INACTIVE) << "no blink while the missile reloads";

    missile.InstantReload();
    missile.UpdateReloadingProgress();
    ASSERT_TRUE(missile.IsReady());
    // No second aim event is sent. The blink that starts here comes from the one received during
    // the reload, so the button has to remember it.
    t.Tick();
    EXPECT_FLOAT_EQ(button->bar->Percentage(), 0) << "empty when ready";
    EXPECT_EQ(button->sprFireButton->color(), NORMAL);
    t.TickSeconds(FireButtonSL::BLINKING_FREQUENCY);
    EXPECT_EQ(button->sprFireButton->color(), INACTIVE);

    button->SimulateReloading();
    EXPECT_EQ(button->State(), BattleConsumableButton::ButtonState::Reloading);
    EXPECT_TRUE(button->IsReloading());
}

TEST_F(FlightFireButtonsTest, TheHelicopterTimerRoundsHalvesToEvenSeconds) {
    struct Case {
        float seconds;
        int shown;
    };
    // 2.5 going down to 2 while 3.5 goes up to 4 tells half-to-even from rounding halves up, and
    // 3.6 giving 4 rules out cutting the fraction off.
    for (const Case c : {Case{2.5F, 2}, Case{3.5F, 4}, Case{3.6F, 4}, Case{0.4F, 0}, Case{1.5F, 2}})
        EXPECT_EQ(FireButtonRQL::TimerSeconds(c.seconds), c.shown) << c.seconds;
}

TEST_F(FlightFireButtonsTest, TheHelicopterButtonBlinksItsMissileUntilTheOwnLaunch) {
    auto& missile =
        mine->weapons.try_emplace(Shell::Missile_SACLOS, *mine, Shell::Missile_SACLOS).first->second;
    auto* button = Make<FireButtonRQL>([](FireButtonRQL& b, GameObject* object) {
        b.normalColor = NORMAL;
        b.inactiveColor = INACTIVE;
        b.alertColor = ALERT;
        b.sprBg = SpriteUnder(object, "Bg");
        b.sprMachineGunIcon = SpriteUnder(object, "Gun");
        b.sprMissileIcon = SpriteUnder(object, "Missile");
        b.lblTimer = Child(object, "Timer")->AddComponent<engine::ui::Label>();
        b.fireButton = Child(object, "Item")->AddComponent<engine::ui::UIItem>();
    });
    auto shown = [](const engine::Component* part) { return part->gameObject()->activeSelf(); };
    EXPECT_TRUE(shown(button->sprMachineGunIcon.get()));
    EXPECT_FALSE(shown(button->sprMissileIcon.get()));

    t.Tick();
    EXPECT_TRUE(shown(button->lblTimer.get())) << "the missile still reloads";
    missile.InstantReload();
    missile.UpdateReloadingProgress();
    t.Tick();
    EXPECT_FALSE(shown(button->lblTimer.get()));

    // This event carries a flag and no player id, so there is no stranger's version of it to try.
    EventInfo_B required(true);
    Dispatcher::Send<EventId::SACLOSLaunchRequired>(required);
    t.Tick();
    EXPECT_TRUE(shown(button->sprMissileIcon.get()));
    EXPECT_FALSE(shown(button->sprMachineGunIcon.get()));
    // Unlike the warplane's blink, this one opens in the inactive colour and turns to the alert
    // colour after 0.1 seconds.
    EXPECT_EQ(button->sprBg->color(), INACTIVE);
    t.TickSeconds(FireButtonRQL::BLINKING_FREQUENCY);
    EXPECT_EQ(button->sprBg->color(), ALERT);

    // Player 2's missile fails on the player and the own flare fails on the shell type. The third
    // event passes both checks, though its shell is Missile_ATGW and not the Missile_SACLOS the
    // vehicle carries.
    EventInfo_IIIV others(2, static_cast<int>(Shell::Missile_SACLOS), 1, {});
    Dispatcher::Send<EventId::SecondaryWeaponUsed>(others);
    EventInfo_IIIV flare(ME, static_cast<int>(Shell::Flare), 0, {});
    Dispatcher::Send<EventId::SecondaryWeaponUsed>(flare);
    EXPECT_TRUE(shown(button->sprMissileIcon.get())) << "another's launch or a flare leaves the blink";
    EventInfo_IIIV launch(ME, static_cast<int>(Shell::Missile_ATGW), 2, {});
    Dispatcher::Send<EventId::SecondaryWeaponUsed>(launch);
    EXPECT_FALSE(shown(button->sprMissileIcon.get()));
    EXPECT_EQ(button->sprBg->color(), NORMAL);
    t.TickSeconds(1);
    EXPECT_EQ(button->sprBg->color(), NORMAL) << "the launch stopped the blink";
    EXPECT_TRUE(button->launchRequired) << "the launch leaves the request as it was";

    // The touch controller's values are indexed by shell type, so one press has to show under two
    // indices after the tick.
    ASSERT_TRUE(button->fireButton->Press());
    t.Tick();
    for (Shell element : {Shell::Usual, Shell::Missile_SACLOS})
        EXPECT_TRUE(Halvo::Input::TouchController()->GetButtonValue(static_cast<int>(element)))
            << "one press drives the gun and the missile";
}

TEST_F(FlightFireButtonsTest, WithoutASuperWeaponTheFireButtonsShowAndTheSwitchSaysSo) {
    GameObject* fire = GameObject::Create("FireButtons");
    GameObject* super = GameObject::Create("SuperWeaponButtons");
    GameObject* object = GameObject::Create("Switcher");
    object->SetActive(false);
    auto* switcher = object->AddComponent<FireButtonSwitcherToSuperWeapon>();
    // Both wrappers are filled in while the switcher is off. No super weapon is set up, so the
    // second wrapper has to be switched off by the switcher itself.
    switcher->wrapperFireButtons.emplace_back(fire);
    switcher->wrapperSuperWeaponButtons.emplace_back(super);
    object->SetActive(true);
    t.Tick();
    EXPECT_EQ(FireButtonSwitcherToSuperWeapon::Instance(), switcher);
    EXPECT_FALSE(switcher->IsSuperWeaponUse());
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_FALSE(super->activeSelf());
    // Destruction happens within this call, so the cleared instance can be read without a tick.
    engine::Object::DestroyImmediate(object);
    EXPECT_EQ(FireButtonSwitcherToSuperWeapon::Instance(), nullptr);
}

TEST_F(FlightFireButtonsTest, TheAutoShootingSwitchKeepsTheProfileFlagAndIsHiddenInTheTutorial) {
    ProfileInfo::isAutoShooting = true;
    // A factory, because the tutorial state is read as the switch wakes and the test needs one
    // switch woken under each state.
    auto make = [] {
        GameObject* object = GameObject::Create("AutoShooting");
        object->SetActive(false);
        auto* switcher = object->AddComponent<AutoShootingSwitcherHL>();
        switcher->autoShootingToggle = Child(object, "Toggle")->AddComponent<engine::ui::ToggleButton>();
        object->SetActive(true);
        return switcher;
    };
    AutoShootingSwitcherHL* switcher = make();
    EXPECT_TRUE(switcher->autoShootingToggle->isOn());
    int switched = 0;
    // Subscribed after waking, so taking the profile's value over into the toggle cannot add to
    // the count; the single SetIsOn below must give exactly one.
    switcher->OnAutoShootingSwitched.Subscribe([&] { ++switched; });
    switcher->autoShootingToggle->SetIsOn(false);
    EXPECT_FALSE(static_cast<bool>(ProfileInfo::isAutoShooting));
    EXPECT_EQ(switched, 1);

    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    ASSERT_TRUE(ProfileInfo::IsBattleTutorial());
    AutoShootingSwitcherHL* inTutorial = make();
    EXPECT_FALSE(inTutorial->autoShootingToggle->gameObject()->activeSelf());
}

}  // namespace
