/*
 * Exercises manifests, bundles, local downloads and the download cache through their public calls.
 * The bundle tests write small files into a temporary folder, load them through a test engine and
 * check results together with the number of error lines logged. Work that is posted to the engine
 * is finished with a single Tick. Lifetimes are observed through Ref, which reads as null once its
 * object is destroyed, where a plain pointer would dangle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Content.h"
#include "engine/assets/DownloadRequest.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::AssetBundle;
using engine::AssetBundleManifest;
using engine::AssetType;
using engine::Hash128;
using engine::Resources;
using engine::Texture2D;

// Two different valid hashes, in lower case so that ToString must give back the same text.
constexpr const char* kHashA = "0123456789abcdef0123456789abcdef";
constexpr const char* kHashB = "fedcba9876543210fedcba9876543210";

TEST(AssetBundleManifestTest, MalformedDocumentsAreRefused) {
    // The documents fail at different steps of Parse. The one ending in "g" has the right length
    // and fails at its last digit; the one with dependency "b" passes the entry loop and fails in
    // the final pass over the names.
    const std::vector<std::string> documents = {
        "",
        "[]",
        R"({"bundles": {}})",
        R"({"bundles": [{"hash": "0123456789abcdef0123456789abcdef"}]})",
        R"({"bundles": [{"name": "a", "hash": "short"}]})",
        R"({"bundles": [{"name": "a", "hash": "0123456789abcdef0123456789abcdeg"}]})",
        R"({"bundles": [{"name": "a", "hash": "00000000000000000000000000000000"}]})",
        R"({"bundles": [{"name": "a", "variant": "", "hash": "0123456789abcdef0123456789abcdef"}]})",
        R"({"bundles": [{"name": "a", "hash": "0123456789abcdef0123456789abcdef"},
                        {"name": "a", "hash": "0123456789abcdef0123456789abcdef"}]})",
        R"({"bundles": [{"name": "a", "hash": "0123456789abcdef0123456789abcdef", "dependencies": ["b"]}]})",
        R"({"bundles": [{"name": "a", "hash": "0123456789abcdef0123456789abcdef", "dependencies": [1]}]})",
    };
    for (const auto& document : documents) {
        // A new capture per document, so the count below belongs to that document alone. It is
        // exactly one because Parse returns at the first failure.
        engine::testing::LogCapture log;
        EXPECT_EQ(AssetBundleManifest::Parse("test", document), nullptr) << document;
        EXPECT_EQ(log.Errors(), 1) << document;
    }
}

TEST(AssetBundleManifestTest, ListsNamesVariantsHashesAndEveryDependencyOnce) {
    // "common/base" and "ui" depend on each other, and "common/base" names "ui" before it is
    // listed, so order in the list must not matter. "textures" has no dependencies key, which is
    // allowed.
    const std::string document = std::string(R"({"bundles": [
        {"name": "common/base", "hash": ")") +
                                 kHashA + R"(", "dependencies": ["ui"]},
        {"name": "ui", "hash": ")" +
                                 kHashB + R"(", "dependencies": ["common/base"]},
        {"name": "hangar", "hash": ")" +
                                 kHashA + R"(", "dependencies": ["ui", "textures.hd"]},
        {"name": "textures", "variant": "hd", "hash": ")" +
                                 kHashB + R"("}]})";
    auto manifest = AssetBundleManifest::Parse("test", document);
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetAllAssetBundles(),
              (std::vector<std::string>{"common/base", "ui", "hangar", "textures.hd"}));
    EXPECT_EQ(manifest->GetAllAssetBundlesWithVariant(), (std::vector<std::string>{"textures.hd"}));
    // "common/base" comes before "textures.hd" because the walk goes into "ui" before it returns
    // to the second dependency of "hangar".
    EXPECT_EQ(manifest->GetAllDependencies("hangar"),
              (std::vector<std::string>{"ui", "common/base", "textures.hd"}));
    EXPECT_EQ(manifest->GetAllDependencies("ui"), (std::vector<std::string>{"common/base"}))
        << "a cycle ends at the bundle itself";
    EXPECT_EQ(manifest->GetAssetBundleHash("ui").ToString(), kHashB);
    EXPECT_FALSE(manifest->GetAssetBundleHash("absent").isValid());
    // Upper and lower case digits have the same value, so both texts give equal hashes.
    EXPECT_EQ(Hash128::Parse("0123456789ABCDEF0123456789ABCDEF"), Hash128::Parse(kHashA));
}

// The test framework builds a new fixture for each test, so bundles loaded in one are not in the
// list of the next. The engine is declared first and therefore destroyed last, after the log
// capture and the folder.
class AssetBundleTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder{"deepreign-bundle"};

    std::string Path(const std::string& relative) const { return (folder.path() / relative).string(); }
};

TEST_F(AssetBundleTest, AFolderAndItsPackedFileHoldTheSameAssetsReadByType) {
    folder.Write("other/AtlasesManager.json", R"({"name": "AtlasesManager"})");
    folder.Write("other/list.json", "[1, 2]");
    folder.Write("other/advices.txt", "tip");
    folder.Write("other/picture.png", "not an asset");
    std::string packed;
    ASSERT_TRUE(AssetBundle::Pack(Path("other"), packed));
    // The packed file sits beside the folder, so the loop can load both forms by path and expect
    // identical answers.
    folder.Write("other.bundle", packed);

    for (const std::string source : {"other", "other.bundle"}) {
        AssetBundle* bundle = AssetBundle::LoadFromFile(Path(source));
        ASSERT_NE(bundle, nullptr) << source;
        // Names come in byte order, where upper case sorts before lower case, so "AtlasesManager"
        // leads. "picture.png" is packed too but is no asset in either form.
        EXPECT_EQ(bundle->GetAllAssetNames(),
                  (std::vector<std::string>{"AtlasesManager", "advices", "list"}));
        EXPECT_NE(bundle->LoadAsset("AtlasesManager", AssetType::Of<engine::Template>()), nullptr);
        EXPECT_EQ(bundle->LoadAsset("list", AssetType::Of<engine::Template>()), nullptr) << "not an object";
        EXPECT_EQ(bundle->LoadAsset("advices", AssetType::Of<engine::Template>()), nullptr);
        // Asking for Asset tries Template first; the array is not an object, so the same entry
        // comes back as text.
        auto* text =
            dynamic_cast<engine::TextAsset*>(bundle->LoadAsset("list", AssetType::Of<engine::Asset>()));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), "[1, 2]");

        auto all = bundle->LoadAllAssetsAsync(AssetType::Of<engine::Template>());
        // The request is only posted so far; the Tick below runs it.
        EXPECT_FALSE(all->isDone());
        t.Tick();
        ASSERT_TRUE(all->isDone());
        // Of the three assets only "AtlasesManager" holds a JSON object, so the other two are
        // skipped without an error.
        EXPECT_EQ(all->allAssets().size(), 1u);
        bundle->Unload(true);
    }
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(AssetBundleTest, PackedFilesWithUnsafeNamesOrNoBundleAreRefused) {
    // The first two are not bundles at all: one is no JSON, the other lacks the "assetBundle"
    // mark. The next six carry names that are not plain file names: a parent path, a slash, a
    // backslash, a drive letter, an empty name and a lone dot. The last has a number where text
    // belongs.
    const std::vector<std::string> files = {
        "not json",
        R"({"files": {}})",
        R"({"assetBundle": 1, "files": {"../x.txt": "a"}})",
        R"({"assetBundle": 1, "files": {"a/b.txt": "a"}})",
        R"({"assetBundle": 1, "files": {"a\\b.txt": "a"}})",
        R"({"assetBundle": 1, "files": {"C:x.txt": "a"}})",
        R"({"assetBundle": 1, "files": {"": "a"}})",
        R"({"assetBundle": 1, "files": {".": "a"}})",
        R"({"assetBundle": 1, "files": {"a.txt": 1}})",
    };
    for (const auto& file : files)
        EXPECT_EQ(AssetBundle::LoadFromMemory(file, "test"), nullptr) << file;
    EXPECT_EQ(AssetBundle::LoadFromFile(Path("missing")), nullptr);
    // A refused load must fail before Keep, so the engine's list stays empty.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, UnloadingKeepsOrDestroysWhatWasTakenAndEndsItsScenes) {
    folder.Write("hangar/scnh_test.scene.json", R"({"objects": [{"name": "Dock"}]})");
    folder.Write("hangar/advices.txt", "tip");
    AssetBundle* bundle = AssetBundle::LoadFromFile(Path("hangar"));
    ASSERT_NE(bundle, nullptr);
    // The whole ".scene.json" ending is cut off, leaving the name a scene is looked up by.
    EXPECT_EQ(bundle->GetAllScenePaths(), (std::vector<std::string>{"scnh_test"}));
    engine::Ref<engine::Asset> kept = bundle->LoadAsset("advices", AssetType::Of<engine::TextAsset>());
    std::string document;
    EXPECT_TRUE(AssetBundle::FindScene("scnh_test", document));
    // With false, the text asset moves into the engine's cache, so `kept` still reads as alive,
    // while the scene goes with the bundle.
    bundle->Unload(false);
    EXPECT_TRUE(kept) << "assets taken stay when only the bundle goes";
    EXPECT_FALSE(AssetBundle::FindScene("scnh_test", document));

    bundle = AssetBundle::LoadFromFile(Path("hangar"));
    engine::Ref<engine::Asset> dropped = bundle->LoadAsset("advices", AssetType::Of<engine::TextAsset>());
    // Taken before the unload, because the plain `bundle` pointer must not be used once the bundle
    // is destroyed.
    engine::Ref<AssetBundle> handle = bundle;
    // With true, made_ is destroyed together with the bundle, which ends the asset as well.
    bundle->Unload(true);
    EXPECT_FALSE(dropped);
    EXPECT_FALSE(handle);
}

TEST_F(AssetBundleTest, UnusedAssetsAreUnloadedAndRetainedOnesStay) {
    engine::testing::TempContent content;
    // One document serves all three textures, so they differ only in where they come from and
    // whether they are retained.
    const std::string texture = R"({"texture": {"width": 1, "height": 1, "fill": [1, 1, 1, 1]}})";
    content.Write("resources/Common/Textures/white.json", texture);
    content.Write("resources/Common/Textures/black.json", texture);
    folder.Write("offers/offerBG.json", texture);
    folder.Write("offers/tip.txt", "tip");
    AssetBundle* bundle = AssetBundle::LoadFromFile(Path("offers"));
    ASSERT_NE(bundle, nullptr);

    Texture2D* fromBundle =
        dynamic_cast<Texture2D*>(bundle->LoadAsset("offerBG", AssetType::Of<Texture2D>()));
    ASSERT_NE(fromBundle, nullptr);
    // "tip" comes from a .txt file, and a texture is read only from a .json entry, so the result
    // is null.
    EXPECT_EQ(bundle->LoadAsset("tip", AssetType::Of<Texture2D>()), nullptr);
    engine::Ref<engine::Asset> bundleTexture = fromBundle;
    engine::Ref<engine::Asset> white = Resources::Load<Texture2D>("Common/Textures/white");
    engine::Ref<engine::Asset> black = Resources::Load<Texture2D>("Common/Textures/black");
    ASSERT_TRUE(white);
    ASSERT_TRUE(black);
    EXPECT_EQ(Resources::Load<Texture2D>("Common/Textures/absent"), nullptr);
    // Gives "white" one user; "black" and the bundle's texture have none and are the ones expected
    // to go.
    white->Retain();

    // One call covers both places: the resource "black" and the texture made by the bundle are
    // gone afterwards.
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(white) << "retained";
    EXPECT_FALSE(black);
    EXPECT_FALSE(bundleTexture);
    EXPECT_NE(Resources::Load<Texture2D>("Common/Textures/black"), nullptr) << "read again";
    // The bundle is still loaded and keeps the entry's text, so the texture is built anew.
    EXPECT_NE(bundle->LoadAsset("offerBG", AssetType::Of<Texture2D>()), nullptr) << "read again";

    // Brings the user count from 1 back to 0, so the next unload takes "white" too.
    white->Release();
    Resources::UnloadUnusedAssets();
    EXPECT_FALSE(white);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(AssetBundleTest, LocalDownloadsReadFilesAndFoldersAndTellMissingOnes) {
    folder.Write("sizes.json", R"({"a": {"size": 3}})");
    folder.Write("other/advices.txt", "tip");

    // The part from the question mark on must not count as file name, or "sizes.json" would not be
    // found.
    auto text = engine::DownloadRequest::Get("file://" + Path("sizes.json") + "?=1F");
    auto bundle = engine::DownloadRequest::GetAssetBundle("file://" + Path("other"));
    // The test does not create the "copy" folder, so the download has to.
    auto copy = engine::DownloadRequest::GetFile("file://" + Path("sizes.json"), Path("copy/sizes.json"));
    auto missing = engine::DownloadRequest::GetAssetBundle("file://" + Path("absent"));
    // All four are sent before the engine ticks, and one Tick must finish them together.
    for (const auto& request : {text, bundle, copy, missing})
        request->SendWebRequest();
    t.Tick();
    EXPECT_EQ(text->text(), R"({"a": {"size": 3}})");
    EXPECT_EQ(text->responseCode(), 200);
    ASSERT_NE(bundle->assetBundle(), nullptr);
    EXPECT_TRUE(bundle->assetBundle()->Contains("advices"));
    EXPECT_TRUE(std::filesystem::exists(Path("copy/sizes.json")));
    EXPECT_TRUE(missing->isNetworkError());
    // A local file that is found answers 200 like a web reply; one that is absent is a network
    // error with code -1.
    EXPECT_EQ(missing->responseCode(), -1);
    EXPECT_EQ(missing->assetBundle(), nullptr);
}

TEST_F(AssetBundleTest, ATextureDownloadHandsOverItsPictureAndRefusesOtherBodies) {
    std::string png;
    // A real picture from the game content, expected below to be 48 by 48.
    ASSERT_TRUE(engine::Content::ReadFile("resources/DeepReign/Textures/Images/fuel.png", png));
    folder.Write("fuel.png", png);
    // Named .png but starting like a GIF, so the body has to be judged by its content.
    folder.Write("fake.png", "GIF89a");

    auto picture = engine::DownloadRequest::GetTexture("file://" + Path("fuel.png"));
    auto fake = engine::DownloadRequest::GetTexture("file://" + Path("fake.png"));
    picture->SendWebRequest();
    fake->SendWebRequest();
    t.Tick();
    ASSERT_TRUE(picture->isDone());
    EXPECT_TRUE(picture->error().empty());
    std::unique_ptr<Texture2D> texture = picture->TakeTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 48);
    EXPECT_EQ(texture->height(), 48);
    // The first call moved ownership into `texture`, so there is nothing left to hand over.
    EXPECT_EQ(picture->TakeTexture(), nullptr) << "handed over once";

    ASSERT_TRUE(fake->isDone());
    // The transfer itself worked, hence 200; the error tells that the body could not be used as a
    // picture.
    EXPECT_EQ(fake->responseCode(), 200);
    EXPECT_FALSE(fake->error().empty());
    EXPECT_EQ(fake->TakeTexture(), nullptr);
    // The one error line belongs to the fake picture; the good download logs nothing.
    EXPECT_EQ(log.Errors(), 1) << log.Text();
}

TEST(CachingTest, KeepsVersionsWithinItsSpaceOldestOutFirst) {
    // Room for 10 bytes: either 6-byte text below fits alone, but both together need 12.
    engine::Caching::SetMaximumAvailableDiskSpace(10);
    const Hash128 a = Hash128::Parse(kHashA);
    const Hash128 b = Hash128::Parse(kHashB);
    engine::Caching::Store("http://x/one", a, "123456");
    EXPECT_TRUE(engine::Caching::IsVersionCached("http://x/one", a));
    // The address matches but the hash does not, so it counts as another version.
    EXPECT_FALSE(engine::Caching::IsVersionCached("http://x/one", b));
    engine::Caching::Store("http://x/two", b, "123456");
    // Storing the second text exceeds the limit, so the older entry is dropped to make room.
    EXPECT_FALSE(engine::Caching::IsCached("http://x/one"));
    EXPECT_TRUE(engine::Caching::IsCached("http://x/two"));
    // 11 bytes cannot fit in 10 even with the cache empty, so it is not stored and "two" stays,
    // leaving 6 occupied and 4 free.
    engine::Caching::Store("http://x/big", a, std::string(11, 'x'));
    EXPECT_FALSE(engine::Caching::IsCached("http://x/big"));
    EXPECT_EQ(engine::Caching::spaceOccupied(), 6);
    EXPECT_EQ(engine::Caching::spaceFree(), 4);
}

}  // namespace
