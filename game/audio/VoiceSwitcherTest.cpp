/*
 * Runs the voice switcher against a real bundle folder written to a temporary directory, and looks
 * at which packs end up in the scene. Package writes the manifest and the packs and starts the
 * bundle manager, MakeSwitcher enters a scene and wakes the switcher there, and PacksAfter lets
 * time and loads run before listing the packs by name. Settings changes are sent through the
 * dispatcher as events. The log shows whether a missing pack was reported.
 */
#include "game/audio/VoiceSwitcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/di/Container.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/VoiceManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/ProfileInfo.h"
#include "game/net/bundles/AssetBundleManager.h"

namespace {

using AssetBundles::AssetBundleManager;
using Json = nlohmann::ordered_json;
using Language = Localizer::LocalizationLanguage;

constexpr const char* Hangar = "scnh_dr_standart";
constexpr const char* Map = "scnb_dr_map_01";

// The title's voice bundle in the application package, English texts loaded, the player speaking English with
// voices on and the battle tutorial done.
class VoiceSwitcherTest : public ::testing::Test {
protected:
    // The text file is written before the Localizer is created, and its load is awaited here, so
    // that a reload does not stop at its wait for the localizer. The interface name leads to both
    // the "DR" in pack names and the "deepreign" folder of the bundle.
    void SetUp() override {
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt", "Ok = Ok\n");
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        ASSERT_TRUE(t.TickUntil([] { return Localizer::Loaded(); }, 60));
        ProfileInfo::languageIndex = static_cast<int32_t>(Language::English);
        ProfileInfo::isVoiceDisabled = false;
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        HelpTools::SetInterfaceNameSource([] { return std::string("DeepReign"); });
    }

    // The bundle holding these packs, each with an empty English locale.
    void Package(const std::vector<std::string>& packs) {
        engine::Application::SetStreamingAssetsPath(package.path().string());
        auto* manager = engine::GameObject::Create("AssetBundleManager")->AddComponent<AssetBundleManager>();
        engine::di::Container container;
        manager->Inject(container);
        AssetBundleManager::SetSourceAssetBundleAbsoluteDirectory(package.path().string());
        // The name has to equal the lower-case title plus "/voices", the key the switcher looks
        // the bundle up by.
        const Json bundle{
            {"name", "deepreign/voices"}, {"hash", std::string(32, '2')}, {"dependencies", Json::array()}};
        package.Write("Android/Android/AssetBundleManifest.json", Json{{"bundles", {bundle}}}.dump());
        for (const std::string& name : packs) {
            // A locale without clips is enough: the tests look for the manager itself and play no
            // line.
            const Json locale{{"language", static_cast<int>(Language::English)}, {"clips", Json::array()}};
            const Json document{
                {"name", name},
                {"components", {{{"type", "VoiceManager"}, {"fields", {{"locales", {locale}}}}}}}};
            package.Write("Android/deepreign/voices/" + name + ".json", document.dump());
        }
        auto initialize = AssetBundleManager::Initialize();
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(t.TickUntil([&] { return initialize->IsDone(); }, 10));
    }

    // Reuses a scene that already exists, so a test can enter the same one twice.
    static void Enter(const std::string& scene) {
        engine::Scene* made = engine::SceneManager::GetSceneByName(scene);
        if (!made)
            made = engine::SceneManager::CreateScene(scene);
        engine::SceneManager::SetActiveScene(made);
    }
    VoiceSwitcher* MakeSwitcher(const std::string& scene) {
        // The scene comes first because Awake checks the active scene at once and starts no reload
        // in the loading scene.
        Enter(scene);
        return engine::GameObject::Create("Voices")->AddComponent<VoiceSwitcher>();
    }
    // The packs in the scene after the loads have settled, by name.
    std::vector<std::string> PacksAfter(double seconds) {
        // Passes the reload's one second delay, so that its bundle operations have begun before
        // the next line waits for them to drain. With a shorter time there may be none, and that
        // wait ends at once.
        t.TickSeconds(seconds);
        t.TickUntil([] { return AssetBundleManager::InProgressOperationCount() == 0; }, 60);
        // A few frames for the coroutine to notice the loaded pack and instantiate it.
        t.Tick(3);
        std::vector<std::string> names;
        for (const VoiceManager* manager : engine::FindObjectsOfType<VoiceManager>(true))
            names.push_back(manager->gameObject()->name());
        return names;
    }

    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::testing::TempContent content;
    engine::testing::TempFolder package{"deepreign-voices"};
};

// The tutorial flag changes the name on the battle map only; both hangar cases expect the same
// pack.
TEST_F(VoiceSwitcherTest, APackIsNamedAfterTheSceneKindTheBattleTutorialTheTitleAndTheLanguage) {
    struct Case {
        const char* scene;
        bool tutorialDone;
        const char* pack;
    };
    const std::vector<Case> cases{
        {Map, false, "VoiceManagerBattleTutorialDR_English"},
        {Map, true, "VoiceManagerBattleDR_English"},
        {Hangar, false, "VoiceManagerHangarDR_English"},
        {Hangar, true, "VoiceManagerHangarDR_English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = c.tutorialDone;
        Enter(c.scene);
        EXPECT_EQ(VoiceSwitcher::PackName(), c.pack);
    }
    EXPECT_EQ(VoiceSwitcher::PackLanguage("VoiceManagerBattleDR_Russian"), Language::Russian);
    // The last part is present but names no language; the next name has no underscore at all. Both
    // give none.
    EXPECT_EQ(VoiceSwitcher::PackLanguage("VoiceManagerBattleDR_Klingon"), std::nullopt);
    EXPECT_EQ(VoiceSwitcher::PackLanguage("VoiceManager"), std::nullopt);
}

TEST_F(VoiceSwitcherTest, TheBattleTutorialsPackLoadsOnEntryAndTheManagerSaysSo) {
    // Both battle packs are in the bundle, so the tutorial one can only come from the name chosen,
    // not from a lack of others.
    Package({"VoiceManagerBattleTutorialDR_English", "VoiceManagerBattleDR_English"});
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    MakeSwitcher(Map);
    EXPECT_EQ(PacksAfter(1.5), (std::vector<std::string>{"VoiceManagerBattleTutorialDR_English(Clone)"}));
    ASSERT_NE(VoiceManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[VoiceManager] VoiceManagerBattleTutorialDR_English(Clone) speaks English"));
    bool available = false;
    // The switcher's reload has already listed the languages, so the answer comes inside the call
    // and no tick is needed.
    VoiceSwitcher::AvailabilityChecking([&](bool answer) { available = answer; });
    EXPECT_TRUE(available);
}

TEST_F(VoiceSwitcherTest, VoicesOffTakeThePackAwayAndOnBringItBackAfterASecond) {
    Package({"VoiceManagerBattleDR_English"});
    MakeSwitcher(Map);
    ASSERT_EQ(PacksAfter(1.5).size(), 1U);

    ProfileInfo::isVoiceDisabled = true;
    // The reload removes the old pack first and then finds voices disabled, so the scene is left
    // without one.
    Dispatcher::Send<EventId::SettingsSubmited>();
    EXPECT_TRUE(PacksAfter(2).empty());

    ProfileInfo::isVoiceDisabled = false;
    Dispatcher::Send<EventId::BattleSettingsSubmited>();
    // Half a second is inside the one second delay; with the further second below, 1.5 seconds
    // have passed and the pack is back.
    EXPECT_TRUE(PacksAfter(0.5).empty()) << "silent for at least a second";
    EXPECT_EQ(PacksAfter(1).size(), 1U);

    // Two reloads one frame apart: the second raises the generation, so the first stops at its
    // next check instead of adding a pack of its own.
    Dispatcher::Send<EventId::SettingsSubmited>();
    t.Tick(1);
    Dispatcher::Send<EventId::OnLanguageChange>();
    EXPECT_EQ(PacksAfter(2).size(), 1U) << "the newer reload alone instantiates its pack";
}

// Availability goes by language over the whole bundle and not by scene: the English hangar pack
// makes English available, yet the battle map's own pack is missing, so the load is tried and its
// failure logged.
TEST_F(VoiceSwitcherTest, NoPackForTheLanguageMeansNoToggleAndNoPackAndAMissingPackIsReported) {
    Package({"VoiceManagerBattleDR_Russian", "VoiceManagerHangarDR_English"});
    bool available = true;
    VoiceSwitcher::AvailabilityChecking([&](bool answer) { available = answer; });
    t.TickUntil([] { return AssetBundleManager::InProgressOperationCount() == 0; }, 60);
    t.Tick(2);
    EXPECT_TRUE(available) << "English has its hangar pack";

    ProfileInfo::languageIndex = static_cast<int32_t>(Language::English);
    MakeSwitcher(Map);
    EXPECT_TRUE(PacksAfter(1.5).empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "Can't instantiate VoiceManager prefab from bundle 'voices' with name "
                             "'VoiceManagerBattleDR_English'!"));
}

TEST_F(VoiceSwitcherTest, ALanguageWithoutPacksIsNotAvailable) {
    Package({"VoiceManagerBattleDR_Russian"});
    // Starts empty, so that an answer that never came cannot pass for false.
    std::optional<bool> available;
    VoiceSwitcher::AvailabilityChecking([&](bool answer) { available = answer; });
    t.TickUntil([&] { return available.has_value(); }, 60);
    EXPECT_EQ(available, false);
    MakeSwitcher(Map);
    EXPECT_TRUE(PacksAfter(1.5).empty());
    // The reload ends at the availability answer and never asks for the pack, so there is no
    // failed load to log.
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Can't instantiate VoiceManager"));
}

TEST_F(VoiceSwitcherTest, TheLoadingSceneLoadsNoPack) {
    Package({"VoiceManagerBattleDR_English"});
    // The update returns before it starts a coroutine, so the bundled pack stays unloaded.
    MakeSwitcher("LoadingScene");
    EXPECT_TRUE(PacksAfter(1.5).empty());
}

}  // namespace
