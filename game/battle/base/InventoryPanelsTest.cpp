/*
 * Checks how the hangar's slot lists are filled from the profile, how a battle loadout is drawn
 * from them, and which ids the shop offers. The fixture builds the catalogue, Own adds pieces to
 * the profile, and a test then calls the panels' static functions, so no panel or widget is
 * created. Slot lists, profile and catalogue are shared static state: set them before the call
 * that reads them. A loadout call may also rewrite its slot list, which is why several tests
 * compare the list as well as the returned map.
 */
#include "game/battle/base/InventoryPanels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/ProfileInfo.h"

namespace {

using namespace battle::testing;
using Slots = std::vector<int32_t>;

// Replaces an existing record of the same id, so a second call sets the count instead of adding to
// it.
void Own(int id, int count) {
    core::JsonNode record;
    std::string error;
    // A fatal assertion leaves only this helper: after a parse failure the test itself runs on,
    // without the record.
    ASSERT_TRUE(core::ParseJson(R"({"id": )" + std::to_string(id) + R"(, "count": )" + std::to_string(count) +
                                    R"(, "deathTime": 2147483647})",
                                record, error));
    ProfileInfo::consumableInventory->insert_or_assign(id, ConsumableProfileData(record));
}

// A catalogue of four consumables (maximum 3 in battle, offered in the order 4, 2, 1, 3) and two super
// weapons, past the battle tutorial.
class InventoryPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PastTheTutorial();
        // The pairs are id and position. Sorted by position they give 4, 2, 1, 3, which differs
        // from id order, so a fill that ignored the position would be caught.
        for (const auto& [id, position] : std::vector<std::pair<int, int>>{{1, 3}, {2, 2}, {3, 4}, {4, 1}})
            AddToCatalogue(Consumable(id, "None", false, R"("position": )" + std::to_string(position)));
        AddToCatalogue(Consumable(20, "None", true));
        AddToCatalogue(Consumable(21, "None", true));
    }
    engine::testing::LogCapture log;
};

TEST_F(InventoryPanelsTest,
       TheHangarTakesTheStoredSlotsThenFillsTheEmptyOnesWithOwnedPiecesInCatalogueOrder) {
    struct Case {
        const char* name;
        Slots stored;
        std::vector<int> owned;
        Slots slots;
    };
    // In the second case 3 keeps slot 1, and the owned ids not yet held, 4 and then 2, go into
    // slots 0 and 2. In the third, 5 and 20 leave their slots empty and 1 stays in slot 2; 3 is
    // the only other owned id, so it takes slot 0 and slot 1 stays -1.
    const Case cases[] = {
        {"nothing stored: the catalogue's order", {}, {1, 2, 3, 4}, {4, 2, 1}},
        {"a stored slot stays where it was", {-1, 3}, {1, 2, 3, 4}, {4, 3, 2}},
        {"an id not owned, of the other kind or twice stays out", {5, 20, 1, 1}, {1, 3}, {3, -1, 1}},
        {"nothing owned", {1, 2, 3}, {}, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        // Ownership would otherwise carry over from the previous case and fill slots meant to stay
        // empty.
        ProfileInfo::consumableInventory->clear();
        for (int id : c.owned)
            Own(id, 1);
        ProfileInfo::consumableInventoryPanelItems = c.stored;
        ConsumablesInventoryPanel::FillFromProfile();
        // Must be fatal, since the next line dereferences the optional.
        ASSERT_TRUE(ConsumablesInventoryPanel::inventoryList()) << c.name;
        EXPECT_EQ(*ConsumablesInventoryPanel::inventoryList(), c.slots) << c.name;
    }
}

TEST_F(InventoryPanelsTest, TheLoadoutTakesTheOwnedPiecesUpToTheBattleMaximumAndEmptiesALostSlot) {
    // Needs the slot list still null, so it comes before the first assignment.
    EXPECT_TRUE(ConsumablesInventoryPanel::GetBattleInventoryDic().empty())
        << "no hangar has filled the slots";
    Own(1, 10);
    Own(2, 0);
    Own(3, 2);
    ConsumablesInventoryPanel::inventoryList() = Slots{1, 2, 3};
    // Ten owned pieces are cut to the maximum of 3 and two stay two. A count of zero keeps its
    // entry, because the profile still has the record.
    const std::map<int, int> expected{{1, 3}, {2, 0}, {3, 2}};
    EXPECT_EQ(ConsumablesInventoryPanel::GetBattleInventoryDic(), expected);

    ProfileInfo::consumableInventory->erase(3);
    ConsumablesInventoryPanel::inventoryList() = Slots{1, 3, 99};
    // Owned but absent from the catalogue, so 99 passes the profile lookup and fails the catalogue
    // one; 3 is the reverse. Both slots end up as -1.
    Own(99, 1);
    EXPECT_EQ(ConsumablesInventoryPanel::GetBattleInventoryDic(), (std::map<int, int>{{1, 3}}));
    EXPECT_EQ(*ConsumablesInventoryPanel::inventoryList(), (Slots{1, -1, -1}));
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "GetBattleInventoryDic(): ProfileInfo.consumableInventory "
                             "(1, 2, 99) doesn't contain 3 key"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "GetBattleInventoryDic(): GameData.consumableInfos (1, 2, 3, 4, 20, 21) doesn't "
                             "contain 99 key"));
}

TEST_F(InventoryPanelsTest, TheSuperWeaponSlotGivesTheFirstWeaponAndNoneWhenEmpty) {
    EXPECT_EQ(SuperWeaponsInventoryPanel::GetFirstWeaponId(), 0);
    // 20 comes first in the catalogue but is not owned, and 1 is of the other kind, so the single
    // slot goes to 21. Its four pieces are cut to 3.
    Own(21, 4);
    Own(1, 4);
    SuperWeaponsInventoryPanel::FillFromProfile();
    EXPECT_EQ(*SuperWeaponsInventoryPanel::inventoryList(), (Slots{21}));
    EXPECT_EQ(SuperWeaponsInventoryPanel::GetSuperWeaponsInventoryDic(), (std::map<int, int>{{21, 3}}));
    EXPECT_EQ(SuperWeaponsInventoryPanel::GetFirstWeaponId(), 21);
}

TEST_F(InventoryPanelsTest, InTheBattleTutorialTheSuperWeaponIsTheFirstTutorialRecordWhateverWasChosen) {
    // With no tutorial accomplished, the loadout calls follow the tutorial rules that SetUp had
    // put behind.
    ProfileInfo::accomplishedTutorials->clear();
    Own(21, 1);
    SuperWeaponsInventoryPanel::inventoryList() = Slots{21};
    EXPECT_TRUE(SuperWeaponsInventoryPanel::GetSuperWeaponsInventoryDic().empty()) << "no tutorial record";
    // 22 is never owned: its count of 2 comes from the record's own battle maximum, not from the
    // profile.
    AddToCatalogue(Consumable(22, "None", true, R"("isTutorial": true, "maxInBattle": 2)"));
    EXPECT_EQ(SuperWeaponsInventoryPanel::GetSuperWeaponsInventoryDic(), (std::map<int, int>{{22, 2}}));
    EXPECT_EQ(*SuperWeaponsInventoryPanel::inventoryList(), (Slots{22}));
    ConsumablesInventoryPanel::inventoryList() = Slots{1};
    EXPECT_TRUE(ConsumablesInventoryPanel::ForBattleTutorial().empty())
        << "the naval title's slots keep theirs";
    EXPECT_EQ(*ConsumablesInventoryPanel::inventoryList(), (Slots{1}));
}

// Keeps the base set-up and catalogue under a separate suite name. Its test expects the opposite
// split from the one above: consumable slots are overwritten, the super-weapon slot is kept.
class InventoryPanelsUnderBeastQuarrels : public InventoryPanelsTest {};

// The animal title's training battle hands the player its tutorial rocket whatever the hangar chose; its
// super-weapon slot stays the hangar's.
TEST_F(InventoryPanelsUnderBeastQuarrels, InTheBattleTutorialTheConsumablesAreTheFirstTutorialRecord) {
    Own(1, 2);
    ConsumablesInventoryPanel::inventoryList() = Slots{1};
    EXPECT_EQ(ConsumablesInventoryPanel::GetBattleInventoryDic(), (std::map<int, int>{{1, 2}}))
        << "past the tutorial";
    ProfileInfo::accomplishedTutorials->clear();
    EXPECT_TRUE(ConsumablesInventoryPanel::GetBattleInventoryDic().empty()) << "no tutorial record";
    // Without tutorial records the list is set but has no elements, which is neither null nor a
    // row of -1.
    EXPECT_EQ(*ConsumablesInventoryPanel::inventoryList(), Slots{});
    AddToCatalogue(Consumable(31, "None", false, R"("isTutorial": true, "maxInBattle": 2)"));
    AddToCatalogue(Consumable(32, "None", false, R"("isTutorial": true, "maxInBattle": 1)"));
    EXPECT_EQ(ConsumablesInventoryPanel::GetBattleInventoryDic(), (std::map<int, int>{{31, 2}}));
    // Both tutorial records take slots, though the loadout above holds just the first, 31.
    EXPECT_EQ(*ConsumablesInventoryPanel::inventoryList(), (Slots{31, 32}));
    SuperWeaponsInventoryPanel::inventoryList() = Slots{21};
    EXPECT_TRUE(SuperWeaponsInventoryPanel::ForBattleTutorial().empty());
    EXPECT_EQ(*SuperWeaponsInventoryPanel::inventoryList(), (Slots{21}));
}

TEST_F(InventoryPanelsTest, TheShopOffersNoTutorialRecordAndAHiddenOneOnlyWhenOwned) {
    // Position 0 would put these records ahead of 4, so one that slipped through would show at the
    // front of the list.
    AddToCatalogue(Consumable(5, "None", false, R"("position": 0, "isHidden": true)"));
    AddToCatalogue(Consumable(6, "None", false, R"("position": 0, "isTutorial": true)"));
    AddToCatalogue(Consumable(22, "None", true, R"("isTutorial": true)"));
    EXPECT_EQ(OfferedConsumableIds(false), (Slots{4, 2, 1, 3}));
    EXPECT_EQ(OfferedConsumableIds(true), (Slots{20, 21}));
    Own(5, 1);
    // Owning a tutorial record does not bring it into the offer, unlike the hidden 5.
    Own(6, 1);
    EXPECT_EQ(OfferedConsumableIds(false), (Slots{5, 4, 2, 1, 3}))
        << "the hidden one, as soon as it is owned";
}

}  // namespace
