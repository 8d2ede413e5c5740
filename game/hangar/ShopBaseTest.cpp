/*
 * Checks the shop strip through a minimal shop, cell and entry, then the cell's parameter handling
 * and the entry storage on their own. The fixture wires a shop to a scroll area and a toggle
 * group, and each test drives it by fills, selections, page events or frames. The shop logs its
 * hooks in the order they run, so most expectations compare that log or the resulting layout and
 * scroll values. Tests clear the log when earlier steps would blur the result.
 */
#include "game/hangar/ShopBase.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/ShopItemType.h"
#include "game/hangar/HangarForTests.h"
#include "game/hangar/ShopItemCell.h"
#include "game/hangar/ShopItemStorage.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// An entry built from JSON that holds nothing but its id, which is all the strip needs to key,
// order and select cells.
class TestEntry final : public EntityData {
public:
    explicit TestEntry(int32_t id) : EntityData(JsonPrefs("{\"id\": " + std::to_string(id) + "}")) {}
    ShopItemType Type() const override { return ShopItemType::Vehicle; }
};

class TestCell : public ShopItemCell {
public:
    std::string ButtonNamePrefix() const override { return "cell_"; }
    // Runs from the fill and also from OnEnable, so the count may exceed one per fill.
    void UpdateElements() override { ++redraws; }
    int redraws = 0;
};
ENGINE_REGISTER_COMPONENT(TestCell, "ShopBaseTestCell");

// The shop, the pager and the page events must all use this same name, since the shop recognises
// its page by comparing strings.
constexpr const char* ShopPage = "TestShopWindow";

class TestShop : public ShopBase<TestShop, TestCell> {
public:
    std::string GuiPageName() const override { return ShopPage; }
    void FillPanel() override { FillWith(entries, defaultId); }
    // Logs before calling the base, which may set up the action box; that is why "selected" comes
    // ahead of "box" in the log.
    void OnItemSelected(engine::ui::ToggleButtonGroup* group) override {
        calls.push_back("selected");
        ShopBase::OnItemSelected(group);
    }
    void OnOpen() override { calls.push_back("open"); }
    void OnClose() override { calls.push_back("close"); }
    void SetupActionBox() override { calls.push_back("box"); }
    void SendFilledEvent() override { calls.push_back("filled"); }

    std::vector<EntityData*> entries;
    int32_t defaultId = 0;
    std::vector<std::string> calls;
};

// A shop whose cells are 200 wide, in a scroll area of visible length 400, beside a pager of the shop's
// page and the main menu.
class ShopBaseTest : public ::testing::Test {
protected:
    ShopBaseTest() {
        // The toggle field names the cell object itself, which carries the ToggleButton. The
        // bounds from -100 to 100 make the cell 200 wide, the figure behind the positions and
        // scroll targets expected below.
        cellTemplate = engine::Template::Parse("Cell", R"({"name": "Cell", "components": [
                {"type": "ShopBaseTestCell", "fields": {"toggle": "Cell"}},
                {"type": "ToggleButton"},
                {"type": "Layout", "fields": {"boundsMin": [-100, -40], "boundsMax": [100, 40]}}]})");
        // The ids are deliberately out of numeric order, so a strip sorted by id would not pass
        // for one in display order.
        for (int32_t id : {7, 3, 9})
            catalogue.push_back(std::make_unique<TestEntry>(id));

        GameObject* object = GameObject::Create("Shop");
        // The object stays inactive until the area, group, template and entries are all assigned;
        // activating it is the last step.
        object->SetActive(false);
        shop = object->AddComponent<TestShop>();
        area = GameObject::Create("Area", object->transform())->AddComponent<engine::ui::ScrollArea>();
        area->SetVisibleAreaLength(400);
        content =
            GameObject::Create("Content", area->transform())->AddComponent<engine::ui::LayoutContainer>();
        area->SetContentLayoutContainer(content);
        shop->scrollableArea = area;
        shop->toggleButtonGroup =
            GameObject::Create("Group", object->transform())->AddComponent<engine::ui::ToggleButtonGroup>();
        shop->shopItemCellPrefab = cellTemplate.get();
        for (const auto& entry : catalogue)
            shop->entries.push_back(entry.get());
        object->SetActive(true);
    }
    // The body runs before the members are destroyed, so the dispatcher is reset while the engine
    // still exists and no subscription reaches the next test.
    ~ShopBaseTest() override { Dispatcher::ResetForTests(); }

    void MakePager() {
        GameObject* object = GameObject::Create("Pager");
        object->SetActive(false);
        auto* pager = object->AddComponent<GUIPager>();
        for (const char* name : {"MainMenu", ShopPage}) {
            GUIPager::Page page;
            page.name = name;
            pager->pages.push_back(std::move(page));
        }
        object->SetActive(true);
    }
    // Sends only the event, in the order the shop reads it: the page left, then the page entered.
    // It needs no pager, and an empty string stands for no page.
    static void SendPageChange(const std::string& left, const std::string& entered) {
        EventInfo_U info(engine::rooms::Array{engine::rooms::Value(left), engine::rooms::Value(entered)});
        Dispatcher::Send<EventId::PageChanged>(info);
    }
    // Gives the game data the present time as server time. Until a test calls this, the shop's
    // scroll stays pending.
    void ClockWorks() {
        GameData::ReceiveServerTime(static_cast<int64_t>(std::time(nullptr)));
        gameData->InitTime();
    }
    Vector3 CellAt(size_t index) const { return shop->ItemsList().at(index)->transform()->localPosition(); }

    // Members are initialised in this order before the constructor's body runs, so the engine must
    // come first: the dispatcher and the game data are created as objects in it. It is also
    // destroyed last.
    engine::testing::TestEngine engine;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    GameData* gameData = GameObject::Create("GameData")->AddComponent<GameData>();
    std::unique_ptr<engine::Template> cellTemplate;
    // Owns the entries; the shop and its cells hold plain pointers to them.
    std::vector<std::unique_ptr<TestEntry>> catalogue;
    TestShop* shop = nullptr;
    engine::ui::ScrollArea* area = nullptr;
    engine::ui::LayoutContainer* content = nullptr;
};

TEST_F(ShopBaseTest, AFillKeepsCellsIdsAndTogglesParallelAndSelectsTheDefaultOnce) {
    EXPECT_EQ(TestShop::Instance(), shop);
    EXPECT_EQ(shop->SelectedShopItemScript(), nullptr) << "nothing to select before the first fill";
    EXPECT_FALSE(TestShop::ContainsItem(7));
    // The default is the last entry, so selecting the first cell by mistake would show.
    shop->defaultId = 9;
    shop->FillPanel();

    ASSERT_EQ(shop->ItemsList().size(), 3U);
    EXPECT_EQ(shop->ItemsIdsList(), (std::vector<int32_t>{7, 3, 9}));
    const auto& toggles = shop->toggleButtonGroup->toggleButtons();
    ASSERT_EQ(toggles.size(), 3U);
    for (size_t i = 0; i < 3; ++i) {
        TestCell* cell = shop->ItemsList()[i].get();
        EXPECT_EQ(cell->Data()->Id(), shop->ItemsIdsList()[i]);
        EXPECT_EQ(toggles[i].get(), cell->Toggle()) << i;
        EXPECT_EQ(cell->transform()->parent(), content->transform());
        EXPECT_GE(cell->redraws, 1);
    }
    EXPECT_EQ(shop->SelectedItemData()->Id(), 9);
    // One selection and one announcement, in that order. No pager exists here, so the shop is not
    // on its page and sets up no box.
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"selected", "filled"})) << "no action box off the page";
    EXPECT_TRUE(TestShop::ContainsItem(3));
    EXPECT_FALSE(TestShop::ContainsItem(4));
}

TEST_F(ShopBaseTest, ARefillReplacesTheCellsAndAClickedCellIsSelected) {
    shop->FillPanel();
    const engine::Ref<TestCell> first = shop->ItemsList()[0];
    // Drops entry 9, leaving 7 and 3. With the default id still 0, neither fill selects anything
    // by itself.
    shop->entries.pop_back();
    shop->FillPanel();
    // The old cells are looked at only after a frame, so they need not vanish within the fill
    // itself.
    engine.Tick();
    EXPECT_FALSE(first) << "the old cells are destroyed";
    EXPECT_EQ(content->transform()->childCount(), 2);

    shop->calls.clear();
    // Switches the toggle directly, as a click would, so the selection must reach the shop through
    // the group's callback and not through SelectItem.
    shop->ItemsList()[1]->Toggle()->SetIsOn(true);
    EXPECT_EQ(shop->SelectedItemData()->Id(), 3);
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"selected"}));
}

TEST_F(ShopBaseTest, CellsArePlacedByTheTemplateWidthFromTheContainersOwnX) {
    struct Case {
        float x0;
        size_t cells;
        std::vector<float> xs;
        float contentLength;
    };
    // From x 20, the cells stand at 20, 20 + 200 + 33 = 253 and 486. The last one ends at 686 with
    // no spacing after it, and the start margin is added once more: 706. A single cell gives 220 +
    // 20 = 240.
    for (const Case& c :
         {Case{0, 3, {0, 233, 466}, 666}, Case{20, 3, {20, 253, 486}, 706}, Case{20, 1, {20}, 240}}) {
        content->transform()->SetLocalPosition(Vector3(c.x0, 0, 0));
        // The full list is restored first, because a previous case may have shortened it.
        shop->entries.assign({catalogue[0].get(), catalogue[1].get(), catalogue[2].get()});
        shop->entries.resize(c.cells);
        shop->FillPanel();
        for (size_t i = 0; i < c.cells; ++i)
            EXPECT_EQ(CellAt(i), Vector3(c.xs[i], 0, -1)) << c.x0 << " cell " << i;
        EXPECT_FLOAT_EQ(area->ContentLength(), c.contentLength) << c.x0;
    }
}

// With no cell to place, the layout never sets a new length, so the old 100 just grows by the
// container's x of 20. The map of cells exists after such a fill but is empty, which still counts
// as unfilled.
TEST_F(ShopBaseTest, WithoutCellsTheContentLengthOnlyGainsTheMargin) {
    content->transform()->SetLocalPosition(Vector3(20, 0, 0));
    area->SetContentLength(100);
    shop->entries.clear();
    shop->FillPanel();
    EXPECT_FLOAT_EQ(area->ContentLength(), 120);
    EXPECT_FALSE(shop->IsShopFilled());
}

TEST_F(ShopBaseTest, SelectingTheSelectedItemRunsTheHandlingAgainAndUnknownIdsDoNothing) {
    shop->defaultId = 3;
    shop->FillPanel();
    shop->calls.clear();
    shop->SelectItem(3);
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"selected"}));
    // 0 and -3 fail the check for positive ids; 4 is positive but has no cell. Either way the
    // earlier selection must survive.
    for (int32_t id : {0, -3, 4}) {
        shop->calls.clear();
        shop->SelectItem(id);
        EXPECT_TRUE(shop->calls.empty()) << id;
        EXPECT_EQ(shop->SelectedItemData()->Id(), 3) << id;
    }
}

TEST_F(ShopBaseTest, OnItsPageASelectionSetsUpTheActionBox) {
    MakePager();
    // The page opens before any fill, so only the opening is logged; the fill that follows then
    // finds the shop on its page.
    GUIPager::SetActivePage(ShopPage, true, -1);
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"open"}));
    EXPECT_TRUE(shop->IsInShop());
    shop->calls.clear();
    shop->defaultId = 7;
    shop->FillPanel();
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"selected", "box", "filled"}));
}

TEST_F(ShopBaseTest, LeavingThePageRemembersTheSelectionOrZero) {
    SendPageChange(ShopPage, "MainMenu");
    EXPECT_EQ(shop->LastClickedItemIdBeforeHidingWindow(), 0) << "nothing selected before a fill";
    shop->defaultId = 9;
    shop->FillPanel();
    shop->calls.clear();
    SendPageChange("", ShopPage);
    SendPageChange(ShopPage, "MainMenu");
    EXPECT_EQ(shop->LastClickedItemIdBeforeHidingWindow(), 9);
    // When one event both leaves and enters the page, the entering side is handled first, hence
    // "open" before "close".
    SendPageChange(ShopPage, ShopPage);
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"open", "close", "open", "close"}));
    // Neither name is the shop's page, so the log keeps its four calls.
    SendPageChange("MainMenu", "Bank");
    EXPECT_EQ(shop->calls.size(), 4U);
}

TEST_F(ShopBaseTest, TheScrollTargetCentresTheSelectedCell) {
    shop->FillPanel();
    // Cells at 0, 233, 466 (200 wide), content 666, visible 400: centring the cell at x spans (x - 100) /
    // 266.
    struct Case {
        int32_t id;
        float target;
    };
    // The cell at 0 gives -100 / 266, clamped to 0; the one at 233 gives 0.5; the one at 466 gives
    // 366 / 266, clamped to 1. The shop is off its page, so the offset of 2 for an immediate jump
    // is not added.
    for (const Case& c : {Case{7, 0.0F}, Case{3, 133.0F / 266.0F}, Case{9, 1.0F}}) {
        shop->SelectItem(c.id);
        EXPECT_NEAR(shop->ScrollPosition(), c.target, 1e-5F) << c.id;
    }
    area->SetVisibleAreaLength(666);
    shop->SelectItem(3);
    EXPECT_EQ(shop->ScrollPosition(), 0) << "nothing to scroll";
}

TEST_F(ShopBaseTest, APendingScrollMovesGraduallyOnlyWhileTheClockWorks) {
    shop->FillPanel();
    shop->SelectItem(3);
    const float target = shop->ScrollPosition();
    ASSERT_NEAR(target, 0.5F, 1e-5F);
    engine.Tick(10);
    EXPECT_EQ(area->Value(), 0) << "the server clock has failed";
    // The target must outlast the frames without a clock, or the scroll could not start once time
    // is known.
    EXPECT_EQ(shop->ScrollPosition(), target);

    ClockWorks();
    engine.TickSeconds(0.69);
    EXPECT_GT(area->Value(), 0.45F);
    // Still short of the target after 0.69 seconds, which tells a gradual move from a jump; the
    // next 0.05 seconds complete it and reset the pending value to -1.
    EXPECT_LT(area->Value(), 0.5F);
    EXPECT_EQ(shop->ScrollPosition(), target);
    engine.TickSeconds(0.05);
    EXPECT_FLOAT_EQ(area->Value(), 0.5F);
    EXPECT_EQ(shop->ScrollPosition(), -1);
}

// The copy is made but has no cell component, so it is destroyed and the fill stops at the first
// entry. The fill is still announced, with an empty strip and no selection.
TEST_F(ShopBaseTest, ATemplateWithoutTheCellMakesNoCellAndSaysSo) {
    auto plain = engine::Template::Parse("Plain", R"({"name": "Plain"})");
    shop->shopItemCellPrefab = plain.get();
    engine::testing::LogCapture log;
    shop->FillPanel();
    EXPECT_FALSE(shop->IsShopFilled());
    EXPECT_EQ(content->transform()->childCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "lacks the shop's cell component"));
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"filled"}));
}

TEST_F(ShopBaseTest, ADestroyedShopIsNoLongerTheInstanceNorListensToPages) {
    shop->FillPanel();
    engine::Object::DestroyImmediate(shop->gameObject());
    EXPECT_EQ(TestShop::Instance(), nullptr);
    EXPECT_FALSE(TestShop::ContainsItem(7));
    // Has no expectation of its own: the event must simply not call into the destroyed shop.
    SendPageChange("", ShopPage);
}

TEST(ShopItemCell, InitTakesTheEntryOnlyFromAnEntityFirstParameter) {
    engine::testing::TestEngine engine;
    TestEntry entry(5);
    auto* cell = GameObject::Create("Cell")->AddComponent<TestCell>();
    // The cast matters, because std::any matches the exact stored type and a TestEntry* would not
    // be recognised as an EntityData*.
    cell->Init({std::any(static_cast<EntityData*>(&entry))});
    EXPECT_EQ(cell->Data(), &entry);
    for (const std::vector<std::any>& parameters :
         {std::vector<std::any>{}, std::vector<std::any>{std::any(5)}, std::vector<std::any>{std::any()}}) {
        // A valid entry is set before each bad list, so the null afterwards proves that Init
        // clears the old one.
        cell->Init({std::any(static_cast<EntityData*>(&entry))});
        cell->Init(parameters);
        EXPECT_EQ(cell->Data(), nullptr) << parameters.size();
    }
}

class TestStorage : public ShopItemStorage<EntityData> {
public:
    std::vector<EntityData*> source;
    int reads = 0;

protected:
    std::vector<EntityData*> GetItems() override {
        ++reads;
        return source;
    }
};

TEST(ShopItemStorage, EntriesAreGatheredOnceAndFoundByTheirId) {
    engine::testing::TestEngine engine;
    // The first and third entries share the id 4, so the lookup must settle on the earlier.
    TestEntry a(4), b(8), c(4);
    auto* storage = GameObject::Create("Storage")->AddComponent<TestStorage>();
    EXPECT_EQ(TestStorage::Instance(), storage);
    storage->source = {&a, &b, &c};
    EXPECT_EQ(storage->GetItemById(4), &a) << "the first with the id";
    EXPECT_EQ(storage->GetItemById(8), &b);
    EXPECT_EQ(storage->GetItemById(5), nullptr);
    // Three lookups, one of them without a match, cost a single gathering.
    EXPECT_EQ(storage->reads, 1);
    engine::Object::DestroyImmediate(storage->gameObject());
    EXPECT_EQ(TestStorage::Instance(), nullptr);
}

}  // namespace
