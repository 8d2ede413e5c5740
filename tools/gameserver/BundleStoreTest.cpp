/*
 * Builds a small store inside a larger temporary folder and checks the files, the size list and
 * the refusals through Answer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/TempFolder.h"
#include "tools/gameserver/BundleStore.h"

namespace {

using gameserver::BundleStore;

TEST(BundleStoreTest, ServesTheStoresFilesAndTheirSizesAndNothingOutsideIt) {
    engine::testing::TempFolder outer{"deepreign-outer"};
    // Lies beside the store, so "../secret" names a file that exists and its 404 comes from
    // leaving the store.
    outer.Write("secret", "outside");
    outer.Write("store/Android", "manifest");
    outer.Write("store/deepreign/other", "12345");
    outer.Write("store/common/fonts", "123");
    BundleStore store(outer.path() / "store");

    std::string body;
    EXPECT_EQ(store.Answer("deepreign/other", body), 200);
    EXPECT_EQ(body, "12345");
    EXPECT_EQ(store.Answer("Android", body), 200);
    EXPECT_EQ(body, "manifest");
    ASSERT_EQ(store.Answer("Android.json", body), 200);
    // Sizes are the byte counts of the texts above; "Android" is absent as the manifest asked for.
    EXPECT_EQ(nlohmann::json::parse(body),
              nlohmann::json::parse(R"({"common/fonts": {"size": 3}, "deepreign/other": {"size": 5}})"));

    // "deepreign" is a folder, and "Missing.json" has no manifest "Missing" behind it.
    for (const std::string path : {"../secret", "deepreign/../../secret", "/etc/passwd", "deepreign",
                                   "missing", "a\\b", "Missing.json", ""}) {
        body.clear();
        EXPECT_EQ(store.Answer(path, body), 404) << path;
        EXPECT_TRUE(body.empty()) << path;
    }
    std::string none;
    EXPECT_EQ(BundleStore({}).Answer("Android", none), 404) << "a server without a store serves no bundles";
}

}  // namespace
