/*
 * Checks RunData on real folders, once with a folder named by the user and once without. Both
 * tests put the object in an inner block, so that its destructor has run before they look at what
 * is left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "apps/deepreign/RunData.h"
#include "engine/app/Application.h"
#include "engine/testing/TempFolder.h"

namespace {

TEST(RunDataTest, TheUsersFolderHoldsTheClientAndTheServerAndIsKept) {
    engine::testing::TempFolder folder{"run-data-test"};
    {
        deepreign::RunData data;
        std::string error;
        ASSERT_TRUE(data.Open(folder.path().string(), error)) << error;
        EXPECT_TRUE(data.Kept());
        EXPECT_EQ(data.ClientFolder(), engine::Application::PersistentDataPathIn(folder.path().string()));
        EXPECT_EQ(data.ServerFolder(), folder.path() / deepreign::RunData::SERVER_FOLDER);
        EXPECT_EQ(data.LogFile(), folder.path() / "deepreign.log");
        // Stands for a server's saved file, which has to survive the destructor of data.
        folder.Write("gameserver/profiles.json", "{}");
    }
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "gameserver" / "profiles.json"));
}

TEST(RunDataTest, WithoutAFolderEachRunHasAFreshOneRemovedAtItsEnd) {
    // Declared outside the block because both paths are checked after the two runs have ended.
    std::filesystem::path first;
    std::filesystem::path log;
    {
        deepreign::RunData data;
        deepreign::RunData other;
        std::string error;
        ASSERT_TRUE(data.Open("", error)) << error;
        ASSERT_TRUE(other.Open("", error)) << error;
        EXPECT_FALSE(data.Kept());
        // The server's folder lies directly in the run's folder, so its parent is the run's folder
        // itself.
        first = data.ServerFolder().parent_path();
        EXPECT_NE(first, other.ServerFolder().parent_path());
        log = data.LogFile();
        EXPECT_EQ(log.parent_path(), first.parent_path()) << "beside the folder, not in it";
        EXPECT_NE(log, other.LogFile());
        std::ofstream(log) << "kept\n";
        ASSERT_TRUE(std::filesystem::is_directory(first));
        EXPECT_EQ(data.ClientFolder(), engine::Application::PersistentDataPathIn(first.string()));
        // Fills the folder, so the removal has to be recursive to succeed.
        std::filesystem::create_directories(data.ServerFolder());
        std::filesystem::create_directories(data.ClientFolder());
    }
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(log)) << "the log outlives the run's folder";
    // RunData leaves the log behind, so the test clears it from the temporary folder.
    std::filesystem::remove(log);
}

}  // namespace
