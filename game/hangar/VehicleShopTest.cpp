/*
 * Runs the vehicle shop against a local server over HTTP and checks its strip, action box,
 * purchases, installs and sounds. SetUp builds the catalogue, server, profile, hangar, pager and
 * shop; a test then selects a vehicle, calls Buy or Install and pumps frames with Answered until
 * the request flag drops. The client's profile and the server's stored one are separate:
 * ApplyProfileChanges alters the client alone, which is how the tests make the server refuse
 * something the client thinks possible. The second fixture flips one flag, and the same SetUp
 * builds the animal title's window, cells and crewed player instead.
 */
#include "game/hangar/VehicleShop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarForTests.h"
#include "game/net/HttpManager.h"
#include "game/net/ServerClientTestSupport.h"
#include "game/services/AnalyticsTestSupport.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/Settings.h"
#include "game/ui/StateNotifiers.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using Json = nlohmann::ordered_json;

// 1 the start vehicle; 2 for 1000 silver; 3 hidden; 4 needs level 10; 5 VIP-only of level 10; 7 for 100
// gold at 30 % off; 6 the title's free vehicle, also on sale; 8 coming soon. Groups: 1 for 1 to 4, 2 for
// the others.
Json Tanks() {
    // Vehicle 7 stands before 6 here although its position is higher, so a strip in record order
    // would fail the list checks. Vehicle 3 has position 0 and therefore comes first, before
    // vehicle 1, once it is owned.
    return Json::parse(R"([
        {"id": 1, "position": 1, "tankGroup": 1, "price": {"currency": "Silver", "value": 0}},
        {"id": 2, "position": 2, "tankGroup": 1, "price": {"currency": "Silver", "value": 1000}},
        {"id": 3, "position": 0, "tankGroup": 1, "hidden": true, "price": {"currency": "Silver", "value": 10}},
        {"id": 4, "position": 4, "tankGroup": 1, "availabilityLevel": 10,
         "price": {"currency": "Silver", "value": 10}},
        {"id": 5, "position": 5, "tankGroup": 2, "availabilityLevel": 10, "vip": true,
         "price": {"currency": "Silver", "value": 10}},
        {"id": 7, "position": 7, "tankGroup": 2, "price": {"currency": "Gold", "value": 100}},
        {"id": 6, "position": 6, "tankGroup": 2, "price": {"currency": "Gold", "value": 100}},
        {"id": 8, "position": 8, "tankGroup": 2, "comingSoon": true}])");
}

// The two lists are filled by the event handlers that SetUp subscribes, the two counters by the
// callbacks that Buy and Install hand to the shop. Comparing them tells a request that was never
// started (locks 0) from one that was refused (unlocks 1, lists empty).
struct Outcome {
    std::vector<int32_t> bought;
    std::vector<int32_t> installed;
    int locks = 0;
    int unlocks = 0;
};

// A hangar with the vehicle shop on its page, against the stand-in server whose catalogue is the shop's;
// the player is the server's fresh one (5000 silver, vehicle 1).
class VehicleShopTest : public ::testing::Test {
protected:
    // Members are built from top to bottom and destroyed in reverse, so the engine is up before
    // the server, container and cell template below it and goes down after them. Keep it first.
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder{"vehicle-shop"};
    gameserver::LocalServer server;
    engine::di::Container container;
    engine::ClientStates device;
    // Refers to device, so it has to stay declared after it and end before it.
    engine::ClientStatesScope deviceScope{device};
    // Owned by the fixture; the shop receives only the bare pointer, and a later FillPanel may
    // build cells from it again.
    std::unique_ptr<engine::Template> cellTemplate;
    VehicleShop* shop = nullptr;
    engine::ui::Label* messageText = nullptr;
    Outcome outcome;
    // The first argument of each Settings::goToBank call, in order. In the tests below a lack of
    // gold gives 0 and the VIP question's Yes gives 2.
    std::vector<int32_t> bankTabs;
    engine::GameObject* hangar = nullptr;
    // The animal title's window in place of the plain shop, its player with crew 7 in vehicle 1.
    bool animalTitle = false;
    StateActiveChangeNotifier* tab = nullptr;

    // The order matters. Static state left by an earlier test is reset first, the option files are
    // written before the server is started on them, and the catalogue and profile are in place
    // before the shop is filled from them. The event subscriptions come last, so nothing sent
    // during the setup can land in the outcome lists.
    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        // One time in seconds serves the server's offers and the client's game data. The offers
        // end 3600 seconds later, so they last for the whole test on both sides.
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        Json options{
            {"TanksData", {{"tanks", Tanks()}}},
            {"DiscountOfferItems",
             {{"TankOffers", Json::array({Json{{"id", 7}, {"discount", 30}, {"endTime", now + 3600}},
                                          Json{{"id", 6}, {"discount", 30}, {"endTime", now + 3600}}})}}}};
        // The server needs crew 7 both in its catalogue and in its start profile, and both have to
        // be written before Start. The client gets the same profile text further down, so the two
        // sides agree on who sits in vehicle 1.
        if (animalTitle) {
            options["TanksData"]["crews"] = Json{{"info", Json::array({Json{{"id", 7}}})}};
            folder.Write("data/start-profile.json", CREWED_PROFILE);
        }
        folder.Write("options.json", options.dump());
        std::string error;
        // A fatal failure here leaves SetUp at once, and the test body is then not run; TearDown
        // still is.
        ASSERT_TRUE(server.Start(
            {.optionsFile = folder.path() / "options.json", .dataDir = folder.path() / "data"}, error))
            << error;
        testing_support::ConnectToServer(container, server.Url(), server.Key(), folder.path());

        testing_support::StartGameData(now);
        // The client's catalogue is built from the same records the server reads, so a price or
        // level changed in Tanks() changes on both sides together.
        for (const Json& record : Tanks()) {
            auto [entry, added] = GameData::vehicleInfos->emplace(record["id"].get<int>(),
                                                                  VehicleInfo(JsonPrefs(record.dump())));
            (void)added;
            // Offers are matched to records by id, so 6 and 7 get the discount. For vehicle 7 that
            // makes 100 gold less 30 %, or 70.
            for (const Json& offer : options["DiscountOfferItems"]["TankOffers"])
                if (offer["id"] == record["id"])
                    entry->second.SetDiscount(Halvo::DiscountInfo(JsonPrefs(offer.dump())));
        }
        // Brings the client level with the server's fresh profile, so that a test without changes
        // of its own starts with both sides in agreement.
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
            R"({"Silver": 5000, "Gold": 0, "Experience": 0, "Tanks": {"1": {}}, "CurrentTank": 1})"));
        if (animalTitle)
            ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(CREWED_PROFILE));
        hangar = engine::GameObject::Create("Hangar");
        hangar->AddComponent<HangarController>();

        // Stands in for the real way to the bank and notes only the tab. It captures the fixture,
        // so TearDown has to clear it.
        Settings::goToBank = [this](int32_t tab, bool, bool) { bankTabs.push_back(tab); };
        MakeMessageBox();
        MakePager();
        MakeShop();
        ASSERT_TRUE(testing_support::FinishHangarStart(t));
        Dispatcher::Subscribe(EventId::VehicleBought,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  outcome.bought.push_back(static_cast<EventInfo_I*>(info)->int1);
                              }));
        Dispatcher::Subscribe(EventId::VehicleInstalled,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  outcome.installed.push_back(static_cast<EventInfo_I*>(info)->int1);
                              }));
    }
    // The bank hook and the event handlers capture this fixture but are held in static state. They
    // are dropped here, before the members they write to are destroyed.
    void TearDown() override {
        Settings::goToBank = nullptr;
        Dispatcher::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
    }

    // The root stays inactive until the references of the box are set, so that whatever runs on
    // activation finds them in place. The shop and the pager are built in the same way.
    void MakeMessageBox() {
        auto* root = engine::GameObject::Create("MessageBox");
        root->SetActive(false);
        auto* wrapper = engine::GameObject::Create("Wrapper", root->transform());
        messageText =
            engine::GameObject::Create("lblText", wrapper->transform())->AddComponent<engine::ui::Label>();
        auto* question = engine::GameObject::Create("Question", wrapper->transform());
        auto* box = root->AddComponent<MessageBox>();
        box->textMesh = messageText;
        box->okButton = engine::GameObject::Create("btnOk", wrapper->transform());
        box->yesButton = engine::GameObject::Create("btnYes", question->transform());
        box->noButton = engine::GameObject::Create("btnNo", question->transform());
        box->question = question;
        box->wrapper = wrapper;
        root->SetActive(true);
    }
    static void MakePager() {
        auto* object = engine::GameObject::Create("Pager");
        object->SetActive(false);
        auto* pager = object->AddComponent<GUIPager>();
        // The pages have names and no content, which is enough for GoTo. A test that goes to
        // another page has to add its name here.
        for (const char* name : {"MainMenu", VehicleShop::PAGE_NAME}) {
            GUIPager::Page page;
            page.name = name;
            pager->pages.push_back(std::move(page));
        }
        object->SetActive(true);
    }
    static constexpr const char* CREWED_PROFILE =
        R"({"Crews": {"7": {"crewId": 7, "level": 1}}, "Tanks": {"1": {"crew": {"crewId": 7}}}})";

    void MakeShop() {
        if (animalTitle) {
            MakeAnimalShop();
            return;
        }
        // Only the toggle and the sale sticker are wired, so the cell's other references stay
        // unset in the plain shop's tests. The sticker carries a localization agent below it
        // because the strip test reads the discount from the agent's parameter.
        cellTemplate = engine::Template::Parse("Cell", R"({"name": "Cell", "components": [
                {"type": "VehicleShopItemCell", "fields": {"toggle": "Cell", "saleSticker": "Cell/Sale"}},
                {"type": "ToggleButton"},
                {"type": "Layout", "fields": {"boundsMin": [-100, -40], "boundsMax": [100, 40]}}],
                "children": [{"name": "Sale", "children": [{"name": "text", "components": [
                  {"type": "Label"}, {"type": "LabelLocalizationAgent", "fields": {"key": "lblShopSale"}}]}]}]})");
        auto* object = engine::GameObject::Create("Shop");
        object->SetActive(false);
        shop = object->AddComponent<VehicleShop>();
        auto* area =
            engine::GameObject::Create("Area", object->transform())->AddComponent<engine::ui::ScrollArea>();
        area->SetVisibleAreaLength(400);
        auto* content = engine::GameObject::Create("Content", area->transform())
                            ->AddComponent<engine::ui::LayoutContainer>();
        area->SetContentLayoutContainer(content);
        shop->scrollableArea = area;
        shop->toggleButtonGroup = engine::GameObject::Create("Group", object->transform())
                                      ->AddComponent<engine::ui::ToggleButtonGroup>();
        shop->shopItemCellPrefab = cellTemplate.get();
        object->SetActive(true);
        // The plain shop is filled by hand, after activation. The catalogue and profile decide
        // what gets listed, so both must be loaded by now.
        shop->FillPanel();
    }
    // The window fills itself on its first frame; its tab is off until the test turns it on.
    void MakeAnimalShop() {
        // The order in installedBoxItems counts: entry 0 is the installed mark and entry 1 the
        // owned one, and Marks reads them by index.
        cellTemplate = engine::Template::Parse("Cell", R"({"name": "Cell", "components": [
                {"type": "VehicleShopItemCellBQ", "fields": {"toggle": "Cell",
                  "installedBoxItems": ["Cell/Installed", "Cell/Owned"], "boosterBoxGO": "Cell/Booster",
                  "lblBoosterTimeRemains": "Cell/Booster/lblTime"}},
                {"type": "ToggleButton"},
                {"type": "Layout", "fields": {"boundsMin": [-100, -40], "boundsMax": [100, 40]}}],
                "children": [{"name": "Installed"}, {"name": "Owned"},
                  {"name": "Booster", "children": [{"name": "lblTime", "components": [{"type": "Label"}]}]}]})");
        auto* object = engine::GameObject::Create("Shop");
        object->SetActive(false);
        auto* window = object->AddComponent<VehicleShopBQ>();
        shop = window;
        auto* area =
            engine::GameObject::Create("Area", object->transform())->AddComponent<engine::ui::ScrollArea>();
        area->SetVisibleAreaLength(400);
        auto* content = engine::GameObject::Create("Content", area->transform())
                            ->AddComponent<engine::ui::LayoutContainer>();
        area->SetContentLayoutContainer(content);
        shop->scrollableArea = area;
        shop->toggleButtonGroup = engine::GameObject::Create("Group", object->transform())
                                      ->AddComponent<engine::ui::ToggleButtonGroup>();
        shop->shopItemCellPrefab = cellTemplate.get();
        // The tab starts with its own active flag off, so activating the window above it does not
        // turn it on. The window gets the notifier before its activation.
        auto* tabObject = engine::GameObject::Create("VehicleTab", object->transform());
        tabObject->SetActive(false);
        tab = tabObject->AddComponent<StateActiveChangeNotifier>();
        window->stateActiveChangeNotifier = tab;
        object->SetActive(true);
    }
    // The cell's installed and owned marks.
    std::pair<bool, bool> Marks(int32_t id) const {
        // The cast yields null for a plain cell, so this works only in the animal title's fixture.
        // An installed vehicle gives {true, false}: its owned mark stays off although it is owned.
        const auto* cell = dynamic_cast<VehicleShopItemCellBQ*>(Cell(id));
        return {cell->installedBoxItems[0]->activeSelf(), cell->installedBoxItems[1]->activeSelf()};
    }

    static void GoTo(const std::string& page) { GUIPager::SetActivePage(page, true, -1); }
    // The id must be in the strip, since the result of the find is used unchecked. Vehicle 3, for
    // one, has a cell only while it is owned.
    VehicleShopItemCell* Cell(int32_t id) const { return shop->Selectors()->find(id)->second.get(); }
    // Calls the handler directly, without the action box. The shop runs the first callback when it
    // starts a request and the second when the answer has been handled, so a click that is ignored
    // or turned away beforehand leaves both counts alone.
    void Buy() {
        shop->OnBuyClick([this] { ++outcome.locks; }, [this] { ++outcome.unlocks; });
    }
    void Install() {
        shop->OnInstallClick([this] { ++outcome.locks; }, [this] { ++outcome.unlocks; });
    }
    // Frames until the request under way has been answered; transfers need real time.
    bool Answered() {
        // The bound turns an answer that never comes into a failed test instead of a hang, and the
        // yield lets the server's thread run. With no request under way the body is skipped, so
        // Answered can also follow a click that asked nothing.
        for (long i = 0; i < 5'000'000 && HangarController::isWaitingForSaving; ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        // Two more frames let work that follows the answer finish. The flag is then read again, so
        // a request started in those frames and still running gives false.
        t.Tick(2);
        return !HangarController::isWaitingForSaving;
    }
    // The server's stored profile of the only player.
    Json StoredProfile() const {
        // Gives a null Json while the server has stored no player. The value is a copy, so call
        // this again to see later changes.
        const std::vector<std::string> devices = server.Server()->StoredDevices();
        return devices.empty() ? Json() : (*server.Server()->StoredProfile(devices.front()))["data"];
    }
};

TEST_F(VehicleShopTest, TheStripListsVisibleAndOwnedVehiclesByPositionInGroupsAndSelectsTheInstalledOne) {
    EXPECT_EQ(shop->ItemsIdsList(), (std::vector<int32_t>{1, 2, 4, 5, 6, 7, 8}));
    ASSERT_EQ(VehicleShop::vehiclesByGroups->size(), 2U);
    EXPECT_EQ(VehicleShop::vehiclesByGroups[0].first, 1);
    // Group 1 has four vehicles in the catalogue; the hidden one, 3, is left out here as it is in
    // the strip.
    EXPECT_EQ(VehicleShop::vehiclesByGroups[0].second.size(), 3U);
    EXPECT_EQ(VehicleShop::VehicleInViewId(), 1);
    EXPECT_EQ(Cell(2)->gameObject()->name(), "btnVehicle_2");
    EXPECT_TRUE(Cell(7)->saleSticker->activeSelf());
    const auto* stickerText = Cell(7)->saleSticker->GetComponentInChildren<LabelLocalizationAgent>(true);
    ASSERT_NE(stickerText, nullptr);
    EXPECT_EQ(stickerText->parameter, "30") << "the sticker shows the discount";
    EXPECT_FALSE(Cell(6)->saleSticker->activeSelf()) << "the free vehicle shows no sale";
    EXPECT_FALSE(Cell(2)->saleSticker->activeSelf());

    // Only the profile changes here; the strip follows at the next FillPanel.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Tanks": {"1": {}, "3": {}}})"));
    shop->FillPanel();
    EXPECT_EQ(shop->ItemsIdsList(), (std::vector<int32_t>{3, 1, 2, 4, 5, 6, 7, 8}))
        << "an owned hidden vehicle";
}

TEST_F(VehicleShopTest, TheActionBoxFollowsTheFirstMatchingCondition) {
    // Vehicle 6 is owned, free and on sale at once, which makes it the one to show the order of
    // the conditions: Install now, FreeTank once it is no longer owned, and Sale in neither case.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Tanks": {"1": {}, "6": {}}})"));
    auto type = [](int32_t id) { return VehicleShop::ActionBoxTypeFor(GameData::vehicleInfos->at(id)); };
    EXPECT_EQ(type(8), ActionBoxType::ComingSoon);
    EXPECT_EQ(type(4), ActionBoxType::Inaccessible);
    EXPECT_EQ(type(5), ActionBoxType::Buy) << "VIP-only vehicles are never locked by level";
    EXPECT_EQ(type(1), ActionBoxType::Installed);
    EXPECT_EQ(type(6), ActionBoxType::Install) << "owned before free";
    EXPECT_EQ(type(7), ActionBoxType::Sale);
    EXPECT_EQ(type(2), ActionBoxType::Buy);
    // The Tanks entry replaces the set of owned vehicles instead of adding to it, so leaving 6 out
    // takes it away again.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Tanks": {"1": {}}})"));
    EXPECT_EQ(type(6), ActionBoxType::FreeTank);
}

TEST_F(VehicleShopTest, OutsideItsPageTheShopShowsTheInstalledVehicleAndReopensOnTheLastViewed) {
    GoTo(VehicleShop::PAGE_NAME);
    shop->SelectItem(7);
    GoTo("MainMenu");
    // The selection falls back to the installed vehicle, yet the 7 viewed before has to be kept
    // apart from it for the next opening.
    EXPECT_EQ(VehicleShop::VehicleInViewId(), 1);
    GoTo(VehicleShop::PAGE_NAME);
    EXPECT_EQ(VehicleShop::VehicleInViewId(), 7);
}

TEST_F(VehicleShopTest, ABoughtVehicleIsTheServersAndThenInstalledOnItsWord) {
    GoTo(VehicleShop::PAGE_NAME);
    shop->SelectItem(2);
    Buy();
    // The flag is up as soon as the click returns, before any frame has run. That is what makes
    // the second Buy below a click to ignore.
    EXPECT_TRUE(HangarController::isWaitingForSaving);
    Buy();
    EXPECT_EQ(outcome.locks, 1) << "a second click while the purchase runs is ignored";
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcome.unlocks, 1);
    EXPECT_EQ(outcome.bought, (std::vector<int32_t>{2}));
    EXPECT_FALSE(HangarController::isObjectStillNotLoad);
    // 5000 silver less the price of 1000. Buying does not install: the box moves on to Install,
    // and vehicle 2 is installed only by the second request.
    EXPECT_EQ(ProfileInfo::Silver(), 4000);
    EXPECT_EQ(VehicleShop::ActionBoxTypeFor(GameData::vehicleInfos->at(2)), ActionBoxType::Install);

    Install();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcome.installed, (std::vector<int32_t>{2}));
    EXPECT_EQ(ProfileInfo::InstalledVehicle(), 2);
    // Read from the server, to show that the purchase and the install are stored there and not
    // merely applied on the client.
    const Json stored = StoredProfile();
    EXPECT_EQ(stored["Silver"], 4000);
    EXPECT_EQ(stored["CurrentTank"], 2);
    EXPECT_TRUE(stored["Tanks"].contains("2"));
}

TEST_F(VehicleShopTest, WithoutTheMoneyTheBankOpensOnTheRegularPricesCurrencyAndNothingIsAsked) {
    GoTo(VehicleShop::PAGE_NAME);
    shop->SelectItem(7);
    Buy();
    EXPECT_EQ(bankTabs, (std::vector<int32_t>{0}));
    // The balance is checked before the button is locked, so no unlock is owed either.
    EXPECT_EQ(outcome.locks, 0);
    EXPECT_FALSE(HangarController::isWaitingForSaving);
}

// A purchase is reported once the server has it, at the price charged; a vehicle out of reach as such, and a
// purchase the server refuses not at all.
TEST_F(VehicleShopTest, APurchaseIsReportedAtThePriceChargedAndAMissingPriceAsNotEnoughMoney) {
    using analytics::testing::AnalyticsListener;
    AnalyticsListener listener;
    // The level is part of the expected records: the 8 at the end of a line and the "Level 8" in
    // the last one.
    analytics::testing::SetPlayerLevel(8);
    GoTo(VehicleShop::PAGE_NAME);
    struct Case {
        const char* what;
        const char* profile;
        int32_t vehicle;
        std::vector<std::string> records;
    };
    // The cases share one server and run in order. Vehicle 7 is still unowned in the third because
    // the second never reached the server. The third gives gold to the client only, so the request
    // is sent and refused.
    const Case cases[] = {
        {"a silver vehicle bought",
         R"({"Silver": 5000})",
         2,
         {"Vehicle Buying |Bought |Vehicle ID 2|8", "buy 2|Vehicle|1|1000|Silver",
          R"(mobile Buying {"In Game":{"Vehicle":{"Vehicle ID 2":["Level 8"]}}})"}},
        {"a gold vehicle out of reach",
         R"({"Gold": 0})",
         7,
         {"Vehicle Buying |Not Enough Money |Vehicle ID 7|8"}},
        {"a purchase the server refuses", R"({"Gold": 500})", 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(c.profile));
        shop->SelectItem(c.vehicle);
        // Cleared after the selection, so that only what the purchase itself reports is compared.
        AnalyticsListener::Clear();
        Buy();
        ASSERT_TRUE(Answered());
        EXPECT_EQ(AnalyticsListener::Records(), c.records);
    }
}

// A VIP-only vehicle is offered to a player without VIP through the question; only Yes leads to the bank's
// VIP tab, and neither answer asks the server for the vehicle.
TEST_F(VehicleShopTest, AVipOnlyVehicleAsksThePlayerToBecomeVipAndOnlyYesOpensTheVipTab) {
    // Vehicle 5 costs 10 silver, so money cannot be what stops the purchase.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Silver": 50000})"));
    for (const auto& [answer, tabs] :
         {std::pair{"btnNo", std::vector<int32_t>{}}, std::pair{"btnYes", std::vector<int32_t>{2}}}) {
        SCOPED_TRACE(answer);
        bankTabs.clear();
        GoTo(VehicleShop::PAGE_NAME);
        shop->SelectItem(5);
        Buy();
        ASSERT_TRUE(MessageBox::IsShown());
        const MessageBox::Data* shown = MessageBox::Instance()->data();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->type, MessageBox::Type::Question);
        EXPECT_EQ(shown->text, Localizer::GetText("allOnlyForVip"));
        EXPECT_EQ(outcome.locks, 0);
        EXPECT_FALSE(HangarController::isWaitingForSaving);
        // The answer is a plain character pointer; comparing it through string_view compares the
        // text and not the addresses.
        MessageBox::Instance()->OnButtonPushed(std::string_view(answer) == "btnYes"
                                                   ? MessageBox::Instance()->yesButton.get()
                                                   : MessageBox::Instance()->noButton.get());
        EXPECT_EQ(bankTabs, tabs);
        EXPECT_FALSE(MessageBox::IsShown());
    }
    EXPECT_FALSE(StoredProfile()["Tanks"].contains("5"));
}

// The client believes it can pay; the server, which keeps the balance, refuses.
TEST_F(VehicleShopTest, ARefusedPurchaseRestoresTheStickerAndTheButtonShowsTheErrorAndChangesNothing) {
    // The server still holds 0 gold, so the request passes the client's check and fails there.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Gold": 500})"));
    GoTo(VehicleShop::PAGE_NAME);
    shop->SelectItem(7);
    Buy();
    EXPECT_FALSE(Cell(7)->saleSticker->activeSelf()) << "hidden while the purchase runs";
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(Cell(7)->saleSticker->activeSelf());
    EXPECT_EQ(outcome.unlocks, 1);
    EXPECT_TRUE(outcome.bought.empty());
    EXPECT_FALSE(HangarController::isObjectStillNotLoad);
    EXPECT_TRUE(MessageBox::IsShown());
    EXPECT_NE(messageText->text().find("3000"), std::string::npos) << messageText->text();
    EXPECT_EQ(VehicleShop::ActionBoxTypeFor(GameData::vehicleInfos->at(7)), ActionBoxType::Sale);
    const Json stored = StoredProfile();
    EXPECT_EQ(stored["Gold"], 0);
    EXPECT_FALSE(stored["Tanks"].contains("7"));
}

TEST_F(VehicleShopTest, InstallingAVehicleNotOwnedOnTheServerIsRefusedAndShown) {
    // The client is told it owns vehicle 2, which the server knows nothing of. The install is
    // asked for and refused, and vehicle 1 has to stay installed on both sides.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Tanks": {"1": {}, "2": {}}})"));
    GoTo(VehicleShop::PAGE_NAME);
    shop->SelectItem(2);
    Install();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcome.unlocks, 1);
    EXPECT_TRUE(outcome.installed.empty());
    EXPECT_EQ(ProfileInfo::InstalledVehicle(), 1);
    EXPECT_TRUE(MessageBox::IsShown());
    EXPECT_EQ(StoredProfile()["CurrentTank"], 1);
}

TEST_F(VehicleShopTest, TheActionBoxsClicksAreTakenOnlyOnTheShopsPage) {
    // Sends the click as an event, so it also tests the shop's own subscription and its check of
    // the page. The first value is the box type; the other two are left empty.
    auto click = [](ActionBoxType type) {
        EventInfo_U info(engine::rooms::Array{engine::rooms::Value(static_cast<int32_t>(type)),
                                              engine::rooms::Value(), engine::rooms::Value()});
        Dispatcher::Send<EventId::ActionBoxButtonClicked>(info);
    };
    shop->SelectItem(2);
    click(ActionBoxType::Buy);
    EXPECT_FALSE(HangarController::isWaitingForSaving) << "off the page";
    GoTo(VehicleShop::PAGE_NAME);
    // Selected again, so that the purchase does not depend on what opening the page selected.
    shop->SelectItem(2);
    click(ActionBoxType::Installed);
    EXPECT_FALSE(HangarController::isWaitingForSaving);
    click(ActionBoxType::Buy);
    EXPECT_TRUE(HangarController::isWaitingForSaving);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcome.bought, (std::vector<int32_t>{2}));
}

TEST_F(VehicleShopTest, AnAnswerAfterTheHangarWasLeftOnlyReleasesTheLock) {
    GoTo(VehicleShop::PAGE_NAME);
    shop->SelectItem(2);
    Buy();
    // Gone before the answer's frame comes.
    engine::Object::DestroyImmediate(hangar);
    ASSERT_TRUE(Answered());
    // The flag is released even without a hangar, since otherwise it would stay set with nobody
    // left to clear it. The button's callback is not run, nor is the purchase announced.
    EXPECT_FALSE(HangarController::isObjectStillNotLoad);
    EXPECT_EQ(outcome.unlocks, 0);
    EXPECT_TRUE(outcome.bought.empty());
    EXPECT_EQ(ProfileInfo::Silver(), 4000) << "the server's changes still reach the profile";
}

TEST_F(VehicleShopTest, ASelectionInItsPageABuyAndAnInstallEachSoundTheirKind) {
    using Sound = UIHangarSoundEnum;
    using testing_support::Heard;
    // The table holds just these three sounds. Heard returns what came since its last call, so
    // each check covers one step and a skipped check would spill into the next.
    testing_support::HangarSoundTable sounds(
        {Sound::SelectVehicle, Sound::SoftCurrencySpend, Sound::InstallVehicle});
    GoTo(VehicleShop::PAGE_NAME);
    EXPECT_EQ(sounds.Heard(), Heard{}) << "the selection that opening the page makes is silent";
    shop->SelectItem(2);
    EXPECT_EQ(sounds.Heard(), Heard{"SelectVehicle"});
    Buy();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(sounds.Heard(), Heard{"SoftCurrencySpend"}) << "a silver price, with no CurrencySpend entry";
    Install();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(sounds.Heard(), Heard{"InstallVehicle"});
    GoTo("MainMenu");
    EXPECT_EQ(sounds.Heard(), Heard{}) << "leaving the page selects the installed vehicle silently";
}

}  // namespace

namespace {

class VehicleShopBQTest : public VehicleShopTest {
protected:
    // Set in the constructor because SetUp, which runs afterwards, reads it to choose the window,
    // cells and profile.
    VehicleShopBQTest() { animalTitle = true; }
};

TEST_F(VehicleShopBQTest, TheWindowFillsItselfAndCountsAsOpenOnlyWithItsTab) {
    ASSERT_TRUE(shop->IsShopFilled()) << "filled on its first frame";
    EXPECT_EQ(shop->ItemsIdsList(), (std::vector<int32_t>{1, 2, 4, 5, 6, 7, 8})) << "hidden 3 is not owned";
    EXPECT_EQ(Marks(1), std::make_pair(true, false));
    EXPECT_EQ(Marks(2), std::make_pair(false, false));
    // The page alone is not enough: the window counts as open only once its tab is on as well.
    GoTo(VehicleShop::PAGE_NAME);
    EXPECT_FALSE(shop->IsInShop()) << "the window's tab is still off";
    tab->gameObject()->SetActive(true);
    EXPECT_TRUE(shop->IsInShop());
    tab->gameObject()->SetActive(false);
    EXPECT_FALSE(shop->IsInShop());

    auto* window = static_cast<VehicleShopBQ*>(shop);
    window->FillPanelWithOwnedItems();
    EXPECT_EQ(shop->ItemsIdsList(), (std::vector<int32_t>{1}));
    // The call is expected to log an error that carries its own name; the capture keeps it for
    // this check.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "FillPanelWithOwnedItems()"));
}

TEST_F(VehicleShopBQTest, ABoughtVehicleTakesThePlayersCrewAndTheCellsShowWhatIsOwnedAndInstalled) {
    GoTo(VehicleShop::PAGE_NAME);
    tab->gameObject()->SetActive(true);
    shop->SelectItem(2);
    Buy();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcome.bought, (std::vector<int32_t>{2}));
    EXPECT_EQ(Marks(2), std::make_pair(false, true)) << "owned";
    // The crew goes in after the purchase has been answered, and the waiting flag does not cover
    // it, so the server's profile is polled. 200 rounds of 5 ms wait about a second before the
    // check below decides.
    for (int i = 0; i < 200 && !StoredProfile()["Tanks"]["2"].contains("crew"); ++i) {
        t.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(StoredProfile()["Tanks"]["2"]["crew"]["crewId"], 7) << "the crew went into the new vehicle";

    Install();
    ASSERT_TRUE(Answered());
    // The marks trade places: 2 goes from owned to installed and 1 from installed to owned.
    EXPECT_EQ(Marks(2), std::make_pair(true, false));
    EXPECT_EQ(Marks(1), std::make_pair(false, true));
}

TEST_F(VehicleShopBQTest, TheCellCountsDownTheVehiclesBoosterAndDropsItWithUnderASecondLeft) {
    const double now = GameData::CurrentTimeStamp();
    // Booster 3 is set on the vehicle, but only 2 is among the owned ones, with an hour left. So 2
    // has to take its place.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(Json{
        {"Tanks",
         {{"1", {{"decalId", 3}, {"ownedDecals", Json::array({{{"id", 2}, {"deathTime", now + 3600}}})}}}}}}
                                                               .dump()));
    EventInfo_I bought(2);
    Dispatcher::Send<EventId::DecalBought>(bought);
    auto* cell = dynamic_cast<VehicleShopItemCellBQ*>(Cell(1));
    EXPECT_TRUE(cell->boosterBoxGO->activeSelf());
    EXPECT_FALSE(cell->lblBoosterTimeRemains->text().empty());
    EXPECT_EQ(ProfileInfo::vehicleUpgrades->at(1)->decalId, 2) << "the booster no longer rented gave way";

    // Half a second is left, counted from the time read at the start of the test. That is under a
    // second, so it counts as run out.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
        Json{{"Tanks", {{"1", {{"ownedDecals", Json::array({{{"id", 2}, {"deathTime", now + 0.5}}})}}}}}}
            .dump()));
    // The cell redraws on a timer and not in each frame, so enough frames have to pass for the
    // next redraw to notice the end.
    t.Tick(80);
    EXPECT_FALSE(cell->boosterBoxGO->activeSelf());
    EXPECT_FALSE(ProfileInfo::vehicleUpgrades->at(1)->OwnedDecals().contains(2));
}

}  // namespace
