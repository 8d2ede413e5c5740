/*
 * Drives a Weapon frame by frame with chosen rates and checks its reload, its heat and the events
 * it sends. TunedVehicle swaps in a weapons part whose rates are plain fields, so a test sets them
 * and the Weapon reads them through the vehicle. The fixture counts the reload and overheat
 * events, and Frame advances the clock before updating the weapon. The last test leaves the tuned
 * part out and checks the base vehicle's own values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/VehicleWeapons.h"
#include "game/battle/vehicles/weapons/Weapon.h"
#include "game/core/bus/Dispatcher.h"

namespace {

using Type = GunShellInfo::ShellType;

// Weapons whose rate of fire, heating and cooling a test sets.
class TunedWeapons : public VehicleWeapons {
public:
    using VehicleWeapons::VehicleWeapons;
    // A rate of 60 makes a reload last one second, four of the fixture's frames. The getters read
    // these fields on every call, so a change applies to the next update.
    float rofValue = 60;
    float heating = 0;
    float cooling = 0;
    float GetROF(Type) const override { return rofValue; }
    float GetHeating(Type) const override { return heating; }
    float GetCooling(Type) const override { return cooling; }
};

class TunedVehicle : public VehicleController {
public:
    TunedVehicle() {
        auto part = std::make_unique<TunedWeapons>(*this);
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards;
        // the vehicle owns the part and the pointer is for tuning it.
        tuned = part.get();
        UsePart(std::move(part));
    }
    TunedWeapons* tuned = nullptr;
};

class WeaponTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    int reloaded = 0;
    int overheated = 0;

    void SetUp() override {
        // A quarter of a second is exact in binary, which keeps the sums of progress in these
        // tests free of rounding.
        t.SetFrameSeconds(0.25);
        Dispatcher::Subscribe<EventId::WeaponReloaded>(
            Dispatcher::Handler<EventId::WeaponReloaded>([this](EventInfo_I& info) {
                EXPECT_EQ(info.int1, static_cast<int>(Type::Usual));
                ++reloaded;
            }));
        Dispatcher::Subscribe<EventId::WeaponOverheated>(
            Dispatcher::Handler<EventId::WeaponOverheated>([this](EventInfo_I&) { ++overheated; }));
    }
    // The handlers capture the fixture, so they must be removed before it is destroyed.
    void TearDown() override { Dispatcher::ResetForTests(); }

    // The local player's own vehicle, or someone else's without a view of this client's.
    TunedVehicle* Vehicle(bool main) {
        // A main vehicle needs the network view, the local player's id in its data and the call to
        // MakeMainVehicle. The other one gets player id 2 and no view, so IsMain stays false and
        // the weapon sends no events.
        auto* object = engine::GameObject::Create("Vehicle");
        if (main)
            object->AddComponent<engine::rooms::NetworkView>()->SetViewID(5);
        auto* vehicle = object->AddComponent<TunedVehicle>();
        vehicle->data = std::make_shared<TankData>();
        vehicle->data->playerId = main ? 1 : 2;
        if (main)
            battle::testing::MakeMainVehicle(vehicle);
        return vehicle;
    }

    // One frame of the vehicle's weapon update.
    void Frame(Weapon& weapon) {
        // The tick comes first because the update reads the frame time that the tick sets.
        t.Tick();
        weapon.UpdateReloadingProgress();
    }
};

TEST_F(WeaponTest, TheFirstUpdateAfterAnInstantReloadCompletesItOnce) {
    TunedVehicle* vehicle = Vehicle(true);
    ASSERT_TRUE(vehicle->IsMain());
    Weapon weapon(*vehicle, Type::Usual);
    EXPECT_FALSE(weapon.IsReady());
    weapon.InstantReload();
    // InstantReload fills the progress but leaves the flag, so the weapon is not loaded until a
    // frame passes. The second frame returns early, which keeps the event count at 1.
    EXPECT_FALSE(weapon.IsReloaded());
    Frame(weapon);
    Frame(weapon);
    EXPECT_TRUE(weapon.IsReady());
    EXPECT_EQ(reloaded, 1);
}

TEST_F(WeaponTest, AShotReloadsInSixtyOverTheRateOfFireAndProgressIsNotCapped) {
    TunedVehicle* vehicle = Vehicle(true);
    vehicle->tuned->rofValue = 120;  // 0.5 s a shot, two frames of 0.25 s
    Weapon weapon(*vehicle, Type::Usual);
    EXPECT_FLOAT_EQ(weapon.ReloadingTimeSeconds(), 0.5F);
    weapon.RegisterShot();
    Frame(weapon);
    EXPECT_FALSE(weapon.IsReloaded());
    // One frame adds 0.25 / 0.5 = 0.5 progress, so 0.5 * (1 - 0.5) = 0.25 s remain.
    EXPECT_FLOAT_EQ(weapon.ReloadRemainingSeconds(), 0.25F);
    Frame(weapon);
    EXPECT_TRUE(weapon.IsReloaded());
    EXPECT_EQ(reloaded, 1);

    weapon.RegisterShot(0.9F);
    EXPECT_FLOAT_EQ(weapon.ReloadingProgress(), 0.9F);
    t.SetFrameSeconds(0.3);
    Frame(weapon);
    // 0.9 + 0.3 / 0.5 = 1.5. The excess is kept, so the remaining time becomes 0.5 * (1 - 1.5) =
    // -0.25 s; whoever shows it must expect a negative value.
    EXPECT_FLOAT_EQ(weapon.ReloadingProgress(), 1.5F);
    EXPECT_FLOAT_EQ(weapon.ReloadRemainingSeconds(), -0.25F);
}

TEST_F(WeaponTest, OnlyTheLocalPlayersWeaponOverheatsAndAnnouncesEachTime) {
    for (bool main : {true, false}) {
        SCOPED_TRACE(main);
        reloaded = overheated = 0;
        TunedVehicle* vehicle = Vehicle(main);
        vehicle->tuned->heating = 0.4F;
        Weapon weapon(*vehicle, Type::Usual);
        weapon.InstantReload();
        Frame(weapon);
        // A minimum progress of 1 lets the next frame complete the reload, so that heat alone
        // decides whether the weapon is ready.
        weapon.RegisterShot(1);  // heat 0.4: not above 1 - 0.4
        Frame(weapon);
        EXPECT_TRUE(weapon.IsReady());
        weapon.RegisterShot(1);  // heat 0.8
        Frame(weapon);
        // Heat 0.8 is above the limit of 0.6. Asking twice is deliberate: each refusal sends its
        // own event, hence 2. The other player's weapon gathers the same heat but is not stopped
        // by it.
        EXPECT_EQ(weapon.IsReady(), !main);
        EXPECT_EQ(weapon.IsReady(), !main);
        EXPECT_EQ(overheated, main ? 2 : 0);
        // One reload from InstantReload and one after each of the two shots.
        EXPECT_EQ(reloaded, main ? 3 : 0);
    }
}

TEST_F(WeaponTest, CoolingLowersTheHeatWithinZeroToOne) {
    TunedVehicle* vehicle = Vehicle(true);
    vehicle->tuned->heating = 0.9F;
    vehicle->tuned->cooling = 0.4F;
    Weapon weapon(*vehicle, Type::Usual);
    weapon.RegisterShot();
    weapon.RegisterShot();
    EXPECT_FLOAT_EQ(weapon.HeatingProgress(), 1.8F);
    Frame(weapon);
    // Cooling takes 0.4 * 0.25 = 0.1 a frame, so 1.8 falls to 1.7 and is then clamped to 1; heat
    // above 1 does not lengthen the cooling.
    EXPECT_FLOAT_EQ(weapon.HeatingProgress(), 1);
    // Twelve frames remove up to 1.2, more than the 1 that is left, so the lower clamp is reached
    // as well.
    for (int i = 0; i < 12; ++i)
        Frame(weapon);
    EXPECT_FLOAT_EQ(weapon.HeatingProgress(), 0);
}

TEST_F(WeaponTest, ARateOfFireOfZeroNeverReloadsAndIsLoggedOnce) {
    TunedVehicle* vehicle = Vehicle(true);
    vehicle->tuned->rofValue = 0;
    Weapon weapon(*vehicle, Type::Usual);
    weapon.RegisterShot();
    for (int i = 0; i < 5; ++i)
        Frame(weapon);
    EXPECT_FALSE(weapon.IsReloaded());
    // 60 / 0 is infinity in floating point and 0.25 divided by it is 0, so five frames add nothing
    // and the one warning is not repeated.
    EXPECT_FLOAT_EQ(weapon.ReloadingProgress(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("rate of fire of 0"));
}

TEST_F(WeaponTest, ALoadedWeaponWithARateOfFireOfZeroIsReadyUntilItFiresAndOnlyThenWarns) {
    TunedVehicle* vehicle = Vehicle(true);
    vehicle->tuned->rofValue = 0;
    Weapon weapon(*vehicle, Type::Usual);
    weapon.InstantReload();
    // The progress is already 1, so this frame completes the reload although its time is infinite,
    // and no warning is due. The shot drops the progress to 0, and the next frame finds the reload
    // stopped.
    Frame(weapon);
    EXPECT_TRUE(weapon.IsReady());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    weapon.RegisterShot();
    Frame(weapon);
    EXPECT_FALSE(weapon.IsReloaded());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

TEST(VehicleWeaponValuesTest, TheBaseVehicleNeverHeatsAndRefusesOtherKindsOfRateOfFire) {
    engine::testing::TestEngine t;
    auto* vehicle = engine::GameObject::Create("Vehicle")->AddComponent<VehicleController>();
    vehicle->data = std::make_shared<TankData>();
    vehicle->SetROF(12);
    vehicle->SetFlareROF(3);
    EXPECT_FLOAT_EQ(vehicle->GetROF(Type::Usual), 12);
    EXPECT_FLOAT_EQ(vehicle->GetROF(Type::Missile_SACLOS), 6);
    EXPECT_FLOAT_EQ(vehicle->GetROF(Type::Flare), 3);
    // A kind without a rate throws instead of returning 0, so a wrong kind is not mistaken for a
    // weapon whose reload has stopped.
    EXPECT_THROW(vehicle->GetROF(Type::MachineGun), std::out_of_range);
    // With no heat per shot the heat stays at 0 and the limit at 1, so a Weapon on such a vehicle
    // does not overheat.
    EXPECT_FLOAT_EQ(vehicle->GetHeating(Type::Usual), 0);
    EXPECT_FLOAT_EQ(vehicle->GetCooling(Type::Usual), 0);
    EXPECT_EQ(vehicle->primaryShellInfo.type, Type::Usual);
    EXPECT_EQ(vehicle->secondaryShellInfo.shellPrefabName, "Shell_1");
}

}  // namespace
