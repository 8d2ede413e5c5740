/*
 * Checks the super weapon step against a small hangar built from pages, toggles, bus events and
 * profile data. The fixture puts stubs in place of the pager's and the profile's hooks, collects
 * saves in a vector, and clears the shared static state again in its destructor. A test that needs
 * the live step calls MakeConsumablesPage before MakeStep, because the step looks for the page in
 * Awake. The tests then change pages, tabs, stock or gold and read the hints, the saves and the
 * log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Toggle.h"
#include "game/bank/ConsumablesPage.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/tutorials/hangar/SuperWeaponTutorial.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"

namespace {

using engine::GameObject;

constexpr int32_t MISSILE = 20;     // 30 gold
constexpr int32_t HIDDEN_GUN = 21;  // hidden, 10 gold
constexpr int32_t REPAIR_KIT = 1;   // no super weapon

// The hangar's pages, a consumables page with its three tabs, the super weapons of the catalogue and a
// player of level 4 with 100 gold; the step is made switched off, as the scene holds it.
class SuperWeaponTutorialTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::ClientStates device;
    // Declared after device, which it refers to, so it is also destroyed first. Each test has its
    // own client states, and a purchase seen in one does not count in the next.
    engine::ClientStatesScope deviceScope{device};
    std::vector<std::string> saves;
    engine::ui::ToggleButtonGroup* tabs = nullptr;

    SuperWeaponTutorialTest() {
        GUIPager::hangarControllerExists = [] { return false; };
        GUIPager::logScreen = [](const std::string&, const std::string&) {};
        GUIPager::reportVisit = [](const std::string&, const std::string&) {};
        HangarPage::isHangarControllerInitialized = [] { return false; };
        // Captures this, so the destructor must clear the hook before saves goes away.
        ProfileInfo::sendSave = [this](const std::string& document, int64_t, int64_t) {
            saves.push_back(document);
        };
        GameObject* pager = GameObject::Create("Pager");
        // Kept off until the pages are filled in, so the component wakes with its full list.
        pager->SetActive(false);
        auto* pages = pager->AddComponent<GUIPager>();
        for (const char* name : {"MainMenu", "MapSelection", "ConsumablesPage", "Armory"}) {
            GUIPager::Page page;
            page.name = name;
            page.objects.emplace_back(GameObject::Create(name));
            pages->pages.push_back(std::move(page));
        }
        pager->SetActive(true);
        GameData::consumableInfos.live().emplace();
        // At these prices 30 gold is the least that buys a visible super weapon; the hidden one at
        // 10 shows that cheaper but hidden does not count.
        Define(MISSILE, true, false, 30);
        Define(HIDDEN_GUN, true, true, 10);
        Define(REPAIR_KIT, false, false, 1);
        ProfileInfo::SetExperience(1500);
        ProfileInfo::CalcLevel();
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Gold": 100, "Silver": 0})"));
    }
    ~SuperWeaponTutorialTest() override {
        GameData::consumableInfos.live().reset();
        ProfileInfo::ResetForTests();
        Dispatcher::ResetForTests();
        GUIPager::hangarControllerExists = nullptr;
        GUIPager::logScreen = nullptr;
        GUIPager::reportVisit = nullptr;
        HangarPage::isHangarControllerInitialized = nullptr;
        ProfileInfo::sendSave = nullptr;
    }

    // Writes the entry as JSON and lets ConsumableInfo parse it. Define(20, true, false, 30)
    // yields id and position 20, the name c20 and a price of 30 Gold; the last two braces close
    // the price and the entry.
    static void Define(int32_t id, bool superWeapon, bool hidden, int gold) {
        const std::string n = std::to_string(id);
        const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
        const std::string text = R"({"id": )" + n + R"(, "position": )" + n + R"(, "isSuperWeapon": )" +
                                 flag(superWeapon) + R"(, "isHidden": )" + flag(hidden) + R"(, "name": "c)" +
                                 n + R"(", "countToBuy": 1, "price": {"currency": "Gold", "value": )" +
                                 std::to_string(gold) + "}}";
        GameData::consumableInfos->emplace(id, std::make_unique<ConsumableInfo>(core::JsonNode::parse(text)));
    }
    // Replaces any earlier stock entry for the id, so a second call sets the count and does not
    // add to it.
    static void Own(int32_t id, int count) {
        const std::string text = R"({"id": ")" + std::to_string(id) + R"(", "count": ")" +
                                 std::to_string(count) + R"(", "deathTime": "2147483647"})";
        ProfileInfo::consumableInventory->insert_or_assign(
            id, ConsumableProfileData(core::JsonNode::parse(text)));
    }
    void MakeConsumablesPage() {
        GameObject* object = GameObject::Create("ConsumablesPageObject");
        object->SetActive(false);
        GameObject* group = GameObject::Create("Tabs", object->transform());
        tabs = group->AddComponent<engine::ui::ToggleButtonGroup>();
        std::vector<engine::ui::ToggleButton*> buttons;
        // The order gives the indexes: superWeapons comes third and so gets index 2, the value of
        // SUPER_WEAPON_TAB.
        for (const char* name : {"consumables", "kits", "superWeapons"})
            buttons.push_back(
                GameObject::Create(name, group->transform())->AddComponent<engine::ui::ToggleButton>());
        tabs->SetToggleButtons(buttons);
        object->AddComponent<ConsumablesPage>()->tabs = tabs;
        object->SetActive(true);
    }
    // The scene's step with its five hints, switched on as the controller does.
    GoToSuperWeaponTutorial* MakeStep() {
        GameObject* object = GameObject::Create("SuperWeaponTutorial");
        object->SetActive(false);
        auto* step = object->AddComponent<GoToSuperWeaponTutorial>();
        // One hint for each index from MainMenuHint at 0 to OwnedHint at 4. They are in place
        // before the object goes on, since Awake already picks one.
        for (int i = 0; i < 5; ++i)
            step->tutorSteps.emplace_back(
                GameObject::Create("hint" + std::to_string(i), object->transform()));
        object->SetActive(true);
        return step;
    }
    void Open(const std::string& page) {
        GUIPager::SetActivePage(page, false, -1);
        t.Tick();
    }
    static std::vector<bool> Shown(const GoToSuperWeaponTutorial& step) {
        std::vector<bool> shown;
        for (const auto& hint : step.tutorSteps)
            shown.push_back(hint->activeSelf());
        return shown;
    }
};

TEST_F(SuperWeaponTutorialTest, AnySuperWeaponOwnedCountsAsBoughtAndStaysSoWhenSpent) {
    // Two near misses: a stock of 2 that is no super weapon, and a super weapon with a stock of 0.
    // The false answer is not kept, so the next stock is looked up afresh.
    Own(REPAIR_KIT, 2);
    Own(MISSILE, 0);
    EXPECT_FALSE(GoToSuperWeaponTutorial::HasSuperWeaponBought()) << "a consumable is no super weapon";
    Own(HIDDEN_GUN, 1);
    EXPECT_TRUE(GoToSuperWeaponTutorial::HasSuperWeaponBought()) << "a hidden one owned counts too";
    ProfileInfo::consumableInventory->clear();
    EXPECT_TRUE(GoToSuperWeaponTutorial::HasSuperWeaponBought()) << "the purchase counts for the whole run";
}

TEST_F(SuperWeaponTutorialTest, TheStepIsOnFromLevelTwoWithAVisibleSuperWeaponThePlayerCanPay) {
    struct Case {
        int32_t experience;
        const char* gold;
        bool on;
    };
    // 29 gold pays the hidden gun only, which does not count.
    for (const Case& c : {Case{1500, "100", true}, Case{0, "100", false}, Case{1500, "29", false}}) {
        // The first case passes as 100 covers 30; the second fails on the level before any price
        // is asked; in the third 29 is short of 30. No super weapon may be owned before the loop
        // ends, as that would make every answer true.
        ProfileInfo::SetExperience(c.experience);
        ProfileInfo::CalcLevel();
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(std::string(R"({"Gold": )") + c.gold + "}"));
        EXPECT_EQ(GoToSuperWeaponTutorial::CheckIfEnoughMoney(), c.on)
            << "level " << ProfileInfo::Level() << ", gold " << c.gold;
    }
    // Gold is still 29 from the last case, so only ownership can turn the answer true.
    Own(HIDDEN_GUN, 1);
    EXPECT_TRUE(GoToSuperWeaponTutorial::CheckIfEnoughMoney()) << "an owned super weapon keeps the step on";
}

TEST_F(SuperWeaponTutorialTest, EachPageShowsItsHintAndTheSuperWeaponTabAndThePurchaseTheirOwn) {
    MakeConsumablesPage();
    GoToSuperWeaponTutorial* step = MakeStep();
    ASSERT_EQ(GoToSuperWeaponTutorial::Instance(), step);
    Open("MainMenu");
    EXPECT_EQ(Shown(*step), (std::vector<bool>{true, false, false, false, false}));
    Open("MapSelection");
    EXPECT_EQ(step->ShownHint(), GoToSuperWeaponTutorial::MapSelectionHint);
    Open("ConsumablesPage");
    EXPECT_EQ(step->ShownHint(), GoToSuperWeaponTutorial::ConsumablesHint);
    // Changes the tab without a page event; the handler hung on the group in OnEnable moves the
    // hint from 2 to 3.
    tabs->SetSelectedIndex(GoToSuperWeaponTutorial::SUPER_WEAPON_TAB);
    EXPECT_EQ(Shown(*step), (std::vector<bool>{false, false, false, true, false}));
    // Stock alone changes no hint; the ConsumableBought event makes the step look again.
    Own(MISSILE, 1);
    EventInfo_I bought(MISSILE);
    Dispatcher::Send<EventId::ConsumableBought>(bought);
    EXPECT_EQ(step->ShownHint(), GoToSuperWeaponTutorial::OwnedHint);
    tabs->SetSelectedIndex(0);
    EXPECT_EQ(step->ShownHint(), GoToSuperWeaponTutorial::OwnedHint) << "owned, whatever tab is chosen";
    Open("Armory");
    // Armory matches none of the step's pages, so NoHint turns all five off.
    EXPECT_EQ(Shown(*step), (std::vector<bool>(5, false)));
    EXPECT_TRUE(
        log.Contains("[Tutorial] GoToSuperWeaponTutorial shows hint 3 on the page 'ConsumablesPage'."));
}

TEST_F(SuperWeaponTutorialTest, OnlyADepartureWithASuperWeaponOwnedRecordsTheTutorial) {
    MakeConsumablesPage();
    MakeStep();
    // Nothing is owned yet, so the handler returns before it marks or saves.
    Dispatcher::Send<EventId::WentToBattle>();
    EXPECT_FALSE(ProfileInfo::accomplishedTutorials[Tutorials::buySuperWeapons]);
    EXPECT_TRUE(saves.empty());
    Own(MISSILE, 1);
    Dispatcher::Send<EventId::WentToBattle>();
    EXPECT_TRUE(ProfileInfo::accomplishedTutorials[Tutorials::buySuperWeapons]);
    ASSERT_EQ(saves.size(), 1U);
    EXPECT_NE(saves.front().find(R"("buySuperWeapons":true)"), std::string::npos) << saves.front();
}

TEST_F(SuperWeaponTutorialTest, WithoutAConsumablesPageTheStepSwitchesItselfOffForGood) {
    // No consumables page was made, so Awake switches the object off and returns before it takes
    // the slot or subscribes.
    GoToSuperWeaponTutorial* step = MakeStep();
    EXPECT_FALSE(step->gameObject()->activeSelf());
    EXPECT_EQ(GoToSuperWeaponTutorial::Instance(), nullptr);
    Own(MISSILE, 1);
    Dispatcher::Send<EventId::WentToBattle>();
    EXPECT_TRUE(saves.empty()) << "it listens to nothing";
}

TEST_F(SuperWeaponTutorialTest, ShortOfMoneyTheStepSwitchesItselfOffWhenSwitchedOn) {
    MakeConsumablesPage();
    // Set before the step is made, because OnEnable asks for the money as the object goes on.
    // Awake has by then taken the slot, hence Instance still returns the step.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Gold": 0})"));
    GoToSuperWeaponTutorial* step = MakeStep();
    EXPECT_FALSE(step->gameObject()->activeSelf());
    EXPECT_EQ(GoToSuperWeaponTutorial::Instance(), step) << "it still follows the pages and the departure";
}

}  // namespace
