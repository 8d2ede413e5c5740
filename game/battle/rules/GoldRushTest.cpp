/*
 * Tests the gold rush from the master's side, in a room with one other player. Stakes and battle
 * ends are raised as if a chosen actor had sent them, then the room is serviced until its property
 * changes have come back. Each test compares the local record with the room's properties, and some
 * also look at the recorded panel, markers, payouts or bonuses. Ranking the leader needs no room
 * and is tested apart.
 */
#include "game/battle/rules/GoldRush.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/rooms/Room.h"
#include "game/battle/BattleRoomTypes.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using battle::testing::FromActor;

std::shared_ptr<PlayerStat> Row(int playerId, int score, int kills, int deaths) {
    auto row = std::make_shared<PlayerStat>();
    row->playerId = playerId;
    row->score = score;
    row->kills = kills;
    row->deaths = deaths;
    return row;
}

TEST(GoldRushLeaderTest, TheBestRowLeadsByScoreThenKillsThenFewerDeathsThenTableOrder) {
    engine::testing::TestEngine t;
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<PlayerStat>> rows;
        int leader;
    };
    // In each case that one column decides, the columns after it are even or speak against the
    // winner: 20 points with 5 deaths beat 10 points with none, and 2 kills with 9 deaths beat 1
    // kill with none.
    const std::vector<Case> cases{
        {"no rows", {}, 0},
        {"the higher score", {Row(3, 10, 0, 0), Row(4, 20, 0, 5)}, 4},
        {"equal scores: more kills", {Row(3, 10, 1, 0), Row(4, 10, 2, 9)}, 4},
        {"equal kills too: fewer deaths", {Row(3, 10, 2, 3), Row(4, 10, 2, 1)}, 4},
        {"all equal: the earlier row", {Row(3, 10, 2, 1), Row(4, 10, 2, 1)}, 3},
    };
    for (const Case& c : cases) {
        GoldRush::Rows rows;
        for (const auto& row : c.rows)
            rows.try_emplace(row->playerId, row);
        EXPECT_EQ(GoldRush::FindLeader(rows), c.leader) << c.what;
    }
}

// The master of the room (actor 1, player 1) with the ship of another player (actor 2, player 2), the gold
// rush switched on by the options and a bonus dispatcher that drops the pot; the battle screen's markers and
// panel are recorded.
class GoldRushTest : public battle::testing::TwoShipsInRoom<> {
protected:
    std::vector<bool> panel;
    std::vector<int> markerLeaders;
    std::vector<int> earned;
    // The swaps are declared after the vectors their lambdas write to. Members are destroyed in
    // reverse order, so the vectors outlive the hooks that use them.
    core::HookSwap<decltype(GoldRush::switchPanel)> panelSwap{GoldRush::switchPanel,
                                                              [this](bool show) { panel.push_back(show); }};
    core::HookSwap<decltype(GoldRush::setMarkerLeader)> markerSwap{
        GoldRush::setMarkerLeader, [this](std::int32_t id) { markerLeaders.push_back(id); }};
    // Kept because Start replaces this static hook, which would otherwise stay replaced for the
    // tests that follow.
    std::function<void(std::function<void()>)> savedCountdown = BattleController::respawnCountdown.Get();

    void Start(bool goldRush = true) {
        // The options come before the ships are spawned, because the battle controller reads from
        // them whether to switch the mode on.
        GameData::SetIsGoldRushEnabled(goldRush);
        GameData::SetBattleDuration(300);
        GameData::SetProlongationPrice(4);
        GameData::SetProlongationIncreaseRatio(2);
        // This countdown drops its callback, so no respawn follows from it during a test.
        BattleController::respawnCountdown = [](std::function<void()>) {};
        engine::GameObject::Create("BonusDispatcher")->AddComponent<BonusDispatcher>();
        SpawnBoth();
        // A fatal assertion inside SpawnBoth leaves just that function, so Start has to check for
        // it before it uses the room.
        ASSERT_FALSE(HasFatalFailure());
        BattleRoomTypes::RegisterBonusInfo(device->client);
        Dispatcher::Subscribe<EventId::GoldAcquired>(engine::MakeDelegate(this, &GoldRushTest::OnGold));
    }
    void TearDown() override {
        TwoShipsInRoom::TearDown();
        BattleController::respawnCountdown = savedCountdown;
        GameData::SetIsGoldRushEnabled(false);
        ProfileInfo::gold = 0;
    }
    void OnGold(EventInfo_I& info) { earned.push_back(info.int1); }

    // Lets the room carry the property changes back.
    void Deliver() {
        // One round is not relied on: a change has to go out to the room and return before the
        // local record follows it.
        for (int i = 0; i < 5; ++i) {
            device->client.Service();
            t.Tick();
        }
    }
    void Stake(int actor, int amount) {
        FromActor(actor, EventId::GoldRushPlayerStakes, std::make_shared<EventInfo_I>(amount));
        Deliver();
    }
    void OutOfTime(int actor, int playerId) {
        FromActor(actor, EventId::TankOutOfTime, std::make_shared<EventInfo_I>(playerId));
        Deliver();
    }
    const engine::rooms::Value* RoomValue(const char* key) {
        const engine::rooms::Room* room = device->client.CurrentRoom();
        return room ? room->CustomProperties().Find(key) : nullptr;
    }
    // -1 stands for a missing property, which keeps it apart from a real stake or leader of 0.
    int RoomInt(const char* key) {
        const engine::rooms::Value* value = RoomValue(key);
        return value ? value->AsInt(-1) : -1;
    }
    std::vector<const BonusItem::BonusItem*> Bonuses() {
        std::vector<const BonusItem::BonusItem*> items;
        for (const auto& item : BonusDispatcher::Instance()->BonusItems())
            if (item)
                items.push_back(item.get());
        return items;
    }
};

TEST_F(GoldRushTest, TheFirstStakeNamesTheBestOtherPlayerLeaderAndThePotStopsAtItsLargest) {
    Start();
    EXPECT_TRUE(GoldRush::Activated()) << "the controller switches it on from the options";
    Stake(2, 60);
    EXPECT_EQ(GoldRush::TotalStake(), 60);
    EXPECT_EQ(GoldRush::Leader(), 2) << "the master never names itself";
    EXPECT_EQ(RoomInt("goldLeader"), 2);
    ASSERT_NE(RoomValue("awardPermission"), nullptr);
    EXPECT_FALSE(RoomValue("awardPermission")->AsBool(true));
    // 60 and 50 would make 110, so the pot must stop at 90.
    Stake(2, 50);
    EXPECT_EQ(RoomInt("stake"), GoldRush::MAX_AWARD);
    EXPECT_EQ(GoldRush::TotalStake(), 90);
    EXPECT_EQ(GoldRush::Leader(), 2);
    EXPECT_EQ(markerLeaders.back(), 2);
    // Fails both when the panel was never told anything and when it was last shown. The leader is
    // player 2 and the local player is 1, so it must be hidden.
    EXPECT_FALSE(panel.empty() || panel.back()) << "the panel is the leader's own, with the right to the pot";
}

TEST_F(GoldRushTest, AStakeCountsOnlyFromAPlayerInTheBattleAndOnlyWhenItIsPositive) {
    Start();
    Stake(2, 40);
    ASSERT_EQ(GoldRush::TotalStake(), 40);
    // Actor 3 has no ship in this battle, so its stake must leave the 40 untouched.
    Stake(3, 20);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "from actor 3, who plays no vehicle"));
    Stake(2, -30);
    Stake(2, 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Dropped a stake of -30 from actor 2"));
    EXPECT_EQ(GoldRush::TotalStake(), 40);
    EXPECT_EQ(RoomInt("stake"), 40);

    // Without player 2 a single vehicle is left, so even the master's own valid stake is refused.
    BattleController::ForgetPlayerData(2);
    Stake(1, 20);
    EXPECT_EQ(GoldRush::TotalStake(), 40) << "a stake needs someone else in the battle to lead";
}

TEST_F(GoldRushTest, APaidProlongationStakesHalfItsPriceOnlyWithinThePlayersGold) {
    Start();
    // The first price is 4, so the stake of 2 fits into 3 gold. The ratio of 2 then raises the
    // price to 8, and its half, 4, is more than the 1 gold set below.
    ProfileInfo::gold = 3;
    BattleController::Instance()->ProlongGameForMoney();
    Deliver();
    EXPECT_EQ(GoldRush::TotalStake(), 2) << "half of the price of 4";
    EXPECT_EQ(GoldRush::Leader(), 2);
    ProfileInfo::gold = 1;
    BattleController::Instance()->ProlongGameForMoney();
    Deliver();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "A stake of 4 is more than the player's 1 gold"));
    EXPECT_EQ(GoldRush::TotalStake(), 2);
}

TEST_F(GoldRushTest, ThePickerOfThePotLeadsWithTheRightAndTakesThePotWhenItsBattleEnds) {
    Start();
    Stake(2, 30);
    ASSERT_EQ(GoldRush::Leader(), 2);
    // The pick-up's amount of 1 differs from the pot of 30 on purpose, so the log shows which of
    // them was used.
    ASSERT_TRUE(mine->TakeBonus(BonusItem::BonusType::GoldRush, 1));
    Deliver();
    EXPECT_TRUE(log.Contains("took the bonus GoldRush (30)")) << "the pot, whatever the pick-up's amount";
    EXPECT_TRUE(GoldRush::AwardPermission());
    EXPECT_EQ(GoldRush::Leader(), 1);
    EXPECT_EQ(RoomInt("goldLeader"), 1);
    // The default of true means that this passes only if the room really holds false.
    EXPECT_FALSE(RoomValue("awardPermission")->AsBool(true)) << "the right stays with its picker";
    EXPECT_TRUE(panel.back()) << "the leader with the right sees the pot";

    // Actor 2 reports the end of a vehicle that belongs to actor 1, so nothing may be paid out.
    OutOfTime(2, 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Dropped the end of vehicle 1 from actor 2"));
    EXPECT_TRUE(earned.empty());

    // Sent by this client itself, so it passes the check of the sender and pays the pot of 30.
    EventInfo_I myEnd(1);
    Dispatcher::Send<EventId::TankOutOfTime>(myEnd);
    Deliver();
    EXPECT_EQ(earned, (std::vector<int>{30}));
    EXPECT_EQ(RoomInt("stake"), 0);
    EXPECT_EQ(GoldRush::TotalStake(), 0);
    EXPECT_EQ(GoldRush::Leader(), 0);
    EXPECT_FALSE(GoldRush::AwardPermission());
    EXPECT_FALSE(panel.back());
    // The pot was paid, so it must not appear on the map as well.
    EXPECT_TRUE(Bonuses().empty());
}

TEST_F(GoldRushTest, ALeaderWithoutTheRightLeavesThePotAsABonusAtItsShip) {
    Start();
    Stake(2, 30);
    // First a stranger reports the end of player 2's ship, which must change nothing; the owner's
    // own report follows below.
    OutOfTime(3, 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Dropped the end of vehicle 2 from actor 3"));
    EXPECT_EQ(GoldRush::Leader(), 2);

    OutOfTime(2, 2);
    // The bonus does not exist at once: the room has to be serviced until its spawn has come back
    // to this client.
    ASSERT_TRUE(t.TickUntil([&] {
        device->client.Service();
        return !Bonuses().empty();
    })) << log.Text();
    EXPECT_TRUE(earned.empty()) << "the leader without the right is paid nothing";
    EXPECT_EQ(Bonuses().front()->bonusType, BonusItem::BonusType::GoldRush);
    EXPECT_EQ(Bonuses().front()->info.amount, 30);
    EXPECT_EQ(Bonuses().front()->info.ownerId, 2);
    // The lead ends as soon as the pot lies on the map, but the stake stays, so whoever picks the
    // bonus up finds the 30 still there.
    EXPECT_EQ(GoldRush::Leader(), 0);
    EXPECT_EQ(RoomInt("goldLeader"), 0);
    EXPECT_EQ(GoldRush::TotalStake(), 30) << "the pot waits in the bonus";
}

TEST_F(GoldRushTest, TheLeadersSunkShipDropsThePotWhoeverSankIt) {
    Start();
    Stake(2, 25);
    // Player 2 leads and so drops the pot even without an attacker. The same call for the local
    // ship, which does not lead, places nothing.
    BonusDispatcher::GenerateKillBonus(other, nullptr);
    EXPECT_TRUE(log.Contains("Bonus_GoldRush placed"));
    BonusDispatcher::GenerateKillBonus(mine, nullptr);
    EXPECT_FALSE(log.Contains("Bonus_Gold placed")) << "no attacker, no bonus outside the gold rush";
}

TEST_F(GoldRushTest, WithTheOptionOffNothingIsStakedHeldOrShown) {
    Start(false);
    EXPECT_FALSE(GoldRush::Activated());
    ProfileInfo::gold = 100;
    BattleController::Instance()->ProlongGameForMoney();
    Stake(2, 50);
    // The setters are called directly to show that they ignore values while the mode is off, not
    // merely that no event reaches them.
    GoldRush::SetTotalStake(40);
    GoldRush::SetLeader(2);
    EXPECT_EQ(GoldRush::TotalStake(), 0);
    EXPECT_EQ(GoldRush::Leader(), 0);
    // The property must be absent altogether, which a stake of 0 would not satisfy.
    EXPECT_EQ(RoomValue("stake"), nullptr);
    EXPECT_FALSE(log.Contains("[GoldRush]"));
    EXPECT_TRUE(panel.empty() && markerLeaders.empty());
}

}  // namespace
