/*
 * Checks the leaderboard panel's frame: its first fold state, the toggle, the conditions for being
 * visible, the request for the next week's end and the award information. The fixture resets the
 * game's static state, replaces static hooks with stubs and builds a small panel in code. Tests
 * set up profile, options and preferences before MakePanel, because the panel reads them as it
 * starts. After that they call the controller or send events, and tick frames wherever a coroutine
 * or a request has to finish.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/rooms/Value.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/net/HttpManager.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/ui/ChangeElementStateRequestInfo.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"
#include "game/ui/PanelSwitch.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using HV::Models::League;

// The local server is given this same clock, so both sides agree on whether a week is over.
std::int64_t Now() {
    return static_cast<std::int64_t>(GameData::CorrectedCurrentTimeStamp());
}

// Counts matching lines, not matches: a line that holds the fragment twice adds one.
int Count(const engine::testing::LogCapture& log, const std::string& fragment) {
    int n = 0;
    for (const auto& line : log.Lines())
        n += line.message.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

// The state under test lives largely in statics, so it is reset both before and after each test;
// otherwise one test's level, stored fold state or hooks would reach the next.
class ScoresControllerFrameTest : public ::testing::Test {
protected:
    engine::testing::TestEngine frames{0.1};
    engine::testing::TempFolder data{"scores-frame-test"};
    // The two static hooks are saved as the fixture is built, before the constructor's body
    // replaces them, and the destructor puts them back.
    decltype(PanelSwitch::playClip)::Function savedClip = PanelSwitch::playClip.Get();
    decltype(ScoresController::showWeeklyAwardsInfo)::Function savedInfo =
        ScoresController::showWeeklyAwardsInfo.Get();
    struct Opened {
        std::optional<int32_t> place;
        std::string area;
        std::optional<League> league;
    };
    // One entry for each call of the award information hook, in call order; an empty list shows
    // that nothing was opened.
    std::vector<Opened> opened;
    // Runs the answer's routine, as the score upload does from an object of its own.
    Dispatcher* runner = nullptr;

    ScoresControllerFrameTest() {
        GameData::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        ProfileInfo::ResetForTests();
        Http::Manager::ResetForTests();
        PlayerPrefs::DeleteAll();
        HangarController::FirstEnter = true;
        PanelSwitch::playClip = [](const std::string&) { return true; };
        // Captures `this`, so the destructor has to replace the hook before the fixture is gone.
        // The area's second label is dropped, as no test looks at it.
        ScoresController::showWeeklyAwardsInfo = [this](std::optional<int32_t> place, const std::string& area,
                                                        const std::string&, std::optional<League> league) {
            opened.push_back({place, area, league});
        };
        MessageBox::splashCamera = [] { return static_cast<engine::ui::UICamera*>(nullptr); };
        MessageBox::hideSplash = [] {};
        runner = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        testing_support::MakeMessageBox();
    }
    ~ScoresControllerFrameTest() override {
        PanelSwitch::playClip = savedClip;
        ScoresController::showWeeklyAwardsInfo = savedInfo;
        MessageBox::splashCamera = nullptr;
        MessageBox::hideSplash = nullptr;
        // Leagues are put back by loading an empty document, so that the silver league of the
        // award test is not left behind.
        const core::JsonNode none = core::JsonNode::object();
        HV::Models::Leagues::Load(&none);
        PlayerPrefs::DeleteAll();
        Http::Manager::ResetForTests();
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        GameData::ResetForTests();
    }

    // A panel as the hangar makes it, started.
    ScoresController* MakePanel() {
        GameObject* panel = GameObject::Create("ScoresPanel");
        // Stays inactive until the fields are filled. Activated earlier, the controller could
        // start without its layout, arrows and switchers.
        panel->SetActive(false);
        auto* controller = panel->AddComponent<ScoresController>();
        controller->mainLayout = GameObject::Create("mainLayout", panel->transform());
        controller->arrow_ActiveWhenOpened = GameObject::Create("opened", panel->transform());
        controller->arrow_ActiveWhenClosed = GameObject::Create("closed", panel->transform());
        controller->leftSwitcher = Carousel(panel, "leftSwitcher", {"week", "allTime"});
        controller->topSwitcher = Carousel(panel, "topSwitcher", {"world", "region"});
        auto* scroll =
            GameObject::Create("ScrollArea", panel->transform())->AddComponent<engine::ui::ScrollArea>();
        scroll->SetVisibleAreaLength(100);
        controller->scrollableArea = scroll;
        GameObject* row = GameObject::Create("PlayerRow", panel->transform());
        // The row is a template to make others from, so it stays hidden itself. Its bounds make it
        // 200 wide and 40 high.
        row->SetActive(false);
        row->AddComponent<engine::ui::Layout>()->SetBounds({-100, -40}, {100, 0});
        controller->playerItemPrefab = row->AddComponent<ScoresItemPlayer>();
        panel->SetActive(true);
        // Lets the controller start, so that callers get a panel whose fold state is already
        // chosen and stored.
        frames.Tick();
        return controller;
    }
    // Panels keep the order of `keys`. The first one is current until a test switches, which is
    // why the award test finds the area "world" without choosing it.
    static PanelSwitch* Carousel(GameObject* parent, const char* name, std::vector<std::string> keys) {
        auto* carousel = GameObject::Create(name, parent->transform())->AddComponent<PanelSwitch>();
        for (const std::string& key : keys) {
            PanelSwitch::PanelOpts panel;
            panel.key = key;
            carousel->panels.push_back(panel);
        }
        return carousel;
    }
    // Goes through the dispatcher as a real sender would, so the subscription and the unpacking of
    // the request are tested along with the handler. With `show` false the sender becomes a hider,
    // with true it withdraws.
    static void Request(const GameObject* sender, bool show) {
        const ChangeElementStateRequestInfo request(sender->Id(), typeid(ScoresController), show);
        EventInfo_U info(engine::rooms::Array{request.ToValue()});
        Dispatcher::Send<EventId::ChangeElementStateRequest>(info);
    }
    // ScoresReceived is a coroutine, so frames must pass before its result can be checked. An
    // empty document is enough to count as received. A failed ASSERT here leaves this helper only;
    // the calling test goes on.
    void Receive(ScoresController* controller, const char* document = "{}") {
        runner->StartCoroutine(controller->ScoresReceived(core::JsonNode::parse(document)));
        ASSERT_TRUE(frames.TickUntil([&] { return controller->IsScoresReceived(); }));
    }
    void StartServer(gameserver::LocalServer& server) {
        std::filesystem::create_directories(data.path());
        // The stream is a temporary that closes at the end of this statement, so the options are
        // fully written before the server starts.
        std::ofstream(data.path() / "options.json") << R"({"TournamentAwards": {"endTime": 1699833600}})";
        std::string error;
        ASSERT_TRUE(server.Start({.optionsFile = data.path() / "options.json",
                                  .dataDir = data.path(),
                                  .clock = [] { return Now(); }},
                                 error))
            << error;
        auto* manager = GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>();
        (void)manager;
        // The address and the key are taken from the running server, so these calls must come
        // after Start.
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
    }
};

// Runs the start-up choice case by case, building a new panel for each.
TEST_F(ScoresControllerFrameTest, TheFirstVisitOfALowLevelPlayerFoldsThePanelAndTheStoredStateDecidesLater) {
    struct Case {
        bool firstEnter;
        int32_t level;
        std::optional<int> stored;
        bool open;
    };
    // In order: at the level limit the panel folds, one level above it opens, a stored 1 beats the
    // level, a later visit ignores the level, and a stored 0 folds even at level 30.
    const std::vector<Case> cases{
        {true, 15, std::nullopt, false}, {true, 16, std::nullopt, true}, {true, 15, 1, true},
        {false, 5, std::nullopt, true},  {false, 30, 0, false},
    };
    for (const Case& c : cases) {
        // Each panel stores its state as it starts, so without this the next case would find a
        // stored value instead of none.
        PlayerPrefs::DeleteAll();
        if (c.stored)
            PlayerPrefs::SetInt(ScoresController::REGKEY_SCORES_BOX_STATE, *c.stored);
        HangarController::FirstEnter = c.firstEnter;
        ProfileInfo::level = c.level;
        ScoresController* controller = MakePanel();
        const std::string at = "first " + std::to_string(c.firstEnter) + ", level " + std::to_string(c.level);
        EXPECT_EQ(controller->IsOpen(), c.open) << at;
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt(ScoresController::REGKEY_SCORES_BOX_STATE, -1), c.open ? 1 : 0) << at;
        EXPECT_EQ(controller->arrow_ActiveWhenOpened->activeSelf(), c.open) << at;
        EXPECT_EQ(controller->arrow_ActiveWhenClosed->activeSelf(), !c.open) << at;
        GameObject::Destroy(controller->gameObject());
        // Lets the destruction take effect, so the old panel does not live on beside the next one.
        frames.Tick();
    }
}

// Level 30 is above the folding limit, so the panel starts open and the first toggle must fold it.
TEST_F(ScoresControllerFrameTest, TheToggleFoldsAndOpensAndRemembersIt) {
    ProfileInfo::level = 30;
    ScoresController* controller = MakePanel();
    ASSERT_TRUE(controller->IsOpen());
    controller->OnToggle();
    EXPECT_FALSE(controller->IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt(ScoresController::REGKEY_SCORES_BOX_STATE, -1), 0);
    controller->OnToggle();
    EXPECT_TRUE(controller->IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt(ScoresController::REGKEY_SCORES_BOX_STATE, -1), 1);
}

TEST_F(ScoresControllerFrameTest, ThePanelShowsOnlyWithItsScoresNoMessageBoxAndNoHiderLeft) {
    ScoresController* controller = MakePanel();
    GameObject* tutorial = GameObject::Create("tutorial");
    GameObject* page = GameObject::Create("page");
    Request(tutorial, false);
    EXPECT_FALSE(controller->gameObject()->activeSelf()) << "no scores yet";
    Request(tutorial, true);
    Receive(controller);
    EXPECT_TRUE(controller->gameObject()->activeSelf());

    // The repeated request must add nothing: three requests from two senders leave two hiders.
    Request(tutorial, false);
    Request(tutorial, false);
    Request(page, false);
    EXPECT_EQ(controller->PanelHiders().size(), 2u) << "a sender counts once";
    Request(tutorial, true);
    EXPECT_FALSE(controller->gameObject()->activeSelf()) << "the page still hides it";
    // The page is hiding the panel at this point and the request says show, so a handler that
    // ignored the target type would drop the page and leave 0 hiders instead of 1.
    const ChangeElementStateRequestInfo other(page->Id(), typeid(MessageBox), true);
    EventInfo_U info(engine::rooms::Array{other.ToValue()});
    Dispatcher::Send<EventId::ChangeElementStateRequest>(info);
    EXPECT_EQ(controller->PanelHiders().size(), 1u) << "a request for others is ignored";
    Request(page, true);
    EXPECT_TRUE(controller->gameObject()->activeSelf());

    // No scores or hiders change here, so the panel can vanish and return only through the message
    // box's visibility event.
    MessageBox::Show(MessageBox::Type::Info, "Notice");
    EXPECT_FALSE(controller->gameObject()->activeSelf()) << "a message box hides the whole panel";
    MessageBox::Instance()->OnButtonPushed(MessageBox::Instance()->okButton.get());
    EXPECT_TRUE(controller->gameObject()->activeSelf());
}

TEST_F(ScoresControllerFrameTest, AnEndedWeekAsksTheServerOnceAtATimeUntilItGivesTheNextEnd) {
    gameserver::LocalServer server;
    StartServer(server);
    // Ten seconds in the past, so the week is already over when the panel first refreshes.
    GameDataOptions::weeklyTournamentEndTime = Now() - 10;
    ScoresController* controller = MakePanel();
    engine::testing::LogCapture log;
    controller->ScoresWeeklyBonus();
    ASSERT_TRUE(controller->TournamentRequestInFlight());
    // Two more refreshes while the first request is still running. The single log line counted
    // below shows that they sent nothing.
    controller->ScoresWeeklyBonus();
    controller->ScoresWeeklyBonus();
    ASSERT_TRUE(frames.TickUntil([&] { return !controller->TournamentRequestInFlight(); }));
    EXPECT_EQ(Count(log, "The weekly tournament ends at"), 1) << log.Text();
    // The end now lies ahead, which is what lets the last refresh leave the flag false.
    EXPECT_GT(GameDataOptions::weeklyTournamentEndTime.live(), Now());
    controller->ScoresWeeklyBonus();
    EXPECT_FALSE(controller->TournamentRequestInFlight()) << "a running week asks nothing";
}

// This test starts no server, so the request fails. The flag must still be cleared, or no later
// refresh could ask again.
TEST_F(ScoresControllerFrameTest, AFailedAnswerIsLoggedAndAskedAgainOnTheNextRefresh) {
    GameDataOptions::weeklyTournamentEndTime = 0;
    ScoresController* controller = MakePanel();
    engine::testing::LogCapture log;
    controller->ScoresWeeklyBonus();
    ASSERT_TRUE(frames.TickUntil([&] { return !controller->TournamentRequestInFlight(); }));
    EXPECT_EQ(Count(log, "Failed to get weeklyTournamentEndTime"), 1);
    // The failure leaves the end time at 0, so the week still counts as over and the next refresh
    // asks once more. The log is not emptied in between, hence 2 below.
    EXPECT_EQ(GameDataOptions::weeklyTournamentEndTime.live(), 0);
    controller->ScoresWeeklyBonus();
    ASSERT_TRUE(frames.TickUntil([&] { return !controller->TournamentRequestInFlight(); }));
    EXPECT_EQ(Count(log, "Failed to get weeklyTournamentEndTime"), 2) << "asked again";
}

TEST_F(ScoresControllerFrameTest, TheAwardInformationOpensOnlyOnTheWeekAndWithAPlaceOnlyForTheOwnLeague) {
    const core::JsonNode leagues =
        core::JsonNode::parse(R"({"isEnabled": true, "playerLeagues": [{"league": "silver", "min": 0}]})");
    HV::Models::Leagues::Load(&leagues);
    ProfileInfo::SetLeague(League::Silver);
    // Matches the id in both boards below. The places differ, 3 for the week and 4 for all time,
    // so the result also shows which board was read.
    ProfileInfo::profileId = 1;
    ScoresController* controller = MakePanel();
    Receive(controller, R"({"silver": {"week": {"world": {"leaderBoard": [{"id": 1, "place": 3}]}},
                                       "allTime": {"world": {"leaderBoard": [{"id": 1, "place": 4}]}}}})");
    controller->leftSwitcher->SwitchTo("allTime");
    controller->ShowWeeklyAwardsInfoPage(League::Silver);
    EXPECT_TRUE(opened.empty()) << "another period than the week";

    controller->leftSwitcher->SwitchTo("week");
    // Gold is not the player's league, so the page opens without a place. The call without an
    // argument takes the player's own league, Silver, and finds place 3.
    controller->ShowWeeklyAwardsInfoPage(League::Gold);
    controller->ShowWeeklyAwardsInfoPage();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].place, std::nullopt) << "the header of another league than the player's";
    EXPECT_EQ(opened[1].place, 3);
    EXPECT_EQ(opened[0].league, League::Gold);
    EXPECT_EQ(opened[0].area, "world");
    EXPECT_EQ(opened[1].league, League::Silver) << "the control passes the player's own league";
}

}  // namespace
