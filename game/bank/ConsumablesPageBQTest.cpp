/*
 * Checks the animal title's consumables page and its inventory slots against a small hand-made
 * catalogue. The page fixture builds a hangar of bare objects, with recording factories in place
 * of the shop lists and a pager that knows the menu, settings, bank and consumables pages; tests
 * then call Init or click buttons and read the lists or the active page. The slot fixture needs
 * just the catalogue and the player's inventory. Both work on static game data and profile state,
 * which their destructors reset so that the next test starts afresh.
 */
#include "game/bank/ConsumablesPageBQ.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/bank/Bank.h"
#include "game/bank/ConsumablesInventoryItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/json/Json.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarForTests.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/ui/Factory.h"
#include "game/ui/GUIPager.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;

// A shop list that keeps what the page asked it to list.
class RecordingFactory : public Factory {
public:
    // Stays empty until CreateAll runs, which tells a list that was not built from one built with
    // no items.
    std::optional<std::vector<int32_t>> listed;
    bool toldThePanel = false;

    void CreateAll(const std::vector<std::any>& allData, const std::vector<engine::Template*>*, bool,
                   const std::optional<ParamDict>& commonParameters) override {
        // Starts a new record on each call, so a second Init shows its own ids and not those of
        // both calls.
        listed.emplace();
        for (const std::any& id : allData)
            listed->push_back(std::any_cast<int32_t>(id));
        // Looks for the key alone; the panel stored under it may be null, as it is in this
        // fixture.
        toldThePanel =
            commonParameters && commonParameters->find("inventoryPanel") != commonParameters->end();
    }
};

// Consumables by name, which decides their kind: two attacking, one helping, two defending (listed by
// position), a hidden one not owned and a super weapon.
void Catalogue() {
    // Replaces whatever catalogue was there with an empty one, which the definitions below fill.
    GameData::consumableInfos.live().emplace();
    // Writes one catalogue record as JSON and parses it, so the tests use the same ConsumableInfo
    // constructor as real records. Each consumable gets a maxInBattle of 3, the number the slot
    // test expects to read.
    const auto define = [](int32_t id, const char* name, int32_t position, bool hidden, bool superWeapon) {
        const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
        const std::string text =
            R"({"id": )" + std::to_string(id) + R"(, "position": )" + std::to_string(position) +
            R"(, "name": ")" + name + R"(", "isHidden": )" + flag(hidden) + R"(, "isSuperWeapon": )" +
            flag(superWeapon) + R"(, "icon": "ic)" + std::to_string(id) +
            R"(", "countToBuy": 1, "maxInBattle": 3, "price": {"currency": "Silver", "value": 10}})";
        GameData::consumableInfos->emplace(id, std::make_unique<ConsumableInfo>(core::JsonNode::parse(text)));
    };
    // The positions run against the ids on purpose of order: attacking 5 (position 1) comes before
    // 1 (position 2), and defending 4 (position 4) before 3 (position 5), so a list sorted by id
    // would fail.
    define(1, "rocket_small", 2, false, false);
    define(2, "health_kit", 1, false, false);
    define(3, "shield", 5, false, false);
    define(4, "landmine", 4, false, false);
    define(5, "attack_boost", 1, false, false);
    define(6, "speed_boost", 3, true, false);
    define(7, "rocket_launcher", 1, false, true);
}

void Own(int32_t id, int count) {
    // The id, the count and the death time are written as JSON strings here, not as numbers. A
    // second call for the same id replaces the earlier entry and does not add to its count.
    const std::string text = R"({"id": ")" + std::to_string(id) + R"(", "count": ")" + std::to_string(count) +
                             R"(", "deathTime": "2147483647"})";
    ProfileInfo::consumableInventory->insert_or_assign(id,
                                                       ConsumableProfileData(core::JsonNode::parse(text)));
}

// The animal title's consumables page in a hangar with the main menu, the settings and an empty bank; its
// own buttons hang under it.
class ConsumablesPageBQTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return true; }};
    engine::testing::LogCapture log;
    ConsumablesPageBQ* page = nullptr;
    engine::ui::Button* opener = nullptr;

    ConsumablesPageBQTest() {
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        Catalogue();
        // The page saves the loadout when it is left through some of its buttons; this empty hook
        // takes the place of the real sending and is cleared again in the destructor.
        ProfileInfo::sendSave = [](const std::string&, int64_t, int64_t) {};
        GameObject* bankObject = GameObject::Create("Bank");
        // The object stays inactive until its wrapper and component are in place, so whatever runs
        // on activation finds them. The consumables page and the pager below are built in the same
        // order.
        bankObject->SetActive(false);
        GameObject::Create("Wrapper", bankObject->transform())->AddComponent<StateActiveChangeNotifier>();
        Bank* bank = bankObject->AddComponent<Bank>();
        bankObject->SetActive(true);
        bank->Init();

        GameObject* menu = GameObject::Create("MainMenuButtons");
        auto* buttons = menu->AddComponent<MainMenuButtons>();
        opener = GameObject::Create("btnConsumables", menu->transform())->AddComponent<engine::ui::Button>();
        buttons->consumablePageBtn = opener;

        GameObject* object = GameObject::Create("AmmunitionPage");
        object->SetActive(false);
        GameObject::Create("Wrapper", object->transform())->AddComponent<StateActiveChangeNotifier>();
        // "btnHelp" is the odd one out: neither OWN_BUTTONS nor OnClick knows it, so it serves as
        // the button that must lead nowhere.
        for (const char* name : {"btnBack", "btnOk", "btnSettings", "btnGold", "btnSilver", "btnHelp"})
            GameObject::Create(name, object->transform())->AddComponent<engine::ui::Button>();
        page = object->AddComponent<ConsumablesPageBQ>();
        page->mainMenuButtons = buttons;
        // Goes through the addresses of the three fields to give each its own recorder, so a list
        // filled with the wrong kind shows up.
        for (engine::Ref<Factory>* list :
             {&page->consumablesAttacking, &page->consumablesHelping, &page->consumablesDefending})
            *list = GameObject::Create("List", object->transform())->AddComponent<RecordingFactory>();
        object->SetActive(true);

        GameObject* pagerObject = GameObject::Create("Pager");
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        // The menu and the settings are plain pages made of one object each, while the consumables
        // page and the bank are registered through their HangarPage component.
        for (const char* name : {"MainMenu", "Settings"}) {
            GUIPager::Page plain;
            plain.name = name;
            plain.objects.emplace_back(GameObject::Create(name));
            pager->pages.push_back(std::move(plain));
        }
        for (HangarPage* hangarPage : {static_cast<HangarPage*>(page), static_cast<HangarPage*>(bank)}) {
            GUIPager::Page held;
            held.name = hangarPage == page ? ConsumablesPageBQ::PAGE_NAME : Bank::PAGE_NAME;
            held.hangarPage = hangarPage;
            pager->pages.push_back(std::move(held));
        }
        pagerObject->SetActive(true);
        // Tests start with the main menu showing and the consumables page hidden.
        Open("MainMenu");
    }
    ~ConsumablesPageBQTest() override {
        // These are statics that outlive the fixture, so leaving them set would carry the
        // catalogue, the profile or the handlers into the next test.
        GameData::consumableInfos.live().reset();
        ProfileInfo::ResetForTests();
        ProfileInfo::sendSave = nullptr;
        Dispatcher::ResetForTests();
    }
    // Asks for the page and ticks once, so that the switch has happened before the caller looks at
    // the active page.
    void Open(const std::string& name) {
        GUIPager::SetActivePage(name, false, -1);
        t.Tick();
    }
    // Finds a button of the page by its name. Inside the fixture this member hides the free
    // function that gives the player a consumable, which is why a test has to write ::Own for that
    // one. The name must exist under the page, since the result of Find is used unchecked.
    engine::ui::Button* Own(const std::string& name) const {
        return page->transform()->Find(name)->gameObject()->GetComponent<engine::ui::Button>();
    }
    // The cast holds because the constructor puts a RecordingFactory in each of the three lists.
    std::optional<std::vector<int32_t>> Listed(const engine::Ref<Factory>& list) const {
        return static_cast<RecordingFactory*>(list.get())->listed;
    }
};

TEST_F(ConsumablesPageBQTest, ItsListsHoldTheOfferedConsumablesByKindInShopOrderOnceTheBattleTutorialIsDone) {
    // Init returns at once while the tutorial is open, so the recorder has not been called at all,
    // not even with an empty list.
    page->Init();
    EXPECT_FALSE(Listed(page->consumablesAttacking)) << "before the battle tutorial nothing is listed";

    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    page->Init();
    // Super weapon 7 is named like a rocket but must not appear among the attacking consumables,
    // and hidden speed boost 6 is missing from the helping ones until the player owns it.
    EXPECT_EQ(Listed(page->consumablesAttacking), (std::vector<int32_t>{5, 1}));
    EXPECT_EQ(Listed(page->consumablesHelping), (std::vector<int32_t>{2}));
    EXPECT_EQ(Listed(page->consumablesDefending), (std::vector<int32_t>{4, 3}));
    EXPECT_TRUE(static_cast<RecordingFactory*>(page->consumablesHelping.get())->toldThePanel);

    ::Own(6, 1);
    // The lists are rebuilt from scratch: 6 has position 3 and so follows 2, which has position 1.
    page->Init();
    EXPECT_EQ(Listed(page->consumablesHelping), (std::vector<int32_t>{2, 6})) << "a hidden one once owned";
}

TEST_F(ConsumablesPageBQTest, ItsButtonsLeadBackToTheMenuToTheSettingsOrToTheBankOnTheirCurrency) {
    struct Case {
        const char* button;
        const char* opens;
        std::optional<Bank::Tab> tab;
    };
    const Case cases[] = {
        {"btnBack", "MainMenu", std::nullopt},     {"btnOk", "MainMenu", std::nullopt},
        {"btnSettings", "Settings", std::nullopt}, {"btnGold", "Bank", Bank::Tab::Gold},
        {"btnSilver", "Bank", Bank::Tab::Silver},  {"btnHelp", "AmmunitionPage", std::nullopt},
    };
    // Each case starts on the consumables page and calls OnClick directly, so it tests the branch
    // for the name and not whether the button is bound.
    for (const Case& c : cases) {
        Open("AmmunitionPage");
        page->OnClick(Own(c.button)->gameObject());
        t.Tick();
        EXPECT_EQ(GUIPager::ActivePageName(), c.opens) << c.button;
        if (c.tab) {
            const GUIPager::Page* bank = GUIPager::ActivePage();
            ASSERT_TRUE(bank && bank->WindowData()) << c.button;
            const std::any tab = bank->WindowData()->GetValue(Bank::PARAM_TAB);
            // The pointer form of any_cast gives null on a missing or differently typed value,
            // where the value form below would throw.
            ASSERT_NE(std::any_cast<Bank::Tab>(&tab), nullptr) << c.button;
            EXPECT_EQ(std::any_cast<Bank::Tab>(tab), *c.tab) << c.button;
        }
    }
}

TEST_F(ConsumablesPageBQTest, ItsOwnButtonsReachItsClicksOnlyWhileItShows) {
    // The page object exists and is active, but its wrapper page is not the one showing, so the
    // click must not reach OnClick.
    Own("btnSettings")->Click();
    t.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << "the page is hidden";
    Open("AmmunitionPage");
    EXPECT_TRUE(Own("btnSettings")->Click());
    t.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "Settings");
}

TEST_F(ConsumablesPageBQTest, TheMainMenusButtonOpensThisPageWhileItIsEnabled) {
    // The click works although the main menu is showing, so being hidden by the pager does not
    // make the page count as disabled.
    ASSERT_TRUE(opener->Click());
    t.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "AmmunitionPage");
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "ConsumablesPage")) << log.Text();

    Open("MainMenu");
    // Now isActiveAndEnabled is false and OnConsumablesPageClick does nothing, which leaves the
    // menu showing.
    page->SetEnabled(false);
    opener->Click();
    t.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
}

// The animal title's slots: their backgrounds alternate with the order they are enabled in, a filled slot
// shows the pieces owned (unclamped) and how many a battle takes, an empty one neither.
class ConsumablesInventoryItemBQTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;

    ConsumablesInventoryItemBQTest() { Catalogue(); }
    ~ConsumablesInventoryItemBQTest() override {
        GameData::consumableInfos.live().reset();
        ProfileInfo::ResetForTests();
    }
    // Returns a slot that is fully wired but still inactive. The caller switches it on, and that
    // moment decides which background it gets.
    static ConsumablesInventoryItemBQ* Slot() {
        GameObject* object = GameObject::Create("Slot");
        object->SetActive(false);
        auto* slot = object->AddComponent<ConsumablesInventoryItemBQ>();
        slot->oddBg = GameObject::Create("odd", object->transform());
        slot->evenBg = GameObject::Create("even", object->transform());
        slot->sprite = GameObject::Create("Icon", object->transform())->AddComponent<engine::ui::Sprite>();
        slot->countWrapper = GameObject::Create("Count", object->transform());
        // The label sits on the count wrapper's own object, so hiding the wrapper hides the number
        // with it.
        slot->lblCount = slot->countWrapper->AddComponent<engine::ui::Label>();
        slot->sprCountInBattle =
            GameObject::Create("InBattle", object->transform())->AddComponent<engine::ui::Sprite>();
        slot->lblCountInBattle =
            GameObject::Create("InBattleCount", object->transform())->AddComponent<engine::ui::Label>();
        slot->emptyCellSpriteName = "empty_cell";
        return slot;
    }
};

TEST_F(ConsumablesInventoryItemBQTest, SlotsAlternateTheirBackgroundsInTheOrderTheyAreEnabled) {
    std::vector<ConsumablesInventoryItemBQ*> slots = {Slot(), Slot(), Slot()};
    for (ConsumablesInventoryItemBQ* slot : slots)
        slot->gameObject()->SetActive(true);
    // Count follows the enabled slots, not the created ones: it is 3 here and falls to 2 when one
    // is switched off.
    EXPECT_EQ(ConsumablesInventoryItemBQ::Count(), 3);
    for (int i = 0; i < 3; ++i) {
        // Slots 0 and 2 show the odd background and slot 1 the even one, as they are the first,
        // third and second to be enabled.
        EXPECT_EQ(slots[i]->oddBg->activeSelf(), i % 2 == 0) << "slot " << i;
        EXPECT_EQ(slots[i]->evenBg->activeSelf(), i % 2 != 0) << "slot " << i;
    }
    // Disabling also picks the background anew from the slots that remain, so slot 2 changes from
    // odd to even.
    slots[2]->gameObject()->SetActive(false);
    EXPECT_EQ(ConsumablesInventoryItemBQ::Count(), 2);
    EXPECT_FALSE(slots[2]->oddBg->activeSelf()) << "two left enabled: even";
    EXPECT_TRUE(slots[2]->evenBg->activeSelf());
}

TEST_F(ConsumablesInventoryItemBQTest, AFilledSlotShowsThePiecesOwnedAndThoseABattleTakes) {
    ConsumablesInventoryItemBQ* slot = Slot();
    slot->gameObject()->SetActive(true);
    struct Case {
        int32_t content;
        int owned;
        float alpha;
        const char* count;
        bool inBattle;
    };
    // Three states in turn: an empty slot (-1), ten owned where a battle takes three, and a chosen
    // consumable with none left. The last keeps its wrapper and battle count but has no number.
    for (const Case c :
         {Case{-1, 0, 0.8F, "", false}, Case{2, 10, 1.0F, "10", true}, Case{2, 0, 1.0F, "", true}}) {
        // Without this the ten pieces of the second case would still be owned in the third, which
        // expects none.
        ProfileInfo::consumableInventory->clear();
        if (c.owned > 0)
            Own(c.content, c.owned);
        slot->SetContentId(c.content);
        EXPECT_FLOAT_EQ(slot->sprite->alpha(), c.alpha) << c.content << "/" << c.owned;
        EXPECT_EQ(slot->countWrapper->activeSelf(), c.content >= 0) << c.content << "/" << c.owned;
        // Ten owned reads "10" even though maxInBattle is 3, so the count is not cut to the battle
        // limit.
        EXPECT_EQ(slot->lblCount->text(), c.count) << c.content << "/" << c.owned;
        EXPECT_EQ(slot->lblCountInBattle->gameObject()->activeSelf(), c.inBattle)
            << c.content << "/" << c.owned;
        EXPECT_EQ(slot->sprCountInBattle->gameObject()->activeSelf(), c.inBattle)
            << c.content << "/" << c.owned;
        if (c.inBattle) {
            EXPECT_EQ(slot->lblCountInBattle->text(), "3");
        }
    }
}

}  // namespace
