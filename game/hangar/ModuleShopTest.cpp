/*
 * Runs the armory and the module window in a started hangar against a local game server, and
 * checks purchases, deliveries, messages, sounds and analytics records. SetUp builds the services
 * first, then the client's catalogue and profile, then the hangar, and last the shop with its two
 * cells. Tests put vehicle 1 into a state with Own, act on the shop or the window, and read what
 * the bus handlers, the bank hook and the server's request list recorded. Time moves through
 * PassSeconds, while server answers are awaited with TickWhileWaiting. Client and server hold
 * separate profiles, and several tests depend on the two differing.
 */
#include "game/hangar/ModuleShop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/Value.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/core/time/HalvoTimer.h"
#include "game/data/GameData.h"
#include "game/data/ModuleData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarForTests.h"
#include "game/hangar/HangarModuleWindow.h"
#include "game/net/HttpManager.h"
#include "game/services/AnalyticsTestSupport.h"
#include "game/services/ThirdPartyAdsManager.h"
#include "game/services/VideoAdsService.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/Settings.h"
#include "game/ui/StateNotifiers.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::GameObject;

// The server's clock stands at this Unix time for the whole test.
constexpr std::int64_t unixNow = 1'700'000'000;
// The game's timestamps run a fixed 31,536,000 seconds behind Unix time, which puts the start at
// 1,668,464,000. The timer hook in SetUp adds the same number back, so the two have to change
// together.
constexpr double gameNow = unixNow - 31'536'000;

// Vehicle 1 has three levels of each module; the server and the client read the same catalogue.
constexpr char vehicleJson[] = R"({"id": 1, "cannonUpgrades": [{}, {}, {}], "reloaderUpgrades": [{}, {}, {}],
    "armorUpgrades": [{}, {}, {}], "engineUpgrades": [{}, {}, {}], "tracksUpgrades": [{}, {}, {}]})";
// The price at index L leads from level L to L + 1: the first cannon level costs 2500 and the
// second 6000, which is more than the 5000 silver a test starts with.
constexpr char cannonJson[] =
    R"({"id": 11, "type": "Cannon", "priceRatio": 1.0, "prices": [2500, 6000, 12000]})";
// Armor's catalogue id is 13 while its module type is 3. Selection events carry the former, item
// ids and arrival events the latter, so expectations must not mix them.
constexpr char armorJson[] =
    R"({"id": 13, "type": "Armor", "priceRatio": 1.0, "prices": [2000, 5000, 10000]})";

// The server's options, spliced from the same JSON constants the client parses, so ids and prices
// agree. The invention times are minutes: the first entry, 10, gives the 600 seconds expected
// after a first level is bought.
std::string OptionsJson() {
    return std::string(R"({"TanksData": {"tanks": [)") + vehicleJson +
           R"(], "modules": [{"speedupPrices": [5, 12, 25], "inventionTime": [10, 30, 60], "cannonInfo": )" +
           cannonJson + R"(, "armorInfo": )" + armorJson + "}]}}";
}

// The Armory page beside the main menu in a started hangar, with the Cannon and Armor cells, on a stand-in
// server whose player owns vehicle 1 with 5000 silver and no gold; the client believes it has 10 gold.
class ModuleShopTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return true; }};
    // Declared before the server, so it is destroyed after it: the options file is there for as
    // long as the server object lives.
    engine::testing::TempFolder folder{"module-shop-test"};
    engine::testing::TempContent content;
    gameserver::LocalServer server;
    engine::di::Container container;
    // This pointer and the ones to the shop and its cells own nothing; they refer to components
    // that SetUp adds to game objects.
    GameData* gameData = nullptr;
    ModuleShop* shop = nullptr;
    // The animal title's armory in place of the plain one.
    bool animalTitle = false;
    ModuleShopItemCell* cannon = nullptr;
    ModuleShopItemCell* armor = nullptr;
    // Catalogue ids from ModuleSelected, in the order they were sent, repeats included.
    std::vector<int32_t> selected;
    // Pairs of vehicle id and module type from ModuleReceived, so {1, 1} is the cannon arriving
    // for vehicle 1.
    std::vector<std::pair<int32_t, int32_t>> received;
    int bought = 0;
    // Bank tabs the game asked for: 1 is the silver tab and 0 the gold one. An entry here is how a
    // test sees that the client found the money short.
    std::vector<int32_t> bankTabs;

    // The order matters: static state is cleared before anything new uses it, the options file is
    // written before the server starts on it, and profile and catalogue are filled before the
    // hangar and the shop read them.
    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        HalvoTimer::ResetForTests();
        Localizer::ResetForTests();
        ::unsetenv(Http::Manager::authKeyVariable);
        folder.Write("options.json", OptionsJson());
        std::string error;
        // The server's clock is a constant, so moving the game's time in a test does not move the
        // server's.
        ASSERT_TRUE(server.Start(
            {.optionsFile = folder.path() / "options.json", .clock = [] { return unixNow; }}, error))
            << error;
        auto* loggers = GameObject::Create("Loggers");
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
        content.Write(
            std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
            "WaitForModule=Wait for the module\nWaitForLevel=Wait for the level\nApplicationError=Error %%0\nModule_Cannon1_Name=Cannon I\n"
            "Module_Cannon2_Name=Cannon II\nModule_Cannon3_Name=Cannon III\n");
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        // The loggers were installed into the container above, so they are there when the HTTP
        // manager gets its dependencies.
        container.Inject(*GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        MessageBox::splashCamera = [] { return static_cast<engine::ui::UICamera*>(nullptr); };
        MessageBox::hideSplash = [] {};
        testing_support::MakeMessageBox();

        gameData = GameObject::Create("GameData")->AddComponent<GameData>();
        gameData->currentTimeStamp = gameNow;
        // Gives the timer the game's time converted back to Unix time. It reads gameData at call
        // time, so a change to currentTimeStamp shows at the next call.
        HalvoTimer::correctedCurrentTimeStamp = [this] { return gameData->currentTimeStamp + 31'536'000; };
        GameObject::Create("Timer")->AddComponent<HalvoTimer>();
        GameData::vehicleInfos->emplace(1, VehicleInfo(JsonPrefs(vehicleJson)));
        GameData::moduleInfos->emplace(ModuleType::Cannon, ModuleData(JsonPrefs(cannonJson)));
        GameData::moduleInfos->emplace(ModuleType::Armor, ModuleData(JsonPrefs(armorJson)));
        // These two lists repeat the numbers written in OptionsJson. Unlike the prices they come
        // from no shared constant, so a change to one place needs the same change in the other.
        GameData::moduleInventionTimes = std::vector<float>{10, 30, 60};
        GameData::moduleSpeedupPrices = std::vector<float>{5, 12, 25};
        // Nothing awaited, cannon at level 1 and armor at 3, its maximum: one module that can be
        // upgraded and one that cannot.
        Own(ModuleType::None, 0);
        ProfileInfo::currentVehicle = 1;
        ProfileInfo::silver = 5000;
        // The client believes in 10 gold that the server does not have. That lets a haste costing
        // 5 pass the client's own check and be refused by the server.
        ProfileInfo::gold = 10;

        // Records the tab in place of opening a bank page; the hook holds the fixture's address,
        // so TearDown has to clear it.
        Settings::goToBank = [this](int32_t tab, bool, bool) { bankTabs.push_back(tab); };
        GameObject* pagerObject = GameObject::Create("Pager");
        // Kept inactive until both pages are in the list, so that the pager starts with them.
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        for (const char* name : {"MainMenu", ModuleShop::PAGE_NAME}) {
            GUIPager::Page page;
            page.name = name;
            pager->pages.push_back(std::move(page));
        }
        pagerObject->SetActive(true);
        // Set before the hangar is created, because its start-up is run to the end right after and
        // has to find the data arrived.
        GameData::SetServerDataReceived(true);
        GameObject::Create("Hangar")->AddComponent<HangarController>();
        ASSERT_TRUE(testing_support::FinishHangarStart(t));

        engine::ui::SpriteCollections::Register(
            engine::ui::SpriteCollection("Markers", {{ModuleShopItemCell::ARROW_SPRITE, {8, 8}},
                                                     {ModuleShopItemCell::AWAITED_ARROW_SPRITE, {8, 8}}}));
        GameObject* object = GameObject::Create("Armory");
        // The shop stays inactive while its toggle group and cells are attached. The animal
        // title's shop fills itself in Start and needs them in place by then.
        object->SetActive(false);
        // The flag is read here, so a derived fixture has to set it before SetUp runs, as
        // ModuleShopBQTest does in its constructor.
        shop = animalTitle ? object->AddComponent<ModuleShopBQ>() : object->AddComponent<ModuleShop>();
        shop->toggleButtonGroup =
            GameObject::Create("Group", object->transform())->AddComponent<engine::ui::ToggleButtonGroup>();
        cannon = Cell(object, ModuleType::Cannon);
        armor = Cell(object, ModuleType::Armor);
        object->SetActive(true);

        // The fixture subscribes after the shop is built, so events sent earlier in the setup are
        // not in its lists.
        Dispatcher::Subscribe<EventId::ModuleSelected>(
            engine::MakeDelegate(this, &ModuleShopTest::OnSelected));
        Dispatcher::Subscribe<EventId::ModuleReceived>(
            engine::MakeDelegate(this, &ModuleShopTest::OnReceived));
        Dispatcher::Subscribe<EventId::ModuleBought>(engine::MakeDelegate(this, &ModuleShopTest::OnBought));
        t.Tick();
    }
    // The bank and timer hooks are static and capture this fixture; left in place, they would be
    // called on a destroyed object in a later test.
    void TearDown() override {
        Settings::goToBank = nullptr;
        MessageBox::splashCamera = nullptr;
        MessageBox::hideSplash = nullptr;
        HalvoTimer::correctedCurrentTimeStamp = nullptr;
        HalvoTimer::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        Localizer::ResetForTests();
        // The fixture does not unsubscribe its three delegates one by one. They hold its address,
        // so the bus is reset before the fixture goes.
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }

    // Adds a cell to the shop as the scene would, wired to its own toggle, label and arrow. Call
    // order is display order: Cannon before Armor gives the item ids {1, 3}. The shop must exist
    // already, since the cell is appended to its moduleButtons.
    ModuleShopItemCell* Cell(GameObject* parent, ModuleType type) {
        GameObject* object = GameObject::Create("btnModule", parent->transform());
        auto* cell = object->AddComponent<ModuleShopItemCell>();
        cell->moduleType = type;
        cell->toggle = object->AddComponent<engine::ui::ToggleButton>();
        cell->lblLevel =
            GameObject::Create("lblLevel", object->transform())->AddComponent<engine::ui::Label>();
        cell->sprUpgradeArrow =
            GameObject::Create("sprArrow", object->transform())->AddComponent<engine::ui::Sprite>();
        cell->sprUpgradeArrow->SetCollection("Markers");
        shop->moduleButtons.emplace_back(cell);
        return cell;
    }
    // Replaces vehicle 1's whole state on the client; the server is not told. The ready time is in
    // game time, not Unix time. No event is sent, so a test that looks at cells or the window has
    // to redraw them itself. A reference taken from Installed() before the call must not be used
    // after it.
    static void Own(ModuleType awaited, double readyTime, int32_t cannonLevel = 1, int32_t armorLevel = 3) {
        ProfileInfo::vehicleUpgrades[1] = std::make_shared<VehicleUpgrades>(
            1, 0,
            VehicleUpgrades::ModuleLevelMap{{ModuleType::Cannon, cannonLevel},
                                            {ModuleType::Armor, armorLevel}},
            awaited, readyTime, 0, 0);
    }
    // Needs vehicle 1 to be current and to have an owned state, as SetUp arranges; the pointer is
    // dereferenced unchecked.
    static VehicleUpgrades& Installed() { return *ProfileInfo::InstalledVehicleUpgrades(); }
    void OpenArmory() {
        GUIPager::SetActivePage(ModuleShop::PAGE_NAME, false, -1);
        t.Tick(2);
        ASSERT_EQ(GUIPager::ActivePageName(), ModuleShop::PAGE_NAME);
    }
    // Advances the server clock and the frames together, one second at a time.
    void PassSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // The clock moves before the frames, so the timer tick of this second already sees the
            // new time. Adding all the seconds at once would skip the ticks between, on which
            // alarms and the countdown depend.
            gameData->currentTimeStamp += 1;
            t.TickSeconds(1);
        }
    }
    int Requests(const std::string& path) const {
        int count = 0;
        // Counts requests whose path matches exactly; a test can thus tell a refusal on the
        // client, with a count of 0, from one by the server.
        for (const auto& request : server.Server()->Received())
            count += request.path == path ? 1 : 0;
        return count;
    }
    // Frames until the lock of the hangar opens again; transfers take real time.
    bool TickWhileWaiting() {
        // The bound makes a lost answer end in a false result and not in an endless loop. Yielding
        // gives the server's thread a chance to run between frames. Without a held lock the result
        // is true at once.
        for (long i = 0; i < 5'000'000 && HangarController::Instance()->isWaitingForSaving; ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        return !HangarController::Instance()->isWaitingForSaving;
    }
    // Empty both when there is no message box and when it shows nothing, so comparing with a text
    // fails cleanly in either case.
    static std::string ShownMessage() {
        const MessageBox::Data* shown = MessageBox::Instance() ? MessageBox::Instance()->data() : nullptr;
        return shown ? shown->text : std::string();
    }

    void OnSelected(EventInfo_I& info) { selected.push_back(info.int1); }
    void OnReceived(EventInfo_U& info) { received.emplace_back(info[0].AsInt(), info[1].AsInt()); }
    void OnBought(EventInfo_I&) { ++bought; }
};

TEST_F(ModuleShopTest, CellsShowTheInstalledLevelsAndMarkWhatCanBeUpgradedOrIsOnItsWay) {
    shop->FillPanel();
    EXPECT_EQ(shop->ModuleInViewType(), ModuleType::Cannon);
    // Item ids are module types in cell order: 1 for the cannon and 3 for the armor.
    EXPECT_EQ(shop->ItemsIdsList(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(cannon->lblLevel->text(), "1");
    EXPECT_EQ(armor->lblLevel->text(), "3");
    EXPECT_TRUE(cannon->sprUpgradeArrow->gameObject()->activeSelf());
    EXPECT_EQ(cannon->sprUpgradeArrow->spriteName(), ModuleShopItemCell::ARROW_SPRITE);
    EXPECT_FALSE(armor->sprUpgradeArrow->gameObject()->activeSelf()) << "armor is at its maximum";

    // The marker of the awaited module stays red after its time, until the delivery completes.
    Own(ModuleType::Armor, gameNow - 5, 1, 2);
    // Own has changed the profile silently; this event is what makes the cells redraw. Armor is
    // now at 2 of 3, with its time five seconds past.
    Dispatcher::Send<EventId::VehiclesUpgradesReceived>();
    EXPECT_EQ(armor->lblLevel->text(), "2");
    EXPECT_TRUE(armor->sprUpgradeArrow->gameObject()->activeSelf());
    EXPECT_EQ(armor->sprUpgradeArrow->spriteName(), ModuleShopItemCell::AWAITED_ARROW_SPRITE);

    // In this mode the arrow keeps its sprite and takes a colour, so the test gives the awaited
    // colour a value other than the default white.
    armor->changeUpgradeSpriteColorInsteadOfChangingSprite = true;
    armor->awaitedModuleIndicatorColor = engine::Color::red();
    armor->UpdateElements();
    EXPECT_EQ(armor->sprUpgradeArrow->color(), engine::Color::red());
}

TEST_F(ModuleShopTest, SelectingACellAnnouncesItsModuleOnlyWhileTheArmoryIsOpenAndAgainWhenReselected) {
    // Filling the shop selects the first cell, yet with the page closed no selection is announced.
    shop->FillPanel();
    EXPECT_TRUE(selected.empty()) << "the page is closed";
    OpenArmory();
    shop->SelectModule(ModuleType::Armor);
    shop->SelectModule(ModuleType::Armor);
    // Both calls are announced, although the second changes nothing, and the ids are the
    // catalogue's 13 and not the module type 3. Opening the page added no entry of its own.
    EXPECT_EQ(selected, (std::vector<int32_t>{13, 13}));
    EXPECT_EQ(shop->ModuleInViewData(), &GameData::moduleInfos->at(ModuleType::Armor));
}

TEST_F(ModuleShopTest, TheDeliveryAlarmCompletesTheDeliveryOnceWhileTheArmoryIsClosed) {
    // The delivery has to be in the profile before the panel is filled, since that is when the
    // shop sets its alarm.
    Own(ModuleType::Cannon, gameNow + 3);
    shop->FillPanel();
    // Three seconds would reach the ready time; the other three show that the alarm does not fire
    // a second time.
    PassSeconds(6);
    EXPECT_EQ(Installed().GetModuleLevel(ModuleType::Cannon), 2);
    EXPECT_EQ(Installed().awaitedModule, ModuleType::None);
    EXPECT_EQ(received, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    // With the awaited module back at None, completing by hand finds nothing to do and sends no
    // second event.
    shop->ChangeModuleManually();
    EXPECT_EQ(received.size(), 1U) << "nothing is awaited any more";
}

TEST_F(ModuleShopTest, APurchaseTheClientMustRefuseSendsNothing) {
    engine::testing::LogCapture log;
    OpenArmory();
    shop->FillPanel();

    // Armor is at level 3 of 3, so the purchase ends in a log line and asks for no money.
    shop->SelectModule(ModuleType::Armor);
    shop->BuySelectedModule();
    EXPECT_TRUE(log.Contains("Can't upgrade maximally upgraded Module Armor"));

    // One silver less than even the first cannon level costs; at level 1 the next one asks for
    // 6000.
    ProfileInfo::silver = 2499;
    shop->SelectModule(ModuleType::Cannon);
    shop->BuySelectedModule();
    EXPECT_EQ(bankTabs, (std::vector<int32_t>{1})) << "the silver tab of the bank";

    // Armor is on its way, and that holds back the cannon as well: a vehicle waits for one module
    // at a time. The silver is still short here, but the player is told to wait.
    Own(ModuleType::Armor, gameNow + 100, 1, 2);
    shop->SelectModule(ModuleType::Cannon);
    shop->BuySelectedModule();
    EXPECT_EQ(ShownMessage(), "Wait for the module");
    t.Tick(2);
    // Pressing OK runs what the shop attached to the message, which moves the selection from the
    // cannon to the armor.
    MessageBox::Instance()->OnButtonPushed(MessageBox::Instance()->okButton.get());
    EXPECT_EQ(shop->ModuleInViewType(), ModuleType::Armor) << "closing the message shows the awaited module";
    EXPECT_EQ(Requests("/shop/buyModule"), 0);
}

TEST_F(ModuleShopTest, ABoughtLevelIsOnItsWayAndARefusedHasteSaysWhy) {
    OpenArmory();
    shop->FillPanel();
    // Brings the client's cannon down to level 0, so the next level costs 2500 and the 5000 silver
    // suffices. From level 1 the price would be 6000 and the purchase would end at the bank.
    ProfileInfo::vehicleUpgrades[1]->moduleLevels.clear();
    shop->BuySelectedModule();
    EXPECT_TRUE(HangarController::Instance()->isWaitingForSaving);
    // The first purchase still holds the hangar's lock, so this second press must not send another
    // request.
    shop->BuySelectedModule();
    ASSERT_TRUE(TickWhileWaiting());
    EXPECT_EQ(Requests("/shop/buyModule"), 1) << "one request at a time";
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(ProfileInfo::Silver(), 2500);
    EXPECT_EQ(Installed().awaitedModule, ModuleType::Cannon);
    // Ten minutes for the first level, counted from the start time.
    EXPECT_DOUBLE_EQ(Installed().moduleReadyTime, gameNow + 600);

    // The server holds no gold for this player: the haste is refused, and the player is told so.
    shop->DeliverModule();
    ASSERT_TRUE(TickWhileWaiting());
    EXPECT_EQ(Requests("/shop/deliverModule"), 1);
    // The server's error code takes the place of the parameter in the ApplicationError text.
    EXPECT_EQ(ShownMessage(), "Error 3000");
    // A refused haste leaves the delivery running: the module stays awaited and no arrival is
    // announced.
    EXPECT_EQ(Installed().awaitedModule, ModuleType::Cannon);
    EXPECT_TRUE(received.empty());
}

// Each step of a purchase and its delivery is reported as it happens: the money missing, the level bought
// once the server has it, and the module's arrival.
TEST_F(ModuleShopTest, APurchaseAndItsDeliveryAreReportedStepByStep) {
    using analytics::testing::AnalyticsListener;
    AnalyticsListener listener;
    // The level 6 set here comes back in the records below, as the final 6 and as "Level 6".
    analytics::testing::SetPlayerLevel(6);
    OpenArmory();
    shop->FillPanel();
    shop->SelectModule(ModuleType::Cannon);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> records;
    };
    // The steps build on each other and must stay in this order: the purchase starts the delivery
    // that the haste fails to shorten and the last step lets arrive.
    const Step steps[] = {
        {"the next cannon out of reach",
         [&] { shop->BuySelectedModule(); },
         {"Module Buying |Not Enough Money Vehicle ID 1|Module Type Cannon|6"}},
        {"the first cannon level bought",
         [&] {
             // From level 1 the cannon costs 6000, hence the missing money in the step before;
             // from level 0 it costs 2500, which is also the amount in the purchase record.
             ProfileInfo::vehicleUpgrades[1]->moduleLevels.clear();
             shop->BuySelectedModule();
             ASSERT_TRUE(TickWhileWaiting());
         },
         {"Module Buying |Bought Vehicle ID 1|Module Type Cannon|6", "buy 1|Module Cannon|1|2500|Silver",
          R"(mobile Buying {"In Game":{"Module":{"Cannon":["Level 6","Vehicle ID 1"]}}})"}},
        {"a haste out of reach",
         [&] {
             // With no gold the client itself turns the haste down, so there is no answer to wait
             // for.
             ProfileInfo::gold = 0;
             shop->DeliverModule();
         },
         {"Module Delivery Buying |Not Enough Money ||0"}},
        {"the cannon's arrival",
         [&] { PassSeconds(601); },
         {"Module Delivery Buying |Bought Vehicle ID 1|Module Type Cannon|6",
          R"(mobile Buying {"In Game":{"Module Delivery":{"Cannon":["Level 6","Vehicle ID 1"]}}})"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Clearing before the action leaves just this step's records, and the whole list is
        // compared, so an extra record fails as surely as a missing one.
        AnalyticsListener::Clear();
        step.act();
        EXPECT_EQ(AnalyticsListener::Records(), step.records);
    }
    EXPECT_EQ(received.size(), 1U);
}

// The same Armory on a server whose new player also has gold, so that a haste is paid.
class ModuleShopBQTest : public ModuleShopTest {
protected:
    // Set in the constructor because googletest runs it before SetUp, where the flag picks the
    // shop's class.
    ModuleShopBQTest() { animalTitle = true; }
};

TEST_F(ModuleShopBQTest, TheAnimalArmoryFillsItselfAndWaitsForTheLevelOnItsWay) {
    // No test code has called FillPanel at this point; the shop did so in its own Start.
    EXPECT_TRUE(shop->IsShopFilled()) << "filled as it started";
    OpenArmory();
    Own(ModuleType::Armor, gameNow + 100, 1, 2);
    shop->SelectModule(ModuleType::Cannon);
    shop->BuySelectedModule();
    EXPECT_EQ(ShownMessage(), "Wait for the level");
    EXPECT_EQ(Requests("/shop/buyModule"), 0);
}

class ModuleShopWithGoldTest : public ModuleShopTest {
protected:
    void SetUp() override {
        // Written into the server's folder before the base SetUp starts the server, so that its
        // new player begins with 100 gold. The client's own figure stays at 10, enough for a first
        // level's haste.
        folder.Write(gameserver::GameServer::newPlayerFileName, R"({"Gold": 100})");
        ModuleShopTest::SetUp();
    }
};

TEST_F(ModuleShopWithGoldTest, AHastenedDeliveryRecordsTheLevelItBroughtAtTheHastesPrice) {
    using analytics::testing::AnalyticsListener;
    AnalyticsListener listener;
    analytics::testing::SetPlayerLevel(6);
    OpenArmory();
    shop->FillPanel();
    shop->SelectModule(ModuleType::Cannon);
    ProfileInfo::vehicleUpgrades[1]->moduleLevels.clear();
    shop->BuySelectedModule();
    ASSERT_TRUE(TickWhileWaiting());
    ASSERT_EQ(Installed().awaitedModule, ModuleType::Cannon);
    // Read before the haste, because afterwards no delivery is left to price.
    const int32_t price = Installed().GetQuickDeliveryPrice().value;
    // Drops the records of the purchase, so the list below holds those of the haste and the
    // arrival.
    AnalyticsListener::Clear();
    shop->DeliverModule();
    ASSERT_TRUE(TickWhileWaiting());
    // No game time was passed: the server's consent to the haste alone brings the cannon.
    EXPECT_EQ(received, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    EXPECT_EQ(AnalyticsListener::Records(),
              (std::vector<std::string>{
                  "buy 1|Module Delivery Cannon|1|" + std::to_string(price) + "|Gold",
                  "Module Delivery Buying |Bought Vehicle ID 1|Module Type Cannon|6",
                  R"(mobile Buying {"In Game":{"Module Delivery":{"Cannon":["Level 6","Vehicle ID 1"]}}})"}));
}

// Each sound is the first kind the table has, its default standing in only for a selection, and else the
// hangar's own module-install clip.
TEST_F(ModuleShopTest, ASelectionABoughtLevelAndItsArrivalSoundTheFirstKindTheTableHas) {
    using Sound = UIHangarSoundEnum;
    using testing_support::Heard;
    // The hangar gets a plain pointer to this clip, so the test keeps the owner alive until the
    // end.
    const auto own = testing_support::ShortClip("OwnModuleInstall");
    HangarController::Instance()->moduleInstallSound = own.get();
    OpenArmory();
    shop->FillPanel();
    {
        // InstallModule is left out on purpose, so the arrival has to fall back to the next kind,
        // DeliverForVehicle.
        testing_support::HangarSoundTable sounds(
            {Sound::Default, Sound::CurrencySpend, Sound::DeliverForVehicle});
        shop->SelectModule(ModuleType::Cannon);
        EXPECT_EQ(sounds.Heard(), Heard{"Default"});
        ProfileInfo::vehicleUpgrades[1]->moduleLevels.clear();
        shop->BuySelectedModule();
        ASSERT_TRUE(TickWhileWaiting());
        EXPECT_EQ(sounds.Heard(), Heard{"CurrencySpend"});
        shop->ChangeModuleManually();
        EXPECT_EQ(sounds.Heard(), Heard{"DeliverForVehicle"}) << "no InstallModule entry";
    }
    // A table with nothing but Default: a selection would play it, but an arrival passes it over
    // for the hangar's own clip.
    testing_support::HangarSoundTable sounds({Sound::Default});
    // The earlier arrival left nothing awaited, and ChangeModuleManually would then do nothing and
    // play no sound.
    Own(ModuleType::Cannon, gameNow + 100);
    shop->ChangeModuleManually();
    EXPECT_EQ(sounds.Heard(), Heard{"OwnModuleInstall"});
}

// The module window beside the shop; vehicle 1's cannon has fifteen levels, the level L costing 100 * L.
class HangarModuleWindowTest : public ModuleShopTest {
protected:
    HangarModuleWindow* window = nullptr;
    engine::ui::Label* description = nullptr;
    GameObject* hiddenForVideo = nullptr;

    void SetUp() override {
        ModuleShopTest::SetUp();
        std::string levels;
        std::string prices;
        // Fifteen levels and prices from 100 to 1500, joined with a comma before each entry but
        // the first.
        for (int level = 1; level <= 15; ++level) {
            levels += std::string(level > 1 ? ", " : "") + "{}";
            prices += std::string(level > 1 ? ", " : "") + std::to_string(100 * level);
        }
        // Erased first, because emplace keeps an entry already stored under the same key. This
        // changes the client's catalogue; the server still has three levels of each module.
        GameData::vehicleInfos->erase(1);
        GameData::vehicleInfos->emplace(
            1, VehicleInfo(JsonPrefs(R"({"id": 1, "cannonUpgrades": [)" + levels + "]}")));
        GameData::moduleInfos->erase(ModuleType::Cannon);
        GameData::moduleInfos->emplace(
            ModuleType::Cannon,
            ModuleData(
                JsonPrefs(R"({"id": 11, "type": "Cannon", "priceRatio": 1.0, "prices": [)" + prices + "]}")));

        GameObject* object = GameObject::Create("ModuleWindow");
        // Inactive until its labels, boxes and buttons are attached, so that the window starts up
        // fully wired.
        object->SetActive(false);
        window = object->AddComponent<HangarModuleWindow>();
        GameObject* root = GameObject::Create("Wrapper", object->transform());
        window->wrapper = root->AddComponent<StateActiveChangeNotifier>();
        auto child = [root](const char* name) { return GameObject::Create(name, root->transform()); };
        window->lblTitle = child("lblTitle")->AddComponent<engine::ui::Label>();
        description = child("lblDescription")->AddComponent<engine::ui::Label>();
        window->lblDescription = description;
        window->lblLevel = child("lblLevel")->AddComponent<engine::ui::Label>();
        window->lblLevel->gameObject()->AddComponent<LabelLocalizationAgent>();
        window->sprPicture = child("sprPicture")->AddComponent<engine::ui::Sprite>();
        window->sprPicture->SetCollection("Modules");
        window->buyingBox = child("buyingBox");
        window->deliverBox = child("deliverBox");
        window->btnInstalled = child("btnInstalled");
        window->btnDeliverFree = child("btnDeliverFree");
        window->btnBuyPriceRenderer = window->buyingBox->AddComponent<PriceRenderer>();
        window->btnDeliverPriceRenderer = window->deliverBox->AddComponent<PriceRenderer>();
        window->deliverProgressBar = child("progress")->AddComponent<ProgressBar>();
        window->btnDeliveryTimeRemaining = child("lblTime")->AddComponent<engine::ui::Label>();
        window->btnBuy = child("btnBuy");
        window->btnBuy->AddComponent<engine::ui::Button>();
        window->btnDeliver = child("btnDeliver");
        window->btnDeliver->AddComponent<engine::ui::Button>();
        hiddenForVideo = child("hint");
        window->objectsToHideWhenBtnDeliveryForAdsViewingShown.emplace_back(hiddenForVideo);
        engine::ui::SpriteCollections::Register(
            engine::ui::SpriteCollection("Modules", {{"Module_Cannon", {8, 8}}}));
        object->SetActive(true);
        // Selects the cannon, whose module the window then shows. Nothing is awaited yet, so the
        // shop sets no alarm for deliveries that a test gives the vehicle later.
        shop->FillPanel();
    }
    // Reads the object's own flag, whatever the state of its parents.
    static bool Shown(const engine::Ref<GameObject>& object) { return object->activeSelf(); }
};

TEST_F(HangarModuleWindowTest, TheWindowOffersTheNextLevelWithTheTextsOfItsGroupOrMarksTheMaximum) {
    struct Case {
        int32_t level;
        bool maxed;
        std::string caption;
        std::string title;
    };
    // The caption is the level on offer, but the title follows the level owned: with 5 owned the
    // window offers 6 still as Cannon I, and with 6 owned it offers 7 as Cannon II. At 15 nothing
    // is left to offer, so the caption is the owned level.
    for (const Case& c : {Case{4, false, "5", "Cannon I"}, Case{5, false, "6", "Cannon I"},
                          Case{6, false, "7", "Cannon II"}, Case{15, true, "15", "Cannon III"}}) {
        SCOPED_TRACE(c.level);
        Own(ModuleType::None, 0, c.level);
        window->UpdateElements();
        EXPECT_EQ(Shown(window->buyingBox), !c.maxed);
        EXPECT_EQ(Shown(window->btnInstalled), c.maxed);
        EXPECT_FALSE(Shown(window->deliverBox));
        EXPECT_EQ(window->LevelLabelAgent()->parameter, c.caption);
        EXPECT_EQ(window->lblTitle->text(), c.title);
        EXPECT_EQ(window->sprPicture->spriteName(), "Module_Cannon");
        if (!c.maxed) {
            // With level 4 owned, the price is that of level 5: 500 silver.
            EXPECT_EQ(window->btnBuyPriceRenderer->Price(), ProfileInfo::Price::Silver(100 * (c.level + 1)));
        }
    }
}

TEST_F(HangarModuleWindowTest, ARunningDeliveryCountsDownEachSecondAndGivesWayToTheBuyGroupOnArrival) {
    // Level 0 makes this the first level, which takes ten minutes; 300 of the 600 seconds are
    // left, hence a progress of one half.
    Own(ModuleType::Cannon, gameNow + 300, 0);
    GameData::moduleInventionTimes = std::vector<float>{10, 30, 60};
    window->UpdateElements();
    EXPECT_TRUE(Shown(window->deliverBox));
    EXPECT_FALSE(Shown(window->buyingBox));
    EXPECT_FLOAT_EQ(window->deliverProgressBar->Percentage(), 0.5F);
    // Half the time left costs half of the full price of 5, and 2.5 becomes 3 whole gold.
    EXPECT_EQ(window->btnDeliverPriceRenderer->Price(), ProfileInfo::Price::Gold(3));
    const std::string before = window->btnDeliveryTimeRemaining->text();
    PassSeconds(2);
    EXPECT_NE(window->btnDeliveryTimeRemaining->text(), before) << "the timer tick redraws the window";

    // The shop's alarm is not set (the window was filled before this delivery): the tick after the time has
    // passed shows the buy group with the level the server still holds.
    PassSeconds(300);
    EXPECT_FALSE(Shown(window->deliverBox));
    EXPECT_TRUE(Shown(window->buyingBox));
}

TEST_F(HangarModuleWindowTest, ItsButtonsBuyAndHastenByName) {
    OpenArmory();
    ProfileInfo::silver = 0;
    // A new object that merely bears the button's name: OnClick goes by the name of what it is
    // given.
    GameObject* buy = GameObject::Create("btnBuy");
    window->OnClick(buy);
    EXPECT_EQ(bankTabs, (std::vector<int32_t>{1}));
    // Hastening needs a delivery under way, so one is put in place before the second click; with
    // no gold it leads to the bank's gold tab.
    Own(ModuleType::Cannon, gameNow + 300, 1);
    ProfileInfo::gold = 0;
    window->OnClick(GameObject::Create("btnDeliver"));
    EXPECT_EQ(bankTabs, (std::vector<int32_t>{1, 0}));
    // A name the window does not know changes nothing, so the bank has still been asked for twice.
    window->OnClick(GameObject::Create("btnOther"));
    EXPECT_EQ(bankTabs.size(), 2U);
}

// The scene binds no click: pressing the window's own buttons buys and hastens as their names say.
TEST_F(HangarModuleWindowTest, PressingItsButtonsBuysAndHastens) {
    OpenArmory();
    ProfileInfo::silver = 0;
    ProfileInfo::gold = 0;
    EXPECT_TRUE(window->btnBuy->GetComponent<engine::ui::Button>()->Click());
    EXPECT_EQ(bankTabs, (std::vector<int32_t>{1})) << "the silver tab: the next cannon level costs silver";
    // Puts a delivery under way for the second button to hasten.
    Own(ModuleType::Cannon, gameNow + 300, 1);
    EXPECT_TRUE(window->btnDeliver->GetComponent<engine::ui::Button>()->Click());
    EXPECT_EQ(bankTabs, (std::vector<int32_t>{1, 0})) << "the gold tab: hastening costs gold";
}

// The free-delivery button plays a rewarded video for the delivery: a watched one is posted to the server as
// finished, a closed one as canceled, and only the server's confirmation for this place brings the module.
TEST_F(HangarModuleWindowTest, AVideoForTheDeliveryIsPostedAndOnlyItsConfirmationBringsTheModule) {
    // Has to match the platform listed for the video service below.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    engine::sdk::AdNetwork::Current().SetTimer({});
    std::vector<std::unique_ptr<ThirdPartyAdsService>> services;
    services.push_back(
        std::make_unique<VideoAdsService>("VantaAds", std::vector<std::string>{"LinuxPlayer"}, "g1"));
    ASSERT_TRUE(ThirdPartyAdsManager::Create(std::move(services)));
    Own(ModuleType::Cannon, gameNow + 300, 1);
    // Plays the server's part on the bus: the confirmation carries the place's name as its first
    // value, and the window has to compare it with its own.
    const auto confirm = [](const char* place) {
        EventInfo_U state(engine::rooms::Array{engine::rooms::Value(std::string(place))});
        Dispatcher::Send<EventId::WatchedRewardedVideoServerResponse>(state);
    };
    const auto watch = [&](engine::sdk::AdShowResult result) {
        // The outcome of the video is fixed before the click that starts it.
        engine::sdk::AdNetwork::Current().SetAnswers({.result = result});
        window->OnClick(GameObject::Create("btnDeliverFree"));
    };

    watch(engine::sdk::AdShowResult::Skipped);
    confirm("ModuleDelivery");
    EXPECT_TRUE(received.empty()) << "a closed video's request waits for no confirmation";
    watch(engine::sdk::AdShowResult::Finished);
    // The wrong place must neither bring the module nor use up the waiting request, since the
    // right confirmation after it still has to work.
    confirm("AfterBattle");
    EXPECT_TRUE(received.empty()) << "a confirmation of another place";
    confirm("ModuleDelivery");
    EXPECT_EQ(received,
              (std::vector<std::pair<int32_t, int32_t>>{{1, static_cast<int32_t>(ModuleType::Cannon)}}));
    EXPECT_EQ(Installed().awaitedModule, ModuleType::None);
    // The posts travel in real time and may arrive in either order, so frames run until both are
    // in; the bound ends the wait if one is lost.
    for (long i = 0;
         i < 5'000'000 && (Requests("/ads/watching/finished") < 1 || Requests("/ads/watching/canceled") < 1);
         ++i)
        t.Tick();
    EXPECT_EQ(Requests("/ads/watching/finished"), 1);
    EXPECT_EQ(Requests("/ads/watching/canceled"), 1);
    // Created by this test and not covered by the fixture's TearDown, so it is destroyed here,
    // before later tests run.
    ThirdPartyAdsManager::Destroy();
}

}  // namespace
