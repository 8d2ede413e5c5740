/*
 * Runs the ambient loops and DispatchedAudioSource in a test engine, moves time by ticks and
 * judges by the source's state and the recorded Play events. The fixture sets the clip lengths,
 * clears the record and creates the bus and settings objects before each test body. The tests
 * build their objects inactive, fill in the fields and only then activate them, so that the
 * components start with finished values.
 */
#include "game/audio/AudioRandomLoop.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecord.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/DispatchedAudioSource.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/math/Random.h"
#include "game/core/tools/MiscTools.h"
#include "game/ui/Settings.h"

namespace {

using engine::GameObject;

class RandomLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (engine::AudioClip* clip : {&gull1, &gull2})
            clip->SetLength(0.5F);
        sea.SetLength(4);
        engine::AudioRecord::Clear();
    }

    // Counts the Play entries since SetUp cleared the record; each comparison adds 1 or 0.
    static int Plays() {
        int plays = 0;
        for (const engine::AudioEvent& event : engine::AudioRecord::Events())
            plays += event.kind == engine::AudioEvent::Kind::Play;
        return plays;
    }

    engine::testing::TestEngine t;
    // Members are built in the order of declaration, so the engine above exists before these
    // objects are created.
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    Settings* settings = GameObject::Create("Settings")->AddComponent<Settings>();
    engine::AudioClip gull1{"gull_1"};
    engine::AudioClip gull2{"gull_2"};
    engine::AudioClip sea{"sea_loop"};
};

TEST_F(RandomLoopTest, ALoopingPickPlaysOneClipForGoodAndNeverDrawsAgain) {
    GameObject* object = GameObject::Create("Sea");
    object->SetActive(false);
    auto* loop = object->AddComponent<Audio_Random_Loop>();
    loop->clips = {engine::Ref<engine::AudioClip>(&sea)};
    loop->loop = true;
    loop->spatialBlend = 1;
    object->SetActive(true);
    engine::AudioSource* source = object->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr) << "a source is added when there is none";
    // The default pause is 1 to 2 s, so 2.1 s lies past the longest one and the play has begun.
    t.TickSeconds(2.1);
    EXPECT_EQ(Plays(), 1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->spatialBlend(), 1.0F);
    // Thirty seconds cover seven full turns of the 4-s clip; the source repeats by itself, so no
    // further Play is recorded.
    t.TickSeconds(30);
    EXPECT_EQ(Plays(), 1) << "never drawn again";
}

TEST_F(RandomLoopTest, PausesAndPicksComeFromTheirBoundsAndLeaveTheBattlesGeneratorAlone) {
    Settings::SetSoundVolume(0.4F);
    // A copy of the battle generator from before the run: if the last draws of copy and original
    // agree, the loops took nothing from it.
    core::Random battle = MiscTools::random.live();
    // Seeded: drawn from the device, about one run in five hundred picked one clip every time.
    MiscTools::presentationRandom.live().Seed(1);
    GameObject* object = GameObject::Create("Gulls");
    object->SetActive(false);
    engine::AudioSource* source = object->AddComponent<engine::AudioSource>();
    auto* gulls = object->AddComponent<AudioRandomLoop>();
    gulls->clips = {engine::Ref<engine::AudioClip>(&gull1), engine::Ref<engine::AudioClip>(&gull2)};
    object->SetActive(true);
    EXPECT_FLOAT_EQ(source->volume(), 0.4F);
    std::set<std::string> heard;
    // The bounds below count these 1200 frames as 20 s.
    for (int frame = 0; frame < 20 * 60; ++frame) {
        t.Tick();
        if (source->isPlaying()) {
            heard.insert(source->clip()->name());
            EXPECT_GE(source->pitch(), 0.95F);
            EXPECT_LE(source->pitch(), 1.05F);
            EXPECT_FALSE(source->loop());
        }
    }
    // A cycle is a 0.5-s clip and a pause of 1 to 2 s.
    EXPECT_GE(Plays(), 20 / 3);
    // Cycles of 1.5 to 2.5 s give about 8 to 13 plays in 20 s; integer division puts the two
    // bounds at 6 and 14, which leaves room for frame rounding.
    EXPECT_LE(Plays(), 20 * 2 / 3 + 1);
    EXPECT_EQ(heard.size(), 2U);
    EXPECT_EQ(MiscTools::random->Next(0, 1 << 30), battle.Next(0, 1 << 30));
    Settings::SetSoundVolume(0.7F);
    EXPECT_FLOAT_EQ(source->volume(), 0.7F);
}

TEST_F(RandomLoopTest, ADispatchedSourceFollowsTheVolumeAndGoesBelowItsGraphicsLevel) {
    const int32_t level = Settings::GraphicsLevel();
    struct Case {
        int32_t startLevel;
        int32_t laterLevel;
        bool startsAlive;
        bool endsAlive;
    };
    // With a minimum level of 1, level 0 loses its source at the first tick, level 1 keeps it
    // through a second 1, and level 2 loses it once the level drops to 0.
    for (const Case& c : {Case{0, 0, false, false}, Case{1, 1, true, true}, Case{2, 0, true, false}}) {
        SCOPED_TRACE(c.startLevel);
        Settings::SetGraphicsLevel(c.startLevel);
        Settings::SetSoundVolume(0.3F);
        GameObject* object = GameObject::Create("SeaLoop");
        object->SetActive(false);
        engine::AudioSource* source = object->AddComponent<engine::AudioSource>();
        // The reference turns empty when the source is destroyed while the raw pointer would
        // dangle, so kept is asked before source is used.
        const engine::Ref<engine::AudioSource> kept = source;
        object->AddComponent<DispatchedAudioSource>()->minQualityLevel = 1;
        object->SetActive(true);
        t.Tick();
        EXPECT_EQ(static_cast<bool>(kept), c.startsAlive);
        if (!kept)
            continue;
        EXPECT_FLOAT_EQ(source->volume(), 0.3F);
        Settings::SetSoundVolume(0.8F);
        EXPECT_FLOAT_EQ(source->volume(), 0.8F);
        Settings::SetGraphicsLevel(c.laterLevel);
        EventInfo_I info(c.laterLevel);
        Dispatcher::Send<EventId::QualityLevelChanged>(info);
        // Whether the source is gone is looked at only after a tick, which gives a requested
        // destruction time to happen.
        t.Tick();
        EXPECT_EQ(static_cast<bool>(kept), c.endsAlive);
        if (kept)
            engine::Object::Destroy(object);
    }
    // Puts back the level read at the top, so the cases' changes don't leak into later tests.
    Settings::SetGraphicsLevel(level);
}

}  // namespace
