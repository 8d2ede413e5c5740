/*
 * Drives the hangar controller through a test engine: its start, back and quit handling, timer
 * work, sale sticker and sounds. Most tests share a fixture that writes a small scene, replaces
 * static hooks and records three dispatcher events; a test sets the profile, enters the scene,
 * lets the start routine finish and then reads the active page, the profile or the records. Much
 * state is static, above all HangarController::FirstEnter, which destroying a hangar clears. Loops
 * that enter the scene several times therefore destroy the hangar in each pass and set the flag
 * themselves where the kind of visit matters.
 */
#include "game/hangar/HangarController.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/loop/Time.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/rooms/Value.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/PushClient.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UICamera.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/DiscountInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/hangar/HangarForTests.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/services/AnalyticsTestSupport.h"
#include "game/services/Loading.h"
#include "game/services/PushNotifications.h"
#include "game/social/SocialSettings.h"
#include "game/ui/GUIPager.h"
#include "game/ui/MessageBox.h"
#include "game/ui/SaleSticker.h"
#include "game/ui/Settings.h"

TEST(HangarController, FirstEnterEndsWithTheFirstHangarScene) {
    engine::testing::TestEngine engine;
    // Must come before AddComponent: without the server's data the controller does not stay on as
    // Instance, as the next test shows.
    GameData::SetServerDataReceived(true);
    EXPECT_TRUE(HangarController::FirstEnter);
    auto* hangar = engine::GameObject::Create("Hangar");
    auto* controller = hangar->AddComponent<HangarController>();
    EXPECT_EQ(HangarController::Instance(), controller);
    // Creating the controller leaves the flag alone; it falls with the controller's destruction,
    // so the whole visit still counts as the first.
    EXPECT_TRUE(HangarController::FirstEnter);
    engine::Object::DestroyImmediate(hangar);
    EXPECT_EQ(HangarController::Instance(), nullptr);
    EXPECT_FALSE(HangarController::FirstEnter);
}

TEST(HangarController, AHangarBeforeTheServersDataGoesBackToTheLoadingSceneAndIsNoFirstVisit) {
    engine::testing::TestEngine engine;
    // Serves an empty scene for the two names this test loads and refuses all others by returning
    // false, so no content files are needed.
    const int source = engine::SceneManager::AddSource([](const std::string& name, std::string& document) {
        if (name != Loading::LOADING_SCENE && name != "scnh_dr_standart")
            return false;
        document = R"({"objects": []})";
        return true;
    });
    // Starts from a scene other than the loading scene, so that the name check at the end proves a
    // real change of scene.
    engine::SceneManager::LoadScene("scnh_dr_standart");
    engine.Tick();
    auto* hangar = engine::GameObject::Create("Hangar");
    hangar->AddComponent<HangarController>();
    // The controller gives up Instance during AddComponent, before any further tick; the change of
    // scene follows in the ticks below.
    EXPECT_EQ(HangarController::Instance(), nullptr);
    engine.Tick(3);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), Loading::LOADING_SCENE);
    EXPECT_TRUE(HangarController::FirstEnter) << "the next pass still waits for the server";
    engine::SceneManager::RemoveSource(source);
}

namespace {

using engine::GameObject;
using engine::testing::LogCapture;

// The hangar as its scene holds it: the controller with its interface camera, and a pager with the pages
// the controller opens.
const char* kHangar = R"({"objects": [
  {"name": "HangarController", "components": [{"type": "HangarController", "fields": {
      "lblUserLevel": "HangarController/Hangar2D/lblUserLevel",
      "btnArmory": "HangarController/Hangar2D/btnArmory", "btnSettings": "HangarController/Hangar2D/btnSettings",
      "btnToBattle": "HangarController/Hangar2D/btnToBattle", "btnBack": "HangarController/Hangar2D/btnBack",
      "btnVehicleShopSaleSticker": "HangarController/Hangar2D/sale"}}],
   "children": [{"name": "Hangar2D", "components": [{"type": "UICamera"}],
                 "children": [{"name": "lblUserLevel", "components": [{"type": "Label"}]},
                              {"name": "btnArmory", "components": [{"type": "Button"}]},
                              {"name": "btnSettings", "components": [{"type": "Button"}]},
                              {"name": "btnToBattle", "components": [{"type": "Button"}]},
                              {"name": "btnBack", "components": [{"type": "Button"}]},
                              {"name": "sale", "components": [{"type": "SaleSticker", "fields": {
                                   "sprSaleSticker": "HangarController/Hangar2D/sale/sticker",
                                   "lblSaleText": "HangarController/Hangar2D/sale/sticker/text",
                                   "formatString": "-{0}%\\nnow"}}],
                               "children": [{"name": "sticker", "active": false, "children": [
                                   {"name": "text", "components": [{"type": "Label"}]}]}]}]}]},
  {"name": "Pager", "components": [{"type": "GUIPager", "fields": {"pages": [
     {"name": "MainMenu"}, {"name": "QuitGame"}, {"name": "EnterName"}, {"name": "Settings"},
     {"name": "Armory"}, {"name": "MapSelection"}, {"name": "DailyBonus"}]}}]}
]})";

// Gives the index of the first log line holding the fragment. When none does, it gives the line
// count, which is above every valid index, so a missing line sorts after all found ones.
size_t LineOf(const LogCapture& log, std::string_view fragment) {
    const auto& lines = log.Lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].message.find(fragment) != std::string::npos)
            return i;
    return lines.size();
}

// Enters the hangar from a scene in the test's own content folder and records the events of its
// start. The members are built in the order of their declaration and before the constructor's
// body: the engine first, then the splash template, then the content folder that the body writes
// the scene into.
class HangarControllerStart : public ::testing::Test {
protected:
    HangarControllerStart() {
        // These hooks are static and would outlive the test, so the destructor gives up each of
        // the four. This one reads Instance on each call and so follows the hangar as it comes and
        // goes.
        GUIPager::hangarControllerExists = [] { return HangarController::Instance() != nullptr; };
        GUIPager::logScreen = [](const std::string&, const std::string&) {};
        GUIPager::reportVisit = [](const std::string&, const std::string&) {};
        ProfileInfo::selectVehicleInShop = [](int32_t) {};
        GameData::SetServerDataReceived(true);
        // The base of the fuel tests: one unit of fuel per 100 seconds, starting from 2 units and
        // capped at 10.
        GameDataOptions::refuellingTime = 100;
        ProfileInfo::SetMaxFuel(10);
        ProfileInfo::SetFuel(2);
        content.Write("scenes/TestHangar.json", kHangar);
        // Each delegate is bound to this fixture, so the destructor has to unsubscribe the same
        // object and method pairs; otherwise the dispatcher would go on calling an object that is
        // gone.
        Dispatcher::Subscribe<EventId::DiscountStateChanged>(
            engine::MakeDelegate(this, &HangarControllerStart::OnDiscount));
        Dispatcher::Subscribe<EventId::AfterHangarInit>(
            engine::MakeDelegate(this, &HangarControllerStart::OnInit));
        Dispatcher::Subscribe<EventId::OnReadyToStartWindowsQueue>(
            engine::MakeDelegate(this, &HangarControllerStart::OnQueueStart));
    }
    // This body runs before the members are destroyed, so the engine still exists while the
    // delegates and hooks are taken away.
    ~HangarControllerStart() override {
        Dispatcher::Unsubscribe<EventId::DiscountStateChanged>(
            engine::MakeDelegate(this, &HangarControllerStart::OnDiscount));
        Dispatcher::Unsubscribe<EventId::AfterHangarInit>(
            engine::MakeDelegate(this, &HangarControllerStart::OnInit));
        Dispatcher::Unsubscribe<EventId::OnReadyToStartWindowsQueue>(
            engine::MakeDelegate(this, &HangarControllerStart::OnQueueStart));
        GUIPager::hangarControllerExists = nullptr;
        GUIPager::logScreen = nullptr;
        GUIPager::reportVisit = nullptr;
        ProfileInfo::selectVehicleInShop = nullptr;
    }

    // Keeps the whole payload of each event, so a test can check both how many came and what they
    // carried.
    void OnDiscount(EventInfo_U& info) { discountChanges.push_back(info.objects); }
    void OnInit(EventInfo_SimpleEvent&) {
        ++inits;
        // Sampled inside the handler, because a check after the start could not tell whether the
        // flag was set before or after the event. The null check keeps the handler usable without
        // a hangar.
        initializedAtInit = HangarController::Instance() && HangarController::Instance()->IsInitialized();
    }
    void OnQueueStart(EventInfo_SimpleEvent&) { ++queueStarts; }

    // One tick is enough for the scene to load and the controller to exist, but not for its start
    // to finish: call FinishStart before checking pages or profile. Returns null when no
    // controller stayed on.
    HangarController* Enter() {
        engine::SceneManager::LoadScene("TestHangar");
        engine.Tick();
        return HangarController::Instance();
    }
    // The start routine's frames and its half second.
    void FinishStart() { engine.TickSeconds(1); }

    engine::testing::TestEngine engine;
    // Taken before the content moves to the test's folder.
    engine::Template* splashTemplate =
        engine::Resources::LoadTemplate("DeepReign/GUIPrefabs/Common/SplashDR");
    engine::testing::TempContent content;
    int inits = 0;
    int queueStarts = 0;
    bool initializedAtInit = false;
    std::vector<engine::rooms::Array> discountChanges;
};

TEST_F(HangarControllerStart, TheFirstVisitIsInitialisedAfterTwoFramesAndOpensTheMainMenu) {
    LogCapture log;
    // An installed vehicle keeps the start from resetting the profile; many tests below set it for
    // the same reason.
    ProfileInfo::SetInstalledVehicle(3);
    ProfileInfo::nickEntered = true;
    HangarController* hangar = Enter();
    ASSERT_NE(hangar, nullptr);
    EXPECT_EQ(hangar->Tk2dGuiCamera(), GameObject::Find("Hangar2D")->GetComponent<engine::ui::UICamera>());
    EXPECT_FALSE(hangar->IsInitialized()) << "two frames pass before the hangar is filled";
    EXPECT_EQ(inits, 0);
    FinishStart();
    EXPECT_TRUE(hangar->IsInitialized());
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(initializedAtInit) << "pages waiting for the event find the flag set";
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    // Compares positions in the log, so the start's own line has to come before the line of the
    // event it leads to.
    EXPECT_LT(LineOf(log, "HangarController.RealStart()"), LineOf(log, "AfterHangarInit"));
    EXPECT_EQ(hangar->lblUserLevel->text(), std::to_string(ProfileInfo::Level()));
}

// Only the first visit after the start tells how long the loading took: the real time since the start, in
// whole milliseconds.
TEST_F(HangarControllerStart, TheFirstVisitReportsTheLoadingTimeAndAReturnFromBattleDoesNot) {
    using analytics::testing::AnalyticsListener;
    AnalyticsListener listener;
    ProfileInfo::SetInstalledVehicle(3);
    ProfileInfo::nickEntered = true;
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first visit" : "back from battle");
        // Drops the records of the pass before, so that the counts below belong to this visit
        // alone.
        AnalyticsListener::Clear();
        HangarController::FirstEnter = first;
        // Taken before the hangar is entered, as the lower bound for the reported time; the upper
        // bound is read after the start has finished.
        const double before = engine::Time::realtimeSinceStartupAsDouble();
        Enter();
        FinishStart();
        const std::vector<std::string> records = AnalyticsListener::Records();
        if (first) {
            // An assertion rather than an expectation, because the lines below index the first
            // record.
            ASSERT_EQ(records.size(), 1U);
            // A record reads as a name, a bar and a number: "timing Loading|1234" splits into
            // "timing Loading" and 1234.
            const int64_t interval = std::stoll(records[0].substr(records[0].find('|') + 1));
            EXPECT_EQ(records[0].substr(0, records[0].find('|')), "timing Loading");
            // The cast cuts the bound to whole milliseconds, 1.2345 seconds becoming 1234, and the
            // comparison allows equality, so a report from the same millisecond still passes.
            EXPECT_GE(interval, static_cast<int64_t>(before * 1000));
            EXPECT_LE(interval, static_cast<int64_t>(engine::Time::realtimeSinceStartupAsDouble() * 1000));
        } else {
            EXPECT_TRUE(records.empty());
        }
        // Ends this pass's hangar by hand, so the next Enter does not find the old controller.
        engine::Object::DestroyImmediate(GameObject::Find("HangarController"));
    }
}

// Gold alone does not keep the profile: one with no vehicle and no silver starts over.
TEST_F(HangarControllerStart, AProfileWithoutVehicleAndSilverIsResetOnTheFirstVisitEvenWithGold) {
    struct Case {
        int32_t vehicle;
        int32_t silver;
        bool reset;
    };
    // Only the profile lacking both is reset: 10 silver without a vehicle is kept, and so is
    // vehicle 3 without silver. Gold is 40 in each case, so the first one shows that gold does not
    // count.
    for (const Case c : {Case{0, 0, true}, Case{0, 10, false}, Case{3, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.vehicle) + " " + std::to_string(c.silver));
        ProfileInfo::SetInstalledVehicle(c.vehicle);
        ProfileInfo::silver = c.silver;
        ProfileInfo::gold = 40;
        Enter();
        FinishStart();
        EXPECT_EQ(ProfileInfo::Silver(), c.reset ? ProfileInfo::START_SILVER : c.silver);
        EXPECT_EQ(ProfileInfo::Gold(), c.reset ? ProfileInfo::START_GOLD : 40);
        EXPECT_EQ(ProfileInfo::InstalledVehicle(), c.reset ? 1 : c.vehicle);
        engine::Object::DestroyImmediate(GameObject::Find("HangarController"));
        // Destroying the hangar has just cleared the flag, and the next case needs a first visit
        // again.
        HangarController::FirstEnter = true;
    }
}

TEST_F(HangarControllerStart, AnErrorInTheStartIsLoggedAndLeavesNothingInitialised) {
    LogCapture log;
    // No vehicle and no silver sends the start into the profile reset, which calls the hook
    // replaced below; its exception then breaks the start off halfway.
    ProfileInfo::SetInstalledVehicle(0);
    ProfileInfo::silver = 0;
    ProfileInfo::selectVehicleInShop = [](int32_t) { throw std::runtime_error("shop broke"); };
    ASSERT_NE(splashTemplate, nullptr);
    // The splash needs an instance before it can be shown. Its template was loaded while the
    // fixture was being built, before the content folder changed.
    engine::Instantiate(splashTemplate);
    HalvoSplashScreen::SetActive(true, true);
    ASSERT_TRUE(HalvoSplashScreen::IsShowed());
    HangarController* hangar = Enter();
    FinishStart();
    EXPECT_FALSE(HalvoSplashScreen::IsShowed()) << "the player is not left before the splash";
    EXPECT_FALSE(hangar->IsInitialized());
    EXPECT_EQ(inits, 0);
    // The exception's own text has to reach the log behind the routine's name, as it is the only
    // trace of the cause.
    EXPECT_TRUE(log.Contains("HangarController.RealStart() stopped: shop broke")) << log.Text();
}

TEST_F(HangarControllerStart, RefuellingCountsTheTimeAwayAndNeverLowersTheFuel) {
    struct Case {
        double interval;
        double fuel;
    };
    // At 100 seconds a unit, 300 seconds add 3 units to the 2 and give 5. Minus 300 would take 3
    // away but leaves 2, 5000 would add 50 but stops at the maximum of 10, and 0 changes nothing.
    for (const Case c : {Case{300, 5}, Case{-300, 2}, Case{5000, 10}, Case{0, 2}}) {
        SCOPED_TRACE(c.interval);
        // Set again for each case, so that the results do not add up. No hangar is entered here:
        // the call is static and works without an instance.
        ProfileInfo::SetFuel(2);
        HangarController::RefuelByTime(c.interval);
        EXPECT_DOUBLE_EQ(ProfileInfo::Fuel(), c.fuel);
    }
}

TEST_F(HangarControllerStart, ALateTimerTickTurnsTheWholeElapsedTimeIntoFuel) {
    ProfileInfo::SetInstalledVehicle(3);
    Enter();
    FinishStart();
    // Set after the start, so fuel gained while entering does not enter the sum.
    ProfileInfo::SetFuel(2);
    // 250 seconds at 100 a unit make 2.5 units, which takes the fuel from 2 to 4.5. The tolerance
    // of 0.05 is worth 5 seconds, more than the one second that FinishStart lets pass.
    engine.TickSeconds(250);
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_NEAR(ProfileInfo::Fuel(), 4.5, 0.05);
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_NEAR(ProfileInfo::Fuel(), 4.5, 0.05) << "the next tick counts from the last";
}

// A wrong clock must not be stored as the last visit, yet the return from battle is no first visit.
TEST_F(HangarControllerStart, LeavingTheHangarWithTheClockInErrorStillEndsTheFirstVisit) {
    // Checks the premise: the clock already counts as wrong in this test, without any further
    // setup.
    ASSERT_TRUE(GameData::TimeGettingError());
    // An arbitrary mark that leaving the hangar must not overwrite.
    ProfileInfo::lastVisit = 77;
    Enter();
    FinishStart();
    engine::Object::DestroyImmediate(GameObject::Find("HangarController"));
    EXPECT_FALSE(HangarController::FirstEnter);
    EXPECT_EQ(ProfileInfo::lastVisit, 77);
    // The fixture's hook looks at Instance, so this also shows that the destroyed controller has
    // let go of it.
    EXPECT_FALSE(GUIPager::hangarControllerExists());
}

TEST_F(HangarControllerStart, BackOnTheMainMenuAsksBeforeQuittingUnlessAPurchaseIsPending) {
    // The test passes its answers to QuitGame by hand further down, so the automatic one is
    // neither Yes nor No.
    MessageBox::automaticAnswer = MessageBox::Answer::Uncertain;
    ProfileInfo::SetInstalledVehicle(3);
    HangarController* hangar = Enter();
    FinishStart();
    ASSERT_EQ(GUIPager::ActivePageName(), "MainMenu");
    // While this flag is set, Back does not open the quit page. OnBackClick looks at the flag on
    // each call, so clearing it changes what the same click does.
    hangar->isWaitingForSaving = true;
    hangar->OnBackClick();
    engine.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << "the pager's Back, with nothing to go back to";
    hangar->isWaitingForSaving = false;
    hangar->OnBackClick();
    engine.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "QuitGame");
    HangarController::QuitGame(MessageBox::Answer::No);
    engine.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << "any answer but Yes goes back";
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    // The quit request is there as soon as the call returns; no tick is needed, unlike for a
    // change of page.
    HangarController::QuitGame(MessageBox::Answer::Yes);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(HangarControllerStart, QuittingSchedulesTheNotificationsOfTheTimeAway) {
    ProfileInfo::SetInstalledVehicle(3);
    Enter();
    FinishStart();
    // Gives three different answers: nothing without a hangar, otherwise false or true by its
    // initialised flag. The start has finished by now, so the component created below finds true.
    PushNotifications::hangarInitialized = [] {
        const HangarController* hangar = HangarController::Instance();
        return hangar ? std::optional<bool>(hangar->IsInitialized()) : std::nullopt;
    };
    GameObject::Create("PushNotifications")->AddComponent<PushNotifications>();
    engine.Tick();
    ASSERT_TRUE(PushNotifications::IsPushWooshInitialized());
    ProfileInfo::isPushForDailyBonus = true;
    // The delay is kept in whole seconds, and the extra half second is slack: anything from 600 to
    // 600.5 seconds left at the moment of quitting comes out as 600, not 599.
    ProfileInfo::nextDayServerTime = GameData::CorrectedCurrentTimeStamp() + 600.5;
    HangarController::QuitGame(MessageBox::Answer::Yes);
    EXPECT_TRUE(PushNotifications::IsScheduled());
    // The count is asserted first because the next line indexes the entry.
    ASSERT_EQ(engine::sdk::PushClient::Scheduled().size(), 1u);
    EXPECT_EQ(engine::sdk::PushClient::Scheduled()[0].delaySeconds, 600);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(HangarControllerStart, BackDoesNothingOnAPageWhileAnObjectIsStillLoading) {
    ProfileInfo::SetInstalledVehicle(3);
    HangarController* hangar = Enter();
    FinishStart();
    // Opened from the main menu, so Back has a page to return to once it is allowed.
    GUIPager::SetActivePage("Settings", true, -1);
    engine.Tick();
    hangar->isObjectStillNotLoad = true;
    hangar->OnBackClick();
    // Gives a page change the time to happen, so that finding the same page afterwards means the
    // click was really ignored.
    engine.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "Settings");
    hangar->isObjectStillNotLoad = false;
    hangar->OnBackClick();
    engine.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
}

TEST_F(HangarControllerStart, MainMenuButtonsOpenTheirPagesAndBackReturns) {
    ProfileInfo::SetInstalledVehicle(3);
    HangarController* hangar = Enter();
    FinishStart();
    // Clicks, ticks once so the page change takes effect, and returns the page that is then
    // active. Each expectation starts on the page the one before it left open, so their order
    // matters.
    const auto click = [&](const engine::Ref<engine::ui::Button>& button) {
        button->Click();
        engine.Tick();
        return GUIPager::ActivePageName();
    };
    EXPECT_EQ(click(hangar->btnArmory), "Armory");
    EXPECT_EQ(click(hangar->btnBack), "MainMenu");
    EXPECT_EQ(click(hangar->btnSettings), "Settings");
    // The settings page receives its tab as window data. The cast throws if the stored value has
    // any type other than Settings::Tab, so the type is checked along with the value.
    const std::any tab = GUIPager::ActivePage()->WindowData()->GetValue("Tab");
    EXPECT_EQ(std::any_cast<Settings::Tab>(tab), Settings::Tab::Main);
    EXPECT_EQ(click(hangar->btnBack), "MainMenu");
    // Checks the premise of the last click: a level 1 profile is below the limit of 2, so the
    // battle button leaves the main menu open.
    ASSERT_EQ(ProfileInfo::Level(), 1);
    EXPECT_EQ(click(hangar->btnToBattle), "MainMenu") << "no map selection below level 2";
}

// Each change of a kit's discount state is announced once, with the kit and its new state.
TEST_F(HangarControllerStart, AKitWhoseDiscountChangedStateIsAnnouncedOnce) {
    ProfileInfo::SetInstalledVehicle(3);
    Enter();
    FinishStart();
    GameData::consumableKitInfos.live().emplace();
    // Refers to the entry inside the catalogue, not to a copy, so the discount set below is what
    // the next timer tick finds.
    ConsumableKitInfo& kit =
        GameData::consumableKitInfos->emplace(4, ConsumableKitInfo(JsonPrefs(R"({"id": 4})"))).first->second;
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_TRUE(discountChanges.empty()) << "a kit without a discount";
    Halvo::DiscountInfo discount(JsonPrefs(R"({"discount": 20, "endTime": )" +
                                           std::to_string(GameData::CorrectedCurrentTimeStamp() + 100) +
                                           "}"));
    // The discount runs for another 100 seconds and is therefore active, while its last checked
    // state says it is not. The first tick sees that difference and announces it; the second finds
    // the new state already noted and stays silent.
    discount.LastCheckDiscountState = false;
    kit.SetDiscount(discount);
    Dispatcher::Send<EventId::TimerTick>();
    Dispatcher::Send<EventId::TimerTick>();
    ASSERT_EQ(discountChanges.size(), 1u);
    // The last two elements are the kit's id, 4, and its new discount state.
    EXPECT_EQ(discountChanges[0], (engine::rooms::Array{int32_t{5}, int32_t{4}, true}));
}

// The main menu's sticker follows the vehicle sale of the server's options, also when the player comes
// back to the menu after the sale changed.
TEST_F(HangarControllerStart, TheVehicleShopStickerShowsTheLargestVehicleDiscountOnTheMainMenu) {
    ProfileInfo::SetInstalledVehicle(3);
    // Builds a vehicle from the least JSON it needs. Doubled braces are literal ones in the
    // format, so id 7 gives {"id": 7}. The discount ends 600 seconds ahead and so stays active for
    // the whole test.
    const auto addVehicle = [](int32_t id, int32_t discount) {
        VehicleInfo& info =
            GameData::vehicleInfos->emplace(id, VehicleInfo(JsonPrefs(core::Format(R"({{"id": {0}}})", id))))
                .first->second;
        info.SetDiscount(
            Halvo::DiscountInfo(JsonPrefs(core::Format(R"({{"discount": {0}, "endTime": {1:R}}})", discount,
                                                       GameData::CorrectedCurrentTimeStamp() + 600))));
    };
    HangarController* hangar = Enter();
    FinishStart();
    SaleSticker* sticker = hangar->btnVehicleShopSaleSticker.get();
    ASSERT_NE(sticker, nullptr);
    EXPECT_FALSE(sticker->sprSaleSticker->activeSelf()) << "no vehicle is on sale";
    // Two discounts in ascending order, so taking the first one found would show 15 instead of 30.
    addVehicle(7, 15);
    addVehicle(8, 30);
    GUIPager::SetActivePage("Armory", true, -1);
    engine.Tick();
    EXPECT_FALSE(sticker->sprSaleSticker->activeSelf()) << "only the main menu refreshes it";
    GUIPager::SetActivePage("MainMenu", true, -1);
    engine.Tick();
    EXPECT_TRUE(sticker->sprSaleSticker->activeSelf());
    // The scene's JSON escapes the backslash, so the format string arrives as "-{0}%" followed by
    // a backslash, an n and "now". By the time the label shows it, those two characters have
    // become a real line break.
    EXPECT_EQ(sticker->lblSaleText->text(), "-30%\nnow");
    GameData::vehicleInfos->clear();
    // Emptying the catalogue does not touch the sticker by itself; the menu has to be left and
    // opened again for the refresh.
    GUIPager::SetActivePage("Armory", true, -1);
    engine.Tick();
    GUIPager::SetActivePage("MainMenu", true, -1);
    engine.Tick();
    EXPECT_FALSE(sticker->sprSaleSticker->activeSelf());
}

// A due daily bonus is checked every second, yet its page waits in the queue only once.
TEST_F(HangarControllerStart, ADueDailyBonusQueuesItsPageOnceAndAnUndueOneNot) {
    ProfileInfo::SetInstalledVehicle(3);
    ProfileInfo::dailyBonusIsAvailable = false;
    // An hour ahead, so the first timer tick must not queue the bonus.
    ProfileInfo::nextDayServerTime = GameData::CorrectedCurrentTimeStamp() + 3600;
    MessageBox::automaticAnswer = MessageBox::Answer::Uncertain;
    Enter();
    FinishStart();
    // Away from the main menu the queue holds its pages back, which lets the test look at the
    // waiting bonus page before it opens.
    GUIPager::SetActivePage("Armory", true, -1);
    engine.Tick();
    Dispatcher::Send<EventId::TimerTick>();
    EXPECT_FALSE(GUIPager::QueueContainsPage("DailyBonus")) << "the next day has not begun";
    // One second in the past: the next day has begun and the bonus is due.
    ProfileInfo::nextDayServerTime = GameData::CorrectedCurrentTimeStamp() - 1;
    for (int second = 0; second < 3; ++second)
        Dispatcher::Send<EventId::TimerTick>();
    EXPECT_TRUE(GUIPager::QueueContainsPage("DailyBonus"));
    GUIPager::SetActivePage("MainMenu", true, -1);
    engine.Tick(2);
    EXPECT_EQ(GUIPager::ActivePageName(), "DailyBonus") << "the queue opens it once the menu is back";
    Dispatcher::Send<EventId::TimerTick>();
    // The opened page has left the queue, so a second copy left there by the three ticks above
    // would show up here as well.
    EXPECT_FALSE(GUIPager::QueueContainsPage("DailyBonus")) << "an open bonus page is not queued again";
}

// The way back from battle ends on the main menu, whether the battle connected or not.
TEST_F(HangarControllerStart, AReturnFromBattleOpensTheMainMenu) {
    ProfileInfo::SetInstalledVehicle(3);
    // The first case is a battle whose connection failed; the second is a battle that left no
    // statistics at all.
    for (const char* statistics : {R"({"ConnectionFailed": 1})", "{}"}) {
        SCOPED_TRACE(statistics);
        ProfileInfo::overallBattleStatisticsJson = statistics;
        HangarController::FirstEnter = false;
        Enter();
        FinishStart();
        EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
        engine::Object::DestroyImmediate(GameObject::Find("HangarController"));
    }
}

// A hangar loaded again for a VIP change or a new social identity skips the start's own first page (here the
// nickname page of a first visit) for the main menu, clears both flags and still lets the page queue start.
TEST_F(HangarControllerStart, AHangarLoadedAgainForAVipChangeOpensTheMainMenuAndClearsTheFlag) {
    ProfileInfo::SetInstalledVehicle(3);
    ProfileInfo::nickEntered = false;
    // With the tutorial done and no nickname entered, a plain first visit opens EnterName. This
    // makes the main menu of the reload cases a result that the start alone would not give.
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    ASSERT_EQ(ProfileInfo::TutorialIndex(), 1);
    struct Case {
        bool vip;
        bool social;
    };
    // The first case has neither flag and is the control; the other two set one flag each, to show
    // that either is enough.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(::testing::Message() << "vip " << c.vip << ", social " << c.social);
        const bool reload = c.vip || c.social;
        // The fixture counts over its whole life, so the count starts afresh for each case.
        queueStarts = 0;
        ProfileInfo::SetIsHangarReloadRequired(c.vip);
        SocialSettings::SetIsHangarReloadRequired(c.social);
        Enter();
        FinishStart();
        EXPECT_EQ(GUIPager::ActivePageName(), reload ? "MainMenu" : "EnterName");
        EXPECT_FALSE(ProfileInfo::IsHangarReloadRequired());
        EXPECT_FALSE(SocialSettings::IsHangarReloadRequired());
        EXPECT_EQ(queueStarts, 1);
        engine::Object::DestroyImmediate(GameObject::Find("HangarController"));
        HangarController::FirstEnter = true;
    }
}

}  // namespace

namespace {

// A return from battle adds the battle into the lifetime statistics before its save carries them; a hangar
// entered again without a new battle, or after a lost link, adds nothing.
TEST_F(HangarControllerStart, AReturnFromBattleSavesTheBattleInTheLifetimeStatisticsOnce) {
    ProfileInfo::SetInstalledVehicle(3);
    std::vector<std::string> saved;
    ProfileInfo::sendSave = [&](const std::string& document, int64_t, int64_t) { saved.push_back(document); };
    // Four battles before the test. The first case makes it 5; the second has no new battle and
    // the third a failed connection, so both stay at 5.
    BattleStatisticsManager::SetOverallBattleStatsDictionary(R"({"BattlesCount":4})");
    struct Case {
        bool newBattle;
        int32_t connectionFailed;
    };
    for (const Case c : {Case{true, 0}, Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(std::to_string(c.newBattle) + " " + std::to_string(c.connectionFailed));
        // This call is what makes the statistics count as a new battle. Without it the second case
        // enters with the battle that has already been added.
        if (c.newBattle)
            BattleStatisticsManager::ResetBattleStats();
        // Both values must be in place before Enter, since the start decides from them whether to
        // add the battle.
        BattleStatisticsManager::SetBattleStat("ProperEndBattle", 1);
        BattleStatisticsManager::SetBattleStat("ConnectionFailed", c.connectionFailed);
        HangarController::FirstEnter = false;
        Enter();
        FinishStart();
        EXPECT_EQ(ProfileInfo::BattlesCount(), 5);
        engine::Object::DestroyImmediate(GameObject::Find("HangarController"));
    }
    ASSERT_FALSE(saved.empty());
    core::JsonNode document;
    std::string error;
    ASSERT_TRUE(core::ParseJson(saved.front(), document, error)) << error;
    // The first save belongs to the first return. It can be compared with the statistics as they
    // are now because the two later cases added nothing to them.
    EXPECT_EQ(document["OverallBattleStatisticsJson"], BattleStatisticsManager::OverallBattleStatsJson());
    // The hook holds a reference to the local vector and has to be cleared before that vector goes
    // away.
    ProfileInfo::sendSave = nullptr;
}

}  // namespace

namespace {

using Sound = UIHangarSoundEnum;
using testing_support::Heard;

// A purchase sounds the table's CurrencySpend, else the spend sound of its currency, else the hangar's own
// buying clip: the table's Default never stands in for a purchase.
TEST(HangarControllerSounds, APurchaseSoundsTheFirstKindTheTableHasElseTheHangarsBuyingClip) {
    using Currency = ProfileInfo::PriceCurrency;
    struct Case {
        std::vector<Sound> table;
        Currency currency;
        Heard heard;
    };
    // CurrencySpend wins over the spend sound of the currency. Without it gold takes
    // HardCurrencySpend and silver SoftCurrencySpend. In the last case silver has no sound of its
    // own, and neither the gold sound nor Default replaces it.
    const std::vector<Case> cases = {
        {{Sound::Default, Sound::CurrencySpend, Sound::HardCurrencySpend}, Currency::Gold, {"CurrencySpend"}},
        {{Sound::Default, Sound::SoftCurrencySpend, Sound::HardCurrencySpend},
         Currency::Gold,
         {"HardCurrencySpend"}},
        {{Sound::Default, Sound::SoftCurrencySpend, Sound::HardCurrencySpend},
         Currency::Silver,
         {"SoftCurrencySpend"}},
        {{Sound::Default, Sound::HardCurrencySpend}, Currency::Silver, {"Buying"}},
    };
    for (const Case& c : cases) {
        engine::testing::TestEngine engine;
        GameData::SetServerDataReceived(true);
        testing_support::HangarSoundTable sounds(c.table);
        // The clip stays in this local for as long as the hangar refers to it.
        const auto buying = testing_support::ShortClip("Buying");
        engine::GameObject* object = engine::GameObject::Create("Hangar");
        object->AddComponent<HangarController>()->buyingSound = buying.get();
        HangarController::PlayPurchaseSound(c.currency);
        EXPECT_EQ(sounds.Heard(), c.heard) << c.heard.front();
        engine::Object::DestroyImmediate(object);
        HangarController::PlayPurchaseSound(c.currency);
        // The table's sounds need no hangar, but the buying clip is a field of the controller and
        // is gone with it, so that case is silent. Heard gives only what has sounded since it was
        // last read, so the expected list is not doubled.
        EXPECT_EQ(sounds.Heard(), c.heard.front() == "Buying" ? Heard{} : c.heard) << "without a hangar";
    }
}

}  // namespace

TEST_F(HangarControllerStart, BackSoundsWhenItGoesBackOrAsksBeforeQuittingAndNotWhileAnObjectLoads) {
    MessageBox::automaticAnswer = MessageBox::Answer::Uncertain;
    ProfileInfo::SetInstalledVehicle(3);
    HangarController* hangar = Enter();
    FinishStart();
    // The hangar gets a back clip of its own, yet neither check below expects it: the table's
    // entry goes first.
    const auto own = testing_support::ShortClip("OwnBack");
    hangar->backSound = own.get();
    {
        // The inner scope ends this table before the next one is made, so only one is in place at
        // a time.
        testing_support::HangarSoundTable sounds({Sound::Back});
        GUIPager::SetActivePage("Settings", true, -1);
        engine.Tick();
        hangar->isObjectStillNotLoad = true;
        hangar->OnBackClick();
        // A blocked Back must be silent as well as without effect.
        EXPECT_EQ(sounds.Heard(), Heard{});
        hangar->isObjectStillNotLoad = false;
        hangar->OnBackClick();
        engine.Tick();
        EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
        EXPECT_EQ(sounds.Heard(), Heard{"Back"});
    }
    engine.Tick();
    // This table lacks Back and has only Default, which may stand in here, unlike for a purchase.
    testing_support::HangarSoundTable sounds({Sound::Default});
    hangar->OnBackClick();
    engine.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "QuitGame");
    EXPECT_EQ(sounds.Heard(), Heard{"Default"}) << "the default entry stands in for a missing Back";
}
