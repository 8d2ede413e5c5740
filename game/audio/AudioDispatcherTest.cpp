/*
 * Drives AudioDispatcher through its static calls and reads the outcome from the pool sizes it
 * reports, the scene's objects and sources, and engine::AudioRecord, whose last event describes
 * the latest play. The fixture supplies the engine, a listener, the title's sound data and a click
 * one second long. The tests make their dispatcher themselves, since some first check a call
 * without one. Sounds advance with the engine's ticks, so plays with no tick between them overlap,
 * and a tick of 1.5 seconds lets the click run out.
 */
#include "game/audio/AudioDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioTesting.h"
#include "game/audio/GameSoundData.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/Settings.h"

namespace {

TEST(AudioDispatcherTest, APositionalClipPlaysNothingWithoutADispatcher) {
    engine::testing::TestEngine t;
    // The record is shared by the whole process, so it is emptied first; otherwise an event left
    // by earlier code would fail the emptiness check below.
    engine::AudioRecord::Clear();
    engine::AudioClip clip("Blast");
    clip.SetLength(2);
    engine::GameObject* ship = engine::GameObject::Create("Ship");
    EXPECT_EQ(AudioDispatcher::PlayClipAtPosition(&clip, engine::Vector3(0, 0, 12), ship->transform()),
              nullptr);
    EXPECT_TRUE(engine::AudioRecord::Events().empty());
    EXPECT_TRUE(ship->GetComponentsInChildren<engine::AudioSource>().empty());
}

}  // namespace

namespace {

using Hangar = UIHangarSoundEnum;
using Battle = UIBattleSoundEnum;

// A scene with a listener and a dispatcher over the content's sound data (or none).
class AudioDispatcherPoolsTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so the tests can use data
    // without checking it for null.
    void SetUp() override {
        engine::GameObject* camera = engine::GameObject::Create("Camera");
        camera->AddComponent<engine::AudioListener>();
        data = audio::testing::TitleSounds();
        ASSERT_NE(data, nullptr);
        clip.SetLength(1);
    }

    static AudioDispatcher* MakeDispatcher(GameSoundData* sounds) {
        return audio::testing::MakeDispatcher(sounds);
    }

    // Returning false lets the walk go on, so objects that share a name are all counted instead of
    // the first one ending the search.
    static int Count(const std::string& name) {
        int count = 0;
        engine::VisitSceneObjects(true, [&](engine::GameObject* object) {
            if (object->name() == name)
                ++count;
            return false;
        });
        return count;
    }

    // Declared first so that the engine exists before the clip is constructed and is torn down
    // after it; members are destroyed in reverse order.
    engine::testing::TestEngine t;
    GameSoundData* data = nullptr;
    engine::AudioClip clip{"Click"};
};

TEST_F(AudioDispatcherPoolsTest, ASecondSoundOfAGroupTakesASecondSourceAndTheFirstIsReusedAfter) {
    MakeDispatcher(data);
    engine::AudioMixerGroup* group = data->HangarData()->AMG();
    // The two plays have no tick between them, so the first source is still busy when the second
    // play looks for one, and the group's pool has to grow to two.
    ASSERT_TRUE(AudioDispatcher::PlayClipWithMixer(group, &clip, false, false, true));
    ASSERT_TRUE(AudioDispatcher::PlayClipWithMixer(group, &clip, false, false, true));
    EXPECT_EQ(AudioDispatcher::GroupPoolSize(group), 2U);
    EXPECT_TRUE(AudioDispatcher::IsPlaying(&clip, group));
    const auto& events = engine::AudioRecord::Events();
    ASSERT_GE(events.size(), 2U);
    // The second-last event belongs to the first of the two plays. The size assertion above keeps
    // the unsigned subtraction from wrapping, and the name is copied because later plays add to
    // the list that events refers to.
    const std::string first = events[events.size() - 2].source;
    EXPECT_NE(events.back().source, first);
    EXPECT_EQ(events.back().group, "Master/SFX/UI_Hangar");

    t.TickSeconds(1.5);
    EXPECT_FALSE(AudioDispatcher::IsPlaying(&clip, group));
    // After 1.5 seconds both one-second clicks are over. The hangar sound uses the same group, so
    // it must take the first source again and leave the pool at two.
    ASSERT_TRUE(AudioDispatcher::PlayClip(Hangar::Back, false));
    EXPECT_EQ(AudioDispatcher::GroupPoolSize(group), 2U);
    EXPECT_EQ(engine::AudioRecord::Events().back().source, first);
    EXPECT_EQ(engine::AudioRecord::Events().back().clip, "ui_back");
}

TEST_F(AudioDispatcherPoolsTest, AKeptAliveSoundOutlivesTheSceneInNoPoolAndGoesTwoSecondsAfterItsClip) {
    MakeDispatcher(data);
    ASSERT_TRUE(AudioDispatcher::PlayClip(Hangar::StartBattle, false, false, true));
    EXPECT_EQ(AudioDispatcher::GroupPoolSize(data->HangarData()->AMG()), 0U);
    const std::string source = engine::AudioRecord::Events().back().source;
    const float length = data->HangarData()->GetClip(Hangar::StartBattle, false)->length();
    engine::SceneManager::LoadScene("Battle");
    // The two ticks bracket the removal: at length + 1.5 seconds the object must still be there,
    // at length + 2.5 it must be gone. Finding it after LoadScene also shows that it survived the
    // scene change.
    t.TickSeconds(length + 1.5);
    EXPECT_EQ(Count(source), 1);
    t.TickSeconds(1.0);
    EXPECT_EQ(Count(source), 0);
}

TEST_F(AudioDispatcherPoolsTest, VolumesAreSetInDecibelsOnTheMixerAndRefusedWithoutOne) {
    EXPECT_FALSE(AudioDispatcher::SetVolume(GameSoundData::VARIABLE_MUSIC, 0.5F)) << "no dispatcher";
    GameSoundData bare("Bare");
    AudioDispatcher* dispatcher = MakeDispatcher(&bare);
    EXPECT_FALSE(AudioDispatcher::SetVolume(GameSoundData::VARIABLE_MUSIC, 0.5F)) << "no mixer";
    // Removes the dispatcher with the bare data at once, so that the one made next is the only
    // dispatcher the static calls can reach.
    engine::Object::DestroyImmediate(dispatcher->gameObject());
    MakeDispatcher(data);
    struct Case {
        const char* variable;
        float value;
        float decibels;
    };
    // The expected values follow 20 * log10(value): 0.5 gives -6.0206 and 1 gives 0. Zero has no
    // logarithm, so silence is the fixed floor of -80.
    for (const Case& c :
         {Case{GameSoundData::VARIABLE_MUSIC, 0, -80}, Case{GameSoundData::VARIABLE_SFX, 0.5F, -6.0206F},
          Case{GameSoundData::VARIABLE_SFX, 1, 0}}) {
        EXPECT_TRUE(AudioDispatcher::SetVolume(c.variable, c.value));
        // Starts at a value that no case expects, so a GetFloat that left it untouched could not
        // pass as a correct reading.
        float decibels = 1;
        ASSERT_TRUE(data->Mixer()->GetFloat(c.variable, decibels));
        EXPECT_NEAR(decibels, c.decibels, 0.001) << c.variable << " " << c.value;
    }
}

TEST_F(AudioDispatcherPoolsTest, TheTrimCutsABurstBackToFiveButKeepsRecentAndLoopingSources) {
    MakeDispatcher(data);
    t.Tick();
    EXPECT_EQ(AudioDispatcher::GeneralPoolSize(), 5U);
    engine::AudioClip loop("Hum");
    loop.SetLength(1);
    // With no tick in the loop no source becomes free again: five plays use up the pool's five
    // sources and the other seven add one each, which makes 12. The loop sound below is the
    // thirteenth.
    for (int i = 0; i < 12; ++i)
        ASSERT_NE(AudioDispatcher::PlayClip(&clip), nullptr);
    EXPECT_EQ(AudioDispatcher::GeneralPoolSize(), 12U);
    const std::shared_ptr<AudioSourceInsert> loopInsert = AudioDispatcher::PlayClip(&loop);
    ASSERT_NE(loopInsert, nullptr);
    engine::AudioSource* looping = loopInsert->Source();
    looping->SetLoop(true);
    // At 11 seconds the clicks have long ended, yet their sources are still too recent to cut. The
    // next tick brings the total to 21 seconds, past the 20-second limit, and eight of the
    // thirteen go.
    t.TickSeconds(11);
    EXPECT_EQ(AudioDispatcher::GeneralPoolSize(), 13U) << "started less than 20 s ago";
    t.TickSeconds(10);
    EXPECT_EQ(AudioDispatcher::GeneralPoolSize(), 5U);
    EXPECT_TRUE(looping->isPlaying()) << "a loop is never cut off";

    // A reused source plays the click once at its own pitch, whatever it played before.
    looping->Stop();
    // Leaves a loop flag and a doubled pitch on a free source, which the next play has to reset.
    looping->SetPitch(2);
    // Five overlapping plays occupy all five remaining sources, so the former loop source is
    // certain to be among those checked, whichever order the pool hands them out in.
    for (int i = 0; i < 5; ++i) {
        const std::shared_ptr<AudioSourceInsert> insert = AudioDispatcher::PlayClip(&clip);
        ASSERT_NE(insert, nullptr);
        const engine::AudioSource* source = insert->Source();
        EXPECT_FALSE(source->loop());
        EXPECT_EQ(source->pitch(), 1.0F);
    }
}

TEST_F(AudioDispatcherPoolsTest, ReconnectingMakesFiveNewSourcesWhoseIdsContinue) {
    MakeDispatcher(data);
    Dispatcher::Send<EventId::BeforeReconnecting>();
    Dispatcher::Send<EventId::BeforeReconnecting>();
    // The pool's root object is made once with the dispatcher and once for each of the two
    // reconnects. No tick follows, and the earlier roots are still counted.
    EXPECT_EQ(Count("AudioSourceInserts"), 3);
    // These are the first and last ids of each set of five: 0 to 4, 5 to 9 and 10 to 14. A
    // numbering that restarted would give duplicates of 0 and 4 and no 14.
    for (int id : {0, 4, 5, 9, 10, 14})
        EXPECT_EQ(Count("AudioSource_" + std::to_string(id) + " (Master)"), 1) << id;
    EXPECT_EQ(Count("AudioSource_15 (Master)"), 0);
    EXPECT_EQ(AudioDispatcher::GeneralPoolSize(), 5U);
}

TEST_F(AudioDispatcherPoolsTest, AChangedSoundVolumeReachesTheUngroupedSourcesAtItsNewValue) {
    engine::GameObject::Create("Settings")->AddComponent<Settings>();
    ASSERT_NE(Settings::Instance(), nullptr);
    Settings::SetSoundVolume(0.2F);
    // Without sound data there is no mixer group to route to, so the volume setting has to act on
    // the source itself.
    MakeDispatcher(nullptr);
    const std::shared_ptr<AudioSourceInsert> insert = AudioDispatcher::PlayClip(&clip);
    ASSERT_NE(insert, nullptr);
    engine::AudioSource* source = insert->Source();
    t.TickSeconds(1.5);
    // A value that neither setting uses. Afterwards 0.7 can only come from the change handler,
    // while a handler that read the setting too early would leave 0.2.
    source->SetVolume(1);
    Settings::SetSoundVolume(0.7F);
    EXPECT_FLOAT_EQ(source->volume(), 0.7F) << "the handler read the volume before it was stored";
}

TEST_F(AudioDispatcherPoolsTest, InterfaceSoundsPlayTheirTablesEntryOrNothing) {
    EXPECT_FALSE(AudioDispatcher::PlayClip(Hangar::Back, true)) << "no dispatcher";
    MakeDispatcher(data);
    EXPECT_TRUE(AudioDispatcher::PlayClip(Battle::Consumable, "7", false));
    EXPECT_EQ(engine::AudioRecord::Events().back().clip, "bui_consumable_7");
    EXPECT_EQ(engine::AudioRecord::Events().back().group, "Master/SFX/UI_Battle");
    EXPECT_FALSE(AudioDispatcher::PlayClip(Battle::Consumable, "", true)) << "no data";
    // The table has no entry for this key. The last argument decides what happens then: false
    // refuses the play, true falls back to the default clip.
    EXPECT_FALSE(AudioDispatcher::PlayClip(Battle::Consumable, "999", false));
    EXPECT_TRUE(AudioDispatcher::PlayClip(Battle::Consumable, "999", true));
    EXPECT_EQ(engine::AudioRecord::Events().back().clip, "bui_default");

    EXPECT_TRUE(AudioDispatcher::PlayClip(Battle::Alarm, false));
    EXPECT_TRUE(engine::AudioRecord::Events().back().loop);
    EXPECT_TRUE(AudioDispatcher::IsPlaying(Battle::Alarm));
    // The alarm loops and would not end by itself, so only the stop can make the next check false.
    AudioDispatcher::StopClip(Battle::Alarm);
    EXPECT_FALSE(AudioDispatcher::IsPlaying(Battle::Alarm));
}

TEST_F(AudioDispatcherPoolsTest, AGroupPlaySetsTheReverbBypassItIsGivenOnAReusedSource) {
    MakeDispatcher(data);
    engine::AudioMixerGroup* group = data->BattleData()->AMG();
    const engine::AudioSource* first = nullptr;
    // Going from true to false and back shows that the flag is written on every play, both set and
    // cleared, and not just when the source is made.
    for (const bool bypass : {true, false, true}) {
        ASSERT_TRUE(AudioDispatcher::PlayClipWithMixer(group, &clip, false, false, bypass));
        // Stopping frees the source before the next round; without it the click would still be
        // playing and the group would get a second source.
        AudioDispatcher::StopClip(&clip, group);
        EXPECT_EQ(AudioDispatcher::GroupPoolSize(group), 1U) << "the stopped source is reused";
        // PlayClipWithMixer reports only success, so the source is looked up in the scene by its
        // output group. The pool size of one checked above makes that match unambiguous.
        const auto sources = engine::FindObjectsOfType<engine::AudioSource>();
        const auto played = std::ranges::find_if(
            sources, [group](const engine::AudioSource* s) { return s->outputAudioMixerGroup() == group; });
        ASSERT_NE(played, sources.end());
        if (first == nullptr)
            first = *played;
        EXPECT_EQ(*played, first);
        EXPECT_EQ((*played)->bypassReverbZones(), bypass);
    }
}

TEST_F(AudioDispatcherPoolsTest, AClipsInsertOutlivesASceneChangeOnceItsCallerKeepsItAlive) {
    MakeDispatcher(data);
    const std::shared_ptr<AudioSourceInsert> insert = AudioDispatcher::PlayClip(&clip);
    ASSERT_NE(insert, nullptr);
    ASSERT_NE(insert->Source(), nullptr);
    EXPECT_EQ(insert->Source()->clip(), &clip);
    EXPECT_TRUE(insert->IsPlaying());
    // Has to come before the scene load, which would otherwise take the pooled source away with
    // the old scene.
    insert->SetDontDestroy(true);
    engine::SceneManager::LoadScene("Battle");
    t.Tick();
    ASSERT_NE(insert->Source(), nullptr);
    EXPECT_TRUE(insert->IsPlaying());
}

TEST_F(AudioDispatcherPoolsTest, PositionalClipsPlayOnPooledInsertsWithinHearingOfTheMainCamera) {
    engine::GameObject* camera = engine::GameObject::Create("MainCamera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    MakeDispatcher(data);
    const size_t pooled = AudioDispatcher::GeneralPoolSize();
    // The hearing distance is 65 and includes its edge: 65.01 is refused, 65 plays. The refused
    // call comes first, so the next one getting source 0 also shows that it used up no insert.
    EXPECT_EQ(AudioDispatcher::PlayClipAtPosition(&clip, engine::Vector3(0, 0, 65.01F)), nullptr)
        << "out of hearing";
    engine::AudioSource* near = AudioDispatcher::PlayClipAtPosition(&clip, engine::Vector3(0, 0, 65));
    ASSERT_NE(near, nullptr) << "exactly at the edge";
    EXPECT_EQ(near->gameObject()->name(), "AudioSource_0 (Master)") << "the pool's first free insert";
    EXPECT_EQ(near->transform()->position(), engine::Vector3(0, 0, 65));
    EXPECT_FLOAT_EQ(near->volume(), Settings::SoundVolume());
    EXPECT_FALSE(near->loop());

    engine::GameObject* ship = engine::GameObject::Create("Ship");
    engine::AudioSource* crash = AudioDispatcher::PlayClipAtPosition(
        &clip, 0.25F, AudioDispatcher::Channel::Crash, engine::Vector3(3, 0, 0), ship->transform(), true);
    ASSERT_NE(crash, nullptr);
    // The general pool's ids run from 0 to pooled - 1, so the source added for the Crash channel
    // gets the number pooled.
    EXPECT_EQ(crash->gameObject()->name(), "AudioSource_" + std::to_string(pooled) + " (Crash)");
    EXPECT_FLOAT_EQ(crash->volume(), 0.25F) << "as given";
    EXPECT_TRUE(crash->loop());
    // The ship stood at the origin, so the crash keeps its offset of (3, 0, 0) and moves to (3, 0,
    // 10).
    ship->transform()->SetPosition(engine::Vector3(0, 0, 10));
    EXPECT_EQ(crash->transform()->position(), engine::Vector3(3, 0, 10)) << "it follows its parent";
    EXPECT_EQ(AudioDispatcher::GeneralPoolSize(), pooled + 1);

    // Long enough for the click on near to end, while the looping crash stays busy. The next play
    // therefore reuses near and the pool does not grow.
    t.TickSeconds(1.5);
    EXPECT_EQ(AudioDispatcher::PlayClipAtPosition(&clip, engine::Vector3(1, 0, 0)), near) << "reused";
    EXPECT_EQ(AudioDispatcher::GeneralPoolSize(), pooled + 1);
    EXPECT_TRUE(ship->GetComponentsInChildren<engine::AudioSource>().size() == 1U);
}

}  // namespace
