/*
 * Runs both sprite loaders against temporary content: one reads textures from the resources, the
 * other from a bundle laid out in a temporary package folder. Each fixture picture has its own
 * width, so the width of the built texture tells which file was shown. Loaders are instantiated
 * from a parsed template, which enables them at once and so starts the load of the name in their
 * fields. The bundle fixture builds on the resource fixture, because both loaders need the white
 * placeholder it writes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFromTexture.h"
#include "game/core/tools/HelpTools.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/net/bundles/SpriteFromAssetBundle.h"
#include "game/net/bundles/SpriteFromRes.h"
#include "game/ui/Localizer.h"

namespace {

// Makes the JSON of a plain white texture; the height is always 2, and only the width tells
// textures apart.
std::string Texture(int width) {
    return R"({"texture": {"width": )" + std::to_string(width) + R"(, "height": 2, "fill": [1, 1, 1, 1]}})";
}

// An offer picture: the loader on the root, the texture sprite (a sliced sprite) on its child.
std::string Loader(const std::string& type, const std::string& fields) {
    // The extra fields are pasted straight after sprFromTex, so a non-empty string must begin with
    // a comma. The picture child starts inactive, which lets a test see whether the loader
    // switched it on.
    return R"({"name": "Offer", "components": [{"type": ")" + type +
           R"(", "fields": {"sprFromTex": "Offer/Picture")" + fields +
           R"(}}], "children": [{"name": "Picture", "active": false, "components": [
             {"type": "SlicedSprite"}, {"type": "SpriteFromTexture"}]}]})";
}

class SpriteFromResTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::TempContent content;

    void SetUp() override {
        // Widths in use: 1 for the placeholder, 10 for Man, 20 for VehicleOfferBG and 30 for sky,
        // which lies outside any resolution folder.
        content.Write("resources/Common/Textures/white.json", Texture(1));
        content.Write("resources/DeepReign/Textures/1x/Man.json", Texture(10));
        content.Write("resources/DeepReign/Textures/1x/VehicleOfferBG.json", Texture(20));
        content.Write("resources/Common/Textures/sky.json", Texture(30));
    }

    SpriteFromRes* Make(const std::string& fields = "") {
        // The template is held by the fixture rather than by this method, so it outlives the call;
        // a second Make replaces it.
        prefab = engine::Template::Parse("Offer", Loader("SpriteFromRes", fields));
        return engine::Instantiate(prefab.get())->GetComponent<SpriteFromRes>();
    }
    static engine::ui::SpriteFromTexture* Picture(engine::Script* loader) {
        // The argument true includes inactive objects, needed because the picture is inactive
        // before a load and after a disable.
        return loader->gameObject()->GetComponentInChildren<engine::ui::SpriteFromTexture>(true);
    }
    static int BuiltWidth(engine::Script* loader) {
        // Looks at the texture that was built, not the one merely assigned, so a missing
        // ForceBuild shows up; 0 means nothing was built.
        engine::Texture2D* built = Picture(loader)->builtTexture();
        return built ? built->width() : 0;
    }

    std::unique_ptr<engine::Template> prefab;
};

TEST_F(SpriteFromResTest, EnablingShowsTheTextureOfTheResolutionFolderAndDisablingShowsThePlaceholder) {
    SpriteFromRes* loader = Make(R"(, "texName": "Man")");
    ASSERT_NE(loader, nullptr);
    // Read without a tick in between: the resource load is finished when Instantiate returns.
    EXPECT_EQ(BuiltWidth(loader), 10);
    EXPECT_TRUE(Picture(loader)->gameObject()->activeSelf());
    EXPECT_EQ(loader->Sprite(), Picture(loader)->sprite());
    // This reference does not keep the texture alive. It turns false once the texture is unloaded,
    // which is checked after the disable.
    engine::Ref<engine::Texture2D> shown = loader->ResourcesTextureLink();

    loader->gameObject()->SetActive(false);
    EXPECT_EQ(BuiltWidth(loader), 1) << "the white placeholder";
    EXPECT_EQ(Picture(loader)->builtTexture(), SpriteLoaders::WhiteSquare());
    EXPECT_FALSE(Picture(loader)->gameObject()->activeSelf());
    EXPECT_FALSE(shown) << "the hidden picture is unloaded";
    EXPECT_EQ(loader->ResourcesTextureLink(), nullptr);

    // A general unload must spare the placeholder, which the hidden picture still uses.
    engine::Resources::UnloadUnusedAssets();
    EXPECT_NE(SpriteLoaders::WhiteSquare(), nullptr) << "the placeholder is shown, so kept";
    // The loader kept its texName, so enabling needs no new SetTexture call from outside.
    loader->gameObject()->SetActive(true);
    EXPECT_EQ(BuiltWidth(loader), 10) << "loaded again";
}

TEST_F(SpriteFromResTest, NamesAreChosenByLanguageAndLabelAndEmptyOrMissingOnesKeepThePicture) {
    SpriteFromRes* loader = Make(R"(, "texName": "Man")");
    // The expected names below hold only outside the Russian interface, so the test stops here if
    // that is not the case.
    ASSERT_NE(Localizer::Language(), Localizer::LocalizationLanguage::Russian);
    loader->SetTexture("Lady");
    EXPECT_EQ(loader->TexName(), "Man") << "not the Russian interface";
    // An empty name returns before anything is stored, so both the name and the picture stay.
    loader->SetTexture("");
    EXPECT_EQ(loader->TexName(), "Man");
    EXPECT_EQ(BuiltWidth(loader), 10);

    engine::testing::LogCapture log;
    // The load fails after the path is built; the picture from before must stay and the error must
    // show the full path.
    loader->SetTexture("absent");
    EXPECT_EQ(BuiltWidth(loader), 10);
    EXPECT_NE(
        log.Text().find("SpriteFromRes. Cant find texture Assets/Resources/DeepReign/Textures/1x/absent"),
        std::string::npos)
        << log.Text();

    // Without a label the name is not replaced. The dimensions go to the sliced sprite as given,
    // 64 by 32, though the texture itself is 20 by 2.
    loader->SetTexture("VehicleOfferBG", 64, 32);
    EXPECT_EQ(BuiltWidth(loader), 20) << "no label: the name stays";
    auto* sliced = dynamic_cast<engine::ui::SlicedSprite*>(loader->Sprite());
    ASSERT_NE(sliced, nullptr);
    EXPECT_EQ(sliced->dimensions().x, 64);
    EXPECT_EQ(sliced->dimensions().y, 32);
}

TEST_F(SpriteFromResTest, CrossProjectTexturesComeFromTheCommonFolder) {
    // Both flags matter: one selects "Common" instead of the interface's folder, the other leaves
    // out "1x", which gives "Common/Textures/sky".
    SpriteFromRes* loader = Make(R"(, "isCrossProjectTexture": true, "useQualityDependentTextures": false)");
    loader->SetTexture("sky");
    EXPECT_EQ(BuiltWidth(loader), 30);
}

// The game bundle "offers/1x" in the application package, holding one picture.
class SpriteFromAssetBundleTest : public SpriteFromResTest {
protected:
    engine::testing::LogCapture log;
    engine::testing::TempFolder package{"deepreign-package"};

    // Sets up the whole bundle path: the manager, the package folder as its source, and a manifest
    // naming the one bundle. The files must be written before Initialize, and the tests may only
    // start once that operation is done.
    void SetUp() override {
        SpriteFromResTest::SetUp();
        engine::Application::SetStreamingAssetsPath(package.path().string());
        auto* object = engine::GameObject::Create("AssetBundleManager");
        engine::Object::DontDestroyOnLoad(object);
        auto* manager = object->AddComponent<AssetBundles::AssetBundleManager>();
        engine::di::Container container;
        manager->Inject(container);
        AssetBundles::AssetBundleManager::SetSourceAssetBundleAbsoluteDirectory(package.path().string());
        // The files and the manifest carry this name in lower case, so a request for "offers/1x"
        // is served by "deepreign/offers/1x".
        HelpTools::SetInterfaceNameSource([] { return std::string("DeepReign"); });
        package.Write("Android/deepreign/offers/1x/offerBG.json", Texture(40));
        package.Write(
            "Android/Android/AssetBundleManifest.json",
            R"({"bundles": [{"name": "deepreign/offers/1x", "hash": "00000000000000000000000000000001",
                          "dependencies": []}]})");
        auto operation = AssetBundles::AssetBundleManager::Initialize();
        ASSERT_TRUE(t.TickUntil([&] { return operation->IsDone(); }, 10));
    }

    SpriteFromAssetBundle* MakeFromBundle(const std::string& fields) {
        prefab = engine::Template::Parse("Offer", Loader("SpriteFromAssetBundle", fields));
        return engine::Instantiate(prefab.get())->GetComponent<SpriteFromAssetBundle>();
    }
};

TEST_F(SpriteFromAssetBundleTest, ThePictureShowsOnceLoadedAndIsDroppedWhenHiddenWithUnloadOnDisable) {
    SpriteFromAssetBundle* loader =
        MakeFromBundle(R"(, "assetBundleName": "offers", "texName": "offerBG", "unloadOnDisable": true)");
    // The load has only been started here; the picture is switched on by the callback in a later
    // tick.
    EXPECT_FALSE(Picture(loader)->gameObject()->activeSelf()) << "inactive until loaded";
    ASSERT_TRUE(t.TickUntil([&] { return loader->IsTextureLoaded(); }, 20)) << log.Text();
    EXPECT_EQ(BuiltWidth(loader), 40);
    EXPECT_TRUE(Picture(loader)->gameObject()->activeSelf());
    // Taken to see the texture go: it must read false after the disable, although the test still
    // holds this reference.
    engine::Ref<engine::Texture2D> shown = Picture(loader)->texture();

    loader->gameObject()->SetActive(false);
    EXPECT_FALSE(loader->IsTextureLoaded());
    EXPECT_EQ(BuiltWidth(loader), 1);
    EXPECT_FALSE(shown) << "nothing references it any more";

    loader->gameObject()->SetActive(true);
    // Disabling cleared the loaded flag, so this waits for a second load and not for the result of
    // the first.
    ASSERT_TRUE(t.TickUntil([&] { return loader->IsTextureLoaded(); }, 20));
    EXPECT_EQ(BuiltWidth(loader), 40);
}

TEST_F(SpriteFromAssetBundleTest, AMissingTextureLeavesThePictureInactiveAndAnEmptyNameChangesNothing) {
    SpriteFromAssetBundle* loader = MakeFromBundle(R"(, "assetBundleName": "offers", "texName": "absent")");
    // There is no flag for a failed load to wait on, so the test gives it ten ticks and then
    // checks that nothing was shown.
    t.Tick(10);
    EXPECT_FALSE(loader->IsTextureLoaded());
    EXPECT_FALSE(Picture(loader)->gameObject()->activeSelf());
    bool done = false;
    // The callback runs inside this call, before any tick, and the stored name remains the one
    // from the template.
    loader->SetTexture("", [&] { done = true; });
    EXPECT_TRUE(done) << "an empty name completes at once";
    EXPECT_EQ(loader->TexName(), "absent");
}

}  // namespace
