/*
 * Feeds BattleCounts hand-made bus events, and in the last test a ship moved by hand, and compares
 * the totals. The fixture ticks once after adding the component, before any event is sent. The
 * helpers Salvo, Damage and Kill pack ids into the event each handler reads. Three tests set
 * playerId themselves, while the last lets Update find it from the ship.
 */
#include "game/app/BattleCounts.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/Value.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/TankData.h"
#include "game/battle/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

using deepreign::BattleCounts;
using engine::rooms::Array;
using engine::rooms::Value;

constexpr int ME = 4;
constexpr int OTHER = 9;
constexpr int THIRD = 11;
// Has to be an id that BotDispatcher takes for a bot, while OTHER must not be one; the botKills
// check depends on both.
constexpr int BOT = 903;

class BattleCountsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.1};
    BattleCounts* counts = nullptr;

    void SetUp() override {
        counts = engine::GameObject::Create("Player")->AddComponent<BattleCounts>();
        t.Tick();
    }
    // The bus is static, so its state would otherwise carry over into the next test.
    void TearDown() override { Dispatcher::ResetForTests(); }

    static void Salvo(int shooter) {
        EventInfo_II info(shooter, 0);
        Dispatcher::Send<EventId::StartBurstFire>(info);
    }
    // Takes the raw items, so that a test can send lists that are too short or of the wrong types.
    static void Damage(Array items) {
        EventInfo_U info(std::move(items));
        Dispatcher::Send<EventId::TankDamageApplied>(info);
    }
    // The well-formed announcement with all five items; type 0 adds no weapon to the log line, and
    // the point is left null.
    static void Damage(int victim, int damage, int attacker) {
        Damage(Array{Value(victim), Value(damage), Value(attacker), Value(0), Value(nullptr)});
    }
    static void Kill(int victim, int attacker) {
        EventInfo_III info(victim, attacker, 0);
        Dispatcher::Send<EventId::TankKilled>(info);
    }
};

TEST_F(BattleCountsTest, CountsOnlyWhatConcernsThePlayerAndSelfHarmIsNoHitOrKill) {
    // Set by hand and left alone by Update, as there is no own ship in this test.
    counts->playerId = ME;
    Salvo(ME);
    Salvo(OTHER);
    Salvo(ME);
    // The hits for 120 and 30 make 150 dealt. The 75 from another and the 5 from the player itself
    // make 80 taken, and the 40 between two others counts nowhere.
    Damage(OTHER, 120, ME);
    Damage(THIRD, 30, ME);
    Damage(ME, 75, OTHER);
    Damage(ME, 5, ME);
    Damage(THIRD, 40, OTHER);
    // Kills are OTHER and BOT, and deaths are the two with ME as the victim, one of them by its
    // own hand.
    Kill(OTHER, ME);
    Kill(THIRD, OTHER);
    Kill(ME, OTHER);
    Kill(ME, ME);
    Kill(BOT, ME);
    Kill(BOT, OTHER);

    EXPECT_EQ(counts->salvos, 2);
    EXPECT_EQ(counts->hits, 2);
    EXPECT_EQ(counts->damageDealt, 150);
    EXPECT_EQ(counts->damageTaken, 80);
    EXPECT_EQ(counts->kills, 2);
    EXPECT_EQ(counts->botKills, 1) << "the bot the player sank, not the one another sank";
    EXPECT_EQ(counts->deaths, 2);
}

TEST_F(BattleCountsTest, ShortMistypedOrNegativeDamageAndEverythingBeforeThePlayerIsKnownCountNothing) {
    // These three come while playerId is still empty, and setting it afterwards must not count
    // them late.
    Salvo(ME);
    Damage(OTHER, 50, ME);
    Kill(OTHER, ME);
    counts->playerId = ME;
    // The attacker is missing here, which rules out the whole announcement.
    Damage(Array{Value(OTHER), Value(50)});
    Damage(Array{Value(OTHER), Value("50"), Value(ME), Value(0), Value(nullptr)});
    // The value is right but 64 bits wide, and IsInt accepts only the 32-bit kind, so the attacker
    // reads as none.
    Damage(Array{Value(OTHER), Value(50), Value(static_cast<int64_t>(ME)), Value(0), Value(nullptr)});
    Damage(OTHER, -20, ME);
    Damage(ME, -20, OTHER);

    EXPECT_EQ(counts->salvos, 0);
    EXPECT_EQ(counts->hits, 0);
    EXPECT_EQ(counts->damageDealt, 0);
    EXPECT_EQ(counts->damageTaken, 0);
    EXPECT_EQ(counts->kills, 0);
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
        // Types 0 and 99 expect the same line, so without clearing, the first case's line would
        // satisfy the last.
        log.Clear();
        Damage(Array{Value(ME), Value(75), Value(OTHER), Value(c.type), Value(nullptr)});
        EXPECT_TRUE(log.Contains(c.line)) << c.type << ": " << log.Text();
    }
}

TEST_F(BattleCountsTest, TheOwnShipsWayIsSailedOnlyWhileItIsInPlay) {
    auto* ship = engine::GameObject::Create("Ship")->AddComponent<VehicleController>();
    ship->data = std::make_shared<TankData>();
    ship->data->playerId = ME;
    ship->SetIsAvailable(true);
    battle::testing::MakeMainVehicle(ship);
    // This tick finds the ship and notes its starting point at the origin, without sailing
    // anything yet.
    t.Tick();
    EXPECT_EQ(counts->playerId, ME);

    const auto moveTo = [&](float x, float z) {
        ship->transform()->SetPosition({x, 0, z});
        t.Tick();
    };
    moveTo(3, 4);
    moveTo(3, 10);
    // From here the last position is dropped each frame, so the two long jumps add nothing.
    ship->SetIsAvailable(false);
    moveTo(300, 10);
    moveTo(500, 500);
    ship->SetIsAvailable(true);
    // Notes (500, 500) as the new start; without this tick the last move would have nothing to be
    // measured from.
    t.Tick();
    moveTo(500, 508);
    // The way is 5 from the origin to (3, 4), 6 on to (3, 10) and 8 after the return, 19 in all.
    EXPECT_NEAR(counts->sailed, 5 + 6 + 8, 1e-3);
}

}  // namespace
