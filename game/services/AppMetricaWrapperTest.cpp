/*
 * Checks report composition first on bare builders, then the wrapper inside a test engine. The
 * first group passes a null wrapper and compares paths, JSON or step numbers directly. The second
 * builds a wrapper through Make, triggers it by pause calls, log entries or dispatched events, and
 * reads back what the client did from the shared ServiceRecord. That record and the static hooks
 * outlive a single test, so the fixture resets them.
 */
#include "game/services/AppMetricaWrapper.h"

#include <gtest/gtest.h>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/sdk/MobileAnalytics.h"
#include "engine/sdk/ServiceRecord.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

using HVAppMetrica::AppMetricaWrapper;
using HVAppMetrica::Events;
using HVAppMetrica::ParameterLevel1;
using HVAppMetrica::ParameterLevel2;
using Json = nlohmann::ordered_json;
using engine::sdk::ServiceRecord;

TEST(AppMetricaReportTest, PathsNestFromTheLastLevelOutwards) {
    struct Case {
        std::vector<std::string> levels;
        std::vector<std::string> values;
        std::optional<Json> expected;
    };
    // The cases cover the three shapes of the innermost part: an array when there are values, the
    // last level as plain text when there are none, and "No Data" when a single level stands
    // alone. The final case has a value but no level and expects no parameters.
    const std::vector<Case> cases{
        {{"In Game", "Consumable", "Consumable ID 7"},
         {"Level 12"},
         Json::parse(R"({"In Game": {"Consumable": {"Consumable ID 7": ["Level 12"]}}})")},
        {{"After Installation", "First Start"}, {}, Json::parse(R"({"After Installation": "First Start"})")},
        {{"Team", "Leave Battle", "m", "Timeouted"},
         {},
         Json::parse(R"({"Team": {"Leave Battle": {"m": "Timeouted"}}})")},
        {{"Rewarded Video"}, {}, Json::parse(R"({"Rewarded Video": "No Data"})")},
        {{"Quest"}, {"a", "b"}, Json::parse(R"({"Quest": ["a", "b"]})")},
        {{}, {"Level 3"}, std::nullopt},
    };
    for (const Case& c : cases) {
        // No wrapper is needed, since the report is composed but not sent.
        AppMetricaWrapper::ReportEventData report(nullptr, "Buying");
        for (const std::string& level : c.levels)
            report.Next(level);
        report.AddValues(c.values);
        // Prints the levels on failure, because the loop would otherwise not tell which case
        // broke.
        EXPECT_EQ(report.Parameters(), c.expected) << ::testing::PrintToString(c.levels);
    }
}

TEST(AppMetricaReportTest, LevelsTakeWordsAndIdsNameTheLevelBefore) {
    AppMetricaWrapper::ReportEventData report(nullptr, "Buying");
    // Called on an empty path on purpose: the id must be dropped, not added as a bare number.
    report.NextId(3);
    EXPECT_TRUE(report.empty()) << "an id needs a level to name";
    report.Next(ParameterLevel1::InGame)
        .Next(ParameterLevel2::CrewUpgrade)
        .Next("")
        .Next(true)
        .Next(ParameterLevel2::Crew)
        .NextId(41);
    // Five levels from six chained calls, as the empty text adds none. NextId appends "Crew ID 41"
    // after "Crew" and does not replace it.
    EXPECT_EQ(report, (std::vector<std::string>{"In Game", "Crew Upgrade", "True", "Crew", "Crew ID 41"}));
}

TEST(AppMetricaReportTest, TutorialStepsFollowTheTitle) {
    struct Case {
        bool lesson;
        int32_t value;
        Game game;
        std::optional<int> step;
    };
    using G = Game;
    // Numbers depend on the title, and no fixed offset links the two: lesson 12 is step 230 in one
    // and 140 in the other, while lesson 0 has a step in just one. Nor do steps follow the order
    // of the values: tutorial 7 is 340, below the 350 of tutorial 4. Values outside a title's
    // table, including -1, give none.
    const std::vector<Case> cases{
        {true, 0, G::DeepReign, 110},
        {true, 0, G::BeastQuarrels, std::nullopt},
        {true, 1, G::BeastQuarrels, 110},
        {true, 12, G::DeepReign, 230},
        {true, 12, G::BeastQuarrels, 140},
        {true, 13, G::DeepReign, std::nullopt},
        {false, 1, G::DeepReign, 310},
        {false, 4, G::DeepReign, 350},
        {false, 4, G::BeastQuarrels, 360},
        {false, 7, G::DeepReign, 340},
        {false, 8, G::DeepReign, std::nullopt},
        {false, 8, G::BeastQuarrels, 350},
        {false, -1, G::DeepReign, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppMetricaWrapper::TutorialStepNumber(c.lesson, c.value, c.game), c.step)
            << c.lesson << " " << c.value << " " << static_cast<int>(c.game);
}

class AppMetricaWrapperTest : public ::testing::Test {
protected:
    // Declared before the log capture, so the engine is built first and torn down last.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;

    // Calls recorded by an earlier test would otherwise be counted in this one.
    void SetUp() override { ServiceRecord::Current().Clear(); }
    // A hook left set would carry its lambda into the next test.
    void TearDown() override {
        AppMetricaWrapper::firstEnterPending = nullptr;
        AppMetricaWrapper::myPlayerId = nullptr;
    }

    AppMetricaWrapper* Make(const std::string& key, bool exceptions = true) {
        engine::GameObject* object = engine::GameObject::Create("AppMetricaWrapper");
        // Deactivated before the component is added, so that the wrapper does not start until its
        // key and flags are in place.
        object->SetActive(false);
        auto* wrapper = object->AddComponent<AppMetricaWrapper>();
        wrapper->apiKey = key;
        wrapper->ExceptionsReporting = exceptions;
        // Activation starts the wrapper: by the time Make returns, a wrapper with a key is
        // initialised.
        object->SetActive(true);
        return wrapper;
    }
    static std::vector<engine::sdk::ServiceCall> Calls(const std::string& call) {
        return ServiceRecord::Current().Calls(engine::sdk::MobileAnalytics::SERVICE, call);
    }
};

TEST_F(AppMetricaWrapperTest, WithoutAKeyNothingIsActivatedOrSent) {
    Make("");
    AppMetricaWrapper::ReportUserProfile(false);
    EXPECT_FALSE(AppMetricaWrapper::IsInitialized());
    // Looks at the whole service without naming a call, so an unexpected call of another kind
    // fails the test too.
    EXPECT_TRUE(ServiceRecord::Current().Calls(engine::sdk::MobileAnalytics::SERVICE).empty());
}

TEST_F(AppMetricaWrapperTest, ARepeatedPauseStatePausesOnce) {
    AppMetricaWrapper* wrapper = Make("key");
    ASSERT_TRUE(AppMetricaWrapper::IsInitialized());
    EXPECT_EQ(Calls("activate").size(), 1u);
    wrapper->OnApplicationPause(true);
    // The repeat under test: it must not pause the session a second time.
    wrapper->OnApplicationPause(true);
    wrapper->OnApplicationPause(false);
    EXPECT_EQ(Calls("pauseSession").size(), 1u);
    EXPECT_EQ(Calls("resumeSession").size(), 1u);
}

TEST_F(AppMetricaWrapperTest, TheLogsExceptionsAreForwardedWhileEnabledAndAsked) {
    AppMetricaWrapper* wrapper = Make("key");
    engine::Debug::Write(engine::LogType::Exception, "std::runtime_error: boom");
    // Written while forwarding is on, to show that the log type decides: an error is not
    // forwarded, an exception is.
    engine::Debug::LogError("an error is no exception");
    wrapper->gameObject()->SetActive(false);
    engine::Debug::Write(engine::LogType::Exception, "after disabling");
    const auto errors = Calls("reportError");
    // Fatal on a mismatch, because the next check indexes the first element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].parameters["condition"], "std::runtime_error: boom");

    // Removes the exception forwarded above, so the last check sees just what the second wrapper
    // does.
    ServiceRecord::Current().Clear();
    Make("key", false);
    engine::Debug::Write(engine::LogType::Exception, "not asked for");
    EXPECT_TRUE(Calls("reportError").empty());
}

TEST_F(AppMetricaWrapperTest, GameEventsBecomeNestedReports) {
    Make("key");
    AppMetricaWrapper::myPlayerId = [] { return 5; };
    // Crew 3 and level 2, which come back below as "Crew ID 3" and "Upgrade Level 2".
    EventInfo_II crewUpgrade(3, 2);
    Dispatcher::Send<EventId::CrewUpgradeBought>(crewUpgrade);
    // Player 6 while the hook answers 5, so this event must leave no report.
    EventInfo_II otherPlayer(6, 1);
    Dispatcher::Send<EventId::ConsumableUsed>(otherPlayer);
    Dispatcher::Send<EventId::RewardedVideoClicked>();
    const auto events = Calls("reportEvent");
    // Two reports from three events. The indexes below rely on this count, hence the fatal check.
    ASSERT_EQ(events.size(), 2u) << "another player's consumable is not reported";
    EXPECT_EQ(events[0].parameters["name"], "Buying");
    EXPECT_EQ(events[0].parameters["parameters"],
              Json::parse(R"({"In Game": {"Crew Upgrade": {"Crew ID 3": "Upgrade Level 2"}}})"));
    EXPECT_EQ(events[1].parameters["name"], "Other Event");
    EXPECT_EQ(events[1].parameters["parameters"], Json::parse(R"({"Rewarded Video": "No Data"})"));
}

}  // namespace
