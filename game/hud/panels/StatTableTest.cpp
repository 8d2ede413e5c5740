/*
 * Checks how the score table picks and orders its rows, moves between its states, counts down to a
 * respawn or an exit, sells bonuses and hastening, and offers sharing and friendship. The tests of
 * row picking and ordering call static functions on statistics built by hand. Those on the
 * StatTableTest fixture get a table wired from bare objects and a listener that records what the
 * table announces. They usually act, tick the engine to move time on, and then read labels, gold
 * or the recorded events.
 */
#include "game/hud/panels/StatTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/GameManager.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/Counter.h"
#include "game/hud/HudTestSupport.h"
#include "game/hud/panels/StatTableRow.h"
#include "game/social/FriendsManager.h"
#include "game/social/SocialServiceForTests.h"
#include "game/social/SocialSettings.h"
#include "game/ui/Localizer.h"
#include "game/ui/UpDownButtons.h"

namespace {

using engine::GameObject;
using hud::testing::Child;

engine::ui::Label* LabelChild(GameObject* parent, const std::string& name) {
    return Child(parent, name)->AddComponent<engine::ui::Label>();
}

// Kills and deaths default to 0, so a test names them only where they decide the order. The name
// is derived from the id: player 7 is "P7".
PlayerStat Stat(int id, int team, int score, int kills = 0, int deaths = 0) {
    PlayerStat stat;
    stat.playerId = id;
    stat.teamId = team;
    stat.score = score;
    stat.kills = kills;
    stat.deaths = deaths;
    stat.playerName = "P" + std::to_string(id);
    return stat;
}

// A row pick with the player's id in place of the pointer, so that expected rows can be written as
// literals and compared by value. An empty bufferRow marks the own player's row, which takes no
// row from the buffer.
struct Pick {
    int playerId;
    int rank;
    std::optional<int> bufferRow;
    bool operator==(const Pick&) const = default;
};

std::vector<Pick> Picks(const std::vector<StatTableRowPick>& picks) {
    std::vector<Pick> out;
    for (const StatTableRowPick& pick : picks)
        out.push_back({pick.player->playerId, pick.rank, pick.bufferRow});
    return out;
}

// A column of players 1..n of team 0 in rank order, and the own player among them.
struct ColumnCase {
    const char* name;
    // Players get the ids 1 to this number; me is an id among them, or one outside them when the
    // column has no own player.
    int players;
    int me;
    int count;
    bool hasOwnStat;
    std::vector<Pick> expected;
};

// Runs PickRows over four columns. With the own player 7th of 10 and five rows, four leaders take
// buffer rows 0 to 3 and the last place goes to player 7 with rank 7, not 5. With the own player
// 2nd, buffer rows stay consecutive around the own row: rank 1 takes row 0 and rank 3 takes row 1.
TEST(StatTableRowsTest, AColumnShowsTheLeadersAndKeepsTheOwnPlayerInSightAtItsTrueRank) {
    const std::vector<ColumnCase> cases = {
        {"own 7th of 10: ranks 1-4, then the own row in the last slot",
         10,
         7,
         5,
         true,
         {{1, 1, 0}, {2, 2, 1}, {3, 3, 2}, {4, 4, 3}, {7, 7, std::nullopt}}},
        {"own 2nd: the walk ends once the own row and four more are placed",
         10,
         2,
         5,
         true,
         {{1, 1, 0}, {2, 2, std::nullopt}, {3, 3, 1}, {4, 4, 2}, {5, 5, 3}}},
        {"own team of 3", 3, 3, 5, true, {{1, 1, 0}, {2, 2, 1}, {3, 3, std::nullopt}}},
        {"the enemy column takes count rows and no own row",
         7,
         99,
         5,
         false,
         {{1, 1, 0}, {2, 2, 1}, {3, 3, 2}, {4, 4, 3}, {5, 5, 4}}},
    };
    for (const ColumnCase& c : cases) {
        std::vector<PlayerStat> stats;
        // The score falls as the id grows, 99 for player 1 and 90 for player 10, so the list is
        // already in rank order and a player's rank equals the id.
        for (int id = 1; id <= c.players; ++id)
            stats.push_back(Stat(id, 0, 100 - id));
        // A player of the other team with by far the highest score; it must appear in no expected
        // column, since PickRows is asked for team 0.
        stats.push_back(Stat(50, 1, 1000));
        std::vector<PlayerStat*> ordered;
        // The pointers are taken only when stats is complete, because a later push_back could move
        // the elements and leave them dangling.
        for (PlayerStat& stat : stats)
            ordered.push_back(&stat);
        EXPECT_EQ(Picks(StatTable::PickRows(ordered, 0, c.me, c.count, c.hasOwnStat)), c.expected) << c.name;
    }
}

// Player 1 has the best score, 50, yet comes last by team because team 1 follows team 0; in
// deathmatch the same score puts it first. Among the four players with 10 points, player 4 leads
// with 2 kills, player 5 follows with 1 kill and no deaths, and players 2 and 3 are equal in
// everything and stay in that order.
TEST(StatTableRowsTest, PlayersAreOrderedByTeamScoreKillsAndDeathsAndTiesKeepTheirOrder) {
    StatTable::Statistics statistics;
    for (const PlayerStat& stat : {Stat(1, 1, 50), Stat(2, 0, 10, 1, 1), Stat(3, 0, 10, 1, 1),
                                   Stat(4, 0, 10, 2, 0), Stat(5, 0, 10, 1, 0), Stat(6, 0, 30)})
        statistics.try_emplace(stat.playerId, std::make_shared<PlayerStat>(stat));
    std::vector<int> ids;
    for (const PlayerStat* stat : StatTable::OrderTeam(statistics))
        ids.push_back(stat->playerId);
    EXPECT_EQ(ids, (std::vector<int>{6, 4, 5, 2, 3, 1}));
    ids.clear();
    for (const PlayerStat* stat : StatTable::OrderDeathmatch(statistics))
        ids.push_back(stat->playerId);
    EXPECT_EQ(ids, (std::vector<int>{1, 6, 4, 5, 2, 3}));
}

// Checks the stripping of colour codes on its own, then through a row, first with the clan
// appended to the name and then with the clan in a label of its own.
TEST(StatTableRowsTest, PeersMarkUpInNamesAndClansNeverReachesTheRow) {
    engine::testing::TestEngine engine;
    GameObject* object = GameObject::Create("Row");
    // The object stays inactive until its labels are wired, so that the row is switched on with
    // them in place.
    object->SetActive(false);
    auto* row = object->AddComponent<StatTableRow>();
    row->lblPlayerName = LabelChild(object, "Name");
    row->lblScore = LabelChild(object, "Score");
    row->lblKills = LabelChild(object, "Kills");
    row->lblDeaths = LabelChild(object, "Deaths");
    object->SetActive(true);

    EXPECT_EQ(WithoutColorCodes("^CFF0000FFRed^C00FF00FF"), "Red");
    // Removing the inner "^CFF0000FF" joins the outer "^C" to the "FF0000FF" behind it and so
    // forms a new code. The result must be free of that one too, so a single pass over the text is
    // not enough.
    EXPECT_EQ(WithoutColorCodes("^C^CFF0000FFFF0000FFTwice"), "Twice") << "a code hidden in a code";
    // A "^C" without eight hex digits after it is ordinary text and stays.
    EXPECT_EQ(WithoutColorCodes("Plain ^C name"), "Plain ^C name");

    row->SetPlayerName("Captain");
    row->SetClanName("^CFF0000FFPirates");
    // The row's format " {0}[{1}]" takes its own colour code and then the clan. The code comes
    // from clanNameColor: 0.09 of 255 is 22.95, cut to 22, which is 16 in hex.
    EXPECT_EQ(row->PlayerName(), "Captain ^CFFFF16FF[Pirates]") << "only the row's own colour";
    auto* clan = LabelChild(object, "Clan");
    // Once the row has a clan label, the clan goes there without a colour code, so only the
    // format's leading space and brackets surround it.
    row->lblClanName = clan;
    row->SetClanName("^C00FF00FFGreen");
    EXPECT_EQ(clan->text(), " [Green]");
    // An empty clan must clear the label and not leave an empty pair of brackets.
    row->SetClanName("");
    EXPECT_EQ(clan->text(), "");
}

// What the table announced.
struct Heard {
    // The announced values in order of arrival, so a test can tell hidden-then-shown from
    // shown-then-hidden.
    std::vector<bool> visibility;
    int fled = 0;
    void OnVisibility(EventInfo_B& info) { visibility.push_back(info.bool1); }
    void OnFled(EventInfo_SimpleEvent&) { ++fled; }
};

// Gives each test a new table over reset game and profile data. The statistics start empty, and a
// test that cares about players adds them before it calls Show.
class StatTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        // The listener is in place before the table is made. The first fixture test then hears a
        // single true after Show, which proves that a table hidden at its creation announces
        // nothing.
        Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility, &Heard::OnVisibility>(&heard);
        Dispatcher::Subscribe<EventId::PlayerFled, &Heard::OnFled>(&heard);
        table = MakeTable();
    }
    // The dispatcher was given the address of heard, a member of the fixture, so both
    // subscriptions must end before the fixture is destroyed.
    void TearDown() override {
        Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility, &Heard::OnVisibility>(&heard);
        Dispatcher::Unsubscribe<EventId::PlayerFled, &Heard::OnFled>(&heard);
    }

    // The object's name matters for the bonus buttons: the table reads the kind of bonus from what
    // follows "btnBuyBonus".
    static ActivatedUpDownButton* PurchaseButton(GameObject* part, const std::string& name) {
        GameObject* object = Child(part, name);
        object->AddComponent<engine::ui::Button>();
        return object->AddComponent<ActivatedUpDownButton>();
    }
    // Builds the smallest table the tests can run: four state parts, two counters, the purchase
    // buttons, the price labels and a prefab for the own row. All of it is wired while the root is
    // inactive; switching the root on comes last.
    StatTable* MakeTable() {
        GameObject* object = GameObject::Create("StatTable");
        object->SetActive(false);
        auto* made = object->AddComponent<StatTable>();
        made->afterDeathPart = Child(object, "AfterDeath");
        made->quitPart = Child(object, "Quit");
        made->waitingExitPart = Child(object, "WaitingExit");
        made->battleEndPart = Child(object, "BattleEnd");
        GameObject* counterObject = Child(made->afterDeathPart.get(), "Counter");
        // The counter writes its text to a label on its own object, which is where the tests read
        // it, so the label is added next to it.
        counterObject->AddComponent<engine::ui::Label>();
        made->counter = counterObject->AddComponent<Counter>();
        GameObject* exitObject = Child(made->waitingExitPart.get(), "ExitCounter");
        exitObject->AddComponent<engine::ui::Label>();
        made->exitCounter = exitObject->AddComponent<Counter>();
        made->btnHasten = PurchaseButton(made->afterDeathPart.get(), "btnHasten");
        made->btnBuyBonusAttack = PurchaseButton(made->afterDeathPart.get(), "btnBuyBonusAttack");
        made->btnBuyBonusReload = PurchaseButton(made->afterDeathPart.get(), "btnBuyBonusReload");
        made->btnShare = Child(made->battleEndPart.get(), "btnShare")->AddComponent<engine::ui::Button>();
        made->lblAttackBonusPrice = LabelChild(object, "AttackPrice");
        made->lblReloadBonusPrice = LabelChild(object, "ReloadPrice");
        GameObject* row = Child(object, "OwnRow");
        // The row serves as a prefab, so it is left inactive here even when the table's root is
        // switched on.
        row->SetActive(false);
        auto* own = row->AddComponent<StatTableRow>();
        own->lblPlayerName = LabelChild(row, "Name");
        own->lblScore = LabelChild(row, "Score");
        own->lblKills = LabelChild(row, "Kills");
        own->lblDeaths = LabelChild(row, "Deaths");
        made->ownRowPrefab = own;
        object->SetActive(true);
        return made;
    }
    // Player 1 is the own player in every fixture test, whether or not the statistics hold that
    // id.
    void Show(StatTable::TableState state) { StatTable::Show(statistics, 1, state); }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the log
    // capture and the listener. The table is a plain pointer that the fixture does not delete.
    engine::testing::TestEngine engine;
    engine::testing::LogCapture log;
    Heard heard;
    StatTable* table = nullptr;
    StatTable::Statistics statistics;
};

// Follows one countdown from start to past its end: half a second before the respawn time nothing
// has been raised, a second later the end has come once, and three more seconds add no second one.
TEST_F(StatTableTest, AfterADeathTheTableCountsTheRespawnDownAndRaisesItsEndOnce) {
    EXPECT_FALSE(table->gameObject()->activeSelf()) << "hidden from its creation";
    EXPECT_FALSE(StatTable::OnScreen());
    int ends = 0;
    StatTable::OnStopRespawnCounter().Add([&ends] { ++ends; });
    Show(StatTable::TableState::AfterDeath);
    EXPECT_TRUE(StatTable::OnScreen());
    EXPECT_EQ(StatTable::GetState(), StatTable::TableState::AfterDeath);
    EXPECT_TRUE(table->afterDeathPart->activeSelf());
    EXPECT_FALSE(table->quitPart->activeSelf());
    EXPECT_EQ(heard.visibility, std::vector<bool>{true});
    // One tick lets the counter write its first text, the full respawn time.
    engine.Tick();
    EXPECT_EQ(table->counter->gameObject()->GetComponent<engine::ui::Label>()->text(),
              std::to_string(GameData::respawnTime));
    engine.TickSeconds(GameData::respawnTime - 0.5);
    EXPECT_EQ(ends, 0);
    engine.TickSeconds(1);
    EXPECT_EQ(ends, 1);
    engine.TickSeconds(3);
    EXPECT_EQ(ends, 1);
}

// The final table outranks a later death: the request changes no state, announces nothing and
// starts no respawn counter.
TEST_F(StatTableTest, OnceTheBattleEndedADeathDoesNotReplaceTheFinalTable) {
    Show(StatTable::TableState::BattleEnd);
    // The true announced by the first Show is dropped, so that whatever is heard below comes from
    // the refused request.
    heard.visibility.clear();
    Show(StatTable::TableState::AfterDeath);
    EXPECT_EQ(StatTable::GetState(), StatTable::TableState::BattleEnd);
    EXPECT_TRUE(heard.visibility.empty());
    EXPECT_FALSE(table->counter->IsActive());
}

// While the exit counts down, a death is remembered and a battle end is ignored, and neither
// changes the state. QuitCancel stops the exit, hides the table and then shows the remembered one,
// which starts its own respawn countdown.
TEST_F(StatTableTest, ADeathWhileWaitingToLeaveWaitsForTheCancelAndOtherRequestsAreDropped) {
    Show(StatTable::TableState::ExitWaiting);
    EXPECT_TRUE(table->exitCounter->IsActive());
    Show(StatTable::TableState::AfterDeath);
    Show(StatTable::TableState::BattleEnd);
    EXPECT_EQ(StatTable::GetState(), StatTable::TableState::ExitWaiting);
    EXPECT_FALSE(table->counter->IsActive()) << "no respawn countdown while the exit counts";
    Show(StatTable::TableState::AfterDeath);
    heard.visibility.clear();
    table->QuitCancel();
    EXPECT_FALSE(table->exitCounter->IsActive());
    EXPECT_EQ(heard.visibility, (std::vector<bool>{false, true})) << "hidden, then the death's table";
    EXPECT_EQ(StatTable::GetState(), StatTable::TableState::AfterDeath);
    EXPECT_TRUE(table->counter->IsActive());
    // Runs past the full length of the exit countdown, so an exit counter that was still going
    // would have announced the flight by now.
    engine.TickSeconds(GameData::respawnTime + 1);
    EXPECT_EQ(heard.fled, 0) << "the cancelled exit never leaves";
}

// The counterpart of the cancelled exit: left alone, the countdown announces the flight exactly
// once. The exit is over within a second of the respawn time.
TEST_F(StatTableTest, TheExitCountdownEndsInFleeing) {
    Show(StatTable::TableState::ExitWaiting);
    engine.TickSeconds(GameData::respawnTime + 1);
    EXPECT_EQ(heard.fled, 1);
}

// Hides the table in two ways, through the static Hide and through the end button's handler.
// OnScreen must turn false for both.
TEST_F(StatTableTest, AHiddenTableIsOffTheScreenHoweverItWasHidden) {
    Show(StatTable::TableState::Quit);
    StatTable::Hide();
    EXPECT_FALSE(StatTable::OnScreen());
    EXPECT_EQ(heard.visibility, (std::vector<bool>{true, false}));
    Show(StatTable::TableState::BattleEnd);
    table->OnEndClick();
    EXPECT_FALSE(table->gameObject()->activeSelf());
    EXPECT_FALSE(StatTable::OnScreen()) << "the end button's hiding too";
}

// Joining a room clears both static values, which would otherwise outlive the battle they
// describe. Show then works out the crowd anew: one player is too few, two are enough.
TEST_F(StatTableTest, ANewTableForgetsTheLastBattlesCrowdAndPlace) {
    StatTable::SetIsEnoughPlayers(true);
    StatTable::SetMyVehicleRank(3);
    Dispatcher::Send<EventId::PhotonJoinedRoom>();
    EXPECT_FALSE(StatTable::IsEnoughPlayers());
    EXPECT_EQ(StatTable::MyVehicleRank(), StatTable::NO_RANK);
    statistics.try_emplace(1, std::make_shared<PlayerStat>(Stat(1, 0, 5)));
    Show(StatTable::TableState::BattleEnd);
    EXPECT_FALSE(StatTable::IsEnoughPlayers()) << "the own player alone";
    statistics.try_emplace(2, std::make_shared<PlayerStat>(Stat(2, 1, 5)));
    // The table is hidden and shown again so that it counts the added player.
    StatTable::Hide();
    Show(StatTable::TableState::BattleEnd);
    EXPECT_TRUE(StatTable::IsEnoughPlayers());
}

// Buying is traced with 10 gold. Attack costs 1 and leaves 9; its button is blocked and its label
// stays at 1, while reload already asks 2. The respawn unblocks attack, which then shows the
// raised price of 2 as well.
TEST_F(StatTableTest, EachBonusBoughtDoublesTheNextPriceAndTheBoughtOneKeepsItsPriceUntilTheRespawn) {
    ProfileInfo::gold = 10;
    Show(StatTable::TableState::AfterDeath);
    EXPECT_EQ(table->lblAttackBonusPrice->text(), "1");
    table->OnBuyBonusClick(table->btnBuyBonusAttack->gameObject());
    EXPECT_EQ(ProfileInfo::Gold(), 9);
    EXPECT_EQ(table->lblAttackBonusPrice->text(), "1");
    EXPECT_FALSE(table->btnBuyBonusAttack->Activated());
    EXPECT_EQ(table->lblReloadBonusPrice->text(), "2");
    EXPECT_TRUE(table->btnBuyBonusReload->Activated());
    table->OnBuyBonusClick(table->btnBuyBonusAttack->gameObject());
    EXPECT_EQ(ProfileInfo::Gold(), 9) << "a blocked bonus is not bought twice";
    Dispatcher::Send<EventId::MyTankRespawned>();
    EXPECT_EQ(table->lblAttackBonusPrice->text(), "2");
    EXPECT_TRUE(table->btnBuyBonusAttack->Activated());

    // With a ratio of 1.5 the price goes from 2 to 3. The 2 gold pay for reload exactly, so the
    // attempt at attack fails and leaves both the gold at 0 and the price at 3.
    GameData::bonusPriceIncreaseRatio = 1.5F;
    ProfileInfo::gold = 2;
    table->OnBuyBonusClick(table->btnBuyBonusReload->gameObject());
    EXPECT_EQ(table->CurrentBonusPrice(), 3);
    table->OnBuyBonusClick(table->btnBuyBonusAttack->gameObject());
    EXPECT_EQ(ProfileInfo::Gold(), 0) << "2 of 2: then 3 is out of reach";
    EXPECT_EQ(table->CurrentBonusPrice(), 3);
}

// Covers the two ways a name can fail. "btnBuyBonusSpeed" has the right beginning but names no
// known bonus, while the after-death part's name lacks that beginning altogether. Each gets a log
// message of its own and no gold is spent.
TEST_F(StatTableTest, AButtonOfAnotherNameBuysNothing) {
    ProfileInfo::gold = 10;
    GameObject* odd = Child(table->gameObject(), "btnBuyBonusSpeed");
    table->OnBuyBonusClick(odd);
    table->OnBuyBonusClick(table->afterDeathPart.get());
    EXPECT_EQ(ProfileInfo::Gold(), 10);
    EXPECT_NE(log.Text().find("Unknown bonus type from button name (btnBuyBonusSpeed = Speed)"),
              std::string::npos);
    EXPECT_NE(log.Text().find("Incorrect button name for buying bonus"), std::string::npos);
}

// Hastening raises the same event as a countdown that ran out. Without gold nothing happens, with
// 5 gold the price is taken, and in the free sandbox the countdown ends with the gold untouched.
TEST_F(StatTableTest, HasteningEndsTheCountdownAtOnceForTheHastenPriceOrFreeInTheSandbox) {
    int ends = 0;
    StatTable::OnStopRespawnCounter().Add([&ends] { ++ends; });
    ProfileInfo::gold = 0;
    Show(StatTable::TableState::AfterDeath);
    table->OnHasten(nullptr);
    EXPECT_EQ(ends, 0) << "no gold";
    ProfileInfo::gold = 5;
    table->OnHasten(nullptr);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ProfileInfo::Gold(), 5 - GameData::hastenPrice);
    GameData::isFreeSandboxRespawn = true;
    // The first countdown has already ended, so the table is hidden and shown again to start
    // another one that can be hastened.
    StatTable::Hide();
    Show(StatTable::TableState::AfterDeath);
    table->OnHasten(nullptr);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(ProfileInfo::Gold(), 5 - GameData::hastenPrice) << "level 1 is in the sandbox";
}

// Compares the complete lists of reports, so an extra or a missing record fails the test as much
// as a wrong one. Level 4 is set so that it can be recognised at the end of the records.
TEST_F(StatTableTest, EachPaidHastenAndBonusIsReportedWithWhatWasPaidAndAFreeHastenIsNot) {
    hud::testing::ListenToMobileAnalytics();
    hud::testing::ListenToAnalytics();
    ProfileInfo::level = 4;
    ProfileInfo::gold = 10;
    // Map and vehicle are read from the running game, so the expected texts do not depend on which
    // ones are the defaults.
    const std::string map(engine::EnumName(GameManager::CurrentMap()));
    const std::string ship = std::to_string(ProfileInfo::InstalledVehicle());
    Show(StatTable::TableState::AfterDeath);
    table->OnHasten(nullptr);
    table->OnBuyBonusClick(table->btnBuyBonusReload->gameObject());
    table->OnBuyBonusClick(table->btnBuyBonusReload->gameObject());  // blocked: bought once
    const std::string hasten = std::to_string(GameData::hastenPrice);
    // The events come first and the purchases after them, each group with the hasten before the
    // bonus. One bonus gives two events, one with its type and one with the vehicle, and its price
    // is 1 as the first bonus bought. The blocked second click adds nothing.
    EXPECT_EQ(hud::testing::AnalyticsRecords(),
              (std::vector<std::string>{"Respawn Hasten Buying |Map Name " + map + "|Vehicle ID " + ship + "|4",
                                        "Respawn Bonus Buying |Map Name " + map + "|Bonus Type Reload|4",
                                        "Respawn Bonus Buying |Map Name " + map + "|Vehicle ID " + ship + "|4",
                                        "buy 0|Respawn Hasten|1|" + hasten + "|Gold",
                                        "buy 0|Respawn Bonus|1|1|Gold"}));
    EXPECT_EQ(hud::testing::MobileReports(),
              (std::vector<std::string>{R"(Buying {"In Game":{"Respawn Hasten":["Level 4"]}})",
                                        R"(Buying {"In Game":{"Respawn Bonus":["Level 4"]}})"}));
    // Earlier records are cleared, so that an empty list below means that the free hasten reported
    // nothing.
    engine::sdk::ServiceRecord::Current().Clear();
    GameData::isFreeSandboxRespawn = true;
    ProfileInfo::level = 1;
    table->OnHasten(nullptr);
    EXPECT_TRUE(hud::testing::AnalyticsRecords().empty()) << "nothing was bought";
    EXPECT_TRUE(hud::testing::MobileReports().empty());
    GameData::isFreeSandboxRespawn = false;
    ProfileInfo::gold = 0;
}

// Exercises the counter without a table. MoveToEnd on an idle counter raises nothing; on a running
// one it writes 0 and raises OnStop at once, whereas StopTimer ends the count without raising it.
TEST(StatTableCounterTest, CountsWholeSecondsDownToZeroAndEndsAtOnceWhenMovedToTheEnd) {
    engine::testing::TestEngine engine;
    GameObject* object = GameObject::Create("Counter");
    auto* label = object->AddComponent<engine::ui::Label>();
    auto* counter = object->AddComponent<Counter>();
    int stops = 0;
    counter->OnStop.Add([&stops] { ++stops; });
    counter->MoveToEnd();
    EXPECT_EQ(stops, 0) << "idle";
    // With false as the second argument the object with the label stays hidden, yet the count goes
    // on and the text is kept up to date.
    counter->StartTimer(3, false);
    EXPECT_FALSE(object->activeSelf()) << "counting without its label";
    engine.Tick();
    EXPECT_EQ(label->text(), "3");
    engine.TickSeconds(2);
    EXPECT_EQ(label->text(), "1");
    engine.TickSeconds(1);
    EXPECT_EQ(label->text(), "0");
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(counter->IsActive());
    counter->StartTimer(10, true);
    engine.Tick();
    counter->StopTimer();
    // Eleven seconds is more than the ten the stopped timer had, so a count that still ran would
    // have raised a second stop.
    engine.TickSeconds(11);
    EXPECT_EQ(stops, 1) << "stopped without the end";
    counter->StartTimer(10, true);
    engine.Tick();
    counter->MoveToEnd();
    EXPECT_EQ(label->text(), "0");
    EXPECT_EQ(stops, 2);
}

// Clicks the share button first without a network, where the table only logs, and then with a fake
// one. The post must appear after the tick and not at the click, because the picture is taken from
// the drawn frame.
TEST_F(StatTableTest, TheFinalTablesShareButtonPostsItsPictureOnceTheFrameIsDrawn) {
    Show(StatTable::TableState::BattleEnd);
    ASSERT_TRUE(table->btnShare->Click());
    engine.Tick();
    EXPECT_TRUE(log.Contains("[StatTable] no social network to post to")) << log.Text();

    auto* network = GameObject::Create("Network")->AddComponent<social::testing::FakeNetwork>();
    SocialSettings::service = network;
    ASSERT_TRUE(table->btnShare->Click());
    EXPECT_TRUE(network->posts.empty()) << "the picture is taken once the frame is drawn";
    engine.Tick();
    EXPECT_EQ(network->posts,
              (std::vector<std::string>{Localizer::GetText("textBattleRatingPost") + " +picture"}));
    // The service is static and would keep pointing at this test's network object after the engine
    // is gone.
    SocialSettings::service = nullptr;
}

// The four cases vary only the table's state and the row's profile. Player 11 gets the button on
// the final table but not in the quit table; player 7 is the own profile, and player 12 is in the
// friends' data.
TEST_F(StatTableTest, AnAddToFriendsButtonShowsOnlyOnTheFinalTableForAnotherPlayerNotYetAFriend) {
    ProfileInfo::profileId = 7;
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    ProfileInfo::accomplishedTutorials[Tutorials::enterName] = true;
    auto* friends = GameObject::Create("FriendsManager")->AddComponent<FriendsManager>();
    friends->SetFriendsScoresData(core::JsonNode::parse(R"([{"id": 12, "status": 2}])"));
    struct Case {
        const char* name;
        StatTable::TableState state;
        int profileId;
        bool shown;
    };
    const Case cases[] = {
        {"another player at the end", StatTable::TableState::BattleEnd, 11, true},
        {"the same player in the quit table", StatTable::TableState::Quit, 11, false},
        {"the player's own row", StatTable::TableState::BattleEnd, 7, false},
        {"a friend already", StatTable::TableState::BattleEnd, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table's state and the row's profile are both set before the row is switched on,
        // since that is when the button is shown or hidden.
        Show(c.state);
        GameObject* object = GameObject::Create("Row");
        object->SetActive(false);
        auto* row = object->AddComponent<StatTableRow>();
        row->lblPlayerName = LabelChild(object, "Name");
        row->lblScore = LabelChild(object, "Score");
        row->lblKills = LabelChild(object, "Kills");
        row->lblDeaths = LabelChild(object, "Deaths");
        GameObject* button = Child(object, "btnAddToFriends");
        auto* press = button->AddComponent<engine::ui::Button>();
        row->btnAddToFriends = button;
        row->SetProfileId(c.profileId);
        // For a bot a press only says that the request went, so the click below can be tested
        // without asking for a real friendship.
        row->SetIsBot(true);
        object->SetActive(true);
        EXPECT_EQ(button->activeSelf(), c.shown);
        if (c.shown) {
            // Switching the row off and on once more checks that the button is still shown and its
            // press still bound after a second activation.
            object->SetActive(false);
            object->SetActive(true);
            EXPECT_TRUE(press->Click());
            EXPECT_FALSE(button->activeSelf()) << "pressed once, the button goes";
        }
        // The row is destroyed and the table hidden, so that the next case shows the table afresh
        // in its own state.
        GameObject::DestroyImmediate(object);
        StatTable::Hide();
    }
}

}  // namespace
