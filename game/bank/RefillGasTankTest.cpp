/*
 * Runs the fuel window against a local server and checks its timer, its purchases, its closing and
 * what it reports. StartServer gives the server and the client the same gold and fuel, and
 * MakeWindow then builds the page on a pager whose first page is the main menu. Purchases are
 * checked by what the server received, the window by the pager's active page. Tests that need the
 * two sides to disagree change the client's values after StartServer.
 */
#include "game/bank/RefillGasTank.h"
#include "game/social/SocialSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarForTests.h"
#include "game/net/HttpManager.h"
#include "game/services/AnalyticsTestSupport.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::GameObject;

// The window on a pager of the main menu and its own page, talking to a stand-in server whose new player has
// `gold` and a tank at 2.5 of 10.
class RefillGasTankTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the server and the container that are used while
    // it runs.
    engine::testing::TestEngine t{0.1};
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    engine::testing::LogCapture log;
    engine::testing::TempFolder data{"refill-test"};
    gameserver::LocalServer server;
    engine::di::Container container;
    RefillGasTank* window = nullptr;

    void SetUp() override {
        Http::Manager::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        ProfileInfo::ResetForTests();
        RefillGasTank::isBonusForInviteAvailable = [] { return false; };
        // The hook is static but captures this fixture, so TearDown must clear it before the
        // fixture is gone.
        RefillGasTank::inviteFriend = [this] { ++invitations; };
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        auto* loggers = GameObject::Create("Loggers");
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        container.Inject(*GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
    }
    void TearDown() override {
        RefillGasTank::isBonusForInviteAvailable = nullptr;
        RefillGasTank::inviteFriend = nullptr;
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        Http::Manager::ResetForTests();
    }

    // The server's copy comes from the start profile, written before the server starts; the folder
    // is created first because ofstream does not create one.
    void StartServer(int gold) {
        std::filesystem::create_directories(data.path());
        std::ofstream(data.path() / gameserver::GameServer::startProfileFileName)
            << "{\"Fuel\": 2.5, \"Gold\": " << gold << "}";
        std::string error;
        // On failure this leaves StartServer alone; the calling test goes on.
        ASSERT_TRUE(server.Start(
            {.dataDir = data.path(), .clock = [] { return std::int64_t{1'700'000'000}; }}, error))
            << error;
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        // The client's copy is set by hand to the numbers in the start profile, since the window
        // decides from the client's values before it asks the server.
        ProfileInfo::gold = gold;
        ProfileInfo::SetMaxFuel(10);
        ProfileInfo::SetFuel(2.5);
        t.Tick();
    }
    void MakeWindow() {
        GameObject* pagerObject = GameObject::Create("Pager");
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        GameObject* mainMenu = GameObject::Create("MainMenu");
        GameObject* page = GameObject::Create(RefillGasTank::PAGE_NAME);
        // The page stays inactive until its fields are filled, because Awake connects just the
        // buttons already assigned.
        page->SetActive(false);
        window = page->AddComponent<RefillGasTank>();
        window->timer = Label(page, "timer");
        window->lblRefillAllGas = {Label(page, "offer")};
        window->btnBuy = Button(page, "btnBuy");
        window->btnCancel = Button(page, "btnCancel");
        window->btnFriendInvite = Button(page, "btnFriendInvite");
        GUIPager::Page menuPage;
        menuPage.name = "MainMenu";
        menuPage.objects.emplace_back(mainMenu);
        GUIPager::Page refillPage;
        refillPage.name = RefillGasTank::PAGE_NAME;
        refillPage.objects.emplace_back(page);
        refillPage.awakeOnLoad = true;
        pager->pages = {menuPage, refillPage};
        pagerObject->SetActive(true);
        // The page that Back returns to, hence the "MainMenu" the tests expect after a close.
        GUIPager::SetActivePage("MainMenu", true, -1);
    }
    static engine::ui::Label* Label(GameObject* parent, const char* name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform());
        return object->AddComponent<engine::ui::Label>();
    }
    static GameObject* Button(GameObject* parent, const char* name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform());
        object->AddComponent<engine::ui::Button>();
        return object;
    }
    // Clicks the real button, so the press goes through the window's OnButton and tests the
    // connection made in Awake as well.
    static void Press(const engine::Ref<GameObject>& button) {
        button->GetComponent<engine::ui::Button>()->Click();
    }
    // Counts requests that arrived, including those the server turned down.
    int Purchases() const {
        int count = 0;
        for (const gameserver::ReceivedRequest& request : server.Server()->Received())
            count += request.path == "/shop/buyFullFuel" ? 1 : 0;
        return count;
    }

    int invitations = 0;
};

TEST_F(RefillGasTankTest, TheTimerCountsToTheNextCanAndTheFullTank) {
    StartServer(10);
    MakeWindow();
    struct Case {
        double fuel;
        int32_t refuelling;
        const char* shown;
        // The stored seconds to the full tank, which a full tank leaves untouched; the field below
        // is the value computed afresh.
        int32_t full;
        int32_t untilFull;
    } cases[] = {
        {3.25, 60, "0:45", 405, 405},
        {0, 360, "6:00", 3600, 3600},
        {9.99, 60, "0:01", 1, 1},
        {10, 60, "0:00", 1, 0},
    };
    // The order of the rows matters. At 9.99 units 0.01 * 60 = 0.6 seconds are left, rounded to 1;
    // the full tank after it shows 0:00 but still finds that 1 stored, while SecondsUntilFull
    // gives 0. In the second row 10 empty units at 360 seconds make 3600.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        GameDataOptions::refuellingTime = c.refuelling;
        ProfileInfo::SetFuel(c.fuel);
        // Called directly: the page has not been opened, so no tick would do it.
        window->UpdateFuel();
        EXPECT_EQ(window->timer->text(), c.shown);
        EXPECT_EQ(RefillGasTank::RefillSecondsRemainingFull.live(), c.full)
            << "the last value stays for a full tank";
        EXPECT_EQ(RefillGasTank::SecondsUntilFull(), c.untilFull) << "what the full-tank notice is timed by";
    }
}

// The invite bonus follows the social settings' invite state while the window is up, and only then.
TEST_F(RefillGasTankTest, TheInviteBonusFollowsTheInviteStateWhileTheWindowIsUp) {
    StartServer(10);
    MakeWindow();
    window->inviteBonus = GameObject::Create("inviteBonus");
    bool available = true;
    // Captures the local by reference, so assigning to it below changes the hook's answer without
    // replacing the hook.
    RefillGasTank::isBonusForInviteAvailable = [&available] { return available; };
    window->ShowRefillGasTankWindow();
    t.Tick();
    EXPECT_TRUE(window->inviteBonus->activeSelf());
    available = false;
    // Changing the answer alone does not touch the bonus; the window asks again when this event
    // arrives.
    SocialSettings::OnLastInviteChanged().Invoke();
    EXPECT_FALSE(window->inviteBonus->activeSelf());
    window->Cancel();
    t.Tick();
    // The answer goes back to true so that a window still listening would switch the bonus on.
    // That it stays off proves the subscription ended with the page.
    available = true;
    SocialSettings::OnLastInviteChanged().Invoke();
    EXPECT_FALSE(window->inviteBonus->activeSelf()) << "a closed window no longer listens";
}

TEST_F(RefillGasTankTest, AFullTankOpensNoWindowAndBuysNothing) {
    StartServer(10);
    MakeWindow();
    ProfileInfo::SetFuel(10);
    window->ShowRefillGasTankWindow();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    // Gold is sufficient here, 10 against a price of 3, so it is the full tank alone that stops
    // the purchase.
    window->BuyFuel();
    EXPECT_FALSE(window->IsBusy());
    // Gives a request sent by mistake a few frames to reach the server before the count.
    for (int frame = 0; frame < 5; ++frame)
        t.Tick();
    EXPECT_EQ(Purchases(), 0);
}

TEST_F(RefillGasTankTest, TwoQuickPressesBuyTheFullTankOnceAndTheWindowCloses) {
    StartServer(10);
    MakeWindow();
    window->ShowRefillGasTankWindow();
    ASSERT_EQ(GUIPager::ActivePageName(), RefillGasTank::PAGE_NAME);
    Press(window->btnBuy);
    // No frame runs between the presses, so the second one meets a purchase still waiting for its
    // answer and is dropped.
    Press(window->btnBuy);
    // The busy flag falls when the answer is handled, in the same call that closes the page, so
    // the checks below need no further frames.
    ASSERT_TRUE(t.TickUntil([&] { return !window->IsBusy(); }));
    EXPECT_EQ(Purchases(), 1);
    EXPECT_DOUBLE_EQ(ProfileInfo::Fuel(), 10.0);
    EXPECT_EQ(ProfileInfo::Gold(), 7) << "the server's price of 3 gold";
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
}

TEST_F(RefillGasTankTest, APlayerShortOfGoldIsSentToTheBankAndTheServerIsNotAsked) {
    // Two gold against a price of three takes the bank branch of BuyFuel.
    StartServer(2);
    MakeWindow();
    window->ShowRefillGasTankWindow();
    Press(window->btnBuy);
    for (int frame = 0; frame < 5; ++frame)
        t.Tick();
    EXPECT_EQ(Purchases(), 0);
    EXPECT_TRUE(log.Contains("!Bank.Instance.IsInitialized! return;")) << "the bank, absent here, was asked";
}

TEST_F(RefillGasTankTest, InvitingAndASuccessfulInvitationCloseTheWindowAsCancelDoes) {
    StartServer(10);
    MakeWindow();
    window->ShowRefillGasTankWindow();
    Press(window->btnFriendInvite);
    EXPECT_EQ(invitations, 1);
    // Sending an invitation leaves the window open; it is the success event that closes it.
    EXPECT_EQ(GUIPager::ActivePageName(), RefillGasTank::PAGE_NAME);
    Dispatcher::Send<EventId::FriendInviteSuccess>();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    // The window is disabled and unsubscribed by now. A second Back here could take the pager off
    // the main menu.
    Dispatcher::Send<EventId::FriendInviteSuccess>();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << "no longer shown, the window does nothing";
    window->ShowRefillGasTankWindow();
    Press(window->btnCancel);
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
}

TEST_F(RefillGasTankTest, ClosingAndBuyingAreReportedWithTheLevelAndTheGoldHeldThen) {
    using analytics::testing::AnalyticsListener;
    StartServer(10);
    analytics::testing::SetPlayerLevel(4);
    MakeWindow();
    AnalyticsListener listener;
    struct Case {
        const char* what;
        // A plain function pointer takes lambdas without captures, so the window is passed in as
        // an argument.
        void (*act)(RefillGasTank&);
        std::vector<std::string> records;
    };
    // The purchase has to come last: it fills the tank, after which ShowRefillGasTankWindow would
    // open nothing, and it lowers the gold from 10 to the 7 its record carries.
    const Case cases[] = {
        {"cancel",
         [](RefillGasTank& w) { Press(w.btnCancel); },
         {"Fuel Buying |Closed Window |Player Level 4|10"}},
        {"an invitation that closes the window",
         [](RefillGasTank&) { Dispatcher::Send<EventId::FriendInviteSuccess>(); },
         {"Fuel Buying |Closed Window |Player Level 4|10"}},
        {"a bought tank, valued at the gold the answer left",
         [](RefillGasTank& w) { Press(w.btnBuy); },
         {"Fuel Buying |Bought |Player Level 4|7", "buy 0|Fuel|1|3|Gold",
          R"(mobile Buying {"In Game":{"Fuel":["Level 4"]}})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One listener serves all the rows, so the records of the row before are dropped first.
        AnalyticsListener::Clear();
        window->ShowRefillGasTankWindow();
        ASSERT_EQ(GUIPager::ActivePageName(), RefillGasTank::PAGE_NAME);
        c.act(*window);
        // The first two rows never set the busy flag, so this waits for the purchase alone.
        ASSERT_TRUE(t.TickUntil([&] { return !window->IsBusy(); }));
        EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
        EXPECT_EQ(AnalyticsListener::Records(), c.records);
    }
}

TEST_F(RefillGasTankTest, APurchaseTheServerRefusesIsNotReported) {
    using analytics::testing::AnalyticsListener;
    StartServer(2);
    // The client now believes it has 10 gold while the server holds 2. The window's own check
    // passes, the request goes out, and the refusal has to come from the server.
    ProfileInfo::gold = 10;
    MakeWindow();
    AnalyticsListener listener;
    window->ShowRefillGasTankWindow();
    Press(window->btnBuy);
    // The flag must fall after a refusal too, or the player could not try again.
    ASSERT_TRUE(t.TickUntil([&] { return !window->IsBusy(); }));
    EXPECT_EQ(Purchases(), 1);
    // Unlike a successful purchase, a refused one leaves the page open, and with no close there is
    // no closing event to record either.
    EXPECT_EQ(GUIPager::ActivePageName(), RefillGasTank::PAGE_NAME);
    EXPECT_TRUE(AnalyticsListener::Records().empty());
}

}  // namespace
