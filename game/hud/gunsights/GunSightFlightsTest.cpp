/*
 * Checks when the flying titles' sights show, hide, turn and change colour as bus events arrive.
 * Make builds a module with its wrapper and a test's own setup, and the Aimed and Killed helpers
 * send the events that drive it. Most expectations come in pairs, one event naming another player,
 * which must change nothing, and one naming the own player. The battle's main vehicle and the
 * tutorial flag are in place before a sight is made.
 */
#include "game/hud/gunsights/Module_GunSightFlights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/rooms/Value.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/hud/gunsights/ProgressBarSectored.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using hud::testing::Child;
using hud::testing::ME;
using Shell = GunShellInfo::ShellType;

bool Shown(const GameObject* object) {
    // Reads the object's own flag alone, so an object under a hidden parent still counts as shown.
    return object->activeSelf();
}

// The flying titles' modules, made as the ground titles' are, with the own vehicle (player 1) and another
// player's (2) in the battle.
class GunSightFlightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is static and outlives a test, so TearDown clears it again.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>();
        BattleController* battle = battle::testing::AddController();
        mine = battle::testing::OfflineVehicle(ME, true, {});
        battle->SetMainVehicle(mine);
        battle::testing::OfflineVehicle(2, false, {});
    }
    void TearDown() override { ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false; }

    template <class Module, class Setup>
    Module* Make(Setup setup) {
        // The setup runs between AddComponent and the activation, so the module wakes with its
        // wrapper and the test's fields filled in.
        GameObject* object = GameObject::Create("GunSight");
        object->SetActive(false);
        auto* module = object->AddComponent<Module>();
        GameObject* wrapper = Child(object, "Wrapper");
        module->wrapper = wrapper->AddComponent<StateEventSender>();
        setup(*module, wrapper);
        object->SetActive(true);
        return module;
    }
    static void Aimed(int playerId, bool aimed) {
        // The second number stays 2 whoever aims; the tests vary only the first, by which a sight
        // tells its own player's aim from another's.
        EventInfo_IIB info(playerId, 2, aimed);
        Dispatcher::Send<EventId::TargetAimed>(info);
    }
    static void Killed(int playerId) {
        // The first number is the player killed.
        EventInfo_III info(playerId, 2, 0);
        Dispatcher::Send<EventId::TankKilled>(info);
    }

    // Frames of 0.1 s, so a ring turning 50 degrees a second moves 5 degrees a tick.
    engine::testing::TestEngine t{0.1};
    VehicleController* mine = nullptr;
};

TEST_F(GunSightFlightsTest, TheShipsFixedSightLastsFromItsAppearanceToItsDeathAndItsRingsTurnWhileAimed) {
    auto* sight = Make<Module_GunSightOL>([](Module_GunSightOL& m, GameObject* wrapper) {
        m.staticGunsight = Child(wrapper, "Static");
        m.targetGunsight = Child(wrapper, "Target");
        m.innerSprite = Child(m.targetGunsight.get(), "Inner")->AddComponent<engine::ui::Sprite>();
        m.outerSprite = Child(m.targetGunsight.get(), "Outer")->AddComponent<engine::ui::Sprite>();
    });
    EXPECT_FALSE(Shown(sight->staticGunsight.get()));
    EXPECT_FALSE(Shown(sight->targetGunsight.get()));
    // Marked as not accomplished just before the appearance, to show that this sight does not wait
    // for the tutorial.
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    Dispatcher::Send<EventId::MainTankAppeared>();
    EXPECT_TRUE(Shown(sight->staticGunsight.get())) << "also during the tutorial";

    Aimed(2, true);
    EXPECT_FALSE(Shown(sight->targetGunsight.get())) << "another's aim";
    Aimed(ME, true);
    EXPECT_TRUE(Shown(sight->targetGunsight.get()));
    const Quaternion inner = sight->innerSprite->transform()->localRotation();
    t.Tick();
    // An angle between rotations has no sign, so the direction needs the separate check below.
    const float turned = Quaternion::Angle(inner, sight->innerSprite->transform()->localRotation());
    EXPECT_NEAR(turned, 50 * 0.1F, 0.01F) << "50 degrees a second";
    // Turning about z by 5 degrees, one way and the other, brings the right axis to a y of about
    // 0.087 and -0.087, equal but for the sign.
    const Vector3 innerAxis = sight->innerSprite->transform()->localRotation() * Vector3::right();
    const Vector3 outerAxis = sight->outerSprite->transform()->localRotation() * Vector3::right();
    EXPECT_NEAR(innerAxis.y, -outerAxis.y, 1e-4F) << "in opposite directions";

    Killed(ME);
    EXPECT_FALSE(Shown(sight->staticGunsight.get()));
    EXPECT_FALSE(Shown(sight->targetGunsight.get()));
    Dispatcher::Send<EventId::MyTankRespawned>();
    EXPECT_TRUE(Shown(sight->staticGunsight.get()));
}

TEST_F(GunSightFlightsTest, TheWarplanesRingIsItsLockBarAndHidingTheTargetSightResetsIt) {
    auto* sight = Make<Module_GunSightCD>([](Module_GunSightCD& m, GameObject* wrapper) {
        m.staticGunSightWrapper = Child(wrapper, "Static");
        m.targetGunSightWrapper = Child(wrapper, "Target");
        GameObject* ring = Child(m.targetGunSightWrapper.get(), "Ring");
        m.targetLockedBar = ring->AddComponent<ProgressBarSectored>();
        // One sector is enough for the bar to have something to fill.
        m.targetLockedBar->sectors.emplace_back(Child(ring, "Sector")->AddComponent<engine::ui::Sprite>());
    });
    EXPECT_FALSE(Shown(sight->targetGunSightWrapper.get())) << "the sight starts with no target";
    // The module hands out its own bar, so progress set through this getter lands on the ring in
    // the scene.
    ASSERT_EQ(sight->TargetLockedProgressBar(), sight->targetLockedBar.get());
    sight->ShowStaticGunSight({0, 0, 2000});
    EXPECT_TRUE(Shown(sight->staticGunSightWrapper.get()));

    Aimed(ME, true);
    EXPECT_TRUE(Shown(sight->targetGunSightWrapper.get()));
    // Filled to 0.6 first, so that the 0 read afterwards must come from hiding the sight.
    sight->TargetLockedProgressBar()->SetPercentage(0.6F);
    sight->HideTargetGunSight();
    EXPECT_FALSE(Shown(sight->targetGunSightWrapper.get()));
    EXPECT_FLOAT_EQ(sight->targetLockedBar->Percentage(), 0);

    // Another's death goes first, while the fixed sight is still on and could wrongly vanish.
    Killed(2);
    EXPECT_TRUE(Shown(sight->staticGunSightWrapper.get()));
    Killed(ME);
    EXPECT_FALSE(Shown(sight->staticGunSightWrapper.get()));
}

TEST_F(GunSightFlightsTest, TheHelicoptersMissileIndicatorLightsOnlyWithTheMissileReady) {
    const engine::Color active(0, 1, 0, 1);
    const engine::Color inactive(0.3F, 0.3F, 0.3F, 1);
    // Capturing the colours by reference is sound, as Make runs the setup before it returns.
    auto* sight = Make<Module_GunSightRQ>([&](Module_GunSightRQ& m, GameObject* wrapper) {
        m.targetGunSight = Child(wrapper, "Target")->AddComponent<engine::ui::Sprite>();
        m.gunsightWrapper = Child(wrapper, "Fixed");
        m.indicator.sprMissileAimed = Child(wrapper, "Missile")->AddComponent<engine::ui::SlicedSprite>();
        m.indicator.missileAimedActiveColor = active;
        m.indicator.missileAimedInactiveColor = inactive;
    });
    engine::ui::SlicedSprite* lamp = sight->indicator.sprMissileAimed.get();
    EXPECT_EQ(lamp->color(), inactive);
    // The missile is added after the sight has woken, so the sight has to look it up when an event
    // comes. No tick runs in this test, which means that each change of the lamp is an event's
    // doing.
    Weapon& missile =
        mine->weapons.try_emplace(Shell::Missile_SACLOS, *mine, Shell::Missile_SACLOS).first->second;

    EventInfo_B required(true);
    Dispatcher::Send<EventId::SACLOSLaunchRequired>(required);
    EXPECT_EQ(lamp->color(), inactive) << "the missile still reloads";
    // The reload is finished and its progress brought up to date before the event is repeated,
    // since the lamp is judged when the event arrives.
    missile.InstantReload();
    missile.UpdateReloadingProgress();
    Dispatcher::Send<EventId::SACLOSLaunchRequired>(required);
    EXPECT_EQ(lamp->color(), active);

    // The first element is the player who launched, here player 2, so the own lamp must stay lit.
    EventInfo_U others(engine::rooms::Array{std::int32_t{2}, std::int32_t{2}});
    Dispatcher::Send<EventId::SecondaryWeaponUsedHL>(others);
    EXPECT_EQ(lamp->color(), active) << "another's launch";
    EventInfo_U launched(engine::rooms::Array{std::int32_t{ME}, std::int32_t{2}});
    Dispatcher::Send<EventId::SecondaryWeaponUsedHL>(launched);
    EXPECT_EQ(lamp->color(), inactive);

    Aimed(ME, true);
    EXPECT_FALSE(Shown(sight->gunsightWrapper.get())) << "no fixed sight while aimed";
    Aimed(ME, false);
    EXPECT_TRUE(Shown(sight->gunsightWrapper.get()));
}

TEST_F(GunSightFlightsTest, TheGunshipsFixedSightHearsOnlyItsOwnAim) {
    // Put together by hand and not through Make, as it needs just a sprite and two colours.
    GameObject* object = GameObject::Create("Static");
    object->SetActive(false);
    auto* sight = object->AddComponent<StaticGunSightRQL>();
    sight->sprStaticGunSight = Child(object, "Sprite")->AddComponent<engine::ui::Sprite>();
    sight->activeColor = engine::Color(0, 1, 0, 1);
    sight->inactiveColor = engine::Color(1, 0, 0, 1);
    object->SetActive(true);
    // The sprite is still on here, so a sight that heard every player's aim would hide it and
    // fail.
    Aimed(2, true);
    EXPECT_TRUE(Shown(sight->sprStaticGunSight->gameObject()));
    Aimed(ME, true);
    EXPECT_FALSE(Shown(sight->sprStaticGunSight->gameObject()));
    // The colour changes along with the visibility, so it is checked even while the sprite is
    // hidden.
    EXPECT_EQ(sight->sprStaticGunSight->color(), sight->inactiveColor);
    Aimed(ME, false);
    EXPECT_TRUE(Shown(sight->sprStaticGunSight->gameObject()));
    EXPECT_EQ(sight->sprStaticGunSight->color(), sight->activeColor);
}

}  // namespace
