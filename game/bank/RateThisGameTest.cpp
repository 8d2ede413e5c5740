/*
 * Drives the rating page from the queue events to the request that reaches a local server. SetUp
 * puts the profile, hangar and battle state where the prompt is due, so a test changes just the
 * condition it is about. StartServer, MakePrompt and OpenFromQueue then run in that order, after
 * which stars and the rate button are pressed through their UI components. The outcome is read
 * from the pager's active page, the server's list of received requests, the opened URLs and the
 * analytics records.
 */
#include "game/bank/RateThisGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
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
#include "engine/ui/Toggle.h"
#include "engine/ui/UIItem.h"
#include "game/bank/GiveMe5veStars.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarForTests.h"
#include "game/net/HttpManager.h"
#include "game/services/AnalyticsTestSupport.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"
#include "game/ui/MessageBoxForTests.h"
#include "game/ui/UpDownButtons.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::GameObject;

// The prompt's page with its five stars on a pager of the main menu, talking to a stand-in server.
class RateThisGameTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the engine, declared first, outlives the server,
    // the container and the other members below it.
    engine::testing::TestEngine t{0.1};
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    engine::testing::LogCapture log;
    engine::testing::TempFolder data{"rate-test"};
    gameserver::LocalServer server;
    engine::di::Container container;
    RateThisGame* prompt = nullptr;
    // Set by MakePrompt, as is the prompt above; PressStar and PressRate go through this pointer,
    // so they need MakePrompt first.
    GiveMe5veStars* stars = nullptr;

    void SetUp() override {
        Http::Manager::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        ProfileInfo::ResetForTests();
        RateThisGame::isWebPlatform = [] { return false; };
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        auto* loggers = GameObject::Create("Loggers");
        loggers->SetActive(false);
        // The installer has to fill the container before the HTTP manager is injected from it two
        // statements down.
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        container.Inject(*GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        testing_support::MakeMessageBox();
        // Five launches is exactly MIN_LAUNCHES; with a later hangar entry and first place this is
        // the first row of the rules table, the one that is due.
        ProfileInfo::launchesCount = 5;
        HangarController::FirstEnter = false;
        BattleStatisticsManager::SetMyVehicleRank(1);
        ProfileInfo::SetMarketURL("market://details?id=com.deepreign.game");
    }
    // The hooks, the profile and the options are static and outlive the fixture, so they are put
    // back here or the next test would start from this one's values.
    void TearDown() override {
        RateThisGame::isWebPlatform = nullptr;
        HangarController::FirstEnter = true;
        BattleStatisticsManager::SetMyVehicleRank(-1);
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        Http::Manager::ResetForTests();
    }

    // A failed ASSERT leaves just this function, not the test that called it. The fixed clock
    // keeps the server's time the same on every run.
    void StartServer() {
        std::filesystem::create_directories(data.path());
        std::string error;
        ASSERT_TRUE(server.Start(
            {.dataDir = data.path(), .clock = [] { return std::int64_t{1'700'000'000}; }}, error))
            << error;
        // The address and key are taken from the server after it has started, and the client needs
        // both before the page sends its answer.
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        t.Tick();
    }
    void MakePrompt() {
        GameObject* pagerObject = GameObject::Create("Pager");
        // The pager stays inactive until its page list is assigned, and the page until its stars
        // and labels are wired, so neither becomes active half built.
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        GameObject* mainMenu = GameObject::Create("MainMenu");
        GameObject* page = GameObject::Create(RateThisGame::PAGE_NAME);
        page->SetActive(false);
        GameObject* row = Child(page, "Stars");
        stars = row->AddComponent<GiveMe5veStars>();
        // The stars are added in order, which lets PressStar turn a position into an index: star 5
        // is element 4.
        for (int i = 1; i <= 5; ++i) {
            GameObject* star = Child(row, ("star" + std::to_string(i)).c_str());
            star->AddComponent<engine::ui::UIItem>();
            stars->starsButtons.emplace_back(star->AddComponent<engine::ui::ToggleButton>());
        }
        GameObject* rate = Child(page, "btnRate");
        rate->AddComponent<engine::ui::Button>();
        auto* look = rate->AddComponent<ActivatedUpDownButton>();
        look->alwaysActiveUIItem = true;
        // The rate button hangs on the stars component. The prompt is handed the stars, not the
        // button.
        stars->btnRateThisGame = look;
        prompt = page->AddComponent<RateThisGame>();
        prompt->giveMe5VeStars = stars;
        prompt->lblRateThisGame = Child(page, "lblPrompt")->AddComponent<engine::ui::Label>();
        GUIPager::Page menuPage;
        menuPage.name = "MainMenu";
        menuPage.objects.emplace_back(mainMenu);
        GUIPager::Page promptPage;
        promptPage.name = RateThisGame::PAGE_NAME;
        promptPage.objects.emplace_back(page);
        // The pager gets the page twice: as an object to show and as the queueable page, whose
        // RateThisGame component implements IQueueablePage.
        promptPage.queueablePage = page;
        promptPage.awakeOnLoad = true;
        pager->pages = {menuPage, promptPage};
        pagerObject->SetActive(true);
        // The main menu has to be the active page first, since it is where the tests expect to be
        // when the prompt closes or never opens.
        GUIPager::SetActivePage("MainMenu", true, -1);
        t.Tick();
    }
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform());
        return object;
    }
    // Takes positions from 1 to 5; there is no range check, so 0 or 6 would index outside the
    // vector.
    void PressStar(int position) {
        stars->starsButtons[static_cast<size_t>(position - 1)]->GetComponent<engine::ui::UIItem>()->Press();
    }
    void PressRate() { stars->btnRateThisGame->GetComponent<engine::ui::Button>()->Click(); }
    // Compares the whole path, because "/player/rateGame" is also the beginning of
    // "/player/rateGameCancel": a prefix match would count a decline as a rating.
    int Received(const std::string& path) const {
        int count = 0;
        for (const gameserver::ReceivedRequest& request : server.Server()->Received())
            count += request.path == path ? 1 : 0;
        return count;
    }
    // Sends the hangar events in the order the queue needs, then gives the page up to five frames
    // to appear. It asserts nothing about the result, so the test of a prompt that is not due can
    // use it too; there all five frames pass.
    void OpenFromQueue() {
        Dispatcher::Send<EventId::AfterHangarInit>();
        Dispatcher::Send<EventId::OnReadyToStartWindowsQueue>();
        for (int frame = 0; frame < 5 && GUIPager::ActivePageName() != RateThisGame::PAGE_NAME; ++frame)
            t.Tick();
        // The player looks at the page before touching it.
        t.Tick();
    }
};

TEST_F(RateThisGameTest, ThePromptIsDueOnlyUnderAllItsRules) {
    struct Case {
        const char* what;
        int32_t launches;
        bool firstEnter;
        int32_t rank;
        bool ratedForBonus;
        bool gameRated;
        bool awardEnabled;
        bool due;
    } cases[] = {
        {"the fifth launch, first place, back from a battle", 5, false, 1, false, false, false, true},
        {"the fourth launch", 4, false, 1, false, false, false, false},
        {"the first hangar start of the launch", 9, true, 1, false, false, false, false},
        {"second place", 9, false, 2, false, false, false, false},
        {"rated for the award", 9, false, 1, true, false, true, false},
        {"rated, no award", 9, false, 1, false, true, false, false},
        {"rated, the award still to be had", 9, false, 1, false, true, true, true},
    };
    // All six inputs are set again for each row, so no row depends on the one before. The last
    // three rows show which flag counts: with the award enabled it is ratedForBonus, without it
    // isGameRated. A game rated but not yet for the award is therefore still due.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileInfo::launchesCount = c.launches;
        HangarController::FirstEnter = c.firstEnter;
        BattleStatisticsManager::SetMyVehicleRank(c.rank);
        ProfileInfo::ratedForBonus = c.ratedForBonus;
        ProfileInfo::isGameRated = c.gameRated;
        GameDataOptions::isAwardForRateGameEnabled = c.awardEnabled;
        EXPECT_EQ(RateThisGame::PromptDue(), c.due);
    }
}

TEST_F(RateThisGameTest, AStarLightsThoseBeforeItAndWakesTheRateButton) {
    StartServer();
    MakePrompt();
    OpenFromQueue();
    ASSERT_EQ(GUIPager::ActivePageName(), RateThisGame::PAGE_NAME);
    EXPECT_FALSE(stars->btnRateThisGame->Activated()) << "no star chosen yet";
    // Going from five stars down to two checks that the later stars are put out again, not just
    // that the earlier ones are lit.
    PressStar(5);
    PressStar(2);
    EXPECT_EQ(stars->CountOfStars(), 2);
    // Indices 0 and 1 are the two chosen stars; 2 to 4 must be off.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stars->starsButtons[static_cast<size_t>(i)]->isOn(), i < 2) << "star " << i + 1;
    EXPECT_TRUE(stars->btnRateThisGame->Activated());
}

// Chooses `given` stars on the prompt opened from the queue and presses the rate button; the path posted.
struct RateCase {
    int given;
    // The path that must arrive exactly once; the one below must not arrive at all.
    const char* sent;
    const char* notSent;
    // How many store pages the choice opens: 1 for five stars, 0 for fewer.
    std::size_t urlsOpened;
    // The choice as the analytics services get it.
    std::vector<std::string> records;
};

class RateThisGameAnswerTest : public RateThisGameTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateThisGameAnswerTest, FewerThanFiveStarsDeclineAndFiveRateTheGameOnItsStorePage) {
    const RateCase& c = GetParam();
    StartServer();
    MakePrompt();
    OpenFromQueue();
    ASSERT_EQ(GUIPager::ActivePageName(), RateThisGame::PAGE_NAME);
    analytics::testing::AnalyticsListener listener;
    // Opened URLs are counted from here, so that entries already in the list do not matter.
    const std::size_t urls = engine::Application::OpenedURLs().size();
    // Pressing with no star chosen must neither close the page nor send anything; a request from
    // this press would break the counts below.
    PressRate();
    EXPECT_EQ(GUIPager::ActivePageName(), RateThisGame::PAGE_NAME) << "no star yet: only the stars move";
    PressStar(c.given);
    PressRate();
    // No frame passes between the press and this check: the page closes with the press itself and
    // does not wait for the server's answer.
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    EXPECT_TRUE(MessageBox::IsShown()) << "the thanks";
    // The request travels over HTTP, so frames are run until the server has it. The other path is
    // checked after that, when a wrong request would have had time to show up.
    ASSERT_TRUE(t.TickUntil([&] { return Received(c.sent) == 1; }));
    EXPECT_EQ(Received(c.notSent), 0);
    ASSERT_EQ(engine::Application::OpenedURLs().size(), urls + c.urlsOpened);
    // A decline may leave the list empty, and back() on an empty list is undefined.
    if (c.urlsOpened > 0) {
        EXPECT_EQ(engine::Application::OpenedURLs().back(), "market://details?id=com.deepreign.game");
    }
    // The whole list is compared, so a choice reported twice or to one service alone fails too.
    EXPECT_EQ(analytics::testing::AnalyticsListener::Records(), c.records);
}

// Three stars stand for a decline and five for a rating. The two rows mirror each other: the path
// sent in one is the path forbidden in the other.
INSTANTIATE_TEST_SUITE_P(Stars, RateThisGameAnswerTest,
                         ::testing::Values(RateCase{3,
                                                    "/player/rateGameCancel",
                                                    "/player/rateGame",
                                                    0,
                                                    {R"(select {"Rate This Game":"False"})",
                                                     R"(mobile Other Event {"Rate This Game":"False"})"}},
                                           RateCase{5,
                                                    "/player/rateGame",
                                                    "/player/rateGameCancel",
                                                    1,
                                                    {R"(select {"Rate This Game":"True"})",
                                                     R"(mobile Other Event {"Rate This Game":"True"})"}}));

TEST_F(RateThisGameTest, NoPromptIsQueuedWhenItIsNotDue) {
    StartServer();
    MakePrompt();
    // Second place is the one rule broken here. It is set after the page is built, so the test
    // also shows that the rank is read when the hangar events arrive, not when the page is made.
    BattleStatisticsManager::SetMyVehicleRank(2);
    OpenFromQueue();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
}

}  // namespace
