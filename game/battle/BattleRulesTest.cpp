/*
 * Plays the battle's rules with two ships in one room and checks what the battle tells the rest of
 * the game. The fixture swaps the BattleRulesLinks hooks for lambdas that write to a record or
 * answer from fields the test sets, and it subscribes to the battle's events to collect those as
 * well. A test first calls Start, then sends kills, respawns, key presses or prolongations, and
 * compares the record with the expected calls in order. Events of player 1 go straight through the
 * Dispatcher, while those of player 2 arrive as sent by actor 2, so the tests also cover whose
 * word counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/Keyboard.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/effects/CrashableVehicleBase.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/rules/BattleRulesLinks.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using battle::testing::FromActor;
using Links = BattleRulesLinks;
using Table = BattleRulesLinks::TableState;

// What the battle told the score table, the top panel, the score counter and the gold rush.
struct Recorded {
    // Each call's table state with the rows it was given, in call order.
    std::vector<std::pair<Table, std::vector<std::int32_t>>> shown;
    int hidden = 0;
    // Whether the offer was shown and at what price. The hook's third argument is dropped.
    std::vector<std::pair<bool, std::int32_t>> offers;
    // One entry per count, made of key, player and amount: "sc1+45" is 45 points for player 1,
    // "dt1+1" one death and "kl1+1" one kill of the same player.
    std::vector<std::string> counted;
    std::vector<std::int32_t> stakes;
    // The notice's name and its first parameter, as in "Kill:Bob", with nothing after the colon
    // when there are no parameters.
    std::vector<std::string> notices;
};

// Two ships in the room (the own, player 1, and another's, player 2), with the score table, the top
// panel, the counter and the gold rush recorded; the table's state and whether it is on screen are set
// by the test.
class BattleRulesTest : public battle::testing::TwoShipsInRoom<VehicleController> {
protected:
    // GameData's modes are static and outlive the fixture, so both values are taken before a test
    // can change them and put back in TearDown.
    const std::vector<GameData::GameMode> previousModes = GameData::gameModes;
    const GameData::GameMode previousMode = GameData::Mode();
    Recorded r;
    // The recorded show and hide calls do not change this flag or the state below it, so a test
    // that needs a table on screen has to set them itself.
    bool tableOnScreen = false;
    Table tableState = Table::None;
    // Unlike the table's flag, this one follows the battle's own calls. Without that the battle
    // would be told that its offer is not on screen right after showing it.
    bool offerOnScreen = false;
    // What the battle gets when it asks for the sorted players. Left empty, the answer is that
    // there is no list, which is different from a list with no rows.
    std::optional<std::vector<std::int32_t>> sortedRows;
    std::vector<int> revenges;
    std::vector<int> experience;
    int prolonged = 0;
    int exits = 0;

    // The swaps are declared after the record and the flags because members are destroyed in
    // reverse order: the lambdas go before the fields they use.
    core::HookSwap<decltype(Links::showStatTable)> show{
        Links::showStatTable,
        [this](Table state, const std::vector<std::int32_t>& rows) { r.shown.emplace_back(state, rows); }};
    core::HookSwap<decltype(Links::hideStatTable)> hide{Links::hideStatTable, [this] { ++r.hidden; }};
    core::HookSwap<decltype(Links::statTableOnScreen)> onScreen{Links::statTableOnScreen,
                                                                [this] { return tableOnScreen; }};
    core::HookSwap<decltype(Links::statTableState)> stateOf{Links::statTableState,
                                                            [this] { return tableState; }};
    core::HookSwap<decltype(Links::showCriticalTime)> offer{Links::showCriticalTime,
                                                            [this](bool shown, std::int32_t price, bool) {
                                                                r.offers.emplace_back(shown, price);
                                                                offerOnScreen = shown;
                                                            }};
    core::HookSwap<decltype(Links::criticalTimeOnScreen)> offerShown{Links::criticalTimeOnScreen,
                                                                     [this] { return offerOnScreen; }};
    core::HookSwap<decltype(Links::deathInto)> deaths{
        Links::deathInto, [this](VehicleController& v, std::int32_t n) { Count("dt", v, n); }};
    core::HookSwap<decltype(Links::killInto)> kills{
        Links::killInto, [this](VehicleController& v, std::int32_t n) { Count("kl", v, n); }};
    core::HookSwap<decltype(Links::scoreInto)> scores{
        Links::scoreInto, [this](VehicleController& v, std::int32_t n) { Count("sc", v, n); }};
    // A fixed amount, so a rewarded kill appears as "sc1+45" and as an experience event of 45
    // whatever the ships are like.
    core::HookSwap<decltype(Links::experienceBonusAmount)> experienceOf{
        Links::experienceBonusAmount,
        [](const VehicleController&, const VehicleController&, bool) { return 45; }};
    core::HookSwap<decltype(Links::hasScoreRow)> rows{Links::hasScoreRow, [](std::int32_t) { return true; }};
    core::HookSwap<decltype(Links::showNotice)> notice{
        Links::showNotice, [this](const std::string& name, std::int32_t, const std::vector<std::string>& p) {
            r.notices.push_back(name + ":" + (p.empty() ? "" : p[0]));
        }};
    core::HookSwap<decltype(Links::goldRushStake)> stake{
        Links::goldRushStake, [this](std::int32_t gold) { r.stakes.push_back(gold); }};
    core::HookSwap<decltype(Links::allVehiclesStatsSorted)> sorted{Links::allVehiclesStatsSorted,
                                                                   [this] { return sortedRows; }};
    // The callback is dropped and never called, so no countdown brings a sunk ship back in the
    // middle of a test. The tests bring ships back themselves.
    core::HookSwap<decltype(BattleController::respawnCountdown)> countdown{BattleController::respawnCountdown,
                                                                           [](std::function<void()>) {}};

    // Sets round numbers that the expectations below are worked out from: 300 seconds of battle, a
    // first price of 4 that doubles, and 180 seconds for each paid prolongation. Teams 0 and 1
    // make the ships opponents; equal teams are for the test of friends. Whatever else a test
    // needs in GameData from the first frame it sets before calling this.
    void Start(int myTeam = 0, int otherTeam = 1) {
        GameData::SetBattleDuration(300);
        GameData::SetProlongationPrice(4);
        GameData::SetProlongationIncreaseRatio(2);
        GameData::SetProlongTimeAddition(180);
        SpawnBoth(myTeam, otherTeam);
        Dispatcher::Subscribe<EventId::RevengeDone>(engine::MakeDelegate(this, &BattleRulesTest::OnRevenge));
        Dispatcher::Subscribe<EventId::ExperienceAcquired>(
            engine::MakeDelegate(this, &BattleRulesTest::OnExperience));
        Dispatcher::Subscribe<EventId::GameProlonged>(
            engine::MakeDelegate(this, &BattleRulesTest::OnProlonged));
        Dispatcher::Subscribe<EventId::OnExitToHangar>(engine::MakeDelegate(this, &BattleRulesTest::OnExit));
    }
    void TearDown() override {
        // The settings a test may have changed go back before the base class takes the room down,
        // so the next test does not start with an offer enabled or gold left over.
        GameData::SetIsProlongTimeEnabled(false);
        GameData::SetProlongTimeShow(0);
        GameData::gameModes = previousModes;
        GameData::SetMode(previousMode);
        ProfileInfo::gold = 0;
        TwoShipsInRoom::TearDown();
    }
    void Count(const char* key, VehicleController& vehicle, std::int32_t amount) {
        r.counted.push_back(std::string(key) + std::to_string(vehicle.PlayerId()) + "+" +
                            std::to_string(amount));
    }
    void OnRevenge(EventInfo_I& info) { revenges.push_back(info.int1); }
    void OnExperience(EventInfo_I& info) { experience.push_back(info.int1); }
    void OnProlonged(EventInfo_SimpleEvent&) { ++prolonged; }
    void OnExit(EventInfo_SimpleEvent&) { ++exits; }

    // A kill as the victim's owner announces it.
    void Kill(int victim, int attacker) {
        auto killed = std::make_shared<EventInfo_III>(victim, attacker, 0);
        // The own ship's death is announced locally. The other ship's has to come from actor 2,
        // its owner, since the battle does not take a death on another player's word.
        if (victim == 1)
            Dispatcher::Send<EventId::TankKilled>(*killed);
        else
            FromActor(2, EventId::TankKilled, killed);
    }
    // The other ship comes back into play on its owner's word.
    void OtherBack() {
        t.TickSeconds(1.5);
        battle::testing::StreamInPlay(*other);
        t.Tick();
        // An ASSERT leaves just this helper and not the test that called it, so after a failure
        // here the later expectations of that test still run and may fail too.
        ASSERT_TRUE(other->IsAvailable());
    }
    // Dereferences the instance without a check, so it is for use after Start.
    BattleController& Controller() { return *BattleController::Instance(); }
};

// The own death makes player 2 the last offender. Killing player 2 then sends the revenge and sets
// the offender back to 0, so the second kill finds nobody to avenge. The other ship is brought
// back between the kills so that each one sinks a ship in play.
TEST_F(BattleRulesTest, AKillOfTheOwnKillerIsARevengeOnceAndEverySideCountsItsShare) {
    Start();
    Kill(1, 2);
    EXPECT_EQ(r.counted, (std::vector<std::string>{"dt1+1"})) << "the other's kill is its owner's to count";
    EXPECT_EQ(Controller().LastOffender(), 2);
    OtherBack();
    Kill(2, 1);
    EXPECT_EQ(revenges, (std::vector<int>{2}));
    EXPECT_EQ(Controller().LastOffender(), 0);
    OtherBack();
    Kill(2, 1);
    EXPECT_EQ(revenges, (std::vector<int>{2})) << "a second kill of the same player is no revenge";
    EXPECT_EQ(r.counted, (std::vector<std::string>{"dt1+1", "kl1+1", "sc1+45", "kl1+1", "sc1+45"}));
    EXPECT_EQ(experience, (std::vector<int>{45, 45}));
    // Two notices for three kills: the own death shows none.
    EXPECT_EQ(r.notices, (std::vector<std::string>{"Kill:Bob", "Kill:Bob"}));
}

// The animal title tells of its kills in its own ways: the kill is counted and earns its experience, with no
// notice.
class BattleRulesUnderBeastQuarrels : public BattleRulesTest {};

// The same kill gives "Kill:Bob" in the base suite. Count and experience are compared as well, so
// the test would notice if the whole reward had gone missing along with the notice.
TEST_F(BattleRulesUnderBeastQuarrels, AKillOfAnotherPlayerShowsNoKillNotice) {
    Start();
    Kill(2, 1);
    EXPECT_EQ(r.counted, (std::vector<std::string>{"kl1+1", "sc1+45"}));
    EXPECT_EQ(experience, (std::vector<int>{45}));
    EXPECT_TRUE(r.notices.empty());
}

TEST_F(BattleRulesTest, AKillBetweenFriendsGivesTheAttackerNothing) {
    GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
    GameData::SetMode(GameData::GameMode::Team);
    // Both ships are on team 0 and the mode is Team, which is what makes this a kill between
    // friends.
    Start(0, 0);
    Kill(2, 1);
    EXPECT_TRUE(r.counted.empty()) << "the victim is the other's to count, the attacker gets nothing";
    EXPECT_TRUE(revenges.empty() && experience.empty() && r.notices.empty());
    EXPECT_FALSE(other->IsAvailable()) << "the victim sinks all the same";
}

// Two events can take the own ship out of play. TankKilled is a sinking and opens the table to
// wait for the respawn; VehicleExploded on its own only removes the ship. Opening the table for
// the second would put a respawn table in front of a player who is leaving.
TEST_F(BattleRulesTest, OnlyTheOwnShipsSinkingOpensTheTableAfterDeathNotLeavingTheBattle) {
    Start();
    Kill(2, 1);
    EXPECT_TRUE(r.shown.empty()) << "another ship's death";
    Kill(1, 2);
    ASSERT_EQ(r.shown.size(), 1u);
    EXPECT_EQ(r.shown[0].first, Table::AfterDeath);
    // Respawned by hand, since the swapped countdown never does it. The ship has to be in play
    // again, or the explosion below would have nothing to take out and the check would prove
    // little.
    mine->MakeRespawn(engine::Vector3(0, 0, 0), engine::Quaternion::identity(), true);
    ASSERT_TRUE(mine->IsAvailable());
    // What leaving for the hangar and the battle's end send about the own ship.
    EventInfo_I leaving(1);
    Dispatcher::Send<EventId::VehicleExploded>(leaving);
    EXPECT_FALSE(mine->IsAvailable());
    EXPECT_EQ(r.shown.size(), 1u) << "a ship that leaves is not waiting for its respawn";
}

// Remembered bonuses wait in a list until the own ship's TankRespawned arrives. Reload is stored
// first and Attack second, and the effects must come out in that order: RoF at 2.0, then Attack at
// 1.5.
TEST_F(BattleRulesTest, BonusesBoughtWhileSunkAreAppliedInOrderAtTheRespawn) {
    Start();
    BattleController::RememberBonus(BonusItem::BonusType::Reload, 5);
    BattleController::RememberBonus(BonusItem::BonusType::Attack, 7);
    EventInfo_I someoneElse(2);
    Dispatcher::Send<EventId::TankRespawned>(someoneElse);
    EXPECT_EQ(BattleController::AfterRespawnBonuses().size(), 2u) << "another's respawn applies nothing";
    EventInfo_I respawned(1);
    Dispatcher::Send<EventId::TankRespawned>(respawned);
    // The bonuses are looked at after three frames and not straight after the event, so the test
    // does not demand that they are applied within the send itself.
    t.Tick(3);
    EXPECT_TRUE(BattleController::AfterRespawnBonuses().empty());
    EXPECT_EQ(r.hidden, 1) << "the table goes at the own respawn";
    // Copied into a vector in the ship's own order, so that swapped bonuses fail the comparison as
    // well as wrong values.
    std::vector<std::pair<VehicleEffect::ParameterType, float>> effects;
    for (const auto& [id, effect] : mine->Effects())
        effects.emplace_back(effect.Type(), effect.ModValue());
    EXPECT_EQ(effects,
              (std::vector<std::pair<VehicleEffect::ParameterType, float>>{
                  {VehicleEffect::ParameterType::RoF, 2.0F}, {VehicleEffect::ParameterType::Attack, 1.5F}}));
}

// The price goes 4, 8, 16. Each stake is half of the price just paid and not of the new one: 4 / 2
// = 2, then 8 / 2 = 4. Time is gained by moving the clock back 2 * 180 = 360 seconds while the
// duration stays 300, so the time in battle may go below zero.
TEST_F(BattleRulesTest, TwoPaidProlongationsDoubleThePriceStakeHalfAndMoveBothClocksBack) {
    Start();
    BattleController& battle = Controller();
    EXPECT_EQ(battle.CurrentProlongPrice(), 4);
    const float before = battle.TimeInBattlePhoton();
    battle.ProlongGameForMoney();
    EXPECT_EQ(battle.CurrentProlongPrice(), 8);
    battle.ProlongGameForMoney();
    EXPECT_EQ(battle.CurrentProlongPrice(), 16);
    EXPECT_EQ(r.stakes, (std::vector<std::int32_t>{2, 4}));
    EXPECT_FLOAT_EQ(battle.TimeInBattlePhoton(), before - 360);
    EXPECT_EQ(prolonged, 2);
    // The remaining time is compared with one computed afresh from the moved clock, which shows
    // that both clocks moved together.
    EXPECT_EQ(battle.TimeRemaining(), BattleController::SecondsLeft(300, battle.TimeInBattlePhoton()));
}

TEST_F(BattleRulesTest, AFreeProlongationAfterAReconnectLeavesTheClocks) {
    Start();
    auto* guard = engine::GameObject::Create("Guard")->AddComponent<Disconnect::BattleConnectManager>();
    // Marks the connection as a reconnect. The prolongation must then leave the clock alone, but
    // still send its event and hide the offer.
    guard->SetFirstConnect(false);
    BattleController& battle = Controller();
    const float before = battle.TimeInBattlePhoton();
    battle.ProlongGameForFree(40);
    EXPECT_FLOAT_EQ(battle.TimeInBattlePhoton(), before);
    EXPECT_EQ(prolonged, 1);
    ASSERT_FALSE(r.offers.empty());
    EXPECT_FALSE(r.offers.back().first) << "the offer is hidden";
    guard->SetFirstConnect(true);
    // The given seconds are subtracted from the clock, so -20000 would push it forward by 20000.
    // It stops at 10000 instead.
    battle.ProlongGameForFree(-20000);
    EXPECT_FLOAT_EQ(battle.TimeInBattlePhoton(), 10000) << "a free prolongation keeps the clocks in range";
}

TEST_F(BattleRulesTest, TheOfferShowsOnceInItsWindowWithThePriceAndGoesBelowThreeSeconds) {
    GameData::SetIsProlongTimeEnabled(true);
    // The show time of 1000 is above the whole 300 seconds, so the offer is due from the first
    // frames. The gold of 100 covers both prices the test sees, 4 and 8.
    GameData::SetProlongTimeShow(1000);
    ProfileInfo::gold = 100;
    Start();
    t.Tick(5);
    EXPECT_EQ(r.offers, (std::vector<std::pair<bool, std::int32_t>>{{true, 4}})) << "once, not every frame";
    // A paid prolongation takes the offer off the screen and raises the price, so the next offer
    // has to carry 8.
    Controller().ProlongGameForMoney();
    EXPECT_FALSE(offerOnScreen);
    t.Tick(3);
    EXPECT_EQ(r.offers.back(), std::make_pair(true, 8)) << "a prolongation lets the offer come again";
    // Near the end an offer on screen goes, and does not come back.
    Controller().ProlongGameForFree(Controller().TimeInBattlePhoton() - (300 - 2.5F));
    // The amount just given is the current time less 297.5, and subtracting it leaves the clock at
    // 297.5. That is 2.5 seconds before the end, under the limit of three.
    t.Tick(3);
    const std::size_t offers = r.offers.size();
    EXPECT_EQ(r.offers.back(), std::make_pair(false, 0));
    // Five more frames must add no call at all, neither a new offer nor a repeated hiding.
    t.Tick(5);
    EXPECT_EQ(r.offers.size(), offers);
}

// With no table on screen the button opens the one for quitting, and with that one open it closes
// it. The tables for the battle's end, for waiting to exit and for the time after death belong to
// the battle, so the button must neither close nor replace them.
TEST_F(BattleRulesTest, TheTableButtonTogglesTheTableButLeavesItsOwnStates) {
    Start();
    struct Case {
        bool onScreen;
        Table state;
        int shown;
        int hidden;
    };
    for (const Case c :
         {Case{false, Table::None, 1, 0}, Case{true, Table::Quit, 0, 1}, Case{true, Table::BattleEnd, 0, 0},
          Case{true, Table::ExitWaiting, 0, 0}, Case{true, Table::AfterDeath, 0, 0}}) {
        // The record is emptied for each case, so the counts are those of a single press.
        r = {};
        tableOnScreen = c.onScreen;
        tableState = c.state;
        Controller().ShowStatTable();
        EXPECT_EQ(static_cast<int>(r.shown.size()), c.shown) << static_cast<int>(c.state);
        EXPECT_EQ(r.hidden, c.hidden) << static_cast<int>(c.state);
        // Guards the index: in the cases that show nothing the list is empty.
        if (c.shown == 1) {
            EXPECT_EQ(r.shown[0].first, Table::Quit);
        }
    }
}

// One key has two meanings. While the settings are open it closes them and nothing else, and the
// next press opens the table. Doing both at once would show the table behind a press meant for the
// settings.
TEST_F(BattleRulesTest, BackClosesTheSettingsFirstAndOtherwiseOffersTheTableToQuit) {
    Start();
    bool settingsShown = true;
    int settingsClosed = 0;
    core::HookSwap<decltype(Links::battleSettingsOnScreen)> settings{Links::battleSettingsOnScreen,
                                                                     [&] { return settingsShown; }};
    core::HookSwap<decltype(Links::closeBattleSettings)> close{Links::closeBattleSettings, [&] {
                                                                   // Closing also clears the flag, as the real window
                                                                   // would leave the screen, so the second press finds
                                                                   // no settings open.
                                                                   settingsShown = false;
                                                                   ++settingsClosed;
                                                               }};
    // A full press with frames after both halves. Without the release between them the second call
    // would be the same key still held down and not a new press.
    auto back = [&] {
        engine::Keyboard::Press(engine::KeyCode::Escape);
        t.Tick(2);
        engine::Keyboard::Release(engine::KeyCode::Escape);
        t.Tick(2);
    };
    back();
    EXPECT_EQ(settingsClosed, 1);
    EXPECT_TRUE(r.shown.empty());
    back();
    ASSERT_EQ(r.shown.size(), 1u);
    EXPECT_EQ(r.shown[0].first, Table::Quit);
}

// The sorted list 3, 1, 3, 2 names player 3 twice. The table gets 3, 1, 2, with the first place
// kept, so the order by result survives.
TEST_F(BattleRulesTest, TheEndTableKeepsOneRowOfAPlayerListedTwice) {
    Start();
    sortedRows = std::vector<std::int32_t>{3, 1, 3, 2};
    // Set by hand because the show hook only records. It tells the battle that its end table is
    // the current one.
    tableState = Table::BattleEnd;
    BattleController::EndBattle(BattleController::EndBattleCause::Timeouted);
    t.Tick(3);
    ASSERT_FALSE(r.shown.empty());
    EXPECT_EQ(r.shown.back(), std::make_pair(Table::BattleEnd, std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_EQ(exits, 0) << "the end table's exit leads back";
    EXPECT_TRUE(BattleController::BattleAccomplished());
    const Http::BattleServer::BattleFacts facts = BattleController::ReportedFacts();
    // Running out of time is the proper end, so the counter is 1. The test for inactivity expects
    // 0.
    EXPECT_EQ(facts.counters.at("ProperEndBattle"), 1);
    EXPECT_TRUE(facts.isEnoughPlayers);
}

// No sorted list is set here, so there is no end table whose exit could lead back. The battle has
// to send the exit itself, exactly once, or the player would stay in a finished battle.
TEST_F(BattleRulesTest, AnEndOtherThanByTimeIsNoProperEndAndWithoutATableLeadsBack) {
    Start();
    BattleController::EndBattle(BattleController::EndBattleCause::Inactivity);
    t.Tick(3);
    EXPECT_EQ(exits, 1);
    const Http::BattleServer::BattleFacts facts = BattleController::ReportedFacts();
    // at() throws for a missing key, so the counter must be reported as 0 and not just left out.
    EXPECT_EQ(facts.counters.at("ProperEndBattle"), 0);
    EXPECT_EQ(facts.place, 101);
}

// The helicopter titles: a helicopter is shot down as its crash starts (HelicopterKilled, which counts) and
// explodes at the contact that ends the crash (TankKilled, which does not). Both titles share the rules.
class HelicopterKillRules : public BattleRulesTest {
protected:
    // The default place is an ordinary finite point, so a test that is about the sender is not
    // turned down for its place.
    static std::shared_ptr<EventInfo_IIV> ShotDown(int victim, int attacker,
                                                   engine::Vector3 at = engine::Vector3(1, 50, 2)) {
        return std::make_shared<EventInfo_IIV>(victim, attacker, at);
    }
    // Senders 3 and 2 each name a helicopter that is not theirs, then the owner sends a place that
    // is not a number, and none of them counts. The last message from actor 2 differs from that
    // one in its place alone, so its being counted shows what the refusal was for. The own
    // helicopter's shooting down is sent locally and adds one death.
    void ShootDownIsCountedOnlyOnTheOwnersWord() {
        Start();
        FromActor(3, EventId::HelicopterKilled, ShotDown(2, 1));
        FromActor(2, EventId::HelicopterKilled, ShotDown(1, 2));
        EXPECT_TRUE(r.counted.empty()) << "each names a helicopter its sender does not own";
        const float nan = std::numeric_limits<float>::quiet_NaN();
        FromActor(2, EventId::HelicopterKilled, ShotDown(2, 1, engine::Vector3(nan, 0, 0)));
        EXPECT_TRUE(r.counted.empty()) << "a place that is no place";
        FromActor(2, EventId::HelicopterKilled, ShotDown(2, 1));
        EXPECT_EQ(r.counted, (std::vector<std::string>{"kl1+1", "sc1+45"}));
        EXPECT_TRUE(other->IsAvailable()) << "the crash has only begun";
        Dispatcher::Send<EventId::HelicopterKilled>(*ShotDown(1, 2));
        EXPECT_EQ(r.counted, (std::vector<std::string>{"kl1+1", "sc1+45", "dt1+1"}));
        EXPECT_TRUE(mine->IsAvailable());
        // The table waits for the explosion, as the own helicopter is still in play during its
        // crash.
        EXPECT_TRUE(r.shown.empty());
    }
    // Covers the second half of the death. A contact told by actor 3 changes nothing, while the
    // owner's word ends the helicopter even with attacker -1. No count may appear, or a helicopter
    // shot down and then crashed would count twice.
    void TheCrashEndsInOneExplosionThatCountsNothing() {
        Start();
        // A helicopter's crash is its own: it carries no wreck that ends its death's presentation.
        for (CrashableVehicleBase* wreck : mine->GetComponentsInChildren<CrashableVehicleBase>(true))
            engine::Object::Destroy(wreck);
        t.Tick();
        FromActor(3, EventId::TankKilled, std::make_shared<EventInfo_III>(2, 1, 0));
        EXPECT_TRUE(other->IsAvailable()) << "a contact told by another than the helicopter's owner";
        // A crash with nobody to blame names no registered attacker.
        FromActor(2, EventId::TankKilled, std::make_shared<EventInfo_III>(2, -1, 0));
        EXPECT_FALSE(other->IsAvailable());
        EXPECT_TRUE(r.shown.empty()) << "another's helicopter";
        auto killed = std::make_shared<EventInfo_III>(1, 2, 0);
        Dispatcher::Send<EventId::TankKilled>(*killed);
        // The same event once more. A helicopter already out of play must not open a second table
        // or write a second line to the log.
        Dispatcher::Send<EventId::TankKilled>(*killed);
        EXPECT_FALSE(mine->IsAvailable());
        ASSERT_EQ(r.shown.size(), 1u) << "the own helicopter's end opens the table once";
        EXPECT_EQ(r.shown[0].first, Table::AfterDeath);
        EXPECT_TRUE(r.counted.empty()) << "the shooting down counted, not the contact";
        // Counts the log lines as well, since a repeated explosion might leave the table and the
        // counts unchanged.
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [](const auto& line) { return line.message == "Vehicle_1 exploded."; }),
                  1)
            << log.Text();
    }
};
// TEST_F names its suite after the fixture class, so each title needs a class of its own although
// neither adds anything to the shared steps.
class BattleRulesUnderRotorQuarrel : public HelicopterKillRules {};
class BattleRulesUnderHoverLance : public HelicopterKillRules {};

TEST_F(BattleRulesUnderRotorQuarrel, AShootDownIsCountedOnlyOnTheHelicopterOwnersWord) {
    ShootDownIsCountedOnlyOnTheOwnersWord();
}
TEST_F(BattleRulesUnderRotorQuarrel, TheCrashEndsInOneExplosionThatCountsNothing) {
    TheCrashEndsInOneExplosionThatCountsNothing();
}
TEST_F(BattleRulesUnderHoverLance, AShootDownIsCountedOnlyOnTheHelicopterOwnersWord) {
    ShootDownIsCountedOnlyOnTheOwnersWord();
}
TEST_F(BattleRulesUnderHoverLance, TheCrashEndsInOneExplosionThatCountsNothing) {
    TheCrashEndsInOneExplosionThatCountsNothing();
}

// Repeats are dropped wherever they stand and not just next to each other: of 5, 2, 5, 5, 9, 2 the
// later fives and the last 2 go, leaving 5, 2, 9. Sorting first would lose the order of the
// results. It needs no ships or room, hence no fixture.
TEST(BattleEndTable, OneRowPerPlayerKeepsTheFirstOfEachInOrder) {
    EXPECT_EQ(BattleRulesLinks::OneRowPerPlayer({5, 2, 5, 5, 9, 2}), (std::vector<std::int32_t>{5, 2, 9}));
    EXPECT_TRUE(BattleRulesLinks::OneRowPerPlayer({}).empty());
}

}  // namespace
