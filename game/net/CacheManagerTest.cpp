#include "game/net/CacheManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::PlayerPrefs;
using Json = nlohmann::ordered_json;

const std::vector<std::uint8_t> Bytes{0, 1, 0x7F, 0x80, 0xFF, 'a'};

class CacheManagerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::TempFolder folder{"deepreign-cache"};
    engine::testing::LogCapture log;

    void SetUp() override { PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string()); }

    static Json Table() {
        return Json::parse(PlayerPrefs::GetString(CacheManager::EXPIRATION_DATA_KEY, "null"));
    }

    // As if `hours` had passed since the entry was stored.
    static void Age(const std::string& key, int hours) {
        Json table = Table();
        table[key] = table[key].get<double>() - hours * 3600.0;
        PlayerPrefs::SetString(CacheManager::EXPIRATION_DATA_KEY, table.dump());
    }

    // What a fresh start reads from the file.
    static void Restart() { PlayerPrefs::Reload(); }
};

TEST_F(CacheManagerTest, EntryLivesForItsHoursAndIsRemovedWithItsExpiryOnceChecked) {
    CacheManager::Add("offerPicture", Bytes);
    CacheManager::Add("other", {1}, 48);
    Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("offerPicture"));
    EXPECT_EQ(CacheManager::Get("offerPicture"), Bytes);

    Age("offerPicture", 23);
    EXPECT_TRUE(CacheManager::Check("offerPicture"));
    Age("offerPicture", 2);
    EXPECT_EQ(CacheManager::Get("offerPicture"), Bytes) << "no check has removed it yet";
    EXPECT_FALSE(CacheManager::Check("offerPicture"));

    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("offerPicture"));
    EXPECT_TRUE(CacheManager::Get("offerPicture").empty());
    EXPECT_FALSE(Table().contains("offerPicture"));
    EXPECT_TRUE(CacheManager::Check("other"));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(CacheManagerTest, ChecksAndSweepsLeaveStoredSettingsTheCacheDidNotWrite) {
    PlayerPrefs::SetString("CurrentServer", "https://eu.example");
    EXPECT_FALSE(CacheManager::Check("CurrentServer")) << "without an expiry table";
    CacheManager::ClearOutdatedCache();
    EXPECT_FALSE(PlayerPrefs::HasKey(CacheManager::EXPIRATION_DATA_KEY))
        << "a sweep without a table writes none";

    CacheManager::Add("picture", Bytes);
    EXPECT_FALSE(CacheManager::Check("CurrentServer")) << "with a table that does not list it";
    Age("picture", 25);
    CacheManager::ClearOutdatedCache();
    EXPECT_EQ(PlayerPrefs::GetString("CurrentServer"), "https://eu.example");
    EXPECT_FALSE(PlayerPrefs::HasKey("picture"));
}

TEST_F(CacheManagerTest, SweepRemovesOnlyExpiredEntriesAndCountsUnreadableTimesAsExpired) {
    CacheManager::Add("old", {1});
    CacheManager::Add("fresh", {2});
    CacheManager::Add("garbled", {3});
    Age("old", 25);
    Json table = Table();
    table["garbled"] = "soon";
    PlayerPrefs::SetString(CacheManager::EXPIRATION_DATA_KEY, table.dump());

    CacheManager::ClearOutdatedCache();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    EXPECT_FALSE(PlayerPrefs::HasKey("garbled"));
    EXPECT_EQ(CacheManager::Get("fresh"), std::vector<std::uint8_t>{2});
    EXPECT_EQ(Table(), Json::parse(R"({"fresh": )" + Table()["fresh"].dump() + "}"));
}

TEST_F(CacheManagerTest, AddingOverAStoredSettingIsRefusedAndKeepsTheFirstEntry) {
    CacheManager::Add("picture", {1}, 1);
    Json before = Table();
    CacheManager::Add("picture", {2}, 100);
    PlayerPrefs::SetString("CurrentServer", "https://eu.example");
    CacheManager::Add("CurrentServer", {3});

    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"picture\""));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"CurrentServer\""));
    EXPECT_EQ(CacheManager::Get("picture"), std::vector<std::uint8_t>{1});
    EXPECT_EQ(Table(), before);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentServer"), "https://eu.example");
}

TEST_F(CacheManagerTest, UnreadableEntryGivesNoBytesAndAFailedSaveIsLogged) {
    PlayerPrefs::SetString("notBase64", "%%%");
    EXPECT_TRUE(CacheManager::Get("notBase64").empty());
    EXPECT_TRUE(CacheManager::Get("absent").empty());

    PlayerPrefs::SetSaveHookForTests([](const std::string&) { return false; });
    CacheManager::Add("picture", Bytes);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Exceeded storage limit"));
    EXPECT_EQ(CacheManager::Get("picture"), Bytes) << "what was written before the failure stays";
}

}  // namespace
