/*
 * Runs a real music box against a small bundle in a temporary folder and follows it through scene
 * changes. SetUp writes the bundle, starts the bundle manager and fixes the settings. A test then
 * builds a box with Make, changes scene with Enter and waits with Settle before it looks at the
 * source. Time moves only by the engine's ticks, so a track is ended by ticking past its length.
 * How often a track was started or asked for is counted in the captured log.
 */
#include "game/audio/MusicBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/HookSwap.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ProfileInfo.h"
#include "game/net/bundles/AssetBundleManager.h"

namespace {

using AssetBundles::AssetBundleManager;
using Json = nlohmann::ordered_json;

constexpr const char* Map = "scnb_dr_map_01";
constexpr const char* MapId = "1001";
constexpr const char* Hangar = "scnh_dr_standart";
constexpr const char* HangarId = "31";
constexpr double TrackSeconds = 2.0;

// The title's music bundle in the application package with tracks a, b and c of two seconds each, the
// battle tutorial done and the in-battle music at 0.5.
class MusicBoxTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::testing::TempFolder package{"deepreign-music"};
    core::HookSwap<decltype(MusicBox::battleSettingsMusicVolume)> battleVolume{
        MusicBox::battleSettingsMusicVolume, [] { return std::optional<float>(0.5F); }};
    std::unique_ptr<engine::Template> boxTemplate;

    void SetUp() override {
        // The folder has to be known and the manifest written before Initialize below, which is
        // then ticked until it is done.
        engine::Application::SetStreamingAssetsPath(package.path().string());
        auto* manager = engine::GameObject::Create("AssetBundleManager")->AddComponent<AssetBundleManager>();
        engine::di::Container container;
        manager->Inject(container);
        AssetBundleManager::SetSourceAssetBundleAbsoluteDirectory(package.path().string());
        HelpTools::SetInterfaceNameSource([] { return std::string("DeepReign"); });
        const Json bundle{
            {"name", "deepreign/music"}, {"hash", std::string(32, '1')}, {"dependencies", Json::array()}};
        package.Write("Android/Android/AssetBundleManifest.json", Json{{"bundles", {bundle}}}.dump());
        for (const std::string name : {"a", "b", "c"})
            package.Write("Android/deepreign/music/" + name + ".json",
                          Json{{"type", "AudioClip"}, {"fields", {{"length", TrackSeconds}}}}.dump());
        auto initialize = AssetBundleManager::Initialize();
        ASSERT_TRUE(t.TickUntil([&] { return initialize->IsDone(); }, 10));
        // Left undone, the tutorial would keep the hangar silent.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        // Differs from the 0.5 of the battle hook, so the volume shows which setting was used.
        engine::PlayerPrefs::SetFloat("MusicVolume", 0.3F);
        MiscTools::presentationRandom->Seed(7);
    }

    // A music box with the table, woken in the scene of that name.
    MusicBox* Make(const Json& table) { return Make(table.dump()); }
    // The box wakes in a loading scene, which has no music, so the test's own Enter is the change
    // that starts it. The table goes in as text, which lets a broken one reach the box's parser.
    MusicBox* Make(const std::string& table) {
        Enter("LoadingScene");
        const Json document{{"name", "MusicBox"},
                            {"components", {{{"type", "MusicBox"}, {"fields", {{"allTracksJson", table}}}}}}};
        boxTemplate = std::make_unique<engine::Template>("MusicBox", document.dump());
        engine::Instantiate(boxTemplate.get());
        return MusicBox::Instance();
    }
    static Json Table(const std::string& mapId, const std::string& mode,
                      const std::vector<std::string>& tracks) {
        return Json{{"10", {{mapId, {{"LoopMode", mode}, {"ListTracks", tracks}}}}}};
    }
    static void Enter(const std::string& scene) {
        engine::Scene* made = engine::SceneManager::GetSceneByName(scene);
        if (!made)
            made = engine::SceneManager::CreateScene(scene);
        engine::SceneManager::SetActiveScene(made);
    }
    // Until every load has answered and its answer has run.
    void Settle() {
        // A load not yet counted would let the wait end at once, hence the ticks before it.
        t.Tick(2);
        ASSERT_TRUE(t.TickUntil([] { return AssetBundleManager::InProgressOperationCount() == 0; }, 60));
        t.Tick(2);
    }
    static engine::AudioSource* Source() { return MusicBox::Instance()->audioSource(); }
    static std::string Clip() {
        const engine::AudioClip* clip = Source()->clip();
        return clip ? clip->name() : std::string();
    }
    int Lines(const std::string& fragment) const {
        int count = 0;
        for (const auto& line : log.Lines())
            count += line.message.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }
};

// The good table has two titles, of which "13" is empty but still counts. The miswritten key sits
// in "13", so "10" stays and one title is left; a bad map id in the only title, or broken JSON,
// leaves none.
TEST_F(MusicBoxTest, TheTableKeepsTheTitlesReadBeforeAFailureAndQuotesIt) {
    struct Case {
        const char* name;
        std::string table;
        size_t titles;
        bool error;
    };
    const std::vector<Case> cases{
        {"good", R"({"10": {"1001": {"LoopMode": "list", "ListTracks": ["a", 2]}}, "13": {}})", 2, false},
        {"key in another case", R"({"10": {"1001": {"LoopMode": 1}}, "13": {"1101": {"loopMode": 1}}})", 1,
         true},
        {"map id no number", R"({"10": {"map": {"LoopMode": 1}}})", 0, true},
        {"no json", R"({"10": )", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::LogCapture caught;
        MusicBox* box = Make(c.table);
        EXPECT_EQ(box->allTracks().size(), c.titles);
        EXPECT_EQ(caught.Contains(engine::LogType::Error,
                                  "Cant Deserialize tracks string " + c.table + "! Error = "),
                  c.error);
        // Frees the instance slot; otherwise the next box would be a second one and be destroyed
        // in Awake.
        engine::Object::DestroyImmediate(box->gameObject());
    }
    const MusicBox* box = Make(cases[0].table);
    const MusicBox::Entry& entry = box->allTracks().at(10).at(1001);
    EXPECT_EQ(entry.loopMode, MBLoopMode::List);
    EXPECT_EQ(entry.listTracks, (std::vector<std::string>{"a", "2"}));
}

TEST_F(MusicBoxTest, AListPlaysInTurnAndStartsOverAfterItsLast) {
    Make(Table(MapId, "List", {"a", "b", "c"}));
    Enter(Map);
    Settle();
    std::vector<std::string> played{Clip()};
    // Each round ends one track: the index goes to 1, to 2 and then to (2 + 1) % 3 = 0, which is a
    // again.
    for (int i = 0; i < 3; ++i) {
        t.TickSeconds(TrackSeconds + 0.1);
        Settle();
        ASSERT_TRUE(Source()->isPlaying());
        played.push_back(Clip());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"a", "b", "c", "a"}));
    EXPECT_FLOAT_EQ(Source()->volume(), 0.5F) << "a battle plays at the in-battle setting";
    EXPECT_TRUE(log.Contains("[MusicBox] b starts in scnb_dr_map_01"));
}

// With one track the draw repeats it, which takes the branch that restarts the source without a
// load. The 1.5 and 0.6 seconds go 0.1 past the end, so the time read afterwards is small.
TEST_F(MusicBoxTest, RandomOfOneTrackStartsItOverWhenItEnds) {
    Make(Table(MapId, "Random", {"a"}));
    Enter(Map);
    Settle();
    ASSERT_EQ(Clip(), "a");
    t.TickSeconds(TrackSeconds - 0.5);
    t.TickSeconds(0.6);
    Settle();
    EXPECT_TRUE(Source()->isPlaying());
    EXPECT_EQ(Clip(), "a");
    EXPECT_LT(Source()->time(), 0.5F) << "started over, not played on";
    EXPECT_FALSE(Source()->loop());
}

// No timer runs in this mode, so after three track lengths the clip still plays only because the
// source loops.
TEST_F(MusicBoxTest, SingleLoopsOneDrawnTrackUntilTheSceneChanges) {
    Make(Table(MapId, "single", {"a", "b"}));
    Enter(Map);
    Settle();
    const std::string drawn = Clip();
    ASSERT_TRUE(drawn == "a" || drawn == "b");
    for (int i = 0; i < 3; ++i) {
        t.TickSeconds(TrackSeconds + 0.1);
        Settle();
        EXPECT_EQ(Clip(), drawn);
        EXPECT_TRUE(Source()->isPlaying());
    }
    EXPECT_TRUE(Source()->loop());
}

TEST_F(MusicBoxTest, TheSliderAtNoughtStopsAndRaisedStartsTheSameClipFromItsBeginning) {
    Make(Table(MapId, "List", {"a", "b"}));
    Enter(Map);
    Settle();
    t.TickSeconds(1.0);
    ASSERT_GT(Source()->time(), 0.5F);
    MusicBox::Volume(0.0F);
    EXPECT_FALSE(Source()->isPlaying());
    EXPECT_EQ(Clip(), "a");
    // Play first puts the stored 0.3 on the ungrouped source, and Volume then replaces it with
    // 0.4.
    MusicBox::Volume(0.4F);
    EXPECT_TRUE(Source()->isPlaying());
    EXPECT_EQ(Clip(), "a");
    EXPECT_LT(Source()->time(), 0.1F);
    EXPECT_FLOAT_EQ(Source()->volume(), 0.4F);
}

TEST_F(MusicBoxTest, TheHangarStartsTheMusicOnceForItsSceneAndItsInitialisation) {
    Make(Table(HangarId, "List", {"a", "b"}));
    Enter(Hangar);
    Settle();
    ASSERT_EQ(Clip(), "a");
    EXPECT_FLOAT_EQ(Source()->volume(), 0.3F)
        << "the hangar plays at the stored setting before its page reads it";
    t.TickSeconds(1.0);
    // The scene change has set the flag that swallows this event, so the timer of a goes on. The
    // ticks add up to about 2.2 seconds: past the end of a at 2, but short of 3, where a timer
    // armed now would end.
    Dispatcher::Send<EventId::AfterHangarInit>();
    Settle();
    // A second start would have re-armed the end of a from here.
    t.TickSeconds(TrackSeconds - 1.0 + 0.2);
    Settle();
    EXPECT_EQ(Clip(), "b");
    EXPECT_EQ(Lines("[MusicBox] a starts"), 1);
}

// The scene change returns at the tutorial check before a list is read, but has already set
// alreadyStarted_, which then uses up the event. Neither asks for a track, so there is no clip.
TEST_F(MusicBoxTest, TheHangarStaysSilentWhileTheBattleTutorialIsDue) {
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    Make(Table(HangarId, "List", {"a"}));
    Enter(Hangar);
    Dispatcher::Send<EventId::AfterHangarInit>();
    Settle();
    EXPECT_EQ(Source()->clip(), nullptr);
}

TEST_F(MusicBoxTest, TheLoadingSceneStopsTheMusicAndKeepsItsClip) {
    Make(Table(MapId, "List", {"a", "b"}));
    Enter(Map);
    Settle();
    ASSERT_TRUE(Source()->isPlaying());
    Enter("LoadingScene");
    // As the loading driver does on every pass.
    engine::Resources::UnloadUnusedAssets();
    Settle();
    EXPECT_FALSE(Source()->isPlaying());
    EXPECT_EQ(Clip(), "a");
}

TEST_F(MusicBoxTest, ATrackAskedForBySceneThatWasLeftIsNotPlayedInTheNext) {
    Json table = Table(MapId, "List", {"a", "b"});
    table["10"][HangarId] = {{"LoopMode", "Random"}, {"ListTracks", {"c"}}};
    Make(table);
    // No Settle comes between the two, so c can still be loading when the second change raises the
    // scene count; its answer is then dropped.
    Enter(Hangar);
    Enter(Map);
    Settle();
    EXPECT_EQ(Clip(), "a");
    EXPECT_EQ(Lines("[MusicBox] c starts"), 0);
}

TEST_F(MusicBoxTest, ATrackThatDoesNotLoadIsPassedOverUntilNoneIsLeft) {
    struct Case {
        const char* mode;
        std::vector<std::string> tracks;
        const char* plays;
    };
    // x and y are not in the bundle. For the list of x and b, x fails, the new choice starts at
    // index 0 again, finds x marked and moves on to b.
    for (const Case& c : {Case{"List", {"x", "b"}, "b"}, Case{"Random", {"x", "y", "a"}, "a"},
                          Case{"Single", {"x", "c"}, "c"}, Case{"List", {"x", "y"}, ""}}) {
        SCOPED_TRACE(std::string(c.mode) + " of " + c.tracks.front() + ".." + c.tracks.back());
        log.Clear();
        Make(Table(MapId, c.mode, c.tracks));
        Enter(Map);
        // The next track is asked for only when a failure has answered, so one Settle may not
        // reach the end; five are enough for the longest case with its three tracks.
        for (int i = 0; i < 5; ++i)
            Settle();
        EXPECT_EQ(Clip(), c.plays);
        // At most one, not exactly one: the random draw may hit a before it asks for x.
        EXPECT_LE(Lines("Can't find track x in assets bundle DeepReign/Music!"), 1)
            << "asked for once at most";
        EXPECT_EQ(Lines("silent until the next scene"), *c.plays ? 0 : 1);
        engine::Object::DestroyImmediate(MusicBox::Instance()->gameObject());
    }
}

// The fixture makes no box by itself, so the static calls meet an empty slot and return early,
// without an error line.
TEST_F(MusicBoxTest, TheBattleControllersCallsDoNothingWithoutAMusicBox) {
    ASSERT_EQ(MusicBox::Instance(), nullptr);
    MusicBox::Play();
    MusicBox::Volume(0.5F);
    MusicBox::Stop();
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
