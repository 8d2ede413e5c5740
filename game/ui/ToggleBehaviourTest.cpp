/*
 * Checks the toggle wrappers against real button groups in a test engine, then two components that
 * depend on interface state: the shop toggles that follow the pager's page, and the background
 * changer. The fixture builds groups and page objects, remembers the page controllers it made in
 * creation order, and reads back which of them are on. Selections go through the wrapper or
 * directly through the group, and both paths reach the wrapper's change handling by the group's
 * notification. The pager test also replaces static hooks and puts them back at its end.
 */
#include "game/ui/ToggleBehaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/BgChanger.h"
#include "game/ui/CustomTogglePages.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"

namespace {

using engine::GameObject;

enum class BankTab : int32_t { Gold = 0, Silver = 1, Vip = 2, Kits = 3 };
// ToggleBehaviourWithPagesEnum calls EnumNameTable(T{}) unqualified, so this overload is found by
// argument-dependent lookup and has to share the enumeration's namespace. The order of the entries
// decides which button stands for which tab: Vip is third, so it is index 2.
constexpr auto EnumNameTable(BankTab) {
    using enum BankTab;
    return std::to_array<engine::EnumEntry<BankTab>>(
        {{Gold, "Gold"}, {Silver, "Silver"}, {Vip, "Vip"}, {Kits, "Kits"}});
}

// Being both a script and a page controller is what lets FindController reach it by the interface
// and return it as a component.
class PageController : public engine::Script, public ITogglablePageController {
public:
    bool active = false;
    void SetActive(bool en) override { active = en; }
    bool IsActive() const override { return active; }
};
ENGINE_REGISTER_COMPONENT(PageController, "TestPageController");

class ToggleBehaviourTest : public ::testing::Test {
protected:
    engine::ui::ToggleButtonGroup* MakeGroup(int buttons) {
        auto* group = GameObject::Create("Group")->AddComponent<engine::ui::ToggleButtonGroup>();
        std::vector<engine::ui::ToggleButton*> toggles;
        for (int i = 0; i < buttons; ++i)
            toggles.push_back(
                GameObject::Create("t" + std::to_string(i))->AddComponent<engine::ui::ToggleButton>());
        group->SetToggleButtons(toggles);
        return group;
    }
    // The controllers are appended to pages, so a second call in the same test adds to the earlier
    // ones unless pages is cleared first.
    std::vector<GameObject*> MakePages(int count) {
        std::vector<GameObject*> objects;
        for (int i = 0; i < count; ++i) {
            objects.push_back(GameObject::Create("page" + std::to_string(i)));
            pages.push_back(objects.back()->AddComponent<PageController>());
        }
        return objects;
    }
    std::vector<bool> Active() const {
        std::vector<bool> on;
        for (PageController* page : pages)
            on.push_back(page->active);
        return on;
    }

    engine::testing::TestEngine t;
    std::vector<PageController*> pages;
    int handled = 0;
};

TEST_F(ToggleBehaviourTest, SelectingTheSameKeyRunsTheChangeHandlingOnlyWhenAsked) {
    engine::ui::ToggleButtonGroup* group = MakeGroup(3);
    ToggleBehaviourWithoutPagesBase<int> cells(group, [this](engine::ui::ToggleButtonGroup*) { ++handled; });
    int given = 0;
    // The index moves to 2, so the group notifies and the handler runs once. The second call finds
    // 2 already selected and runs only the callback given to it. The third is forced, so
    // SetCurrentToggleId calls OnChanged itself. That makes two handled changes and three
    // callbacks.
    cells.SetCurrentToggleId(2, false, [&] { ++given; });
    EXPECT_EQ(cells.CurrentToggle(), 2);
    EXPECT_EQ(handled, 1);
    cells.SetCurrentToggleId(2, false, [&] { ++given; });
    EXPECT_EQ(handled, 1);
    cells.SetCurrentToggleId(2, true, [&] { ++given; });
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(given, 3);
    // The history gains an entry for a handled change, not for a call, so the forced repeat is in
    // it and the silent one is not.
    EXPECT_EQ(cells.PreviousToggles(), (std::vector<int>{2, 2}));

    // Three buttons cover index 2, as 3 >= 2 + 1, but not index 3.
    EXPECT_TRUE(cells.ContainsIndex(2));
    EXPECT_FALSE(cells.ContainsIndex(3));
}

TEST_F(ToggleBehaviourTest, AWrapperGoneLeavesTheGroupWithoutItsHandler) {
    engine::ui::ToggleButtonGroup* group = MakeGroup(2);
    {
        ToggleBehaviourWithoutPagesBase<int> cells(group,
                                                   [this](engine::ui::ToggleButtonGroup*) { ++handled; });
        // This selection bypasses the wrapper's own method and is still counted, because the
        // wrapper listens to the group. The destructor at the end of the block removes that
        // handler, so the next selection leaves the count at one.
        group->SetSelectedIndex(1);
    }
    group->SetSelectedIndex(0);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(group->onChange().Count(), 0u);
}

TEST_F(ToggleBehaviourTest, TheBankHistoryNamesTheMostRecentOtherTabAndItsPagesFollowTheSelection) {
    engine::ui::ToggleButtonGroup* group = MakeGroup(4);
    TabBehaviourBank<BankTab> bank(group, nullptr);
    bank.SetupTogglablePageControllers(MakePages(4));
    // A null callback is allowed, since SetCurrentToggleId tests it before the call.
    for (BankTab tab : {BankTab::Silver, BankTab::Vip, BankTab::Silver})
        bank.SetCurrentToggleId(tab, false, nullptr);
    // Repeated tabs are kept and the last entry is the current tab, so the most recent other tab
    // is the one before it, Vip.
    EXPECT_EQ(bank.PreviousToggles(), (std::vector<BankTab>{BankTab::Silver, BankTab::Vip, BankTab::Silver}));
    EXPECT_EQ(bank.CurrentToggle(), BankTab::Silver);
    // Silver is index 1, and a change sets the state of all mapped pages, so Vip's page went off
    // when Silver came back.
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(bank.GetCurrentTogglablePageController(), pages[1]);
    EXPECT_EQ(bank.GetTogglablePageController(BankTab::Kits), pages[3]);
}

TEST_F(ToggleBehaviourTest, PageArraysThatDoNotFitTheGroupAreRefusedOrMappedAsFarAsTheyGo) {
    engine::testing::LogCapture log;
    TabBehaviourBank<BankTab> bank(MakeGroup(4), nullptr);
    // The enumeration variant hands its base no page objects, so there are no controllers until
    // the setup call.
    EXPECT_EQ(bank.GetTogglablePageController(BankTab::Gold), nullptr);
    // Three objects for four enumeration values are refused as a whole. Selecting Vip afterwards
    // therefore switches no page, although the selection itself goes through.
    bank.SetupTogglablePageControllers(MakePages(3));
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "controllerObjects array must be the same size as enumType!"));
    bank.SetCurrentToggleId(BankTab::Vip, false, nullptr);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));

    // Forgets the three refused pages, so that Active() reports just the two made next.
    pages.clear();
    engine::ui::ToggleButtonGroup* group = MakeGroup(3);
    // The index-keyed variant is lenient: it logs the error and still maps buttons 0 and 1 to the
    // two pages.
    ToggleBehaviourWithPagesBase<int> shop(group, MakePages(2), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "toggleElements array is shorter than the toggle group's buttons!"));
    shop.SetCurrentToggleId(1, false, nullptr);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true}));
    // Button 2 has no page, but its selection still switches the mapped pages off, since neither
    // key equals 2.
    shop.SetCurrentToggleId(2, false, nullptr);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false}));
    EXPECT_EQ(shop.GetTogglablePageController(2), nullptr);
}

TEST_F(ToggleBehaviourTest, ShopTogglesFollowTheActivePage) {
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    ASSERT_TRUE(bus);
    // The hooks are static and outlive the test, so their values are saved here and restored at
    // the end. The assertion above can leave the test early, but it does so before anything is
    // replaced; a failed EXPECT carries on to the restoring lines.
    auto savedController = GUIPager::hangarControllerExists.Get();
    auto savedScreen = GUIPager::logScreen.Get();
    auto savedVisit = GUIPager::reportVisit.Get();
    GUIPager::hangarControllerExists = [] { return true; };
    GUIPager::logScreen = [](const std::string&, const std::string&) {};
    GUIPager::reportVisit = [](const std::string&, const std::string&) {};
    GameObject* pagerObject = GameObject::Create("Pager");
    // The object is inactive while the component is added and its pages are filled in, and is
    // activated once they are complete. The toggles below are set up in the same way.
    pagerObject->SetActive(false);
    auto* pager = pagerObject->AddComponent<GUIPager>();
    for (const char* name : {"MainMenu", "AmmunitionPage", "CrewShopPage"}) {
        GUIPager::Page page;
        page.name = name;
        pager->pages.push_back(page);
    }
    pagerObject->SetActive(true);
    GameObject* object = GameObject::Create("Toggles");
    object->SetActive(false);
    auto* toggles = object->AddComponent<HV::BeastQuarrels::CustomTogglePages>();
    toggles->toggleCrewShopBtn = GameObject::Create("crew")->AddComponent<engine::ui::ToggleButton>();
    toggles->toggleVehShopBtn = GameObject::Create("veh")->AddComponent<engine::ui::ToggleButton>();
    toggles->toggleAmmoShopBtn = GameObject::Create("ammo")->AddComponent<engine::ui::ToggleButton>();
    object->SetActive(true);

    GUIPager::SetActivePage("AmmunitionPage", true, -1);
    t.Tick();
    EXPECT_TRUE(toggles->toggleAmmoShopBtn->isOn());
    GUIPager::SetActivePage("CrewShopPage", true, -1);
    t.Tick();
    EXPECT_TRUE(toggles->toggleCrewShopBtn->isOn());
    // MainMenu belongs to none of the three shop buttons, so they all end up off.
    GUIPager::SetActivePage("MainMenu", true, -1);
    t.Tick();
    EXPECT_FALSE(toggles->toggleAmmoShopBtn->isOn());
    EXPECT_FALSE(toggles->toggleCrewShopBtn->isOn());
    EXPECT_FALSE(toggles->toggleVehShopBtn->isOn());

    // Disabled, it no longer follows.
    toggles->SetEnabled(false);
    // All three buttons were off before this, so the ammunition button staying off shows that the
    // page change was not followed.
    GUIPager::SetActivePage("AmmunitionPage", true, -1);
    t.Tick();
    EXPECT_FALSE(toggles->toggleAmmoShopBtn->isOn());
    GUIPager::hangarControllerExists = savedController;
    GUIPager::logScreen = savedScreen;
    GUIPager::reportVisit = savedVisit;
}

TEST_F(ToggleBehaviourTest, TheBackgroundChangerShowsOneVariantByType) {
    GameObject* card = GameObject::Create("Card");
    auto* changer = card->AddComponent<Halvo::BgChanger>();
    GameObject* silver = GameObject::Create("silverBg");
    GameObject* oldGold = GameObject::Create("oldGoldBg");
    GameObject* gold = GameObject::Create("goldBg");
    changer->bgTypeList = {{Halvo::BgType::silver, {silver}},
                           {Halvo::BgType::gold, {oldGold}},
                           {Halvo::BgType::gold, {gold}},
                           {Halvo::BgType::red, {}}};
    // The type none touches nothing: all three objects keep the active state they were created
    // with.
    changer->SetBg(Halvo::BgType::none);
    EXPECT_TRUE(silver->activeSelf() && gold->activeSelf() && oldGold->activeSelf());
    changer->SetBg(Halvo::BgType::gold);
    EXPECT_FALSE(silver->activeSelf());
    EXPECT_TRUE(gold->activeSelf());
    // A later entry of a type replaces an earlier one, so the earlier one's objects are left alone.
    EXPECT_TRUE(oldGold->activeSelf());

    // The end of the range is exclusive, so this removes both gold entries and leaves silver and
    // red.
    changer->bgTypeList.erase(changer->bgTypeList.begin() + 1, changer->bgTypeList.begin() + 3);
    silver->SetActive(true);
    engine::testing::LogCapture log;
    // With no gold entry left, the other variants are still switched off and the missing one is
    // reported.
    changer->SetBg(Halvo::BgType::gold);
    EXPECT_FALSE(silver->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cant turn on bg of type gold on item Card"));
    // Red has an entry but no objects in it, which is reported just like a missing entry.
    changer->SetBg(Halvo::BgType::red);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cant turn on bg of type red on item Card"));
}

}  // namespace
