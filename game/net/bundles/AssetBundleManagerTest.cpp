/*
 * Drives AssetBundleManager against a real folder of small files, so each test goes through
 * manifest lookup, loading, reference counting and unloading. A test first lists its bundles with
 * the fixture's Bundle, then calls Initialize, which writes the manifest from that list and loads
 * it, and only then makes requests. Requests advance as the test engine ticks, so a test either
 * ticks until an operation is done or ticks a fixed number of times and looks at what arrived.
 * Done says nothing of success: failures are read from null assets and from the captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/core/tools/HelpTools.h"
#include "game/net/bundles/AssetBundleManager.h"

namespace {

using AssetBundles::AssetBundleManager;
using AssetBundles::LogMode;
using engine::AssetType;
using engine::Template;
using engine::TextAsset;
using Json = nlohmann::ordered_json;

// Left-pads the number with zeros to 32 characters: 12 gives 30 zeros and then "12". An int has at
// most 11 characters in decimal, so the subtraction cannot wrap around.
std::string Hash(int n) {
    std::string text = std::to_string(n);
    return std::string(32 - text.size(), '0') + text;
}

// Bundles in the application package: a streaming-assets folder with the platform folder "Android", the
// manifest bundle and one folder per bundle; the manager on an object of its own, injected.
class AssetBundleManagerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the engine outlives the log capture, the folder
    // and the container declared after it.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::testing::TempFolder package{"deepreign-package"};
    engine::di::Container container;
    Json bundles = Json::array();

    void SetUp() override {
        engine::Application::SetStreamingAssetsPath(package.path().string());
        // Kept across scenes, as the project context keeps it.
        auto* object = engine::GameObject::Create("AssetBundleManager");
        // The level test loads a scene non-additively while the manager must go on polling that
        // very operation.
        engine::Object::DontDestroyOnLoad(object);
        auto* manager = object->AddComponent<AssetBundleManager>();
        // Must come before Inject: an instance whose container gave it no factory answers
        // LoadLevelAsync with null.
        AssetBundleManager::BindLoadLevelOperationFactory(container);
        manager->Inject(container);
        AssetBundleManager::SetSourceAssetBundleAbsoluteDirectory(package.path().string());
        // The title's name for the forms that put the title's folder in front of the bundle name:
        // with it set, a request for "other" reads the bundle listed as "deepreign/other".
        HelpTools::SetInterfaceNameSource([] { return std::string("DeepReign"); });
    }

    // A bundle listed in the manifest, with its files (none: listed but missing from the package).
    void Bundle(const std::string& name, std::vector<std::pair<std::string, std::string>> files,
                std::vector<std::string> dependencies = {}, const std::string& variant = {}) {
        // The hash number is taken before the entry is pushed, so the first bundle gets 1, the
        // second 2, and no two entries of one test share a hash.
        Json entry{{"name", name},
                   {"hash", Hash(static_cast<int>(bundles.size()) + 1)},
                   {"dependencies", dependencies}};
        // A bundle without a variant has no "variant" key at all, rather than an empty one.
        if (!variant.empty())
            entry["variant"] = variant;
        bundles.push_back(entry);
        // Variants of one bundle share the manifest name but not the folder: "deepreign/textures"
        // with "hd" is written under "deepreign/textures.hd".
        const std::string folder = variant.empty() ? name : name + "." + variant;
        // With no files the loop writes nothing, so the folder never comes to exist and loading
        // the bundle fails although the manifest lists it.
        for (const auto& [file, text] : files)
            package.Write("Android/" + folder + "/" + file, text);
    }

    // Call it after the last Bundle: the list is written out here, and a bundle added later would
    // not be in the manifest. It returns void because the ASSERT macros require that, and a failed
    // one leaves only this helper, not the test that called it.
    void Initialize() {
        package.Write("Android/Android/AssetBundleManifest.json", Json{{"bundles", bundles}}.dump());
        auto operation = AssetBundleManager::Initialize();
        ASSERT_TRUE(t.TickUntil([&] { return operation->IsDone(); }, 10));
        // A manifest that failed to load also ends its operation, so being done is not enough.
        ASSERT_NE(AssetBundleManager::AssetBundleManifestObject(), nullptr) << log.Text();
    }

    // Takes asset, all-assets and level operations alike, since it only needs IsDone. It returns
    // the result instead of asserting, so that the caller's ASSERT_TRUE stops the test itself.
    template <class Operation>
    bool Finish(const Operation& operation) {
        return t.TickUntil([&] { return operation->IsDone(); }, 20);
    }

    // Gives 0 for a bundle that is not loaded, and also while one of its dependencies is missing
    // or failed, because the lookup answers null then too. The error text is dropped.
    static int References(const std::string& name) {
        std::string error;
        auto* bundle = AssetBundleManager::GetLoadedAssetBundle(name, error);
        return bundle ? bundle->m_ReferencedCount : 0;
    }
};

TEST_F(AssetBundleManagerTest, RequestsOfOneBundleShareOneLoadAndCountLaterRequests) {
    Bundle("deepreign/other",
           {{"AtlasesManager.json", R"({"name": "AtlasesManager"})"}, {"advices.txt", "tip"}});
    Initialize();

    auto atlas =
        AssetBundleManager::LoadAssetAsync("deepreign/other", "AtlasesManager", AssetType::Of<Template>());
    // Made before any tick, so the load begun by the first request is still under way and this one
    // joins it.
    auto advices =
        AssetBundleManager::LoadAssetAsync("deepreign/other", "advices", AssetType::Of<TextAsset>());
    ASSERT_TRUE(Finish(atlas));
    ASSERT_TRUE(Finish(advices));
    ASSERT_NE(atlas->GetAsset<Template>(), nullptr);
    EXPECT_EQ(atlas->GetAsset<Template>()->name(), "AtlasesManager");
    EXPECT_EQ(advices->GetAsset<TextAsset>()->text(), "tip");
    EXPECT_EQ(References("deepreign/other"), 1) << "a request made while the bundle loads adds no reference";

    // The bundle is loaded by now, so this request raises the count from 1 to 2.
    auto again = AssetBundleManager::LoadAssetAsync("deepreign/other", "advices", AssetType::Of<TextAsset>());
    ASSERT_TRUE(Finish(again));
    EXPECT_EQ(References("deepreign/other"), 2);
    // Leaving the polled list is checked one tick after the operation reports done.
    t.Tick();
    EXPECT_EQ(AssetBundleManager::InProgressOperationCount(), 0u);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(AssetBundleManagerTest, DependenciesLoadFirstAndTheirFailureEndsTheRequestWithTheirError) {
    Bundle("common/fonts", {{"font.txt", "glyphs"}});
    Bundle("common/missing", {});
    Bundle("deepreign/hud", {{"gunsight.txt", "+"}}, {"common/fonts"});
    Bundle("deepreign/broken", {{"panel.txt", "-"}}, {"common/missing"});
    Initialize();

    // Only the hud is asked for; "common/fonts" can be present afterwards only because it was
    // loaded as a dependency.
    auto hud = AssetBundleManager::LoadAssetAsync("deepreign/hud", "gunsight", AssetType::Of<TextAsset>());
    ASSERT_TRUE(Finish(hud));
    EXPECT_NE(hud->GetAsset<TextAsset>(), nullptr);
    EXPECT_TRUE(AssetBundleManager::IsAssetBundleDownloaded("common/fonts"));

    // This bundle has its own panel file, so the null asset below comes from the dependency's
    // failure alone.
    auto broken = AssetBundleManager::LoadAssetAsync("deepreign/broken", "panel", AssetType::Of<TextAsset>());
    ASSERT_TRUE(Finish(broken));
    EXPECT_EQ(broken->GetAsset<TextAsset>(), nullptr);
    EXPECT_TRUE(AssetBundleManager::IsAssetBundleDownloaded("deepreign/broken"))
        << "the bundle itself loaded";
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Failed downloading bundle common/missing from"));
    EXPECT_TRUE(log.Contains("failed to load assetBundle common/missing."));
}

TEST_F(AssetBundleManagerTest, FailedRequestsAreNoLongerPolledOnceTheyAreDone) {
    Bundle("deepreign/absent", {});
    Initialize();
    auto asset = AssetBundleManager::LoadAssetAsync("deepreign/absent", "x", AssetType::Of<TextAsset>());
    auto all = AssetBundleManager::LoadAllAssetsAsync("deepreign/absent", AssetType::Of<TextAsset>());
    ASSERT_TRUE(Finish(asset));
    ASSERT_TRUE(Finish(all));
    t.Tick(3);
    EXPECT_EQ(AssetBundleManager::InProgressOperationCount(), 0u);
    // The manager has let go of the operation, but the test's shared pointer keeps it alive and
    // readable.
    EXPECT_TRUE(asset->IsDone()) << "the caller still learns of the failure after the drop";
    EXPECT_TRUE(all->GetAssets<TextAsset>().empty());
}

// A name that is a bundle's whole name finds that bundle, though another that it begins comes first.
TEST_F(AssetBundleManagerTest, NamesResolveByCaseSensitivePrefixInManifestOrderAfterAWholeName) {
    // The order of these two is the point of the test: with the longer name listed first, a plain
    // prefix search would answer "deepreign/vehiclesHangar" for "deepreign/vehicles" as well.
    Bundle("deepreign/vehiclesHangar", {});
    Bundle("deepreign/vehicles", {});
    Initialize();
    EXPECT_EQ(AssetBundleManager::FindAssetBundle("deepreign/veh"), "deepreign/vehiclesHangar");
    EXPECT_EQ(AssetBundleManager::FindAssetBundle("deepreign/vehicles"), "deepreign/vehicles");
    EXPECT_EQ(AssetBundleManager::FindAssetBundle("deepreign/vehiclesH"), "deepreign/vehiclesHangar");
    // Checked before the next lookup, which is meant to fail and writes an error.
    EXPECT_EQ(log.Errors(), 0);
    // Differs from a listed name only in its capitals, and so matches nothing.
    EXPECT_EQ(AssetBundleManager::FindAssetBundle("DeepReign/vehicles"), "");
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "No assets bundle found with name starts with 'DeepReign/vehicles'"));
}

TEST_F(AssetBundleManagerTest, VariantsFollowTheActiveListElseTheFirstListedWithAWarning) {
    Bundle("deepreign/textures", {{"sky.txt", "hd sky"}}, {}, "hd");
    Bundle("deepreign/textures", {{"sky.txt", "sd sky"}}, {}, "sd");
    Initialize();
    // No active variants are set yet, so the variant listed first, "hd", is chosen and the choice
    // is warned about.
    EXPECT_EQ(AssetBundleManager::RemapVariantName("deepreign/textures"), "deepreign/textures.hd");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Ambigious asset bundle variant chosen"));

    // Without this the warning from the lookup above would still be found, and the check for its
    // absence would fail.
    log.Clear();
    AssetBundleManager::SetLogMode(LogMode::JustErrors);
    // The manifest has no "xx" variant: the part before the dot is matched, and the choice falls
    // back to the first listed.
    EXPECT_EQ(AssetBundleManager::RemapVariantName("deepreign/textures.xx"), "deepreign/textures.hd");
    EXPECT_FALSE(log.Contains("Ambigious")) << "warnings are only written in the All mode";

    // The order of this list outranks the manifest's: "sd" is listed second there but stands first
    // here.
    AssetBundleManager::SetActiveVariants({"sd", "hd"});
    EXPECT_EQ(AssetBundleManager::RemapVariantName("deepreign/textures"), "deepreign/textures.sd");
    // Asked for by the bare name, so the text "sd sky" shows that loading goes through the same
    // remapping.
    auto sky = AssetBundleManager::LoadAssetAsync("deepreign/textures", "sky", AssetType::Of<TextAsset>());
    ASSERT_TRUE(Finish(sky));
    EXPECT_EQ(sky->GetAsset<TextAsset>()->text(), "sd sky");
}

TEST_F(AssetBundleManagerTest, TaskFormsGiveNullForAnAssetOfAnotherTypeAndSkipADestroyedOwner) {
    Bundle("deepreign/other", {{"advices.txt", "tip"}, {"AtlasesManager.json", "{}"}});
    Initialize();
    std::vector<std::string> answers;
    // The asset exists but is a text, so asking for it as a Template gives null, and the callback
    // still runs.
    AssetBundleManager::LoadGameAssetAsync<Template>("other", "advices", nullptr, [&](Template* asset) {
        answers.push_back(asset ? "template" : "none");
    });
    AssetBundleManager::LoadGameAssetAsync<TextAsset>("other", "advices", nullptr, [&](TextAsset* asset) {
        answers.push_back(asset ? asset->text() : "none");
    });
    // The bundle holds one text and one template; only the template is counted, hence "1
    // templates".
    AssetBundleManager::LoadAllGameAssetsAsync<Template>(
        "other", nullptr, [&](std::vector<Template*> assets) {
            answers.push_back(std::to_string(assets.size()) + " templates");
        });
    auto* owner = engine::GameObject::Create("Owner");
    AssetBundleManager::LoadGameAssetAsync<TextAsset>(
        "other", "advices", owner, [&](TextAsset*) { answers.push_back("destroyed owner"); });
    // Destroyed before the first tick, so the owner is gone by the time its request can finish.
    engine::Object::DestroyImmediate(owner);
    // The task forms return no operation to wait on, and a callback that must not come can only be
    // shown by ticking on for a while.
    t.Tick(10);
    EXPECT_EQ(answers, (std::vector<std::string>{"none", "tip", "1 templates"}));
}

// The count of "common/shared" runs 1 (own request), 2 (hangar), 1 (hangar unloaded), 2 (battle),
// 1 (battle unloaded), and the last unload removes it.
TEST_F(AssetBundleManagerTest, UnloadingGivesBackEachReferenceOnceAlsoWhileTheBundleStillLoads) {
    Bundle("common/shared", {{"a.txt", "a"}});
    Bundle("deepreign/hangar", {{"b.txt", "b"}}, {"common/shared"});
    Bundle("deepreign/battle", {{"c.txt", "c"}}, {"common/shared"});
    Initialize();
    auto shared = AssetBundleManager::LoadAssetAsync("common/shared", "a", AssetType::Of<TextAsset>());
    ASSERT_TRUE(Finish(shared));

    auto hangar = AssetBundleManager::LoadAssetAsync("deepreign/hangar", "b", AssetType::Of<TextAsset>());
    // Read without a tick in between: the dependency's reference is taken inside the request call,
    // not when the hangar finishes loading.
    EXPECT_EQ(References("common/shared"), 2);
    AssetBundleManager::UnloadAssetBundle("deepreign/hangar");
    EXPECT_EQ(References("common/shared"), 1);
    ASSERT_TRUE(Finish(hangar)) << "a request for a bundle unloaded while it loaded ends";
    EXPECT_EQ(hangar->GetAsset<TextAsset>(), nullptr);
    EXPECT_FALSE(AssetBundleManager::IsAssetBundleDownloaded("deepreign/hangar"));
    EXPECT_EQ(References("common/shared"), 1)
        << "the dependency is given back once, not again after the load";

    auto battle = AssetBundleManager::LoadAssetAsync("deepreign/battle", "c", AssetType::Of<TextAsset>());
    ASSERT_TRUE(Finish(battle));
    bool unloaded = false;
    std::string error;
    auto* loaded = AssetBundleManager::GetLoadedAssetBundle("deepreign/battle", error);
    ASSERT_NE(loaded, nullptr);
    // The flag is checked right after the unload with no tick between, so the handler has to run
    // within UnloadAssetBundle.
    loaded->unload.Add([&] { unloaded = true; });
    AssetBundleManager::UnloadAssetBundle("deepreign/battle");
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(AssetBundleManager::IsAssetBundleDownloaded("deepreign/battle"));
    EXPECT_EQ(References("common/shared"), 1);
    AssetBundleManager::UnloadAssetBundle("common/shared");
    EXPECT_FALSE(AssetBundleManager::IsAssetBundleDownloaded("common/shared"));
}

TEST_F(AssetBundleManagerTest, SourceURLsGetTheFileSchemeForAbsolutePathsAndThePlatformFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/data/app", "file:///data/app/Android/"},
        {"/data/app/", "file:///data/app/Android/"},
        {"C:/Games/app", "file://C:/Games/app/Android/"},
        {"jar:file:///base.apk!/assets", "jar:file:///base.apk!/assets/Android/"},
        {"http://cdn.example/bundles", "http://cdn.example/bundles/Android/"},
    };
    for (const auto& [path, url] : cases) {
        AssetBundleManager::SetSourceAssetBundleURL(path);
        EXPECT_EQ(AssetBundleManager::BaseDownloadingURL(), url) << path;
    }
    // No platform folder is added on this platform, so the address ends with the given directory.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    AssetBundleManager::SetSourceAssetBundleDirectory("bundles/");
    EXPECT_EQ(AssetBundleManager::BaseDownloadingURL(), "file://" + package.path().string() + "bundles/");
}

TEST_F(AssetBundleManagerTest, AFileAddressOutsideThePackagePathLoadsThroughAWebRequest) {
    Bundle("deepreign/other", {{"advices.txt", "tip"}});
    // Set before Initialize, so the manifest is fetched through the file address too, not just the
    // bundle.
    AssetBundleManager::SetSourceAssetBundleURL(package.path().string());
    Initialize();
    auto advices =
        AssetBundleManager::LoadAssetAsync("deepreign/other", "advices", AssetType::Of<TextAsset>());
    ASSERT_TRUE(Finish(advices));
    ASSERT_NE(advices->GetAsset<TextAsset>(), nullptr);
    EXPECT_EQ(advices->GetAsset<TextAsset>()->text(), "tip");
}

TEST_F(AssetBundleManagerTest, AMissingManifestEndsItsRequest) {
    // Calls the manager directly, because the fixture's Initialize would write a manifest and
    // insist that it loads.
    auto manifest = AssetBundleManager::Initialize();
    ASSERT_TRUE(Finish(manifest));
    EXPECT_EQ(AssetBundleManager::AssetBundleManifestObject(), nullptr);
    t.Tick();
    EXPECT_EQ(AssetBundleManager::InProgressOperationCount(), 0u);
    // The manifest's own bundle is named after the platform, hence "Android".
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Failed downloading bundle Android from"));
}

TEST_F(AssetBundleManagerTest, AnUnsupportedLocationFailsTheRequestWithoutAnException) {
    Bundle("deepreign/other", {{"advices.txt", "tip"}});
    Initialize();
    // Changed only after the manifest has loaded from the package, so the bundle request is the
    // one that meets the unsupported address.
    AssetBundleManager::SetBaseDownloadingURL("odr://bundles");
    auto advices =
        AssetBundleManager::LoadAssetAsync("deepreign/other", "advices", AssetType::Of<TextAsset>());
    ASSERT_TRUE(Finish(advices));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "deepreign/other through on-demand resources"));
}

TEST_F(AssetBundleManagerTest, ScenesLoadFromTheirBundleWithTheExtraBindingsInTheirContext) {
    Bundle("deepreign/scnh_dr_standart",
           {{"scnh_dr_standart.scene.json",
             R"({"objects": [{"name": "SceneContext", "components": [{"type": "SceneContext"}]}]})"}});
    Initialize();
    // The scene context's type registers with its object file, which this use links into the tests.
    ASSERT_FALSE(engine::di::ProjectContext::HasInstance());
    // Counts the runs of the extra bindings: 0 would mean that they never reached the scene's
    // context, 2 that they were applied twice.
    int bound = 0;
    auto level = AssetBundleManager::Instance()->LoadLevelAsync(
        "deepreign/scnh_dr_standart", "scnh_dr_standart", false, [&](engine::di::Container&) { ++bound; });
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(Finish(level));
    t.Tick(2);
    EXPECT_NE(engine::SceneManager::GetSceneByName("scnh_dr_standart"), nullptr);
    EXPECT_EQ(bound, 1) << log.Text();

    // The bundle is there but holds no scene of this name, so the operation has to end with an
    // error rather than wait on.
    auto missing = AssetBundleManager::Instance()->LoadLevelAsync("deepreign/scnh_dr_standart",
                                                                  "scnh_dr_premium", true, {});
    ASSERT_TRUE(Finish(missing));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "has no scene 'scnh_dr_premium'"));
}

}  // namespace
