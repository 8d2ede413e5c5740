/*
 * Runs clan join requests and friend requests against an in-memory database. The refusal tests
 * make an accepted change, snapshot the table rows, then compare them again after each refused
 * call, so a refusal that writes anything is caught. Accepted answers are checked through the
 * store's own queries as well as the raw tables. The clan calls take the time and the member limit
 * as arguments, so the expectations do not depend on a real clock. The test of the earlier table
 * stands outside the fixture, because its old table must exist before Prepare runs.
 */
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

// A clan that reaches this size counts as full: 10 of 10 is refused below.
constexpr std::int64_t maxMembers = 10;
// Level 10 from this experience on.
constexpr std::int64_t joinExperience = 15500;
// A fixed time handed to the calls, so the stored creation time can be compared exactly.
constexpr std::int64_t now = 1'700'000'000;

// gtest builds a new fixture object for each test, so rows stored by one test are not seen by the
// next.
class SocialRequestsTest : public ::testing::Test {
protected:
    // Prepare needs an open database, hence the order. When an ASSERT fails here, gtest skips the
    // test body, so no test runs on a half-built store.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(database.Open(":memory:", 1 << 20, error)) << error;
        ASSERT_TRUE(requests.Prepare(error)) << error;
    }

    // Reads a whole table in rowid order, so two snapshots are equal only when rows, values and
    // order all match. The table name is joined into the SQL because a name cannot be bound as a
    // parameter; the callers pass literals.
    std::vector<Database::Row> Rows(const char* table) {
        std::vector<Database::Row> rows;
        std::string error;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which only a void
        // function allows.
        EXPECT_TRUE(database.Run(std::string("SELECT * FROM ") + table + " ORDER BY rowid", {}, &rows, error))
            << error;
        return rows;
    }

    // Must stay declared before `requests`, which is constructed from it; members are built in
    // declaration order and destroyed in reverse.
    Database database;
    SocialRequests requests{database};
};

TEST_F(SocialRequestsTest, AJoinRequestIsTakenOncePerClanAndEveryRefusalStoresNothing) {
    // Exactly the threshold, so the lowest experience that passes is accepted; 15499 is refused
    // further down.
    const Json ready{{"Experience", joinExperience}};
    // The second number counts toward the clan's size; 7 leaves room under the limit of 10.
    const SocialRequests::Clan roomy{1000100, 7};
    std::string refusal, error;
    ASSERT_TRUE(requests.AddClanRequest("dev-a", ready, roomy.id, roomy, maxMembers, now, refusal, error))
        << error;
    const std::vector<Database::Row> taken = Rows("clan_join_requests");
    ASSERT_EQ(taken.size(), 1u);

    struct Case {
        const char* why;
        Json profile;
        std::int64_t clanId;
        std::optional<SocialRequests::Clan> clan;
    };
    // Each case breaks one rule. The player in a clan and the player below the level ask clan
    // 1000102 with 4 members, because dev-a already waits at the first clan and a repeat there
    // would be refused for that reason instead.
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
        // Emptied before each call, so the check for a non-empty reason proves that this call
        // wrote it.
        refusal.clear();
        EXPECT_FALSE(
            requests.AddClanRequest("dev-a", c.profile, c.clanId, c.clan, maxMembers, now, refusal, error))
            << c.why;
        EXPECT_FALSE(refusal.empty()) << c.why;
        EXPECT_EQ(Rows("clan_join_requests"), taken) << c.why;
    }
    // Another player may still ask the same clan.
    EXPECT_TRUE(requests.AddClanRequest("dev-b", ready, roomy.id, roomy, maxMembers, now, refusal, error));
}

// The commander of the asked clan alone answers: approved, the applicant is a fighter of the clan and its
// other requests end; every refusal leaves the requests and the members as they were.
TEST_F(SocialRequestsTest, OnlyTheClanCommanderAnswersAJoinRequest) {
    const Json ready{{"Experience", joinExperience}};
    // One player asks both clans, so that an approval by the first has another request to end.
    const SocialRequests::Clan reef{1000100, 5}, other{1000101, 3};
    std::string refusal, error;
    // The ranks are written straight into the table. The answers below treat rank 1 as the
    // commander, while rank 2 of the same clan is refused.
    ASSERT_TRUE(
        database.Run("INSERT INTO clan_members (device, clanId, rank) VALUES ('boss', 1000100, 1), "
                     "('mate', 1000100, 2), ('rival', 1000101, 1)",
                     {}, error))
        << error;
    for (const auto& clan : {reef, other})
        ASSERT_TRUE(requests.AddClanRequest("dev-a", ready, clan.id, clan, maxMembers, now, refusal, error));
    const std::vector<Database::Row> waiting = Rows("clan_join_requests");
    const std::vector<Database::Row> members = Rows("clan_members");
    // The first clan was asked first, so row 0 is its request; the first column is the id that
    // AnswerClanRequest takes.
    const std::int64_t reefRequest = gameserver::IntegerOf(waiting.at(0).at(0));
    // Two requests are stored, but the listing filters by clan and returns one.
    const std::optional<std::vector<SocialRequests::ClanRequest>> listed =
        requests.ClanRequests(reef.id, error);
    ASSERT_TRUE(listed && listed->size() == 1u);
    EXPECT_EQ(listed->front().device, "dev-a");
    EXPECT_EQ(listed->front().createTime, now);

    SocialRequests::ClanRequest answered;
    struct Case {
        const char* why;
        const char* device;
        std::int64_t requestId;
        // The answering player's own clan, empty for a player in none. The rival passes the other
        // clan, which does not match the one the request names.
        std::optional<SocialRequests::Clan> clan;
        // The member limit for this call. The full clan case passes 7: the clan value brings 5,
        // and boss and mate are two rows of clan_members, so 5 + 2 reaches the limit although 5
        // alone would not.
        std::int64_t most;
    };
    for (const Case& c :
         std::vector<Case>{{"a fighter of the clan", "mate", reefRequest, reef, maxMembers},
                           {"another clan's commander", "rival", reefRequest, other, maxMembers},
                           {"the applicant itself", "dev-a", reefRequest, std::nullopt, maxMembers},
                           {"no such request", "boss", reefRequest + 99, reef, maxMembers},
                           {"a full clan", "boss", reefRequest, reef, 7}}) {
        refusal.clear();
        EXPECT_FALSE(
            requests.AnswerClanRequest(c.device, c.requestId, true, c.clan, c.most, answered, refusal, error))
            << c.why;
        EXPECT_FALSE(refusal.empty()) << c.why;
        EXPECT_EQ(Rows("clan_join_requests"), waiting) << c.why;
        EXPECT_EQ(Rows("clan_members"), members) << c.why;
    }
    // The same request that was refused five times is now approved, which also shows that a
    // refused answer does not use it up.
    ASSERT_TRUE(
        requests.AnswerClanRequest("boss", reefRequest, true, reef, maxMembers, answered, refusal, error))
        << error;
    EXPECT_EQ(answered.device, "dev-a");
    std::optional<SocialRequests::Member> member;
    // The return value says that the query worked; whether the player is a member is told by
    // `member` being set.
    ASSERT_TRUE(requests.MemberOf("dev-a", member, error));
    ASSERT_TRUE(member);
    EXPECT_EQ(member->clanId, reef.id);
    EXPECT_EQ(member->rank, SocialRequests::Rank::Fighter);
    EXPECT_TRUE(Rows("clan_join_requests").empty()) << "the request to the other clan ends too";
    // The `ready` profile carries no "ClanInfo", so this refusal has to come from the stored
    // membership and not from the profile.
    EXPECT_FALSE(requests.AddClanRequest("dev-a", ready, other.id, other, maxMembers, now, refusal, error))
        << "a member asks no clan";

    // The approval emptied the table, so row 0 read next is the request of dev-b.
    ASSERT_TRUE(requests.AddClanRequest("dev-b", ready, reef.id, reef, maxMembers, now, refusal, error));
    const std::int64_t second = gameserver::IntegerOf(Rows("clan_join_requests").at(0).at(0));
    ASSERT_TRUE(
        requests.AnswerClanRequest("boss", second, false, reef, maxMembers, answered, refusal, error));
    // `member` still holds dev-a's membership from before, so MemberOf must clear it for a player
    // in no clan.
    ASSERT_TRUE(requests.MemberOf("dev-b", member, error));
    EXPECT_FALSE(member) << "a rejected applicant joins nothing";
    EXPECT_TRUE(Rows("clan_join_requests").empty());
}

// Requests kept before they had ids are carried over whole.
TEST(SocialRequestsStoreTest, RequestsOfTheEarlierTableAreKept) {
    Database database;
    std::string error;
    ASSERT_TRUE(database.Open(":memory:", 1 << 20, error)) << error;
    // The earlier layout has neither an id nor a creation time; a row is known by its device and
    // clan alone.
    ASSERT_TRUE(
        database.Run("CREATE TABLE clan_requests (device TEXT NOT NULL, clanId INTEGER NOT NULL, "
                     "PRIMARY KEY (device, clanId))",
                     {}, error));
    ASSERT_TRUE(
        database.Run("INSERT INTO clan_requests VALUES ('dev-a', 1000100), ('dev-b', 1000100)", {}, error));
    SocialRequests requests{database};
    ASSERT_TRUE(requests.Prepare(error)) << error;
    // Prepare must be repeatable. Copying the old rows a second time would break the count of 2
    // below.
    ASSERT_TRUE(requests.Prepare(error)) << "a second start finds the table carried over";
    const std::optional<std::vector<SocialRequests::ClanRequest>> kept =
        requests.ClanRequests(1000100, error);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 2u);
    EXPECT_EQ(kept->at(0).device, "dev-a");
    EXPECT_EQ(kept->at(1).device, "dev-b");
    // Requests are answered by id, so carried-over rows need distinct ones.
    EXPECT_NE(kept->at(0).id, kept->at(1).id);
}

TEST_F(SocialRequestsTest, AFriendIsAskedOnceAndOnlyAListedOneIsRemoved) {
    using Listed = SocialRequests::Listed;
    std::string refusal, error;
    // Starts as true, so the check after the call proves that AddFriend wrote false.
    bool accepted = true;
    ASSERT_TRUE(requests.AddFriend("dev-a", 1, 1000003, true, std::nullopt, accepted, refusal, error))
        << error;
    EXPECT_FALSE(accepted);
    ASSERT_TRUE(requests.AddFriend("dev-a", 1, 2, true, "dev-b", accepted, refusal, error)) << error;
    EXPECT_FALSE(accepted) << "player 2 has not asked back";
    const std::vector<Database::Row> listed = Rows("friendships");
    // In order: the player asked already, the asker's own id 1, and an id not known to exist.
    for (const auto& [id, known] :
         std::vector<std::pair<std::int64_t, bool>>{{1000003, true}, {1, true}, {77, false}}) {
        refusal.clear();
        EXPECT_FALSE(requests.AddFriend("dev-a", 1, id, known, std::nullopt, accepted, refusal, error)) << id;
        EXPECT_FALSE(refusal.empty()) << id;
    }
    EXPECT_EQ(Rows("friendships"), listed);
    // Each entry pairs a player id with a state. In these tests 0 is a request still waiting, 1 a
    // friendship and 2 a declined request.
    EXPECT_EQ(requests.Friends("dev-a", error), (std::vector<Listed>{{1000003, 0}, {2, 0}}));
    EXPECT_EQ(requests.Requesters(2, error), std::vector<std::string>{"dev-a"});

    refusal.clear();
    // Player 5 was never asked, so there is nothing to remove.
    EXPECT_FALSE(requests.RemoveFriend("dev-a", 1, 5, std::nullopt, refusal, error));
    EXPECT_FALSE(refusal.empty());
    EXPECT_FALSE(requests.RemoveFriend("dev-b", 2, 1, "dev-a", refusal, error))
        << "the asked player's list does not hold the request";
    EXPECT_EQ(Rows("friendships"), listed);
    EXPECT_TRUE(requests.RemoveFriend("dev-a", 1, 1000003, std::nullopt, refusal, error));
    EXPECT_EQ(requests.Friends("dev-a", error), (std::vector<Listed>{{2, 0}}));
}

// A request is answered once, by the asked player only: accepted, both lists hold the friendship and a
// removal ends it on both; declined, the asker's row says so; asking back answers it as an acceptance.
TEST_F(SocialRequestsTest, ARequestIsAnsweredOnceByTheAskedPlayer) {
    using Listed = SocialRequests::Listed;
    std::string refusal, error;
    bool accepted = false;
    ASSERT_TRUE(requests.AddFriend("dev-a", 1, 2, true, "dev-b", accepted, refusal, error)) << error;
    const std::vector<Database::Row> asked = Rows("friendships");
    struct Refused {
        const char* why;
        const char* device;
        std::int64_t ownId;
        const char* requester;
        std::int64_t requesterId;
    };
    // The one stored request goes from dev-a to player 2. The last case turns that pair round, so
    // direction matters and not just the two names.
    for (const Refused& c : {Refused{"the asker answers itself", "dev-a", 1, "dev-a", 1},
                             Refused{"a player nobody asked", "dev-c", 3, "dev-a", 1},
                             Refused{"a request that was never sent", "dev-a", 1, "dev-b", 2}}) {
        // Both answers are tried, since a decline changes the stored row just as an acceptance
        // does.
        for (const bool accept : {true, false}) {
            refusal.clear();
            EXPECT_FALSE(
                requests.AnswerFriend(c.device, c.ownId, c.requester, c.requesterId, accept, refusal, error))
                << c.why;
            EXPECT_FALSE(refusal.empty()) << c.why;
            EXPECT_EQ(Rows("friendships"), asked) << c.why;
        }
    }

    ASSERT_TRUE(requests.AnswerFriend("dev-b", 2, "dev-a", 1, true, refusal, error)) << error;
    EXPECT_EQ(requests.Friends("dev-a", error), (std::vector<Listed>{{2, 1}}));
    EXPECT_EQ(requests.Friends("dev-b", error), (std::vector<Listed>{{1, 1}}));
    EXPECT_FALSE(requests.AnswerFriend("dev-b", 2, "dev-a", 1, false, refusal, error)) << "answered already";
    EXPECT_TRUE(requests.Requesters(2, error)->empty());
    // The asked player ends it here, and the asker's side must go too.
    ASSERT_TRUE(requests.RemoveFriend("dev-b", 2, 1, "dev-a", refusal, error)) << error;
    EXPECT_TRUE(Rows("friendships").empty()) << "a friendship ends for both";

    // Asking again works because the removal left no row that would count as a repeat.
    ASSERT_TRUE(requests.AddFriend("dev-a", 1, 2, true, "dev-b", accepted, refusal, error)) << error;
    ASSERT_TRUE(requests.AnswerFriend("dev-b", 2, "dev-a", 1, false, refusal, error)) << error;
    // A decline is kept as state 2 on the asker's list only; the player who declined lists
    // nothing.
    EXPECT_EQ(requests.Friends("dev-a", error), (std::vector<Listed>{{2, 2}}));
    EXPECT_TRUE(requests.Friends("dev-b", error)->empty());

    // Player 3 asks first, so the request in return from player 2 completes the friendship and
    // sets `accepted`. The request declined earlier stays off dev-b's list.
    ASSERT_TRUE(requests.AddFriend("dev-c", 3, 2, true, "dev-b", accepted, refusal, error)) << error;
    ASSERT_TRUE(requests.AddFriend("dev-b", 2, 3, true, "dev-c", accepted, refusal, error)) << error;
    EXPECT_TRUE(accepted);
    EXPECT_EQ(requests.Friends("dev-c", error), (std::vector<Listed>{{2, 1}}));
    EXPECT_EQ(requests.Friends("dev-b", error), (std::vector<Listed>{{3, 1}}));
}

}  // namespace
