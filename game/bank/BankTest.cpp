#include "game/bank/Bank.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/HalvoProduct.h"
#include "game/data/JsonView.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarForTests.h"
#include "game/bank/VIPItem.h"
#include "game/ui/Factory.h"
#include "game/ui/GUIPager.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;
using Tab = Bank::Tab;

// A pack that only knows its id.
class BankTestPack : public FactoryClickableItem, public IItem {
public:
    engine::Vector2 GetSize() const override { return {200, 300}; }
    void Initialize(const std::vector<std::any>& parameters) override {
        id = std::any_cast<std::string>(parameters.at(0));
    }
    std::string GetUniqId() const override { return id; }
    engine::Transform* MainTransform() const override { return transform(); }
    void UpdateElements() override {}

    std::string id;
};
ENGINE_REGISTER_COMPONENT(BankTestPack, "BankTestPack");

// A tab that counts its builds and lists the packs it is given.
class CountingTab : public BankTab {
public:
    void CreateOrUpdateItems() override {
        ++builds;
        std::vector<std::any> data(packs.begin(), packs.end());
        if (Factory* list = factory.get())
            list->CreateAll(data, nullptr, true, std::nullopt);
    }

    std::vector<std::string> packs;
    int builds = 0;
};
ENGINE_REGISTER_COMPONENT(CountingTab, "CountingTab");

// The hangar's pager with the main menu, the settings and the bank, whose four tabs list packs of their own.
class BankTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return true; }};
    engine::testing::LogCapture log;
    std::unique_ptr<engine::Template> packTemplate =
        engine::Template::Parse("Pack", R"({"name": "Pack", "components": [{"type": "BankTestPack"}]})");
    std::vector<int32_t> voices;
    GUIPager* pager = nullptr;
    Bank* bank = nullptr;
    engine::ui::ToggleButtonGroup* group = nullptr;
    std::vector<CountingTab*> tabs;

    BankTest() {
        GameData::ResetForTests();
        Dispatcher::Subscribe<EventId::VoiceRequired>(engine::MakeDelegate(this, &BankTest::OnVoice));
    }
    ~BankTest() override {
        Dispatcher::Unsubscribe<EventId::VoiceRequired>(engine::MakeDelegate(this, &BankTest::OnVoice));
    }

public:
    // Pages opened without a voice ask for none (-1).
    void OnVoice(EventInfo_I& info) {
        if (info.int1 >= 0)
            voices.push_back(info.int1);
    }
    void OnBankInitialized(EventInfo_SimpleEvent&) { ++bankInitialized; }

protected:
    int bankInitialized = 0;

    // The bank's tabs list these packs; the Kits tab none unless given.
    void MakeHangar(std::vector<std::string> kits = {}) {
        GameObject* bankObject = GameObject::Create("Bank");
        bankObject->SetActive(false);
        GameObject* wrapper = GameObject::Create("Wrapper", bankObject->transform());
        wrapper->AddComponent<StateActiveChangeNotifier>();
        GameObject* groupObject = GameObject::Create("Tabs", wrapper->transform());
        group = groupObject->AddComponent<engine::ui::ToggleButtonGroup>();
        std::vector<engine::ui::ToggleButton*> buttons;
        bank = bankObject->AddComponent<Bank>();
        bank->tabsGroup = group;
        const char* names[] = {"pageGold", "pageSilver", "pageVip", "pageKits"};
        for (int i = 0; i < 4; ++i) {
            buttons.push_back(GameObject::Create(std::string("btn") + names[i], groupObject->transform())
                                  ->AddComponent<engine::ui::ToggleButton>());
            GameObject* page = GameObject::Create(names[i], wrapper->transform());
            auto* tab = page->AddComponent<CountingTab>();
            tab->wrapper = GameObject::Create("Wrapper", page->transform());
            tab->wrapper->SetActive(false);
            GameObject* listObject = GameObject::Create("List", tab->wrapper->transform());
            auto* area = listObject->AddComponent<engine::ui::ScrollArea>();
            area->SetVisibleAreaLength(800);
            auto* list = listObject->AddComponent<Factory>();
            list->prefab = packTemplate.get();
            list->itemsParent = listObject->transform();
            list->rows = 1;
            list->scrollableArea = area;
            tab->factory = list;
            tab->packs = i == 3 ? kits : std::vector<std::string>{std::string(names[i]) + ".pack"};
            tabs.push_back(tab);
            bank->tabPages.emplace_back(page);
        }
        group->SetToggleButtons(buttons);

        GameObject* pagerObject = GameObject::Create("Pager");
        pagerObject->SetActive(false);
        pager = pagerObject->AddComponent<GUIPager>();
        for (const char* name : {"MainMenu", "Settings"}) {
            GUIPager::Page page;
            page.name = name;
            page.objects.emplace_back(GameObject::Create(name));
            pager->pages.push_back(std::move(page));
        }
        GUIPager::Page bankPage;
        bankPage.name = "Bank";
        bankPage.hangarPage = bank;
        pager->pages.push_back(std::move(bankPage));
        pagerObject->SetActive(true);
        bankObject->SetActive(true);
        t.Tick(2);
        GUIPager::SetActivePage("MainMenu", false, -1);
        t.Tick(2);
    }
    void StartQueues() {
        Dispatcher::Send<EventId::OnReadyToStartWindowsQueue>();
        t.Tick(2);
    }
};

TEST(BankCurrencyToTab, GoldAndSilverSwapTheirNumbersAndAnythingElseFallsBackToGold) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    EXPECT_EQ(Bank::CurrencyToTab(ProfileInfo::PriceCurrency::Gold), Tab::Gold);
    EXPECT_EQ(Bank::CurrencyToTab(ProfileInfo::PriceCurrency::Silver), Tab::Silver);
    EXPECT_FALSE(log.Contains("Unknown currency!"));
    EXPECT_EQ(Bank::CurrencyToTab(static_cast<ProfileInfo::PriceCurrency>(7)), Tab::Gold);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unknown currency!"));
}

TEST_F(BankTest, BeforeItsListsAreBuiltTheBankOpensNothingAndSaysSo) {
    Bank::GoToBank(Tab::Silver, true, true);
    Bank::GoToBank(ProfileInfo::PriceCurrency::Gold, true, true);
    const std::string text = log.Text();
    const std::string refusal = "!Bank.Instance.IsInitialized! return;";
    const size_t first = text.find(refusal);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find(refusal, first + 1), std::string::npos) << "both forms refuse";
    EXPECT_TRUE(voices.empty());
}

TEST_F(BankTest, OpeningFromAnotherPageAddsHistoryAndVoiceWhileTheOpenBankOnlySwitchesTabs) {
    MakeHangar();
    ASSERT_TRUE(Bank::IsInitialized());
    for (CountingTab* tab : tabs)
        EXPECT_EQ(tab->builds, 1) << "each tab's list is built once at the page's start";

    Bank::GoToBank(Tab::Silver, true, true);
    t.Tick(3);
    EXPECT_EQ(GUIPager::ActivePageName(), "Bank");
    EXPECT_EQ(bank->CurrentTab(), Tab::Silver);
    EXPECT_TRUE(tabs[1]->IsActive());
    EXPECT_FALSE(tabs[0]->IsActive());
    EXPECT_EQ(voices, std::vector<int32_t>{Bank::NOT_ENOUGH_MONEY_VOICE_EVENT});
    ASSERT_FALSE(GUIPager::PagesHistory().empty());
    EXPECT_EQ(GUIPager::PagesHistory().back().PageName, "Bank");

    const size_t history = GUIPager::PagesHistory().size();
    Bank::GoToBank(ProfileInfo::PriceCurrency::Gold, true, true);
    t.Tick(3);
    EXPECT_EQ(bank->CurrentTab(), Tab::Gold);
    EXPECT_TRUE(tabs[0]->IsActive());
    EXPECT_FALSE(tabs[1]->IsActive());
    EXPECT_EQ(voices.size(), 1u) << "switching tabs is silent";
    EXPECT_EQ(GUIPager::PagesHistory().size(), history);

    GUIPager::SetActivePage("MainMenu", false, -1);
    t.Tick(3);
    Bank::GoToBank(Tab::Vip, false, false);
    t.Tick(3);
    EXPECT_EQ(bank->CurrentTab(), Tab::Vip);
    EXPECT_EQ(voices.size(), 1u) << "no voice asked, none played";
}

TEST_F(BankTest, PreviousTabIsTheLatestOtherSelectionUntilTheNextShow) {
    MakeHangar();
    Bank::GoToBank(Tab::Gold, true, false);
    t.Tick(3);
    EXPECT_EQ(bank->PreviousTab(), std::nullopt);
    for (Tab tab : {Tab::Vip, Tab::Gold, Tab::Vip})
        Bank::GoToBank(tab, true, false);
    EXPECT_EQ(bank->CurrentTab(), Tab::Vip);
    EXPECT_EQ(bank->PreviousTab(), Tab::Gold);

    GUIPager::SetActivePage("MainMenu", false, -1);
    t.Tick(3);
    GUIPager::SetActivePage("Bank", false, -1);
    t.Tick(3);
    EXPECT_EQ(bank->CurrentTab(), Tab::Vip) << "the tab stays between showings";
    EXPECT_EQ(bank->PreviousTab(), std::nullopt);
}

TEST_F(BankTest, TheKitsTabOpensByItselfOnEveryNthReturnToTheMainMenuAfterTheFirstEntry) {
    GameData::newbieKitsAfterBattleShowingRate = 3;
    MakeHangar({"kit.newbie"});
    StartQueues();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << "the first entry opens nothing";
    EXPECT_EQ(Bank::counterForShowingNewbieKitsAfterBattle.live(), 0) << "and does not count";

    HangarController::FirstEnter = false;
    for (int expected : {1, 2, 3}) {
        Dispatcher::Send<EventId::BankInitialized>();
        t.Tick(2);
        EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
        EXPECT_EQ(Bank::counterForShowingNewbieKitsAfterBattle.live(), expected);
    }
    Dispatcher::Send<EventId::BankInitialized>();
    t.Tick(3);
    EXPECT_EQ(GUIPager::ActivePageName(), "Bank");
    EXPECT_EQ(bank->CurrentTab(), Tab::Kits);
    EXPECT_EQ(Bank::counterForShowingNewbieKitsAfterBattle.live(), 0);
    EXPECT_TRUE(voices.empty());
    ASSERT_FALSE(GUIPager::PagesHistory().empty());
    EXPECT_EQ(GUIPager::PagesHistory().back().PageName, "Bank");
}

TEST_F(BankTest, ReturnsFromTheSettingsDoNotCountAndWithoutKitsNothingOpens) {
    MakeHangar();
    StartQueues();
    HangarController::FirstEnter = false;
    Dispatcher::Send<EventId::BankInitialized>();
    t.Tick(2);
    EXPECT_EQ(Bank::counterForShowingNewbieKitsAfterBattle.live(), 1)
        << "a rate of 0 with no kits only counts";

    GUIPager::SetActivePage("Settings", true, -1);
    t.Tick(2);
    GUIPager::SetActivePage("MainMenu", false, -1);
    t.Tick(2);
    Dispatcher::Send<EventId::BankInitialized>();
    t.Tick(2);
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    EXPECT_EQ(Bank::counterForShowingNewbieKitsAfterBattle.live(), 1);
}

TEST_F(BankTest, TheKitsTabThatLosesItsLastPackWhileShownSendsThePlayerBackAndHidesItsButton) {
    MakeHangar({"kit.last"});
    EXPECT_TRUE(group->toggleButtons()[3]->gameObject()->activeSelf());
    Bank::GoToBank(Tab::Kits, true, false);
    t.Tick(3);
    ASSERT_EQ(GUIPager::ActivePageName(), "Bank");

    tabs[3]->packs.clear();
    tabs[3]->CreateOrUpdateItems();
    bank->UpdateKitsTabState();
    t.Tick(3);
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    EXPECT_FALSE(group->toggleButtons()[3]->gameObject()->activeSelf());
}

TEST_F(BankTest, WindowDataSelectsTheTabAndScrollsItsListToTheNamedPack) {
    MakeHangar();
    tabs[1]->packs.clear();
    for (int i = 0; i < 12; ++i)
        tabs[1]->packs.push_back("silver." + std::to_string(i));
    tabs[1]->CreateOrUpdateItems();
    ParamDict data;
    data.Add(Bank::PARAM_TAB, Tab::Silver).Add(Bank::PARAM_HALVO_INAPP_ID, std::string("silver.9"));
    GUIPager::SetActivePage("Bank", true, -1, data);
    t.Tick(3);
    EXPECT_EQ(bank->CurrentTab(), Tab::Silver);
    IItem* pack = tabs[1]->factory->GetItemByUniqId("silver.9");
    ASSERT_NE(pack, nullptr);
    EXPECT_GT(tabs[1]->factory->ScrollableArea()->Value(), 0.0f);
    EXPECT_TRUE(pack->MainTransform()->position().x <= BankTab::LOT_IN_VIEW_MAX_X ||
                tabs[1]->factory->ScrollableArea()->Value() >= 1.0f);

    const float scrolled = tabs[1]->factory->ScrollableArea()->Value();
    bank->SetNeededBankLot(ProfileInfo::PriceCurrency::Silver, "no.such.pack");
    EXPECT_EQ(tabs[1]->factory->ScrollableArea()->Value(), scrolled);
}

TEST_F(BankTest, TheAdsFreeLabelPromisesItsDaysOnlyToAPlayerWhoSeesAdvertsAndHasSome) {
    struct Case {
        bool adsFree;
        int32_t days;
        bool shown;
    };
    MakeHangar();
    auto* label = GameObject::Create("lblAdsFree")->AddComponent<engine::ui::Label>();
    bank->lblAdsFree = label;
    for (const Case& c : {Case{false, 3, true}, Case{false, 0, false}, Case{true, 3, false}}) {
        SCOPED_TRACE(::testing::Message() << "adsFree " << c.adsFree << ", days " << c.days);
        GameData::adsFree = c.adsFree;
        GameData::adsFreeDaysQuantity = c.days;
        bank->Init();
        EXPECT_EQ(label->gameObject()->activeSelf(), c.shown);
    }
}

TEST_F(BankTest, ALanguageChangeRebuildsTheTabsButThePageOnlyForAnotherLanguage) {
    MakeHangar();
    // The tabs wake with the page's first showing.
    Bank::GoToBank(Tab::Gold, true, false);
    t.Tick(3);
    Dispatcher::Subscribe<EventId::BankInitialized, &BankTest::OnBankInitialized>(
        static_cast<BankTest*>(this));
    Dispatcher::Send<EventId::OnLanguageChange>();
    Dispatcher::Unsubscribe<EventId::BankInitialized, &BankTest::OnBankInitialized>(
        static_cast<BankTest*>(this));
    EXPECT_EQ(tabs[0]->builds, 2) << "the tabs refresh themselves";
    EXPECT_EQ(bankInitialized, 0) << "the same language does not rebuild the page";
}

// A VIP pack of the special offers' lists leads to its own pack in the bank's Vip tab, brought into view.
TEST_F(BankTest, AVipPackOfTheOffersOpensTheBankOnTheVipTabWithThatPackInView) {
    MakeHangar();
    tabs[2]->packs.clear();
    for (int i = 0; i < 12; ++i)
        tabs[2]->packs.push_back("vip." + std::to_string(i));
    tabs[2]->CreateOrUpdateItems();
    core::JsonNode node;
    std::string error;
    ASSERT_TRUE(core::ParseJson(R"({"id": "vip.9", "type": "Vip", "isActive": true, "vipSeconds": 604800})", node,
                                error));
    const HalvoProduct product{JsonView(node)};
    auto* card = GameObject::Create("offerCard")->AddComponent<VIPOfferItem>();
    card->Initialize({std::any(&product)});
    card->OnClick();
    t.Tick(3);
    EXPECT_EQ(GUIPager::ActivePageName(), "Bank");
    ASSERT_FALSE(GUIPager::PagesHistory().empty());
    EXPECT_EQ(GUIPager::PagesHistory().back().PageName, "Bank");
    EXPECT_EQ(bank->CurrentTab(), Tab::Vip);
    EXPECT_TRUE(voices.empty()) << "no voice for a pack the player chose";
    EXPECT_GT(tabs[2]->factory->ScrollableArea()->Value(), 0.0f) << "the pack is brought into view";
}

}  // namespace
