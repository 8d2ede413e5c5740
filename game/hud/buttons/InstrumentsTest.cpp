/*
 * Drives the HUD instruments with a test engine and checks what their bars, pointers and labels
 * show. The scale tests share a fixture that builds the widgets by hand, while the others build
 * one component each and put an own vehicle into a battle through a common helper. Each of those
 * tests sets an input on the vehicle, a weapon or a source bar, ticks the engine, then reads the
 * widget, since the components copy values during their updates. The engine has to exist before
 * the first object is created.
 */
#include "game/hud/buttons/Instruments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/hud/HudTestSupport.h"
#include "game/ui/ProgressBar.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using hud::testing::Child;

// 350 of 500 gives 0.7, and a maximum of 0 has to give 0 rather than a division by zero.
TEST(SelfTankProgressBarsTest, ArmorIsAFractionOfTheRecordsMaximumAndAZeroMaximumIsEmpty) {
    EXPECT_FLOAT_EQ(SelfTankProgressBars::ArmorFraction(350, 500), 0.7F);
    EXPECT_FLOAT_EQ(SelfTankProgressBars::ArmorFraction(350, 0), 0);
}

// Builds the scales without a map: no calibration object exists, so a test that needs an altitude
// range writes the fields itself.
class IndicatorsOfSpeedNAltitudeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* hud = GameObject::Create("Instruments");
        scales = hud->AddComponent<IndicatorsOfSpeedNAltitude>();
        scales->spriteSpeedBar = Child(hud, "SpeedBar")->AddComponent<engine::ui::SlicedSprite>();
        // The bar's height is the top of its scale: 200 for speed and 100 for altitude. The
        // expected pointer positions below are computed from these two heights.
        scales->spriteSpeedBar->SetDimensions({20, 200});
        scales->spriteAltitudeBar = Child(hud, "AltitudeBar")->AddComponent<engine::ui::SlicedSprite>();
        scales->spriteAltitudeBar->SetDimensions({20, 100});
        scales->lblSpeedSL = Child(hud, "Speed")->AddComponent<engine::ui::Label>();
        scales->lblAltitudeSL = Child(hud, "Altitude")->AddComponent<engine::ui::Label>();
        scales->speedPointer = Child(hud, "SpeedPointer")->transform();
        scales->altitudePointer = Child(hud, "AltitudePointer")->transform();
        // Gives the speed scale a bottom other than 0, so a pointer resting on its lower limit can
        // be told from one that was never moved. The altitude scale keeps the default bottom of 0.
        scales->minSpeedPointerPositionOffset = 5;
    }

    // A member rather than a local of SetUp, so the engine is constructed before SetUp creates
    // objects and outlives the test body.
    engine::testing::TestEngine engine;
    IndicatorsOfSpeedNAltitude* scales = nullptr;
};

// The speed pointer stands at 200 * 12.3 / 50 = 49.2, which shows that the bottom offset of 5 is a
// lower limit and is not added to the position. Height 100 in a range of 0 to 400 lands at a
// quarter of the bar, 25. The speed label reads 25 for a speed of 12.3, so the number is scaled
// before it is rounded, whereas the pointer uses the speed as given.
TEST_F(IndicatorsOfSpeedNAltitudeTest, ThePointersStandWithinTheirScalesAndTheNumbersRoundUp) {
    scales->minAltitudeY = 0;
    scales->maxAltitudeY = 400;
    scales->reductionRatioOfAltitude = 400;
    scales->Show(12.3F, 0, 50, 100);
    EXPECT_EQ(scales->lblSpeedSL->text(), "25");
    EXPECT_NEAR(scales->speedPointer->localPosition().y, 200 * 12.3F / 50, 1e-3);
    EXPECT_FLOAT_EQ(scales->altitudePointer->localPosition().y, 25);
    EXPECT_EQ(scales->lblAltitudeSL->text(), "100");
    // A speed of 80 is beyond the maximum of 50, so the pointer stops at the top of the bar, 200.
    scales->Show(80, 0, 50, 100);
    EXPECT_FLOAT_EQ(scales->speedPointer->localPosition().y, 200);
}

// The minimum and maximum speed are both 30, and the altitude limits are still both 0. Each
// pointer then falls to its own bottom, 5 for speed and 0 for altitude.
TEST_F(IndicatorsOfSpeedNAltitudeTest, ZeroRangesPutThePointersAtTheBottomInsteadOfDividingByZero) {
    scales->Show(10, 30, 30, 100);
    EXPECT_FLOAT_EQ(scales->speedPointer->localPosition().y, 5);
    EXPECT_FLOAT_EQ(scales->altitudePointer->localPosition().y, 0);
    EXPECT_FALSE(std::isnan(scales->altitudePointer->localPosition().y));
}

// The own vehicle (player 1) of a battle, flying at `position`.
template <class Vehicle = VehicleController>
Vehicle* OwnVehicle(engine::Vector3 position = {}) {
    BattleController* battle = battle::testing::AddController();
    auto* vehicle = GameObject::Create("Mine")->AddComponent<Vehicle>();
    // The data carries the player id, so it is filled in before the battle is told that this is
    // the main vehicle.
    vehicle->data = std::make_shared<TankData>();
    vehicle->data->playerId = hud::testing::ME;
    vehicle->transform()->SetPosition(position);
    battle->SetMainVehicle(vehicle);
    return vehicle;
}

// Covers both rules of the reload bar and both sides of the cue's threshold. The armor bar is left
// unset, because this test only looks at the reload bar and the cue.
TEST(SelfTankProgressBarsSLTest, TheReloadBarIsFullWhenTheSourceIsEmptyAndTheGunCueShowsPastItsThreshold) {
    engine::testing::TestEngine engine;
    VehicleController* mine = OwnVehicle();
    Weapon& gun =
        mine->weapons.try_emplace(GunShellInfo::ShellType::Usual, *mine, GunShellInfo::ShellType::Usual)
            .first->second;
    GameObject* hud = GameObject::Create("Bars");
    // The object stays inactive while its references are assigned, so the component's first
    // callbacks find them already in place.
    hud->SetActive(false);
    auto* bars = hud->AddComponent<SelfTankProgressBarsSL>();
    bars->weaponReloadProgressBar = Child(hud, "Reload")->AddComponent<ProgressBar>();
    auto* rocket = Child(hud, "Rocket")->AddComponent<ProgressBar>();
    // Both layouts share one source bar, which keeps the result independent of the layout the test
    // platform reports.
    bars->rocketBarSourceTouch = rocket;
    bars->rocketBarSourceNonTouch = rocket;
    bars->mGunSprite = Child(hud, "Gun")->AddComponent<engine::ui::Sprite>();
    bars->minValueToStartBlinking = 0.5F;
    hud->SetActive(true);
    engine.Tick();
    EXPECT_EQ(bars->currentProgressBar.get(), rocket) << "no super weapon: the rocket's bar";

    struct Case {
        float source, shown, gun, cue;
    };
    // In the first row a source of 0 is shown as a full bar, and a gun value of 0.45 stays under
    // the threshold of 0.5, so the cue is invisible. In the second row 0.4 is mirrored unchanged,
    // and 0.6 passes the threshold and becomes the cue's alpha.
    for (const Case c : {Case{0, 1, 0.45F, 0}, Case{0.4F, 0.4F, 0.6F, 0.6F}}) {
        rocket->SetPercentage(c.source);
        gun.RegisterShot(c.gun);
        engine.Tick();
        EXPECT_FLOAT_EQ(bars->weaponReloadProgressBar->Percentage(), c.shown) << "source " << c.source;
        EXPECT_NEAR(bars->mGunSprite->alpha(), c.cue, 0.02F) << "gun at " << c.gun;
    }
}

// The vehicle has a guided missile and no super weapon, so the bar has to fall back to the
// missile's reload, 0.3 here. The tolerance leaves room for the value to move during the tick.
TEST(SelfHelicopterProgressBarsTest, TheReloadBarFollowsTheGuidedMissile) {
    engine::testing::TestEngine engine;
    VehicleController* mine = OwnVehicle();
    Weapon& missile = mine->weapons
                          .try_emplace(GunShellInfo::ShellType::Missile_SACLOS, *mine,
                                       GunShellInfo::ShellType::Missile_SACLOS)
                          .first->second;
    GameObject* hud = GameObject::Create("Bars");
    hud->SetActive(false);
    auto* bars = hud->AddComponent<SelfHelicopterProgressBars>();
    bars->weaponReloadProgressBar = Child(hud, "Reload")->AddComponent<ProgressBar>();
    hud->SetActive(true);
    missile.RegisterShot(0.3F);
    engine.Tick();
    EXPECT_NEAR(bars->weaponReloadProgressBar->Percentage(), 0.3F, 0.02F);
}

// The aircraft is 100 above the sea object, yet the marker stands 230 away: the distance is the
// fixed radius, and only the direction depends on the positions.
TEST(RoundBarSLTest, TheMarkerPointsTowardsSeaLevelInTheAircraftsOwnFrame) {
    engine::testing::TestEngine engine;
    VehicleController* mine = OwnVehicle({0, 100, 0});
    GameObject* sea = GameObject::Create("SeaLevel");
    // The marker is given no reference to this object, so the tag is what links the two.
    sea->SetTag("ForAltitudeFromSeaLevel");
    auto* bar = GameObject::Create("RoundBar")->AddComponent<RoundBarSL>();
    engine.Tick();
    EXPECT_LT(Vector3::Distance(bar->transform()->localPosition(), {0, -230, 0}), 1e-3F)
        << "level: straight down";
    mine->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 90));
    engine.Tick();
    // Rolled a quarter turn about its nose, sea level lies along the aircraft's own left.
    EXPECT_LT(Vector3::Distance(bar->transform()->localPosition(), {-230, 0, 0}), 1e-3F)
        << bar->transform()->localPosition().x << ", " << bar->transform()->localPosition().y;
    // The marker is turned as well as moved: its up axis points outwards, along the same direction
    // as its position.
    EXPECT_LT(Vector3::Distance(bar->transform()->up(), {-1, 0, 0}), 1e-4F);
}

// Here the values come from the ship through the component's own update instead of a direct call
// to Show. The ship exists from the start, but the label stays empty until the event is sent; then
// the same 12.3 gives the same 25 as above.
TEST_F(IndicatorsOfSpeedNAltitudeTest, TheScalesFollowTheOwnFlyingVehicleOnceItAppears) {
    SpaceshipController* ship = OwnVehicle<SpaceshipController>({0, 100, 0});
    ship->SetMaxSpeedPure(50);
    ship->currentSpeed = 12.3F;
    engine.Tick();
    EXPECT_EQ(scales->lblSpeedSL->text(), "") << "nothing before the vehicle appears";
    Dispatcher::Send<EventId::MainTankAppeared>();
    engine.Tick();
    EXPECT_EQ(scales->lblSpeedSL->text(), "25");
}

}  // namespace
