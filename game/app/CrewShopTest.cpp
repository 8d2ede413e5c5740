/*
 * Runs the crew shop page in a test engine against a game server started inside the process, and
 * checks what the player sees, what the client sends and what the server stores. The fixture feeds
 * one catalogue and one start profile to both sides, then records events, bank openings and the
 * lock and unlock callbacks of a purchase. A typical test opens the page, selects a crew, clicks,
 * pumps frames with Answered() until the reply is in, and compares the client's profile with
 * StoredProfile(). Several tests change only the client's profile through
 * ProfileInfo::ApplyProfileChanges, so that the two sides disagree and the server's answer
 * decides. Selection has to come before buying, since Buy() names no crew and acts on the selected
 * one.
 */
#include "game/hangar/CrewShop.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/appearance/CrewManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/time/HalvoTimer.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/CrewInfo.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/DiscountInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/CrewPage.h"
#include "game/hangar/HangarCameraBQTestSupport.h"
#include "game/hangar/HangarCameraManagerBQ.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarForTests.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/net/HttpManager.h"
#include "game/net/ServerClientTestSupport.h"
#include "game/services/AnalyticsTestSupport.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"
#include "game/ui/SaleSticker.h"
#include "game/ui/Settings.h"
#include "game/ui/StateNotifiers.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using Json = nlohmann::ordered_json;

// 365 days of 86,400 seconds. A training's ready time is held as Unix time less this span, so each
// levelUpTime built from `now` has to subtract it.
constexpr double YearSeconds = 31'536'000;

// Shop order by position: 3 (hidden), 9, 1, 2, 5, 6, 7, 4 (hidden), 8. 1 is installed and 9 hired, both on
// sale like 7; 2 has three levels priced in silver at the ratio 1.5; 5 needs level 10, 6 too but is for VIP
// players; 8 comes soon. Training to level 1 would take 8 minutes, to level 2 32; the whole of either is
// finished for 4 or 8 gold.
Json Crews() {
    // The expectations in the tests are worked out from these numbers, so a changed price, ratio,
    // position or bracket has to be followed there. The two speed-up arrays pair by index: up to 8
    // minutes the rate is 4 / 8 = 0.5 gold a minute, up to 32 minutes 8 / 32 = 0.25.
    return Json::parse(R"({"info": [
        {"id": 1, "position": 2, "name": "Deck", "price": {"currency": "Silver", "value": 0},
         "baseArmorGain": 1.1, "upgradePriceRatio": 1.5,
         "gains": [{"level": 1, "armorGain": 1, "damageGain": 1, "speedGain": 1, "rofGain": 1,
                    "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1},
                   {"level": 2, "armorGain": 1.2, "damageGain": 1, "speedGain": 1, "rofGain": 1,
                    "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1}],
         "upgradesPrices": [{"level": 1, "price": {"currency": "Silver", "value": 0}},
                            {"level": 2, "price": {"currency": "Silver", "value": 101}}]},
        {"id": 2, "position": 3, "name": "Gunners", "price": {"currency": "Silver", "value": 1000},
         "upgradePriceRatio": 1.5,
         "gains": [{"level": 1, "armorGain": 1, "damageGain": 1, "speedGain": 1, "rofGain": 1,
                    "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1},
                   {"level": 2, "armorGain": 1, "damageGain": 1.2, "speedGain": 1, "rofGain": 1,
                    "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1},
                   {"level": 3, "armorGain": 1, "damageGain": 1.4, "speedGain": 1, "rofGain": 1,
                    "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1}],
         "upgradesPrices": [{"level": 1, "price": {"currency": "Silver", "value": 0}},
                            {"level": 2, "price": {"currency": "Silver", "value": 101}},
                            {"level": 3, "price": {"currency": "Silver", "value": 400}}]},
        {"id": 3, "position": 0, "name": "Ghosts", "hidden": true, "price": {"currency": "Silver", "value": 10}},
        {"id": 4, "position": 8, "name": "Divers", "hidden": true, "price": {"currency": "Silver", "value": 10}},
        {"id": 5, "position": 4, "name": "Veterans", "availabilityLevel": 10,
         "price": {"currency": "Silver", "value": 10}},
        {"id": 6, "position": 5, "name": "Guards", "availabilityLevel": 10, "vip": true,
         "price": {"currency": "Silver", "value": 10}},
        {"id": 7, "position": 6, "name": "Raiders", "price": {"currency": "Gold", "value": 100}},
        {"id": 8, "position": 9, "name": "Pilots", "comingSoon": true},
        {"id": 9, "position": 1, "name": "Scouts", "price": {"currency": "Silver", "value": 300}}],
        "speedupUpgradesPrices": {"inventionTime": [8, 32], "prices": [4, 8]}})");
}

// The hired crews and the vehicle, as the server's start profile and the client's profile hold them; crew 9
// has ten minutes of training to level 2 left at `now`.
Json StartProfile(int64_t now) {
    Json profile = Json::parse(R"({"Silver": 5000, "Gold": 10, "Experience": 0, "CurrentTank": 1,
        "Tanks": {"1": {"crew": {"crewId": 1}}},
        "Crews": {"1": {"crewId": 1, "level": 1, "awaitedLevel": 0, "levelUpTime": 0, "ownedDecorations": []},
                  "9": {"crewId": 9, "level": 1, "awaitedLevel": 2, "levelUpTime": 0, "ownedDecorations": []}}})");
    // The ready time depends on `now`, so it replaces the 0 in the text after parsing. With `now`
    // at 1,700,000,000 it becomes 1,668,464,600, which is 600 seconds ahead on the game's scale.
    profile["Crews"]["9"]["levelUpTime"] = static_cast<double>(now) - YearSeconds + 600;
    return profile;
}

// The comparisons are strict, so boxes that only share an edge do not overlap; depth is ignored.
bool Overlap(const engine::Bounds& a, const engine::Bounds& b) {
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

// The animal title's crew page from content, against the stand-in server whose catalogue it shows.
class CrewShopTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    // A client built earlier in the process leaves its hangar reload connected; this hangar stands in no
    // hangar scene, so a hire's profile change would reload it, and the shop with it, away.
    core::HookSwap<decltype(ProfileInfo::loadHangarScene)> noHangarReload{ProfileInfo::loadHangarScene,
                                                                          nullptr};
    engine::testing::LogCapture log;
    // Declared before the server, so it is destroyed after it: the server's options and data files
    // live in this folder.
    engine::testing::TempFolder folder{"crew-shop"};
    gameserver::LocalServer server;
    engine::di::Container container;
    engine::ClientStates device;
    engine::ClientStatesScope deviceScope{device};
    // Taken as the fixture is constructed, before SetUp() touches the timer, so that TearDown()
    // can put back the clock that was there.
    std::function<double()> savedClock = HalvoTimer::correctedCurrentTimeStamp.Get();
    // Read once. The offers' ends, the training's ready time and the server time given to the
    // client all derive from this value, which moves only through Wait().
    int64_t now = static_cast<int64_t>(std::time(nullptr));
    // Belongs to the page instantiated in SetUp(); the fixture only points at it.
    CrewShop* shop = nullptr;
    engine::ui::Label* messageText = nullptr;
    std::vector<int32_t> bankTabs;
    // Each event received with its integers in order, for Sent() to search. CrewUpgradeBought for
    // crew 1 to level 2 is kept as {1, 2}.
    std::vector<std::pair<EventId, std::vector<int32_t>>> events;
    // Counts how often a purchase took the page's lock; it stays at 0 when a click is turned down
    // before a request starts.
    int locks = 0;
    int unlocks = 0;

    void SetUp() override {
        // These are process-wide statics, so what an earlier test left in them is cleared before
        // anything here uses them.
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        HalvoTimer::ResetForTests();
        ActionBoxModuleBQ::isBoosterShopShown = [] { return false; };
        // All three offers run for an hour. Crew 7 falls from 100 gold to 70, while the offers on
        // 1 and 9 cover crews already hired, to show that ownership wins over a sale.
        const Json offers = Json::array({Json{{"id", 1}, {"discount", 30}, {"endTime", now + 3600}},
                                         Json{{"id", 7}, {"discount", 30}, {"endTime", now + 3600}},
                                         Json{{"id", 9}, {"discount", 20}, {"endTime", now + 3600}}});
        const Json options{{"TanksData", {{"tanks", Json::array({Json{{"id", 1}}})}, {"crews", Crews()}}},
                           {"DiscountOfferItems", {{"CrewOffers", offers}}}};
        // Both files have to exist before Start(), which is given their locations.
        folder.Write("options.json", options.dump());
        folder.Write("data/" + std::string(gameserver::GameServer::startProfileFileName),
                     StartProfile(now).dump());
        std::string error;
        ASSERT_TRUE(server.Start(
            {.optionsFile = folder.path() / "options.json", .dataDir = folder.path() / "data"}, error))
            << error;
        // Needs the running server, whose address and key it takes.
        testing_support::ConnectToServer(container, server.Url(), server.Key(), folder.path());

        testing_support::StartGameData(now);
        // The animal title's crew manager reads the catalogue as the options arrive.
        core::JsonNode tanksData = core::JsonNode::parse(options["TanksData"].dump());
        engine::GameObject::Create("CrewManager")
            ->AddComponent<CrewManager>()
            ->FromJsonToPropertyData(tanksData);
        // The server reads the offers from its options; the client's catalogue gets the same ones
        // here by hand. The crews must be loaded by now, since each offer is looked up by crew id.
        for (const Json& offer : offers)
            GameData::crewInfos->at(offer["id"].get<int>())
                .SetDiscount(Halvo::DiscountInfo(JsonPrefs(offer.dump())));
        // The same text as the server's start profile, built from the same `now`, so client and
        // server begin in agreement.
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(StartProfile(now).dump()));
        engine::GameObject::Create("Hangar")->AddComponent<HangarController>();

        Settings::goToBank = [this](int32_t tab, bool, bool) { bankTabs.push_back(tab); };
        MakeMessageBox();
        // The pager comes before the page, so the page can be found by name as soon as the tests
        // switch to it.
        MakePager();
        auto* page = engine::Instantiate(
            engine::Resources::LoadTemplate("BeastQuarrels/GUIPrefabs/Hangar/CrewShopPage"));
        ASSERT_NE(page, nullptr);
        shop = page->GetComponent<CrewShop>();
        ASSERT_NE(shop, nullptr);
        // Lets the start run to its end before the subscriptions below, so events sent while
        // starting are not recorded and `events` begins empty.
        ASSERT_TRUE(testing_support::FinishHangarStart(t));
        // The payload is cast without a check, so an id belongs in the loop whose type it carries:
        // one integer here, crew and level in the next loop, and an argument list for
        // CrewUpgraded, whose first entry is the crew.
        for (EventId id : {EventId::CrewSelected, EventId::CrewBought, EventId::CrewInstalled})
            Dispatcher::Subscribe(id, Dispatcher::EventSubscribeHandler([this](EventId id, EventInfo* info) {
                                      events.push_back({id, {static_cast<EventInfo_I*>(info)->int1}});
                                  }));
        for (EventId id : {EventId::CrewUpgradeBought, EventId::CrewUpgradeDeliveryBought})
            Dispatcher::Subscribe(id, Dispatcher::EventSubscribeHandler([this](EventId id, EventInfo* info) {
                                      const auto* pair = static_cast<EventInfo_II*>(info);
                                      events.push_back({id, {pair->int1, pair->int2}});
                                  }));
        Dispatcher::Subscribe(EventId::CrewUpgraded,
                              Dispatcher::EventSubscribeHandler([this](EventId id, EventInfo* info) {
                                  events.push_back({id, {(*static_cast<EventInfo_U*>(info))[0].AsInt()}});
                              }));
    }
    void TearDown() override {
        // The hook holds `this`, as do the event handlers dropped further down, so none of them
        // may outlast the fixture.
        Settings::goToBank = nullptr;
        ActionBoxModuleBQ::isBoosterShopShown = nullptr;
        HalvoTimer::correctedCurrentTimeStamp = savedClock;
        HalvoTimer::ResetForTests();
        Dispatcher::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
    }

    void MakeMessageBox() { messageText = testing_support::MakeMessageBox()->textMesh.get(); }
    static void MakePager() {
        auto* object = engine::GameObject::Create("Pager");
        // The object stays inactive while the pager is added and filled, so the pager first
        // becomes active with both pages already in its list.
        object->SetActive(false);
        auto* pager = object->AddComponent<GUIPager>();
        for (const char* name : {"MainMenu", CrewShop::PAGE_NAME}) {
            GUIPager::Page page;
            page.name = name;
            pager->pages.push_back(std::move(page));
        }
        object->SetActive(true);
    }

    static void GoTo(const std::string& page) { GUIPager::SetActivePage(page, true, -1); }
    // The crew must be in the strip: the lookup's result is used without a test for a missing
    // entry, so a hidden crew that is not hired must not be asked for.
    CrewShopItemCell* Cell(int32_t id) const { return shop->Selectors()->find(id)->second.get(); }
    static CrewUpgrades& Hired(int32_t id) { return ProfileInfo::crewUpgrades->at(id); }
    // Clicks buy for the selected crew, with callbacks that count the locking of the page as a
    // hire begins and the unlocking as it ends.
    void Buy() {
        shop->OnBuyClick([this] { ++locks; }, [this] { ++unlocks; });
    }
    // Frames until the request under way has been answered; transfers need real time.
    bool Answered() {
        // The bound makes a lost answer fail the test instead of hanging it. With no request under
        // way the loop is skipped and the result is still true, so a test that needs a request has
        // to check for its effects as well.
        for (long i = 0; i < 5'000'000 && HangarController::isWaitingForSaving; ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        // Two more frames let whatever follows the answer, such as redrawn cells, take place
        // before the caller looks.
        t.Tick(2);
        return !HangarController::isWaitingForSaving;
    }
    Json StoredProfile() const {
        // Each test has a single client, so the first stored device is the player's. With nothing
        // stored the result is a null value, on which a lookup by key gives null and the
        // comparison fails without a crash.
        const std::vector<std::string> devices = server.Server()->StoredDevices();
        return devices.empty() ? Json() : (*server.Server()->StoredProfile(devices.front()))["data"];
    }
    // The server's clock, which the game's and the alarms' follow, moved on by `seconds`.
    void Wait(int64_t seconds) {
        // Waits add up: Wait(10) and then Wait(25) leave the clock 35 seconds past the start. The
        // closing second of frames gives the alarms the chance to ring at the new time.
        now += seconds;
        GameData::ReceiveServerTime(now);
        GameData::Instance()->InitTime();
        t.TickSeconds(1.0);
    }
    // Looks for an exact match among the events since the last clear; order and repetition do not
    // matter. To prove that something is not sent again, clear `events` first.
    bool Sent(EventId id, std::vector<int32_t> payload) const {
        for (const auto& [sent, values] : events)
            if (sent == id && values == payload)
                return true;
        return false;
    }
};

TEST_F(CrewShopTest, TheStripListsCrewsByPositionAndHiddenOnesOnlyWhenHired) {
    // Crews 3 and 4 are hidden and not hired, so positions 0 and 8 leave no gap in the strip.
    EXPECT_EQ(shop->ItemsIdsList(), (std::vector<int32_t>{9, 1, 2, 5, 6, 7, 8}));
    EXPECT_EQ(CrewShop::CrewInViewId(), 1) << "the installed crew";
    EXPECT_EQ(Cell(2)->gameObject()->name(), "btnCrew_2");

    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
        R"({"Crews": {"4": {"crewId": 4, "level": 1, "awaitedLevel": 0, "levelUpTime": 0, "ownedDecorations": []}}})"));
    // The strip is built by FillPanel(), so a newly hired crew gets its cell only after this call.
    // Crew 4, at position 8, lands between 7 at 6 and 8 at 9, while crew 3 stays out.
    shop->FillPanel();
    EXPECT_EQ(shop->ItemsIdsList(), (std::vector<int32_t>{9, 1, 2, 5, 6, 7, 4, 8})) << "hired hidden crew 4";
}

TEST_F(CrewShopTest, TheActionBoxFollowsTheFirstMatchingConditionAndTheCellsMarksFollowOwnership) {
    // Asks for the type straight from the catalogue entry, with no page open. Several crews meet
    // more than one condition, so these lines pin the order: an installed crew on sale is
    // Installed, and a hired one on sale is Install, not Sale.
    auto type = [](int32_t id) { return CrewShop::GetActionBoxType(GameData::crewInfos->at(id)); };
    EXPECT_EQ(type(8), ActionBoxType::ComingSoon);
    EXPECT_EQ(type(5), ActionBoxType::Inaccessible);
    EXPECT_EQ(type(6), ActionBoxType::Buy) << "VIP-only crews are never locked by level";
    EXPECT_EQ(type(1), ActionBoxType::Installed) << "even on sale";
    EXPECT_EQ(type(9), ActionBoxType::Install) << "hired, on sale";
    EXPECT_EQ(type(7), ActionBoxType::Sale);
    EXPECT_EQ(type(2), ActionBoxType::Buy);

    const SaleSticker* sticker = Cell(9)->GetSaleSticker();
    EXPECT_FALSE(sticker->sprSaleSticker->activeSelf()) << "a hired crew shows no sale";
    EXPECT_EQ(sticker->lblSaleText->text(), "-20%") << "yet its text is filled";
    EXPECT_TRUE(Cell(7)->GetSaleSticker()->sprSaleSticker->activeSelf());
    // The first mark means installed, the second hired but not installed. A cell shows at most one
    // of them, and a crew not hired shows neither.
    EXPECT_TRUE(Cell(1)->installedBoxItems[0]->activeSelf());
    EXPECT_FALSE(Cell(1)->installedBoxItems[1]->activeSelf());
    EXPECT_TRUE(Cell(9)->installedBoxItems[1]->activeSelf());
    EXPECT_FALSE(Cell(2)->installedBoxItems[0]->activeSelf());
    EXPECT_FALSE(Cell(2)->installedBoxItems[1]->activeSelf());

    GoTo(CrewShop::PAGE_NAME);
    shop->SelectItem(7);
    ASSERT_NE(shop->actionBoxModuleBQ.get(), nullptr);
    EXPECT_EQ(shop->actionBoxModuleBQ->CurType(), ActionBoxType::Sale);
    EXPECT_TRUE(Sent(EventId::CrewSelected, {7}));
    // Leaving the page keeps the selection; only the crew in view falls back to the installed one,
    // which is why 7 returns below.
    GoTo("MainMenu");
    EXPECT_EQ(CrewShop::CrewInViewId(), 1) << "outside its page the shop shows the installed crew";
    GoTo(CrewShop::PAGE_NAME);
    EXPECT_EQ(CrewShop::CrewInViewId(), 7) << "and reopens on the last one viewed";
}

TEST_F(CrewShopTest, OpeningTheShopTurnsTheHangarCameraToTheCrew) {
    using hangar_camera_bq_testing::CameraRig;
    CameraRig rig;
    t.Tick();
    // The page comes from content without this rig, so the manager is handed over by hand before
    // the page opens and asks for the camera's move.
    shop->hangarCameraManagerBQ = rig.manager;

    GoTo(CrewShop::PAGE_NAME);
    t.Tick(3);
    EXPECT_EQ(rig.manager->LastAction(), HangarCameraManagerBQ::Events::OnEntryCrewShop);
    EXPECT_EQ(rig.camera->position(), CameraRig::LookPointOf(HangarCameraManagerBQ::Events::OnEntryCrewShop));
    // The way back is asked of the manager directly, so this part checks the rig's return to its
    // start and not the page's closing.
    rig.manager->OnCameraAction(HangarCameraManagerBQ::Events::OnBackToMainMenu);
    t.Tick(3);
    EXPECT_EQ(rig.camera->position(), CameraRig::START);
}

// The page as the player sees it: every label shown reads, on the interface grid, clear of the others.
TEST_F(CrewShopTest, ThePageReadsOnTheGrid) {
    GoTo(CrewShop::PAGE_NAME);
    // Crew 2 is not hired and has three levels.
    shop->SelectItem(2);
    t.Tick(2);
    std::vector<engine::ui::Label*> shown;
    for (engine::ui::Label* label : shop->gameObject()->GetComponentsInChildren<engine::ui::Label>())
        if (label->gameObject()->activeInHierarchy() && !label->text().empty())
            shown.push_back(label);
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "")) << log.Text();
    // Without a minimum count a page that shows no labels would pass the loop below unexamined.
    ASSERT_GE(shown.size(), 10U);
    for (size_t i = 0; i < shown.size(); ++i) {
        const engine::Bounds box = shown[i]->WorldBounds();
        SCOPED_TRACE(shown[i]->gameObject()->transform()->Path() + " '" + shown[i]->text() + "'");
        // The grid is 960 by 600 units around the origin, and a label may reach its edge but not
        // cross it.
        EXPECT_GE(box.min().x, -480);
        EXPECT_LE(box.max().x, 480);
        EXPECT_GE(box.min().y, -300);
        EXPECT_LE(box.max().y, 300);
        // Starting at i + 1 compares each pair once and keeps a label from being compared with
        // itself.
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(Overlap(box, shown[j]->WorldBounds()))
                << "with " << shown[j]->gameObject()->transform()->Path();
    }
}

TEST_F(CrewShopTest, AHiredCrewIsTheServersAndThenInstalledOnItsWord) {
    GoTo(CrewShop::PAGE_NAME);
    shop->SelectItem(2);
    Buy();
    // The flag is up as soon as the click returns, before any frame has run; that is what turns
    // the second click away.
    EXPECT_TRUE(HangarController::isWaitingForSaving);
    Buy();
    EXPECT_EQ(locks, 1) << "a second click while the hire runs is ignored";
    ASSERT_TRUE(Answered());
    EXPECT_EQ(unlocks, 1);
    EXPECT_TRUE(Sent(EventId::CrewBought, {2}));
    // 5000 less the 1000 crew 2 costs. The client's sum and the server's stored crew are checked
    // apart, so neither side can pass for the other.
    EXPECT_EQ(ProfileInfo::Silver(), 4000);
    EXPECT_EQ(StoredProfile()["Crews"]["2"]["level"], 1);
    EXPECT_EQ(shop->actionBoxModuleBQ->CurType(), ActionBoxType::Install);
    EXPECT_TRUE(Cell(2)->installedBoxItems[1]->activeSelf()) << "the cell redraws as hired";

    // Hiring does not install: this is a second request, and until its answer crew 1 stays on the
    // vehicle.
    shop->OnInstallClick(ProfileInfo::InstalledVehicle(), 2, {}, {}, false, {}, {});
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(Sent(EventId::CrewInstalled, {2}));
    EXPECT_EQ(ProfileInfo::InstalledCrewID(), 2);
    EXPECT_EQ(StoredProfile()["Tanks"]["1"]["crew"]["crewId"], 2);
    EXPECT_TRUE(Cell(2)->installedBoxItems[0]->activeSelf());
    // Crew 1 goes from installed to hired, so its cell must have been redrawn too, not just that
    // of crew 2.
    EXPECT_TRUE(Cell(1)->installedBoxItems[1]->activeSelf());
    EXPECT_EQ(shop->actionBoxModuleBQ->CurType(), ActionBoxType::Installed);
}

// Each step sounds its kind: a crew chosen, hired and installed, a level bought, and the level's arrival,
// which asks for the module's install sound first and for the crew's delivery sound after it.
TEST_F(CrewShopTest, EachStepOfAHireAndATrainingSoundsItsKind) {
    using Sound = UIHangarSoundEnum;
    using testing_support::Heard;
    testing_support::HangarSoundTable sounds(
        {Sound::SelectCrew, Sound::SoftCurrencySpend, Sound::InstallCrew, Sound::DeliverForCrew});
    GoTo(CrewShop::PAGE_NAME);
    // Each call returns only what sounded since the one before it, so every step has to be read
    // before the next is taken.
    EXPECT_EQ(sounds.Heard(), Heard{}) << "the selection that opening the page makes is silent";
    shop->SelectItem(2);
    EXPECT_EQ(sounds.Heard(), Heard{"SelectCrew"});
    Buy();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(sounds.Heard(), Heard{"SoftCurrencySpend"});
    shop->OnInstallClick(ProfileInfo::InstalledVehicle(), 2, {}, {}, false, {}, {});
    ASSERT_TRUE(Answered());
    EXPECT_EQ(sounds.Heard(), Heard{"InstallCrew"});
    shop->SelectItem(1);
    shop->LevelUpSelectedCrew(1);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(sounds.Heard(), (Heard{"SelectCrew", "SoftCurrencySpend"}));
    // 32 minutes of training cost 8 gold, which the 10 of the start profile cover.
    shop->DeliverLevelUpToCrew(1);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(sounds.Heard(), Heard{"DeliverForCrew"});
}

// What the client would hire or install, the server refuses with its reason; the page shows it and the
// crews stay as they were.
TEST_F(CrewShopTest, ARefusedHireOrInstallIsShownAndChangesNothing) {
    // Only the client is given 500 gold; the server still holds 10. The client therefore lets the
    // 70 gold hire go out, and the refusal has to come from the server.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Gold": 500})"));
    GoTo(CrewShop::PAGE_NAME);
    shop->SelectItem(7);
    Buy();
    EXPECT_FALSE(Cell(7)->GetSaleSticker()->sprSaleSticker->activeSelf()) << "hidden while the hire runs";
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(Cell(7)->GetSaleSticker()->sprSaleSticker->activeSelf());
    EXPECT_EQ(unlocks, 1);
    EXPECT_FALSE(Sent(EventId::CrewBought, {7}));
    EXPECT_TRUE(MessageBox::IsShown());
    EXPECT_NE(messageText->text().find("3000"), std::string::npos) << messageText->text();
    EXPECT_FALSE(StoredProfile()["Crews"].contains("7"));
    // Closed here so that the box seen after the install below can only be that refusal's.
    MessageBox::Instance()->OnButtonPushed(MessageBox::Instance()->okButton.get());

    int failures = 0;
    // Crew 2 is not hired, yet the request goes out and the server turns it down. The last
    // argument is the callback for that failure.
    shop->OnInstallClick(ProfileInfo::InstalledVehicle(), 2, {}, {}, false, {}, [&] { ++failures; });
    ASSERT_TRUE(Answered());
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(MessageBox::IsShown()) << "a crew not hired";
    EXPECT_EQ(ProfileInfo::InstalledCrewID(), 1);
    EXPECT_EQ(StoredProfile()["Tanks"]["1"]["crew"]["crewId"], 1);
}

TEST_F(CrewShopTest, WithoutTheMoneyTheBankOpensOnThePricesCurrencyAndNothingIsSent) {
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Silver": 10})"));
    GoTo(CrewShop::PAGE_NAME);
    // Tab 0 goes with gold and tab 1 with silver. Crew 7 costs 70 gold against 10, and crew 2
    // costs 1000 silver against the 10 left.
    for (const auto& [crew, tab] : {std::pair{7, 0}, std::pair{2, 1}}) {
        bankTabs.clear();
        shop->SelectItem(crew);
        Buy();
        EXPECT_EQ(bankTabs, (std::vector<int32_t>{tab})) << crew;
    }
    bankTabs.clear();
    shop->SelectItem(1);
    // The level costs 151 silver, so it is out of reach too and leads to the same tab as a hire in
    // silver.
    shop->LevelUpSelectedCrew(1);
    EXPECT_EQ(bankTabs, (std::vector<int32_t>{1})) << "the level's silver";
    EXPECT_EQ(locks, 0);
    EXPECT_FALSE(HangarController::isWaitingForSaving);
}

// A hire is reported once the server has it, at the price charged; a crew the player cannot pay for is
// reported as such, and a refused hire not at all.
TEST_F(CrewShopTest, AHireIsReportedAtThePriceChargedAndAMissingPriceAsNotEnoughMoney) {
    using analytics::testing::AnalyticsListener;
    AnalyticsListener listener;
    // This level appears in the expected records, as "Level 4" and as the closing 4.
    analytics::testing::SetPlayerLevel(4);
    GoTo(CrewShop::PAGE_NAME);
    struct Case {
        const char* what;
        const char* profile;
        int32_t crew;
        std::vector<std::string> records;
    };
    // The cases share one game and run in this order. Each profile names a single currency and
    // leaves the rest as it was, so crew 2 is still hired when the later ones run.
    const Case cases[] = {
        {"a silver hire",
         R"({"Silver": 5000})",
         2,
         {R"(mobile Buying {"In Game":{"Crew":{"Crew ID 2":["Level 4"]}}})",
          "Crew Buying |Bought |Crew ID 2|4", "buy 2|Crew|1|1000|Silver"}},
        {"a discounted gold crew out of reach",
         R"({"Gold": 10})",
         7,
         {"Crew Buying |Not Enough Money |Crew ID 7|4"}},
        {"a discounted gold hire the server refuses", R"({"Gold": 500})", 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(c.profile));
        shop->SelectItem(c.crew);
        // Cleared after the selection, so only what the purchase itself reports is compared.
        AnalyticsListener::Clear();
        Buy();
        // The case without enough gold sends nothing, so this returns true at once; the other two
        // wait for the server.
        ASSERT_TRUE(Answered());
        // A refusal leaves its box open, and it must not carry over into the next case.
        if (MessageBox::IsShown())
            MessageBox::Instance()->OnButtonPushed(MessageBox::Instance()->okButton.get());
        EXPECT_EQ(AnalyticsListener::Records(), c.records);
    }
}

// A level is bought at the catalogue's price of that level, trains on the server's clock and is finished
// for the gold of the bracket left; the level itself always comes in the server's answer.
TEST_F(CrewShopTest, ALevelIsBoughtTrainsAndIsFinishedForGoldOnTheServersWord) {
    GoTo(CrewShop::PAGE_NAME);
    shop->SelectItem(1);
    // The argument is the crew, not the level: the level bought is the one after the crew's
    // present level, here 2.
    shop->LevelUpSelectedCrew(1);
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(Sent(EventId::CrewUpgradeBought, {1, 2}));
    // 101 × 1.5 = 151.5, and the fraction is dropped, so 151 is charged.
    EXPECT_EQ(ProfileInfo::Silver(), 5000 - 151) << "the ratio 1.5 times 101, cut";
    EXPECT_EQ(Hired(1).awaitedLevel, 2);
    EXPECT_TRUE(Hired(1).IsWaitingForLevelUp());
    EXPECT_TRUE(shop->HasAlarm(1));

    shop->LevelUpSelectedCrew(1);
    EXPECT_FALSE(HangarController::isWaitingForSaving) << "nothing is sent while the crew trains";
    EXPECT_TRUE(MessageBox::IsShown());
    EXPECT_EQ(MessageBox::Instance()->data()->text, Localizer::GetText("WaitForLevel"));
    MessageBox::Instance()->OnButtonPushed(MessageBox::Instance()->okButton.get());

    shop->DeliverLevelUpToCrew(1);
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(Sent(EventId::CrewUpgradeDeliveryBought, {1, 2}));
    EXPECT_TRUE(Sent(EventId::CrewUpgraded, {1}));
    // 32 × 0.25 = 8. The moments spent since the purchase do not lower the price.
    EXPECT_EQ(ProfileInfo::Gold(), 10 - 8) << "32 minutes at the last bracket's quarter of a gold";
    EXPECT_EQ(Hired(1).Level(), 2);
    EXPECT_EQ(StoredProfile()["Crews"]["1"]["level"], 2);
    EXPECT_FALSE(shop->HasAlarm(1));

    // Crew 1 has two levels and is now at the second. Clearing the log ties the message below to
    // this last call.
    log.Clear();
    shop->LevelUpSelectedCrew(1);
    EXPECT_FALSE(HangarController::isWaitingForSaving);
    EXPECT_TRUE(log.Contains("Can't upgrade maximally upgraded Crew"));
}

// The alarm the shop set at its start for a training under way goes with the speed-up: the level the
// server's answer brings is not raised again when the first ready time passes.
TEST_F(CrewShopTest, ASpeedUpRightAfterTheStartCancelsTheAlarmOfTheTrainingUnderWay) {
    // The start profile gives crew 9 ten minutes of training, so its alarm exists before the test
    // does anything.
    ASSERT_TRUE(shop->HasAlarm(9));
    shop->DeliverLevelUpToCrew(9);
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(Sent(EventId::CrewUpgradeDeliveryBought, {9, 2}));
    EXPECT_TRUE(Sent(EventId::CrewUpgraded, {9}));
    EXPECT_FALSE(shop->HasAlarm(9));
    EXPECT_EQ(Hired(9).Level(), 2);
    // Ten minutes are past the 8 minute bracket, so the rate is 0.25: 10 × 0.25 = 2.5, charged as
    // 2.
    EXPECT_EQ(ProfileInfo::Gold(), 10 - 2) << "ten minutes at the last bracket's quarter of a gold, rounded";
    // The speed-up has already sent CrewUpgraded for crew 9; without this the last check would
    // find that one.
    events.clear();
    // 700 seconds go past the 600 the training had left, so an alarm still standing would ring
    // now.
    Wait(700);
    EXPECT_EQ(Hired(9).Level(), 2);
    EXPECT_FALSE(Sent(EventId::CrewUpgraded, {9}));
}

TEST_F(CrewShopTest, AFailedLevelPurchaseShowsTheServersErrorCode) {
    // Crew 2 is hired on the client alone. The client has the silver and sends the purchase, and
    // the server, which has no such crew, answers with an error.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
        R"({"Crews": {"2": {"crewId": 2, "level": 1, "awaitedLevel": 0, "levelUpTime": 0, "ownedDecorations": []}}})"));
    shop->FillPanel();
    GoTo(CrewShop::PAGE_NAME);
    shop->SelectItem(2);
    shop->LevelUpSelectedCrew(2);
    ASSERT_TRUE(Answered());
    EXPECT_FALSE(Sent(EventId::CrewUpgradeBought, {2, 2}));
    EXPECT_TRUE(MessageBox::IsShown());
    EXPECT_EQ(messageText->text(), Localizer::GetText("ApplicationError", 1000))
        << "the server never hired crew 2";
    // The alarm belongs to a purchase the server accepted, so a failed one must leave none behind.
    EXPECT_FALSE(shop->HasAlarm(2));
}

// The alarm only shows the level the training reached; the server's next profile has the last word, and
// however often the alarm rings it never shows more than the level the training was bought for.
TEST_F(CrewShopTest, TheTrainingAlarmShowsTheAwaitedLevelOnlyUntilTheServerSpeaks) {
    // Thirty seconds from now on the game's scale; the waits below stop at 10 and 35 seconds, one
    // on each side of it.
    const double readyAt = static_cast<double>(now) - YearSeconds + 30;
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(core::JsonNode{
        {"Crews",
         {{"2",
           {{"crewId", 2},
            {"level", 1},
            {"awaitedLevel", 2},
            {"levelUpTime", readyAt},
            {"ownedDecorations", core::JsonNode::array()}}}}}}.dump()));
    // Rebuilding the panel is what sets the alarm for a training that arrives with a profile.
    shop->FillPanel();
    EXPECT_TRUE(shop->HasAlarm(2));
    Wait(10);
    EXPECT_EQ(Hired(2).Level(), 1) << "still training";
    Wait(25);
    EXPECT_EQ(Hired(2).Level(), 2);
    EXPECT_TRUE(Sent(EventId::CrewUpgraded, {2}));
    EXPECT_FALSE(shop->HasAlarm(2));

    // Rings by hand after the alarm is gone. Crew 2 has a third level in the catalogue, so it is
    // the awaited level 2, not the catalogue's end, that holds the level here.
    shop->ChangeCrewLevelManually(2);
    EXPECT_EQ(Hired(2).Level(), 2) << "a second ring raises nothing";
    EXPECT_FALSE(HangarController::isWaitingForSaving) << "and nothing is sent";

    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
        R"({"Crews": {"2": {"crewId": 2, "level": 1, "awaitedLevel": 0, "levelUpTime": 0, "ownedDecorations": []}}})"));
    // The level may go down: what the alarm showed is replaced by the level in the profile, even
    // though that is lower.
    EXPECT_EQ(Hired(2).Level(), 1) << "the server decides";
}

// A crew the catalogue lacks on a vehicle is reported; the client installs nothing the player did not ask
// for.
TEST_F(CrewShopTest, AfterAProfileLoadAnUnknownCrewIsReportedAndNotReplaced) {
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Tanks": {"1": {"crew": {"crewId": 99}}}})"));
    EventInfo_SimpleEvent loaded;
    // Applying the profile and announcing it are separate steps, and the check of the vehicles'
    // crews follows the announcement.
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>(loaded);
    t.Tick(5);
    EXPECT_TRUE(log.Contains("The vehicle 1 carries the crew 99, which the catalogue lacks")) << log.Text();
    EXPECT_FALSE(HangarController::isWaitingForSaving);
    // No fallback to crew 1 takes place: nothing is selected or sent, and the vehicle keeps the id
    // 99.
    EXPECT_FALSE(Sent(EventId::CrewSelected, {1}));
    EXPECT_EQ(ProfileInfo::InstalledCrewID(), 99);
}

TEST_F(CrewShopTest, TheMainMenusCrewButtonOpensTheShop) {
    auto* menu = engine::GameObject::Create("MainMenu")->AddComponent<MainMenuButtons>();
    menu->crewShopBtn =
        engine::GameObject::Create("btnCrews", menu->transform())->AddComponent<engine::ui::Button>();
    auto* object = engine::GameObject::Create("CrewPage");
    // The page is inactive until it has its menu, because it starts listening to the button when
    // it is enabled.
    object->SetActive(false);
    object->AddComponent<CrewPage>()->mainMenuButtons = menu;
    object->SetActive(true);
    GoTo("MainMenu");
    menu->crewShopBtn->Click();
    EXPECT_EQ(GUIPager::ActivePageName(), CrewShop::PAGE_NAME);
    // Disabling the page has to undo that listening. The menu and its button stay active, so the
    // second click does happen and finds no one to open the shop.
    object->SetActive(false);
    GoTo("MainMenu");
    menu->crewShopBtn->Click();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << "a disabled page does not listen";
}

}  // namespace
