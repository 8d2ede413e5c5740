/*
 * Tests ScoreCounter with two ships in a room, the local player's and another's. A kill or a score
 * call writes totals to the room service, Deliver runs the client until they come back, and the
 * tests then compare the room property, the PlayerStat row and the team scores. The last test
 * turns to the row itself and to when it hides a player's flag.
 */
#include "game/battle/stats/ScoreCounter.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/object/GameObject.h"
#include "engine/rooms/Room.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/data/GameData.h"

namespace {

using engine::rooms::StringTable;

class ScoreCounterTest : public battle::testing::TwoShipsInRoom<> {
protected:
    std::function<void(std::function<void()>)> savedCountdown;

    // The countdown is static, so it is saved before the stub that drops its callback replaces it;
    // TearDown puts it back.
    void SetUp() override {
        savedCountdown = BattleController::respawnCountdown.Get();
        BattleController::respawnCountdown = [](std::function<void()>) {};
        engine::GameObject::Create("ScoreCounter")->AddComponent<ScoreCounter>();
    }
    void TearDown() override {
        TwoShipsInRoom::TearDown();
        BattleController::respawnCountdown = savedCountdown;
        GameData::SetMode(GameData::DefaultGameMode());
    }

    // Run ahead of SpawnBoth in the tests that use it, so the ships appear in a battle that is
    // already a team one.
    static void TeamBattle() {
        battle::testing::PastTheTutorial();
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Team);
    }
    void Kill(int victim, int attacker) {
        EventInfo_III killed(victim, attacker, 0);
        Dispatcher::Send<EventId::TankKilled>(killed);
    }
    // Lets the room carry the written totals back to every row.
    void Deliver() {
        for (int i = 0; i < 5; ++i) {
            device->client.Service();
            t.Tick();
        }
    }
    // Looks up player 1 as the client's current room holds it. Null stands for no room, no such
    // player or a key never written, so tests use it to show that nothing was sent.
    const engine::rooms::Value* MyProperty(const char* key) {
        const engine::rooms::Room* room = device->client.CurrentRoom();
        const engine::rooms::Player* me = room ? room->GetPlayer(1) : nullptr;
        return me ? me->CustomProperties().Find(key) : nullptr;
    }
};

TEST_F(ScoreCounterTest, AKillComesBackFromTheRoomIntoTheRowsAndTheTeamScores) {
    TeamBattle();
    SpawnBoth(0, 1);
    ASSERT_FALSE(HasFatalFailure());
    // The local player's kill writes kl and sc for player 1. The points reach the row and the own
    // team's score after the round trip, while the victim's deaths stay 0 because Write skips a
    // vehicle that is not this client's.
    Kill(2, 1);
    Deliver();
    const int experience = BonusDispatcher::ExperienceBonusAmount(*other, *mine, true);
    EXPECT_EQ(experience, 900) << "the victim's 900 hit points, rounded to fives";
    ASSERT_NE(MyProperty("kl"), nullptr);
    EXPECT_EQ(MyProperty("kl")->AsInt(), 1);
    EXPECT_EQ(mine->Statistics()->kills, 1);
    EXPECT_EQ(mine->Statistics()->score, experience);
    EXPECT_EQ(other->Statistics()->deaths, 0) << "the victim's death is its owner's to write";
    EXPECT_EQ(ScoreCounter::FriendTeamScore(), experience);
    EXPECT_EQ(ScoreCounter::EnemyTeamScore(), 0);

    // With the roles swapped this client writes the own death, but not the kill of player 2, so
    // the own kills remain 1.
    Kill(1, 2);
    Deliver();
    EXPECT_EQ(mine->Statistics()->deaths, 1);
    EXPECT_EQ(mine->Statistics()->kills, 1) << "totals are never counted up locally, only written";
    EXPECT_EQ(BattleController::GameStat()->at(1), mine->statistics)
        << "the table and the vehicle share one row";
}

TEST_F(ScoreCounterTest, AKillOfAFriendBringsTheAttackerNothing) {
    TeamBattle();
    SpawnBoth(0, 0);
    ASSERT_FALSE(HasFatalFailure());
    Kill(2, 1);
    Deliver();
    // Null, not 0: neither total was written at all, instead of being written unchanged.
    EXPECT_EQ(MyProperty("kl"), nullptr);
    EXPECT_EQ(MyProperty("sc"), nullptr);
    EXPECT_EQ(mine->Statistics()->score, 0);
}

TEST_F(ScoreCounterTest, ScorePointsAreWrittenOnlyWhenThereAreAny) {
    SpawnBoth();
    ASSERT_FALSE(HasFatalFailure());
    // The two calls stop at different points: an amount of 0 is refused in ScoreInto, while the
    // other player's 30 gets as far as the ownership check in Write.
    ScoreCounter::ScoreInto(*mine, 0);
    ScoreCounter::ScoreInto(*other, 30);
    Deliver();
    EXPECT_EQ(MyProperty("sc"), nullptr) << "nothing to add, and another client's vehicle";
    ScoreCounter::ScoreInto(*mine, 30);
    Deliver();
    // The first 30 has been delivered, so this write starts from a row that shows 30 and sends 30
    // + 20 = 50. The property holds the total, not the last change.
    ScoreCounter::ScoreInto(*mine, 20);
    Deliver();
    EXPECT_EQ(MyProperty("sc")->AsInt(), 50);
    EXPECT_EQ(mine->Statistics()->score, 50);
}

TEST_F(ScoreCounterTest, ScoreChangesBeforeTheOwnVehicleCountOnceItExists) {
    TeamBattle();
    t.Tick();
    // No local vehicle exists yet, so both changes wait by team id and the scores still read 0.
    ScoreCounter::RecalcTeamScore(0, 20);
    ScoreCounter::RecalcTeamScore(1, 50);
    EXPECT_EQ(ScoreCounter::FriendTeamScore(), 0);
    EXPECT_EQ(ScoreCounter::EnemyTeamScore(), 0);
    // The own ship joins team 1, so that team's waiting 50 becomes the friend score and team 0's
    // 20 the enemy score. Had the changes been sorted on arrival, the sides could not have been
    // known.
    SpawnBoth(1, 0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ScoreCounter::FriendTeamScore(), 50);
    EXPECT_EQ(ScoreCounter::EnemyTeamScore(), 20);
    // The waiting changes were cleared when first applied, so a second event finds none and the
    // score stays 50 instead of 100.
    Dispatcher::Send<EventId::MainTankAppeared>();
    EXPECT_EQ(ScoreCounter::FriendTeamScore(), 50) << "counted once";
}

TEST_F(ScoreCounterTest, ADrawIsADefeat) {
    TeamBattle();
    SpawnBoth(0, 1);
    ASSERT_FALSE(HasFatalFailure());
    // 40 to 40 is no win, as the comparison is strict; one more point makes it 41 to 40.
    ScoreCounter::RecalcTeamScore(0, 40);
    ScoreCounter::RecalcTeamScore(1, 40);
    EXPECT_FALSE(ScoreCounter::IsFriendTeamWinner());
    ScoreCounter::RecalcTeamScore(0, 1);
    EXPECT_TRUE(ScoreCounter::IsFriendTeamWinner());
}

TEST_F(ScoreCounterTest, RowsHideFlagsByTheAvatarOptionAndTheRecordsChoice) {
    SpawnBoth();
    ASSERT_FALSE(HasFatalFailure());
    other->data->country = "de";
    PlayerStat& theirs = *other->Statistics();
    EXPECT_TRUE(theirs.IsHidingFlag()) << "the row was made without a country";
    EXPECT_EQ(theirs.CountryCode(), "de") << "a vehicle in the battle answers from its record";
    struct Case {
        AvatarOption option;
        bool recordHides;
        bool ownHidden;
        bool theirsHidden;
    };
    // The own flag follows the record's choice alone. Another player's flag is also hidden by the
    // avatar option: with showNothing it is hidden although the record allows it.
    const Case cases[] = {{AvatarOption::showEverything, false, false, false},
                          {AvatarOption::showEverything, true, true, true},
                          {AvatarOption::showNothing, false, false, true},
                          {AvatarOption::showOnlyAvatars, false, true, true}};
    mine->data->country = "fr";
    PlayerStat& own = *mine->Statistics();
    // Called for its effect on the row, not its result: it brings in the country from the record.
    // A row without a country hides its flag, as the first check shows, which would spoil the
    // cases expecting a visible one.
    own.CountryCode();
    for (const Case& c : cases) {
        ProfileInfo::avatarOption = static_cast<int32_t>(c.option);
        mine->data->hideMyFlag = other->data->hideMyFlag = c.recordHides;
        EXPECT_EQ(own.IsHidingFlag(), c.ownHidden) << static_cast<int>(c.option) << c.recordHides;
        EXPECT_EQ(theirs.IsHidingFlag(), c.theirsHidden) << static_cast<int>(c.option) << c.recordHides;
    }
    ProfileInfo::avatarOption = 0;
    other->data->hideMyFlag = true;
    // Brings the record's hidden flag into the row while the player is still in the battle. After
    // ForgetPlayerData the record's changes no longer reach the row, so it keeps hiding the flag
    // and answers "de", not "it".
    theirs.IsHidingFlag();
    BattleController::ForgetPlayerData(2);
    other->data->hideMyFlag = false;
    other->data->country = "it";
    EXPECT_TRUE(theirs.IsHidingFlag()) << "a player gone from the battle answers from the row";
    EXPECT_EQ(theirs.CountryCode(), "de");
}

}  // namespace
