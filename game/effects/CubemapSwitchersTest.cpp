/*
 * Runs both switchers against real materials and, for the by-map one, a small bundle written to a
 * temporary folder. The fixture prepares the package, the bundle manager and the active scene; a
 * test then adds a switcher to a renderer, lets the load settle and looks at the material and the
 * log. CubemapSwitcher needs no bundle and gets a test without the fixture. The last test covers
 * the equality and hash of the map records.
 */
#include "game/effects/CubemapSwitchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/app/Application.h"
#include "engine/assets/Texture2D.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HelpTools.h"
#include "game/net/bundles/AssetBundleManager.h"

namespace {

using AssetBundles::AssetBundleManager;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;

// Serves both as the hull material's shader and as the pattern shader the second switcher looks
// for, so the two match exactly.
constexpr const char* kHull = "Opaque/Camouflage Damaged (BumpSpec)";

// The title's cubemaps bundle in the application package with the cube texture of scnb_dr_map_01 only, and
// the ships in that map's scene.
class CubemapByMapSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetStreamingAssetsPath(package.path().string());
        auto* manager = GameObject::Create("AssetBundleManager")->AddComponent<AssetBundleManager>();
        engine::di::Container container;
        manager->Inject(container);
        AssetBundleManager::SetSourceAssetBundleAbsoluteDirectory(package.path().string());
        HelpTools::SetInterfaceNameSource([] { return std::string("DeepReign"); });
        package.Write(
            "Android/Android/AssetBundleManifest.json",
            R"({"bundles": [{"name": "deepreign/cubemaps", "hash": "11111111111111111111111111111111",
                          "dependencies": []}]})");
        package.Write("Android/deepreign/cubemaps/scnb_dr_map_01.json",
                      R"({"texture": {"width": 2, "height": 1, "fill": [0.4, 0.6, 0.9, 1]}})");
        // The manifest and the texture are already written at this point. Initializing takes
        // several ticks, so the engine is driven until it is done, within a limit.
        auto initialize = AssetBundleManager::Initialize();
        ASSERT_TRUE(t.TickUntil([&] { return initialize->IsDone(); }, 10));
        // SwitchCubemap passes over a material without this property, so the hull's gets it here
        // with no texture in it.
        hull.SetTexture("_Cube", {});
        // The scene has to be active before a switcher is added, because Awake takes the map's
        // name from it.
        Enter("scnb_dr_map_01");
    }
    static void Enter(const std::string& map) {
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene(map));
    }

    // The object's name matters: SetLines looks for it in the log.
    MeshRenderer* Hull(Material* material) {
        auto* renderer = GameObject::Create("Mesh_Body")->AddComponent<MeshRenderer>();
        renderer->SetMaterial(material);
        return renderer;
    }
    // Waits until no bundle operation is left, then ticks twice more, so that the checks
    // afterwards see what the load's callback did.
    void Settle() {
        ASSERT_TRUE(t.TickUntil([] { return AssetBundleManager::InProgressOperationCount() == 0; }, 60));
        t.Tick(2);
    }
    // Counts how often a texture was really set. The material alone could not show that, since
    // setting the same texture twice looks the same.
    int SetLines() const {
        return static_cast<int>(
            std::ranges::count_if(log.Lines(), [](const engine::testing::LogCapture::Line& line) {
                return line.message.starts_with("[CubemapByMapSwitcher] Mesh_Body: cubemap");
            }));
    }

    // Being the first member, the engine is built before the log, the folder and the material, and
    // destroyed after them.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::testing::TempFolder package{"deepreign-cubemaps"};
    Material hull{kHull};
};

TEST_F(CubemapByMapSwitcherTest, TheMapsCubeTextureArrivesWithTheLoadAndIsSetOnce) {
    MeshRenderer* renderer = Hull(&hull);
    auto* switcher = renderer->gameObject()->AddComponent<CubemapByMapSwitcher>();
    // Adding the switcher has started the load, but no tick has passed, so there is no texture to
    // set yet.
    switcher->SwitchCubemap();
    EXPECT_EQ(renderer->material()->GetTexture("_Cube"), nullptr) << "nothing before the load is done";
    Settle();
    engine::Texture2D* cube = renderer->material()->GetTexture("_Cube");
    ASSERT_NE(cube, nullptr) << log.Text();
    EXPECT_EQ(cube->name(), "scnb_dr_map_01");
    EXPECT_EQ(hull.GetTexture("_Cube"), nullptr)
        << "the renderer's own copy takes it, not the shared material";
    switcher->SwitchCubemap();
    EXPECT_EQ(SetLines(), 1) << "the same texture is not set again";

    // A camouflage redraw or a quality swap gives the renderer a material without the reflection.
    Material swapped(hull);
    // The new material is copied from the shared hull, whose slot is still empty because the
    // switcher wrote to the renderer's own copy.
    renderer->SetMaterial(&swapped);
    EventInfo_I level(2);
    // The handler runs within the send, so the check needs no tick. The texture is the one already
    // loaded, set a second time.
    Dispatcher::Send<EventId::QualityLevelChanged>(level);
    EXPECT_EQ(renderer->material()->GetTexture("_Cube"), cube);
    EXPECT_EQ(SetLines(), 2);
}

TEST_F(CubemapByMapSwitcherTest, AMaterialWithoutTheCubePropertyIsNeverChanged) {
    Material plain("Standard");
    MeshRenderer* renderer = Hull(&plain);
    renderer->gameObject()->AddComponent<CubemapByMapSwitcher>();
    // The load itself succeeds here, as the scene is still the first map: only the missing
    // property keeps the texture out.
    Settle();
    EXPECT_FALSE(renderer->material()->HasProperty("_Cube"));
    EXPECT_EQ(SetLines(), 0);
}

TEST_F(CubemapByMapSwitcherTest, AMapWithoutACubeTextureLeavesTheHullAsItWas) {
    // Replaces the scene entered by the set-up with one whose name has no texture in the package,
    // so the load ends with null.
    Enter("scnb_dr_map_09");
    MeshRenderer* renderer = Hull(&hull);
    auto* switcher = renderer->gameObject()->AddComponent<CubemapByMapSwitcher>();
    Settle();
    // A direct call after the failed load finds no texture kept and must change nothing either.
    switcher->SwitchCubemap();
    EXPECT_EQ(renderer->material()->GetTexture("_Cube"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no cubemap 'scnb_dr_map_09'")) << log.Text();
}

TEST_F(CubemapByMapSwitcherTest, ASwitcherGoneBeforeTheLoadIsLeftAlone) {
    MeshRenderer* renderer = Hull(&hull);
    renderer->gameObject()->AddComponent<CubemapByMapSwitcher>();
    // The load is still under way when its owner goes. Settling lets it end, and the callback,
    // which holds a plain pointer to the switcher, must not run.
    GameObject::Destroy(renderer->gameObject());
    Settle();
    EXPECT_EQ(SetLines(), 0);
    EXPECT_FALSE(log.Contains(engine::LogType::Exception, ""));
}

TEST(CubemapSwitcherTest, EveryMaterialOfThePatternShaderBelowTakesTheTextureInactiveOnesToo) {
    engine::testing::TestEngine t;
    auto texture = engine::Texture2D::Create(2, 2);
    Material hull(kHull);
    Material deck("Standard");
    GameObject* ship = GameObject::Create("Ship");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->transform()->SetParent(ship->transform(), false);
    // The hidden part is inactive below the ship, so it is reached only if the search takes in
    // inactive children.
    hidden->SetActive(false);
    auto* hiddenHull = hidden->AddComponent<MeshRenderer>();
    hiddenHull->SetMaterial(&hull);
    auto* shownDeck = ship->AddComponent<MeshRenderer>();
    shownDeck->SetMaterial(&deck);
    auto* switcher = ship->AddComponent<CubemapSwitcher>();
    // The fields can still be set after the component is added, since the first switch waits for
    // Start in the tick below.
    switcher->patternShader = kHull;
    switcher->cubemapPropertyKey = "_Cube";
    switcher->cubemap = engine::Ref<engine::Texture2D>(texture.get());
    t.Tick();
    // The switcher writes through the renderer's materials, so the check reads what the renderer
    // draws with and not the shared hull.
    EXPECT_EQ(hiddenHull->drawnMaterials()[0]->GetTexture("_Cube"), texture.get());
    EXPECT_FALSE(shownDeck->drawnMaterials()[0]->HasProperty("_Cube"));

    // The settings' apply sets it again on whatever the switch finds then.
    auto other = engine::Texture2D::Create(2, 2);
    switcher->cubemap = engine::Ref<engine::Texture2D>(other.get());
    EventInfo_SimpleEvent applied;
    // Only the event separates the two checks: no tick runs, so Start cannot be what set the
    // second texture.
    Dispatcher::Send<EventId::QualitySettingsChanged>(applied);
    EXPECT_EQ(hiddenHull->drawnMaterials()[0]->GetTexture("_Cube"), other.get());
}

}  // namespace

namespace {

TEST(CubemapByMapSettingsTest, AMapHasOneRecordWhateverItsTexture) {
    engine::testing::TestEngine t;
    auto cube = engine::Texture2D::Create(2, 2);
    const CubemapByMapSettings authored{"scnb_dr_map_01", engine::Ref<engine::Texture2D>(cube.get())};
    const CubemapByMapSettings bare{"scnb_dr_map_01", {}};
    const CubemapByMapSettings other{"scnb_dr_map_02", engine::Ref<engine::Texture2D>(cube.get())};
    EXPECT_EQ(authored, bare);
    EXPECT_NE(authored, other) << "the same texture on two maps makes two records";
    // Equal records must have equal hashes for the set below to work, so the hash rests on the
    // map's name alone, like the comparison.
    EXPECT_EQ(std::hash<CubemapByMapSettings>{}(authored), std::hash<std::string>{}("scnb_dr_map_01"));
    // The first two share a name and count as one record: three go in and two remain.
    const std::unordered_set<CubemapByMapSettings> records{authored, bare, other};
    EXPECT_EQ(records.size(), 2U);
}

}  // namespace
