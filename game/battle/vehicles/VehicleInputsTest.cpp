/*
 * Builds bare vehicles without a room, drives them with scripted controls and checks fire
 * requests, axes, sounds, the camera point and the log line. The controls, the window state and
 * the sound volume reach the vehicle through static hooks, which SetUp points at the fixture's
 * fields and TearDown puts back. Input works by frames, so a test presses, ticks the engine and
 * only then reads. The last tests check this timing on the scripted controls themselves, since the
 * vehicle tests depend on it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VariablesCollectionData.h"
#include "game/ui/Settings.h"

namespace {

using engine::AudioSource;

// The player's own vehicle (a view of the local owner) or another player's copy, with the test's hands
// on the controls and a battle window the test opens.
class VehicleInputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hooks are static and outlive the fixture, and the lambdas below capture this; unless
        // the old functions came back, a later test would call into a destroyed object.
        savedControls = VehicleController::controls.Get();
        savedWindow = VehicleController::isWindowOnScreen.Get();
        VehicleController::controls = [this] { return &hands; };
        VehicleController::isWindowOnScreen = [this] { return windowOnScreen; };
        ProfileInfo::isFireOnDoubleTap = false;
        savedVolume = Settings::battleSettingsSoundVolume.Get();
        // The lambda reads the field when it is called, so a test changes the volume by assigning
        // soundVolume.
        Settings::battleSettingsSoundVolume = [this] { return std::optional<float>(soundVolume); };
        clip.SetLength(2);
    }
    void TearDown() override {
        VehicleController::controls = savedControls;
        VehicleController::isWindowOnScreen = savedWindow;
        Settings::battleSettingsSoundVolume = savedVolume;
        ProfileInfo::isFireOnDoubleTap = false;
    }

    VehicleController* MakeVehicle(bool own = true) {
        engine::GameObject* object = engine::GameObject::Create("Vehicle");
        // The view id decides whose vehicle this is, 1 for the local player and 2001 for another;
        // the record's player id is chosen to match.
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(own ? 1 : 2001);
        object->AddComponent<VehicleParameters>();
        auto* vehicle = object->AddComponent<VehicleController>();
        vehicle->data = std::make_shared<TankData>();
        vehicle->data->playerId = own ? 1 : 2;
        // Only the player's own vehicle becomes the main one, which the engine and turret sounds
        // require.
        if (own)
            battle::testing::MakeMainVehicle(vehicle);
        vehicle->SetIsAvailable(true);
        vehicle->SetPrimaryFireIsOn(true);
        return vehicle;
    }

    // Frames, of five with the button held, in which the vehicle asks to fire.
    int FramesFiring(VehicleController& vehicle, const char* action) {
        int firing = 0;
        hands.Press(action);
        for (int frame = 0; frame < 5; ++frame) {
            // A press is seen from the next frame on, so the tick comes before the read. All five
            // reads then find the button held, but only the first finds it newly pressed: 5 for
            // continuous fire, 1 otherwise.
            t.Tick();
            firing += vehicle.FireButtonPressed() ? 1 : 0;
        }
        hands.Release(action);
        // Lets the release take effect, so that a second call on the same controls starts with the
        // button up.
        t.Tick();
        return firing;
    }

    engine::testing::TestEngine t;
    ScriptedControls hands;
    bool windowOnScreen = false;
    // The in-battle settings' sound volume.
    float soundVolume = 0.8F;
    engine::AudioClip clip{"Engine"};

private:
    core::Hook<VehicleControls*()>::Function savedControls;
    core::Hook<bool()>::Function savedWindow;
    decltype(Settings::battleSettingsSoundVolume)::Function savedVolume;
};

TEST_F(VehicleInputsTest, TheTuningDecidesBetweenFiringWhileHeldAndOncePerPress) {
    struct Case {
        bool continuousFire;
        std::optional<bool> tuned;
        int frames;
    };
    // Without a tuned value the vehicle's flag decides; with one the flag has no say, as the third
    // and fourth rows show.
    const Case cases[] = {{false, std::nullopt, 1},
                          {true, std::nullopt, 5},
                          {true, false, 1},
                          {false, true, 5},
                          {true, true, 5}};
    for (const Case& c : cases) {
        VariablesCollectionData tuning("Vehicle");
        // With no entry in the array the table is present but silent on continuous fire, which is
        // the untuned case.
        if (c.tuned)
            tuning.boolsArray = {{VariablesCollectionBoolEnum::ContinuousFire, *c.tuned}};
        VehicleController* vehicle = MakeVehicle();
        vehicle->continuousFire = c.continuousFire;
        vehicle->VehicleParameters()->variablesCD = &tuning;
        EXPECT_EQ(FramesFiring(*vehicle, "Fire Primary"), c.frames)
            << "continuous " << c.continuousFire << ", tuned "
            << (c.tuned ? (*c.tuned ? "on" : "off") : "none");
        // The table is a local of this loop pass, so the vehicle must let go of it before it is
        // destroyed.
        vehicle->VehicleParameters()->variablesCD = nullptr;
    }
}

TEST_F(VehicleInputsTest, ADoubleTapFiresOnlyForAPlayerWhoChoseIt) {
    VehicleController* vehicle = MakeVehicle();
    // The vehicle does not fire continuously, so once the option is on the held double tap counts
    // in one frame of five.
    EXPECT_EQ(FramesFiring(*vehicle, "Double Tap"), 0);
    ProfileInfo::isFireOnDoubleTap = true;
    EXPECT_EQ(FramesFiring(*vehicle, "Double Tap"), 1);
}

TEST_F(VehicleInputsTest, AWindowOnScreenOrFireSwitchedOffHoldsAPlayersFire) {
    VehicleController* vehicle = MakeVehicle();
    vehicle->continuousFire = true;
    hands.Press("Fire Primary");
    // The one tick that makes the press visible. The checks on the window and the switch below
    // share this frame, so each answer changes only through the condition being set.
    t.Tick();
    EXPECT_TRUE(vehicle->IsRequirePrimaryFire());
    windowOnScreen = true;
    EXPECT_FALSE(vehicle->IsRequirePrimaryFire());
    windowOnScreen = false;
    vehicle->SetPrimaryFireIsOn(false);
    EXPECT_FALSE(vehicle->IsRequirePrimaryFire());
    EXPECT_FALSE(vehicle->IsRequireSecondaryFire());

    // TearDown restores the hook, so the null controls do not leak into other tests.
    VehicleController::controls = [] { return static_cast<VehicleControls*>(nullptr); };
    // Fire is allowed again, which leaves the missing controls as the only reason for a false
    // answer.
    vehicle->SetPrimaryFireIsOn(true);
    EXPECT_FALSE(vehicle->IsRequirePrimaryFire()) << "without controls nothing is asked";
    // The axis has not been read in this frame before, so the 0 comes from the missing controls
    // and not from a cached value.
    EXPECT_EQ(vehicle->XAxisControl(), 0);
}

TEST_F(VehicleInputsTest, EachAxisIsReadOncePerFrame) {
    VehicleController* vehicle = MakeVehicle();
    hands.SetAxis("Turn Left/Right", 0.5F);
    hands.SetAxis("Move Forward/Backward", -1);
    hands.SetAxis("Strafe Left/Right", 0.25F);
    // Beyond the range on purpose. The vehicle caches an axis as it gets it, so the cut to 1 is
    // made by the controls.
    hands.SetAxis("Turn Up/Down", 3);
    t.Tick();
    EXPECT_EQ(vehicle->XAxisControl(), 0.5F);
    EXPECT_EQ(vehicle->YAxisControl(), -1);
    EXPECT_EQ(vehicle->XAxisAltControl(), 0.25F);
    EXPECT_EQ(vehicle->YAxisAltControl(), 1) << "an axis never leaves -1..1";
    hands.SetAxis("Turn Left/Right", -0.5F);
    EXPECT_EQ(vehicle->XAxisControl(), 0.5F) << "the frame keeps its first reading";
    // A new frame number makes the cached value stale, and the changed axis is read.
    t.Tick();
    EXPECT_EQ(vehicle->XAxisControl(), -0.5F);
}

TEST_F(VehicleInputsTest, TheEngineSoundFollowsTheLoadOnThePlayersOwnVehicleOnly) {
    VehicleController* vehicle = MakeVehicle();
    // The clips are set first because the two calls below read them when they create the sources.
    vehicle->engineSound = &clip;
    vehicle->turretRotationSound = &clip;
    vehicle->SetEngineAudio();
    vehicle->SetTurretAudio();
    AudioSource* engineAudio = vehicle->engineAudio.get();
    ASSERT_NE(engineAudio, nullptr);
    EXPECT_TRUE(engineAudio->loop());
    EXPECT_EQ(engineAudio->rolloffMode(), engine::AudioRolloffMode::Linear);
    EXPECT_EQ(engineAudio->maxDistance(), VehicleController::DEFAULT_SOUND_DISTANCE);
    EXPECT_EQ(engineAudio->dopplerLevel(), 0);
    // Half of the 0.8 from the settings, before any load has been reported.
    EXPECT_FLOAT_EQ(engineAudio->volume(), 0.4F);
    ASSERT_NE(vehicle->turretAudio.get(), nullptr);
    EXPECT_FLOAT_EQ(vehicle->turretAudio->volume(), 0.8F * 0.55F);
    EXPECT_EQ(vehicle->turretAudio->maxDistance(), 25);

    struct Case {
        float load, pitch, volume;
    };
    // With a setting of 0.8 the pitch is 1 + 0.15 * load and the volume 0.8 * (0.5 + 0.5 * load):
    // a load of 0.5 gives 1.075 and 0.6. Loads 4 and -1 give the same results as 1 and 0.
    for (const Case& c : {Case{1, 1.15F, 0.8F}, Case{0, 1, 0.4F}, Case{0.5F, 1.075F, 0.6F},
                          Case{4, 1.15F, 0.8F}, Case{-1, 1, 0.4F}}) {
        vehicle->SetEngineNoise(c.load);
        EXPECT_FLOAT_EQ(engineAudio->pitch(), c.pitch) << "load " << c.load;
        EXPECT_FLOAT_EQ(engineAudio->volume(), c.volume) << "load " << c.load;
    }

    // Changing the setting alone leaves the source as it is; the event makes the vehicle apply it.
    soundVolume = 0.2F;
    EventInfo_SimpleEvent submitted;
    vehicle->OnBattleSettingsSubmited(submitted);
    EXPECT_FLOAT_EQ(vehicle->turretAudio->volume(), 0.2F * 0.55F);

    VehicleController* copy = MakeVehicle(false);
    // The copy gets both clips, so the missing sources can only come from its not being the main
    // vehicle.
    copy->engineSound = &clip;
    copy->turretRotationSound = &clip;
    copy->SetEngineAudio();
    copy->SetTurretAudio();
    EXPECT_EQ(copy->engineAudio.get(), nullptr);
    EXPECT_EQ(copy->turretAudio.get(), nullptr);
    EXPECT_EQ(copy->GetComponent<AudioSource>(), nullptr);
}

TEST_F(VehicleInputsTest, AStaticSourceIsStartedAndStoppedOnlyWhenItsStateDiffersUnderTheCheck) {
    VehicleController* vehicle = MakeVehicle();
    auto* source = vehicle->gameObject()->AddComponent<AudioSource>();
    source->SetClip(&clip);
    source->SetLoop(true);
    // The source goes straight into the map, which spares the test a sounds collection; its pitch
    // and volume ranges keep their defaults.
    vehicle->audioSources[SoundsCollectionEnum::Engine] = VehicleAudioSource{source};

    vehicle->AudioSourcesPlay(SoundsCollectionEnum::Engine, true);
    // Moves the playback time away from 0, so that a restart can be told from a source left
    // running.
    t.Tick(30);
    const float playedFor = source->time();
    ASSERT_GT(playedFor, 0);
    vehicle->AudioSourcesPlay(SoundsCollectionEnum::Engine, true);
    EXPECT_EQ(source->time(), playedFor) << "a playing source is not restarted";
    vehicle->AudioSourcesPlay(SoundsCollectionEnum::Engine, false);
    EXPECT_EQ(source->time(), 0) << "without the check it starts over";

    vehicle->AudioSourcesStop(SoundsCollectionEnum::Engine, true);
    EXPECT_FALSE(source->isPlaying());
    // No source is kept for this kind; both calls have to return without touching the map's other
    // entry.
    vehicle->AudioSourcesPlay(SoundsCollectionEnum::WaterWaves, false);
    vehicle->AudioSourcesStop(SoundsCollectionEnum::WaterWaves, false);
}

TEST_F(VehicleInputsTest, TheCameraPointIsTheTurretsForCameraChildUnlessOneIsSet) {
    VehicleController* vehicle = MakeVehicle();
    // There is no turret yet. The null is not remembered, so the same vehicle finds the point
    // further down.
    EXPECT_EQ(vehicle->ForCam(), nullptr);
    engine::GameObject* turret = engine::GameObject::Create("Turret", vehicle->transform());
    engine::GameObject* forCamera = engine::GameObject::Create("ForCamera", turret->transform());
    vehicle->turret = turret->transform();
    EXPECT_EQ(vehicle->ForCam(), forCamera->transform());
    engine::GameObject* own = engine::GameObject::Create("Holder", vehicle->transform());
    vehicle->SetForCam(own->transform());
    // By now the turret's child has been found and kept, so this also shows that a set point
    // replaces a found one.
    EXPECT_EQ(vehicle->ForCam(), own->transform());
}

TEST_F(VehicleInputsTest, ALogLineNamesTheVehicleAndWhereItIs) {
    VehicleController* vehicle = MakeVehicle();
    vehicle->transform()->SetPosition(engine::Vector3(1, 2.5F, -3));
    engine::testing::LogCapture log;
    vehicle->Log("gear up");
    // The prefix is plr because the vehicle is no bot, the 1 is the record's player id, and
    // coordinates are written with two decimals, 2.5 as 2.50.
    EXPECT_TRUE(log.Contains("[VehiclesController] plr1 (1.00, 2.50, -3.00) | gear up"));
}

TEST(ScriptedControlsTest, APressIsSeenFromTheNextFrameAndReadsAsPressedForThatFrameOnly) {
    engine::testing::TestEngine t;
    ScriptedControls hands;
    hands.Press("Upshift");
    EXPECT_FALSE(hands.GetButton("Upshift")) << "not within the frame it was pressed in";
    t.Tick();
    EXPECT_TRUE(hands.GetButtonDown("Upshift"));
    // In its first visible frame a press reads both as newly pressed and as held; one frame later
    // only as held.
    EXPECT_TRUE(hands.GetButton("Upshift"));
    t.Tick();
    EXPECT_FALSE(hands.GetButtonDown("Upshift"));
    EXPECT_TRUE(hands.GetButton("Upshift"));
    hands.Release("Upshift");
    // Unlike a press, a release ends the held state at once, without a tick.
    EXPECT_FALSE(hands.GetButton("Upshift"));
    // An action that was never pressed reads as up, and an axis that was never set as 0.
    EXPECT_FALSE(hands.GetButton("Downshift"));
    EXPECT_EQ(hands.GetAxis("Turn Left/Right"), 0);
}

TEST(ScriptedControlsTest, AReleaseIsSeenForTheNextFrameOnlyAndNotAtAllForAPressNeverSeen) {
    engine::testing::TestEngine t;
    ScriptedControls hands;
    EXPECT_FALSE(hands.GetButtonUp("Fire Primary")) << "never pressed";
    hands.Press("Fire Primary");
    // The press has to be seen in a frame first, or the release that follows would not be
    // reported.
    t.Tick();
    hands.Release("Fire Primary");
    EXPECT_FALSE(hands.GetButtonUp("Fire Primary")) << "not within the frame it was let go in";
    t.Tick();
    // The release shows for exactly this frame; the next tick clears it.
    EXPECT_TRUE(hands.GetButtonUp("Fire Primary"));
    t.Tick();
    EXPECT_FALSE(hands.GetButtonUp("Fire Primary"));
    hands.Press("Fire Primary");
    // Press and release fall between two ticks, so no frame saw the button down and there is no
    // release to report.
    hands.Release("Fire Primary");
    t.Tick();
    EXPECT_FALSE(hands.GetButtonUp("Fire Primary")) << "a tap within one frame is never seen";
    hands.Press("Fire Primary");
    t.Tick();
    hands.Release("Fire Primary");
    // The new press cancels the pending release: at the next tick the button is simply down, as it
    // was before.
    hands.Press("Fire Primary");
    t.Tick();
    EXPECT_FALSE(hands.GetButtonUp("Fire Primary")) << "pressed again before the release was seen";
}

TEST(ScriptedControlsTest, AnActionFoundOnceReadsAsItsNameWhetherFoundBeforeOrAfterItsPress) {
    engine::testing::TestEngine t;
    ScriptedControls hands;
    // Looked up before the controls have seen any press of this action, while the other handle is
    // taken after its press. Both have to follow the state from then on.
    const VehicleControls::Action early = hands.FindAction("Upshift");
    hands.Press("Downshift");
    const VehicleControls::Action later = hands.FindAction("Downshift");
    hands.Press("Upshift");
    // Compares the answer for the found handle with the answer for its name, whatever the state
    // is.
    const auto same = [&hands](const VehicleControls::Action& action, const char* when) {
        EXPECT_EQ(hands.GetButtonOf(action), hands.GetButton(action.name)) << action.name << " " << when;
        EXPECT_EQ(hands.GetButtonDownOf(action), hands.GetButtonDown(action.name))
            << action.name << " " << when;
    };
    // One tick separates the steps: the presses are still unseen in the first, new in the second
    // and held in the third. Upshift is let go at the end of the third, while Downshift stays down
    // throughout.
    for (const char* when : {"pressed", "seen", "held", "released"}) {
        same(early, when);
        same(later, when);
        // Makes sure the press really shows in this step; otherwise the comparisons could pass
        // with both sides false.
        if (std::string_view(when) == "seen") {
            EXPECT_TRUE(hands.GetButtonDownOf(early));
        }
        if (std::string_view(when) == "held")
            hands.Release("Upshift");
        t.Tick();
    }
    // The serial differs between two controls objects, so a holder of a found action can tell
    // which object it belongs to.
    EXPECT_NE(ScriptedControls().Serial(), hands.Serial()) << "each controls object is told apart";
}

}  // namespace
