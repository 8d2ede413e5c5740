/*
 * Runs both rental shops end to end: presses on the action box go through the dispatcher, become
 * HTTP requests to a game server started in the test, and the answers change the client's profile,
 * which the assertions then read. The fixture loads one catalogue into server and client, with
 * camouflage 8 on the client alone, and builds shops, pager and panel by hand. Dispatcher,
 * profile, game data and the hangar's busy flag are global state, so set-up and tear-down reset
 * what outlives a test. Catalogue and profile must be loaded before the hangar starts, because
 * filling a strip already selects a kit. After a press that sends a request, a test has to pump
 * frames until the answer is in.
 */
#include "game/hangar/BodyKitShop.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/rooms/Value.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/BodykitPanels.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarForTests.h"
#include "game/net/HttpManager.h"
#include "game/net/ServerClientTestSupport.h"
#include "game/services/AnalyticsTestSupport.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Indicator.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"
#include "game/ui/SaleSticker.h"
#include "game/ui/Settings.h"
#include "game/ui/UpDownButtons.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using Json = nlohmann::ordered_json;

// Vehicle 1 is of group 2. Camouflages: 2 first by position for 300 silver in group 2; 3 needs level 10;
// 5 hidden; 7 for 10 gold at 20 % off; 9 coming soon (and locked); 8 the client lists but the server's
// catalogue lacks.
Json Patterns() {
    // A kit's price is taken from pricesToGroups by the vehicle's group, counted from one: for
    // group 2, kit 2 costs the second entry, 300 silver, not 10. The two entries of kits 2 and 7
    // differ so that reading the wrong one changes the money left.
    return Json::parse(R"([
        {"id": 7, "position": 3, "lifetime": 24, "pricesToGroups": [{"currency": "Gold", "value": 1},
                                                                     {"currency": "Gold", "value": 10}]},
        {"id": 2, "position": 1, "lifetime": 2, "armorGain": 0.05, "description": "camo_two",
         "pricesToGroups": [{"currency": "Silver", "value": 10}, {"currency": "Silver", "value": 300}]},
        {"id": 5, "position": 0, "hidden": 1, "pricesToGroups": [{"currency": "Silver", "value": 1},
                                                                 {"currency": "Silver", "value": 1}]},
        {"id": 3, "position": 2, "availabilityLevel": 10,
         "pricesToGroups": [{"currency": "Silver", "value": 1}, {"currency": "Silver", "value": 1}]},
        {"id": 9, "position": 5, "comingSoon": 1, "availabilityLevel": 10,
         "pricesToGroups": [{"currency": "Silver", "value": 1}, {"currency": "Silver", "value": 1}]}])");
}

// Kit 8 is affordable, unlocked and not hidden, so a press on it passes the shop's own checks and
// reaches the server, which then has to refuse it. Its position 4 puts it between 7 and 9 in the
// strip.
Json ClientPatterns() {
    Json patterns = Patterns();
    patterns.push_back(Json::parse(R"({"id": 8, "position": 4, "lifetime": 1,
        "pricesToGroups": [{"currency": "Silver", "value": 1}, {"currency": "Silver", "value": 1}]})"));
    return patterns;
}

// The group 2 price is 50 silver, the group 1 price 1. A player with 10 silver is therefore short
// of money only if the right group is read.
Json Decals() {
    return Json::parse(R"([{"id": 4, "position": 1, "lifetime": 1,
        "pricesToGroups": [{"currency": "Silver", "value": 1}, {"currency": "Silver", "value": 50}]}])");
}

// Collects the int payload of every announcement of the event.
void Collect(EventId id, std::vector<int32_t>& into) {
    // The handler keeps a reference to the vector, so the vector must outlive the subscription;
    // the fixture's vectors do, as TearDown resets the dispatcher first. The cast is unchecked:
    // use this only for events that carry an EventInfo_I.
    Dispatcher::Subscribe(id, Dispatcher::EventSubscribeHandler([&into](EventId, EventInfo* info) {
                              into.push_back(static_cast<EventInfo_I*>(info)->int1);
                          }));
}

// A hangar with both rental shops on their pages and the main menu's panels, against the stand-in server
// whose catalogue is the shops' (but for camouflage 8); the player is the server's fresh one (5000 silver,
// vehicle 1).
class BodyKitShopTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder{"bodykit-shop"};
    gameserver::LocalServer server;
    engine::di::Container container;
    // Must be declared before deviceScope, which refers to it: members are built in this order and
    // destroyed in reverse.
    engine::ClientStates device;
    engine::ClientStatesScope deviceScope{device};
    // The shops hold their cell prefab as a raw pointer into these templates, so the fixture keeps
    // them for the whole test.
    std::unique_ptr<engine::Template> patternCell;
    std::unique_ptr<engine::Template> decalCell;
    PatternShop* shop = nullptr;
    DecalShop* decals = nullptr;
    PatternPanel* panel = nullptr;
    // Tabs asked of Settings::goToBank, in order; an entry means that a press ended at the bank
    // instead of in a request.
    std::vector<int32_t> bankTabs;
    // Ids announced by PatternSelected, including the selection made while the strip is filled.
    std::vector<int32_t> selected;
    std::vector<int32_t> bought;
    // How often the lock and unlock actions handed over with a press have run. A press the shop
    // turns down moves neither.
    int locks = 0;
    int unlocks = 0;

    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        // The offer ends an hour after this moment, so the discount on kit 7 holds for the whole
        // test.
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        const Json offers{
            {"PatternOffers", Json::array({Json{{"id", 7}, {"discount", 20}, {"endTime", now + 3600}}})}};
        // The server computes its charge from its own catalogue and offers, so both sides get the
        // same data; otherwise the price shown and the price charged would differ.
        folder.Write("options.json", Json{{"TanksData",
                                           {{"tanks", Json::array({Json{{"id", 1}, {"tankGroup", 2}}})},
                                            {"patterns", Patterns()},
                                            {"decals", Decals()}}},
                                          {"DiscountOfferItems", offers}}
                                         .dump());
        // Gold for the discounted kit; the client's own view starts without it.
        std::filesystem::create_directories(folder.path() / "data");
        // The temporary stream closes at the end of this statement, so the profile is complete on
        // disk before the server starts on this folder.
        std::ofstream(folder.path() / "data" / gameserver::GameServer::startProfileFileName)
            << R"({"Gold": 20})";
        std::string error;
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(server.Start(
            {.optionsFile = folder.path() / "options.json", .dataDir = folder.path() / "data"}, error))
            << error;
        testing_support::ConnectToServer(container, server.Url(), server.Key(), folder.path());

        testing_support::StartGameData(now);
        // Repeats the group given to the server's vehicle in options.json; the client picks its
        // prices by this one.
        GameData::vehicleInfos->emplace(1, VehicleInfo(JsonPrefs(R"({"id": 1, "tankGroup": 2})")));
        core::JsonNode tanksData =
            core::JsonNode::parse(Json{{"patterns", ClientPatterns()}, {"decals", Decals()}}.dump());
        const JsonPrefs options(Json{{"DiscountOfferItems", offers}}.dump());
        GameData::LoadPatternInfos(tanksData, options);
        GameData::LoadDecalInfos(tanksData, options);
        // The sorted list points into patternInfos, so it can be built only once the map is
        // filled, and the map must not be reloaded afterwards.
        std::vector<const PatternData*> sorted;
        for (const auto& [id, kit] : GameData::patternInfos)
            sorted.push_back(&kit);
        std::stable_sort(sorted.begin(), sorted.end(), [](const PatternData* a, const PatternData* b) {
            return a->Position() < b->Position();
        });
        GameData::patternsSortedByPosition = std::move(sorted);
        // The client starts with no gold although the server's profile holds 20. Tests that rent
        // kit 7 first raise the client's gold, while the others use the gap to be sent to the
        // bank.
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
            R"({"Silver": 5000, "Gold": 0, "Experience": 0, "Tanks": {"1": {}}, "CurrentTank": 1})"));
        engine::GameObject::Create("Hangar")->AddComponent<HangarController>();

        // Records the tab instead of opening a bank. The lambda captures the fixture, which is why
        // TearDown clears the hook.
        Settings::goToBank = [this](int32_t tab, bool, bool) { bankTabs.push_back(tab); };
        MakeMessageBox();
        MakePager();
        shop = MakeShop<PatternShop>(patternCell, "PatternShopItemCell");
        decals = MakeShop<DecalShop>(decalCell, "DecalShopItemCell");
        MakePanel();
        // Subscribed before the hangar's start is finished, since the first fill selects a kit and
        // that announcement is checked too.
        Collect(EventId::PatternSelected, selected);
        ASSERT_TRUE(testing_support::FinishHangarStart(t));
        Collect(EventId::CamouflageBought, bought);
    }
    void TearDown() override {
        Settings::goToBank = nullptr;
        Dispatcher::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
    }

    static void MakeMessageBox() { testing_support::MakeMessageBox(); }
    static void MakePager() {
        auto* object = engine::GameObject::Create("Pager");
        // The object stays inactive until its pages are in place, so the pager comes alive with
        // the full list. The shops and the panel are wired in the same way.
        object->SetActive(false);
        auto* pager = object->AddComponent<GUIPager>();
        for (const char* name : {"MainMenu", PatternShop::PAGE_NAME, DecalShop::PAGE_NAME}) {
            GUIPager::Page page;
            page.name = name;
            pager->pages.push_back(std::move(page));
        }
        object->SetActive(true);
    }
    // Builds the least a shop needs: a cell template, a scroll area with its content container,
    // and a toggle group. The caller's pointer takes ownership of the template, so it has to live
    // as long as the shop.
    template <class Shop>
    static Shop* MakeShop(std::unique_ptr<engine::Template>& cell, const std::string& cellType) {
        // The raw string is interrupted only to insert the cell's type. Field values such as
        // "Cell/Sale/sticker" are paths to the children declared below, so a renamed child needs
        // its path changed as well. The sticker starts inactive, so a visible one means that the
        // cell switched it on.
        cell = engine::Template::Parse("Cell", R"({"name": "Cell", "components": [
                {"type": ")" + cellType + R"(", "fields": {"toggle": "Cell", "saleSticker": "Cell/Sale",
                  "lockScript": "Cell/locked", "icoVipObject": "Cell/vip", "lblLockedUntilLevel": "Cell/level",
                  "sprImage": "Cell/icon", "descriptionLabels": ["Cell/name"]}},
                {"type": "ToggleButton"},
                {"type": "Layout", "fields": {"boundsMin": [-60, -45], "boundsMax": [60, 45]}}],
                "children": [
                  {"name": "Sale", "components": [{"type": "SaleSticker", "fields": {
                    "sprSaleSticker": "Cell/Sale/sticker", "lblSaleText": "Cell/Sale/sticker/text",
                    "formatString": "-{0}%"}}],
                   "children": [{"name": "sticker", "active": false,
                                 "children": [{"name": "text", "components": [{"type": "Label"}]}]}]},
                  {"name": "locked", "components": [{"type": "ActivatedUpDownButton"}]},
                  {"name": "vip"}, {"name": "level", "components": [{"type": "Label"}]},
                  {"name": "icon", "components": [{"type": "Sprite"}]},
                  {"name": "name", "components": [{"type": "Label"}]}]})");
        engine::GameObject* object = engine::GameObject::Create(std::string(Shop::PAGE_NAME));
        object->SetActive(false);
        Shop* made = object->AddComponent<Shop>();
        auto* area =
            engine::GameObject::Create("Area", object->transform())->AddComponent<engine::ui::ScrollArea>();
        area->SetVisibleAreaLength(400);
        area->SetContentLayoutContainer(engine::GameObject::Create("Content", area->transform())
                                            ->AddComponent<engine::ui::LayoutContainer>());
        made->scrollableArea = area;
        made->toggleButtonGroup = engine::GameObject::Create("Group", object->transform())
                                      ->AddComponent<engine::ui::ToggleButtonGroup>();
        made->shopItemCellPrefab = cell.get();
        object->SetActive(true);
        return made;
    }
    void MakePanel() {
        auto* object = engine::GameObject::Create("PatternPanel");
        object->SetActive(false);
        object->AddComponent<engine::ui::Button>();
        panel = object->AddComponent<PatternPanel>();
        panel->spriteBase =
            engine::GameObject::Create("icon", object->transform())->AddComponent<engine::ui::Sprite>();
        auto* badge = engine::GameObject::Create("indicator", object->transform())->AddComponent<Indicator>();
        badge->lblValue =
            engine::GameObject::Create("value", badge->transform())->AddComponent<engine::ui::Label>();
        panel->indicator = badge;
        object->SetActive(true);
    }

    // A shop acts on presses only while its own page is open, so a test that presses must come
    // through here first.
    static void GoTo(const std::string& page) { GUIPager::SetActivePage(page, true, -1); }
    // The lookup is not checked: the id must have a cell, which hidden kit 5 has not.
    PatternShopItemCell* Cell(int32_t id) const { return shop->Selectors()->find(id)->second.get(); }
    const PatternData& Kit(int32_t id) const { return GameData::patternInfos->find(id)->second; }
    // Computed afresh from the catalogue and the profile, so it follows a profile change without
    // any redraw of the action box.
    ActionBoxType Offered(int32_t id) const { return shop->ActionBoxTypeFor(Kit(id)); }
    // A press on the action box as its button announces it.
    void Press(ActionBoxType type) {
        // The payload keeps the order ReadClick expects: type, lock, unlock. Both shops are
        // subscribed and receive the press, but only the one whose page is open acts on it. The
        // type is passed as given, whatever the shop would offer at that moment.
        EventInfo_U info(engine::rooms::Array{
            engine::rooms::Value(static_cast<int32_t>(type)),
            engine::rooms::Value::Custom(1, ActionBoxModule::ButtonAction([this] { ++locks; })),
            engine::rooms::Value::Custom(1, ActionBoxModule::ButtonAction([this] { ++unlocks; }))});
        Dispatcher::Send<EventId::ActionBoxButtonClicked>(info);
    }
    // Frames until the request under way has been answered; transfers need real time.
    bool Answered() {
        // The bound turns an answer that does not come into a failed assertion instead of an
        // endless loop. When no request is under way the loop is skipped and the result is true,
        // so tests may also call this after a press that asks nothing.
        for (long i = 0; i < 5'000'000 && HangarController::isWaitingForSaving; ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        t.Tick(2);
        return !HangarController::isWaitingForSaving;
    }
    static const VehicleUpgrades& Vehicle() { return *ProfileInfo::InstalledVehicleUpgrades(); }
    // Reads what the server has stored, independent of the client's copy in ProfileInfo. Only one
    // client connects in a test, so the first device is the player's; with none stored the result
    // is a null value.
    Json StoredVehicle() const {
        const std::vector<std::string> devices = server.Server()->StoredDevices();
        return devices.empty() ? Json()
                               : (*server.Server()->StoredProfile(devices.front()))["data"]["Tanks"]["1"];
    }
};

TEST_F(BodyKitShopTest, TheStripListsTheShownKitsByPositionAndSelectsTheFirst) {
    // Positions 1 to 5 belong to kits 2, 3, 7, 8 and 9, while the catalogue's array runs 7, 2, 5,
    // 3, 9, so the array's order would not pass. Locked and coming-soon kits keep their cells.
    EXPECT_EQ(shop->ItemsIdsList(), (std::vector<int32_t>{2, 3, 7, 8, 9})) << "hidden 5 gets no cell";
    EXPECT_EQ(decals->ItemsIdsList(), (std::vector<int32_t>{4}));
    EXPECT_EQ(shop->SelectedKit()->Id(), 2);
    EXPECT_EQ(selected, (std::vector<int32_t>{2})) << "the fill selects the first kit for the preview";
    EXPECT_EQ(Cell(7)->gameObject()->name(), "btnBodykit_7");
    // Compares addresses: the cell refers to the catalogue's own kit and holds no copy.
    EXPECT_EQ(Cell(2)->Bodykit(), &Kit(2));
    EXPECT_EQ(Cell(2)->descriptionLabels[0]->text(), "camo_two");
}

TEST_F(BodyKitShopTest, TheActionBoxFollowsTheFirstMatchingCondition) {
    // A deathTime of 1e12 lies far in the future, so none of these rentals runs out. Kit 9
    // satisfies several conditions at once, which makes the order in which they are tried visible.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Tanks": {"1": {"camouflageId": 9,
        "ownedCamouflages": [{"id": 9, "lifetime": 1, "deathTime": 1e12}, {"id": 2, "lifetime": 1, "deathTime": 1e12},
                             {"id": 7, "lifetime": 1, "deathTime": 1e12}]}}})"));
    EXPECT_EQ(Offered(9), ActionBoxType::ComingSoon) << "even when locked, rented and installed";
    EXPECT_EQ(Offered(3), ActionBoxType::Inaccessible);
    EXPECT_EQ(Offered(2), ActionBoxType::Rented);
    EXPECT_EQ(Offered(7), ActionBoxType::Rented) << "a rented kit shows no sale";
    EXPECT_EQ(Offered(8), ActionBoxType::Rent);
    // The new list replaces the old one instead of adding to it. Kit 7 is thereby no longer rented
    // and its sale shows again, while kit 2, now installed, moves from Rented to Renting.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Tanks": {"1": {"camouflageId": 2,
        "ownedCamouflages": [{"id": 2, "lifetime": 1, "deathTime": 1e12}]}}})"));
    EXPECT_EQ(Offered(2), ActionBoxType::Renting);
    EXPECT_EQ(Offered(7), ActionBoxType::RentSale);
}

TEST_F(BodyKitShopTest, ACellShowsItsLockVipMarkAndASaleOnlyWhileTheShipDoesNotRentTheKit) {
    const auto sticker = [this](int32_t id) { return Cell(id)->saleSticker->sprSaleSticker->activeSelf(); };
    EXPECT_TRUE(sticker(7));
    EXPECT_EQ(Cell(7)->saleSticker->lblSaleText->text(), "-20%");
    EXPECT_FALSE(sticker(2));
    // Activated stands for the unlocked state here: it is false for kit 3, which needs level 10,
    // and true for kit 2, which has no level condition.
    EXPECT_FALSE(Cell(3)->lockScript->Activated());
    EXPECT_EQ(Cell(3)->lblLockedUntilLevel->text(), "10");
    EXPECT_TRUE(Cell(2)->lockScript->Activated());
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
        R"({"Tanks": {"1": {"ownedCamouflages": [{"id": 7, "lifetime": 1, "deathTime": 1e12}]}}})"));
    // The profile was changed directly, so the test redraws the cell itself before looking at the
    // sticker.
    Cell(7)->UpdateElements();
    EXPECT_FALSE(sticker(7));
}

// The shop changes nothing itself: the rental, the installed kit and the money are the server's answer.
TEST_F(BodyKitShopTest, ARentalIsTheServersAndTheRentedKitIsThenInstalledOnItsWord) {
    GoTo(PatternShop::PAGE_NAME);
    shop->SelectItem(2);
    Press(ActionBoxType::Rent);
    // The flag is raised inside the press itself, before any frame runs; that is what makes the
    // second press below fall through.
    EXPECT_TRUE(HangarController::isWaitingForSaving);
    Press(ActionBoxType::Rent);
    EXPECT_EQ(locks, 1) << "a second press while the rental runs is ignored";
    ASSERT_TRUE(Answered());
    EXPECT_EQ(unlocks, 1);
    EXPECT_EQ(bought, (std::vector<int32_t>{2}));
    EXPECT_EQ(ProfileInfo::Silver(), 4700) << "the price of group 2";
    const PurchasedPattern* rental = shop->GetOwned(2);
    ASSERT_NE(rental, nullptr);
    // The kit's lifetime of 2 counts hours, hence 7200 seconds; the tolerance of 5 covers the time
    // the request took.
    EXPECT_NEAR(rental->RemainingTimeInSecondsFloat(), 7200, 5);
    EXPECT_EQ(Offered(2), ActionBoxType::Rented);

    // The same box type now leads to an installation, because kit 2 is rented but not yet
    // installed.
    Press(ActionBoxType::Rented);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(shop->InstalledBodykitId(), 2);
    EXPECT_EQ(Offered(2), ActionBoxType::Renting);
    // The client's id alone would not show that the server took the installation, so its stored
    // profile is checked as well.
    EXPECT_EQ(StoredVehicle()["camouflageId"], 2);
    EXPECT_EQ(panel->currentId, 2) << "the profile's refresh shows the kit on the panel";
    EXPECT_TRUE(panel->spriteBase->gameObject()->activeSelf());

    // The shop compares the kit with the installed one before it runs the lock action, so the
    // count stays at 2: one for the rental and one for the installation.
    Press(ActionBoxType::Rented);
    EXPECT_FALSE(HangarController::isWaitingForSaving) << "the installed kit is not installed again";
    EXPECT_EQ(locks, 2);
}

TEST_F(BodyKitShopTest, ADiscountedKitIsChargedItsDiscountedPriceAndLosesItsSticker) {
    // The shop checks the client's gold before it asks the server, so without this the press would
    // end at the bank. The amount matches the server's profile, from which 20 - 8 leaves 12.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Gold": 20})"));
    GoTo(PatternShop::PAGE_NAME);
    shop->SelectItem(7);
    ASSERT_EQ(Offered(7), ActionBoxType::RentSale);
    Press(ActionBoxType::RentSale);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(bought, (std::vector<int32_t>{7}));
    EXPECT_EQ(ProfileInfo::Gold(), 12) << "10 gold less 20 %";
    // The discount itself is still running; OnRentSuccess hides the sticker on the selected cell.
    EXPECT_FALSE(Cell(7)->saleSticker->sprSaleSticker->activeSelf());
    EXPECT_EQ(Offered(7), ActionBoxType::Rented);
}

TEST_F(BodyKitShopTest, APressOutsideThePageOrWithoutTheMoneyAsksNothing) {
    // A kit can be selected while the page is closed, so the press fails on the page check and not
    // for lack of a selection.
    shop->SelectItem(2);
    Press(ActionBoxType::Rent);
    EXPECT_FALSE(HangarController::isWaitingForSaving) << "the page is not open";
    GoTo(PatternShop::PAGE_NAME);
    // The client knows of 0 gold and needs 8. Its own view decides, even though the server's
    // profile would cover the price.
    shop->SelectItem(7);
    Press(ActionBoxType::RentSale);
    EXPECT_EQ(bankTabs, (std::vector<int32_t>{Settings::BANK_GOLD_TAB})) << "8 gold after the discount";
    EXPECT_FALSE(HangarController::isWaitingForSaving);
    EXPECT_EQ(locks, 0);
}

// A rental is recorded at the price charged for the ship's group once the server has it; a kit out of reach
// is reported with the ship and then with the level, by the shop of its kind.
TEST_F(BodyKitShopTest, RentalsAndKitsOutOfReachAreReportedByTheShopOfTheirKind) {
    using analytics::testing::AnalyticsListener;
    AnalyticsListener listener;
    // The records spell out the level, so it is fixed here. Level 6 is still below the 10 that
    // kits 3 and 9 need.
    analytics::testing::SetPlayerLevel(6);
    struct Case {
        const char* what;
        const char* page;
        const char* profile;
        int32_t kit;
        ActionBoxType press;
        std::vector<std::string> records;
    };
    // The money in each profile decides the path: 5000 silver covers 300, whereas 0 gold is short
    // of 8 and 10 silver is short of 50. The last case can pay but gets no record, because a
    // purchase is reported only after the server's success.
    const Case cases[] = {
        {"a camouflage rented at its group's price",
         PatternShop::PAGE_NAME,
         R"({"Silver": 5000})",
         2,
         ActionBoxType::Rent,
         {R"(mobile Buying {"In Game":{"Camouflage":{"Camouflage ID 2":["Level 6"]}}})",
          "buy 2|Camouflage|1|300|Silver"}},
        {"a discounted camouflage out of reach",
         PatternShop::PAGE_NAME,
         R"({"Gold": 0})",
         7,
         ActionBoxType::RentSale,
         {"Camouflage Buying |Not Enough Money Camouflage ID 7|Vehicle ID 1|0",
          "Camouflage Buying |Not Enough Money Camouflage ID 7|Player Level 6|0"}},
        {"a decal out of reach",
         DecalShop::PAGE_NAME,
         R"({"Silver": 10})",
         4,
         ActionBoxType::Rent,
         {"Sticker Buying |Not Enough Money Sticker ID 4|Vehicle ID 1|0",
          "Sticker Buying |Not Enough Money Sticker ID 4|Player Level 6|0"}},
        {"a rental the server refuses",
         PatternShop::PAGE_NAME,
         R"({"Silver": 5000})",
         8,
         ActionBoxType::Rent,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(c.profile));
        GoTo(c.page);
        if (std::string(c.page) == PatternShop::PAGE_NAME)
            shop->SelectItem(c.kit);
        else
            decals->SelectItem(c.kit);
        // Cleared after the page change and the selection, so that only what the press reports is
        // compared.
        AnalyticsListener::Clear();
        Press(c.press);
        // For the kits out of reach no request was sent and this returns true at once; their
        // records were made during the press.
        ASSERT_TRUE(Answered());
        EXPECT_EQ(AnalyticsListener::Records(), c.records);
    }
}

TEST_F(BodyKitShopTest, ARefusedRentalShowsTheServersWordAndLeavesTheProfileAsItWas) {
    GoTo(PatternShop::PAGE_NAME);
    // The client lists this kit for 1 silver, so nothing before the server stops the rental.
    shop->SelectItem(8);
    Press(ActionBoxType::Rent);
    ASSERT_TRUE(Answered());
    // The unlock action runs on failure too; otherwise the action box would stay locked after a
    // refusal.
    EXPECT_EQ(unlocks, 1);
    EXPECT_TRUE(MessageBox::IsShown());
    EXPECT_TRUE(bought.empty());
    EXPECT_EQ(shop->GetOwned(8), nullptr);
    EXPECT_EQ(ProfileInfo::Silver(), 5000);
}

TEST_F(BodyKitShopTest, ReopeningThePageSelectsTheKitLeftAndANewSelectionIsAnnounced) {
    GoTo(PatternShop::PAGE_NAME);
    shop->SelectItem(7);
    GoTo("MainMenu");
    // A selection made while the page is closed must not replace the kit remembered from when it
    // was open, so 7 is expected below and not 3.
    shop->SelectItem(3);
    selected.clear();
    GoTo(PatternShop::PAGE_NAME);
    EXPECT_EQ(shop->SelectedKit()->Id(), 7);
    EXPECT_EQ(selected, (std::vector<int32_t>{7}));
    // The selection made on opening uses the flag up. Were it left set, the player's next
    // selection would be silent.
    EXPECT_FALSE(shop->justOpened);
}

// A selection sounds the shop's kind, else the shop's own clip of the hangar; a rental and an installation
// sound the kit's install kind.
TEST_F(BodyKitShopTest, EachShopSoundsItsSelectionAndItsRentalAndInstallationTheirKind) {
    using Sound = UIHangarSoundEnum;
    using testing_support::Heard;
    // The controller gets only a raw pointer, so this local keeps the clip alive for the rest of
    // the test.
    const auto ownPattern = testing_support::ShortClip("OwnPatternSelect");
    HangarController::Instance()->patternSelectSound = ownPattern.get();
    // The table has no sound for selecting a camouflage, which forces the fallback to the hangar's
    // patternSelectSound; decals have theirs and need no fallback.
    testing_support::HangarSoundTable sounds({Sound::SelectDecal, Sound::InstallPattern});
    GoTo(PatternShop::PAGE_NAME);
    EXPECT_EQ(sounds.Heard(), Heard{}) << "the selection that opening the page makes is silent";
    shop->SelectItem(2);
    // Each reading covers only the sounds since the previous one, so the order of presses and
    // readings matters.
    EXPECT_EQ(sounds.Heard(), Heard{"OwnPatternSelect"});
    Press(ActionBoxType::Rent);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(sounds.Heard(), Heard{"InstallPattern"});
    Press(ActionBoxType::Rented);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(sounds.Heard(), Heard{"InstallPattern"});
    GoTo(DecalShop::PAGE_NAME);
    // The strip holds a single decal, already selected by the opening; choosing it again still
    // sounds.
    decals->SelectItem(decals->ItemsIdsList().back());
    EXPECT_EQ(sounds.Heard(), Heard{"SelectDecal"});
}

TEST_F(BodyKitShopTest, AnAnswerAfterTheHangarIsGoneOnlyReleasesTheBusyFlag) {
    GoTo(PatternShop::PAGE_NAME);
    shop->SelectItem(2);
    Press(ActionBoxType::Rent);
    // Destroyed at once, while the request is still out, so that the answer finds no hangar.
    engine::Object::DestroyImmediate(HangarController::Instance()->gameObject());
    // The busy flag is static and can still be read without a controller; the wait ends only
    // because the late answer clears it.
    ASSERT_TRUE(Answered());
    // Neither callback runs without a hangar, so the unlock action that belongs to the press is
    // dropped too.
    EXPECT_EQ(unlocks, 0);
    EXPECT_TRUE(bought.empty());
}

// A rental that has run out stays in the profile until the expiry removes it: then the panel falls back to
// "!" and the shop offers the kit for rent again.
TEST_F(BodyKitShopTest, AnExpiredRentalLeavesThePanelAndTheShopOffersTheKitAgain) {
    // The rental's end is set from the game's own clock, one second ahead, so the two seconds
    // ticked below pass it.
    const double now = GameData::CurrentTimeStamp();
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(Json{
        {"Tanks",
         {{"1",
           {{"camouflageId", 2},
            {"ownedCamouflages", Json::array({Json{{"id", 2}, {"lifetime", 1}, {"deathTime", now + 1}}})}}}}}}
                                                               .dump()));
    // The profile was changed without a server answer, so the event that makes the panel read it
    // again is sent by hand.
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_EQ(panel->currentId, 2);
    EXPECT_EQ(Offered(2), ActionBoxType::Renting);
    t.TickSeconds(2.0);
    GameData::Instance()->GameTimerTick();
    // The shop goes by the kit being in the profile and not by its remaining time, so the passed
    // end alone changes nothing.
    EXPECT_EQ(Offered(2), ActionBoxType::Renting) << "until the expiry removes it";
    // Removal comes before the announcement, so that the panel, on hearing it, reads a profile
    // without the kit. The event carries the kit's id, 2.
    ProfileInfo::RemoveExpiredBodykits();
    EventInfo_I expired(2);
    Dispatcher::Send<EventId::PatternExpired>(expired);
    EXPECT_EQ(panel->currentId, 0);
    EXPECT_FALSE(panel->spriteBase->gameObject()->activeSelf());
    EXPECT_EQ(panel->indicator->lblValue->text(), "!");
    EXPECT_EQ(Offered(2), ActionBoxType::Rent);
}

}  // namespace
