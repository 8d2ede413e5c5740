/*
 * Runs the tournament against an in-memory database together with the real boards, whose look at
 * the players records the baselines that scores are measured from. A test adds players, calls Look
 * to fix the baseline, calls Earn to raise experience and then settles at a chosen time. All times
 * are passed in as numbers, so no test depends on the clock. Prize selection is checked
 * separately, without a database.
 */
#include "tools/gameserver/WeeklyTournament.h"

#include "tools/gameserver/Database.h"
#include "tools/gameserver/Leaderboards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gameserver {
namespace {

using Json = WeeklyTournament::Json;

// A Monday, 00:00 UTC, the end of the week before, and noon of the Wednesday after it.
constexpr std::int64_t monday = 1830556800;
constexpr std::int64_t week = Leaderboards::weekSeconds;
constexpr std::int64_t wednesday = monday + 2 * 86400 + 43200;

// The league names differ in case from the lower-case names Prize is asked for, and both still
// have to match.
Json Prices(int bronze, int silver) {
    return Json::array({Json{{"league", "BRONZE"}, {"price", {{"currency", "Gold"}, {"value", bronze}}}},
                        Json{{"league", "Silver"}, {"price", {{"currency", "Silver"}, {"value", silver}}}}});
}

// Each entry carries both "price" and "prices", so one list serves with and without leagues.
// Amounts are whole-number divisions: place 3 pays 333 Gold without leagues, and 33 Gold or 1666
// Silver with them.
Json Options(bool leagues) {
    Json awards{{"endTime", monday}};
    for (const char* area : {"world", "country", "region"}) {
        awards[area] = Json::array();
        for (int place = 1; place <= 4; ++place)
            awards[area].push_back(Json{{"place", place},
                                        {"price", {{"currency", "Gold"}, {"value", 1000 / place}}},
                                        {"prices", Prices(100 / place, 5000 / place)}});
    }
    return Json{
        {"TournamentAwards", awards},
        {"Leagues",
         {{"isEnabled", leagues},
          {"playerLeagues", Json::parse(R"([{"league": "Bronze", "minExperience": 0, "maxExperience": 999},
                      {"league": "Silver", "minExperience": 1000, "maxExperience": 9999}])")}}}};
}

class WeeklyTournamentTest : public ::testing::Test {
protected:
    // Declared first because the two members after it are built with a reference to it.
    Database database;
    Leaderboards boards{database};
    WeeklyTournament tournament{database, boards};
    std::string error;
    std::vector<WeeklyTournament::Entrant> players;

    // Both have to be prepared, since the tournament's queries read the score_baselines table as
    // well as its own.
    void SetUp() override {
        ASSERT_TRUE(database.Open(":memory:", std::size_t{1} << 30, error) && boards.Prepare(error) &&
                    tournament.Prepare(error))
            << error;
    }
    // The starting balances of 10 and 20 are not zero, so a test can tell a credit added to a
    // balance from one that replaces it.
    void Add(const std::string& device, std::int64_t id, std::int64_t experience) {
        players.push_back({device, id, Json{{"Experience", experience}, {"Gold", 10}, {"Silver", 20}}});
    }
    // The boards look at everyone at `now`, which records the week's baselines.
    void Look(std::int64_t now, const Json& options) {
        std::vector<Leaderboards::Contender> contenders;
        for (const auto& player : players)
            contenders.push_back(
                {player.device, player.id, "P", player.profile["Experience"].get<std::int64_t>(), false, 0});
        // Needs at least one player for front(). A failed ASSERT here leaves only Look; the test
        // calling it goes on.
        ASSERT_TRUE(boards.Stats(contenders.front(), contenders, options, now, error)) << error;
    }
    // Raises the profile's experience and leaves the recorded baseline as it was; the gap between
    // them is the week's score.
    void Earn(std::size_t player, std::int64_t experience) {
        players[player].profile["Experience"] =
            players[player].profile["Experience"].get<std::int64_t>() + experience;
    }
    // The changes are returned but not written into `players`, so a second settling starts from
    // the same balances as the first.
    std::map<std::string, Json> SettleAt(std::int64_t now, const Json& options) {
        const std::optional<std::vector<std::int64_t>> weeks = tournament.DueWeeks(now, error);
        EXPECT_TRUE(weeks) << error;
        const auto changes =
            tournament.Settle(weeks.value_or(std::vector<std::int64_t>()), players, options, error);
        EXPECT_TRUE(changes) << error;
        return changes.value_or(std::map<std::string, Json>());
    }
};

TEST(WeeklyTournamentPrize, TheLastEntryStandsForThePlacesAfterItToTheTenth) {
    const Json list = Options(true)["TournamentAwards"]["world"];
    struct Case {
        std::int64_t place;
        const char* league;
        bool leagues;
        Json expected;
    };
    // Place 10 falls back on entry 4, 100 / 4 = 25, while 11 is beyond placesPaid. The league
    // "gold" has no price in the list, yet without leagues its name is ignored and place 2 gets
    // 1000 / 2 = 500.
    const std::vector<Case> cases{
        {1, "bronze", true, {{"currency", "Gold"}, {"value", 100}}},
        {3, "silver", true, {{"currency", "Silver"}, {"value", 1666}}},
        {4, "bronze", true, {{"currency", "Gold"}, {"value", 25}}},
        {10, "bronze", true, {{"currency", "Gold"}, {"value", 25}}},
        {11, "bronze", true, Json()},
        {0, "bronze", true, Json()},
        {1, "gold", true, Json()},
        {2, "gold", false, {{"currency", "Gold"}, {"value", 500}}},
    };
    for (const Case& c : cases) {
        const std::optional<Json> prize = WeeklyTournament::Prize(list, c.place, c.league, c.leagues);
        EXPECT_EQ(prize.value_or(Json()), c.expected) << "place " << c.place << " of " << c.league;
    }
    EXPECT_FALSE(
        WeeklyTournament::Prize(Json::array({Json{{"place", 2}, {"price", {{"value", 5}}}}}), 1, "", false))
        << "no prize below the list's first place";
    EXPECT_FALSE(WeeklyTournament::Prize(Json("text"), 1, "", false));
}

TEST_F(WeeklyTournamentTest, PaysTheEndedWeekOnceByAreaAndLeague) {
    const Json options = Options(true);
    Add("dev-a", 1, 100);   // bronze, earns the most of its league
    Add("dev-b", 2, 5000);  // silver
    Add("dev-c", 3, 200);   // bronze, plays nothing this week
    // Records the baselines of 100, 5000 and 200 for the week that began at `monday`.
    Look(wednesday, options);
    EXPECT_TRUE(SettleAt(wednesday, options).empty()) << "nothing before the week ends";
    // dev-a reaches 400 and stays under the 1000 where Silver begins; dev-b reaches 5050 within
    // Silver. Each is therefore first in a league of its own.
    Earn(0, 300);
    Earn(1, 50);

    // Nobody has looked at the boards in the new week, so the profiles' current experience ends
    // the old one.
    std::map<std::string, Json> changes = SettleAt(monday + week + 60, options);
    ASSERT_EQ(changes.size(), 2u) << "the idle player wins nothing";
    // First place pays 100 in the world, the country and the region alike.
    EXPECT_EQ(changes["dev-a"]["Gold"], 10 + 3 * 100);
    const Json bronzeAward = Json::parse(
        R"([{"place": 1, "prices": [{"league": "Bronze", "price": {"currency": "Gold", "value": 100}}]}])");
    EXPECT_EQ(changes["dev-a"]["weeklyAwards"]["world"], bronzeAward);
    EXPECT_EQ(changes["dev-a"]["weeklyAwards"]["country"][0]["name"], "DE");
    EXPECT_EQ(changes["dev-a"]["weeklyAwards"]["region"][0]["name"], "Bavaria");
    EXPECT_EQ(changes["dev-b"]["Silver"], 20 + 3 * 5000) << "first of its own league";
    EXPECT_FALSE(changes["dev-b"].contains("Gold"));

    EXPECT_TRUE(SettleAt(monday + week + 120, options).empty()) << "a settled week is not paid again";
    // Naming the week directly goes round DueWeeks, which leaves the rows of weekly_paid as the
    // only thing that stops a second payment.
    std::optional<std::map<std::string, Json>> again = tournament.Settle({monday}, players, options, error);
    ASSERT_TRUE(again) << error;
    EXPECT_FALSE((*again)["dev-a"].contains("Gold")) << "each prize is paid once even when asked again";
}

TEST_F(WeeklyTournamentTest, SeededPlayersTakeTheirPlacesAndTheNextWeekEndsThisOne) {
    const Json options = Options(false);
    // Top shares the entrants' country and region, Far neither, so Far counts in the world ranking
    // alone.
    ASSERT_TRUE(boards.Seed(Json::parse(R"({"players": [
        {"id": 1000000, "nickName": "Top", "countryCode": "DE", "region": "Bavaria", "lastActiveTime": 0,
         "scores": {"day": 0, "week": 500, "allTime": 500}},
        {"id": 1000001, "nickName": "Far", "countryCode": "FR", "region": "Saxony", "lastActiveTime": 0,
         "scores": {"day": 0, "week": 900, "allTime": 900}}]})"),
                            error))
        << error;
    Add("dev-a", 1, 100);
    Look(wednesday, options);
    // From 100 to 500, a gain of 400 for the week.
    Earn(0, 400);
    // The next week's first look ends the week at 500 experience; what comes after does not count.
    Look(monday + week + 60, options);
    // Were this counted, the gain would be 10400 and dev-a would come first everywhere.
    Earn(0, 10'000);
    const std::map<std::string, Json> changes = SettleAt(monday + week + 120, options);
    const Json& awards = changes.at("dev-a")["weeklyAwards"];
    EXPECT_EQ(awards["world"][0]["place"], 3) << "400 below 900 and 500";
    EXPECT_EQ(awards["country"][0]["place"], 2) << "the French player is not in the country";
    EXPECT_EQ(awards["region"][0]["price"], Json::parse(R"({"currency": "Gold", "value": 500})"));
    // Third in the world pays 1000 / 3 = 333; second in the country and in the region pays 500
    // each.
    EXPECT_EQ(changes.at("dev-a")["Gold"], 10 + 333 + 500 + 500);
}

TEST_F(WeeklyTournamentTest, AwardsOfAnEarlierWeekEndWhenTheNextPaysNothing) {
    const Json options = Options(false);
    Add("dev-a", 1, 100);
    players[0].profile["weeklyAwards"] = Json::parse(R"({"world": [{"place": 1}]})");
    // No experience is earned after this, so the score is zero and no prize is due.
    Look(wednesday, options);
    const std::map<std::string, Json> changes = SettleAt(monday + week + 60, options);
    // Comparing the whole object also shows that no balance was touched.
    EXPECT_EQ(changes.at("dev-a"), Json::parse(R"({"weeklyAwards": {}})"));
}

}  // namespace
}  // namespace gameserver
