/*
 * Tests the battle and lifetime counters of BattleStatisticsManager in two fixtures.
 * LifetimeStatisticsTest mainly fills the battle table by hand through static calls and looks at
 * what reaches the lifetime table, its accuracy figures and its JSON. BattleStatisticsTest puts
 * two ships in a room, sends the bus events of a battle and reads the counters and the place they
 * leave behind. Both tables are static state, so each fixture's SetUp resets the battle table
 * before a test uses it.
 */
#include "game/battle/stats/BattleStatisticsManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/battle/stats/ScoreCounter.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using Stats = BattleStatisticsManager;

// Answers -1 for a key the lifetime table lacks, so a test can tell an absent total from one that
// stands at 0.
std::int32_t Overall(const std::string& key) {
    auto found = Stats::OverallBattleStats().find(key);
    return found == Stats::OverallBattleStats().end() ? -1 : found->second;
}

class LifetimeStatisticsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;

    // Loading this text leaves BattlesCount as the sole lifetime key, whatever an earlier test
    // added; the reset then lets the next battle be added.
    void SetUp() override {
        Stats::SetOverallBattleStatsDictionary("{\"BattlesCount\":0}");
        Stats::ResetBattleStats();
    }
};

TEST_F(LifetimeStatisticsTest, AccuraciesTruncatePerBattleAndRoundHalvesToEvenOverTheLifetime) {
    struct Case {
        std::int32_t shots, hits, battle, lifetime;
    };
    // 2 hits of 3 is 66.67: cut to 66 for the battle, rounded to 67 for the lifetime. The halves
    // show the even rule: 12.5 goes to 12 and 13.5 to 14. No shots must give 0 instead of a
    // division by zero, and 5 hits from 2 shots stay at 250, not capped at 100.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{3, 1, 33, 33}, Case{3, 2, 66, 67}, Case{8, 1, 12, 12},
                          Case{200, 27, 13, 14}, Case{2, 5, 250, 250}}) {
        Stats::ResetBattleStats();
        Stats::SetBattleStat("Shoots_SACLOS", c.shots);
        Stats::SetBattleStat("Hits_SACLOS", c.hits);
        Stats::CalcAccuracy();
        EXPECT_EQ(Stats::BattleStat("Accuracy_SACLOS"), c.battle) << c.hits << "/" << c.shots;
        EXPECT_EQ(Stats::CalcOverallAccuracy(c.shots, c.hits), c.lifetime) << c.hits << "/" << c.shots;
    }
}

TEST_F(LifetimeStatisticsTest, ABattleIsAddedOnceAndCountsOnlyWithAProperEnd) {
    Stats::SetBattleStat("Shoots", 3);
    Stats::SetBattleStat("Hits", 2);
    Stats::SetBattleStat("GivenDamage", 700);
    Stats::SetBattleStat("Frags", 2);
    Stats::SetBattleStat("PlayedTime", 300);
    Stats::SetBattleStat("TakenDamage", 90);
    Stats::CalcOverallBattleStatistics();
    // Without the guard against a second fill, TotalShoots would be 6 and TotalGivenDemage 1400.
    Stats::CalcOverallBattleStatistics();
    EXPECT_EQ(Overall("TotalShoots"), 3) << "a second fill of the same battle adds nothing";
    EXPECT_EQ(Overall("TotalGivenDemage"), 700);
    EXPECT_EQ(Overall("TotalFrags"), 2);
    EXPECT_EQ(Overall("TotalPlayedTime"), 300);
    EXPECT_EQ(Overall("OverralAccuracy"), 67);
    EXPECT_EQ(Overall("OverralAccuracy_Drone"), 0);
    EXPECT_EQ(Overall("BattlesCount"), 0) << "the battle did not end properly";
    EXPECT_EQ(Overall("TotalTakenDamage"), -1) << "taken damage has no lifetime total";

    // Besides zeroing the counters, the reset opens the lifetime table to the next battle; without
    // it the fill below would add nothing.
    Stats::ResetBattleStats();
    EXPECT_EQ(Stats::BattleStat("Shoots"), 0);
    Stats::SetBattleStat("Shoots", 1);
    // This counter lifts BattlesCount from 0 to 1; the other totals grow without it, as the first
    // battle showed.
    Stats::SetBattleStat("ProperEndBattle", 1);
    Stats::CalcOverallBattleStatistics();
    EXPECT_EQ(Overall("TotalShoots"), 4);
    EXPECT_EQ(Overall("BattlesCount"), 1);
    // Worked out from the lifetime totals, 2 hits of 4 shots, and not as the mean of the two
    // battles' 67 and 0.
    EXPECT_EQ(Overall("OverralAccuracy"), 50);
}

// The streak is a maximum, not a sum. SetUp's table has no MaxKillsInARow, so the first battle's 3
// creates it; the next battle's 2 leaves it at 3, where adding would give 5.
TEST_F(LifetimeStatisticsTest, ALifetimeTableWithoutTheStreakTakesTheBattlesStreak) {
    Stats::SetBattleStat("MaxKillsInARowPerBattle", 3);
    Stats::CalcOverallBattleStatistics();
    EXPECT_EQ(Overall("MaxKillsInARow"), 3);
    Stats::ResetBattleStats();
    Stats::SetBattleStat("MaxKillsInARowPerBattle", 2);
    Stats::CalcOverallBattleStatistics();
    EXPECT_EQ(Overall("MaxKillsInARow"), 3) << "the best streak stays";
}

TEST_F(LifetimeStatisticsTest, TheProfilesTextReplacesTheTableAndOutOfRangeValuesClampToTheirSign) {
    Stats::SetOverallBattleStatsDictionary(
        R"({"TotalFrags": 2.5, "TotalDeaths": 3.5, "TotalShoots": 3000000000, "TotalHits": -3000000000,
            "TotalMileage": -1e12})");
    // Halves go to the even neighbour here too: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(Overall("TotalFrags"), 2);
    EXPECT_EQ(Overall("TotalDeaths"), 4);
    // 3000000000 is above 2147483647, so it stops there instead of wrapping to a negative count;
    // the two large negative values stop at the lower limit.
    EXPECT_EQ(Overall("TotalShoots"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Overall("TotalHits"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Overall("TotalMileage"), std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(log.Contains("The Int64 value 3000000000 is outside the range of the Int32 type."));
    EXPECT_EQ(Overall("BattlesCount"), -1) << "keys the text lacks are gone";
    // Text that yields no JSON object, such as a list, a bare number or a broken brace, leaves the
    // earlier table in place, so TotalFrags keeps its 2.
    for (const char* unread : {"", "[1, 2]", "{broken", "7"}) {
        Stats::SetOverallBattleStatsDictionary(unread);
        EXPECT_EQ(Overall("TotalFrags"), 2) << unread;
    }
}

TEST_F(LifetimeStatisticsTest, TheProfileSavesTheTableAsCompactJsonInTableOrder) {
    // Loaded keys keep the order of the text, while those the fill creates, TotalEarnedGold first,
    // go behind them.
    Stats::SetOverallBattleStatsDictionary(R"({"TotalFrags": 4, "BattlesCount": 2})");
    Stats::SetBattleStat("ProperEndBattle", 1);
    Stats::CalcOverallBattleStatistics();
    const std::string text = Stats::OverallBattleStatsJson();
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // BattlesCount is 3 because the proper end adds one to the loaded 2.
    EXPECT_EQ(text.rfind(R"({"TotalFrags":4,"BattlesCount":3,"TotalEarnedGold":0,)", 0), 0u) << text;
    EXPECT_EQ(text.find(' '), std::string::npos);
    core::JsonNode saved;
    std::string error;
    ASSERT_TRUE(core::ParseJson(ProfileInfo::PrepareForSave(), saved, error)) << error;
    // The profile holds the table as a string containing JSON, not as a nested object, so it must
    // come back character for character.
    EXPECT_EQ(saved["OverallBattleStatisticsJson"], text);
    EXPECT_EQ(ProfileInfo::BattlesCount(), 3);
}

TEST_F(LifetimeStatisticsTest, AMissingLifetimeKeyReadsAsNoDataWithAWarning) {
    // The returned text is ignored; the check is on the warning, which must name the missing key.
    Stats::GetOverallBattleStatStringSafely("TotalAirMiles");
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "Key \"TotalAirMiles\" not found in OverallBattleStats."));
}

TEST_F(LifetimeStatisticsTest, ASecondManagerStaysInert) {
    // The first manager remains the instance. The second must not react to events, or the single
    // shot below would count twice and Shoots would read 2.
    auto* first = engine::GameObject::Create("Stats")->AddComponent<Stats>();
    engine::GameObject::Create("Stats2")->AddComponent<Stats>();
    EXPECT_EQ(Stats::Instance(), first);
    EXPECT_EQ(log.Errors(), 3);
    EXPECT_TRUE(log.Contains("There are more than one BattleStatisticsManager on scene"));
    Stats::ResetBattleStats();
    EventInfo_I shot(0);
    Dispatcher::Send<EventId::MyTankShots>(shot);
    EXPECT_EQ(Stats::BattleStat("Shoots"), 1) << "one manager counts";
}

// The manager in a battle: the local player's ship is player 1, another player's is player 2.
class BattleStatisticsTest : public battle::testing::TwoShipsInRoom<> {
protected:
    BattleStatisticsManager* manager = nullptr;
    // Initialized when the fixture is constructed, so it holds the previous countdown before SetUp
    // swaps in one that drops its callback.
    std::function<void(std::function<void()>)> savedCountdown = BattleController::respawnCountdown.Get();

    void SetUp() override {
        BattleController::respawnCountdown = [](std::function<void()>) {};
        Stats::ResetBattleStats();
        engine::GameObject::Create("ScoreCounter")->AddComponent<ScoreCounter>();
        manager = engine::GameObject::Create("BattleStatisticsManager")->AddComponent<Stats>();
    }
    // The base is torn down while the stub countdown is still in place. The countdown, the
    // accomplished flag and the game mode are static, so they are put back for the tests that
    // follow.
    void TearDown() override {
        TwoShipsInRoom::TearDown();
        BattleController::respawnCountdown = savedCountdown;
        BattleController::SetBattleAccomplished(false);
        GameData::SetMode(GameData::DefaultGameMode());
    }
    // Sends the event of a hit. The array has no names, so the order of its values is what gives
    // them meaning: victim, damage, attacker, shell type, hits, place, shot id. Shells of one
    // salvo share a shot id.
    static void Damage(int victim, int damage, int attacker, GunShellInfo::ShellType type, int hits,
                       int shotId) {
        EventInfo_U taken(engine::rooms::Array{victim, damage, attacker, static_cast<std::int32_t>(type),
                                               hits, BattleValues::FromVector3(engine::Vector3()), shotId});
        Dispatcher::Send<EventId::TankTakesDamage>(taken);
    }
};

TEST_F(BattleStatisticsTest, ShotsAndHitsCountByShellKindAndASalvoHitsOnce) {
    SpawnBoth();
    ASSERT_FALSE(HasFatalFailure());
    using enum GunShellInfo::ShellType;
    // Shoots ends at 2 from the two Usual shells; the other four kinds stay out of it.
    for (auto type : {Usual, Usual, Missile_Med, Landmine, Flare, Drone}) {
        EventInfo_I shot(static_cast<std::int32_t>(type));
        Dispatcher::Send<EventId::MyTankShots>(shot);
    }
    EXPECT_EQ(Stats::BattleStat("Shoots"), 2);
    EXPECT_EQ(Stats::BattleStat("Shoots_IRCM"), 1);
    EXPECT_EQ(Stats::BattleStat("Shoots_Drone"), 1);

    // Shot 7 comes in two messages, shot 8 in one and shot 9 as a batch of three, so Hits is 3.
    // GivenDamage is 40 + 30 + 20 + 60 = 150: the Landmine's 15 is not in that sum, though its hit
    // appears in Hits_Landmine.
    Damage(2, 40, 1, Usual, 1, 7);
    Damage(2, 30, 1, Usual, 1, 7);
    Damage(2, 20, 1, Usual, 1, 8);
    Damage(2, 15, 1, Landmine, 1, -1);
    Damage(2, 60, 1, Usual, 3, 9);
    EXPECT_EQ(Stats::BattleStat("GivenDamage"), 150) << "every shell's damage";
    EXPECT_EQ(Stats::BattleStat("Hits"), 3) << "one hit per salvo, a batch of its shells too";
    EXPECT_EQ(Stats::BattleStat("Hits_Landmine"), 1);

    // With a ratio of 1 the damage counts as sent: two messages of 50 give 100, while their common
    // shot id 3 makes one hit.
    mine->SetTakenDamageRatio(1);
    Damage(1, 50, 2, Usual, 1, 3);
    Damage(1, 50, 2, Usual, 1, 3);
    EXPECT_EQ(Stats::BattleStat("TakenDamage"), 100);
    EXPECT_EQ(Stats::BattleStat("TakenHits"), 1);
    // Shot id 4 below is new, so it is the armor of 0, not the salvo rule, that keeps the total at
    // 100.
    mine->SetArmor(0);
    Damage(1, 50, 2, Usual, 1, 4);
    EXPECT_EQ(Stats::BattleStat("TakenDamage"), 100) << "a sunk ship takes nothing more";
}

// The result goes to the server when the battle ends; the lifetime table adds the same counts later, so a
// last salvo or a shell still in flight must count for neither.
TEST_F(BattleStatisticsTest, NothingCountsOnceTheBattleHasEnded) {
    SpawnBoth();
    ASSERT_FALSE(HasFatalFailure());
    using enum GunShellInfo::ShellType;
    EventInfo_I shot(static_cast<std::int32_t>(Usual));
    Dispatcher::Send<EventId::MyTankShots>(shot);
    Damage(2, 40, 1, Usual, 1, 7);
    mine->SetTakenDamageRatio(1);
    Damage(1, 50, 2, Usual, 1, 3);
    BattleController::EndBattle(BattleController::EndBattleCause::Timeouted);
    EventInfo_I late(static_cast<std::int32_t>(Usual));
    Dispatcher::Send<EventId::MyTankShots>(late);
    // Shot ids 8 and 4 are new, so the salvo rule would let them count; the ended battle is what
    // holds the counters still.
    Damage(2, 40, 1, Usual, 1, 8);
    Damage(1, 50, 2, Usual, 1, 4);
    EXPECT_EQ(Stats::BattleStat("Shoots"), 1);
    EXPECT_EQ(Stats::BattleStat("Hits"), 1);
    EXPECT_EQ(Stats::BattleStat("GivenDamage"), 40);
    EXPECT_EQ(Stats::BattleStat("TakenDamage"), 50);
    EXPECT_EQ(Stats::BattleStat("TakenHits"), 1);
}

TEST_F(BattleStatisticsTest, StreaksAndPickUpsCountForTheLocalPlayerOnly) {
    SpawnBoth();
    ASSERT_FALSE(HasFatalFailure());
    // Pairs are victim, then attacker. Two kills make a streak of 2, the own death ends it, and
    // the last kill starts again at 1, so the best stays 2.
    for (auto [victim, attacker] : {std::pair{2, 1}, {2, 1}, {1, 2}, {2, 1}}) {
        EventInfo_III killed(victim, attacker, 0);
        Dispatcher::Send<EventId::TankKilled>(killed);
    }
    EXPECT_EQ(manager->KillsInARow(), 1);
    EXPECT_EQ(Stats::BattleStat("MaxKillsInARowPerBattle"), 2);
    // The second Health goes to player 2, which leaves EarnedHeals at 1.
    for (auto [type, taker] : {std::pair{BonusItem::BonusType::Health, 1},
                               {BonusItem::BonusType::Health, 2},
                               {BonusItem::BonusType::Gold, 1},
                               {BonusItem::BonusType::MissileShell, 1}}) {
        EventInfo_IIII taken(static_cast<std::int32_t>(type), 1, taker, 0);
        Dispatcher::Send<EventId::ItemTaken>(taken);
    }
    EXPECT_EQ(Stats::BattleStat("EarnedHeals"), 1);
    EXPECT_EQ(Stats::BattleStat("EarnedMissiles"), 1);
}

TEST_F(BattleStatisticsTest, TheRankIsThePlaceWithinTheOwnTeamAndEachPlayerIsRankedOnce) {
    SpawnBoth();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(manager->SetAccomplishedBattleStats()) << "the battle has not run out its time";
    other->Statistics()->score = 200;
    mine->Statistics()->score = 100;
    // Player 2 runs out of time while the local battle goes on, so its row is set aside in
    // OutOfTimeVehicles. The player is still in the room as well, and the ranking must not take
    // both sources as two players.
    EventInfo_I otherOut(2);
    Dispatcher::Send<EventId::TankOutOfTime>(otherOut);
    EXPECT_TRUE(manager->OutOfTimeVehicles().contains(2));
    // Must come before the own TankOutOfTime: without the flag the ranking is refused, as the
    // first check shows. The own 100 points against 200 then give place 2.
    BattleController::SetBattleAccomplished(true);
    EventInfo_I mineOut(1);
    Dispatcher::Send<EventId::TankOutOfTime>(mineOut);
    ASSERT_TRUE(manager->AllVehiclesStatsSorted());
    EXPECT_EQ(manager->AllVehiclesStatsSorted()->size(), 2u) << "a player still in the room is listed once";
    EXPECT_EQ(Stats::MyVehicleRank(), 2);
    EXPECT_TRUE(Stats::IsEnoughPlayers());
    EXPECT_EQ(Stats::BattleStat("ProperEndBattle"), 1);
    const Http::BattleServer::BattleFacts facts = BattleController::ReportedFacts();
    EXPECT_EQ(facts.place, 2) << "the end record carries the place";
    EXPECT_TRUE(facts.isEnoughPlayers);
    EXPECT_EQ(facts.counters.at("ProperEndBattle"), 1);
}

TEST_F(BattleStatisticsTest, ADrawnTeamBattleIsLost) {
    battle::testing::PastTheTutorial();
    GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
    GameData::SetMode(GameData::GameMode::Team);
    SpawnBoth(0, 1);
    ASSERT_FALSE(HasFatalFailure());
    // No score has changed, so the teams are level at 0 and the own one has not won; the result is
    // 99 instead of a place.
    BattleController::SetBattleAccomplished(true);
    ASSERT_TRUE(manager->SetAccomplishedBattleStats());
    EXPECT_EQ(Stats::MyVehicleRank(), Stats::LOST_PLACE);
    // Team 0 is the own one, so it now leads 10 to 0. Ranking again replaces the earlier 99.
    ScoreCounter::RecalcTeamScore(0, 10);
    ASSERT_TRUE(manager->SetAccomplishedBattleStats());
    EXPECT_EQ(Stats::MyVehicleRank(), 1) << "first of the own team, which won";
}

TEST_F(BattleStatisticsTest, AFlightBeforeTheEndIsNoPlace) {
    SpawnBoth();
    ASSERT_FALSE(HasFatalFailure());
    Dispatcher::Send<EventId::PlayerFled>();
    EXPECT_EQ(Stats::MyVehicleRank(), Stats::LOST_PLACE);
    // The same event is sent twice with only this flag changed in between: the first flight gives
    // 99, the second leaves place 1.
    BattleController::SetBattleAccomplished(true);
    Dispatcher::Send<EventId::PlayerFled>();
    EXPECT_EQ(Stats::MyVehicleRank(), 1) << "after the end the player keeps the place";
}

}  // namespace
