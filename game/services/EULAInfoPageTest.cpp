/*
 * Tests the licence page on its real template against a local game server. The fixture resets the
 * static state, starts the server, creates the dispatcher, coroutine helper and HTTP manager,
 * points the manager at the server and instantiates the page last. Tests click the page's real
 * buttons, tick frames until the answer is in, and compare the page's state with the requests the
 * server counted. Single replies can be replaced to play a refusal or an answer that lacks the
 * profile's flag.
 */
#include "game/services/EULAInfoPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Document.h"
#include "engine/sdk/MobileAnalytics.h"
#include "engine/sdk/ServiceRecord.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/ui/Localizer.h"
#include "game/ui/TweenBase.h"
#include "game/ui/UpDownButtons.h"
#include "tools/gameserver/Fault.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/LocalServerTesting.h"

namespace {

using gameserver::Fault;

// The title's page on a stand-in server, its requests counted there.
class EULAInfoPageTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the server, the container and the temporary
    // folder.
    engine::testing::TestEngine t;
    engine::testing::TempFolder folder{"eula-test"};
    gameserver::LocalServer server;
    engine::di::Container container;
    engine::ClientStates device;
    // Must follow the device states, which it refers to.
    engine::ClientStatesScope deviceScope{device};
    EULAInfoPage* page = nullptr;

    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        ::unsetenv(Http::Manager::authKeyVariable);
        std::string error;
        // A fixed clock gives the server the same time on each run.
        ASSERT_TRUE(server.Start({.clock = [] { return std::int64_t{1'700'000'000}; }}, error)) << error;
        auto* loggers = engine::GameObject::Create("Loggers");
        // The object stays inactive, since the component is needed only to install its loggers
        // into the container.
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
        // The manager gets its dependencies from the container, so the loggers have to be
        // installed before this line.
        container.Inject(*engine::GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        // Preferences go to the temporary folder, which keeps the tests away from the user's own
        // file.
        engine::PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string());

        // Comes last because the page subscribes to the dispatcher as it wakes.
        engine::GameObject* made =
            engine::Instantiate(engine::Resources::LoadTemplate("Common/EULAInfoPage"));
        ASSERT_NE(made, nullptr);
        page = made->GetComponent<EULAInfoPage>();
        ASSERT_NE(page, nullptr);
    }
    // These three keep static state, which would otherwise reach the next test.
    void TearDown() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        Dispatcher::ResetForTests();
    }

    static bool Click(engine::GameObject* object) {
        return object->GetComponent<engine::ui::Button>()->Click();
    }
    bool Accept() { return Click(page->btnAccept->gameObject()); }
    // Counted at the server, so it shows what was really sent rather than what the page believes.
    int AcceptRequests() const { return gameserver::testing::RequestCount(server, "/player/eula/accept"); }
    // Frames until the answer is in; transfers need real time, which frames do not measure.
    bool TickUntilAnswered() {
        // The limit turns an answer that never comes into a false result instead of an endless
        // loop.
        for (long i = 0; i < 5'000'000 && page->RequestUnderWay(); ++i) {
            t.Tick();
            // Gives other threads a turn, so that the transfer can move on between frames.
            std::this_thread::yield();
        }
        // Two more frames let the consequences of the answer take effect before the caller checks
        // them.
        t.Tick(2);
        return !page->RequestUnderWay();
    }
    void ReplyWith(Fault::Kind kind, std::string body = {}, std::int32_t code = 0) {
        Fault fault;
        fault.kind = kind;
        fault.body = std::move(body);
        fault.errorCode = code;
        // Only the next request meets the fault; the one after it is answered normally.
        fault.times = 1;
        server.Server()->SetFault(fault);
    }
};

TEST_F(EULAInfoPageTest, AcceptWithoutAgreementSendsNothingShakesAndFadesForASecondRestartingOnEachPress) {
    EXPECT_FALSE(page->btnAccept->Activated()) << "shown with the toggle off";
    ASSERT_TRUE(Accept());
    t.Tick();
    EXPECT_TRUE(page->tweenShakeableGameObject->IsTweenInProgress());
    EXPECT_TRUE(page->tweenAlphableGameObject->IsTweenInProgress());
    // The times work out as follows: the second press comes at 0.6 s. At 1.2 s the first press's
    // second is over, yet the fade runs on, as only 0.6 s have passed since the restart. At 1.7 s,
    // 1.1 s after the second press, it has ended.
    t.TickSeconds(0.6);
    Accept();
    t.TickSeconds(0.6);
    EXPECT_TRUE(page->tweenAlphableGameObject->IsTweenInProgress()) << "the second press restarted the fade";
    t.TickSeconds(0.5);
    EXPECT_FALSE(page->tweenAlphableGameObject->IsTweenInProgress());
    // Counts requests of any kind, so neither press may have reached the server.
    EXPECT_EQ(server.Server()->Received().size(), 0U);
}

TEST_F(EULAInfoPageTest, TheDescriptionFlipsTheToggleAndTheAcceptLookOnceHoweverOftenThePageIsEnabled) {
    engine::GameObject* description = page->iAgreeLabel->gameObject();
    Click(description);
    EXPECT_TRUE(page->iAgreeCheckBox->isOn());
    EXPECT_TRUE(page->btnAccept->Activated());
    // Called by hand while the page is already active, which the page has to ignore. With doubled
    // handlers the next click would flip the toggle twice and leave it on.
    page->OnEnable();
    Click(description);
    EXPECT_FALSE(page->iAgreeCheckBox->isOn()) << "no second set of handlers";
    EXPECT_FALSE(page->btnAccept->Activated());

    // Switches the toggle on first, so that the reset on the next showing can be seen.
    Click(description);
    page->gameObject()->SetActive(false);
    page->gameObject()->SetActive(true);
    EXPECT_FALSE(page->iAgreeCheckBox->isOn()) << "shown again, it starts over";
    EXPECT_FALSE(page->btnAccept->Activated());
    // Shows that hiding and showing left exactly one set of handlers: a single click switches the
    // toggle on.
    Click(description);
    EXPECT_TRUE(page->iAgreeCheckBox->isOn());
}

TEST_F(EULAInfoPageTest, TheLinksOpenTheRussianPagesOnlyForRussian) {
    struct Case {
        Localizer::LocalizationLanguage language;
        const char* eula;
        const char* rules;
    };
    // German stands for the languages without pages of their own and expects the English ones;
    // having Russian in the middle makes the addresses change both ways.
    engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
    for (const Case& c : {Case{Localizer::LocalizationLanguage::German, "https://deepreign.example/en/eula",
                               "https://deepreign.example/en/privacy"},
                          Case{Localizer::LocalizationLanguage::Russian, "https://deepreign.example/ru/eula",
                               "https://deepreign.example/ru/privacy"},
                          Case{Localizer::LocalizationLanguage::English, "https://deepreign.example/en/eula",
                               "https://deepreign.example/en/privacy"}}) {
        Localizer::SetLanguage(c.language);
        EventInfo_SimpleEvent changed;
        // The page rereads the language when this event arrives, so the event is sent explicitly
        // after the language is set.
        Dispatcher::Send<EventId::OnLanguageChange>(changed);
        // Emptied for each row, so the list holds just this row's two addresses in click order.
        engine::Application::ResetForTests();
        Click(page->lblEULALink->gameObject());
        Click(page->lblRulesConfLink->gameObject());
        EXPECT_EQ(engine::Application::OpenedURLs(), (std::vector<std::string>{c.eula, c.rules}));
    }
}

TEST_F(EULAInfoPageTest, OneRequestAtATimeAndOnlyTheServersFlagHidesThePage) {
    // Starts out false, so that a true value at the end can only come from the answer.
    ProfileInfo::EULA = false;
    Click(page->iAgreeLabel->gameObject());
    ASSERT_TRUE(Accept());
    // These two presses fall before any frame is ticked, while the first request is still under
    // way.
    Accept();
    Accept();
    ASSERT_TRUE(TickUntilAnswered());
    EXPECT_EQ(AcceptRequests(), 1) << "presses while the answer is awaited send nothing";
    EXPECT_TRUE(ProfileInfo::EULA) << "the answer's profile change";
    EXPECT_FALSE(page->gameObject()->activeSelf());
}

TEST_F(EULAInfoPageTest, AnAcceptanceRightAfterInstallationIsReportedToTheMobileAnalyticsOnce) {
    using HVAppMetrica::AppMetricaWrapper;
    using engine::sdk::ServiceRecord;
    // Makes the wrapper treat this run as the first one after installation, which the expected
    // "After Installation" event needs.
    AppMetricaWrapper::firstEnterPending = [] { return true; };
    engine::GameObject* mobile = engine::GameObject::Create("AppMetricaWrapper");
    // Inactive until its key is set, so that the wrapper does not start up without one.
    mobile->SetActive(false);
    mobile->AddComponent<AppMetricaWrapper>()->apiKey = "key";
    mobile->SetActive(true);
    // Drops the calls made while the wrapper started, leaving only those of the acceptance.
    ServiceRecord::Current().Clear();
    ProfileInfo::EULA = false;
    Click(page->iAgreeLabel->gameObject());
    ASSERT_TRUE(Accept());
    Accept();
    ASSERT_TRUE(TickUntilAnswered());
    // Counts the calls whose parameters match exactly; one with additional fields would not be
    // counted.
    auto count = [](const std::string& call, const nlohmann::ordered_json& parameters) {
        return std::ranges::count_if(
            ServiceRecord::Current().Calls(engine::sdk::MobileAnalytics::SERVICE, call),
            [&](const engine::sdk::ServiceCall& c) { return c.parameters == parameters; });
    };
    // One acceptance makes one event and one profile attribute, and the second press adds neither
    // because it returns before the report.
    EXPECT_EQ(count("reportEvent", {{"name", "Other Event"}, {"parameters", {{"After Installation", "Eula"}}}}), 1);
    EXPECT_EQ(count("reportUserProfile", {{"attributes", {{"24. Eula", true}}}}), 1);
    // The hook is static and would outlive the test, so it is unset again.
    AppMetricaWrapper::firstEnterPending = nullptr;
}

TEST_F(EULAInfoPageTest, AFailureOrAnAnswerWithoutTheFlagKeepsThePageForAnotherPress) {
    ProfileInfo::EULA = false;
    // The toggle is switched on once for all three presses, as neither a refusal nor an incomplete
    // answer resets it.
    Click(page->iAgreeLabel->gameObject());
    {
        engine::testing::LogCapture log;
        ReplyWith(Fault::Kind::Refuse, {}, 3000);
        Accept();
        ASSERT_TRUE(TickUntilAnswered());
        EXPECT_TRUE(page->gameObject()->activeSelf());
        EXPECT_FALSE(log.Contains(engine::LogType::Error, "[EULAInfoPage]")) << "a failure is silent";
    }
    {
        engine::testing::LogCapture log;
        // The server reports success here but sends no profile change, so the page sees an answer
        // while its flag is still false.
        ReplyWith(Fault::Kind::Body, R"({"status":1})");
        Accept();
        ASSERT_TRUE(TickUntilAnswered());
        EXPECT_TRUE(page->gameObject()->activeSelf()) << "start-up would wait for ever behind a hidden page";
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "without the profile's \"EULA\" change"))
            << log.Text();
    }
    // Both faults are used up, so this press gets the normal answer, which sets the flag and hides
    // the page.
    Accept();
    ASSERT_TRUE(TickUntilAnswered());
    // Three requests for three presses show that the page became ready again after each of the two
    // failed tries.
    EXPECT_EQ(AcceptRequests(), 3);
    EXPECT_FALSE(page->gameObject()->activeSelf());
}

TEST_F(EULAInfoPageTest, DeclineQuitsTheApplication) {
    Click(page->btnDecline->gameObject());
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::Application::QuitExitCode(), 0);
    // Declining is a local matter: the application quits without telling the server.
    EXPECT_EQ(server.Server()->Received().size(), 0U);
}

}  // namespace
