#include "tools/gameserver/SocialRequests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/gameserver/Database.h"

namespace {

using Json = nlohmann::ordered_json;
using gameserver::Database;
using gameserver::SocialRequests;

constexpr std::int64_t maxMembers = 10;
// Level 10 from this experience on.
constexpr std::int64_t joinExperience = 15500;

class SocialRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(database.Open(":memory:", 1 << 20, error)) << error;
        ASSERT_TRUE(requests.Prepare(error)) << error;
    }

    std::vector<Database::Row> Rows(const char* table) {
        std::vector<Database::Row> rows;
        std::string error;
        EXPECT_TRUE(database.Run(std::string("SELECT * FROM ") + table + " ORDER BY rowid", {}, &rows, error))
            << error;
        return rows;
    }

    Database database;
    SocialRequests requests{database};
};

TEST_F(SocialRequestsTest, AJoinRequestIsTakenOncePerClanAndEveryRefusalStoresNothing) {
    const Json ready{{"Experience", joinExperience}};
    const SocialRequests::Clan roomy{1000100, 7};
    std::string refusal, error;
    ASSERT_TRUE(requests.AddClanRequest("dev-a", ready, roomy.id, roomy, maxMembers, refusal, error))
        << error;
    const std::vector<Database::Row> taken = Rows("clan_requests");
    ASSERT_EQ(taken.size(), 1u);

    struct Case {
        const char* why;
        Json profile;
        std::int64_t clanId;
        std::optional<SocialRequests::Clan> clan;
    };
    const std::vector<Case> refused{
        {"the same clan again", ready, roomy.id, roomy},
        {"an unknown clan", ready, 42, std::nullopt},
        {"a player in a clan", Json{{"Experience", joinExperience}, {"ClanInfo", {{"id", 7}}}}, 1000102,
         SocialRequests::Clan{1000102, 4}},
        {"a player below the level", Json{{"Experience", joinExperience - 1}}, 1000102,
         SocialRequests::Clan{1000102, 4}},
        {"a full clan", ready, 1000101, SocialRequests::Clan{1000101, maxMembers}},
    };
    for (const Case& c : refused) {
        refusal.clear();
        EXPECT_FALSE(
            requests.AddClanRequest("dev-a", c.profile, c.clanId, c.clan, maxMembers, refusal, error))
            << c.why;
        EXPECT_FALSE(refusal.empty()) << c.why;
        EXPECT_EQ(Rows("clan_requests"), taken) << c.why;
    }
    // Another player may still ask the same clan.
    EXPECT_TRUE(requests.AddClanRequest("dev-b", ready, roomy.id, roomy, maxMembers, refusal, error));
}

TEST_F(SocialRequestsTest, AFriendIsAskedOnceAndOnlyAListedOneIsRemoved) {
    std::string refusal, error;
    ASSERT_TRUE(requests.AddFriend("dev-a", 1, 1000003, true, refusal, error)) << error;
    ASSERT_TRUE(requests.AddFriend("dev-a", 1, 2, true, refusal, error)) << error;
    const std::vector<Database::Row> listed = Rows("friendships");
    for (const auto& [id, known] :
         std::vector<std::pair<std::int64_t, bool>>{{1000003, true}, {1, true}, {77, false}}) {
        refusal.clear();
        EXPECT_FALSE(requests.AddFriend("dev-a", 1, id, known, refusal, error)) << id;
        EXPECT_FALSE(refusal.empty()) << id;
    }
    EXPECT_EQ(Rows("friendships"), listed);
    EXPECT_EQ(requests.Friends("dev-a", error), (std::vector<std::int64_t>{1000003, 2}));

    refusal.clear();
    EXPECT_FALSE(requests.RemoveFriend("dev-a", 5, refusal, error));
    EXPECT_FALSE(refusal.empty());
    EXPECT_FALSE(requests.RemoveFriend("dev-b", 2, refusal, error)) << "another player's list is not touched";
    EXPECT_EQ(Rows("friendships"), listed);
    EXPECT_TRUE(requests.RemoveFriend("dev-a", 1000003, refusal, error));
    EXPECT_EQ(requests.Friends("dev-a", error), (std::vector<std::int64_t>{2}));
}

}  // namespace
