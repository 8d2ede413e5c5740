/*
 * Checks the boards, the seed form, the week's end and the league rules against small boards
 * counted by hand. The fixture gives each test a fresh in-memory database and two real players, so
 * a board test seeds, asks for the document and compares rows. Time and options are plain
 * arguments, so a test reaches another day or week by passing a later second. The league and
 * week-end rules are static functions, tested on bare JSON and numbers.
 */
#include "tools/gameserver/Leaderboards.h"

#include "tools/gameserver/Database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gameserver {
namespace {

using Json = Leaderboards::Json;
using Contender = Leaderboards::Contender;

// A Monday, 00:00 UTC, and noon of the Wednesday after it.
constexpr std::int64_t monday = 1830556800;
// Two and a half days after `monday`, so one day more is a new day of the same week and seven days
// more is the next week.
constexpr std::int64_t wednesday = monday + 2 * 86400 + 43200;

const Json leaguesOff = Json::parse(R"({"TournamentAwards": {"endTime": 1830556800}})");
const Json leaguesOn = Json::parse(R"({"TournamentAwards": {"endTime": 1830556800}, "Leagues": {
    "isEnabled": true,
    "playerLeagues": [{"league": "Bronze", "minExperience": 0, "maxExperience": 999},
                      {"league": "Silver", "minExperience": 1000, "maxExperience": 9999},
                      {"league": "Gold", "minExperience": 10000, "maxExperience": 4294967295}],
    "clanLeagues": [{"league": "Bronze", "minExperience": 0, "maxExperience": 99999},
                    {"league": "Gold", "minExperience": 100000, "maxExperience": 4294967295}]}})");

// The shorter periods follow from `allTime` by whole division: 300 gives 30 for the day and 150
// for the week. The name takes the id's last three digits without padding, so 1000001 is "Seed1".
Json SeedPlayer(std::int64_t id, std::int64_t allTime, const char* region = "Bavaria") {
    return Json{{"id", id},
                {"nickName", "Seed" + std::to_string(id % 1000)},
                {"countryCode", "FR"},
                {"region", region},
                {"scores", {{"day", allTime / 10}, {"week", allTime / 2}, {"allTime", allTime}}}};
}

class LeaderboardsTest : public ::testing::Test {
protected:
    // `boards` keeps a reference to `database`, so `database` must be declared first: members are
    // built in this order and destroyed in reverse.
    Database database;
    Leaderboards boards{database};
    std::string error;
    std::vector<Contender> players{{"dev-a", 1, "Alpha", 100, false, 0}, {"dev-b", 2, "Bravo", 500, true, 0}};

    void SetUp() override {
        ASSERT_TRUE(database.Open(":memory:", std::size_t{1} << 30, error) && boards.Prepare(error)) << error;
    }
    Json Stats(const Json& options, std::int64_t now, std::size_t asking = 0) {
        std::optional<Json> stats = boards.Stats(players[asking], players, options, now, error);
        // EXPECT, since ASSERT returns without a value and cannot stand in a function that has to
        // return one. A failure shows the error and hands back a null document.
        EXPECT_TRUE(stats) << error;
        return stats.value_or(Json());
    }
    // Turns a board into texts such as "Bravo@1", so that order and places are compared in one go.
    // Clan rows carry "name" where player rows carry "nickName", hence the fallback.
    static std::vector<std::string> Names(const Json& board) {
        std::vector<std::string> names;
        for (const Json& row : board["leaderBoard"])
            names.push_back(row.value("nickName", row.value("name", "")) + "@" + row["place"].dump());
        return names;
    }
};

TEST_F(LeaderboardsTest, RanksRealAndSeededPlayersByScoreWithTheirPlaces) {
    ASSERT_TRUE(boards.Seed(Json{{"players", {SeedPlayer(1000000, 300), SeedPlayer(1000001, 100, "Saxony")}},
                                 {"clans", Json::array()}},
                            error))
        << error;
    const Json stats = Stats(leaguesOff, wednesday);
    EXPECT_EQ(Names(stats["allTime"]["world"]),
              (std::vector<std::string>{"Bravo@1", "Seed0@2", "Alpha@3", "Seed1@4"}))
        << "a tie goes to the lower id";
    // Seed1 is in Saxony and drops out, while both real players count as living in Bavaria.
    EXPECT_EQ(Names(stats["allTime"]["region"]), (std::vector<std::string>{"Bravo@1", "Seed0@2", "Alpha@3"}));
    EXPECT_EQ(stats["allTime"]["region"]["name"], "Bavaria");
    EXPECT_EQ(stats["allTime"]["city"]["name"], "UNKNOWN");
    EXPECT_FALSE(stats["allTime"].contains("clans")) << "no clans, no board";
    const Json& bravo = stats["allTime"]["world"]["leaderBoard"][0];
    // Objects of ordered_json compare member by member in their order, so this fixes the row's key
    // order as well as its values.
    EXPECT_EQ(bravo, Json::parse(R"({"id": 2, "nickName": "Bravo", "countryCode": "DE", "isVip": true,
        "lastActiveTime": 0, "score": 500, "place": 1})"));
}

TEST_F(LeaderboardsTest, ASeededPlayersNetworkIdentityReachesHisRow) {
    Json social = SeedPlayer(1000000, 300);
    social["odnoklassniki"] = "5002";
    ASSERT_TRUE(boards.Seed(Json{{"players", {social, SeedPlayer(1000001, 100)}}, {"clans", Json::array()}}, error))
        << error;
    const Json stats = Stats(leaguesOff, wednesday);
    const Json& rows = stats["allTime"]["world"]["leaderBoard"];
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1]["odnoklassniki"], "5002");
    EXPECT_FALSE(rows[3].contains("odnoklassniki"));
    EXPECT_FALSE(rows[3].contains("vkontakte"));
}

TEST_F(LeaderboardsTest, APeriodCountsTheExperienceGainedSinceItsStart) {
    // This first look records 100 and 500 as the baselines of the running day and week, so the
    // week's scores are 0 while "allTime" shows the whole experience.
    Json stats = Stats(leaguesOff, wednesday);
    EXPECT_EQ(stats["week"]["world"]["leaderBoard"][0]["score"], 0);
    EXPECT_EQ(stats["allTime"]["world"]["leaderBoard"][1]["score"], 100);

    players[0].experience = 160;
    // Next day, same week: the week still counts from 100, so 160 gives 60, while the day takes
    // 160 as its new baseline and gives 0.
    stats = Stats(leaguesOff, wednesday + 86400);
    EXPECT_EQ(Names(stats["week"]["world"]), (std::vector<std::string>{"Alpha@1", "Bravo@2"}));
    EXPECT_EQ(stats["week"]["world"]["leaderBoard"][0]["score"], 60);
    EXPECT_EQ(stats["day"]["world"]["leaderBoard"][0]["score"], 0) << "a new day starts from what is held";

    players[0].experience = 200;
    stats = Stats(leaguesOff, wednesday + 7 * 86400);
    EXPECT_EQ(stats["week"]["world"]["leaderBoard"][1]["score"], 0) << "the next week starts again";
}

TEST_F(LeaderboardsTest, FiftyRowsAndTheAskingPlayerPastThem) {
    Json seed{{"players", Json::array()}};
    for (int i = 0; i < 60; ++i)
        seed["players"].push_back(SeedPlayer(1000000 + i, 1000 + i));
    ASSERT_TRUE(boards.Seed(seed, error)) << error;
    const Json stats = Stats(leaguesOff, wednesday, 0);
    const Json& rows = stats["allTime"]["world"]["leaderBoard"];
    // The seeds score 1000 to 1059 and fill all fifty rows. The one row past them is the asking
    // player's, with the place he holds among everyone: 60 seeds, Bravo, then Alpha.
    ASSERT_EQ(rows.size(), 51u);
    EXPECT_EQ(rows[49]["place"], 50);
    EXPECT_EQ(rows[50]["nickName"], "Alpha");
    EXPECT_EQ(rows[50]["place"], 62) << "Bravo is 61st";
}

TEST_F(LeaderboardsTest, LeaguesSplitTheBoardsWithPlacesOfTheirOwn) {
    ASSERT_TRUE(boards.Seed(Json{{"players", {SeedPlayer(1000000, 5000), SeedPlayer(1000001, 2000)}},
                                 {"clans",
                                  {{{"id", 1000100},
                                    {"name", "Reef"},
                                    {"membersCount", 3},
                                    {"scores", {{"day", 1}, {"week", 2}, {"allTime", 200000}}}}}}},
                            error))
        << error;
    const Json stats = Stats(leaguesOn, wednesday);
    std::vector<std::string> leagues;
    for (const auto& [league, periods] : stats.items())
        leagues.push_back(league);
    EXPECT_EQ(leagues, (std::vector<std::string>{"silver", "bronze", "gold"}));
    // Scores of 5000 and 2000 are Silver, 500 and 100 Bronze, and places start at 1 again in each
    // league, so Bravo is first in his although third overall.
    EXPECT_EQ(Names(stats["silver"]["allTime"]["world"]), (std::vector<std::string>{"Seed0@1", "Seed1@2"}));
    EXPECT_EQ(Names(stats["bronze"]["allTime"]["world"]), (std::vector<std::string>{"Bravo@1", "Alpha@2"}));
    EXPECT_FALSE(stats["silver"]["allTime"].contains("clans"));
    EXPECT_EQ(Names(stats["gold"]["week"]["clans"]), (std::vector<std::string>{"Reef@1"}));
    // The league comes from the clan's "allTime" score even on the week's board: 200000 is Gold,
    // number 3, whereas the week's 2 would be Bronze.
    EXPECT_EQ(stats["gold"]["week"]["clans"]["leaderBoard"][0]["league"], 3);
    EXPECT_FALSE(stats.contains("none"));
}

TEST_F(LeaderboardsTest, ASeedOutOfShapeIsRefusedWhole) {
    // This one good player must outlast every refusal below, so the count has to stay at 1.
    ASSERT_TRUE(boards.Seed(Json{{"players", {SeedPlayer(1000000, 5)}}}, error)) << error;
    Json tooLong = SeedPlayer(1000002, 5);
    tooLong["nickName"] = "FifteenLetters!";
    Json control = SeedPlayer(1000003, 5);
    control["nickName"] = "Bad\nName";
    Json negative = SeedPlayer(1000004, 5);
    negative["scores"]["week"] = -1;
    Json foreignUid = SeedPlayer(1000005, 5);
    foreignUid["vkontakte"] = "../1001";
    // In order: an id just below `firstSeedId`, a nickname of 15 characters, a line break in a
    // name, a negative score, a uid that is not a number, and a text in place of a player. Each
    // follows a valid player, so a seed taken in part would change the count.
    for (const Json& bad : {SeedPlayer(999999, 5), tooLong, control, negative, foreignUid, Json("player")}) {
        EXPECT_FALSE(boards.Seed(Json{{"players", {SeedPlayer(1000001, 5), bad}}}, error)) << bad.dump();
        EXPECT_EQ(boards.SeededPlayers(), 1u) << bad.dump();
    }
    EXPECT_FALSE(boards.Seed(Json{{"players", {SeedPlayer(1000001, 5), SeedPlayer(1000001, 6)}}}, error));
    EXPECT_FALSE(boards.Seed(Json::array(), error));
}

TEST_F(LeaderboardsTest, TheLeagueMovesUpAndKeepsTheOneToCollectFrom) {
    struct Case {
        const char* profile;
        const char* changes;
    };
    // "null" stands for no changes. In order: a first sight; a move up that leaves "LastLeague" at
    // 1, so the award is still due; a league already recorded; an experience too low for League 3,
    // which does not move the player down; and a missing "LastLeague", filled with the league held
    // before the move.
    for (Case c : {Case{R"({"Experience": 50})", R"({"League": 1, "LastLeague": 1})"},
                   Case{R"({"Experience": 1500, "League": 1, "LastLeague": 1})", R"({"League": 2})"},
                   Case{R"({"Experience": 1500, "League": 2, "LastLeague": 1})", "null"},
                   Case{R"({"Experience": 50, "League": 3, "LastLeague": 3})", "null"},
                   Case{R"({"Experience": 20000, "League": 1})", R"({"League": 3, "LastLeague": 1})"}}) {
        const std::optional<Json> changes = Leaderboards::LeagueChanges(leaguesOn, Json::parse(c.profile));
        EXPECT_EQ(changes.value_or(Json()), Json::parse(c.changes)) << c.profile;
    }
    EXPECT_FALSE(Leaderboards::LeagueChanges(leaguesOff, Json::parse(R"({"Experience": 50})")));
}

TEST_F(LeaderboardsTest, TheWeekEndsAtTheFirstStepOfTheOptionsEndAfterNow) {
    EXPECT_EQ(Leaderboards::WeekEnd(leaguesOff, wednesday), monday + 7 * 86400);
    // An end equal to now is already over, so the answer is a week later.
    EXPECT_EQ(Leaderboards::WeekEnd(leaguesOff, monday), monday + 7 * 86400);
    EXPECT_EQ(Leaderboards::WeekEnd(leaguesOff, monday - 1), monday);
    // The steps go backwards too: ends lie 21 and 14 days before `monday`, and the latter is the
    // first after now.
    EXPECT_EQ(Leaderboards::WeekEnd(leaguesOff, monday - 20 * 86400), monday - 14 * 86400);
    EXPECT_EQ(Leaderboards::WeekEnd(Json::object(), wednesday), monday + 7 * 86400);
}

// A league reached since the last one collected pays its award once; anything else pays nothing.
TEST(LeagueUpAwardTest, TheLeagueReachedPaysItsAwardOnce) {
    const Json options = Json::parse(R"({"Leagues": {"isEnabled": true, "playerLeagues": [
        {"league": "Bronze", "award": {"currency": "Silver", "value": 10000}},
        {"league": "Silver", "award": {"currency": "Gold", "value": 20}},
        {"league": "Gold", "award": 50}]}})");
    const gameserver::ShopVerdict paid =
        Leaderboards::TakeLeagueUpAward(options, Json::parse(R"({"Gold": 5, "League": 2, "LastLeague": 1})"));
    ASSERT_EQ(paid.refusal, 0) << paid.reason;
    // The 5 held and the 20 awarded make 25. "Gold" here is the currency that the league named
    // Silver pays in.
    EXPECT_EQ(paid.changes, Json::parse(R"({"Gold": 25, "LastLeague": 2})"));

    // In order: no league reached since, a league below the last one collected, either member
    // missing, a league whose award is a bare number without a currency, and a league that is not
    // a number.
    for (const char* profile : {R"({"League": 2, "LastLeague": 2})", R"({"League": 1, "LastLeague": 2})",
                                R"({"League": 2})", R"({"LastLeague": 1})",
                                R"({"League": 3, "LastLeague": 1})", R"({"League": "x", "LastLeague": 1})"}) {
        const gameserver::ShopVerdict refused =
            Leaderboards::TakeLeagueUpAward(options, Json::parse(profile));
        EXPECT_NE(refused.refusal, 0) << profile;
        EXPECT_TRUE(refused.changes.is_null() || refused.changes.empty()) << profile;
    }
    Json off = options;
    off["Leagues"]["isEnabled"] = false;
    EXPECT_NE(Leaderboards::TakeLeagueUpAward(off, Json::parse(R"({"League": 2, "LastLeague": 1})")).refusal,
              0);
}

}  // namespace
}  // namespace gameserver
