/*
 * Runs the engine sound on its default tables with five clips and compares each layer's level and
 * pitch with values worked out by hand. A helper sets the speed, ticks one frame so that the
 * update runs, and reads the layers back. The sound setting is 0.5, so a layer's own level and its
 * source's volume can be told apart.
 */
#include "game/audio/EngineSound.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/Settings.h"

namespace {

using engine::GameObject;

// The default tables over five recordings, started by its first frame.
class EngineSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::SetSoundVolume(0.5F);
        for (engine::AudioClip& clip : clips) {
            clip.SetLength(2);
            // The clips must be in place before the first tick, because Start creates one layer
            // per clip then and does not look at the list again.
            engine->clips.emplace_back(&clip);
        }
        t.Tick();
    }

    // Each layer's level and pitch once a frame has run at the speed.
    struct Layer {
        float level;
        float pitch;
    };
    std::vector<Layer> At(float rpm) {
        engine->RPM = rpm;
        t.Tick();
        std::vector<Layer> layers;
        for (const SoundControllerBase::Wrapper& layer : engine->AudioSources())
            layers.push_back({layer->Volume(), layer->Pitch()});
        return layers;
    }

    // Members are initialised in the order they are declared, so the test engine exists before the
    // objects below are created in it.
    engine::testing::TestEngine t;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    Settings* settings = GameObject::Create("Settings")->AddComponent<Settings>();
    EngineSound* engine = GameObject::Create("Tank")->AddComponent<EngineSound>();
    std::array<engine::AudioClip, 5> clips{engine::AudioClip{"l0"}, engine::AudioClip{"l1"},
                                           engine::AudioClip{"l2"}, engine::AudioClip{"l3"},
                                           engine::AudioClip{"l4"}};
};

TEST_F(EngineSoundTest, ItsFirstFrameStartsEveryLayerAtOnce) {
    ASSERT_TRUE(engine->IsInitiated());
    ASSERT_EQ(engine->AudioSources().size(), 5U);
    for (const SoundControllerBase::Wrapper& layer : engine->AudioSources()) {
        EXPECT_TRUE(layer->IsPlaying());
        EXPECT_TRUE(layer->Source()->loop());
    }
    // Stop and Play act on the layers Start made, so the same five sources fall silent and sound
    // again.
    engine->Stop();
    for (const SoundControllerBase::Wrapper& layer : engine->AudioSources())
        EXPECT_FALSE(layer->IsPlaying());
    engine->Play();
    for (const SoundControllerBase::Wrapper& layer : engine->AudioSources())
        EXPECT_TRUE(layer->IsPlaying());
}

TEST_F(EngineSoundTest, TheSpeedCrossFadesFromBandToBand) {
    struct Case {
        float rpm;
        int layer;
        float level;
        float pitch;
    };
    // At 800, layer 0 is 80 past its normal speed of 720 and at full level, while layer 1 is 50
    // into its 180 wide fade-in. At 1000, layer 0 is 80 into a fade-out 110 wide. A pitch of -1
    // means unchecked, as fading out does not set it.
    const Case cases[] = {
        {800, 0, 1.0F, 1 + 80 * 0.12F / 200},
        {800, 1, 50.0F / 180, 1 - 0.11F + 50 * 0.11F / 180},
        {1000, 0, 1 - 80.0F / ((1360 - 920) / 4.0F), -1},
        {1000, 1, 1.0F, 1 + 70 * 0.11F / 430},
        {2670, 4, 1.0F, 1.0F},
    };
    for (const Case& c : cases) {
        const std::vector<Layer> layers = At(c.rpm);
        EXPECT_NEAR(layers[c.layer].level, c.level, 1e-4F) << "rpm " << c.rpm << " layer " << c.layer;
        if (c.pitch > 0) {
            EXPECT_NEAR(layers[c.layer].pitch, c.pitch, 1e-4F) << "rpm " << c.rpm << " layer " << c.layer;
        }
    }
    // Layer 2 begins at 1120, so at both speeds it and the layers above it are still below their
    // minimum.
    for (float rpm : {800.0F, 1000.0F})
        for (int silent : {2, 3, 4})
            EXPECT_EQ(At(rpm)[silent].level, 0) << "rpm " << rpm << " layer " << silent;
    EXPECT_FLOAT_EQ(engine->AudioSources()[0]->Source()->volume(), 0.5F * At(800)[0].level)
        << "a layer sounds at the setting times its level";
}

TEST_F(EngineSoundTest, PitchValuesMapOntoTheFirstToTheLastNormalSpeed) {
    // Values outside 0.4 to 1.7 are clamped for the speed, so -3 gives 720 and 9 gives 2670, but
    // Pitch() still returns the value as it was set.
    for (auto [pitch, rpm] : std::array<std::array<float, 2>, 5>{
             {{0.4F, 720}, {-3, 720}, {1.05F, 1695}, {1.7F, 2670}, {9, 2670}}}) {
        engine->SetPitch(pitch);
        EXPECT_FLOAT_EQ(engine->Pitch(), pitch);
        EXPECT_NEAR(engine->RPM, rpm, 1e-2F) << "pitch " << pitch;
    }
}

TEST_F(EngineSoundTest, PastTheLastBandTheTopLayerHoldsItsLevel) {
    EXPECT_FLOAT_EQ(At(3100)[4].level, 1.0F);
    // Layer 3 fades out over (2943 - 2474) / 4 = 117.25 above 2474, so it has been silent since
    // about 2591.
    EXPECT_EQ(At(3100)[3].level, 0);
}

}  // namespace
