/*
 * Tests the gunship's fire button and the flare button against a hand-built helicopter with real
 * weapon objects. The base fixture makes the battle, the helicopter, its missile and flare weapons
 * and a small consumable catalogue; the two derived fixtures add one button each. The buttons
 * learn of their helicopter only from the MainTankAppeared event, so it must go out after the
 * button has woken and before anything that depends on the vehicle. Tests then send bus events,
 * step the clock and read colours, labels and active flags.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/InputMapping.h"
#include "engine/object/GameObject.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/hud/buttons/FireButtonsFlights.h"
#include "game/hud/buttons/FlareButtonRQL.h"
#include "game/ui/Localizer.h"

namespace {

using engine::Color;
using engine::GameObject;
using hud::testing::Child;
using hud::testing::ME;
using Shell = GunShellInfo::ShellType;

// All four differ from each other and from the fields' default white, so a colour names the state
// that painted it.
const Color NORMAL(0, 1, 0, 1);
const Color INACTIVE(0.5F, 0.5F, 0.5F, 1);
const Color ALERT(1, 0, 0, 1);
const Color PUSHED(0, 0, 1, 1);
// Consumable ids in the test catalogue, not shell types. ATGW + 1 is taken as well, by the entry
// whose prefab name differs in letter case.
constexpr int FLARE = 8;
constexpr int ATGW = 20;

engine::ui::Sprite* SpriteUnder(GameObject* parent, const char* name) {
    return Child(parent, name)->AddComponent<engine::ui::Sprite>();
}

bool Shown(const engine::Component* part) {
    return part->gameObject()->activeSelf();
}

// The gunship title: the own helicopter (player 1) in a battle with its missile and flare weapons, the
// shared routine host, and the catalogue's flare and two shell-named super weapons.
class HelicopterButtons : public ::testing::Test {
protected:
    // The helicopter has to be known in three places: the registry under its player id, the battle
    // controller as the main vehicle, and its own record, which carries the same id.
    void SetUp() override {
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        ProfileInfo::isAutoShooting = false;
        GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
        BattleController* battle = battle::testing::AddController();
        GameObject* object = GameObject::Create("Mine");
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(5);
        mine = object->AddComponent<HelicopterController>();
        mine->data = battle::testing::Record("Me");
        mine->data->playerId = ME;
        // Sixty shots a minute make a reload last one second, so the share given to RegisterShot
        // can be read directly as seconds.
        mine->data->rof = 60;
        mine->data->flareRof = 60;
        BattleRegistry::AllVehicles()->insert_or_assign(ME, engine::Ref<VehicleController>(mine));
        battle->SetMainVehicle(mine);
        missile =
            &mine->weapons.try_emplace(Shell::Missile_SACLOS, *mine, Shell::Missile_SACLOS).first->second;
        flare = &mine->weapons.try_emplace(Shell::Flare, *mine, Shell::Flare).first->second;
        battle::testing::AddToCatalogue(
            battle::testing::Consumable(FLARE, "None", false, R"("prefabName": "Shell_Flare")"));
        battle::testing::AddToCatalogue(
            battle::testing::Consumable(ATGW, "Enemy", true, R"("prefabName": "Shell_Missile_ATGW")"));
        // Differs from the entry before it only in the small m of missile, which must be enough to
        // keep it from counting as a missile.
        battle::testing::AddToCatalogue(
            battle::testing::Consumable(ATGW + 1, "Enemy", true, R"("prefabName": "Shell_missile_ATGW")"));
    }
    // Tutorial progress, the automatic shooting flag, the catalogue and the bus are static, so
    // they are put back here lest the next test inherit them.
    void TearDown() override {
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
        ProfileInfo::isAutoShooting = false;
        GameData::consumableInfos.live().reset();
        Dispatcher::ResetForTests();
    }
    // Leaves the weapon ready: the reload is ended first and the progress is then brought up to
    // date.
    static void Reload(Weapon& weapon) {
        weapon.InstantReload();
        weapon.UpdateReloadingProgress();
    }
    static void MainAppeared() { Dispatcher::Send<EventId::MainTankAppeared>(); }

    engine::testing::TestEngine t{0.05};
    HelicopterController* mine = nullptr;
    Weapon* missile = nullptr;
    Weapon* flare = nullptr;
};

class AutoShootingButtonUnderHoverLance : public HelicopterButtons {
protected:
    // The base comes first, since the battle and the helicopter must exist before the button
    // wakes. No switch is attached to the button, so tests that change the profile's flag call
    // SetAutoShooting() themselves.
    void SetUp() override {
        HelicopterButtons::SetUp();
        GameObject* object = GameObject::Create("FireButton");
        object->SetActive(false);
        button = object->AddComponent<FireButtonAutoShootingRQL>();
        button->normalColor = NORMAL;
        button->inactiveColor = INACTIVE;
        button->alertColor = ALERT;
        button->sprBg = SpriteUnder(object, "Bg");
        button->sprMachineGun = SpriteUnder(object, "Gun");
        button->sprMissile = SpriteUnder(object, "Missile");
        button->lblTimer = Child(object, "Timer")->AddComponent<engine::ui::Label>();
        button->fireButton = Child(object, "Item")->AddComponent<engine::ui::UIItem>();
        object->SetActive(true);
    }
    void Required(bool required) {
        EventInfo_B info(required);
        Dispatcher::Send<EventId::SACLOSLaunchRequired>(info);
    }
    // Compares the background one phase apart. A running blink changes its colour every 0.1
    // seconds, while a stopped one leaves both readings equal. The call moves the clock forward,
    // so it is not a mere query.
    bool Blinking() {
        const Color before = button->sprBg->color();
        t.TickSeconds(FireButtonAutoShootingRQL::BLINKING_FREQUENCY);
        return button->sprBg->color() != before;
    }
    FireButtonAutoShootingRQL* button = nullptr;
};

TEST_F(AutoShootingButtonUnderHoverLance, WithAutomaticShootingOnlyTheMissileShowsInTheInactiveColour) {
    // Set before the vehicle appears, because the look checked below is the one chosen at that
    // event.
    ProfileInfo::isAutoShooting = true;
    MainAppeared();
    EXPECT_EQ(button->MyVehicle(), mine);
    EXPECT_TRUE(Shown(button->sprMissile.get()));
    EXPECT_FALSE(Shown(button->sprMachineGun.get()));
    EXPECT_EQ(button->sprMissile->color(), INACTIVE);
    EXPECT_EQ(button->sprBg->color(), INACTIVE);

    ProfileInfo::isAutoShooting = false;
    // Writing the profile's flag does not tell the button anything; this call makes it choose its
    // sprites again.
    button->SetAutoShooting();
    EXPECT_TRUE(Shown(button->sprMachineGun.get()));
    EXPECT_FALSE(Shown(button->sprMissile.get()));
    EXPECT_EQ(button->sprMachineGun->color(), NORMAL);

    ASSERT_TRUE(button->fireButton->Press());
    t.Tick();
    EXPECT_TRUE(Halvo::Input::TouchController()->GetButtonValue(static_cast<int>(Shell::Usual)));
    EXPECT_FALSE(Halvo::Input::TouchController()->GetButtonValue(static_cast<int>(Shell::Missile_SACLOS)))
        << "the press drives the gun only";
}

TEST_F(AutoShootingButtonUnderHoverLance, TheTimerCountsTheHelicoptersMissileReload) {
    MainAppeared();
    t.Tick();
    EXPECT_TRUE(Shown(button->lblTimer.get())) << "the missile still reloads";
    // Half of the one-second reload is done, so at most 0.5 seconds remain. That rounds to 0, yet
    // the label stays visible until the missile is ready.
    missile->RegisterShot(0.5F);
    t.Tick();
    EXPECT_EQ(button->lblTimer->text(), "0") << "half a second of a second's reload, to even";
    Reload(*missile);
    t.Tick();
    EXPECT_FALSE(Shown(button->lblTimer.get()));
}

TEST_F(AutoShootingButtonUnderHoverLance, AnOwnMissileLaunchOrMissileConsumableEndsTheBlinkOthersDoNot) {
    MainAppeared();
    Required(true);
    EXPECT_TRUE(Shown(button->sprMissile.get()));
    ASSERT_TRUE(Blinking());

    // Three events that must each leave the blink running: the right consumable from player 2, an
    // own consumable with the wrong letter case, and an own launch of the wrong shell. They are
    // sent together, so a failure of the check below does not tell which one stopped it.
    EventInfo_II others(2, ATGW);
    Dispatcher::Send<EventId::ConsumableUsed>(others);
    EventInfo_II otherCase(ME, ATGW + 1);
    Dispatcher::Send<EventId::ConsumableUsed>(otherCase);
    // The player id and the shell type lead the array, and they are what set this event apart from
    // a launch that counts.
    EventInfo_U flareLaunch(engine::rooms::Array{ME, static_cast<int>(Shell::Flare), -1, -1, 0.0F, 0, 0.0});
    Dispatcher::Send<EventId::SecondaryWeaponUsedHL>(flareLaunch);
    EXPECT_TRUE(Blinking()) << "another's consumable, a name in other letter case or a flare";

    // The same consumable as player 2's above, now used by the own player. Its prefab name
    // contains the missile's shell name exactly, so it ends the blink as a launch would.
    EventInfo_II superWeapon(ME, ATGW);
    Dispatcher::Send<EventId::ConsumableUsed>(superWeapon);
    EXPECT_FALSE(Blinking());
    EXPECT_TRUE(Shown(button->sprMachineGun.get()));

    // The first blink is over, so the request is sent again to give the launch event one of its
    // own to stop.
    Required(true);
    ASSERT_TRUE(Blinking());
    EventInfo_U launch(
        engine::rooms::Array{ME, static_cast<int>(Shell::Missile_SACLOS), 2, -1, 0.0F, 121, 0.0});
    Dispatcher::Send<EventId::SecondaryWeaponUsedHL>(launch);
    EXPECT_FALSE(Blinking());
    EXPECT_TRUE(button->launchRequired) << "the launch leaves the request as it was";
}

class FlareButtonUnderHoverLance : public HelicopterButtons {
protected:
    void SetUp() override {
        HelicopterButtons::SetUp();
        // The catalogue entry is looked up here, so the base fixture must have filled the
        // catalogue already. The consumable starts with no amount, which is why no flare is ready
        // until a test sets one.
        mine->consumables[FLARE] = std::make_unique<BattleConsumable>(*mine, *ConsumableInfo::GetInfo(FLARE));
        GameObject* object = GameObject::Create("FlareButtonUnderHoverLance");
        object->SetActive(false);
        button = object->AddComponent<FlareButtonRQL>();
        button->shellType = Shell::Flare;
        button->normalColor = NORMAL;
        button->inactiveColor = INACTIVE;
        button->alertColor = ALERT;
        button->pushedColor = PUSHED;
        button->sprBg = SpriteUnder(object, "Bg");
        button->sprFlareIcon = SpriteUnder(object, "Icon");
        button->lblTimer = Child(object, "Timer")->AddComponent<engine::ui::Label>();
        button->additionalElementsWrapper = Child(object, "Warning");
        button->lblWarningText =
            Child(button->additionalElementsWrapper.get(), "Text")->AddComponent<engine::ui::Label>();
        button->fireButton = Child(object, "Item")->AddComponent<engine::ui::UIItem>();
        object->SetActive(true);
        // Comes last because the button subscribes as it wakes; an event sent earlier would pass
        // it by and leave it without a helicopter.
        MainAppeared();
    }
    static void Threat(bool on) {
        EventInfo_B info(on);
        Dispatcher::Send<EventId::MissileThreat>(info);
    }
    bool WarningShown() const { return button->additionalElementsWrapper->activeSelf(); }
    FlareButtonRQL* button = nullptr;
};

TEST_F(FlareButtonUnderHoverLance, AThreatWithNoFlareReadyWarnsOfItAndAReadyFlareAsksForProtection) {
    ASSERT_FALSE(mine->IsAnyFlareReady()) << "none in the battle inventory";
    // The text is set within the event, but the blink shows its phases in time: inactive at first,
    // alert with the warning after 0.1 seconds, inactive without it after 0.2.
    Threat(true);
    EXPECT_EQ(button->lblWarningText->text(), Localizer::GetText(FlareButtonRQL::MISSILE_THREAT_KEY));
    t.Tick();
    EXPECT_EQ(button->sprBg->color(), INACTIVE);
    EXPECT_FALSE(WarningShown());
    t.TickSeconds(FlareButtonRQL::BLINKING_FREQUENCY);
    EXPECT_EQ(button->sprFlareIcon->color(), ALERT);
    EXPECT_TRUE(WarningShown()) << "only in the alert half";
    t.TickSeconds(FlareButtonRQL::BLINKING_FREQUENCY);
    EXPECT_FALSE(WarningShown());

    // Both steps are needed. The amount makes a flare available for the text, and the reload makes
    // the weapon ready, without which the button ignores the event below.
    mine->consumables[FLARE]->SetAmount(2);
    Reload(*flare);
    // Sent by hand, since the button changes its text on this event and not by watching the
    // weapon.
    EventInfo_I reloaded(static_cast<int>(Shell::Flare));
    Dispatcher::Send<EventId::WeaponReloaded>(reloaded);
    EXPECT_EQ(button->lblWarningText->text(), Localizer::GetText(FlareButtonRQL::USE_PROTECTION_KEY));
    EXPECT_EQ(button->sprBg->color(), INACTIVE) << "the blink starts again";

    // The end of a threat has to stop the blink and restore the resting look; the second that
    // follows gives a leftover routine time to paint.
    Threat(false);
    t.TickSeconds(1);
    EXPECT_EQ(button->sprBg->color(), INACTIVE);
    EXPECT_FALSE(WarningShown());
}

TEST_F(FlareButtonUnderHoverLance, AFlareQuietsTheAlertAtOnceAndReleasesShowWhetherOneIsWanted) {
    Threat(true);
    // One and a half phases, 0.15 seconds, land in the middle of the first alert half, which runs
    // from 0.1 to 0.2.
    t.TickSeconds(FlareButtonRQL::BLINKING_FREQUENCY * 1.5);
    ASSERT_TRUE(WarningShown());
    // No tick falls between the press and the launch event, so the blink cannot repaint and each
    // colour is the one its handler has just set.
    ASSERT_TRUE(button->fireButton->Press());
    EXPECT_EQ(button->sprBg->color(), PUSHED);
    button->fireButton->Release();
    EXPECT_EQ(button->sprBg->color(), NORMAL) << "a flare is wanted";
    Dispatcher::Send<EventId::FlareLaunched>();
    EXPECT_FALSE(WarningShown());
    EXPECT_EQ(button->sprBg->color(), INACTIVE);
    EXPECT_FALSE(button->flareLaunchRequired);
    t.TickSeconds(1);
    EXPECT_EQ(button->sprBg->color(), INACTIVE);
    // The same press and release as before, but the launch has cleared the request, so the release
    // now leaves the inactive colour.
    ASSERT_TRUE(button->fireButton->Press());
    button->fireButton->Release();
    EXPECT_EQ(button->sprBg->color(), INACTIVE);
}

TEST_F(FlareButtonUnderHoverLance, TheTimerCountsTheFlareReloadAndTheOwnDeathEndsTheAlert) {
    t.Tick();
    EXPECT_TRUE(Shown(button->lblTimer.get()));
    // A fifth of the one-second reload is done, so about 0.8 seconds remain and the timer rounds
    // them up to 1.
    flare->RegisterShot(0.2F);
    t.Tick();
    EXPECT_EQ(button->lblTimer->text(), "1");
    Reload(*flare);
    t.Tick();
    EXPECT_FALSE(Shown(button->lblTimer.get()));

    Threat(true);
    // The first number is the player whose helicopter was lost. Here the own id stands second, so
    // a handler that looked at the wrong number would end the alert.
    EventInfo_IIV other(2, ME, {});
    Dispatcher::Send<EventId::HelicopterKilled>(other);
    t.TickSeconds(FlareButtonRQL::BLINKING_FREQUENCY * 1.5);
    EXPECT_TRUE(WarningShown()) << "another's helicopter";
    EventInfo_IIV own(ME, 2, {});
    Dispatcher::Send<EventId::HelicopterKilled>(own);
    t.TickSeconds(1);
    EXPECT_FALSE(WarningShown());
    // The flag survives the death, unlike after a launch, which clears it.
    EXPECT_TRUE(button->flareLaunchRequired) << "the death keeps the request";
}

}  // namespace
