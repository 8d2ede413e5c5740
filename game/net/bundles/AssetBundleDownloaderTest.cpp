/*
 * Runs the downloader and the cacher against a temporary store and device folder, then checks the
 * files, counters and log they leave. Store and LocalCopy prepare the two sides, and Run creates
 * the component and ticks until it is done or has failed. The address and the data folder must be
 * set before that, as the component reads them in Awake; SetUp does so, and the server tests
 * replace the address before creating theirs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/DownloadRequest.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/net/bundles/AssetBundleDownloader.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "tools/gameserver/LocalServer.h"

namespace {

namespace fs = std::filesystem;
using AssetBundles::AssetBundleCacher;
using AssetBundles::AssetBundleDownloader;
using AssetBundles::AssetBundleDownloaderAbstract;
using AssetBundles::AssetBundleManager;
using Json = nlohmann::ordered_json;

std::string Hash(int n) {
    // Pads to 32 digits: 20 becomes thirty zeros followed by "20".
    std::string text = std::to_string(n);
    return std::string(32 - text.size(), '0') + text;
}

// A missing file reads as empty text, so a match with non-empty contents also proves that the file
// exists.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A packed bundle of one text asset.
std::string Packed(const std::string& text) {
    return Json{{"assetBundle", 1}, {"files", {{"content.txt", text}}}}.dump();
}

// A packed manifest bundle listing (name, hash number) in order.
std::string ManifestBundle(const std::vector<std::pair<std::string, int>>& bundles) {
    Json list = Json::array();
    for (const auto& [name, hash] : bundles)
        list.push_back({{"name", name}, {"hash", Hash(hash)}});
    // The manifest is JSON text inside a JSON string, hence the two dump() calls.
    return Json{{"assetBundle", 1}, {"files", {{"AssetBundleManifest.json", Json{{"bundles", list}}.dump()}}}}
        .dump();
}

// A remote store (a folder, reached by "file://" or through the stand-in server) and the device's local data
// folder, with the downloader's files under assets/Android.
class AssetBundleDownloaderTest : public ::testing::Test {
protected:
    // A frame lasts a tenth of a second, so Run's default of 400 frames covers about 40 seconds of
    // retry delays.
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    engine::testing::TempFolder remote{"deepreign-store"};
    engine::testing::TempFolder device{"deepreign-device"};

    void SetUp() override {
        engine::Application::SetPersistentDataPath(device.path().string());
        AssetBundleManager::SetBaseDownloadingURL("file://" + remote.path().string());
    }
    fs::path Local(const std::string& name) const { return device.path() / "assets" / "Android" / name; }

    // The store: manifest, bundles, and a size file of their lengths.
    void Store(const std::vector<std::pair<std::string, int>>& bundles,
               std::map<std::string, std::string> files) {
        remote.Write("Android", ManifestBundle(bundles));
        Json sizes = Json::object();
        // Sizes come from `files`, not from `bundles`, so a test can list a bundle that has
        // neither a file nor a size.
        for (const auto& [name, text] : files) {
            remote.Write(name, text);
            sizes[name] = {{"size", text.size()}};
        }
        remote.Write("Android.json", sizes.dump());
    }
    // The device's copy as an earlier run left it.
    void LocalCopy(const std::vector<std::pair<std::string, int>>& bundles,
                   std::map<std::string, std::string> files, const std::string& sizes = "{}") {
        device.Write("assets/Android/Android", ManifestBundle(bundles));
        // The default "{}" is a valid file without sizes, so lengths go unchecked and the test
        // load judges the bundles.
        device.Write("assets/Android/Android.json", sizes);
        for (const auto& [name, text] : files)
            device.Write("assets/Android/" + name, text);
    }
    template <class T>
    T* Run(int frames = 400) {
        auto* component = engine::GameObject::Create("Downloader")->AddComponent<T>();
        // Running out of frames is not reported here; the caller has to check how the component
        // ended.
        t.TickUntil([&] { return component->IsDone() || component->IsFailed(); }, frames);
        return component;
    }
};

// Four cases at once: kept has the same name and hash on both sides, changed goes from hash 2 to
// 20, added is new, and moved carries the hash of the local bundle renamed.
TEST_F(AssetBundleDownloaderTest, FetchesMissingAndChangedBundlesAndKeepsThoseWithTheSameNameAndHash) {
    LocalCopy({{"kept", 1}, {"changed", 2}, {"renamed", 3}}, {{"kept", Packed("old kept")},
                                                              {"changed", Packed("old changed")},
                                                              {"renamed", Packed("old renamed")}});
    const std::string changed = Packed("new changed");
    const std::string added = Packed("new added");
    const std::string moved = Packed("moved");
    Store({{"kept", 1}, {"changed", 20}, {"added", 30}, {"moved", 3}},
          {{"kept", Packed("new kept")}, {"changed", changed}, {"added", added}, {"moved", moved}});

    auto* downloader = Run<AssetBundleDownloader>();
    ASSERT_TRUE(downloader->IsDone()) << log.Text();
    // The local check asks whether the listed files are present and load, not whether the store
    // has newer ones.
    EXPECT_TRUE(downloader->IsLocalAssetsGood());
    EXPECT_EQ(Read(Local("kept")), Packed("old kept")) << "same name and hash: not fetched again";
    EXPECT_EQ(Read(Local("changed")), changed);
    EXPECT_EQ(Read(Local("added")), added);
    EXPECT_EQ(Read(Local("moved")), moved) << "a hash alone does not make another name's file present";
    EXPECT_FALSE(fs::exists(Local("renamed"))) << "a local bundle the store no longer has is removed";
    EXPECT_EQ(Read(Local("Android")), Read(remote.path() / "Android"));
    EXPECT_EQ(Read(Local("Android.json")), Read(remote.path() / "Android.json"));
    // The kept bundle and the two manifest files are not part of the total.
    EXPECT_EQ(downloader->LoadingBytesFull(),
              static_cast<std::int64_t>(changed.size() + added.size() + moved.size()));
    EXPECT_EQ(downloader->LoadingBytes(), downloader->LoadingBytesFull());
}

TEST_F(AssetBundleDownloaderTest, AWholeGoodCopyIsKeptAndNothingIsFetched) {
    const std::string bundle = Packed("a");
    const std::string sizes = Json{{"a", {{"size", bundle.size()}}}}.dump();
    LocalCopy({{"a", 1}}, {{"a", bundle}}, sizes);
    // The store's bundle and size file get other contents under the same name and hash, so any
    // fetch would show in the device's files.
    Store({{"a", 1}}, {{"a", Packed("never fetched")}});
    remote.Write("Android.json", R"({"a": {"size": 1}})");

    auto* downloader = Run<AssetBundleDownloader>();
    ASSERT_TRUE(downloader->IsDone());
    EXPECT_FALSE(downloader->IsLoading());
    EXPECT_EQ(Read(Local("Android.json")), sizes) << "the manifest files are not fetched when no bundle is";
}

TEST_F(AssetBundleDownloaderTest, ALocalBundleOfAnotherLengthThanTheSizeFileIsFetchedAgain) {
    // Name and hash agree with the store, so the length alone, 9999 in the size file, must cause
    // the download.
    LocalCopy({{"a", 1}}, {{"a", Packed("truncated")}}, R"({"a": {"size": 9999}})");
    Store({{"a", 1}}, {{"a", Packed("whole")}});
    auto* downloader = Run<AssetBundleDownloader>();
    ASSERT_TRUE(downloader->IsDone());
    // The flag tells how the copy was found at the start and is not renewed by the download.
    EXPECT_FALSE(downloader->IsLocalAssetsGood());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "Loaded bundle size not equal required in JSON manifest: 'a'"));
    EXPECT_EQ(Read(Local("a")), Packed("whole"));
}

TEST_F(AssetBundleDownloaderTest, ManifestNamesThatWouldLeaveTheFolderAreRefused) {
    const std::vector<std::string> names = {"../escape", "/absolute", "a\\b", "Android.json",
                                            "a/../../b", "",          "x/.."};
    for (const auto& name : names)
        EXPECT_FALSE(AssetBundleDownloaderAbstract::IsSafeBundleName(name, "/data/assets/Android", "Android"))
            << name;
    // The length is passed because a plain literal would end at the NUL and the name would be just
    // "a".
    EXPECT_FALSE(AssetBundleDownloaderAbstract::IsSafeBundleName(std::string("a\0b", 3), "/d", "Android"));
    // A slash inside the name is allowed, so bundles may lie in subfolders.
    EXPECT_TRUE(AssetBundleDownloaderAbstract::IsSafeBundleName("deepreign/other", "/data/assets/Android",
                                                                "Android"));

    // A refused name must not stop the run: the good bundle beside it still arrives and the run
    // ends as done.
    Store({{"../escape", 1}, {"good", 2}}, {{"good", Packed("good")}});
    remote.Write("escape", Packed("evil"));
    auto* downloader = Run<AssetBundleDownloader>();
    ASSERT_TRUE(downloader->IsDone()) << log.Text();
    EXPECT_TRUE(fs::exists(Local("good")));
    EXPECT_FALSE(fs::exists(device.path() / "assets" / "escape"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "names a bundle '../escape' that cannot be kept"));
}

TEST_F(AssetBundleDownloaderTest, ADownloadThatKeepsFailingIsGivenUpAfterGrowingDelays) {
    // The bytes arrive without error, but the check after the download cannot load them as a
    // bundle, which counts as a failure.
    Store({{"broken", 1}}, {{"broken", "not a bundle"}});
    auto* downloader = Run<AssetBundleDownloader>(1000);
    ASSERT_TRUE(downloader->IsFailed()) << log.Text();
    EXPECT_FALSE(downloader->IsDone());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "broken after 5 failed attempts"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can't download game assets."));
    // Five attempts have four waits between them, 1 + 2 + 4 + 8 = 15 seconds at the least.
    EXPECT_GE(engine::Time::realtimeSinceStartup(), 1.0 + 2.0 + 4.0 + 8.0);
}

// The broken size file is met twice. Read for the sizes, it is only logged and the size of the
// bundle stays unknown; saved as a file, it is refused and deleted at each attempt until the task
// is given up.
TEST_F(AssetBundleDownloaderTest, ASizeFileThatIsNotWholeJsonIsNotKept) {
    Store({{"a", 1}}, {{"a", Packed("a")}});
    remote.Write("Android.json", R"({"a": {"size": )");
    auto* downloader = Run<AssetBundleDownloader>(1000);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "deserialized file://"));
    EXPECT_TRUE(downloader->IsFailed());
    EXPECT_FALSE(fs::exists(Local("Android.json")));
    EXPECT_TRUE(fs::exists(Local("a")));
}

TEST_F(AssetBundleDownloaderTest, NoStoreAndNoLocalCopyEndsInTheCriticalMessage) {
    // The store is empty, so no manifest loads and nothing is queued. The 100 frames make 10
    // seconds, which leaves room for up to three one-second waits between the manifest attempts.
    auto* downloader = Run<AssetBundleDownloader>(100);
    EXPECT_FALSE(downloader->IsDone());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[AssetBundleDownloader] Can't load file://"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can't download game assets."));
}

// Two sizes of the largest 64-bit value would overflow the sum; both become 0 and only c counts.
// All three bundles are still fetched, since that needs no known size.
TEST_F(AssetBundleDownloaderTest, SizesPastWhatADownloadMayBringAreTakenAsUnknown) {
    Store({{"a", 1}, {"b", 2}, {"c", 3}}, {{"a", Packed("a")}, {"b", Packed("b")}, {"c", Packed("c")}});
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    remote.Write(
        "Android.json",
        Json{{"a", {{"size", huge}}}, {"b", {{"size", huge}}}, {"c", {{"size", Packed("c").size()}}}}.dump());

    auto* downloader = Run<AssetBundleDownloader>();
    ASSERT_TRUE(downloader->IsDone()) << log.Text();
    EXPECT_EQ(Read(Local("a")), Packed("a"));
    EXPECT_EQ(Read(Local("b")), Packed("b"));
    EXPECT_EQ(downloader->LoadingBytesFull(), static_cast<std::int64_t>(Packed("c").size()));
    EXPECT_TRUE(log.Contains("more than a download may bring")) << log.Text();
}

TEST_F(AssetBundleDownloaderTest, TheStandInServerServesTheStoreWithItsSizes) {
    Store({{"deepreign/other", 1}}, {{"deepreign/other", Packed("atlas")}});
    // With the file gone from the folder, the sizes found below must come from the server itself.
    fs::remove(remote.path() / "Android.json");
    gameserver::LocalServer server;
    std::string error;
    ASSERT_TRUE(server.Start({.bundlesDir = remote.path()}, error)) << error;
    // There is no slash at the end here; Awake adds it.
    AssetBundleManager::SetBaseDownloadingURL(server.Url() + "/bundles");

    auto* downloader = engine::GameObject::Create("Downloader")->AddComponent<AssetBundleDownloader>();
    ASSERT_TRUE(t.TickUntil([&] { return downloader->IsDone() || downloader->IsFailed(); }, 20'000))
        << log.Text();
    ASSERT_TRUE(downloader->IsDone()) << log.Text();
    EXPECT_EQ(Read(Local("deepreign/other")), Packed("atlas"));
    ASSERT_EQ(downloader->RemoteBundles().size(), 1u);
    EXPECT_EQ(downloader->RemoteBundles()[0].size, static_cast<std::int64_t>(Packed("atlas").size()));
    // Compared as parsed JSON, so spacing plays no part.
    EXPECT_EQ(
        Json::parse(Read(Local("Android.json"))),
        Json::parse(R"({"deepreign/other": {"size": )" + std::to_string(Packed("atlas").size()) + "}}"));
}

TEST_F(AssetBundleDownloaderTest, TheCacherFillsTheEngineCacheOnce) {
    Store({{"a", 1}, {"b", 2}}, {{"a", Packed("a")}, {"b", Packed("b")}});
    gameserver::LocalServer server;
    std::string error;
    ASSERT_TRUE(server.Start({.bundlesDir = remote.path()}, error)) << error;
    AssetBundleManager::SetBaseDownloadingURL(server.Url() + "/bundles/");
    auto* first = Run<AssetBundleCacher>(20'000);
    ASSERT_TRUE(first->IsDone()) << log.Text();
    // IsLoading tells that something was queued and is not cleared when the run ends.
    EXPECT_TRUE(first->IsLoading());
    // A second component starts with empty lists of its own, so it can know what to skip only from
    // the shared engine cache.
    auto* second = Run<AssetBundleCacher>(20'000);
    ASSERT_TRUE(second->IsDone());
    EXPECT_FALSE(second->IsLoading()) << "every bundle is in the cache already";
}

}  // namespace
