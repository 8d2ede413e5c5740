/*
 * Checks the choice of service, the lookups in both directions, retrying after a failed Init and
 * the sharing of parsed tables between clients. Most tests use a fixture that resets the ids
 * around each test, because Init ignores further calls once it has succeeded. The last test does
 * without it and gives each round a client of its own.
 */
#include "game/achievements/AchievementsIds.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/base/ClientState.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::RuntimePlatform;

class AchievementsIdsTest : public ::testing::Test {
protected:
    // Built before SetUp runs and destroyed after TearDown, so both resets happen while the engine
    // exists.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;

    void SetUp() override { AchievementsIds::ResetForTests(); }
    void TearDown() override { AchievementsIds::ResetForTests(); }
};

TEST_F(AchievementsIdsTest, ThePlatformAndTheStoreEditionPickTheService) {
    struct Case {
        RuntimePlatform platform;
        Game game;
        PlayServiceType service;
    };
    // DeepReignAmazon is not named in the mask of store editions itself; its row shows that it is
    // matched through AmazonBuild.
    const Case cases[] = {
        {RuntimePlatform::Android, Game::DeepReign, PlayServiceType::GooglePlay},
        {RuntimePlatform::Android, Game::DeepReignAmazon, PlayServiceType::Disabled},
        {RuntimePlatform::Android, Game::ZevuraBuild, PlayServiceType::Disabled},
        {RuntimePlatform::IPhonePlayer, Game::DeepReign, PlayServiceType::IOSGameCenter},
        {RuntimePlatform::OSXPlayer, Game::DeepReign, PlayServiceType::Disabled},
        {RuntimePlatform::WebGLPlayer, Game::DeepReign, PlayServiceType::SocialNetworks},
        {RuntimePlatform::LinuxPlayer, Game::DeepReign, PlayServiceType::Disabled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AchievementsIds::PlayServiceFor(c.platform, c.game), c.service)
            << engine::EnumName(c.platform) << " " << engine::EnumName(c.game);
    EXPECT_EQ(AchievementsIds::CurrentPlayService(), PlayServiceType::GooglePlay)
        << "the program runs as Android";
}

TEST_F(AchievementsIdsTest, ThisTitleOnItsServiceNamesSailorAndMidshipmanInsteadOfSoldierAndSergeant) {
    // Title and service are passed explicitly, so the result does not depend on the platform the
    // tests run as.
    AchievementsIds::Init(Interface::DeepReign, PlayServiceType::GooglePlay);
    ASSERT_TRUE(AchievementsIds::IsInited());
    EXPECT_EQ(AchievementsIds::StoreIdCount(), 51u);
    AchievementId id{};
    for (const char* name : {"Sailor", "Midshipman", "ReachedLevel36", "Survivor"}) {
        EXPECT_TRUE(AchievementsIds::GetAchieveIdFromEnumString(name, id)) << name;
        EXPECT_EQ(engine::EnumName(id), name);
    }
    // ReachedLevel37 lies just above this title's level cap of 36, so its table must not have it.
    for (const char* name : {"Soldier", "Sergeant", "ReachedLevel37"})
        EXPECT_FALSE(AchievementsIds::GetAchieveIdFromEnumString(name, id)) << name;
    EXPECT_TRUE(log.Contains("!!! enumStringToEnum not contains key Soldier !!!"));
    // A round trip: Sailor to its store id through the table, then back to Sailor through the
    // reverse map.
    const std::string sailor = AchievementsIds::GetAchievementIdFromDataDic(AchievementId::Sailor);
    ASSERT_FALSE(sailor.empty());
    EXPECT_TRUE(AchievementsIds::GetAchievementIdFromStoreId(sailor, id));
    EXPECT_EQ(id, AchievementId::Sailor);
    EXPECT_FALSE(AchievementsIds::GetAchievementIdFromStoreId("unknown", id));
    EXPECT_FALSE(AchievementsIds::GetLeaderboardId().empty());
}

TEST_F(AchievementsIdsTest, ATableOfEmptyIdsKnowsOnlyTheEmptyIdAsItsLastAchievement) {
    struct Case {
        Interface title;
        PlayServiceType service;
        AchievementId last;
    };
    for (const Case& c :
         {Case{Interface::DeepReign, PlayServiceType::IOSGameCenter, AchievementId::Survivor},
          Case{Interface::BeastQuarrels, PlayServiceType::GooglePlay, AchievementId::CoinStocksLegendary}}) {
        // Without this the second case would keep the first one's maps, since Init returns at once
        // when already initialised.
        AchievementsIds::ResetForTests();
        AchievementsIds::Init(c.title, c.service);
        // The rows share one store id, so the reverse map holds a single entry however long the
        // table is.
        EXPECT_EQ(AchievementsIds::StoreIdCount(), 1u);
        AchievementId id{};
        EXPECT_TRUE(AchievementsIds::GetAchievementIdFromStoreId("", id));
        // Each row overwrites the one before, so the shared id leads to the last achievement of
        // the table.
        EXPECT_EQ(id, c.last);
        EXPECT_EQ(AchievementsIds::GetLeaderboardId(), "");
    }
}

TEST_F(AchievementsIdsTest, AServiceWithoutATableLeavesTheLookupsEmptyAndTriesAgainNextTime) {
    // Linux maps to Disabled, for which no table is read.
    engine::Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    AchievementsIds::Init();
    EXPECT_FALSE(AchievementsIds::IsInited());
    EXPECT_TRUE(log.Contains("!!! YOU MUST DEFINE ACHIEVEMENTS IDs !!!"));
    // As Init failed, the board is looked up by the current platform, which has none either.
    EXPECT_EQ(AchievementsIds::GetLeaderboardId(), "");
    EXPECT_TRUE(log.Contains("!!! YOU MUST DEFINE LEADERBOARD ID !!!"));
    engine::Application::SetPlatform(RuntimePlatform::Android);
    // The failed attempt left isInited false, so this call looks again, now for GooglePlay, in the
    // tables already loaded.
    AchievementsIds::Init();
    EXPECT_TRUE(AchievementsIds::IsInited());
}

// The tables of a configuration are read once for the process; a client whose configuration reads otherwise
// gets its own.
TEST(AchievementsIdsKeptTest, EachClientGetsTheTablesOfTheConfigurationItReads) {
    engine::testing::TempContent content;
    // The order covers each path of Load: the first round parses, the second can reuse the kept
    // tables, the third finds other text and replaces them, and the fourth must parse again
    // because one configuration is kept at a time.
    for (const std::string storeId : {"first", "first", "second", "first"}) {
        SCOPED_TRACE(storeId);
        content.Write("resources/Common/AchievementIds.json",
                      R"({"titles": {"DeepReign": {"achievements": {"GooglePlay": {"Sailor": ")" + storeId +
                          R"("}}}}})");
        // A new client starts with a fresh State, so its Init loads the configuration again
        // without ResetForTests.
        engine::ClientStates client;
        client.MakeCurrent();
        engine::testing::TestEngine device;
        AchievementsIds::Init(Interface::DeepReign, PlayServiceType::GooglePlay);
        EXPECT_EQ(AchievementsIds::StoreIdCount(), 1u);
        // Stale tables would show here, for example as "first" in the third round, where the file
        // says "second".
        EXPECT_EQ(AchievementsIds::GetAchievementIdFromDataDic(AchievementId::Sailor), storeId);
    }
}

}  // namespace
