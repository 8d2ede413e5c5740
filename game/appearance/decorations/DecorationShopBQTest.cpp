/*
 * Runs the animal title's vehicle and crew workshops end to end: real page content, real shops and
 * cells, and a local server that answers the purchase. The fixture gives server and client the
 * same catalogue and profile, then builds the hangar, pager, camera rig and vehicle page in that
 * order. Tests act as a player would, by switching tabs, sending selection events and clicking,
 * and then read the shop's list, its selection, the camera and the profile. Lists fill over
 * several frames and answers arrive through ticks, so a check must follow Tab or Answered, not the
 * bare action.
 */
#include <gtest/gtest.h>

#include <optional>

#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Toggle.h"
#include "game/appearance/decorations/DecorationShops.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/HangarCameraBQTestSupport.h"
#include "game/hangar/HangarCameraManagerBQ.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarForTests.h"
#include "game/hangar/MainMenuBQ.h"
#include "game/net/HttpManager.h"
#include "game/net/ServerClientTestSupport.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Settings.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using Json = nlohmann::ordered_json;
using Events = HangarCameraManagerBQ::Events;

// By position: camouflages 1 and 2, decal 3, flags 4, 5 and 6, the last made for vehicle 2; then the crews'
// camouflage 7, decal 8 and camouflage 9, made for crew 3. Flag 5 costs 500 gold, the others 100 silver; 2 is
// installed on vehicle 1 and 9 on crew 3.
Json Decorations() {
    // The server's options and the client's catalogue are both made from this text, so ids, prices
    // and targets cannot drift apart. Adding or moving an entry changes the lists the tests
    // expect, which are compared in order.
    return Json::parse(R"([
        {"id": 1, "position": 0, "price": {"currency": "Silver", "value": 100}, "target": "Tank",
         "type": "Camouflage", "rarity": "Usual", "special": false, "targetId": ""},
        {"id": 2, "position": 1, "price": {"currency": "Silver", "value": 100}, "target": "Tank",
         "type": "Camouflage", "rarity": "Usual", "special": false, "targetId": ""},
        {"id": 3, "position": 2, "price": {"currency": "Silver", "value": 100}, "target": "Tank",
         "type": "Decal", "rarity": "Usual", "special": false, "targetId": ""},
        {"id": 4, "position": 3, "price": {"currency": "Silver", "value": 100}, "target": "Tank",
         "type": "Flag", "rarity": "Usual", "special": false, "targetId": ""},
        {"id": 5, "position": 4, "price": {"currency": "Gold", "value": 500}, "target": "Tank",
         "type": "Flag", "rarity": "Usual", "special": false, "targetId": ""},
        {"id": 6, "position": 5, "price": {"currency": "Silver", "value": 100}, "target": "Tank",
         "type": "Flag", "rarity": "Usual", "special": false, "targetId": "2"},
        {"id": 7, "position": 6, "price": {"currency": "Silver", "value": 100}, "target": "Crew",
         "type": "Camouflage", "rarity": "Usual", "special": false, "targetId": ""},
        {"id": 8, "position": 7, "price": {"currency": "Silver", "value": 100}, "target": "Crew",
         "type": "Decal", "rarity": "Usual", "special": false, "targetId": ""},
        {"id": 9, "position": 8, "price": {"currency": "Silver", "value": 100}, "target": "Crew",
         "type": "Camouflage", "rarity": "Usual", "special": false, "targetId": "3"}])");
}

// Serves as the server's start profile and is also applied to the client directly. The amounts
// matter: 1000 silver covers a price of 100, while 0 gold cannot cover flag 5. Vehicle 2 is owned
// but carries no decorations, so a list for it has no installed entry to select.
constexpr const char* START_PROFILE = R"({"Silver": 1000, "Gold": 0, "Experience": 1500, "CurrentTank": 1,
    "Tanks": {"1": {"ownedDecorations": [{"id": 2, "current": true}]}, "2": {}},
    "Crews": {"3": {"crewId": 3, "level": 1, "awaitedLevel": 0, "levelUpTime": 0,
                    "ownedDecorations": [{"id": 9, "current": true}]}}})";

// The animal title's vehicle workshop page from content, its tabs over the three workshops, in a hangar whose
// camera has a look point per shop page, against the stand-in server.
class DecorationShopBQTest : public ::testing::Test {
protected:
    // Declared first and therefore destroyed last, after the server, the container and the camera
    // rig below.
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder{"decoration-shop-bq"};
    gameserver::LocalServer server;
    engine::di::Container container;
    engine::ClientStates device;
    engine::ClientStatesScope deviceScope{device};
    // Optional so that MakeCamera can build it late in SetUp, not together with the fixture's
    // other members.
    std::optional<hangar_camera_bq_testing::CameraRig> rig;
    HangarCameraManagerBQ* camera = nullptr;
    engine::GameObject* page = nullptr;
    // Tabs asked of the bank, in order of the calls. The replaced hook only records them, so no
    // bank opens and the size tells how often a shop sent the player there.
    std::vector<int32_t> bankTabs;

    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        // Both files must be on disk before the server starts, because it is handed their paths.
        folder.Write("options.json", Json{{"TanksData", {{"decorations", Decorations()}}}}.dump());
        folder.Write("data/start-profile.json", START_PROFILE);
        std::string error;
        ASSERT_TRUE(server.Start(
            {.optionsFile = folder.path() / "options.json", .dataDir = folder.path() / "data"}, error))
            << error;
        testing_support::ConnectToServer(container, server.Url(), server.Key(), folder.path());

        testing_support::StartGameData(now);
        std::vector<const DecorationsData*> sorted;
        for (const Json& record : Decorations()) {
            bool failed = false;
            GameData::decorationInfos->emplace(record["id"].get<int>(),
                                               DecorationsData(JsonPrefs(record.dump()), failed));
            ASSERT_FALSE(failed);
        }
        // Pointers are taken from the entries stored in the map, not from the temporaries of the
        // loop above, which are gone by now.
        for (const auto& [id, decoration] : GameData::decorationInfos.live())
            sorted.push_back(&decoration);
        std::stable_sort(
            sorted.begin(), sorted.end(),
            [](const DecorationsData* a, const DecorationsData* b) { return a->Position() < b->Position(); });
        GameData::decorationSortedByPosition = std::move(sorted);
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(START_PROFILE));
        engine::GameObject::Create("Hangar")->AddComponent<HangarController>();
        // The hook captures the fixture, so TearDown has to clear it before the fixture goes away.
        Settings::goToBank = [this](int32_t tab, bool, bool) { bankTabs.push_back(tab); };
        MakePager();
        MakeCamera();
        page = engine::Instantiate(
            engine::Resources::LoadTemplate("BeastQuarrels/GUIPrefabs/Hangar/VehicleWorkshopPage"));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(Camo(), nullptr);
        ASSERT_NE(Flag(), nullptr);
        // The shops take the rig's camera manager by hand, before the hangar's start is finished
        // and any tab is switched.
        Camo()->hangarCameraManagerBQ = camera;
        Flag()->hangarCameraManagerBQ = camera;
        ASSERT_TRUE(testing_support::FinishHangarStart(t));
        t.Tick(2);
    }
    void TearDown() override {
        Settings::goToBank = nullptr;
        Dispatcher::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
    }

    static void MakePager() {
        auto* object = engine::GameObject::Create("Pager");
        // The object stays inactive while its pages are added, so that activating it finds the
        // list complete.
        object->SetActive(false);
        auto* pager = object->AddComponent<GUIPager>();
        for (const char* name :
             {"MainMenu", "VehicleShop",
              DecorationShopVehicleBQ<FlagWorkShopVehicle, FlagWorkShopItemCellBQ>::BankPageName}) {
            GUIPager::Page entry;
            entry.name = name;
            pager->pages.push_back(std::move(entry));
        }
        object->SetActive(true);
        // The tests begin on the shop page and come back to it by name, which the bank test relies
        // on.
        GUIPager::SetActivePage("VehicleShop", true, -1);
    }
    void MakeCamera() {
        rig.emplace();
        camera = rig->manager;
    }
    // Looked up again on each call. SetUp needs both shops to be found although only one tab can
    // be open.
    CamoWorkShopVehicle* Camo() const { return page->GetComponentInChildren<CamoWorkShopVehicle>(true); }
    FlagWorkShopVehicle* Flag() const { return page->GetComponentInChildren<FlagWorkShopVehicle>(true); }
    void Tab(int index) { Tab(page, index); }
    void Tab(engine::GameObject* tabbed, int index) {
        tabbed->transform()
            ->Find("Tabs")
            ->gameObject()
            ->GetComponent<engine::ui::ToggleButtonGroup>()
            ->SetSelectedIndex(index);
        // A fill yields once before it builds any cell, so nothing is listed right after the index
        // changes. The remaining frames leave room for the selection and the camera to settle.
        t.Tick(12);
    }
    engine::Vector3 CameraAt() const { return rig->camera->position(); }
    template <class TShop>
    static std::vector<int32_t> Listed(const TShop* shop) {
        // Ids are in the order the cells were made, so comparing with a vector checks the order as
        // well as the content.
        return shop->ItemsIdsList();
    }
    template <class TShop>
    static int32_t Selected(const TShop* shop) {
        const DecorationsData* selected = shop->SelectedDecoration();
        // 0 means no selection; the catalogue's ids start at 1.
        return selected ? selected->Id() : 0;
    }
    // Ticks until the request's answer has released the busy flag, then twice more so that a
    // refill started by the answer can run. The flag is set within the click itself, so call this
    // after the click; with nothing sent it returns true at once. The loop is bounded, which turns
    // a lost answer into a false result instead of a hang.
    bool Answered() {
        for (long i = 0; i < 5'000'000 && HangarController::isWaitingForSaving; ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        t.Tick(2);
        return !HangarController::isWaitingForSaving;
    }
};

TEST_F(DecorationShopBQTest, EachTabListsItsKindForTheVehicleAndTurnsTheCameraToItsPart) {
    EXPECT_TRUE(Camo()->IsInShop()) << "the first tab is on";
    EXPECT_EQ(Listed(Camo()), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Selected(Camo()), 2) << "the installed camouflage";

    Tab(2);
    EXPECT_FALSE(Camo()->IsInShop());
    // Flag 6 is missing because it is made for vehicle 2 and the current vehicle is 1.
    EXPECT_EQ(Listed(Flag()), (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(Selected(Flag()), 4) << "none installed: the first listed";
    EXPECT_EQ(CameraAt(), engine::Vector3(3, 1, -3));
    EXPECT_EQ(camera->LastAction(), Events::OnOpenFlagPageOfVehShop);

    EventInfo_I other(2);
    // Sent while the flag tab is open, so the shop has to change its target and rebuild the
    // visible list without being reopened.
    Dispatcher::Send<EventId::VehicleSelected>(other);
    t.Tick(12);
    EXPECT_EQ(Flag()->TargetID(), 2);
    EXPECT_EQ(Listed(Flag()), (std::vector<int32_t>{4, 5, 6})) << "the flag made for vehicle 2";

    Tab(0);
    EXPECT_EQ(CameraAt(), engine::Vector3(2, 1, -3));
    // Camouflage 2 was selected here for vehicle 1. The new target owns none, so the selection
    // falls to the first in the list.
    EXPECT_EQ(Selected(Camo()), 1) << "vehicle 2 has nothing installed";
    Tab(1);
    const auto* decal = page->GetComponentInChildren<DecalWorkShopVehicle>(true);
    EXPECT_EQ(Listed(decal), (std::vector<int32_t>{3}));
    // The last action is still the one from opening the camouflage tab just before.
    EXPECT_EQ(camera->LastAction(), Events::OnOpenCamoPageOfVehShop) << "the decal tab moves no camera";

    camera->OnCameraAction(Events::OnBackToMainMenu);
    t.Tick(3);
    EXPECT_EQ(CameraAt(), engine::Vector3(0, 5, -10));
}

TEST_F(DecorationShopBQTest, APlayerBackFromTheBankFindsTheDecorationThatSentThemThere) {
    Tab(2);
    Flag()->SelectItem(5);
    ASSERT_EQ(Selected(Flag()), 5);
    // Empty actions are enough: the price is checked before the lock action would run, and the
    // click ends at the bank.
    Flag()->OnBuyClick(nullptr, nullptr);
    ASSERT_EQ(bankTabs.size(), 1U) << "500 gold is more than the player holds";
    EXPECT_FALSE(HangarController::isWaitingForSaving) << "nothing was sent";

    // The pager's entries are only names and do not close the workshop page. Switching to tab 0
    // closes the flag shop, and switching back to tab 2 makes it fill again.
    GUIPager::SetActivePage(
        DecorationShopVehicleBQ<FlagWorkShopVehicle, FlagWorkShopItemCellBQ>::BankPageName, true, -1);
    Tab(0);
    GUIPager::SetActivePage("VehicleShop", true, -1);
    Tab(2);
    EXPECT_EQ(Selected(Flag()), 5);

    // Flag 5 is selected at this closing just as at the first, so the page visited in between is
    // the only difference: the bank keeps 5, the main menu gives 4.
    Tab(0);
    GUIPager::SetActivePage("MainMenu", true, -1);
    GUIPager::SetActivePage("VehicleShop", true, -1);
    Tab(2);
    EXPECT_EQ(Selected(Flag()), 4) << "not from the bank: the first listed again";
}

TEST_F(DecorationShopBQTest, TheCellsOwnBoxBuysTheSelectedDecorationForTheVehicle) {
    Tab(2);
    // The tab has filled the list, so the entry for 4 exists. Flag 4 is also the selected one,
    // which matters because the shop buys its selection and not the cell that was clicked.
    FlagWorkShopItemCellBQ* cell = Flag()->Selectors()->find(4)->second.get();
    ActionBoxItemBQ* box = cell->actionBoxItemBQ.get();
    ASSERT_NE(box, nullptr);
    // Vehicle 1 owns only camouflage 2, so flag 4 is still offered for sale.
    EXPECT_EQ(box->CurType(), ActionBoxType::Buy);
    EXPECT_EQ(cell->gameObject()->name(), "btnFlagItem_4");
    box->OnClick(box->transform()->Find("Buy/btnBuy")->gameObject());
    // Checked before any tick: the flag goes up while the click is handled, ahead of the server's
    // answer.
    EXPECT_TRUE(HangarController::isWaitingForSaving);
    ASSERT_TRUE(Answered());
    // 1000 silver less the price of 100. The shop does not subtract it; the new amount comes with
    // the answer's profile changes.
    EXPECT_EQ(ProfileInfo::Silver(), 900);
    const auto* owned = decoration_shop_detail::OwnedByVehicle(1);
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->contains(4));
}

TEST_F(DecorationShopBQTest, TheCrewWorkshopsListTheSelectedCrewsDecorationsBehindTheCrewTab) {
    engine::GameObject* crewPage = engine::Instantiate(
        engine::Resources::LoadTemplate("BeastQuarrels/GUIPrefabs/Hangar/CrewWorkshopPage"));
    ASSERT_NE(crewPage, nullptr);
    // A component the content names but the registry lacks would leave this error in the log.
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "unknown component")) << log.Text();
    auto* camo = crewPage->GetComponentInChildren<CamoWorkShopCrew>(true);
    auto* decal = crewPage->GetComponentInChildren<DecalWorkShopCrew>(true);
    ASSERT_NE(camo, nullptr);
    ASSERT_NE(decal, nullptr);
    ASSERT_NE(crewPage->GetComponentInChildren<StatPageCrewBQ>(true), nullptr);
    EXPECT_TRUE(crewPage->transform()->Find("StatPage/Wrapper")->gameObject()->activeSelf())
        << "the crew's own tab comes first";
    EXPECT_FALSE(camo->IsInShop());

    // The crew is chosen while both workshops are closed, so the target must be kept and used when
    // the tab opens and the list is built.
    EventInfo_I crew(3);
    Dispatcher::Send<EventId::CrewSelected>(crew);
    Tab(crewPage, 1);
    EXPECT_FALSE(crewPage->transform()->Find("StatPage/Wrapper")->gameObject()->activeSelf());
    EXPECT_EQ(camo->TargetID(), 3);
    // Camouflage 7 fits any crew and 9 is made for crew 3; decal 8 belongs to the next tab.
    EXPECT_EQ(Listed(camo), (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(Selected(camo), 9) << "the crew's installed camouflage";
    Tab(crewPage, 2);
    EXPECT_EQ(Listed(decal), (std::vector<int32_t>{8}));
    // The name under which requests from this shop carry the crew's id.
    EXPECT_EQ(decal->TargetIdFieldName(), "crewId");
}

}  // namespace
