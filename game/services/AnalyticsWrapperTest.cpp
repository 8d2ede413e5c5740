/*
 * Runs the two analytics wrappers in a test engine and checks which calls land in the
 * ServiceRecord, with their names, parameters and order. Most tests go through Start, which sets
 * the answer of the dependency check, puts both wrappers on one object and ticks until the check
 * has settled. They then log through the static methods and read the calls back by service and
 * call name. The later tests drive DevToDevWrapper directly, through its user id, its credentials
 * and its removal when it is switched off.
 */
#include "game/services/AnalyticsWrapper.h"

#include <gtest/gtest.h>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/EventAnalytics.h"
#include "engine/sdk/GameAnalytics.h"
#include "engine/sdk/ServiceRecord.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/debug/AnalyticsTimingParameters.h"
#include "game/data/AnalyticsCurrencyParameters.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"

namespace {

using namespace AnalyticsEnums;
using engine::sdk::DependencyStatus;
using engine::sdk::EventAnalytics;
using engine::sdk::ServiceRecord;

class AnalyticsWrapperTest : public ::testing::Test {
protected:
    engine::testing::TestEngine engine;

    // Counts are taken from the whole record, so each test has to begin with an empty one.
    void SetUp() override { ServiceRecord::Current().Clear(); }

    // The wrappers on one object, started, with the check answered `status`.
    engine::GameObject* Start(DependencyStatus status) {
        // The answer has to be in place before the ticks, because the component asks for the check
        // in its own Start.
        EventAnalytics::SetCheckAnswer(status);
        engine::GameObject* object = engine::GameObject::Create("[devtodev]");
        object->AddComponent<DevToDevWrapper>();
        object->AddComponent<AnalyticsWrapper>();
        // After these ticks the check has answered and the line it posted has been logged; the
        // tests look for both straight away.
        engine.Tick(2);
        return object;
    }

    static size_t Count(const char* service, const char* call) {
        return ServiceRecord::Current().Calls(service, call).size();
    }
};

// A fixed event for the tests that care about where a record goes; its exact text is spelled out
// once, in the first test.
AnalyticsEventParameters Record() {
    return AnalyticsEventParameters()
        .SetCategory(Category::JoinBattle, Subject::None)
        .SetAction(Action::Succeed, Subject::MapName, std::string("reef"))
        .SetValue(3);
}

TEST_F(AnalyticsWrapperTest, AnEventBeforeTheCheckReachesOnlyTheGameAnalyticsAndAfterItBoth) {
    EventAnalytics::SetCheckAnswer(DependencyStatus::Available);
    engine::GameObject* object = engine::GameObject::Create("[devtodev]");
    object->AddComponent<DevToDevWrapper>();
    // No AnalyticsWrapper component exists yet. The static call still works, but the ready flag is
    // false, so only one service is reached.
    AnalyticsWrapper::LogEvent(Record());
    EXPECT_EQ(Count("game-analytics", "CustomEvent"), 1u);
    EXPECT_EQ(Count("event-analytics", "LogEvent"), 0u);

    engine::testing::LogCapture log;
    object->AddComponent<AnalyticsWrapper>();
    engine.Tick(2);
    EXPECT_TRUE(AnalyticsWrapper::EventAnalyticsReady());
    EXPECT_TRUE(log.Contains("Enabling data collection."));
    EXPECT_EQ(Count("event-analytics", "SetAnalyticsCollectionEnabled"), 1u);

    AnalyticsWrapper::LogEvent(Record());
    auto events = ServiceRecord::Current().Calls("event-analytics", "LogEvent");
    ASSERT_EQ(events.size(), 1u);
    // The whole text is compared, so the order of the parameters counts too. Subject::None adds no
    // words but leaves the space after "Join Battle", the action joins its subject and "reef", and
    // the label that was never set is still sent as an empty text.
    EXPECT_EQ(events[0].parameters.dump(),
              R"({"name":"LogEvent","parameters":{"eventCategory":"Join Battle ","eventAction":"Succeed Map Name reef",)"
              R"("eventLabel":"","eventValue":3}})");
    auto custom = ServiceRecord::Current().Calls("game-analytics", "CustomEvent");
    // The event logged before the check counts here as well, so the one to compare with the second
    // service is at index 1.
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_EQ(custom[1].parameters["parameters"], events[0].parameters["parameters"]);
}

TEST_F(AnalyticsWrapperTest, AFailedCheckKeepsTheEventAnalyticsOutForTheRun) {
    engine::testing::LogCapture log;
    Start(DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "Could not resolve all Event Analytics dependencies: UnavailableMissing"));
    // One event and one screen make the two custom events expected below: the failed check shuts
    // out the second service and leaves the first as it was.
    AnalyticsWrapper::LogEvent(Record());
    AnalyticsWrapper::LogScreen(Screens::EnterName);
    EXPECT_FALSE(AnalyticsWrapper::EventAnalyticsReady());
    EXPECT_EQ(Count("event-analytics", "LogEvent"), 0u);
    EXPECT_EQ(Count("game-analytics", "CustomEvent"), 2u);
}

TEST_F(AnalyticsWrapperTest, ScreensAndTimingsGoToBothServices) {
    Start(DependencyStatus::Available);
    AnalyticsWrapper::LogScreen(Screens::EnterName);
    // Only the interval is set. The category checked below is still sent, as an empty text.
    AnalyticsWrapper::LogTiming(AnalyticsTimingParameters().SetTimingInterval(12));
    auto custom = ServiceRecord::Current().Calls("game-analytics", "CustomEvent");
    ASSERT_EQ(custom.size(), 2u);
    // The same screen has two names: "Screen Enter Name" at the first service and plain "Enter
    // Name" at the second.
    EXPECT_EQ(custom[0].parameters["name"], "Screen Enter Name");
    EXPECT_EQ(custom[1].parameters["name"], "LogTiming");
    EXPECT_EQ(custom[1].parameters["parameters"]["timingCategory"], "");
    auto events = ServiceRecord::Current().Calls("event-analytics", "LogEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].parameters["name"], "Enter Name");
    EXPECT_EQ(events[1].parameters["parameters"]["timingInterval"], 12);
}

TEST_F(AnalyticsWrapperTest, EarnedCurrencySendsOnlyNonZeroAmounts) {
    Start(DependencyStatus::Available);
    AnalyticsWrapper::LogCurrencyEarned(AnalyticsCurrencyParameters().SetCurrency(ProfileInfo::PriceCurrency::Silver, 0).SetExperience(0));
    EXPECT_EQ(Count("game-analytics", "CurrencyAccrual"), 0u);
    // Silver 0 is dropped and Gold 5 is kept, so one call gives one accrual and not two.
    AnalyticsWrapper::LogCurrencyEarned(AnalyticsCurrencyParameters()
                                            .SetCurrency(ProfileInfo::PriceCurrency::Silver, 0)
                                            .SetCurrency(ProfileInfo::PriceCurrency::Gold, 5));
    auto accruals = ServiceRecord::Current().Calls("game-analytics", "CurrencyAccrual");
    ASSERT_EQ(accruals.size(), 1u);
    EXPECT_EQ(accruals[0].parameters.dump(), R"({"amount":5,"currency":"Gold","accrualType":"earned"})");
}

TEST_F(AnalyticsWrapperTest, TutorialStepsAreNamedNumberedAndBoundTheTitlesTutorial) {
    Start(DependencyStatus::Available);
    EXPECT_EQ(DevToDevWrapper::TutorialStepName(AnalyticsTutorialStep::Of(Subject::Tutorial, Tutorials::enterName)),
              "Tutorials. 3100. T. enter Name");
    // This step is built by hand from a subject, a key and its words, where the one above comes
    // from Of. The subject shows in the name as BL instead of T.
    EXPECT_EQ(DevToDevWrapper::TutorialStepName(AnalyticsTutorialStep{Subject::BattleLesson, "pickUpBonus", "pick Up Bonus"}),
              "Tutorials. 2600. BL. pick Up Bonus");

    AnalyticsWrapper::LogStartTutorialStep(AnalyticsTutorialStep::Of(Subject::Tutorial, Tutorials::battleTutorial));
    AnalyticsWrapper::LogEndTutorialStep(AnalyticsTutorialStep::Of(Subject::Tutorial, Tutorials::buyCamouflage));
    // Three ends are logged from here and the line above and below, yet two end events are
    // expected, so one of these steps sends none.
    AnalyticsWrapper::LogEndTutorialStep(AnalyticsTutorialStep::Of(Subject::Tutorial, Tutorials::buySuperWeapons));
    AnalyticsWrapper::LogEndTutorialStep(AnalyticsTutorialStep::Of(Subject::Tutorial, Tutorials::buyConsumable));
    EXPECT_EQ(Count("game-analytics", "StartProgressionEvent"), 1u);
    EXPECT_EQ(Count("game-analytics", "EndProgressionEvent"), 2u);
    auto states = ServiceRecord::Current().Calls("game-analytics", "Tutorial");
    ASSERT_EQ(states.size(), 2u);
    // The states come in the order of the calls: -1 from the start of the tutorial, then -2 from
    // its end.
    EXPECT_EQ(states[0].parameters["state"], -1);
    EXPECT_EQ(states[1].parameters["state"], -2);
}

TEST_F(AnalyticsWrapperTest, SocialNetworksArePredefinedOrCustom) {
    Start(DependencyStatus::Available);
    AnalyticsWrapper::LogSocial(SocialPlatform::Odnoklassniki);
    AnalyticsWrapper::LogSocial(SocialPlatform::Vkontakte);
    AnalyticsWrapper::LogSocialPost(SocialPlatform::Facebook, SocialPostCategory::NewLevelReached);
    auto connects = ServiceRecord::Current().Calls("game-analytics", "SocialNetworkConnect");
    ASSERT_EQ(connects.size(), 2u);
    EXPECT_EQ(connects[0].parameters["network"], "Odnoklassniki");
    // One network keeps the name of its enum value and this one is sent under a short name of its
    // own.
    EXPECT_EQ(connects[1].parameters["network"], "vk");
    auto posts = ServiceRecord::Current().Calls("game-analytics", "SocialNetworkPost");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].parameters.dump(), R"({"network":"facebook","reason":"New Level Reached"})");
}

TEST_F(AnalyticsWrapperTest, SetUserComposesTheIdAndRecordsThePreviousUser) {
    engine::GameObject* object = Start(DependencyStatus::Available);
    object->GetComponent<DevToDevWrapper>()->bundleVersion = "1.2.3";
    GameDataOptions::isDevToDevEnabled = true;
    // With id 0 the user id has no number part, "DR Europe v1.2.3"; with 41 it becomes "DR #41
    // Europe v1.2.3".
    ProfileInfo::profileId = 0;
    DevToDevWrapper::SetUser();
    EXPECT_EQ(engine::sdk::GameAnalytics::UserId(), "DR Europe v1.2.3");
    EXPECT_EQ(Count("game-analytics", "MergeUserData"), 0u);
    ProfileInfo::EULA = true;
    ProfileInfo::fuel = 7.0;
    // Has to run before the id changes: the merged lines describe the user being left, which is
    // why the first of them still has the id without a number.
    DevToDevWrapper::SetDataUser();
    ProfileInfo::profileId = 41;
    DevToDevWrapper::SetUser();
    EXPECT_EQ(engine::sdk::GameAnalytics::UserId(), "DR #41 Europe v1.2.3");
    auto merged = ServiceRecord::Current().Calls("game-analytics", "MergeUserData");
    ASSERT_EQ(merged.size(), 1u);
    const nlohmann::ordered_json& lines = merged[0].parameters["values"];
    EXPECT_EQ(lines[0], "UserId='DR Europe v1.2.3'");
    ASSERT_EQ(lines.size(), 13u) << lines.dump();
    // The time differs from run to run, so only the start of this line is compared.
    EXPECT_TRUE(lines[1].get<std::string>().starts_with("Date and time='")) << lines.dump();
    EXPECT_EQ(lines[2], "NickName='" + ProfileInfo::PlayerName() + "'");
    EXPECT_EQ(lines[7], "Eula='True'") << "the system's own text of a yes";
    // The fuel is set as 7.0 and written without a fraction.
    EXPECT_EQ(lines[10], "Fuel='7'");
}

// The credentials come from the template: the Android key and secret start the service at the user's
// setting, and an entry without a secret starts nothing.
TEST_F(AnalyticsWrapperTest, TheTemplatesAndroidCredentialStartsTheServiceAtTheUser) {
    GameDataOptions::isDevToDevEnabled = true;
    for (const char* secret : {"", "s3cr3t"}) {
        SCOPED_TRACE(secret);
        // SetUp runs once for the whole test, so each round of the loop empties the record itself.
        ServiceRecord::Current().Clear();
        const std::string document =
            std::string(R"({"objects": [{"name": "[devtodev]", "components": [{"type": "DevToDevWrapper",)") +
            R"("fields": {"Credentials": [{"Platform": 1, "Key": "ios", "Secret": "x"},)" +
            R"({"Platform": 0, "Key": "android", "Secret": ")" + secret + R"("}]}}]}]})";
        engine::Scene* scene = engine::SceneManager::CreateScene(std::string("devtodev") + secret);
        auto build = engine::DocumentBuilder::BeginScene("devtodev", document, scene);
        ASSERT_NE(build, nullptr);
        engine::DocumentBuilder::Finish(*build);
        engine.Tick();
        ASSERT_FALSE(DevToDevWrapper::InstanceIsNull());
        ASSERT_EQ(DevToDevWrapper::Instance()->Credentials.size(), 2u);
        DevToDevWrapper::SetUser();
        auto started = ServiceRecord::Current().Calls("game-analytics", "Initialize");
        if (*secret == '\0') {
            EXPECT_TRUE(started.empty());
        } else {
            ASSERT_EQ(started.size(), 1u);
            // The entry for platform 1 stands first in the list, so this key shows that the
            // credential is picked by platform and not by position.
            EXPECT_EQ(started[0].parameters["key"], "android");
        }
        // The next round builds its own wrapper and reads it through Instance, so this one has to
        // be gone first; the tick lets the destruction take effect.
        engine::Object::Destroy(DevToDevWrapper::Instance()->gameObject());
        engine.Tick();
    }
}

TEST_F(AnalyticsWrapperTest, ASwitchedOffServiceRemovesTheWrapperAtTheFirstUser) {
    Start(DependencyStatus::Available);
    GameDataOptions::isDevToDevEnabled = false;
    // With the service switched off, setting the user is what removes the wrapper, and the tick
    // after it completes the removal.
    DevToDevWrapper::SetUser();
    engine.Tick();
    EXPECT_TRUE(DevToDevWrapper::InstanceIsNull());
    AnalyticsWrapper::LogEvent(Record());
    EXPECT_EQ(Count("game-analytics", "CustomEvent"), 0u);
    // The ready flag is kept outside the removed object, so the second service still gets the
    // event.
    EXPECT_EQ(Count("event-analytics", "LogEvent"), 1u);

    // The loading scene makes the pair again, as it finds no game-analytics wrapper: the check is not
    // run twice in a run.
    Start(DependencyStatus::Available);
    // The record is not cleared between the two calls of Start, so a count of one covers both
    // wrappers.
    EXPECT_EQ(Count("event-analytics", "CheckAndFixDependenciesAsync"), 1u);
    EXPECT_EQ(Count("event-analytics", "SetAnalyticsCollectionEnabled"), 1u);
}

}  // namespace
