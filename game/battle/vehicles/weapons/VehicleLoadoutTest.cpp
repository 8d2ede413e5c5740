/*
 * Spawns the player's ship with a prepared inventory and checks which consumable slots it gets,
 * how they are used and what survives a respawn. SetUp fills the catalogue and the inventory
 * before the spawn call, since the slots are built from both, then waits until the ship is
 * initialized. The tests use items by id or by position in the panels' static lists and watch the
 * amount, the reload and the log. Where a result comes through the room, the wait also services
 * the client.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/loop/Time.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"

namespace {

using namespace battle::testing;

constexpr int KIT = 41;
constexpr int BOOST = 42;
constexpr int MISSILE = 43;
// This id is in the inventory but not in the catalogue, so it gets no slot. UNBUILT below is in
// both and gets a slot, but its prefab name matches no template, so it fails later, when the item
// is spawned.
constexpr int UNKNOWN = 99;
constexpr int UNBUILT = 44;

// The player's own ship spawned into a battle whose inventory holds two consumables, a super weapon and an
// id the catalogue lacks, with the super weapon in the spawn record.
class VehicleLoadoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The kit starts with a first delay of 3, which is why the tests that use slots by
        // position let 4 seconds pass first.
        AddToCatalogue(Consumable(KIT, "None", false, R"("firstDelay": 3)"));
        AddToCatalogue(Consumable(BOOST, "None", false));
        AddToCatalogue(Consumable(MISSILE, "Enemy", true));
        AddToCatalogue(Consumable(UNBUILT, "None", false, R"("prefabName": "NoSuchItem")"));
        PastTheTutorial();
        ASSERT_TRUE(StartBattleInRoom(t, container, server, device, controller));
        BattleController::BattleInventory() = {
            {KIT, 2}, {UNKNOWN, 1}, {BOOST, 1}, {MISSILE, 1}, {UNBUILT, 2}};
        VehicleSpawnCall call = SpawnCall(1001, "Ann");
        call.superWeaponId = MISSILE;
        ASSERT_TRUE(controller->VehicleSpawn(call.ToArgs()));
        const auto* vehicles = BattleController::AllVehicles();
        mine = vehicles && vehicles->contains(1) ? vehicles->at(1).get() : nullptr;
        ASSERT_NE(mine, nullptr);
        ASSERT_TRUE(t.TickUntil([&] { return mine->IsInitialized(); }, 600)) << log.Text();
    }
    // The dispatcher's handlers are static and would carry over into the next test. They are
    // cleared before the device goes, so nothing sent while it shuts down reaches them.
    void TearDown() override {
        Dispatcher::ResetForTests();
        device.reset();
    }

    // Members are destroyed in reverse order of declaration, so the hooks outlive the engine, the
    // room and the device that may still call them.
    ShipHooksAnswerNone hooks;
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<RoomDevice> device;
    BattleController* controller = nullptr;
    VehicleController* mine = nullptr;
};

TEST_F(VehicleLoadoutTest, TheSpawnMakesASlotPerKnownInventoryIdAndSkipsAnUnknownOneWithALine) {
    EXPECT_NE(mine->GetConsumable(KIT), nullptr);
    EXPECT_NE(mine->GetConsumable(BOOST), nullptr);
    EXPECT_EQ(mine->GetConsumable(UNKNOWN), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "No consumable 99 in the catalogue"));
    EXPECT_TRUE(mine->IsAvailable()) << "the ship still comes into play";
    ASSERT_NE(mine->SuperWeaponInfo(), nullptr);
    EXPECT_EQ(mine->SuperWeaponInfo()->id, MISSILE);
    EXPECT_EQ(mine->SuperWeaponBC(), mine->GetConsumable(MISSILE));
}

TEST_F(VehicleLoadoutTest, ARespawnKeepsTheSlotsAndTheirReload) {
    t.TickSeconds(4);
    // The slot pointer and its ready time are taken before the ship explodes. Afterwards the same
    // pointer must come back, which shows that the slot was kept and not rebuilt with a fresh
    // reload.
    BattleConsumable* kit = mine->GetConsumable(KIT);
    mine->SetArmor(100);
    ConsumablesInventoryPanel::inventoryList() = std::vector<int32_t>{KIT};
    ASSERT_TRUE(mine->UseConsumableByIndex(0));
    const float readyAt = kit->ReadyTime();
    mine->SetArmor(0);
    mine->Explode();
    mine->MakeRespawn(engine::Vector3(0, 0, 0), engine::Quaternion::identity(), true);
    ASSERT_TRUE(t.TickUntil([&] {
        // The respawn completes through the room, so the client has to be serviced on each pass or
        // the ship might not become available.
        device->client.Service();
        return mine->IsAvailable();
    })) << log.Text();
    EXPECT_EQ(mine->GetConsumable(KIT), kit);
    EXPECT_EQ(kit->ReadyTime(), readyAt);
    // Two kits less the one used: the respawn neither refunds nor refills.
    EXPECT_EQ(kit->Amount(), 1);
}

TEST_F(VehicleLoadoutTest, APositionOfTheSlotListsUsesItsConsumableOnlyWithinTheListAndWithASlot) {
    t.TickSeconds(4);
    mine->SetArmor(100);
    EXPECT_FALSE(mine->UseConsumableByIndex(0)) << "no slot list yet";
    ConsumablesInventoryPanel::inventoryList() = std::vector<int32_t>{BOOST, UNKNOWN};
    SuperWeaponsInventoryPanel::inventoryList() = std::vector<int32_t>{MISSILE};
    // With two entries, -1 and 2 fall outside the list. Position 1 is inside but holds the unknown
    // id, so the range check alone is not enough and the slot must be looked up too.
    EXPECT_FALSE(mine->UseConsumableByIndex(-1));
    EXPECT_FALSE(mine->UseConsumableByIndex(2));
    EXPECT_FALSE(mine->UseConsumableByIndex(1)) << "no slot for an id the catalogue lacks";
    EXPECT_TRUE(mine->UseConsumableByIndex(0));
    // The last item is spent, yet its entry stays in the inventory with 0; at() would throw if the
    // entry were erased.
    EXPECT_EQ(BattleController::BattleInventory().at(BOOST), 0);
    EXPECT_FALSE(mine->UseSuperWeaponByIndex(0)) << "a super weapon needs an enemy under the gunsight";
    EXPECT_FALSE(mine->UseSuperWeaponByIndex(1));
}

TEST_F(VehicleLoadoutTest, AnItemWhoseTemplateTheBundlesLackIsSpentWithAWarningAndItsSlotReloads) {
    BattleConsumable* slot = mine->GetConsumable(UNBUILT);
    ASSERT_NE(slot, nullptr);
    // The use is accepted at once, and the lack of a template shows only later, when the item is
    // to be spawned; hence the wait for the log line.
    ASSERT_TRUE(mine->UseConsumable(UNBUILT));
    ASSERT_TRUE(t.TickUntil(
        [&] {
            device->client.Service();
            return log.Contains("no template 'NoSuchItem'");
        },
        120))
        << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "nothing spawned"));
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "NoSuchItem")) << log.Text();
    // The failed spawn still costs one of the two items and starts the reload, so after 11 seconds
    // the remaining one can be used.
    EXPECT_EQ(slot->Amount(), 1);
    EXPECT_FALSE(slot->ReadyForUse());
    t.TickSeconds(11);
    EXPECT_TRUE(slot->ReadyForUse()) << "the slot is not stuck";
    EXPECT_TRUE(mine->UseConsumable(UNBUILT));
}

}  // namespace
