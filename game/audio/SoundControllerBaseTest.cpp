/*
 * Checks the wrapper's levels, flags and playback while the test engine advances time. A fixture
 * builds the setting, the routine host and a controller, and the tests start fades, tick for part
 * or all of their length and look at the state. The expected values follow from level, speed and
 * elapsed time, with room for the one-frame steps.
 */
#include "game/audio/SoundControllerBase.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioDispatcher.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/ui/Settings.h"

namespace {

using engine::GameObject;
using Wrapper = SoundControllerBase::Wrapper;

// A controller on a vehicle's object, the shared routine host its fades run on, and the sound setting.
class AudioWrapperTest : public ::testing::Test {
protected:
    // The members are built before this runs, so the Settings object already exists when the
    // volume is set. The setting of 0.5 makes a source's volume differ from its wrapper's level,
    // so the two cannot be confused.
    void SetUp() override {
        loopClip.SetLength(3);
        Settings::SetSoundVolume(0.5F);
    }

    Wrapper Make(float level, bool loop = true) { return controller->SetAudioSource(&loopClip, loop, level); }

    // Declared first so that the engine is there before the members below create their objects.
    engine::testing::TestEngine t;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    Settings* settings = GameObject::Create("Settings")->AddComponent<Settings>();
    CoroutineHelper* host = GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
    SoundControllerBase* controller = GameObject::Create("Tank")->AddComponent<SoundControllerBase>();
    engine::AudioClip loopClip{"loop"};
};

TEST_F(AudioWrapperTest, ANewSourceIsPlacedSilentAndAtTheSettingTimesItsLevel) {
    Wrapper a = Make(0.8F);
    Wrapper b = Make(1.0F, false);
    engine::AudioSource* source = a->Source();
    ASSERT_NE(source, nullptr);
    EXPECT_NE(source, b->Source()) << "each call adds a source of its own";
    EXPECT_EQ(source->gameObject(), controller->gameObject());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_FALSE(b->Source()->loop());
    EXPECT_EQ(source->rolloffMode(), engine::AudioRolloffMode::Linear);
    EXPECT_EQ(source->maxDistance(), AudioDispatcher::MaxDistance());
    EXPECT_EQ(source->spread(), 179);
    EXPECT_EQ(source->spatialBlend(), 1);
    EXPECT_EQ(source->dopplerLevel(), 0);
    // Setting 0.5 times level 0.8; the wrapper still reports its own 0.8.
    EXPECT_FLOAT_EQ(source->volume(), 0.4F);
    EXPECT_FLOAT_EQ(a->Volume(), 0.8F);

    Settings::SetSoundVolume(0.25F);
    a->UpdateVolume();
    EXPECT_FLOAT_EQ(source->volume(), 0.2F) << "a changed setting shows once re-applied";
}

TEST_F(AudioWrapperTest, AFadeOutTakesItsLevelOverTheSpeedThenStopsAndRestoresTheLevel) {
    Wrapper loud = Make(1.2F);
    loud->Play();
    loud->Stop(1.0F);
    EXPECT_TRUE(loud->IsStopping());
    // The fade needs 1.2 s plus the frame that Stopping waits first, so about 0.1 of the level is
    // left here. The next 0.2 s carry it past zero.
    t.TickSeconds(1.1);
    EXPECT_TRUE(loud->IsPlaying()) << "1.2 at speed 1 is not out after 1.1 s";
    EXPECT_LT(loud->Volume(), 0.15F);
    t.TickSeconds(0.2);
    EXPECT_FALSE(loud->IsPlaying());
    EXPECT_FALSE(loud->IsStopping());
    EXPECT_FLOAT_EQ(loud->Volume(), 1.2F);
}

// The fade-in aims for 1 and not for 1.2. At speed 5 it is done after about 0.2 s, well within the
// half second, and the upper bound allows one step of a sixtieth of a second.
TEST_F(AudioWrapperTest, AFadeInStopsAtFullLevelEvenForALouderWrapper) {
    Wrapper loud = Make(1.2F);
    loud->Play(5.0F);
    EXPECT_TRUE(loud->IsPlaying()) << "a fade-in starts its source at once";
    EXPECT_TRUE(loud->IsStarting());
    t.TickSeconds(0.5);
    EXPECT_FALSE(loud->IsStarting());
    EXPECT_GE(loud->Volume(), 1.0F);
    EXPECT_LT(loud->Volume(), 1.0F + 5.0F / 60.0F + 1e-4F) << "at most one step past full";
}

TEST_F(AudioWrapperTest, AResumptionTakesOverAFadeOutWithoutRestartingTheSound) {
    Wrapper tracks = Make(1.0F);
    tracks->Play();
    t.TickSeconds(1.0);
    tracks->Stop(1.0F);
    t.TickSeconds(0.5);
    // About 1.5 s into the 3 s clip, so the position has not wrapped round and a restart would
    // show as a jump back to the beginning.
    const float playedBefore = tracks->Source()->time();
    tracks->Resume(2.5F);
    EXPECT_FLOAT_EQ(tracks->Source()->time(), playedBefore) << "the sound goes on from where it was";
    // Resuming drops the level to 0 and climbs at 2.5 per second, so it is full again after about
    // 0.4 s.
    t.TickSeconds(1.0);
    EXPECT_FALSE(tracks->IsStopping());
    EXPECT_FALSE(tracks->IsStarting());
    EXPECT_TRUE(tracks->IsPlaying());
    EXPECT_GE(tracks->Volume(), 1.0F);
    // Longer than the fade-out would still have needed, so a routine that had survived would have
    // stopped the source by now.
    t.TickSeconds(2.0);
    EXPECT_TRUE(tracks->IsPlaying()) << "the cancelled fade-out never stops it";
}

TEST_F(AudioWrapperTest, AFadeOutDuringAFadeInEndsTheFadeIn) {
    Wrapper idle = Make(1.0F);
    idle->Play(1.0F);
    t.TickSeconds(0.3);
    idle->Stop(1.0F);
    // One frame is enough for the fade-in to see the stopping flag and clear its own.
    t.Tick();
    EXPECT_FALSE(idle->IsStarting());
    // The fade-out starts from the roughly 0.3 that the fade-in had reached, so it ends well
    // within this time. The level then returns to the wrapper's initial 1.0, not to 0.3.
    t.TickSeconds(0.5);
    EXPECT_FALSE(idle->IsPlaying());
    EXPECT_FLOAT_EQ(idle->Volume(), 1.0F);
}

TEST_F(AudioWrapperTest, AFadeEndsWhenItsSourceIsGone) {
    Wrapper fading = Make(1.0F);
    fading->Play(0.5F);
    Wrapper leaving = Make(1.0F);
    leaving->Play();
    leaving->Stop(0.5F);
    // The sources are components of this object and go with it, while the test's shared pointers
    // keep the wrappers alive. At speed 0.5 both fades would take about 2 s, so they are caught
    // midway.
    engine::Object::Destroy(controller->gameObject());
    t.Tick(2);
    EXPECT_EQ(fading->Source(), nullptr);
    EXPECT_FALSE(fading->IsStarting());
    EXPECT_FALSE(leaving->IsStopping());
    EXPECT_FALSE(leaving->IsPlaying());
    fading->SetVolume(0.3F);
    fading->SetPitch(1.1F);
    EXPECT_FLOAT_EQ(fading->Volume(), 0.3F)
        << "a wrapper without its source keeps its level and plays nothing";
}

}  // namespace
