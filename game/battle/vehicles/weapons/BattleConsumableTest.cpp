/*
 * Exercises consumable slots in a room with two ships, against five test consumables that each
 * start with a count of 2. The tests build slots directly on a ship, move the clock by hand, and
 * check the count, the reload, the target rules, the announced uses and the room cache. The battle
 * inventory and the event bus are static state shared between tests, so the fixture sets the
 * counts afresh and the test that subscribes a local listener removes it. The last test reaches
 * its slots through the vehicle instead.
 */
#include "game/battle/vehicles/weapons/BattleConsumable.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/loop/Time.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"

namespace {

using namespace battle::testing;

constexpr int MINE = 31;
constexpr int BOOST = 32;
constexpr int SUPER = 33;
constexpr int KIT = 34;
constexpr int MARK = 35;

// Counts the uses announced on this client.
struct UseCounter {
    // Each pair is the event's int1 and int2: the using player's id, then the consumable id, as in
    // {1, BOOST}.
    std::vector<std::pair<int, int>> uses;
    void OnUsed(EventInfo_II& info) { uses.emplace_back(info.int1, info.int2); }
};

class BattleConsumableTest : public TwoShipsInRoom<VehicleController> {
protected:
    void SetUp() override {
        // "Landmine" is one of the entries in the slot's cachableConsumables, which the cache test
        // depends on. The first delay of 4 seconds gives the progress test its halfway point at 2
        // seconds.
        AddToCatalogue(Consumable(MINE, "None", false, R"("prefabName": "Landmine", "firstDelay": 4)"));
        AddToCatalogue(Consumable(
            BOOST, "None", false,
            R"("effects": [{"parameter": "Attack", "modifier": "Sum", "value": 50, "duration": 10}])"));
        // The true marks a super weapon, whose count stays at 2 after a use.
        AddToCatalogue(Consumable(SUPER, "Enemy", true));
        AddToCatalogue(Consumable(
            KIT, "None", false,
            R"("name": "health_kit", "effects": [{"parameter": "Armor", "modifier": "Sum", "value": 100}])"));
        AddToCatalogue(Consumable(MARK, "Friend", false));
        SpawnBoth(0, 1);
        mine->SetAimingController(nullptr);
        // Assigning through operator[] also puts back an entry that an earlier test erased.
        for (int id : {MINE, BOOST, SUPER, KIT, MARK})
            BattleController::BattleInventory()[id] = 2;
    }

    static const ConsumableInfo& Info(int id) { return *ConsumableInfo::GetInfo(id); }
};

TEST_F(BattleConsumableTest, TheFirstDelayFillsTheProgressAndReloadedAnswersOncePerReload) {
    BattleConsumable slot(*mine, Info(MINE));
    // Within a float's rounding of the clock's seconds.
    EXPECT_NEAR(slot.ReloadProgress(), 0, 1e-6F);
    EXPECT_FALSE(slot.ReadyForUse());
    // 2 of the 4 seconds of first delay have passed, so the progress is 2 / 4 = 0.5.
    t.TickSeconds(2);
    EXPECT_NEAR(slot.ReloadProgress(), 0.5F, 0.02F);
    int reloaded = 0;
    // The frames run past the 2 seconds that are left. Reloaded is asked on each of them, so a
    // slot that kept answering true would push the sum above 1.
    for (int frame = 0; frame < 200; ++frame) {
        reloaded += slot.Reloaded() ? 1 : 0;
        t.Tick();
    }
    EXPECT_EQ(reloaded, 1);
    EXPECT_FLOAT_EQ(slot.ReloadProgress(), 1);
    // The time left is not cut at zero: once the ready time has passed it goes negative.
    EXPECT_LT(slot.TimeLeftToReload(), 0);

    // Without a first delay the slot is ready at once while its progress still reads 0, so
    // readiness must not be derived from the progress.
    BattleConsumable instant(*mine, Info(BOOST));
    EXPECT_TRUE(instant.ReadyForUse());
    EXPECT_FLOAT_EQ(instant.ReloadProgress(), 0) << "no first delay to run through";
}

TEST_F(BattleConsumableTest, ASlotTheInventoryLacksCountsNoneAndCannotBeUsed) {
    BattleConsumable slot(*mine, Info(BOOST));
    // Erasing the entry differs from setting it to 0: the slot has to cope with an id the
    // inventory does not hold, and SetAmount must be able to bring it back.
    BattleController::BattleInventory().erase(BOOST);
    EXPECT_EQ(slot.Amount(), 0);
    EXPECT_FALSE(slot.CanBeUsed(*mine));
    EXPECT_FALSE(slot.Use());
    slot.SetAmount(1);
    EXPECT_TRUE(slot.CanBeUsed(*mine));
}

TEST_F(BattleConsumableTest, TheTargetTypeDecidesWhomASlotServes) {
    BattleConsumable friendly(*mine, Info(MARK));
    BattleConsumable super(*mine, Info(SUPER));
    BattleConsumable kit(*mine, Info(KIT));
    EXPECT_FALSE(super.CanBeUsed(*mine)) << "no target";
    mine->SetTarget(other);
    EXPECT_TRUE(super.CanBeUsed(*mine));
    EXPECT_FALSE(friendly.CanBeUsed(*mine)) << "the target is an enemy";
    mine->SetArmor(mine->MaxArmor());
    EXPECT_FALSE(kit.CanBeUsed(*mine)) << "full armour";
    // Any missing armour makes the kit usable; here 10 points are missing.
    mine->SetArmor(mine->MaxArmor() - 10);
    EXPECT_TRUE(kit.CanBeUsed(*mine));
    EXPECT_FALSE(BattleConsumable(*other, Info(KIT)).Use()) << "another client's ship";
}

TEST_F(BattleConsumableTest, AUseSpendsOneReloadsAppliesItsEffectsAndIsAnnounced) {
    UseCounter counter;
    Dispatcher::Subscribe<EventId::ConsumableUsed, &UseCounter::OnUsed>(&counter);
    BattleConsumable boost(*mine, Info(BOOST));
    ASSERT_TRUE(boost.Use()) << log.Text();
    // The count goes from 2 to 1, so one piece is left and the refusal below comes from the reload
    // alone.
    EXPECT_EQ(boost.Amount(), 1);
    EXPECT_NEAR(boost.TimeLeftToReload(), 10, 0.001F);
    EXPECT_FALSE(boost.Use()) << "reloading";
    EXPECT_EQ(mine->Effects().size(), 1u);

    mine->SetTarget(other);
    BattleConsumable super(*mine, Info(SUPER));
    ASSERT_TRUE(super.Use());
    EXPECT_EQ(super.Amount(), 2) << "a super weapon is not spent";
    // The refused second use of the boost is absent: only uses that went through are announced.
    EXPECT_EQ(counter.uses, (std::vector<std::pair<int, int>>{{1, BOOST}, {1, SUPER}}));
    // The subscription holds the address of a local object, so it has to end before the counter
    // goes out of scope.
    Dispatcher::Unsubscribe<EventId::ConsumableUsed, &UseCounter::OnUsed>(&counter);
}

TEST_F(BattleConsumableTest, CachedItemsAreRegisteredUntilTheyGoAndThenTheCacheIsTrimmed) {
    BattleConsumable mines(*mine, Info(MINE));
    // The clock is not moved in this part of the test. The first delay of 4 seconds would still
    // block the use, and Reload is what makes the slot usable here, both now and after the first
    // mine.
    mines.Reload();
    ASSERT_TRUE(mines.Use()) << log.Text();
    mines.Reload();
    ASSERT_TRUE(mines.Use());
    EXPECT_EQ(mines.Amount(), 0);
    std::vector<int> ids;
    // The test does not choose the view ids of the mines, so it probes 1001 to 1009 and expects to
    // find two of them registered.
    for (int id = 1001; id < 1010; ++id)
        if (mines.IsRegistered(id))
            ids.push_back(id);
    ASSERT_EQ(ids.size(), 2u) << log.Text();

    // 1999 was never registered by this slot, so the event must leave both mines in place.
    EventInfo_I foreign(1999);
    Dispatcher::Send<EventId::CachedBattleConsumableDestroyed>(foreign);
    EventInfo_I first(ids[0]);
    Dispatcher::Send<EventId::CachedBattleConsumableDestroyed>(first);
    EXPECT_FALSE(mines.IsRegistered(ids[0]));
    EXPECT_TRUE(mines.IsRegistered(ids[1]));
    // Lets the removal of the first cached spawn go out before the late player joins; otherwise
    // the join could still replay it.
    t.Tick();

    // A player who joins now is told of the mine that is still there only.
    engine::rooms::RoomClient late;
    late.Connect("DeepReign", "1", server);
    int spawns = 0;
    // Event code 4 is the room's spawn event, so the sum counts the cached spawns replayed to the
    // newcomer: two mines laid, one gone, one expected.
    auto listening =
        late.OnEvent().Add([&](const engine::rooms::EventData& event) { spawns += event.Code == 4 ? 1 : 0; });
    ASSERT_TRUE(late.JoinRoom("battle"));
    ASSERT_TRUE(t.TickUntil([&] {
        late.Service();
        device->client.Service();
        return late.InRoom();
    }));
    t.Tick();
    late.Service();
    EXPECT_EQ(spawns, 1);

    EventInfo_I second(ids[1]);
    Dispatcher::Send<EventId::CachedBattleConsumableDestroyed>(second);
    EXPECT_FALSE(mines.IsRegistered(ids[1]));
    late.LeaveRoom();
}

TEST_F(BattleConsumableTest, AViewIdRegisteredTwiceIsLoggedOnce) {
    BattleConsumable mines(*mine, Info(MINE));
    mines.PrepareToHandleConsumableDestroyed(true, 1500);
    mines.PrepareToHandleConsumableDestroyed(true, 1500);
    // An item that is not cached is not remembered, so id 1501 stays unregistered.
    mines.PrepareToHandleConsumableDestroyed(false, 1501);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "ID - 1500"));
    EXPECT_FALSE(mines.IsRegistered(1501));
    EXPECT_EQ(mines.GetRaiseEventOptions(true, false).CachingOption,
              engine::rooms::EventCaching::AddToRoomCache);
    EXPECT_EQ(mines.GetRaiseEventOptions(false, false).CachingOption,
              engine::rooms::EventCaching::DoNotCache);
    // A drone's spawn goes into the room cache even when the caller passes isCached as false.
    EXPECT_EQ(mines.GetRaiseEventOptions(false, true).CachingOption,
              engine::rooms::EventCaching::AddToRoomCache);
}

}  // namespace

namespace {

TEST_F(BattleConsumableTest, TheVehicleMakesASlotPerKnownIdAndUsesOnlyThose) {
    // Id 99 has no catalogue entry: it is logged and gets no slot, and the ids beside it are still
    // served.
    mine->InitConsumables({{BOOST, 2}, {99, 1}});
    ASSERT_NE(mine->GetConsumable(BOOST), nullptr);
    EXPECT_EQ(mine->GetConsumable(99), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "No consumable 99 in the catalogue"));
    EXPECT_FALSE(mine->UseConsumable(99));
    EXPECT_TRUE(mine->UseConsumable(BOOST));
    EXPECT_EQ(mine->GetConsumable(BOOST)->Amount(), 1);
}

}  // namespace
