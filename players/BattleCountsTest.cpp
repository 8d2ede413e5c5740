/*
 * Checks the tally's texts, bot count and damage log by calling BattleEnded directly and by
 * sending the same bus events a battle would. The fixture puts one BattleCounts on a game object
 * and sends events through the static dispatcher, which is reset after each test. No own ship is
 * created, so the tests that need a player write playerId by hand.
 */
#include "players/BattleCounts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/rooms/Value.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/stats/AfterBattleStatistic.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/panels/StatTable.h"
#include "game/net/BattleOptions.h"

namespace {

using deepreign::BattleCounts;
using engine::rooms::Array;
using engine::rooms::Value;

// The kill test relies on BotDispatcher::IsBotId being true for 903 and 904 and false for 9.
constexpr int ME = 4;
constexpr int OTHER = 9;
constexpr int BOT = 903;

class BattleCountsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.1};
    BattleCounts* counts = nullptr;

    void SetUp() override {
        counts = engine::GameObject::Create("Player")->AddComponent<BattleCounts>();
        // The only frame that passes: later ticks would run Update, which could overwrite a
        // playerId set by hand if a ship were there.
        t.Tick();
    }
    void TearDown() override { Dispatcher::ResetForTests(); }

    // Items go in the order the handler reads them: victim, damage, attacker, shell type, point.
    static void Damage(Array items) {
        EventInfo_U info(std::move(items));
        Dispatcher::Send<EventId::TankDamageApplied>(info);
    }
    static void Kill(int victim, int attacker) {
        EventInfo_III info(victim, attacker, 0);
        Dispatcher::Send<EventId::TankKilled>(info);
    }
};

// The summary tells a battle the server judged in the page's own words, whatever the battle's statistics
// counted meanwhile; a battle it never heard of is told from the statistics its end record would carry.
TEST_F(BattleCountsTest, ABattleIsToldAsItsAfterBattlePageShowsItOrAsItsStatisticsCountedIt) {
    using Stats = BattleStatisticsManager;
    // The statistics are static, so values left by an earlier test must go first.
    Stats::ResetBattleStats();
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, int32_t>>{
             {"Shoots", 40}, {"Hits", 20}, {"GivenDamage", 1500}, {"TakenDamage", 75}, {"Frags", 3},
             {"Deaths", 1}, {"Mileage", 2934}})
        Stats::SetBattleStat(key, value);
    StatTable::SetMyVehicleRank(1);
    counts->BattleEnded("scnb_dr_map_01", true, nullptr);

    Http::BattleResult verdict;
    // Place 99 is told as "no place (left before the end)". The other figures differ from the
    // statistics above, such as 27 shots against 40, so the text shows which source was used.
    verdict.place = 99;
    verdict.shoots = 27;
    verdict.hits = 21;
    verdict.givenDamage = 2030;
    verdict.takenDamage = 111;
    verdict.frags = 3;
    verdict.deaths = 0;
    verdict.mileage = 678.9F;
    verdict.silverBase = 1465;
    verdict.silverVIP = 2197;
    verdict.experienceBase = 323;
    verdict.experienceVIP = 484;
    verdict.award = ProfileInfo::Price::Silver(500);
    counts->BattleEnded("scnb_dr_map_02", false, &verdict);
    // The same record goes in again with the VIP flag, which turns the income from 1465 and 323 to
    // 2197 and 484. An award of 0 drops the award words. Battle 2 must still tell its old income,
    // as it holds its own copy.
    verdict.isBattleAsVip = true;
    verdict.award = ProfileInfo::Price::Silver(0);
    counts->BattleEnded("scnb_dr_map_03", false, &verdict);

    ASSERT_EQ(counts->battles.size(), 3u);
    EXPECT_EQ(BattleCounts::Text(counts->battles[0], 1),
              "battle 1 on scnb_dr_map_01, the training battle: place 1, kills 3, deaths 1, hits 20 of 40 shots, "
              "damage 1500; not counted by the server; sailed 2934 m, damage taken 75, bots sunk 0");
    EXPECT_EQ(BattleCounts::Text(counts->battles[1], 2),
              "battle 2 on scnb_dr_map_02: " + AfterBattleStatistic::FiguresText(verdict) +
                  "; earned 1465 silver and 323 experience, award 500; sailed 678 m, damage taken 111, bots sunk 0");
    EXPECT_NE(counts->Text().find("; battle 3 on scnb_dr_map_03: no place (left before the end), kills 3, deaths 0, hits 21 of 27 shots, "
                                  "damage 2030; earned 2197 silver and 484 experience; sailed"),
              std::string::npos)
        << "a VIP battle's income: " << counts->Text();
    // A search from the end limited to position 0 matches only at the start, so this proves the
    // leading separator.
    EXPECT_EQ(counts->Text().rfind("; battle 1 on ", 0), 0u) << counts->Text();
}

// The distance comes from the server: one beyond whole metres is told at the nearest end of them.
TEST_F(BattleCountsTest, ADistanceBeyondWholeMetresIsToldAtTheirEnd) {
    // A plain cast of such values to a 32-bit integer is undefined in C++, so the conversion must
    // clamp them and turn NaN into 0.
    const struct {
        float mileage;
        const char* told;
    } cases[] = {{1e30F, "sailed 2147483647 m"},
                 {-1e30F, "sailed -2147483648 m"},
                 {std::numeric_limits<float>::quiet_NaN(), "sailed 0 m"}};
    for (const auto& c : cases) {
        Http::BattleResult verdict;
        verdict.mileage = c.mileage;
        counts->BattleEnded("scnb_dr_map_02", false, &verdict);
        EXPECT_NE(BattleCounts::Text(counts->battles.back(), 1).find(c.told), std::string::npos)
            << BattleCounts::Text(counts->battles.back(), 1);
    }
}

// On land the summary tells of the way the vehicle covered and of the bots destroyed.
class BattleCountsUnderVelmora : public BattleCountsTest {};

// The body sets no title and needs GameData::IsGame(Game::DeepReign) to be false while it runs.
// The 678.9 m are cut to 678, not rounded.
TEST_F(BattleCountsUnderVelmora, ABattleOnLandIsToldInWordsOfAVehicle) {
    Http::BattleResult verdict;
    verdict.mileage = 678.9F;
    verdict.takenDamage = 11;
    counts->BattleEnded("scnb_vm_1", false, &verdict);
    const std::string text = BattleCounts::Text(counts->battles.back(), 1);
    EXPECT_NE(text.find("; covered 678 m, damage taken 11, bots destroyed 0"), std::string::npos) << text;
}

// In the first battle 903 and 904 count, while player 9, another's kill of 903 and the own sinking
// do not, which makes 2.
TEST_F(BattleCountsTest, OnlyTheBotsThePlayerSankAreCountedAndEachBattleAfresh) {
    counts->playerId = ME;
    Kill(OTHER, ME);
    Kill(BOT, ME);
    Kill(BOT, OTHER);
    Kill(ME, ME);
    Kill(BOT + 1, ME);
    counts->BattleEnded("map", false, nullptr);
    counts->BattleBegins();
    EXPECT_FALSE(counts->playerId.has_value()) << "the next battle's ship tells its player";
    // Sent while no player is known, so it must not count; only the same kill after the next line
    // does, which makes 1.
    Kill(BOT, ME);
    counts->playerId = ME;
    Kill(BOT, ME);
    counts->BattleEnded("map", false, nullptr);
    ASSERT_EQ(counts->battles.size(), 2u);
    EXPECT_EQ(counts->battles[0].botKills, 2);
    EXPECT_EQ(counts->battles[1].botKills, 1);
}

TEST_F(BattleCountsTest, TheDamageLineNamesTheWeaponOfAnItemsHitButNotOfAGunsOrAnUnknownOnes) {
    engine::testing::LogCapture log;
    counts->playerId = ME;
    const struct {
        int type;
        const char* line;
    } cases[] = {
        {0, "Vehicle_9 hit Vehicle_4 for 75 damage."},
        {5, "Vehicle_9 hit Vehicle_4 for 75 damage with Missile_ATGW."},
        {8, "Vehicle_9 hit Vehicle_4 for 75 damage with Drone."},
        {99, "Vehicle_9 hit Vehicle_4 for 75 damage."},
    };
    for (const auto& c : cases) {
        // Types 0 and 99 expect the same line, so without clearing, the last case would pass on
        // the first one's output.
        log.Clear();
        // The player is the victim here. The null point is not read by the handler.
        Damage(Array{Value(ME), Value(75), Value(OTHER), Value(c.type), Value(nullptr)});
        EXPECT_TRUE(log.Contains(c.line)) << c.type << ": " << log.Text();
    }
}

}  // namespace
