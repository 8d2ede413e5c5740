/*
 * Runs the start-up driver inside a test engine and checks where a pass stops, what it leaves
 * behind and what it reports. The fixture writes bundle files into a temporary package, replaces
 * the game's hooks with lambdas that record calls or read fixture flags, and fills the server's
 * catalogues by hand. A test then sets the flags, creates a driver with Pass and ticks the engine
 * until a page, a scene or a log line appears. Bundles must be added before the manifest is
 * written, and the flags must be set before the step that reads them. Further tests run single
 * loaders, the catalogue builder and the id parser without a whole pass.
 */
#include "game/services/Loading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/assets/Resources.h"
#include "engine/di/Container.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/UICamera.h"
#include "game/audio/MusicBox.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/BodykitData.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/net/bundles/AtlasesManager.h"
#include "game/net/loading/AdviceManager.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/services/AnalyticsObjects.h"
#include "game/services/DownloadNewerVersion.h"
#include "game/services/EULAInfoPage.h"
#include "game/ui/Localizer.h"
#include "game/ui/WaitingIndicator.h"

namespace {

using AssetBundles::AssetBundleManager;
using Json = nlohmann::ordered_json;

constexpr const char* kHangar = "scnh_dr_standart";

// Pads the number with zeros on the left to 32 characters, so Hash(7) is 31 zeros and a 7. The
// text of an int has at most 11 characters, so the subtraction cannot wrap.
std::string Hash(int n) {
    std::string text = std::to_string(n);
    return std::string(32 - text.size(), '0') + text;
}

// The data object is built from JSON text, so a test pattern goes through the same parsing
// constructor as any other document and carries just the two fields these tests depend on.
PatternData Pattern(int32_t id, int32_t position) {
    return PatternData(JsonPrefs(Json{{"id", id}, {"position", position}}.dump()));
}

using Target = DecorationsData::DecorationsTarget;

// Id and position are the parts that vary; the other fields are fixed values that fill out the
// document.
DecorationsData Decoration(int32_t id, int32_t position) {
    bool parseError = false;
    return DecorationsData(JsonPrefs(Json{
                               {"id", id},
                               {"position", position},
                               {"target", "Tank"},
                               {"type", "Flag"},
                               {"rarity", "Usual"},
                               {"special", false},
                               {"targetId",
                                ""}}.dump()),
                           parseError);
}

// List i holds the decorations of type i + 1.
std::string Collection(const std::string& target, const Json& lists) {
    // For the lists {{3, 2}, {1, 9}} this gives type 1 with 3 at index 0 and 2 at index 1, then
    // type 2 with 1 at index 0 and 9 at index 1.
    Json decorationLists = Json::array();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        Json items = Json::array();
        // The size is read while the argument is built, before the item is appended, so the first
        // item gets index 0.
        for (const Json& id : lists[i])
            items.push_back({{"id", id}, {"associatedIndex", items.size()}});
        decorationLists.push_back({{"decorationsType", i + 1}, {"decorationListItems", items}});
    }
    return Json{{"type", "DecorationCollectionData"},
                {"decorationsTarget", target},
                {"decorationLists", decorationLists}}
        .dump();
}

// Runs a loader by itself.
class Host : public engine::Script {};

// A loading scene's driver over bundles in a package folder of the test's own, with the title's splash and
// message box from the content, a localiser, and a profile save that answers at once.
class LoadingTest : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the other members and destroyed after them; the
    // log, the folder and the container all live within the engine's lifetime.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::testing::TempFolder package{"loading-package"};
    engine::di::Container container;
    // Manifest entries gathered by Bundle. They reach the disk when Pass or InitializeBundles
    // writes the manifest, so a bundle added after that is unknown to a manager that has already
    // read it.
    Json bundles = Json::array();
    // Read through the hook at the moment of asking, so a test can change it between two passes.
    bool firstEnter = true;
    bool saveSucceeds = true;
    // Counts the requests to save, refused ones included.
    int saves = 0;
    // The texts of the critical messages in the order they were shown; an empty list means that
    // start-up reported no failure.
    std::vector<std::string> critical;

    // Prepares a package and catalogues that are sufficient for a complete start, so that a test
    // has to change just the one thing it is about.
    void SetUp() override {
        engine::Application::SetStreamingAssetsPath(package.path().string());
        HelpTools::SetInterfaceNameSource([] { return std::string("DeepReign"); });
        Loading::hangarFirstEnter = [this] { return firstEnter; };
        Localizer::isBundlesLoaded = &Loading::IsBundlesLoaded;
        GameData::showCriticalMessage = [this](const std::string& text) { critical.push_back(text); };
        GameData::hideSplashWaitingIndicator = [] {};
        GameData::clearServerChoice = [] {};
        // The answer is given inside the call itself, so the outcome of the save is already known
        // when sendSave returns and no tick is needed for it.
        ProfileInfo::sendSave = [this](const std::string&, int64_t, int64_t) {
            ++saves;
            if (saveSucceeds)
                ProfileInfo::SaveSucceeded({});
            else
                ProfileInfo::SaveFailed({nullptr, {}, "refused"});
        };
        // The services must outlive the scene changes the tests cause, since a second pass goes on
        // using the same bundle manager.
        auto* services = engine::GameObject::Create("Services");
        engine::Object::DontDestroyOnLoad(services);
        auto* manager = services->AddComponent<AssetBundleManager>();
        // The factory is bound before the manager is injected, so it can already be resolved at
        // that point.
        AssetBundleManager::BindLoadLevelOperationFactory(container);
        container.Inject(*manager);
        container.BindInstance(manager);
        services->AddComponent<Localizer>();

        Bundle(
            "deepreign/other",
            {{"AtlasesManager.json",
              R"({"name": "AtlasesManager", "components": [{"type": "AtlasesManager"}]})"},
             {"Advices.json",
              R"({"name": "Advices", "components": [{"type": "AdviceManager", "fields": {"advices": [1]}}]})"}});
        Bundle("deepreign/patterns", {{"Pattern_1.json", R"({"type": "PatternEntity"})"}});
        Bundle("deepreign/decorations_cd", {{"Ship.json", Collection("Tank", {{1}})}});
        // The scene's bundle names 'other' as a dependency, which gives the manifest a dependency
        // link to follow.
        Bundle(std::string("deepreign/") + kHangar,
               {{std::string(kHangar) + ".scene.json", R"({"objects": [{"name": "Hangar"}]})"}},
               {"deepreign/other"});
        // Id 1 matches both Pattern_1 in the bundle and the single entry of the Tank collection,
        // so the server's catalogues and the bundles agree by default.
        GameData::patternInfos->insert_or_assign(1, Pattern(1, 1));
        GameData::decorationInfos->insert_or_assign(1, Decoration(1, 1));
    }
    // These hooks are static and several capture the fixture, so they have to be emptied before it
    // is destroyed; otherwise a later call would reach a dead object.
    void TearDown() override {
        Loading::hangarFirstEnter = nullptr;
        Localizer::isBundlesLoaded = nullptr;
        GameData::showCriticalMessage = nullptr;
        GameData::hideSplashWaitingIndicator = nullptr;
        GameData::clearServerChoice = nullptr;
        ProfileInfo::sendSave = nullptr;
    }

    // A bundle listed in the manifest with its files (none: listed but missing from the package).
    void Bundle(const std::string& name, std::vector<std::pair<std::string, std::string>> files,
                std::vector<std::string> dependencies = {}) {
        // The hash comes from the number of entries before this one is added: the first bundle
        // gets 1, the second 2. After bundles.clear() the count starts at 1 again, while files
        // already written stay in the package but are no longer listed.
        bundles.push_back({{"name", name},
                           {"hash", Hash(static_cast<int>(bundles.size()) + 1)},
                           {"dependencies", dependencies}});
        // The files are written at once, unlike the manifest entry.
        for (const auto& [file, text] : files)
            package.Write("Android/" + name + "/" + file, text);
    }

    // A pass of the loading scene: a new driver in the active scene, injected as its context would.
    Loading* Pass() {
        package.Write("Android/Android/AssetBundleManifest.json", Json{{"bundles", bundles}}.dump());
        // The driver joins whatever scene is active. Pass does not tick, so a caller can still
        // alter the package or the flags before the engine moves on.
        auto* object = engine::GameObject::Create("Loading");
        object->AddComponent<engine::ui::UICamera>();
        auto* loading = object->AddComponent<Loading>();
        // No scene document fills these references here, so they are set by hand before the first
        // tick.
        loading->musicBoxPrefab = engine::Resources::LoadTemplate("DeepReign/Other/MusicBox");
        loading->appsFlyerPrefab = engine::Resources::LoadTemplate("DeepReign/Other/AppsFlyer");
        container.Inject(*loading);
        return loading;
    }

    // The manager set up as the driver does it, for a loader run by itself.
    void InitializeBundles() {
        package.Write("Android/Android/AssetBundleManifest.json", Json{{"bundles", bundles}}.dump());
        // The source directory has to be set before Initialize, which looks for the manifest under
        // it.
        AssetBundleManager::SetSourceAssetBundleAbsoluteDirectory(package.path().string());
        auto initialize = AssetBundleManager::Initialize();
        // A failed ASSERT leaves just this helper, which must therefore return void; the calling
        // test sees the failure recorded but is not itself left.
        ASSERT_TRUE(t.TickUntil([&] { return initialize->IsDone(); }, 10));
    }

    // Without an active scene the name is empty, so a comparison with a scene name is simply false
    // and no null pointer is followed.
    static std::string ActiveScene() {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    static EULAInfoPage* Page() { return engine::FindObjectOfType<EULAInfoPage>(); }
    // The bound turns a pass that gets stuck into a failed assertion instead of a test that runs
    // for ever.
    bool TickUntilPage() {
        return t.TickUntil([] { return Page() != nullptr; }, 200);
    }
    bool TickUntilHangar() {
        return t.TickUntil([] { return ActiveScene() == kHangar; }, 200);
    }
    // Counts matching lines, not occurrences: a line that holds the fragment twice adds one.
    int Lines(std::string_view fragment) const {
        int count = 0;
        for (const auto& line : log.Lines())
            count += line.message.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }
    // The first start up to the hangar, the agreement accepted on the way.
    void FirstStart() {
        // With the server's data already in, the pass does not wait for it. The page has to appear
        // before the agreement is accepted, so the helper relies on the agreement being open when
        // it is called.
        GameData::SetServerDataReceived(true);
        Pass();
        ASSERT_TRUE(TickUntilPage()) << log.Text();
        ProfileInfo::EULA = true;
        ASSERT_TRUE(TickUntilHangar()) << log.Text();
    }
};

// Goes through the start in three stages, each held back by a flag the test sets: bundles and
// services without the server's data, then the save and catalogues up to the agreement page, then
// the hangar.
TEST_F(LoadingTest, TheFirstStartWaitsForTheServerSavesCountsAsksForTheAgreementAndLoadsTheHangar) {
    ProfileInfo::EULA = false;
    Pass();
    // Gives the pass time to do what does not depend on the server, so the checks below show both
    // what is ready and what is still held back.
    t.Tick(30);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting)
        << "the screen may sleep again once the bundles are in";
    EXPECT_TRUE(Loading::IsBundlesLoaded());
    ASSERT_NE(HalvoSplashScreen::Instance(), nullptr);
    EXPECT_TRUE(HalvoSplashScreen::IsShowed());
    ASSERT_NE(MessageBox::Instance(), nullptr);
    EXPECT_EQ(MessageBox::Instance()->transform()->parent(), HalvoSplashScreen::Instance()->transform());
    EXPECT_NE(AtlasesManager::Instance(), nullptr);
    EXPECT_NE(AdviceManager::Instance(), nullptr);
    EXPECT_NE(MusicBox::Instance(), nullptr);
    EXPECT_NE(AppsFlyerImpl::Instance(), nullptr);
    EXPECT_FALSE(DevToDevWrapper::InstanceIsNull());
    EXPECT_EQ(saves, 0) << "nothing is saved before the server's options are in";
    // Patterns are matched against the server's list, so their loading must not have begun yet.
    EXPECT_FALSE(log.Contains("[PatternStorage]"));

    GameData::SetServerDataReceived(true);
    ASSERT_TRUE(TickUntilPage()) << log.Text();
    // One save was sent and answered with success, and that is what raises the launch count from 0
    // to 1.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ProfileInfo::launchesCount, 1);
    EXPECT_TRUE(log.Contains("[PatternStorage] Loaded 1 patterns"));
    ASSERT_EQ(GameData::decorationSortedByPosition->size(), 1u);
    EXPECT_FALSE(HalvoSplashScreen::IsShowed()) << "the agreement is not covered";
    // The page is already up here; the extra ticks show that the driver really holds at it and was
    // not just one step short of the hangar.
    t.Tick(20);
    EXPECT_NE(ActiveScene(), kHangar) << "the hangar waits for the agreement";

    ProfileInfo::EULA = true;
    ASSERT_TRUE(TickUntilHangar()) << log.Text();
    EXPECT_TRUE(HalvoSplashScreen::IsShowed()) << "the splash covers the scene change";
    // The driver is not kept across scenes, so a missing instance shows that the loading scene was
    // replaced.
    EXPECT_EQ(Loading::Instance(), nullptr) << "the loading scene has gone with its driver";
    EXPECT_TRUE(critical.empty());
}

TEST_F(LoadingTest, ALaterPassSkipsTheFirstStartButAsksAgainForAnAgreementTheServerCleared) {
    FirstStart();
    // The pointers are kept for comparison: equal ones after the second pass prove that the
    // managers were reused, not destroyed and made again.
    const auto kept = std::make_pair(AtlasesManager::Instance(), AdviceManager::Instance());
    firstEnter = false;
    // The second pass gets to the agreement page with this flag still false, so a later pass does
    // not wait for it as the first start does.
    GameData::SetServerDataReceived(false);
    ProfileInfo::EULA = false;
    Pass();
    ASSERT_TRUE(TickUntilPage()) << log.Text();
    EXPECT_EQ(saves, 1) << "no second save";
    EXPECT_EQ(ProfileInfo::launchesCount, 1) << "no second launch";
    // The log covers both passes, so a count of one means that the second pass wrote no such line.
    EXPECT_EQ(Lines("Assets Bundles URL: "), 1) << "the bundles are set up once per process";
    EXPECT_EQ(Lines("[PatternStorage] Load patterns from bundle"), 1);
    EXPECT_EQ(std::make_pair(AtlasesManager::Instance(), AdviceManager::Instance()), kept)
        << "made once, kept across scenes";
    // On the first start the setting is back to the system's once the bundles are in; on a later
    // pass it is still NeverSleep at the agreement page.
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);

    ProfileInfo::EULA = true;
    ASSERT_TRUE(TickUntilHangar()) << log.Text();
    EXPECT_TRUE(critical.empty());
}

TEST_F(LoadingTest, TheHangarAfterABattleWaitsUntilTheBattlesEndIsAnsweredOrGivenUp) {
    FirstStart();
    auto* managerObject = engine::GameObject::Create("HTTP Manager");
    // The HTTP manager has to survive the scene change, because the driver consults its reporter.
    engine::Object::DontDestroyOnLoad(managerObject);
    managerObject->AddComponent<Http::Manager>();
    Http::BattleServer* reporter = Http::Manager::BattleServer();
    ASSERT_NE(reporter, nullptr);
    // Set before the pass, so the driver finds the battle's end still open when it gets there.
    reporter->SetIsWaitingForBattleEnd(true);
    firstEnter = false;
    Pass();
    // Long enough for an unhindered pass to finish, so a driver that is still present means that
    // it is waiting.
    t.Tick(120);
    EXPECT_NE(Loading::Instance(), nullptr) << "no hangar while the end is awaited";

    reporter->SetIsWaitingForBattleEnd(false);
    // The active scene is already the hangar left by FirstStart, so its name would prove nothing
    // here. The driver's disappearance shows that the scene was really loaded again.
    ASSERT_TRUE(t.TickUntil([] { return Loading::Instance() == nullptr; }, 200)) << log.Text();
    EXPECT_EQ(ActiveScene(), kHangar);
}

TEST_F(LoadingTest, AForcedUpdateShowsTheWindowAndStopsBeforeTheCatalogues) {
    // The window is bound to the container before Pass injects the driver, so that the driver can
    // be given it.
    auto* window = engine::GameObject::Create("Update")->AddComponent<DownloadNewerVersion>();
    container.BindInstance(window);
    ProfileInfo::SetImportantUpdate(true);
    GameData::SetServerDataReceived(true);
    Pass();
    t.Tick(100);
    // Splash and waiting indicator both have to be down, or they would cover the update window.
    EXPECT_FALSE(HalvoSplashScreen::IsShowed());
    EXPECT_FALSE(HalvoSplashScreen::GetWaitingIndicator()->IsShowed());
    EXPECT_FALSE(log.Contains("[PatternStorage]"));
    // The server's data is in, yet there is no save and no agreement page: the forced update ends
    // the pass ahead of both.
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(Page(), nullptr);
    EXPECT_NE(Loading::Instance(), nullptr) << "no scene is loaded";
}

TEST_F(LoadingTest, AFailedSaveIsTheServerDataErrorAndCountsNoLaunch) {
    saveSucceeds = false;
    GameData::SetServerDataReceived(true);
    Pass();
    t.Tick(100);
    EXPECT_EQ(saves, 1);
    // Comparing the whole list also proves that the message was shown exactly once.
    EXPECT_EQ(critical, std::vector<std::string>{"Server data error"});
    // The count is raised after a successful answer, so a refused save leaves it at 0.
    EXPECT_EQ(ProfileInfo::launchesCount, 0);
    EXPECT_EQ(Page(), nullptr);
    EXPECT_NE(Loading::Instance(), nullptr);
}

// One way to break start-up and the text it must lead to. The name becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores. A plain function
// pointer is enough for spoil because the lambdas capture nothing.
struct Failure {
    const char* name;
    void (*spoil)(engine::testing::TempFolder& package);
    const char* message;
};

// LoadingTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LoadingFailureTest : public LoadingTest, public ::testing::WithParamInterface<Failure> {};

// Each of these used to end the pass silently, leaving the splash up for good.
TEST_P(LoadingFailureTest, AnErrorOnTheWayEndsStartUpWithACriticalMessageInsteadOfAnEndlessSplash) {
    // With the agreement accepted and the server's data in, nothing else holds the pass, so it
    // gets as far as the spoiled step, even when that is the hangar itself.
    ProfileInfo::EULA = true;
    GameData::SetServerDataReceived(true);
    Loading* loading = Pass();
    // Has to follow Pass, which writes the manifest and would put back the one the first case
    // deletes, and has to precede the first tick.
    GetParam().spoil(package);
    t.Tick(100);
    // Exactly one message is required, and the assertion also protects the index below.
    ASSERT_EQ(critical.size(), 1u) << log.Text();
    EXPECT_EQ(critical[0], std::string("The game could not start: ") + GetParam().message);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[Loading] The start-up stopped: "));
    // The same driver is still there, so no scene change took place after the error.
    EXPECT_EQ(Loading::Instance(), loading);
}

INSTANTIATE_TEST_SUITE_P(
    Loading, LoadingFailureTest,
    ::testing::Values(Failure{"NoManifest",
                              [](engine::testing::TempFolder& package) {
                                  std::filesystem::remove(package.path() /
                                                          "Android/Android/AssetBundleManifest.json");
                              },
                              "the bundle manifest could not be read"},
                      Failure{"NoAtlasManager",
                              [](engine::testing::TempFolder& package) {
                                  // The bundle is still listed and its other file remains, so the
                                  // failure comes from the missing asset and not from a missing
                                  // bundle.
                                  std::filesystem::remove(package.path() /
                                                          "Android/deepreign/other/AtlasesManager.json");
                              },
                              "the atlas manager is missing from the bundle 'other'"},
                      Failure{"NoHangarScene",
                              [](engine::testing::TempFolder& package) {
                                  // Just the scene document goes. The earlier steps still succeed,
                                  // and the error arises at the last one.
                                  std::filesystem::remove(package.path() / "Android/deepreign" / kHangar /
                                                          (std::string(kHangar) + ".scene.json"));
                              },
                              "the scene 'scnh_dr_standart' did not load"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST_F(LoadingTest, SceneRequestsKeepThePlayedMapAndHandTheirBindingsToOneLoadOnly) {
    // Added before FirstStart, because the bundles are set up once per process and a later
    // manifest entry would not be seen.
    Bundle("deepreign/scnb_dr_map_01", {{"scnb_dr_map_01.scene.json", R"({"objects": [{"name": "Map"}]})"}});
    FirstStart();
    // Supplies the loading scene as an empty document and declines other names by returning false.
    // As the document holds no driver, the test calls Pass after each arrival in that scene.
    const int source = engine::SceneManager::AddSource([](const std::string& name, std::string& document) {
        if (name != Loading::LOADING_SCENE)
            return false;
        document = R"({"objects": []})";
        return true;
    });
    // The binding function does nothing; the test is concerned with whether it is handed over, and
    // to which scene.
    Loading::LoadScene("scnb_dr_map_01", [](engine::di::Container&) {});
    EXPECT_EQ(Loading::SceneToLoad(), "scnb_dr_map_01");
    ASSERT_TRUE(t.TickUntil([] { return ActiveScene() == Loading::LOADING_SCENE; }, 20));
    firstEnter = false;
    Pass();
    ASSERT_TRUE(t.TickUntil([] { return ActiveScene() == "scnb_dr_map_01"; }, 200)) << log.Text();
    EXPECT_TRUE(Loading::SceneToLoad().empty()) << "cleared once the map is in";
    // Asking also takes the bindings away, so this stands for the map's own start collecting them.
    EXPECT_TRUE(engine::di::SceneLoader::TakeExtraBindings("scnb_dr_map_01")) << "the map got them";

    Loading::LoadScene(kHangar, {});
    // Checked before any tick, so the played map is recorded with the request itself and not when
    // the scene changes.
    EXPECT_EQ(Loading::PreviousScene(), "scnb_dr_map_01") << "the hangar after a battle names the map played";
    ASSERT_TRUE(t.TickUntil([] { return ActiveScene() == Loading::LOADING_SCENE; }, 20));
    Loading* loading = Pass();
    t.Tick();
    // The loading scene is active already. The same driver two ticks later shows that the request
    // was ignored, and the hangar asked for earlier is still what gets loaded.
    Loading::GotoLoadingScene();
    t.Tick(2);
    EXPECT_EQ(Loading::Instance(), loading) << "the loading scene does not reload itself";
    ASSERT_TRUE(TickUntilHangar()) << log.Text();
    EXPECT_FALSE(engine::di::SceneLoader::TakeExtraBindings(kHangar));

    Loading::LoadScene("scnb_dr_map_01", [](engine::di::Container&) {});
    ASSERT_TRUE(t.TickUntil([] { return ActiveScene() == Loading::LOADING_SCENE; }, 20));
    Pass();
    ASSERT_TRUE(t.TickUntil([] { return ActiveScene() == "scnb_dr_map_01"; }, 200)) << log.Text();
    // Collects the map's bindings by hand, as on the first visit, before the return that must not
    // pass them on.
    engine::di::SceneLoader::TakeExtraBindings("scnb_dr_map_01");
    Loading::GotoLoadingScene();
    ASSERT_TRUE(t.TickUntil([] { return ActiveScene() == Loading::LOADING_SCENE; }, 20));
    Pass();
    ASSERT_TRUE(TickUntilHangar()) << "a plain return loads the hangar, not the last map";
    EXPECT_FALSE(engine::di::SceneLoader::TakeExtraBindings(kHangar)) << "the map's bindings were used up";
    // The source is registered with the scene manager and not with the fixture, so it is removed
    // explicitly.
    engine::SceneManager::RemoveSource(source);
    EXPECT_TRUE(critical.empty());
}

TEST(AbstractBodyKitEntity, TheIdIsTheRunOfDigitsAtTheVeryEndOfTheName) {
    // In 'x12y3' the final run is 3 and the earlier 12 is ignored; 'camo007' loses its leading
    // zeros; 'Pattern_12a' ends in a letter and has no id. 99999999999 does not fit in 32 bits and
    // yields no id instead of a wrapped number.
    const struct {
        const char* name;
        std::optional<int32_t> id;
    } cases[] = {
        {"Pattern_11", 11},
        {"camo007", 7},
        {"x12y3", 3},
        {"42", 42},
        {"Pattern", std::nullopt},
        {"Pattern_12a", std::nullopt},
        {"", std::nullopt},
        {"Pattern_99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        PatternEntity entity;
        entity.name = c.name;
        EXPECT_EQ(entity.ParsedId(), c.id) << c.name;
    }
}

TEST_F(LoadingTest, PatternsComeInByTheirNamesIdsThatTheServerKnowsSortedByPositionInBundleOrder) {
    // Drops the default id 1, leaving 3 and 9 at position 5 and 7 at position 2.
    GameData::patternInfos->clear();
    GameData::patternInfos->insert_or_assign(3, Pattern(3, 5));
    GameData::patternInfos->insert_or_assign(7, Pattern(7, 2));
    GameData::patternInfos->insert_or_assign(9, Pattern(9, 5));
    bundles.clear();
    // Of the six files three are accepted. 'nodigits' has no id, 5 is not in the server's list,
    // and the one ending in 8 is not a pattern at all and is passed over without an error.
    Bundle(
        "deepreign/patterns",
        {{"a_3.json",
          R"({"type": "PatternEntity", "texturePath": {"assetPath": "Masks/a_3.png"}, "colors": [{"propertyKey": "_Color1", "color": [1, 0, 0]}]})"},
         {"b_7.json", R"({"type": "PatternEntity"})"},
         {"c_9.json", R"({"type": "PatternEntity"})"},
         {"nodigits.json", R"({"type": "PatternEntity"})"},
         {"d_5.json", R"({"type": "PatternEntity"})"},
         {"e_8.json", R"({"type": "DecorationEntity"})"}});
    InitializeBundles();
    // A coroutine needs a script to run on, and the bare host provides it without starting the
    // driver.
    engine::GameObject::Create("Host")->AddComponent<Host>()->StartCoroutine(
        Loading::LoadPatternEntitiesFromBundles());
    ASSERT_TRUE(t.TickUntil([&] { return log.Contains("[PatternStorage] Loaded "); }, 20));

    EXPECT_TRUE(log.Contains("[PatternStorage] Loaded 3 patterns")) << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "cant parse id of pattern from bundles: nodigits"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "GameData.patternInfos doesnt contain pattern with id <5>. Skip it!"));
    EXPECT_FALSE(log.Contains("<8>")) << "assets of another type are not patterns";
    std::vector<int32_t> sorted;
    for (const PatternData* pattern : GameData::patternsSortedByPosition)
        sorted.push_back(pattern->Id());
    // Position 2 puts 7 first; 3 and 9 share position 5 and stay in the order of a_3 and c_9.
    EXPECT_EQ(sorted, (std::vector<int32_t>{7, 3, 9})) << "equal positions keep the bundle's order";
    ASSERT_TRUE(GameData::patternEntities->contains(3));
    EXPECT_EQ(GameData::patternEntities->find(3)->second.Id, 3);
    // Each accepted pattern gets an entry, including the two whose documents have neither texture
    // nor colours.
    ASSERT_EQ(GameData::patternTextureParams->size(), 3u);
    EXPECT_EQ(GameData::patternTextureParams->find(3)->second.PropertyKeysToColors.size(), 1u);
}

TEST(LoadingDecorations, TheCatalogueListsKnownCollectionDecorationsOnceByPositionAndReportsWhatDisagrees) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    // The server's side: 2 at position 1, 4 at position 2, and both 1 and 3 at position 3.
    for (auto [id, position] : {std::pair{1, 3}, {2, 1}, {3, 3}, {4, 2}})
        GameData::decorationInfos->insert_or_assign(id, Decoration(id, position));
    // The bundles' side: Tank holds 3, 2, 1 and 9, Crew holds 2 again. So 2 is a duplicate, 9 is
    // unknown to the server, and 4 is in no collection.
    for (auto [target, lists] : {std::pair<std::string, Json>{"Tank", {{3, 2}, {1, 9}}}, {"Crew", {{2}}}}) {
        auto collection = DecorationCollectionData::FromDocument(target, Collection(target, lists));
        ASSERT_TRUE(collection);
        GameData::decorationCollectionData->insert_or_assign(collection->decorationsTarget,
                                                             std::move(*collection));
    }
    Loading::BuildDecorationCatalogue();

    std::vector<int32_t> sorted;
    for (const DecorationsData* decoration : GameData::decorationSortedByPosition)
        sorted.push_back(decoration->Id());
    EXPECT_EQ(sorted, (std::vector<int32_t>{2, 3, 1})) << "2 once; 3 before 1 at the same position";
    // The line break after the entry is part of the expected text, so an id that differs would not
    // match.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "occur several times:</color>\n    id=2 count=2\n"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "'GameData.decorationCollectionData':</color>\n    4\n"))
        << "the server's decoration no collection holds";
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "'GameData.decorationInfos':</color>\n    9\n"))
        << "the bundles' decoration the server does not know";
    // One error for each kind of disagreement, and nothing beyond those three.
    EXPECT_EQ(log.Errors(), 3);
}

TEST_F(LoadingTest, CollectionsAddToTheCatalogueTheLaterOfOneTargetWinning) {
    // Put in before the load and absent from the bundle, so it can remain only if the loader
    // leaves existing entries alone.
    GameData::decorationCollectionData->insert_or_assign(
        Target::Crew, *DecorationCollectionData::FromDocument("Crew", Collection("Crew", {{5}})));
    bundles.clear();
    // Both files are for Tank. The second replaces the first as a whole, so the result is 2 and 3
    // and not 1, 2 and 3.
    Bundle("deepreign/decorations_cd",
           {{"a.json", Collection("Tank", {{1}})}, {"b.json", Collection("Tank", {{2, 3}})}});
    InitializeBundles();
    engine::GameObject::Create("Host")->AddComponent<Host>()->StartCoroutine(
        Loading::LoadDecorationCDFromBundles());
    ASSERT_TRUE(t.TickUntil([&] { return log.Contains("[DecorationStorage] Loaded "); }, 20));

    EXPECT_TRUE(log.Contains("[DecorationStorage] Loaded 2 decorations collection data"));
    ASSERT_TRUE(GameData::decorationCollectionData->contains(Target::Tank));
    EXPECT_EQ(GameData::decorationCollectionData->find(Target::Tank)->second.GetIds(),
              (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(GameData::decorationCollectionData->contains(Target::Crew))
        << "the map is added to, not replaced";
}

TEST_F(LoadingTest, TheDownloadAgreementSpeaksTheInterfacesLanguage) {
    // The size is handed over as text and appears unchanged, so '3.5' keeps its point in the
    // German sentence too.
    EXPECT_EQ(Loading::GetBundlesDownloadAgreementText("12"),
              "To start the game you need to download additional 12 Mb");
    Localizer::SetLanguage(Localizer::LocalizationLanguage::German);
    EXPECT_EQ(Loading::GetBundlesDownloadAgreementText("3.5"),
              "Um das Spiel starten zu können, müssen zusätzlich 3.5 MB heruntergeladen werden");
}

}  // namespace
