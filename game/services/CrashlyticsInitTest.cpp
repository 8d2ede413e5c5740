/*
 * Drives CrashlyticsInit with bus events and reads back from ServiceRecord what reached the crash
 * reporter. The tests cover a profile that arrives before the check is over, repeated and changed
 * identities, a failed check and a destroyed component. Reporter settings such as a hold or a
 * status are made before Make, because Awake starts the check, and AwaitCheck must come before any
 * expectation that depends on its outcome.
 */
#include "game/services/CrashlyticsInit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/sdk/CrashReporter.h"
#include "engine/sdk/ServiceRecord.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"

namespace {

using engine::sdk::CrashReporter;
using engine::sdk::ServiceRecord;

class CrashlyticsInitTest : public ::testing::Test {
protected:
    // Declared first, so the engine is built before the other members and destroyed after them.
    engine::testing::TestEngine t;
    engine::ClientStates device;
    // Refers to the device above, which therefore has to be declared before it.
    engine::ClientStatesScope deviceScope{device};
    engine::testing::LogCapture log;

    // The dispatcher is created before any test calls Make, because the component subscribes in
    // Awake. The fixed profile gives the identity "4711|Nickname=Skipper|Region=Europe" followed
    // by the version.
    void SetUp() override {
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        ProfileInfo::profileId = 4711;
        ProfileInfo::SetPlayerName("Skipper");
        Http::Manager::SetRegion(WorldRegion::Europe);
    }
    void TearDown() override {
        // The hold is static, so it is lifted here as well, in case a test ends before lifting it
        // itself.
        CrashReporter::HoldDependencyChecks(false);
        Dispatcher::ResetForTests();
    }

    CrashlyticsInit* Make() {
        return engine::GameObject::Create("CrashlyticsInit")->AddComponent<CrashlyticsInit>();
    }
    void AwaitCheck() {
        ASSERT_TRUE(t.engine().WaitForBackgroundWork(5));
        // The check's log lines are posted to the engine, so waiting for the worker is not enough;
        // the tick lets them run.
        t.Tick();
    }
    // The identity the reporter was given, as "user|key=value|...".
    static std::vector<std::string> Identities() {
        std::vector<std::string> given;
        // Relies on the user id being sent before its keys: each SetUserId opens an entry, and the
        // keys that follow are added to the newest one. A key that comes before any id is skipped.
        for (const auto& call : ServiceRecord::Current().Calls("crash-reporter")) {
            if (call.call == "SetUserId")
                given.push_back(call.parameters.value("userId", ""));
            else if (call.call == "SetCustomKey" && !given.empty())
                given.back() += "|" + call.parameters.value("key", "") + "=" + call.parameters.value("value", "");
        }
        return given;
    }
};

TEST_F(CrashlyticsInitTest, AProfileLoadedBeforeTheCheckGivesNoIdentityTheNextHangarInitDoes) {
    CrashReporter::HoldDependencyChecks(true);
    CrashlyticsInit* init = Make();
    // The check is still held, so the handler returns at the flag and the event is lost, not
    // queued.
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_FALSE(init->IsReady());
    EXPECT_TRUE(Identities().empty());

    CrashReporter::HoldDependencyChecks(false);
    AwaitCheck();
    EXPECT_TRUE(init->IsReady());
    EXPECT_TRUE(log.Contains("[CrashlyticsInit] The crash reporter is ready."));
    EXPECT_EQ(ServiceRecord::Current().Calls("crash-reporter", "DefaultInstance").size(), 1U);
    EXPECT_TRUE(Identities().empty()) << "a flag set after the last event waits for the next one";

    Dispatcher::Send<EventId::AfterHangarInit>();
    ASSERT_EQ(Identities().size(), 1U);
    // The version is cut off before comparing, so the test does not depend on the build's version
    // text.
    EXPECT_EQ(Identities()[0].substr(0, Identities()[0].find("|Version=")),
              "4711|Nickname=Skipper|Region=Europe");
}

TEST_F(CrashlyticsInitTest, ANewNicknameOrRegionIsOnTheReportsFromTheNextProfileLoadAndOnlyThen) {
    Make();
    AwaitCheck();
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    Dispatcher::Send<EventId::AfterHangarInit>();
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_EQ(Identities().size(), 1U) << "the same identity is given once";
    // Three events but three keys in all: nickname, region and version, each set once.
    EXPECT_EQ(ServiceRecord::Current().Calls("crash-reporter", "SetCustomKey").size(), 3U);
    ProfileInfo::SetPlayerName("Admiral");
    Http::Manager::SetRegion(WorldRegion::Asia);
    // Changing the data sends nothing by itself; the handler compares identities only when an
    // event arrives.
    EXPECT_EQ(Identities().size(), 1U);
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    ASSERT_EQ(Identities().size(), 2U);
    EXPECT_NE(Identities()[1].find("|Nickname=Admiral|Region=Asia|Version="), std::string::npos) << Identities()[1];
}

TEST_F(CrashlyticsInitTest, AFailedCheckNamesItsStatusAndNeverGivesTheIdentityButLogsStillReachTheReporter) {
    // Any status but kAvailable takes the failing branch, and the number should turn up in the
    // logged error.
    CrashReporter::SetDependencyStatus(3);
    CrashlyticsInit* init = Make();
    AwaitCheck();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "crash reporter dependencies: 3"));
    Dispatcher::Send<EventId::AfterHangarInit>();
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_FALSE(init->IsReady());
    EXPECT_TRUE(Identities().empty());

    // Both calls are static and need neither the component nor a raised flag, so they get through
    // after the failed check.
    CrashlyticsInit::Log("[SpawnPoints] GetRandomPointByBounds", std::runtime_error("no point"));
    CrashlyticsInit::Log("[BattleController] DisconnectAndShow_Continue", "lost");
    const auto logs = ServiceRecord::Current().Calls("crash-reporter", "Log");
    const auto errors = ServiceRecord::Current().Calls("crash-reporter", "RecordException");
    ASSERT_EQ(logs.size(), 2U);
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(logs[0].parameters.value("message", ""), "[SpawnPoints] GetRandomPointByBounds");
    EXPECT_EQ(errors[0].parameters.value("message", ""), "no point");
    EXPECT_NE(errors[0].parameters.value("type", ""), "Exception") << "the thrown type is kept";
    EXPECT_EQ(errors[1].parameters.value("message", ""), "lost");
}

TEST_F(CrashlyticsInitTest, ADestroyedSetUpNoLongerAnswersTheEvents) {
    CrashlyticsInit* init = Make();
    // Waiting for the check first matters: with the flag still down, the identities would be empty
    // even if the subscriptions had survived.
    AwaitCheck();
    // Destroyed at once, so that OnDestroy has removed the subscriptions before the next line
    // sends the event.
    engine::Object::DestroyImmediate(init->gameObject());
    Dispatcher::Send<EventId::AfterHangarInit>();
    EXPECT_TRUE(Identities().empty());
}

}  // namespace
