/*
 * Tests the inserts together with the dispatcher, AudioPlayer3d and AudioObstacleCutoff in a test
 * engine. The fixture starts each test at graphics level 1, with a 1-s clip and a hangar hook that
 * reports no hangar. Tests that need a dispatcher make it in their body, and some first check the
 * answers given without one, so the order of their steps matters. Where distance counts, a
 * listener hook points at an object that stands for the ear.
 */
#include "game/audio/AudioSourceInsert.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioObstacleCutoff.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/audio/AudioTesting.h"
#include "game/audio/GameSoundData.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/GameData.h"
#include "game/ui/Settings.h"

namespace {

using Channel = AudioSourceInsert::Channel;

class AudioSourceInsertTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Level 1 lies just below the level from which muffling is added, so inserts get no cutoff
        // unless a test raises it.
        Settings::SetGraphicsLevel(1);
        clip.SetLength(1);
    }

    // Sets the answer of the hangar hook: an empty SceneGui stands for the hangar, nullopt for any
    // other scene. The flag is captured by value, because the hook is called after this method has
    // returned.
    void InHangar(bool hangar) {
        GameData::hangarGui = [hangar] {
            return hangar ? std::optional<GameData::SceneGui>(GameData::SceneGui{}) : std::nullopt;
        };
    }

    static AudioDispatcher* MakeDispatcher() {
        return audio::testing::MakeDispatcher(audio::testing::TitleSounds());
    }

    engine::testing::TestEngine t;
    // Until a test calls InHangar, the hook reports no hangar, so Master inserts come out spatial.
    core::HookSwap<decltype(GameData::hangarGui)> hangar{GameData::hangarGui,
                                                         [] { return std::optional<GameData::SceneGui>(); }};
    engine::AudioClip clip{"Beep"};
};

TEST_F(AudioSourceInsertTest, AMasterInsertIsFlatInTheHangarAndMuffledInBattleFromTheMediumLevel) {
    struct Case {
        bool hangar;
        int level;
        float blend;
        bool cutoff;
    };
    int id = 0;
    // In the hangar even level 4 adds no cutoff, since the scene decides before the level is
    // looked at. In battle the sound is spatial at both levels, but only level 2 reaches the
    // threshold for the cutoff.
    for (const Case& c : {Case{true, 4, 0, false}, Case{false, 1, 1, false}, Case{false, 2, 1, true}}) {
        InHangar(c.hangar);
        Settings::SetGraphicsLevel(c.level);
        // The cast picks the Transform overload; a bare nullptr would fit the GameObject one just
        // as well and not compile.
        auto insert = AudioSourceInsert::CreateAudioSource(id++, Channel::Master,
                                                           static_cast<engine::Transform*>(nullptr), nullptr);
        engine::AudioSource* source = insert->Source();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->spatialBlend(), c.blend) << c.hangar << c.level;
        EXPECT_EQ(source->gameObject()->GetComponent<AudioObstacleCutoff>() != nullptr, c.cutoff)
            << c.hangar << c.level;
        EXPECT_EQ(source->rolloffMode(), engine::AudioRolloffMode::Linear);
        EXPECT_EQ(source->dopplerLevel(), 0.0F);
        EXPECT_EQ(source->spread(), 179.0F);
    }
    auto voice = AudioSourceInsert::CreateAudioSource(id, Channel::Voice,
                                                      static_cast<engine::Transform*>(nullptr), nullptr);
    EXPECT_EQ(voice->Source()->spatialBlend(), 0.0F);
    // The three cases used up ids 0 to 2, so this insert's object carries number 3.
    EXPECT_EQ(voice->Source()->gameObject()->name(), "AudioSource_3 (Voice)");
    engine::GameObject* own = engine::GameObject::Create("Own");
    auto attached = AudioSourceInsert::CreateAudioSource(9, Channel::Crash, own, nullptr);
    EXPECT_EQ(attached->Source()->gameObject(), own);
    EXPECT_TRUE(attached->IsAttachedToSpecificGameObject());
}

TEST_F(AudioSourceInsertTest, AHiddenShortClipIsMuffledAtOnceAndALongOneGlidesDown) {
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(engine::LayerMask::NameToLayer("Default"));
    wall->transform()->SetPosition({0, 0, 10});
    // The box spans z 9.5 to 10.5 and thus stands between the camera, left at its starting place,
    // and the sound at z 20.
    wall->AddComponent<engine::BoxCollider>()->SetSize({20, 20, 1});
    t.Tick();

    struct Case {
        float length;
        float afterFrame;
    };
    // After 0.1 s the 3-s clip is expected at the floor of 4186 already, while the 10-s clip has
    // only come down from 21990 by 3298.5, to 18691.5.
    for (const Case& c : {Case{3, 4186}, Case{10, 21990 - 32985 * 0.1F}}) {
        engine::AudioClip sound("Sound");
        sound.SetLength(c.length);
        engine::GameObject* object = engine::GameObject::Create("Behind");
        object->transform()->SetPosition({0, 0, 20});
        auto* source = object->AddComponent<engine::AudioSource>();
        auto* cutoff = object->AddComponent<AudioObstacleCutoff>();
        source->SetClip(&sound);
        source->Play();
        t.TickSeconds(0.1);
        const auto* filter = object->GetComponent<engine::AudioLowPassFilter>();
        ASSERT_NE(filter, nullptr);
        EXPECT_NEAR(filter->cutoffFrequency(), c.afterFrame, 400) << c.length;
        // At 32985 a second the way from 21990 down to 4186 takes about 0.54 s, so after 0.6 s in
        // all the long clip has reached the floor too.
        t.TickSeconds(0.5);
        EXPECT_NEAR(filter->cutoffFrequency(), cutoff->minFrequency, 1) << c.length;
        // The clip is local to this pass and the source points at it, so the object must go at
        // once, before the clip does.
        engine::Object::DestroyImmediate(object);
    }
}

TEST_F(AudioSourceInsertTest, ACustomLoopBeepsAtItsClampedPauseStaysSilentAtZeroAndEndsAtMinusOne) {
    engine::GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
    auto insert = AudioSourceInsert::CreateAudioSource(0, Channel::Master,
                                                       static_cast<engine::Transform*>(nullptr), nullptr);
    insert->Source()->SetClip(&clip);
    const auto beeps = [] {
        int count = 0;
        for (const engine::AudioEvent& event : engine::AudioRecord::Events())
            count += event.kind == engine::AudioEvent::Kind::Play && event.clip == "Beep";
        return count;
    };
    // Set before the loop starts: the default of -1 would end the routine at its first check.
    insert->customLoopDelay = 0;
    engine::Coroutine loop = CoroutineHelper::Play(AudioSourceInsert::CustomLoop(insert));
    t.TickSeconds(2.5);
    EXPECT_EQ(beeps(), 0) << "paused";
    insert->customLoopDelay = 0.1F;
    // The paused waits end at 1, 2 and 3 s. The new delay, set at 2.5 s, is therefore first heard
    // at about 3 s, then at 3.2 and 3.4 s, which makes the three beeps expected by 3.55 s.
    t.TickSeconds(1.05);
    EXPECT_GE(beeps(), 3) << "every 0.2 s once the paused wait is over";
    EXPECT_LE(beeps(), 5);
    engine::AudioRecord::Clear();
    // A delay of 5 is clamped to the range's upper end of 1 s; the short wait already under way
    // still ends at its old time.
    insert->customLoopDelay = 5;
    t.TickSeconds(3.05);
    EXPECT_GE(beeps(), 2) << "every 1 s";
    EXPECT_LE(beeps(), 3);
    insert->customLoopDelay = AudioSourceInsert::NO_CUSTOM_LOOP;
    // The end is noticed only when the running wait is over, which takes up to 1 s.
    t.TickSeconds(1.1);
    EXPECT_FALSE(loop.IsRunning());
    EXPECT_EQ(insert->LastPlayed(), 0.0F) << "a beep is no play of the pool's";
}

TEST_F(AudioSourceInsertTest, TheAlarmsLoopInsertIsNewEachTimeAndNeverHandedOut) {
    // Has to come before MakeDispatcher, as it checks the answer given without a dispatcher.
    EXPECT_EQ(AudioDispatcher::CustomLoopASI(UIBattleSoundEnum::Alarm, 0.5F), nullptr) << "no dispatcher";
    MakeDispatcher();
    auto first =
        AudioDispatcher::CustomLoopASI(UIBattleSoundEnum::Alarm, 0.5F, Halvo::Range::Range(0.5F, 1.5F));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->customLoopDelay, 0.5F);
    EXPECT_EQ(first->customLoopRange.Max(), 1.5F);
    EXPECT_FALSE(first->IsPlaying());
    // Called without a range, so the insert keeps its default of 0.2 to 1 s; the delay of 0 makes
    // it a paused loop.
    auto second = AudioDispatcher::CustomLoopASI(UIBattleSoundEnum::Alarm, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->customLoopRange.Min(), 0.2F);
    engine::AudioMixerGroup* group = AudioDispatcher::GameSD()->BattleData()->AMG();
    // The search must pass over the loops' inserts although the first one is silent: if one were
    // handed out, the loop would go on starting the source under its new user.
    auto free = AudioDispatcher::FindFreeInsert(Channel::Master, group);
    EXPECT_NE(free, first);
    EXPECT_NE(free, second);
}

TEST_F(AudioSourceInsertTest, AKindIsHeardOnlyWhereTheListenerIsStrictlyNearerThanItsHearingDistance) {
    SoundsCollectionItem item;
    item.maxDistance = 30;
    EXPECT_FALSE(AudioDispatcher::IsCorrectPosition(engine::Vector3(), &item)) << "no dispatcher";
    EXPECT_TRUE(AudioDispatcher::IsCorrectPosition(engine::Vector3(), nullptr)) << "no kind, no test";
    MakeDispatcher();
    // Checked between making the dispatcher and setting the listener hook, the only stretch of the
    // test where the one exists without the other.
    EXPECT_FALSE(AudioDispatcher::IsCorrectPosition(engine::Vector3(), &item)) << "nobody listens";
    engine::GameObject* ear = engine::GameObject::Create("Ear");
    ear->transform()->SetPosition({0, 0, 100});
    core::HookSwap listener(AudioDispatcher::listener, [ear] { return ear->transform(); });
    engine::GameObject* node = engine::GameObject::Create("Node");
    struct Case {
        float z;
        bool heard;
    };
    // The ear is at z 100 and the hearing distance is 30. So 70 and 130 lie exactly on the limit
    // and are not heard, while 70.01 and 129.9, at distances of 29.99 and 29.9, are.
    for (const Case c :
         {Case{70.01F, true}, Case{129.9F, true}, Case{70, false}, Case{60, false}, Case{130, false}}) {
        node->transform()->SetPosition({0, 0, c.z});
        EXPECT_EQ(AudioDispatcher::IsCorrectPosition(engine::Vector3(0, 0, c.z), &item), c.heard) << c.z;
        EXPECT_EQ(AudioDispatcher::IsCorrectPosition(node->transform(), &item), c.heard) << c.z;
    }
    // A missing transform is not heard even with a dispatcher and a listener in place.
    EXPECT_FALSE(AudioDispatcher::IsCorrectPosition(static_cast<engine::Transform*>(nullptr), &item));
}

TEST_F(AudioSourceInsertTest, APlayerCoolsDownAndPlaysEachSelectedEntryOnAnInsertOfItsOwn) {
    MakeDispatcher();
    engine::GameObject* ear = engine::GameObject::Create("Ear");
    core::HookSwap listener(AudioDispatcher::listener, [ear] { return ear->transform(); });
    auto* events = engine::DataAssets::Load<SoundEventsData>("Sounds/Events/DR_ShipShot");
    ASSERT_NE(events, nullptr);
    ASSERT_FALSE(events->soundEventsItems.empty());
    // front on an empty vector is undefined, which is why the check above stops the test instead
    // of only noting a failure.
    const SoundEventsItem& shot = events->soundEventsItems.front();
    ASSERT_NE(shot.AudioPrefab(), nullptr);

    AudioPlayer3d player(0.5F);
    EXPECT_TRUE(player.isCoolDown(0)) << "never played";
    player.SetPosition({1, 0, 2});
    EXPECT_TRUE(player.Play(SoundsCollectionEnum::Shot, &shot));
    const std::shared_ptr<AudioSourceInsert> first = player.Insert();
    // No tick runs between the two plays, so the first insert is still busy and the player has to
    // take another one.
    EXPECT_TRUE(player.Play(SoundsCollectionEnum::Shot, &shot));
    EXPECT_NE(player.Insert(), first) << "the first still plays";
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(first->PrefabName(), shot.AudioPrefab()->name());
    EXPECT_EQ(engine::AudioRecord::Events().back().group, "Master/SFX/Battle");
    EXPECT_FALSE(player.Play(SoundsCollectionEnum::Shot, nullptr));
    SoundEventsItem bare;
    EXPECT_FALSE(player.Play(SoundsCollectionEnum::Shot, &bare)) << "no audio template, no insert";

    SoundsCollectionData collection("Ship");
    SoundsCollectionItem item;
    item.soundType = SoundsCollectionEnum::Shot;
    item.soundEvents = events;
    collection.soundsCollectionItemArray.push_back(item);
    // This form takes the time of the play: with a cooldown of 0.5 s, a play at 10 is still
    // cooling at 10.4 and ready at exactly 10.5.
    EXPECT_TRUE(player.Play(collection.Kit(SoundsCollectionEnum::Shot), 10));
    EXPECT_FALSE(player.isCoolDown(10.4F));
    EXPECT_TRUE(player.isCoolDown(10.5F));
    // A fresh player that never got a position refuses the same kit that the placed player has
    // just played.
    EXPECT_FALSE(AudioPlayer3d(0).Play(collection.Kit(SoundsCollectionEnum::Shot), 0)) << "no position";

    engine::GameObject* mast = engine::GameObject::Create("Mast");
    mast->transform()->SetPosition({0, 0, 5});
    AudioPlayer3d onMast = AudioDispatcher::Player3d(mast->transform());
    EXPECT_EQ(onMast.Position(), engine::Vector3(0, 0, 5));
    ASSERT_TRUE(onMast.PlayDefault(SoundsCollectionEnum::Shot, &shot));
    // The mast moves from 5 to 9 after the play and no tick follows, so the source's new position
    // cannot come from a per-frame update.
    mast->transform()->SetPosition({0, 0, 9});
    EXPECT_EQ(onMast.Insert()->Source()->transform()->position(), engine::Vector3(0, 0, 9)) << "it follows";
}

}  // namespace
