/*
 * Drives the tank's sound controller through bus events, as the battle does, and checks the state
 * of its wrappers. The fixture makes the own tank as player 1 and sends its joined event, so each
 * test starts with all five sources ready and silent. Engine and Rotation send state events for
 * that player, and ticking lets clips and fades run on.
 */
#include "game/battle/vehicles/ground/SoundControllerTankVM.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/battle/VehicleSoundTesting.h"
#include "game/battle/vehicles/ground/TankControllerVM.h"

namespace {

using Wrapper = SoundControllerBase::Wrapper;

constexpr char TANK[] = "Velmora/Vehicles/Tank_01";

// The modern-tank title's own tank, joined.
class SoundControllerTankVMUnderVelmora : public vehicle_sound_testing::TitleVehicles {
protected:
    // The joined event carries id 1, which must equal the made tank's player id, or the controller
    // ignores it and the last assertion stops the test.
    void SetUp() override {
        TitleVehicles::SetUp();
        tank = Make<TankControllerVM>(TANK, true);
        ASSERT_NE(tank, nullptr);
        sound = tank->GetComponent<SoundControllerTankVM>();
        Send<EventId::TankJoinedBattle>(1);
        ASSERT_TRUE(sound->IsAudioSourcesSet());
    }
    void Engine(EngineState state) { Send<EventId::EngineStateChanged>(1, static_cast<int>(state)); }
    void Rotation(VehicleRotationState state) {
        Send<EventId::VehicleRotationStateChanged>(1, static_cast<int>(state));
    }

    TankControllerVM* tank = nullptr;
    SoundControllerTankVM* sound = nullptr;
};

TEST_F(SoundControllerTankVMUnderVelmora, JoiningMakesFiveSilentSourcesForTheOwnTankOnly) {
    struct Case {
        // A reference, so the check looks at the controller's own wrapper and not at a copy.
        const Wrapper& wrapper;
        const char* clip;
        bool loop;
        float level;
    };
    for (const Case& c : {Case{sound->IdleAudio(), "Velmora/Sounds/TankIdle", true, 1.2F},
                          Case{sound->AccelerationAudio(), "Velmora/Sounds/TankAcceleration", false, 0.8F},
                          Case{sound->CaterpillarAudio(), "Velmora/Sounds/TankTracks", true, 1.2F},
                          Case{sound->ReverseAudio(), "Velmora/Sounds/TankReverse", false, 1.0F},
                          Case{sound->TurretAudio(), "Velmora/Sounds/TurretRotation", true, 1.0F}}) {
        ASSERT_NE(c.wrapper, nullptr) << c.clip;
        EXPECT_EQ(c.wrapper->Source()->clip(), engine::DataAssets::Load<engine::AudioClip>(c.clip));
        EXPECT_EQ(c.wrapper->Source()->loop(), c.loop) << c.clip;
        EXPECT_FLOAT_EQ(c.wrapper->Volume(), c.level) << c.clip;
        EXPECT_FALSE(c.wrapper->IsPlaying()) << c.clip;
    }

    // The second tank is made as another player's, so its joined event with id 2 fails the
    // own-tank check in both controllers.
    TankControllerVM* other = Make<TankControllerVM>(TANK, false);
    Send<EventId::TankJoinedBattle>(2);
    EXPECT_FALSE(other->GetComponent<SoundControllerTankVM>()->IsAudioSourcesSet());
    EXPECT_EQ(other->GetComponent<engine::AudioSource>(), nullptr) << "other tanks stay silent";
}

TEST_F(SoundControllerTankVMUnderVelmora, AccelerationRestartsFromTheBeginningAndSilencesTheIdle) {
    Engine(EngineState::Idle);
    EXPECT_TRUE(sound->IdleAudio()->IsPlaying());
    Engine(EngineState::ForwardAcceleration);
    EXPECT_FALSE(sound->IdleAudio()->IsPlaying());
    t.TickSeconds(0.5);
    ASSERT_TRUE(sound->AccelerationAudio()->IsPlaying());
    // Half a second was ticked; the lower bound of 0.4 leaves room for the frame steps and proves
    // that the clip had moved on before the restart.
    EXPECT_GT(sound->AccelerationAudio()->Source()->time(), 0.4F);
    Engine(EngineState::ForwardAcceleration);
    EXPECT_TRUE(sound->AccelerationAudio()->IsPlaying());
    EXPECT_EQ(sound->AccelerationAudio()->Source()->time(), 0) << "the sound starts again";
}

TEST_F(SoundControllerTankVMUnderVelmora, TracksPlayWhileTheTankTurnsOnTheSpotAndFadeWhenItStops) {
    Rotation(VehicleRotationState::Idle);
    Engine(EngineState::Movement);
    EXPECT_TRUE(sound->CaterpillarAudio()->IsStarting()) << "moving fades the tracks in";
    t.TickSeconds(0.5);
    Rotation(VehicleRotationState::Left);
    // The turning is reported first, so that the idle branch finds Left and not Idle, and leaves
    // the tracks alone.
    Engine(EngineState::Idle);
    // Two seconds outlast a fade-out, which the later step shows to be over within about 1.4, so a
    // wrongly begun fade would have silenced the tracks.
    t.TickSeconds(2);
    EXPECT_TRUE(sound->CaterpillarAudio()->IsPlaying()) << "the tank still turns";
    EXPECT_FALSE(sound->CaterpillarAudio()->IsStopping());
    Rotation(VehicleRotationState::Idle);
    t.Tick();
    EXPECT_TRUE(sound->CaterpillarAudio()->IsStopping());
    t.TickSeconds(1.4);
    EXPECT_FALSE(sound->CaterpillarAudio()->IsPlaying());
    // The fade gives the wrapper its level of 1.2 back, so the next start does not begin from a
    // silenced volume.
    EXPECT_FLOAT_EQ(sound->CaterpillarAudio()->Volume(), 1.2F);

    Rotation(VehicleRotationState::Right);
    EXPECT_TRUE(sound->CaterpillarAudio()->IsStarting()) << "turning while idle brings the tracks back";
}

TEST_F(SoundControllerTankVMUnderVelmora, TheTurnSpeedBendsTheTrackAndReversePitch) {
    // The pairs cover the lower end, the absolute value and the clamp: 0 gives 1.0, -0.5 gives 1.0
    // + 0.1 * 0.5 = 1.05, and 3 counts as 1 and gives 1.1.
    for (auto [axis, pitch] : {std::pair{0.0F, 1.0F}, std::pair{-0.5F, 1.05F}, std::pair{3.0F, 1.1F}}) {
        tank->xAxisAcceleration = axis;
        // The axis is read in Update, so the pitch follows after a tick and not on the assignment.
        t.Tick();
        EXPECT_FLOAT_EQ(sound->CaterpillarAudio()->Pitch(), pitch) << "axis " << axis;
        EXPECT_FLOAT_EQ(sound->ReverseAudio()->Pitch(), pitch) << "axis " << axis;
    }
}

TEST_F(SoundControllerTankVMUnderVelmora, TheKillOfTheOwnTankStopsEverySourceAtOnce) {
    Engine(EngineState::Idle);
    // Movement does not stop the idle loop, which acceleration would have done, so idle, tracks
    // and turret all sound together before the kill.
    Engine(EngineState::Movement);
    Send<EventId::StartTurretRotation>(1);
    EXPECT_TRUE(sound->TurretAudio()->IsPlaying());
    // The killed player comes first: here player 2 dies and player 1 is the second number.
    Send<EventId::TankKilled>(2, 1, 0);
    EXPECT_TRUE(sound->IdleAudio()->IsPlaying()) << "another's death is not ours";
    Send<EventId::TankKilled>(1, 2, 0);
    for (const Wrapper* w : {&sound->IdleAudio(), &sound->CaterpillarAudio(), &sound->TurretAudio()})
        EXPECT_FALSE((*w)->IsPlaying());
}

TEST_F(SoundControllerTankVMUnderVelmora, TheOwnWeaponsReloadSoundsAtEveryTankOfTheScene) {
    // Far from the own tank, so that plays can be told apart by position.
    const engine::Vector3 there{40, 0, 10};
    Make<TankControllerVM>(TANK, false, there);
    const engine::Vector3 here = tank->transform()->position();
    // The number is the shell type. 1 is not the usual shell and plays nothing, while 0 below is
    // and sounds once at each tank.
    Send<EventId::WeaponReloaded>(1);
    EXPECT_EQ(Plays("Velmora/Sounds/TankReload"), 0) << "only the main gun's reload sounds";
    Send<EventId::WeaponReloaded>(0);
    EXPECT_EQ(Plays("Velmora/Sounds/TankReload", &here), 1);
    EXPECT_EQ(Plays("Velmora/Sounds/TankReload", &there), 1);
}

TEST_F(SoundControllerTankVMUnderVelmora, AChangedSoundSettingReachesEveryWrapper) {
    Settings::SetSoundVolume(0.25F);
    // The source gets the setting times the wrapper's own level: 0.25 * 1.2 = 0.3 for idle, and
    // 0.25 * 1.0 for reverse.
    EXPECT_FLOAT_EQ(sound->IdleAudio()->Source()->volume(), 0.25F * 1.2F);
    EXPECT_FLOAT_EQ(sound->ReverseAudio()->Source()->volume(), 0.25F);
}

}  // namespace
