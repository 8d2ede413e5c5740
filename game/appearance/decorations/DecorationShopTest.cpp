/*
 * Drives the ship title's flag workshop as a player would, against a game server started inside
 * the test. One catalogue is given both to that server and to the client's static game data, so
 * what the panel shows and what a purchase costs can be checked together. Tests open the panel,
 * select, and click; list filling, gliding and server answers advance only as frames are ticked.
 * What comes out is read from cells, the profile and the lists the fixture fills from events and
 * callbacks. The crew workshops' paths, the animal title's cell and the decorations page's badges
 * are tested on the same data.
 */
#include "game/appearance/decorations/DecorationShops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/appearance/decorations/DecorationsPage.h"
#include "game/audio/GameSoundData.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/DiscountInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarForTests.h"
#include "game/net/HttpManager.h"
#include "game/net/ServerClientTestSupport.h"
#include "game/ui/GUIPager.h"
#include "game/ui/SaleSticker.h"
#include "game/ui/Settings.h"
#include "game/ui/UpDownButtons.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using Json = nlohmann::ordered_json;
using Type = DecorationsData::DecorationsType;

// Flags by position 12, 11, 18; 13 hidden, 14 special, 15 made for ship 9, 16 a crew flag, 17 a camouflage.
// 11 costs 100 silver at 30 % off, 18 is of level 5 and on sale, 12 is VIP-only and costs 50 gold.
Json Decorations() {
    // Ids and positions disagree on purpose: by position the order is 17, 12, 13, 11, 14, 15, 16,
    // 18. A list sorted by id would put 11 before 12 and fail the tests. Only 18 has an
    // availabilityLevel, so it is the one record that can be locked for a level 4 player.
    return Json::parse(R"([
        {"id": 11, "position": 3, "price": {"currency": "Silver", "value": 100}, "target": "Tank", "type": "Flag",
         "rarity": "Usual", "special": false, "targetId": ""},
        {"id": 12, "position": 1, "vip": 1, "price": {"currency": "Gold", "value": 50}, "target": "Tank",
         "type": "Flag", "rarity": "Rare", "special": false, "targetId": ""},
        {"id": 13, "position": 2, "hidden": 1, "price": {"currency": "Silver", "value": 1}, "target": "Tank",
         "type": "Flag", "rarity": "Usual", "special": false, "targetId": ""},
        {"id": 14, "position": 4, "price": {"currency": "Silver", "value": 1}, "target": "Tank", "type": "Flag",
         "rarity": "Epic", "special": true, "targetId": ""},
        {"id": 15, "position": 5, "price": {"currency": "Silver", "value": 1}, "target": "Tank", "type": "Flag",
         "rarity": "Usual", "special": false, "targetId": "9"},
        {"id": 16, "position": 6, "price": {"currency": "Silver", "value": 1}, "target": "Crew", "type": "Flag",
         "rarity": "Usual", "special": false, "targetId": ""},
        {"id": 17, "position": 0, "price": {"currency": "Silver", "value": 1}, "target": "Tank",
         "type": "Camouflage", "rarity": "Usual", "special": false, "targetId": ""},
        {"id": 18, "position": 7, "availabilityLevel": 5, "price": {"currency": "Silver", "value": 10},
         "target": "Tank", "type": "Flag", "rarity": "Usual", "special": false, "targetId": ""}])");
}

// A hangar with the flag workshop's panel, against the stand-in server whose catalogue is the workshop's; the
// player is of level 4 with 1000 silver and ship 1.
class DecorationShopTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so the engine outlives everything
    // declared below it.
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder{"decoration-shop"};
    gameserver::LocalServer server;
    engine::di::Container container;
    engine::ClientStates device;
    // Takes device by reference to the member above, so it has to be declared after it.
    engine::ClientStatesScope deviceScope{device};
    // Owns the parsed cell; the shop gets only the bare pointer, so this must live as long as the
    // shop makes cells.
    std::unique_ptr<engine::Template> cellTemplate;
    FlagWorkShopVehicleDR* shop = nullptr;
    engine::GameObject* panel = nullptr;
    // Each DecorationSelected event in order of arrival, as decoration id and whether its preview
    // is shown; false marks the end of a preview.
    std::vector<std::pair<int32_t, bool>> selected;
    std::vector<int32_t> bought;
    // The tab of each request to open the bank, recorded in place of opening it.
    std::vector<int32_t> bankTabs;
    // Counts the lock callback given with a purchase click. It runs when a click really starts a
    // request, so a refused or ignored click leaves it unchanged; unlocks rises once the answer is
    // in.
    int locks = 0;
    int unlocks = 0;

    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        // Both offers end an hour after this moment, so they stay in force for the whole test. The
        // same value starts the client's game data below.
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        const Json offers = Json::array({Json{{"id", 11}, {"discount", 30}, {"endTime", now + 3600}},
                                         Json{{"id", 18}, {"discount", 10}, {"endTime", now + 3600}}});
        // The option and profile files must be written before the server starts, because it is
        // handed their paths. The start profile has the same silver and experience as the client's
        // profile set further down; a difference would upset the price and level checks.
        folder.Write("options.json", Json{{"TanksData", {{"decorations", Decorations()}}},
                                          {"DiscountOfferItems", {{"DecorationOffers", offers}}}}
                                         .dump());
        folder.Write("data/start-profile.json", R"({"Silver": 1000, "Experience": 1500})");
        std::string error;
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without a server.
        ASSERT_TRUE(server.Start(
            {.optionsFile = folder.path() / "options.json", .dataDir = folder.path() / "data"}, error))
            << error;
        testing_support::ConnectToServer(container, server.Url(), server.Key(), folder.path());

        testing_support::StartGameData(now);
        std::vector<const DecorationsData*> sorted;
        for (const Json& record : Decorations()) {
            bool failed = false;
            // Each record goes through the client's own parser, which reports trouble through the
            // flag checked next. Offers are matched by id, so only 11 and 18 receive a discount.
            auto [entry, added] = GameData::decorationInfos->emplace(
                record["id"].get<int>(), DecorationsData(JsonPrefs(record.dump()), failed));
            ASSERT_FALSE(failed);
            for (const Json& offer : offers)
                if (offer["id"] == record["id"])
                    entry->second.SetDiscount(Halvo::DiscountInfo(JsonPrefs(offer.dump())));
        }
        // Pointers are gathered in a second pass, when every entry is in place and has its
        // discount, so no later insertion can disturb what they point to.
        for (const auto& [id, decoration] : GameData::decorationInfos.live())
            sorted.push_back(&decoration);
        std::stable_sort(
            sorted.begin(), sorted.end(),
            [](const DecorationsData* a, const DecorationsData* b) { return a->Position() < b->Position(); });
        GameData::decorationSortedByPosition = std::move(sorted);
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
            R"({"Silver": 1000, "Gold": 0, "Experience": 1500, "Tanks": {"1": {}}, "CurrentTank": 1})"));
        engine::GameObject::Create("Hangar")->AddComponent<HangarController>();
        // The callback holds a pointer to this fixture, which is why TearDown clears it.
        Settings::goToBank = [this](int32_t tab, bool, bool) { bankTabs.push_back(tab); };
        MakePager();
        MakeShop();
        // The subscriptions come after the hangar has finished starting, so events sent during the
        // start never reach the recorded lists.
        ASSERT_TRUE(testing_support::FinishHangarStart(t));
        Dispatcher::Subscribe(EventId::DecorationSelected,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  // The cast is unchecked: the handler relies on this event id
                                  // carrying an id and a flag. The DecorationBought handler relies
                                  // in the same way on a single number.
                                  const auto* shown = static_cast<EventInfo_IB*>(info);
                                  selected.emplace_back(shown->int1, shown->bool1);
                              }));
        Dispatcher::Subscribe(EventId::DecorationBought,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  bought.push_back(static_cast<EventInfo_I*>(info)->int1);
                              }));
    }
    void TearDown() override {
        // The bank callback and the event handlers all refer to the fixture, so they are dropped
        // before it is destroyed and cannot be called by the next test.
        Settings::goToBank = nullptr;
        Dispatcher::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
    }

    static void MakePager() {
        auto* object = engine::GameObject::Create("Pager");
        // The object stays inactive while its fields are filled and is switched on last, so the
        // component wakes with its pages in place. The shop and the cells built by hand below
        // follow the same order.
        object->SetActive(false);
        auto* pager = object->AddComponent<GUIPager>();
        for (const char* name : {"MainMenu", "FlagShop"}) {
            GUIPager::Page page;
            page.name = name;
            pager->pages.push_back(std::move(page));
        }
        object->SetActive(true);
    }
    // Builds the panel as FlagShop, Wrapper, Area, Content, with the toggle group beside the
    // wrapper. The wrapper starts switched off, and switching it on or off is what opens or closes
    // the shop.
    void MakeShop() {
        // Fields name their targets by path from the root Cell. The VIP mark and the frame start
        // switched on and the sticker switched off, so a test that finds them otherwise knows the
        // cell changed them. The bounds make a cell 120 wide, with its middle 60 from its edge, a
        // figure the scrolling test uses.
        cellTemplate = engine::Template::Parse("Cell", R"({"name": "Cell", "components": [
                {"type": "FlagWorkShopItemCellDR", "fields": {"toggle": "Cell", "saleSticker": "Cell/Sale",
                  "icoVipObject": "Cell/vip", "selectedFrame": "Cell/frame", "lockScript": "Cell/locked",
                  "lblLockUntilLevel": "Cell/locked/level"}},
                {"type": "ToggleButton"},
                {"type": "Layout", "fields": {"boundsMin": [-60, -45], "boundsMax": [60, 45]}}],
                "children": [{"name": "vip"}, {"name": "frame"},
                  {"name": "Sale", "components": [{"type": "SaleSticker", "fields": {
                     "sprSaleSticker": "Cell/Sale/sticker", "lblSaleText": "Cell/Sale/sticker/text",
                     "formatString": "-{0}%"}}],
                   "children": [{"name": "sticker", "active": false, "children": [
                     {"name": "text", "components": [{"type": "Label"}]}]}]},
                  {"name": "locked", "components": [{"type": "ActivatedUpDownButton"}],
                   "children": [{"name": "level", "components": [{"type": "Label"}]}]}]})");
        auto* object = engine::GameObject::Create("FlagShop");
        object->SetActive(false);
        shop = object->AddComponent<FlagWorkShopVehicleDR>();
        panel = engine::GameObject::Create("Wrapper", object->transform());
        panel->SetActive(false);
        shop->wrapper = panel->AddComponent<StateActiveChangeNotifier>();
        auto* area =
            engine::GameObject::Create("Area", panel->transform())->AddComponent<engine::ui::ScrollArea>();
        // Three cells take 360 before any spacing; the scrolling test narrows the window to 200 so
        // that the content overflows it.
        area->SetVisibleAreaLength(400);
        auto* content = engine::GameObject::Create("Content", area->transform())
                            ->AddComponent<engine::ui::LayoutContainer>();
        area->SetContentLayoutContainer(content);
        shop->scrollableArea = area;
        shop->toggleButtonGroup = engine::GameObject::Create("Group", object->transform())
                                      ->AddComponent<engine::ui::ToggleButtonGroup>();
        shop->shopItemCellPrefab = cellTemplate.get();
        shop->decorationsTarget = DecorationsData::DecorationsTarget::Tank;
        object->SetActive(true);
    }

    // The panel opened and its list filled.
    void Open() {
        // Switching the wrapper on only begins the fill. The cells and the first selection exist
        // after the ticks, so tests read them only afterwards.
        panel->SetActive(true);
        t.Tick(2);
    }
    // The id must be one the list holds at the moment, since the result of the search is used at
    // once.
    FlagWorkShopItemCellDR* Cell(int32_t id) const { return shop->Selectors()->find(id)->second.get(); }
    // Ticks until the saving flag clears, yielding each time so that the threads carrying the
    // answer can run. The bound keeps a lost answer from hanging the test: the result is then
    // false. Two more frames let the interface take in the answer.
    bool Answered() {
        for (long i = 0; i < 5'000'000 && HangarController::isWaitingForSaving; ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        t.Tick(2);
        return !HangarController::isWaitingForSaving;
    }
    void Buy() {
        shop->OnBuyClick([this] { ++locks; }, [this] { ++unlocks; });
    }
    // Looks at ship 1 only. Null means either that the ship has no record of decorations or that
    // this id is not in it; the default iterator is never compared, because the check of owned
    // comes first. Tests ask again after each request instead of keeping the pointer.
    const PurchasedDecoration* Owned(int32_t id) const {
        const auto* owned = decoration_shop_detail::OwnedByVehicle(1);
        const auto found = owned ? owned->find(id) : std::map<int32_t, PurchasedDecoration>::const_iterator();
        return owned && found != owned->end() ? &found->second : nullptr;
    }
};

TEST_F(DecorationShopTest, TheListHoldsTheShipsFlagsByPositionAndSelectsTheInstalledOneElseTheFirst) {
    Open();
    // Camouflage 17 has the lowest position, 0, yet is left out, so the list begins with 12 at
    // position 1, then 11 at 3 and 18 at 7. Nothing is installed, hence 12 is selected.
    EXPECT_EQ(shop->ItemsIdsList(), (std::vector<int32_t>{12, 11, 18}))
        << "no hidden, special, other ship's, crew or camouflage entry";
    EXPECT_EQ(Cell(12)->gameObject()->name(), "btnFlagItem_12");
    ASSERT_NE(shop->SelectedDecoration(), nullptr);
    EXPECT_EQ(shop->SelectedDecoration()->Id(), 12);
    EXPECT_EQ(selected, (std::vector<std::pair<int32_t, bool>>{{12, true}}));

    panel->SetActive(false);
    EXPECT_EQ(selected.back(), (std::pair<int32_t, bool>{12, false})) << "closing ends the preview";
    // Flag 14 is owned but not installed and 11 is installed, so the next opening tests listing
    // and selection separately: 14 joins at position 4, between 11 and 18, while the selection
    // moves to 11.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
        R"({"Tanks": {"1": {"ownedDecorations": [{"id": 14, "current": false}, {"id": 11, "current": true}]}}})"));
    Open();
    EXPECT_EQ(shop->ItemsIdsList(), (std::vector<int32_t>{12, 11, 14, 18}))
        << "an owned special flag is listed";
    EXPECT_EQ(shop->SelectedDecoration()->Id(), 11);

    // Changing ship while the panel is open refills the list. Flag 15, made for ship 9, comes in;
    // 14 drops out because ship 1 owns it, not ship 9. With nothing installed there, the selection
    // falls back to the first entry.
    EventInfo_I otherShip(9);
    Dispatcher::Send<EventId::VehicleSelected>(otherShip);
    t.Tick(2);
    EXPECT_EQ(shop->ItemsIdsList(), (std::vector<int32_t>{12, 11, 15, 18})) << "the list of ship 9";
    EXPECT_EQ(shop->SelectedDecoration()->Id(), 12);
}

TEST_F(DecorationShopTest, TheListGlidesToTheSelectedCellUntilThePlayerPressesIt) {
    shop->scrollableArea->SetVisibleAreaLength(200);
    Open();
    engine::ui::ScrollArea* area = shop->scrollableArea.get();
    const float content = area->ContentLength();
    ASSERT_GT(content, 200);
    // Starting from zero makes the first step simply the target times the share covered in one
    // frame.
    area->SetValue(0);
    shop->SelectItem(18);
    ASSERT_TRUE(shop->IsNeedToScroll());
    const engine::GameObject& last = *Cell(18)->gameObject();
    // The cell's middle lies at 60 plus its x; taking off half the window, 100, gives the wanted
    // offset, and dividing by the scrollable length makes it a value from 0 to 1. With content of
    // 360 and a cell at x 240 this is 200 / 160, clamped to 1, so an end cell cannot scroll the
    // list past its edge.
    const float target =
        engine::Mathf::Clamp01((60 + last.transform()->localPosition().x - 100) / (content - 200));
    EXPECT_FLOAT_EQ(shop->ScrollPosition(), target) << "the middle of the cell in the middle of the window";
    const float dt = static_cast<float>(t.frameSeconds());
    t.Tick();
    EXPECT_NEAR(area->Value(), target * dt * 6, 1e-4F) << "a sixth of a second's share of the way each frame";
    // Pressing the background hands the list to the player: the glide is cancelled outright, and
    // the ten frames that follow must not move it.
    area->PressBackground();
    EXPECT_FALSE(shop->IsNeedToScroll());
    const float stopped = area->Value();
    t.Tick(10);
    EXPECT_EQ(area->Value(), stopped) << "the player's press stopped it";
    area->ReleaseBackground();

    shop->SelectItem(12);
    // Each frame covers a share of the distance left, so the glide nears its target without
    // landing on it and has to end within a tolerance. With frames of 1/60 second a tenth is
    // covered each time, and a full length shrinks below 0.005 after 51 frames; 600 is a generous
    // bound that turns an endless glide into a failure.
    for (int frame = 0; frame < 600 && shop->IsNeedToScroll(); ++frame)
        t.Tick();
    EXPECT_FALSE(shop->IsNeedToScroll());
    EXPECT_LT(std::fabs(area->Value() - shop->ScrollPosition()), 0.005F) << "it ends close to the target";
}

TEST_F(DecorationShopTest, ACellShowsItsVipMarkSaleUnlessOwnedAndTheLevelItIsSoldFrom) {
    ProfileInfo::ApplyProfileChanges(
        core::JsonNode::parse(R"({"Tanks": {"1": {"ownedDecorations": [{"id": 11, "current": true}]}}})"));
    Open();
    EXPECT_TRUE(Cell(12)->icoVipObject->activeSelf());
    EXPECT_FALSE(Cell(11)->icoVipObject->activeSelf());
    EXPECT_FALSE(Cell(11)->saleSticker->sprSaleSticker->activeSelf()) << "owned, though on sale";
    // The text is filled in even for an owned flag; only the sticker's visibility depends on
    // ownership.
    EXPECT_EQ(Cell(11)->saleSticker->lblSaleText->text(), "-30%");
    EXPECT_TRUE(Cell(18)->saleSticker->sprSaleSticker->activeSelf());
    EXPECT_EQ(Cell(18)->saleSticker->lblSaleText->text(), "-10%");
    // Not activated is the locked look: 18 needs level 5 and the player has 4. Flag 11 names no
    // level and is therefore unlocked.
    EXPECT_FALSE(Cell(18)->lockScript->Activated());
    EXPECT_EQ(Cell(18)->lblLockUntilLevel->text(), "5");
    EXPECT_TRUE(Cell(11)->lockScript->Activated());
    EXPECT_TRUE(Cell(11)->selectedFrame->activeSelf()) << "the installed flag is selected";
    EXPECT_FALSE(Cell(12)->selectedFrame->activeSelf());
}

TEST_F(DecorationShopTest, TheOfferIsLockedByLevelBeforeTheSaleAndOwnershipDecidesLast) {
    // Works the offer out afresh at each call, so the same question can be put before and after
    // the profile changes.
    const auto offer = [](int32_t id) {
        return decoration_shop_detail::OfferFor(GameData::decorationInfos->at(id), 1);
    };
    EXPECT_EQ(offer(18), ActionBoxType::Inaccessible) << "discounted, but above the player's level";
    EXPECT_EQ(offer(11), ActionBoxType::Sale);
    // The player is not a VIP here, yet the VIP flag is still offered for sale; the VIP condition
    // is applied when the purchase is clicked.
    EXPECT_EQ(offer(12), ActionBoxType::Buy);
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
        R"({"Tanks": {"1": {"ownedDecorations": [{"id": 18, "current": false}, {"id": 11, "current": true}]}}})"));
    // Flag 18 is still above the player's level, but owning it outweighs the lock.
    EXPECT_EQ(offer(18), ActionBoxType::Install);
    EXPECT_EQ(offer(11), ActionBoxType::UnInstall);
}

TEST_F(DecorationShopTest, APurchaseIsTheServersAndWithoutTheMoneyOrVipNothingIsAsked) {
    Open();
    // Flag 12 meets two obstacles in turn. Without VIP the click ends there and does not open the
    // bank; as a VIP with 0 gold against a price of 50, the player is sent to the gold tab. The
    // single entry in bankTabs proves the first click added none.
    shop->SelectItem(12);
    Buy();
    EXPECT_EQ(locks, 0) << "VIP only";
    ProfileInfo::SetIsPlayerVIP(true);
    Buy();
    EXPECT_EQ(bankTabs, (std::vector<int32_t>{Settings::BANK_GOLD_TAB}));
    EXPECT_EQ(locks, 0);
    EXPECT_FALSE(HangarController::isWaitingForSaving);

    shop->SelectItem(11);
    Buy();
    // The flag is raised within the click itself, before any frame passes, and that is what lets
    // the second click be turned away.
    EXPECT_TRUE(HangarController::isWaitingForSaving);
    Buy();
    EXPECT_EQ(locks, 1) << "a second click while the purchase runs is ignored";
    ASSERT_TRUE(Answered());
    EXPECT_EQ(unlocks, 1);
    EXPECT_EQ(bought, (std::vector<int32_t>{11}));
    // 100 silver less 30 % is 70, and 1000 - 70 leaves 930. One charge also confirms that the
    // second click bought nothing.
    EXPECT_EQ(ProfileInfo::Silver(), 930) << "the discounted price";
    ASSERT_NE(Owned(11), nullptr);
    EXPECT_TRUE(Owned(11)->current) << "bought and put on";

    // A bought flag is already on, so it is taken off first and then put back. Both clicks act on
    // the selected flag, still 11, and work without callbacks.
    shop->OnUninstallClick(nullptr, nullptr);
    ASSERT_TRUE(Answered());
    EXPECT_FALSE(Owned(11)->current);
    shop->OnInstallClick(nullptr, nullptr);
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(Owned(11)->current);
}

// A purchase sounds nothing of its own; putting a decoration on and taking it off sound an installation.
TEST_F(DecorationShopTest, PuttingADecorationOnOrTakingItOffSoundsAnInstallation) {
    // Only the default sound is in the table, so whichever installation sound is asked for,
    // Default is heard.
    testing_support::HangarSoundTable sounds({UIHangarSoundEnum::Default});
    Open();
    shop->SelectItem(11);
    Buy();
    ASSERT_TRUE(Answered());
    // Checked before the other clicks, so a sound made by the purchase could not be mistaken for
    // one of theirs.
    EXPECT_EQ(sounds.Heard(), testing_support::Heard{});
    shop->OnUninstallClick(nullptr, nullptr);
    ASSERT_TRUE(Answered());
    shop->OnInstallClick(nullptr, nullptr);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(sounds.Heard(), (testing_support::Heard{"Default", "Default"}))
        << "the default stands in for a missing InstallVehicle";
}

TEST_F(DecorationShopTest, ClosingDuringAFillStopsItAndSendsNoPreview) {
    // No frame is ticked between opening and closing, so the fill is caught unfinished. The two
    // ticks after closing would have completed it in an open panel, which makes the absence of
    // events meaningful.
    panel->SetActive(true);
    EXPECT_TRUE(shop->IsFilling());
    panel->SetActive(false);
    t.Tick(2);
    EXPECT_TRUE(selected.empty());
    // With the panel closed there is no cell to select, so the id waits in ShowingItem. On opening
    // it takes precedence over the first entry, 12, and is then cleared to -1.
    shop->SelectItem(11);
    EXPECT_EQ(shop->ShowingItem(), 11) << "kept for the next opening";
    Open();
    EXPECT_EQ(shop->SelectedDecoration()->Id(), 11);
    EXPECT_EQ(shop->ShowingItem(), -1);
}

TEST_F(DecorationShopTest, TheCrewWorkshopsListTheirKindForCrewsAndPostTheCrewsRequests) {
    const std::vector<DecorationsData*> all = decoration_shop_detail::CatalogueByPosition();
    std::vector<int32_t> ids;
    for (const DecorationsData* decoration :
         decoration_shop_detail::OfKind(all, Type::Flag, DecorationsData::DecorationsTarget::Crew))
        ids.push_back(decoration->Id());
    EXPECT_EQ(ids, (std::vector<int32_t>{16}));
    // Attached to no object and never opened: only its paths and field name are asked for, and
    // these need no panel.
    CamoWorkShopCrew crewShop;
    EXPECT_EQ(crewShop.BuyDecorationPath(), "/shop/crew/decoration/buy");
    EXPECT_EQ(crewShop.InstallPath(), "/shop/crew/decoration/install");
    EXPECT_EQ(crewShop.UninstallPath(), "/shop/crew/decoration/uninstall");
    EXPECT_EQ(crewShop.TargetIdFieldName(), "crewId");
    EXPECT_EQ(shop->TargetIdFieldName(), "tankId");
    EXPECT_EQ(shop->BuyDecorationPath(), "/shop/tank/decoration/buy");
}

// The animal title's cell decides its own box: teasing for a target the player does not own.
TEST_F(DecorationShopTest, AnAnimalTitleCellOffersWhatItsTargetMayDoWithTheDecoration) {
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({
        "Tanks": {"1": {"ownedDecorations": [{"id": 11, "current": true}, {"id": 12, "current": false}]}}})"));
    // Ownership is recorded per target: ship 1 has flags 11 and 12, crew 3 has flag 16. Ship 2 and
    // crew 4 are not the player's, so the same flags are offered to them for sale.
    ProfileInfo::crewUpgrades = CrewUpgrades::GetCrewUpgradesDictFromJson(core::JsonNode::parse(R"({
        "3": {"crewId": 3, "level": 1, "awaitedLevel": 0, "levelUpTime": 0,
              "ownedDecorations": [{"id": 16, "current": true}]}})"));
    using Target = DecorationsData::DecorationsTarget;
    struct Case {
        int32_t decoration;
        Target target;
        int32_t targetId;
        ActionBoxType offered;
    };
    // Ship 1 owning flag 11 does not count for ship 2, which sees the sale instead. With the
    // target kind None nothing is offered, even though crew 3 owns flag 16.
    for (const Case& c :
         {Case{11, Target::Tank, 1, ActionBoxType::UnInstall},
          Case{12, Target::Tank, 1, ActionBoxType::Install},
          Case{11, Target::Tank, 2, ActionBoxType::Sale},  // not the player's ship: teasing
          Case{12, Target::Tank, 2, ActionBoxType::Buy},
          Case{18, Target::Tank, 1, ActionBoxType::Inaccessible},
          Case{16, Target::Crew, 3, ActionBoxType::UnInstall}, Case{16, Target::Crew, 4, ActionBoxType::Buy},
          Case{16, Target::None, 3, ActionBoxType::None}}) {
        auto* object = engine::GameObject::Create("Cell");
        object->SetActive(false);
        auto* cell = object->AddComponent<FlagWorkShopItemCellBQ>();
        auto* box = engine::GameObject::Create("Box", object->transform())->AddComponent<ActionBoxItemBQ>();
        // The box is the only part connected; picture, sticker, VIP mark and lock stay empty, so
        // the cell has to update itself without them.
        cell->actionBoxItemBQ = box;
        object->SetActive(true);
        // std::any remembers the exact type put in, and reading it as another pointer type fails
        // even between related classes. The cast to EntityData* therefore has to match the type
        // the cell reads.
        cell->Init({std::any(static_cast<EntityData*>(&GameData::decorationInfos->at(c.decoration))),
                    std::any(c.targetId), std::any(c.target)});
        cell->UpdateElements();
        EXPECT_EQ(box->CurType(), c.offered) << c.decoration << " for " << c.targetId;
        EXPECT_EQ(box->TargetId(), c.targetId);
        EXPECT_EQ(object->name(), "btnFlagItem_" + std::to_string(c.decoration));
    }
}

TEST_F(DecorationShopTest, ThePagesBadgeTellsTheBestDiscountOfItsKindThatTheShipDoesNotOwn) {
    auto* object = engine::GameObject::Create("DecorationsPage");
    object->SetActive(false);
    auto* page = object->AddComponent<DecorationsPage>();
    std::vector<SaleSticker*> stickers;
    // The order of this list fixes the indexes used below: 0 is the bodykit sticker, 1 the flag
    // sticker.
    for (engine::Ref<SaleSticker>* field : {&page->bodykitSticker, &page->flagSticker}) {
        auto* holder = engine::GameObject::Create("Sticker", object->transform());
        auto* sticker = holder->AddComponent<SaleSticker>();
        sticker->sprSaleSticker = engine::GameObject::Create("sticker", holder->transform());
        sticker->lblSaleText = engine::GameObject::Create("text", sticker->sprSaleSticker->transform())
                                   ->AddComponent<engine::ui::Label>();
        sticker->formatString = "-{0}%";
        *field = sticker;
        stickers.push_back(sticker);
    }
    auto* vip = engine::GameObject::Create("vip", object->transform());
    page->vipObjects = {vip};
    object->SetActive(true);
    page->Show();
    // Of the eight records only camouflage 17 is missing: hidden, special, crew and other ships'
    // flags are counted too.
    EXPECT_EQ(page->Flags().size(), 7U) << "flags of every target kind";
    EXPECT_FALSE(stickers[0]->sprSaleSticker->activeSelf()) << "no camouflage on sale";
    EXPECT_TRUE(stickers[1]->sprSaleSticker->activeSelf());
    EXPECT_EQ(stickers[1]->lblSaleText->text(), "-30%");
    EXPECT_FALSE(vip->activeSelf());

    ProfileInfo::ApplyProfileChanges(
        core::JsonNode::parse(R"({"Tanks": {"1": {"ownedDecorations": [{"id": 11, "current": true}]}}})"));
    ProfileInfo::SetIsPlayerVIP(true);
    // The badges are worked out when the page is shown, so it is shown again after the change.
    // With 11 owned, the 30 % offer drops out and the 10 % on flag 18 is the best left, although
    // that flag is still locked by level.
    page->Show();
    EXPECT_EQ(stickers[1]->lblSaleText->text(), "-10%") << "the owned flag no longer counts";
    EXPECT_TRUE(vip->activeSelf());
}

}  // namespace
