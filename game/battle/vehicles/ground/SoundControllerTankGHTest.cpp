/*
 * Runs the tank's sound component on a tank built from the title's template, with scripted
 * controls for the throttle. MakeTank sets a top speed, runs a frame and sends the join event,
 * which creates the turret sound. The tests then change speed and throttle or send battle events,
 * and read the engine's pitch, the playing state of the sources or the count of clips played at
 * the tank.
 */
#include "game/battle/vehicles/ground/SoundControllerTankGH.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/audio/AudioSource.h"
#include "game/audio/EngineSound.h"
#include "game/battle/VehicleSoundTesting.h"
#include "game/battle/vehicles/ground/TankControllerGH.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"

namespace {

constexpr char TANK[] = "GrimHammer/Vehicles/Tank_01";

// The wheeled-tank title's tank as its template makes it, with the template's pitch curve 0.6 to 1.2 over
// the speed, started and joined.
class SoundControllerTankGHUnderGrimHammer : public vehicle_sound_testing::TitleVehicles {
protected:
    void SetUp() override {
        TitleVehicles::SetUp();
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
    }
    // The controls hook is static and its lambda captures this fixture, so leaving it in place
    // would let later code call into a destroyed object.
    void TearDown() override { VehicleController::controls = savedControls; }

    TankControllerGH* MakeTank(bool own) {
        TankControllerGH* tank = Make<TankControllerGH>(TANK, own);
        tank->SetMaxSpeedPure(50);
        t.Tick();
        Send<EventId::TankJoinedBattle>(tank->PlayerId());
        return tank;
    }
    // The engine's pitch after enough frames to settle at the tank's speed and throttle.
    float SettledPitch(TankControllerGH& tank, float speedKmH, float throttle) {
        tank.speedKmH = speedKmH;
        hands.SetAxis("Move Forward/Backward", throttle);
        // Thirty frames at 0.12 each can cover 3.6 of pitch, more than any gap between the cases
        // below.
        t.Tick(30);
        return tank.GetComponent<EngineSound>()->Pitch();
    }

    ScriptedControls hands;
    std::decay_t<decltype(VehicleController::controls.Get())> savedControls;
};

TEST_F(SoundControllerTankGHUnderGrimHammer, EveryTanksEngineFollowsItsSpeedAndThrottleAtABoundedRate) {
    TankControllerGH* other = MakeTank(false);
    const float maxSpeed = other->MaxSpeed();
    struct Case {
        float speedQ, throttle, pitch;
    };
    // The curve gives 0.6 + 0.6 * 0.5 = 0.9 at half speed and 1.2 at full. Without throttle the
    // middle factor is 0.4 at rest and 0.4 + 0.5 = 0.9 at half speed. The last case goes backwards
    // at twice the top speed: the sign is dropped and the curve holds its end value of 1.2.
    for (const Case& c : {Case{0, 0, 0.7F * 0.4F * 1.35F}, Case{0.5F, 0, 0.7F * 0.9F * 1.35F},
                          Case{0.5F, 1, 0.9F * 1.4F}, Case{1, -1, 1.2F * 1.2F}, Case{-2, 1, 1.2F * 1.4F}}) {
        EXPECT_NEAR(SettledPitch(*other, c.speedQ * maxSpeed, c.throttle), c.pitch, 1e-4F)
            << "speed " << c.speedQ << " throttle " << c.throttle;
    }
    EngineSound* engine = other->GetComponent<EngineSound>();
    // The last case left the pitch at 1.2 * 1.4 = 1.68 and the new target is 0.378, so a single
    // frame should get no further than 1.56.
    const float before = engine->Pitch();
    other->speedKmH = 0;
    hands.SetAxis("Move Forward/Backward", 0);
    t.Tick();
    EXPECT_NEAR(engine->Pitch(), before - 0.12F, 1e-4F) << "a frame moves the pitch by at most the rate";
    ASSERT_NE(other->GetComponent<SoundControllerTankGH>()->TurretAudio(), nullptr)
        << "every tank has its turret sound";
}

TEST_F(SoundControllerTankGHUnderGrimHammer, TheKillStopsTheTurretAndTheEngineAndTheRespawnStartsTheEngine) {
    TankControllerGH* tank = MakeTank(true);
    SoundControllerTankGH* sound = tank->GetComponent<SoundControllerTankGH>();
    EngineSound* engine = tank->GetComponent<EngineSound>();
    // Also makes sure that the loops over the layers below have something to check.
    ASSERT_EQ(engine->AudioSources().size(), 5U);
    Send<EventId::StartTurretRotation>(1);
    EXPECT_TRUE(sound->TurretAudio()->IsPlaying());
    EXPECT_FLOAT_EQ(sound->TurretAudio()->Source()->volume(), 0.5F);
    Send<EventId::TankKilled>(1, 2, 0);
    EXPECT_FALSE(sound->TurretAudio()->IsPlaying());
    for (const SoundControllerBase::Wrapper& layer : engine->AudioSources())
        EXPECT_FALSE(layer->IsPlaying());
    Send<EventId::TankRespawned>(1);
    for (const SoundControllerBase::Wrapper& layer : engine->AudioSources())
        EXPECT_TRUE(layer->IsPlaying());
    // The respawn must not bring back the turret sound that was running before the kill.
    EXPECT_FALSE(sound->TurretAudio()->IsPlaying());
}

TEST_F(SoundControllerTankGHUnderGrimHammer, TheMainGunsReloadSoundsAtTheTank) {
    TankControllerGH* tank = MakeTank(true);
    const engine::Vector3 here = tank->transform()->position();
    // The 0 is the shell type of the main gun, not a player number.
    Send<EventId::WeaponReloaded>(0);
    EXPECT_EQ(Plays("GrimHammer/Sounds/Reload", &here), 1);
}

TEST_F(SoundControllerTankGHUnderGrimHammer, TheOwnSuperWeaponSoundsItsKindsReloadOnceWhenReady) {
    TankControllerGH* tank = MakeTank(true);
    const std::unique_ptr<ConsumableInfo> machineGun =
        battle::testing::Consumable(50, "None", true, R"("prefabName": "MachineGun")");
    // Both the consumable and its info are needed, since the reload sound is skipped when either
    // is missing.
    tank->consumables[50] = std::make_unique<BattleConsumable>(*tank, *machineGun);
    tank->SetSuperWeaponInfo(machineGun.get());
    // Many frames pass in this second, so a count of one also shows that the sound isn't repeated.
    t.TickSeconds(1);
    const engine::Vector3 here = tank->transform()->position();
    EXPECT_EQ(Plays("GrimHammer/Sounds/MachinegunReload", &here), 1);
    EXPECT_EQ(Plays("GrimHammer/Sounds/AgsReload") + Plays("GrimHammer/Sounds/AtgwReload"), 0);
    // machineGun is local to this test while the tank outlives the test body, so the tank's links
    // to it are cleared before it is destroyed.
    tank->SetSuperWeaponInfo(nullptr);
    tank->consumables.erase(50);
}

}  // namespace
