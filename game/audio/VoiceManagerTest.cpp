/*
 * Checks which voice lines are heard by asking for lines by key and reading the engine's audio
 * record back. The first test drives a clip's counter and pause directly; the others go through
 * the static VoiceManager::Play, on a fixture that supplies the scene, the volume setting and the
 * crash and camera hooks. A test makes the sound dispatcher first and the manager after it, clears
 * the record where earlier sounds must not count, and moves time only by ticking. Plays are
 * compared as clip name, an at sign and mixer group.
 */
#include "game/audio/VoiceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecord.h"
#include "engine/loop/Time.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Settings.h"

namespace {

using Key = VoiceEventKey;
using Language = Localizer::LocalizationLanguage;

// Each letter of an expected string is one request, P for played and S for skipped. With a limit
// of 4 the first request plays, the second and third are skipped, and the fourth plays and
// restarts the count, so the fifth is a first request again: PSSPPSSP. A limit of 2 leaves nothing
// between the first and the last, so nothing is skipped.
TEST(VoiceClipTest, OutsideThePauseTheCounterSkipsUpToItsLimitAndInsideItNothingCounts) {
    engine::testing::TestEngine t;
    struct Case {
        int32_t triesLimit;
        std::string heard;
    };
    const std::vector<Case> cases{
        {4, "PSSPPSSP"}, {3, "PSPPSP"}, {2, "PPPP"}, {1, "PPPP"}, {0, "PPPP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.triesLimit);
        // The interval stays at its default of 0, so the counter alone decides here.
        VoiceClip clip;
        clip.triesLimit = c.triesLimit;
        std::string heard;
        for (size_t i = 0; i < c.heard.size(); ++i)
            heard += clip.CheckPlaybackAvailability() ? 'P' : 'S';
        EXPECT_EQ(heard, c.heard);
    }

    VoiceClip paced;
    paced.triesLimit = 3;
    paced.intervalLimitSeconds = 5;
    t.TickSeconds(1);
    // Set by hand, so the next check falls 0 seconds into a pause of 5.
    paced.lastPlayedTime = engine::Time::time();
    EXPECT_FALSE(paced.CheckPlaybackAvailability());
    EXPECT_EQ(paced.tries, 0) << "a request inside the pause does not count";
    // 5.1 seconds outlast the pause of 5. The refused request left the counter at 0, so the next
    // one plays as a first request, and the one after it is skipped as the second of three.
    t.TickSeconds(5.1);
    EXPECT_TRUE(paced.CheckPlaybackAvailability());
    EXPECT_FALSE(paced.CheckPlaybackAvailability());
}

// A scene with a listener, a sound dispatcher over the content's sound data and a voice manager whose lines
// the test makes; the profile speaks English.
class VoiceManagerTest : public ::testing::Test {
protected:
    // The active scene carries a battle map's name, because the camera fallback for lines without
    // a voice group applies in battle.
    void SetUp() override {
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("scnb_dr_map_01"));
        engine::GameObject::Create("Camera")->AddComponent<engine::AudioListener>();
        data = engine::DataAssets::Load<GameSoundData>("DeepReign/Audio/GameSoundData");
        ASSERT_NE(data, nullptr);
        ProfileInfo::languageIndex = static_cast<int32_t>(Language::English);
    }

    // The component is added while its object is inactive, so gameSoundData is already set when
    // activation wakes the dispatcher.
    void MakeDispatcher(GameSoundData* sounds) {
        engine::GameObject* object = engine::GameObject::Create("Audio");
        object->SetActive(false);
        object->AddComponent<AudioDispatcher>()->gameSoundData = sounds;
        object->SetActive(true);
    }

    // The fixture owns the clips through unique_ptr, so a returned pointer stays valid while the
    // vector grows. The default length of 2 seconds is what the tests' ticks of 2.5 seconds
    // outlast.
    engine::AudioClip* Clip(const std::string& name, float length = 2.0F) {
        clips.push_back(std::make_unique<engine::AudioClip>(name));
        clips.back()->SetLength(length);
        return clips.back().get();
    }

    // The single variant is named after the key, so the record shows which key spoke. The default
    // limit of 0 lets every request past the counter.
    VoiceClip Line(Key key, float priority, int32_t triesLimit = 0) {
        VoiceClip line;
        line.eventKey = key;
        line.priority = priority;
        line.triesLimit = triesLimit;
        line.variantSounds.emplace_back(Clip(std::string(engine::EnumName(key))));
        return line;
    }

    // The locales go in before activation because the manager indexes its lines by pointer;
    // changing the vectors after that could leave those pointers dangling.
    VoiceManager* MakeManager(std::vector<VoiceLocale> locales) {
        engine::GameObject* object = engine::GameObject::Create("VoicePack");
        object->SetActive(false);
        auto* manager = object->AddComponent<VoiceManager>();
        manager->locales = std::move(locales);
        object->SetActive(true);
        return manager;
    }

    // The clips started since the record was cleared, in order, with their groups.
    static std::vector<std::string> Played() {
        // A source without a mixer group leaves nothing after the at sign, as in "ShellHit@".
        std::vector<std::string> played;
        for (const engine::AudioEvent& event : engine::AudioRecord::Events())
            if (event.kind == engine::AudioEvent::Kind::Play)
                played.push_back(event.clip + "@" + event.group);
        return played;
    }
    static std::vector<std::string> Stopped() {
        std::vector<std::string> stopped;
        for (const engine::AudioEvent& event : engine::AudioRecord::Events())
            if (event.kind == engine::AudioEvent::Kind::Stop)
                stopped.push_back(event.clip);
        return stopped;
    }

    // Declared first, so the engine exists before the other members are built and is destroyed
    // after them.
    engine::testing::TestEngine t;
    engine::testing::TempFolder file{"deepreign-voice-record"};
    // The player's volume setting is fixed at one half, which enters the expected volume of the
    // camera line below.
    core::HookSwap<decltype(Settings::battleSettingsSoundVolume)> soundVolume{
        Settings::battleSettingsSoundVolume, [] { return std::optional<float>(0.5F); }};
    GameSoundData* data = nullptr;
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    // By default no vehicle is crashing and there is no battle camera; a test that needs either
    // swaps the hook again in its own scope.
    core::HookSwap<decltype(VoiceManager::isMyVehicleCrashing)> crashing{VoiceManager::isMyVehicleCrashing,
                                                                         [] { return false; }};
    core::HookSwap<decltype(VoiceManager::battleCamera)> camera{VoiceManager::battleCamera,
                                                                [] { return nullptr; }};
};

// Priorities are 1 for ShellHit, 2 for EnemyKilled and 1 for GoodShot, whose limit of 3 shows
// whether a dropped request moves the counter.
TEST_F(VoiceManagerTest, AnEquallyOrMoreImportantLineInterruptsAndALesserOneIsDroppedButCounted) {
    MakeDispatcher(data);
    VoiceManager* manager =
        MakeManager({{Language::English,
                      {Line(Key::ShellHit, 1), Line(Key::EnemyKilled, 2), Line(Key::GoodShot, 1, 3)}}});
    engine::AudioRecord::Clear();

    VoiceManager::Play(Key::ShellHit, 0.5F);
    VoiceManager::Play(Key::EnemyKilled, 0.5F);
    EXPECT_EQ(Played(),
              (std::vector<std::string>{"ShellHit@Master/SFX/Voice", "EnemyKilled@Master/SFX/Voice"}));
    EXPECT_EQ(Stopped(), (std::vector<std::string>{"ShellHit"}));

    engine::AudioRecord::Clear();
    // Passes the counter as a first request, then loses to the running line because 1 is less than
    // 2.
    VoiceManager::Play(Key::GoodShot, 0.5F);
    EXPECT_TRUE(Played().empty()) << "the kill goes on";
    EXPECT_EQ(manager->Find(Key::GoodShot)->tries, 1) << "the dropped request still counted";

    // Its own priority equals that of the running line, and equal is enough to interrupt.
    VoiceManager::Play(Key::EnemyKilled, 0.5F);
    EXPECT_EQ(Played(), (std::vector<std::string>{"EnemyKilled@Master/SFX/Voice"}))
        << "a line restarts itself";
    EXPECT_EQ(manager->PreviousClip()->eventKey, Key::EnemyKilled);

    // Longer than the 2 second clip, so nothing is speaking and only GoodShot's counter can refuse
    // it. The dropped request was the first, so the next is the second and is skipped, and the one
    // after reaches 3 and plays.
    t.TickSeconds(2.5);
    engine::AudioRecord::Clear();
    VoiceManager::Play(Key::GoodShot, 0.5F);
    EXPECT_TRUE(Played().empty()) << "the second request of three is skipped";
    VoiceManager::Play(Key::GoodShot, 0.5F);
    EXPECT_EQ(Played(), (std::vector<std::string>{"GoodShot@Master/SFX/Voice"}));
}

// English is listed twice and German is empty, which covers merging locales of one language as
// well as a language with no lines.
TEST_F(VoiceManagerTest, OnlyTheProfileLanguagesLinesSpeakAndALaterLineOfAKeyReplacesTheEarlier) {
    MakeDispatcher(data);
    VoiceClip russian = Line(Key::ShellHit, 1);
    russian.variantSounds = {Clip("ShellHitRu")};
    VoiceClip replaced = Line(Key::GoodShot, 1);
    replaced.variantSounds = {Clip("GoodShotOld")};
    MakeManager({{Language::Russian, {russian}},
                 {Language::English, {replaced, Line(Key::ShellHit, 1)}},
                 {Language::English, {Line(Key::GoodShot, 1)}},
                 {Language::German, {}}});
    engine::AudioRecord::Clear();

    VoiceManager::Play(Key::ShellHit, 0.5F);
    t.TickSeconds(2.5);
    VoiceManager::Play(Key::GoodShot, 0.5F);
    t.TickSeconds(2.5);
    // The English locales have no line for this key, so the request passes without a sound.
    VoiceManager::Play(Key::EnemyKilled, 0.5F);
    // The language is looked up at each request, so changing the index takes effect on the same
    // manager without rebuilding it.
    ProfileInfo::languageIndex = static_cast<int32_t>(Language::German);
    VoiceManager::Play(Key::ShellHit, 0.5F);
    ProfileInfo::languageIndex = static_cast<int32_t>(Language::Russian);
    VoiceManager::Play(Key::ShellHit, 0.5F);
    EXPECT_EQ(Played(), (std::vector<std::string>{"ShellHit@Master/SFX/Voice", "GoodShot@Master/SFX/Voice",
                                                  "ShellHitRu@Master/SFX/Voice"}));
}

TEST_F(VoiceManagerTest,
       WithoutAVoiceGroupABattleLineFollowsTheCameraLouderAndNoCameraMeansNoLineAndNoPause) {
    // Sound data built in code, without a voice group, which sends the line down the camera path.
    GameSoundData noVoice("NoVoice");
    MakeDispatcher(&noVoice);
    VoiceClip line = Line(Key::ShellHit, 1);
    line.intervalLimitSeconds = 10;
    VoiceManager* manager = MakeManager({{Language::English, {line}}});
    // lastPlayedTime starts at 0, so with an interval of 10 an earlier request would be refused by
    // the pause. At 11 seconds the missing camera is the only reason for silence.
    t.TickSeconds(11);
    engine::AudioRecord::Clear();

    VoiceManager::Play(Key::ShellHit, 0.5F);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(manager->Find(Key::ShellHit)->lastPlayedTime, 0.0F) << "the pause did not start";

    engine::GameObject* battleCamera = engine::GameObject::Create("BattleCamera");
    battleCamera->transform()->SetPosition(engine::Vector3(3, 4, 5));
    core::HookSwap<decltype(VoiceManager::battleCamera)> seen{
        VoiceManager::battleCamera, [battleCamera] { return battleCamera->transform(); }};
    // Plays at once, although the interval is 10 seconds, because the request without a camera did
    // not start the pause.
    VoiceManager::Play(Key::ShellHit, 0.5F);
    ASSERT_EQ(Played(), (std::vector<std::string>{"ShellHit@"}));
    const engine::AudioEvent& played = engine::AudioRecord::Events().back();
    // Requested volume times the setting times the ratio: 0.5 * 0.5 * 2 = 0.5.
    EXPECT_FLOAT_EQ(played.volume, 0.5F * 0.5F * VoiceClip::DEFAULT_VOICE_VOLUME_RATIO);
    EXPECT_EQ(played.spatialBlend, 0.0F) << "heard flat, wherever the camera goes";
    EXPECT_TRUE(manager->Find(Key::ShellHit)->IsPlaying());
    manager->Find(Key::ShellHit)->Stop();
    EXPECT_FALSE(manager->Find(Key::ShellHit)->IsPlaying());
}

TEST_F(VoiceManagerTest, ABattleLineReachesAListenerThatCameAfterTheSoundService) {
    // Destroyed immediately, so no listener exists at the moment the dispatcher is made.
    engine::Object::DestroyImmediate(engine::FindObjectOfType<engine::AudioListener>()->gameObject());
    MakeDispatcher(data);
    engine::GameObject* battleCamera = engine::GameObject::Create("BattleCamera");
    // Far from the origin, so a line placed in space there could fade out; with a spatial blend of
    // 0 distance plays no part and some of it must be heard.
    battleCamera->transform()->SetPosition(engine::Vector3(300, 20, -250));
    battleCamera->AddComponent<engine::AudioListener>();
    MakeManager({{Language::English, {Line(Key::ShellHit, 1)}}});
    std::string error;
    ASSERT_TRUE(engine::AudioRecord::WriteTo(file.path().string() + "/sounds.jsonl", error)) << error;
    VoiceManager::Play(Key::ShellHit, 0.5F);
    engine::AudioRecord::StopWriting();
    const engine::AudioEvent& played = engine::AudioRecord::Events().back();
    EXPECT_EQ(played.group, "Master/SFX/Voice");
    EXPECT_EQ(played.spatialBlend, 0.0F);
    EXPECT_GT(played.heard, 0.0F);
}

TEST_F(VoiceManagerTest, WhileTheOwnVehicleCrashesOnlyTheCrashIsSaidAndWithoutAManagerNothing) {
    MakeDispatcher(data);
    // No manager exists yet; the request only has to return without failing.
    VoiceManager::Play(Key::Crashing, 0.5F);
    VoiceManager* manager =
        MakeManager({{Language::English, {Line(Key::ShellHit, 1), Line(Key::Crashing, 1)}}});
    // Replaces the fixture's hook, which reports no crash, for the rest of this test.
    core::HookSwap<decltype(VoiceManager::isMyVehicleCrashing)> crash{VoiceManager::isMyVehicleCrashing,
                                                                      [] { return true; }};
    engine::AudioRecord::Clear();
    VoiceManager::Play(Key::ShellHit, 0.5F);
    VoiceManager::Play(Key::Crashing, 0.5F);
    EXPECT_EQ(Played(), (std::vector<std::string>{"Crashing@Master/SFX/Voice"}));

    // Immediate destruction clears the instance slot before the next line reads it.
    engine::Object::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(VoiceManager::Instance(), nullptr);
    engine::AudioRecord::Clear();
    VoiceManager::Play(Key::Crashing, 0.5F);
    EXPECT_TRUE(Played().empty());
}

}  // namespace
