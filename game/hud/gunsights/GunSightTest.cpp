/*
 * These tests drive a naval gunsight the way the game does, with turret angles passed to
 * MoveIndicatorRotationTurret and events sent through the Dispatcher, then compare indicator
 * colours, marker position, label and visibility. The fixture builds one sight with five
 * indicators, and its helpers hide the packing of a shell type or flag into an event. Colours come
 * from three remembered conditions (reloading, on target, allowed to fire), so the order of steps
 * within a test matters.
 */
#include "game/hud/gunsights/Module_GunSightDR.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::Color;
using engine::GameObject;
using ShellType = GunShellInfo::ShellType;

constexpr int MY_ID = 7;
const Color reloading{0.5F, 0.5F, 0.5F, 1};
// The class default for a lit step is the same grey as colorReloading, so the fixture sets this
// distinct colour to make lit steps visible to the comparisons.
const Color reloaded{0.2F, 0.2F, 0.9F, 1};

using hud::testing::Child;

class GunSightTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sight answers MainTankAppeared only once the tutorial is completed. The flag is
        // static and outlives the fixture, so TearDown puts it back to false.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        GameObject* object = GameObject::Create("GunSight");
        // The object stays inactive until its references are wired, because Awake already uses
        // reloadText to hide the label.
        object->SetActive(false);
        sight = object->AddComponent<Module_GunSightDR>();
        GameObject* wrapper = Child(object, "Wrapper");
        sight->wrapper = wrapper->AddComponent<StateEventSender>();
        sight->initialState = false;
        // One indicator more than the four reload steps, so a test can see that the fifth stays
        // grey until the reload ends.
        for (int i = 0; i < 5; ++i)
            sight->indicators.emplace_back(
                Child(wrapper, "Indicator" + std::to_string(i))->AddComponent<engine::ui::SlicedSprite>());
        sight->colorReloaded = reloaded;
        marker = Child(wrapper, "Marker")->transform();
        // The non-zero y and z let a test notice if moving the marker disturbs anything but x.
        marker->SetLocalPosition({0, 12, 1});
        sight->indicatorRotationTurret = marker;
        sight->reloadText = Child(wrapper, "Reload")->AddComponent<engine::ui::Label>();
        object->SetActive(true);
    }
    void TearDown() override { ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false; }

    // The local player's ship, its main gun at `progress` of its reload.
    Weapon& MyShip(float progress) {
        VehicleController* mine = hud::testing::OwnShip(MY_ID);
        Weapon& gun = mine->weapons.emplace(ShellType::Usual, Weapon(*mine, ShellType::Usual)).first->second;
        gun.RegisterShot(progress);
        return gun;
    }
    std::vector<Color> Colors() const {
        std::vector<Color> colors;
        for (engine::ui::Sprite* sprite : sight->indicators)
            colors.push_back(sprite->color());
        return colors;
    }
    // The count must match the number of indicators made in SetUp, since whole vectors are
    // compared.
    static std::vector<Color> All(Color color) { return std::vector<Color>(5, color); }
    static void Shot(ShellType type) {
        EventInfo_I info(static_cast<int>(type));
        Dispatcher::Send<EventId::MyTankShots>(info);
    }
    static void Reloaded(ShellType type) {
        EventInfo_I info(static_cast<int>(type));
        Dispatcher::Send<EventId::WeaponReloaded>(info);
    }
    static void CanUse(bool can) {
        EventInfo_B info(can);
        Dispatcher::Send<EventId::CanUseWeapon>(info);
    }
    bool LabelShown() const { return sight->reloadText->gameObject()->activeSelf(); }

    engine::testing::TestEngine engine;
    Module_GunSightDR* sight = nullptr;
    engine::Transform* marker = nullptr;
};

TEST_F(GunSightTest, TheIndicatorsShowWhetherTheTurretIsWithinADegreeAndMayFire) {
    struct Step {
        float deltaAngle;
        bool canUse;
        Color expected;
    };
    const Color white = Color::white(), green{0, 1, 0, 1}, red{1, 0, 0, 1};
    // The limit is strict and ignores the sign: 0.999 is on target, while 1.0 and -1.0 are not.
    // The last two steps keep the angle at 0 and change only the permission, so there the colour
    // must follow from the event alone.
    const std::vector<Step> steps{
        {0.999F, true, green}, {1.0F, true, white}, {-1.0F, true, white}, {-0.5F, false, red},
        {30.0F, false, white}, {0.0F, false, red},  {0.0F, true, green},
    };
    for (const Step& step : steps) {
        CanUse(step.canUse);
        sight->MoveIndicatorRotationTurret(step.deltaAngle);
        EXPECT_EQ(Colors(), All(step.expected)) << step.deltaAngle << " " << step.canUse;
        // The 3 is the default ratioMoveIndicator, so 30 degrees puts the marker at x = 90.
        EXPECT_EQ(marker->localPosition(), engine::Vector3(3 * step.deltaAngle, 12, 1));
    }
}

TEST_F(GunSightTest, AMainGunShotGreysTheSightAndEachQuarterOfTheReloadLightsOneStep) {
    Weapon& gun = MyShip(0);
    // Puts the turret on target first, otherwise the end of the reload would give white whatever
    // the permission is.
    sight->MoveIndicatorRotationTurret(0);
    Shot(ShellType::Missile_SACLOS);
    EXPECT_FALSE(sight->IsReloading()) << "a torpedo launch is not the main gun";
    Shot(ShellType::Usual);
    EXPECT_TRUE(sight->IsReloading());
    EXPECT_TRUE(LabelShown());
    EXPECT_EQ(Colors(), All(reloading));

    struct Step {
        float progress;
        int lit;
    };
    // A step lights only above its threshold: 0.125 lights none and 0.126 lights one, while 0.7
    // has passed 0.125, 0.375 and 0.625 and lights three.
    for (const Step& step : {Step{0.125F, 0}, Step{0.126F, 1}, Step{0.5F, 2}, Step{0.7F, 3}, Step{0.9F, 4}}) {
        gun.RegisterShot(step.progress);
        engine.Tick();
        std::vector<Color> expected = All(reloading);
        for (int i = 0; i < step.lit; ++i)
            expected[static_cast<size_t>(i)] = reloaded;
        EXPECT_EQ(Colors(), expected) << step.progress;
    }

    // The refusal is stored but not painted during the reload. It shows up as red in the last
    // check of this test.
    CanUse(false);
    EXPECT_EQ(Colors()[4], reloading) << "readiness waits for the reload's end";
    Reloaded(ShellType::Missile_SACLOS);
    EXPECT_TRUE(sight->IsReloading());
    Reloaded(ShellType::Usual);
    EXPECT_FALSE(sight->IsReloading());
    EXPECT_FALSE(LabelShown());
    EXPECT_EQ(Colors(), All(Color(1, 0, 0, 1))) << "on target, firing not allowed";
}

TEST_F(GunSightTest, DeathHidesTheSightAndTheRespawnShowsItWithTheCutReloadCleared) {
    MyShip(0.2F);
    sight->MoveIndicatorRotationTurret(0);
    Dispatcher::Send<EventId::MainTankAppeared>();
    ASSERT_TRUE(sight->IsActive());
    Shot(ShellType::Usual);

    EventInfo_III killed(MY_ID, 3, 0);
    // The sight keeps its subscriptions while hidden, which is what lets the later respawn event
    // bring it back.
    Dispatcher::Send<EventId::TankKilled>(killed);
    EXPECT_FALSE(sight->IsActive());
    EventInfo_I other(MY_ID + 1);
    Dispatcher::Send<EventId::TankRespawned>(other);
    EXPECT_FALSE(sight->IsActive()) << "another player's respawn";

    // The tutorial does not keep the sight from the player's respawn.
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    EventInfo_I mine(MY_ID);
    Dispatcher::Send<EventId::TankRespawned>(mine);
    EXPECT_TRUE(sight->IsActive());
    EXPECT_FALSE(sight->IsReloading()) << "no reload-end comes for the reload the death cut short";
    EXPECT_FALSE(LabelShown());
    // Green needs both conditions to survive the death: the angle of 0 set at the start and the
    // permission, which is true by default.
    EXPECT_EQ(Colors(), All(Color(0, 1, 0, 1)));
}

TEST_F(GunSightTest, TheAimingNeitherMovesNorHidesTheNavalSight) {
    sight->SetActive(true);
    // The position is taken before the aiming calls, whose coordinates are arbitrary because the
    // naval sight overrides them with empty bodies.
    const engine::Vector3 at = sight->transform()->position();
    sight->ShowTargetGunSight({100, 0, 300}, 316);
    sight->ShowStaticGunSight({0, 0, 50});
    sight->HideStaticGunSight();
    sight->HideTargetGunSight();
    EXPECT_TRUE(sight->IsActive());
    EXPECT_EQ(sight->transform()->position(), at);
    EXPECT_EQ(sight->TargetLockedProgressBar(), nullptr);
}

}  // namespace
