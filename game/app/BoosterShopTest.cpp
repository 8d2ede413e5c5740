/*
 * Runs the booster shop panel of the hangar against a local game server and checks what it lists,
 * prices, rents and expires. SetUp gives the server an options file and loads the same decals and
 * offers into the client's GameData, so both sides work from one catalogue. The tests then act
 * through button clicks, panel activation and dispatcher events, and read the outcome from the
 * shop, the client's profile, the server's stored profile and the fields that the fixture's event
 * handlers fill. A rental needs a booster shown, a vehicle selected, the press sent and then the
 * answer awaited, in that order.
 */
#include "game/hangar/BoosterShopBQ.h"

#include <gtest/gtest.h>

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
#include "engine/base/Object.h"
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
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/ProfileInfo.h"
#include "game/data/PurchasedPattern.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/HangarCameraBQTestSupport.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarForTests.h"
#include "game/net/HttpManager.h"
#include "game/net/ServerClientTestSupport.h"
#include "game/ui/Localizer.h"
#include "game/ui/SaleSticker.h"
#include "game/ui/Settings.h"
#include "game/ui/StateNotifiers.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using Json = nlohmann::ordered_json;

// Vehicle 1 (group 1) is the player's; vehicle 2 (group 2) is not. Boosters by position: 4 for 10 silver in
// group 1 and 50 in group 2; 6 at 20 % off; 8 from level 10.
Json Decals() {
    // The entries are out of position order on purpose of the listing check: ids 6, 4, 8 have
    // positions 2, 1, 3, so a shop that sorts lists 4, 6, 8. The first price belongs to group 1
    // and the second to group 2.
    return Json::parse(R"([
        {"id": 6, "position": 2, "lifetime": 1, "description": "Ram",
         "pricesToGroups": [{"currency": "Silver", "value": 20}, {"currency": "Silver", "value": 60}]},
        {"id": 4, "position": 1, "lifetime": 1, "description": "Speed",
         "pricesToGroups": [{"currency": "Silver", "value": 10}, {"currency": "Silver", "value": 50}]},
        {"id": 8, "position": 3, "lifetime": 1, "availabilityLevel": 10,
         "pricesToGroups": [{"currency": "Silver", "value": 1}, {"currency": "Silver", "value": 1}]}])");
}

// The animal title's booster panel and its action box, against the stand-in server whose catalogue is the
// shop's; the player is the server's fresh one (5000 silver, vehicle 1).
class BoosterShopTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    // A client built earlier in the process leaves its hangar reload connected; this hangar stands in no
    // hangar scene, so the rental's profile change would reload it, and the shop with it, away.
    core::HookSwap<decltype(ProfileInfo::loadHangarScene)> noHangarReload{ProfileInfo::loadHangarScene,
                                                                          nullptr};
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder{"booster-shop"};
    gameserver::LocalServer server;
    engine::di::Container container;
    engine::ClientStates device;
    // Built from device, so it has to be declared after it; members are destroyed in reverse
    // order, which ends the scope before device goes.
    engine::ClientStatesScope deviceScope{device};
    // Owns the cell template, while the shop is given only a raw pointer to it. The template must
    // therefore outlive the shop that uses it, and MakeShop replaces it on each call.
    std::unique_ptr<engine::Template> cell;
    // The shop and its panel are not owned here; both pointers are set anew by MakeShop and are
    // stale once the shop's object has been destroyed.
    BoosterShopBQ* shop = nullptr;
    engine::GameObject* panel = nullptr;
    std::vector<int32_t> bought;
    // Pairs of vehicle id and booster id, in the order in which the DecalExpired events came.
    std::vector<std::pair<int32_t, int32_t>> expired;
    int filled = 0;

    void SetUp() override {
        // These managers keep static state that outlasts a fixture, so they are reset both here
        // and in TearDown.
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        // One reading of the clock serves both the offer's end and the client's server time, so
        // the 20 % offer on booster 6 has an hour left when the test starts.
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        const Json offers{
            {"DecalOffers", Json::array({Json{{"id", 6}, {"discount", 20}, {"endTime", now + 3600}}})}};
        const Json tanks = Json::parse(R"([{"id": 1, "tankGroup": 1}, {"id": 2, "tankGroup": 2}])");
        // Written before the server starts, since Start is given the path of this file.
        folder.Write("options.json", Json{{"TanksData", {{"tanks", tanks}, {"decals", Decals()}}},
                                          {"DiscountOfferItems", offers}}
                                         .dump());
        std::string error;
        ASSERT_TRUE(server.Start(
            {.optionsFile = folder.path() / "options.json", .dataDir = folder.path() / "data"}, error))
            << error;
        // The address and key are asked of the server, so this comes after a successful Start.
        testing_support::ConnectToServer(container, server.Url(), server.Key(), folder.path());

        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        Localizer::ResetForTests();
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        ASSERT_TRUE(t.TickUntil([] { return Localizer::Loaded(); }));
        auto* gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        GameData::ReceiveServerTime(now);
        gameData->InitTime();
        GameData::SetServerDataReceived(true);
        for (const Json& vehicle : tanks)
            GameData::vehicleInfos->emplace(vehicle["id"].get<int>(), VehicleInfo(JsonPrefs(vehicle.dump())));
        // The client's own copy of the catalogue, built from the same Decals() and offers that
        // went into the server's options.
        core::JsonNode tanksData = core::JsonNode::parse(Json{{"decals", Decals()}}.dump());
        GameData::LoadDecalInfos(tanksData, JsonPrefs(Json{{"DiscountOfferItems", offers}}.dump()));
        // Only vehicle 1 is listed under Tanks, which makes vehicle 2 one the player lacks. The
        // 5000 silver is the balance from which the rental test counts.
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
            R"({"Silver": 5000, "Gold": 0, "Experience": 0, "Tanks": {"1": {}}, "CurrentTank": 1})"));
        engine::GameObject::Create("Hangar")->AddComponent<HangarController>();
        Settings::goToBank = [](int32_t, bool, bool) {};
        ActionBoxModuleBQ::isBoosterShopShown = &BoosterShopBQ::IsShown;
        // The three handlers are subscribed before MakeShop so that the fill of the first shop is
        // counted too. They capture this and must not be called once the fixture is gone.
        Dispatcher::Subscribe(EventId::DecalShopFilled,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo*) { ++filled; }));
        Dispatcher::Subscribe(EventId::DecalBought,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  // The cast is unchecked: it relies on DecalBought being sent
                                  // with an EventInfo_I, whose int1 is compared with booster ids
                                  // in the tests.
                                  bought.push_back(static_cast<EventInfo_I*>(info)->int1);
                              }));
        Dispatcher::Subscribe(EventId::DecalExpired,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  const auto* pair = static_cast<EventInfo_II*>(info);
                                  expired.emplace_back(pair->int1, pair->int2);
                              }));
        MakeShop();
        // Comes after MakeShop, so the shop is already in place while the hangar finishes its
        // start.
        ASSERT_TRUE(testing_support::FinishHangarStart(t));
    }
    void TearDown() override {
        Settings::goToBank = nullptr;
        ActionBoxModuleBQ::isBoosterShopShown = nullptr;
        Dispatcher::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
    }

    // Builds the page by hand and can be called again for a second shop. The old shop has to be
    // destroyed first, because assigning cell frees the template it points to.
    void MakeShop() {
        // Values such as "Cell/Sale/sticker" name nodes of this same template by their path from
        // the root, so a renamed child needs its paths changed as well. The sticker starts
        // inactive.
        cell = engine::Template::Parse("Cell", R"({"name": "Cell", "components": [
                {"type": "BoosterShopItemCellBQ", "fields": {"toggle": "Cell", "saleSticker": "Cell/Sale",
                  "descriptionLabels": ["Cell/name"]}},
                {"type": "ToggleButton"},
                {"type": "Layout", "fields": {"boundsMin": [-60, -45], "boundsMax": [60, 45]}}],
                "children": [
                  {"name": "Sale", "components": [{"type": "SaleSticker", "fields": {
                    "sprSaleSticker": "Cell/Sale/sticker", "lblSaleText": "Cell/Sale/sticker/text",
                    "formatString": "-{0}%"}}],
                   "children": [{"name": "sticker", "active": false,
                                 "children": [{"name": "text", "components": [{"type": "Label"}]}]}]},
                  {"name": "name", "components": [{"type": "Label"}]}]})");
        auto* object = engine::GameObject::Create(BoosterShopBQ::PAGE_NAME);
        // Kept inactive until every field below is set and activated on the last line, so the shop
        // is not active with its references still null.
        object->SetActive(false);
        shop = object->AddComponent<BoosterShopBQ>();
        auto* area =
            engine::GameObject::Create("Area", object->transform())->AddComponent<engine::ui::ScrollArea>();
        area->SetVisibleAreaLength(400);
        area->SetContentLayoutContainer(engine::GameObject::Create("Content", area->transform())
                                            ->AddComponent<engine::ui::LayoutContainer>());
        shop->scrollableArea = area;
        shop->toggleButtonGroup = engine::GameObject::Create("Group", object->transform())
                                      ->AddComponent<engine::ui::ToggleButtonGroup>();
        shop->shopItemCellPrefab = cell.get();
        panel = engine::GameObject::Create("Panel", object->transform());
        // The panel starts closed; the tests open the shop by activating it, which the notifier on
        // it reports to the shop as its wrapper.
        panel->SetActive(false);
        shop->wrapper = panel->AddComponent<StateActiveChangeNotifier>();
        auto* box = engine::GameObject::Create("ActionBox", object->transform());
        shop->actionBoxModuleBQ = box->AddComponent<ActionBoxModuleBQ>();
        shop->btnPrev =
            engine::GameObject::Create("btnPrev", object->transform())->AddComponent<engine::ui::Button>();
        shop->btnNext =
            engine::GameObject::Create("btnNext", object->transform())->AddComponent<engine::ui::Button>();
        object->SetActive(true);
    }
    // Selects a vehicle through the event alone, without moving the hangar itself. The tests read
    // the shop right after it with no tick between.
    void Select(int32_t vehicleId) {
        EventInfo_I selected(vehicleId);
        Dispatcher::Send<EventId::VehicleSelected>(selected);
    }
    // Sends the click the action box would send, for the type passed in and not for the one on
    // offer, so a caller that cares checks Offered() first. It does not wait; a rental's outcome
    // is read after Answered().
    void Press(ActionBoxType type) {
        EventInfo_U info(
            engine::rooms::Array{engine::rooms::Value(static_cast<int32_t>(type)),
                                 engine::rooms::Value::Custom(1, ActionBoxModule::ButtonAction()),
                                 engine::rooms::Value::Custom(1, ActionBoxModule::ButtonAction())});
        Dispatcher::Send<EventId::ActionBoxButtonClicked>(info);
    }
    // Ticks until the hangar no longer waits for a save, and returns false if the limit runs out
    // first. It also returns true when nothing was pending, so the tests check the purchase and
    // the silver as well.
    bool Answered() {
        for (long i = 0; i < 5'000'000 && HangarController::isWaitingForSaving; ++i) {
            t.Tick();
            // Gives other threads a turn, since this loop would otherwise spin without pause while
            // the answer is on its way.
            std::this_thread::yield();
        }
        t.Tick(2);
        return !HangarController::isWaitingForSaving;
    }
    // 0 stands for no selected kit; no booster in Decals() has that id.
    int32_t Shown() const { return shop->SelectedKit() ? shop->SelectedKit()->Id() : 0; }
    ActionBoxType Offered() const { return shop->actionBoxModuleBQ->CurType(); }
    // Reads vehicle 1 as the server has stored it, which shows that a rental reached the server
    // and not just the client's profile. With no device stored the result is a null Json.
    Json StoredVehicle() const {
        const std::vector<std::string> devices = server.Server()->StoredDevices();
        return devices.empty() ? Json()
                               : (*server.Server()->StoredProfile(devices.front()))["data"]["Tanks"]["1"];
    }
};

TEST_F(BoosterShopTest, ThePanelStepsThroughTheBoostersAndStopsAtBothEnds) {
    hangar_camera_bq_testing::CameraRig camera;
    shop->hangarCameraManagerBQ = camera.manager;
    t.Tick();
    camera.manager->OnCameraAction(hangar_camera_bq_testing::Events::OnEntryCrewShop);
    // The counter is not reset here, so this is the total since SetUp: entering the shop does not
    // fill it a second time.
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(shop->ItemsIdsList(), (std::vector<int32_t>{4, 6, 8}));
    const auto* first = shop->Selectors()->find(4)->second.get();
    EXPECT_EQ(first->descriptionLabels[0]->text(), "Speed booster");
    panel->SetActive(true);
    EXPECT_TRUE(BoosterShopBQ::IsShown());
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(camera.manager->LastAction(), hangar_camera_bq_testing::Events::OnBackToMainMenu)
        << "the panel brings the hangar camera back to its start";
    shop->btnPrev->Click();
    EXPECT_EQ(Shown(), 4) << "the first stays";
    // Two clicks go from 4 over 6 to 8, index 0 to 2; the third has nowhere to go and must leave 8
    // selected.
    for (int i = 0; i < 3; ++i)
        shop->btnNext->Click();
    EXPECT_EQ(Shown(), 8) << "the last stays";
    EXPECT_EQ(shop->SelectedIndex(), 2);
    // Booster 8 asks for level 10, and the profile was set up with no experience.
    EXPECT_EQ(Offered(), ActionBoxType::Inaccessible);
    EXPECT_EQ(BoosterShopBQ::SelectedBoosterId(), 8);
    EXPECT_EQ(BoosterShopBQ::ListedBoosters().size(), 3U);
    panel->SetActive(false);
    EXPECT_FALSE(BoosterShopBQ::IsShown());
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "")) << log.Text();
}

// A vehicle the player does not own is offered its group's price, with the sticker of the booster on sale.
TEST_F(BoosterShopTest, TheBoosterIsPricedForTheSelectedVehiclesGroup) {
    panel->SetActive(true);
    // Booster 4 stays selected throughout, so only the vehicle's group changes the price. The loop
    // ends on vehicle 2, which the checks below it rely on.
    for (const auto& [vehicle, price] : {std::pair{1, 10}, std::pair{2, 50}}) {
        Select(vehicle);
        EXPECT_EQ(shop->SelectedVehID(), vehicle);
        EXPECT_EQ(Offered(), ActionBoxType::Rent) << vehicle;
        ASSERT_NE(shop->ShownBooster(), nullptr);
        EXPECT_EQ(shop->ShownBooster()->Price(), ProfileInfo::Price::Silver(price)) << vehicle;
    }
    EXPECT_EQ(shop->InstalledBodykitId(), -1) << "not the player's vehicle";
    // True although booster 4 itself has no discount: the offer on booster 6 is enough.
    EXPECT_TRUE(shop->FindActiveDiscount());
    // Moves on to booster 6, whose offer turns the box from Rent into RentSale.
    shop->btnNext->Click();
    EXPECT_EQ(Offered(), ActionBoxType::RentSale);
}

TEST_F(BoosterShopTest, ABoosterIsRentedForTheSelectedVehicleOnTheServersWord) {
    panel->SetActive(true);
    Select(1);
    // Nothing was clicked since the panel opened, so this rents the first booster, 4, for vehicle
    // 1.
    Press(ActionBoxType::Rent);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(bought, (std::vector<int32_t>{4}));
    // 5000 less the group 1 price of 10.
    EXPECT_EQ(ProfileInfo::Silver(), 4990);
    EXPECT_TRUE(shop->IsOwned(4));
    EXPECT_NE(StoredVehicle().dump().find("\"ownedDecals\""), std::string::npos) << StoredVehicle().dump();
    // Both states are accepted, as the box may show either once the booster is owned.
    EXPECT_TRUE(Offered() == ActionBoxType::Rented || Offered() == ActionBoxType::Renting);
    EXPECT_TRUE(shop->IsNeedOnTimerTick()) << "its countdown runs";

    Select(2);
    // At the group 2 price of 50 an accepted rental would leave 4940 silver and a second entry in
    // bought; both must stay as they were.
    Press(ActionBoxType::Rent);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(bought, (std::vector<int32_t>{4})) << "the server refuses a vehicle the player lacks";
    EXPECT_EQ(ProfileInfo::Silver(), 4990);
}

// A rental with half a second left is taken off at the next set-up, and no box is shown for it.
TEST_F(BoosterShopTest, ARentalUnderASecondFromItsEndIsRemovedAndShowsNoBox) {
    panel->SetActive(true);
    Select(1);
    ASSERT_EQ(Offered(), ActionBoxType::Rent);
    PurchasedDecal rental(4, 1);
    rental.deathTime = GameData::CurrentTimeStamp() + 0.5;
    // Put straight into the client's profile, without asking the server, so that the end time can
    // be set to within a second.
    ProfileInfo::InstalledVehicleUpgrades()->OwnedDecals().emplace(4, rental);
    // This set-up finds the rental with less than a second left, removes it and sends DecalExpired
    // for vehicle 1 and booster 4.
    shop->SetupActionBox();
    EXPECT_EQ(expired, (std::vector<std::pair<int32_t, int32_t>>{{1, 4}}));
    EXPECT_FALSE(shop->IsOwned(4));
    EXPECT_EQ(Offered(), ActionBoxType::Rent) << "the box is left as it was for that second";
    // With the rental gone this is an ordinary set-up: it offers Rent afresh and sends no second
    // expiry.
    shop->SetupActionBox();
    EXPECT_EQ(Offered(), ActionBoxType::Rent);
    EXPECT_EQ(expired.size(), 1U);
}

TEST_F(BoosterShopTest, WithoutADecalCatalogueTheShopOnlySaysItIsFilled) {
    // The shop made in SetUp goes first, since MakeShop replaces the cell template it points to.
    engine::Object::DestroyImmediate(shop->gameObject());
    // Emptied before the new shop is built, so that it finds no boosters when it fills itself.
    GameData::decalsSortedByPosition = std::vector<const DecalData*>();
    // Drops the count left by the first shop; the 1 expected below belongs to the new one alone.
    filled = 0;
    MakeShop();
    t.Tick(2);
    EXPECT_EQ(filled, 1);
    EXPECT_TRUE(shop->ItemsIdsList().empty());
    // -1 means that no booster is selected, as there is none to select.
    EXPECT_EQ(shop->SelectedIndex(), -1);
}

}  // namespace
