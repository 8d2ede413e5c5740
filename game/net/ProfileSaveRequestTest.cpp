/*
 * Runs profile saves end to end: ProfileInfo builds the document, the real request carries it
 * through the HTTP manager to a game server in the same process, and the reply comes back while
 * the test ticks the engine. Nearly all client state is static, so the fixture resets it around
 * each test. Tests start a save, tick until its callback or report has arrived, and only then
 * compare the profile, the log and what the server received.
 */
#include "game/net/ProfileSaveRequest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/RawHttpPeer.h"
#include "engine/testing/TestEngine.h"
#include "engine/web/WebRequest.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/SignedForm.h"

namespace {

class ProfileSaveRequestTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order after TearDown, so the engine outlives the server,
    // the container and the recorded calls.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    gameserver::LocalServer server;
    engine::di::Container container;
    std::vector<std::string> calls;

    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();

        std::string error;
        // A fatal failure here makes gtest skip the test body, though TearDown still runs. The
        // clock always returns the same second, so results do not depend on the day of the run.
        ASSERT_TRUE(server.Start({.clock = [] { return std::int64_t{1'700'000'000}; }}, error)) << error;

        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        auto* loggers = engine::GameObject::Create("Loggers");
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        // Injection comes after InstallInto, because the container has to hold the loggers before
        // the manager is injected from it.
        container.Inject(*engine::GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        // Connects SaveToServer to the request under test. It follows the resets above, so they
        // cannot undo it.
        ProfileInfo::sendSave = &Http::ProfileSaveRequest::Send;
        ProfileInfo::LoadDefaults();
    }
    void TearDown() override {
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
    }

    // The callback appends its name and outcome, such as "fresh:ok", so `calls` shows order as
    // well as results. It captures the fixture, which must still exist when the answer arrives.
    ProfileInfo::SaveCallback Record(std::string name) {
        return [this, name](const ProfileInfo::SaveAnswer&, bool ok) {
            calls.push_back(name + (ok ? ":ok" : ":failed"));
        };
    }
    // Transfers take real time, which frames do not measure.
    template <class Done>
    bool TickUntil(Done done) {
        // The bound counts ticks, not seconds, and only stops a lost answer from hanging the run.
        // Yielding gives other threads a chance to move the transfer on. `done` is evaluated again
        // after the loop, so it must be free of side effects.
        for (long i = 0; i < 5'000'000 && !done(); ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        return done();
    }
    // Counts requests that reached the server, whatever their outcome; a save sent to another
    // address is not included.
    std::size_t Saves() const {
        std::size_t count = 0;
        for (const gameserver::ReceivedRequest& request : server.Server()->Received())
            count += request.path == "/player/save" ? 1 : 0;
        return count;
    }
};

TEST_F(ProfileSaveRequestTest, AStaleCopyIsReplacedByTheServersProfileAndACurrentOneIsTaken) {
    ProfileInfo::SaveToServer(Record("fresh"));
    ASSERT_TRUE(TickUntil([&] { return !calls.empty(); }));
    ASSERT_EQ(calls, (std::vector<std::string>{"fresh:ok"}));
    EXPECT_EQ(ProfileInfo::PlayerName(), "Player1");
    EXPECT_EQ(ProfileInfo::profileId, 1);
    // The first save leaves the client holding a nonzero stamp, which is what lets the second one
    // count as current.
    const int64_t serverStamp = ProfileInfo::lastProfileSaveTimestamp;
    EXPECT_GT(serverStamp, 0);
    EXPECT_FALSE(ProfileInfo::appGUID->empty());

    // One balance and one client-owned member change together to show the different rules: silver
    // goes from 4321 back to 5000, while the launch count of 7 is stored.
    ProfileInfo::silver = 4321;
    ProfileInfo::launchesCount = 7;
    ProfileInfo::SaveToServer(Record("current"));
    ASSERT_TRUE(TickUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls[1], "current:ok");
    EXPECT_EQ(ProfileInfo::silver, 5000) << "the server's balance stands and comes back as a change";
    const std::optional<nlohmann::ordered_json> stored = server.Server()->StoredProfile(ProfileInfo::appGUID);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["data"]["LaunchesCount"], 7) << "the server took the client's own members";
    EXPECT_EQ((*stored)["data"]["Silver"], 5000);
    EXPECT_EQ(Saves(), 2u);
}

// The document the server read from the last save.
core::JsonNode LastSavedDocument(const gameserver::GameServer& server) {
    std::string body;
    // Each match overwrites the one before, so the last save wins.
    for (const gameserver::ReceivedRequest& request : server.Received())
        if (request.path == "/player/save")
            body = request.body;
    std::string reason;
    std::optional<gameserver::SignedForm> form = gameserver::ReadSignedForm(body, reason);
    core::JsonNode document;
    std::string error;
    // The order of the checks matters: the field is dereferenced only once the form and its "data"
    // are known to exist. A non-void function cannot use ASSERT, so the failure is recorded and a
    // document is still returned.
    if (!form || !form->Find("data") || !core::ParseJson(*form->Find("data"), document, error)) {
        ADD_FAILURE() << "no readable save: " << reason << error;
    }
    return document;
}

TEST_F(ProfileSaveRequestTest, TheServerReadsTheClientsTwentyEightMembersAndKeepsItsOwnSections) {
    ProfileInfo::SaveToServer(Record("fresh"));
    ASSERT_TRUE(TickUntil([&] { return !calls.empty(); }));
    ProfileInfo::gold = 15;
    ProfileInfo::launchesCount = 15;
    ProfileInfo::SaveToServer(Record("current"));
    ASSERT_TRUE(TickUntil([&] { return calls.size() == 2; }));
    ASSERT_EQ(calls, (std::vector<std::string>{"fresh:ok", "current:ok"}));
    const core::JsonNode document = LastSavedDocument(*server.Server());
    // The exact count guards the set of members written by the client; adding or removing one has
    // to change this number too.
    EXPECT_EQ(document.size(), 28U) << core::WriteJson(document);
    EXPECT_EQ(document["Gold"], 15);

    // A stale copy gets the server's profile back, which still holds what the client never writes.
    ProfileInfo::lastProfileSaveTimestamp = 0;
    ProfileInfo::SaveToServer(Record("stale"));
    ASSERT_TRUE(TickUntil([&] { return calls.size() == 3; }));
    EXPECT_EQ(calls[2], "stale:ok");
    EXPECT_EQ(ProfileInfo::PlayerName(), "Player1");
    // The client's 15 gold gives way to the server's 0, while the launch count of 15 survives
    // because the second save had stored it.
    EXPECT_EQ(ProfileInfo::gold, 0) << "the server's balance";
    EXPECT_EQ(ProfileInfo::launchesCount, 15);
    EXPECT_TRUE(ProfileInfo::vehicleUpgrades->contains(1));
}

TEST_F(ProfileSaveRequestTest, AFailedSaveIsReportedToTheServersLogWithTheDocumentItSent) {
    ProfileInfo::reportStats = [](const std::string& location, const std::string& action,
                                  const std::vector<std::pair<std::string, std::string>>& query) {
        Http::Manager::ReportStats(location, action, {query.begin(), query.end()});
    };
    // With `times` at 1 the fault is used up by the save, leaving the failure report that follows
    // to be accepted.
    gameserver::Fault refusal;
    refusal.kind = gameserver::Fault::Kind::Refuse;
    refusal.errorCode = 1002;
    refusal.times = 1;
    server.Server()->SetFault(refusal);
    ProfileInfo::SaveToServer(Record("refused"));
    // Waits for the report rather than the callback, since the report is a separate request that
    // reaches the server later.
    ASSERT_TRUE(TickUntil([&] { return !server.Server()->Reports().empty(); }));
    EXPECT_EQ(calls, (std::vector<std::string>{"refused:failed"}));
    const gameserver::PlayerReport report = server.Server()->Reports().front();
    EXPECT_EQ(report.location, "profile");
    EXPECT_EQ(report.action, "savingFailed");
    ASSERT_EQ(report.query.size(), 3U);
    EXPECT_EQ(report.query[0].first, "clientData");
    // The received document is parsed and written again, so both sides are compared in the same
    // JSON form.
    EXPECT_EQ(report.query[0].second, core::WriteJson(LastSavedDocument(*server.Server())));
    EXPECT_EQ(report.query[1],
              (std::pair<std::string, std::string>{"response", R"({"status":0,"error":1002})"}));
    EXPECT_EQ(report.query[2].first, "error");
    EXPECT_NE(report.query[2].second.find("JSON result 'status' equals to 0"), std::string::npos)
        << report.query[2].second;
}

TEST_F(ProfileSaveRequestTest, AsksWhileASaveRunsAreFoldedIntoOneFollowUpRequest) {
    ProfileInfo::SaveToServer(Record("first"));
    ProfileInfo::SaveToServer(Record("second"));
    ProfileInfo::SaveToServer(Record("third"));
    ASSERT_TRUE(TickUntil([&] { return calls.size() == 3; }));
    // Extra ticks give a surplus callback or request time to show up. Three asks must end as three
    // callbacks but two requests: the first save, then one shared by the second and third.
    t.Tick(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:ok", "second:ok", "third:ok"}));
    EXPECT_EQ(Saves(), 2u);
    EXPECT_FALSE(ProfileInfo::IsSaveToServerActive());
}

TEST_F(ProfileSaveRequestTest, ProfileChangesAreAppliedBeforeTheCallback) {
    ProfileInfo::SaveToServer(Record("fresh"));
    ASSERT_TRUE(TickUntil([&] { return !calls.empty(); }));
    // The pushed changes wait on the server and travel with the answer to the next save.
    ASSERT_TRUE(server.Server()->PushProfileChanges(R"({"Gold": 777, "DailyBattleBonus": {"day": 4}})"));
    int32_t goldSeen = -1;
    ProfileInfo::SaveToServer([&](const ProfileInfo::SaveAnswer&, bool ok) {
        // Gold is read inside the callback because a check after the wait would also pass if the
        // changes were applied late. The initial -1 shows whether the callback ran.
        goldSeen = ProfileInfo::gold;
        calls.push_back(ok ? "changes:ok" : "changes:failed");
    });
    ASSERT_TRUE(TickUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls[1], "changes:ok");
    EXPECT_EQ(goldSeen, 777);
    EXPECT_EQ(ProfileInfo::dailyBonusDay, 4);
}

TEST_F(ProfileSaveRequestTest, AHungSaveEndsAtItsTimeLimitAndTheNextSaveGoesThrough) {
    engine::testing::RawHttpPeer hung(engine::testing::RawHttpPeer::Script::Silent);
    // The limits are set before the save starts so that its request runs under them, ending after
    // about a second without a reply.
    engine::web::WebRequest::SetDefaultLimits({.connectTimeoutSeconds = 1, .timeoutSeconds = 1});
    Http::Manager::SetCurrentServer(hung.Url(""));
    ProfileInfo::SaveToServer(Record("hung"));
    ASSERT_TRUE(TickUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, (std::vector<std::string>{"hung:failed"}));
    // A save still marked active would make the next ask wait behind it instead of sending a
    // request.
    EXPECT_FALSE(ProfileInfo::IsSaveToServerActive());
    EXPECT_EQ(ProfileInfo::lastProfileSaveTimestamp, 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Save profile data fail: Request timeout"));

    Http::Manager::SetCurrentServer(server.Url());
    ProfileInfo::SaveToServer(Record("next"));
    ASSERT_TRUE(TickUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls[1], "next:ok");
    // The hung save went to the other peer, so this server sees only the second.
    EXPECT_EQ(Saves(), 1u);
}

TEST_F(ProfileSaveRequestTest, BadBalancesFromTheServerAreRefusedAndNeverSavedBack) {
    ProfileInfo::SaveToServer(Record("fresh"));
    ASSERT_TRUE(TickUntil([&] { return !calls.empty(); }));
    // The balances the server holds for its fresh player, so that its saves correct nothing.
    ProfileInfo::gold = 0;
    ProfileInfo::silver = 5000;
    ProfileInfo::fuel = 10;
    ProfileInfo::maxFuel = 10;
    // Each value is unusable in its own way: negative amounts, text in place of a number, 5e9
    // above the 32-bit limit of 2147483647, and 1e300 far beyond any integer type.
    ASSERT_TRUE(server.Server()->PushProfileChanges(
        R"({"Gold": -500, "Silver": "lots", "Fuel": -1, "MaxFuel": 5e9, "Experience": 1e300})"));
    ProfileInfo::SaveToServer(Record("changed"));
    ASSERT_TRUE(TickUntil([&] { return calls.size() == 2; }));
    // The bad values arrive with the previous save's answer, so only this further save could carry
    // them back.
    ProfileInfo::SaveToServer(Record("after"));
    ASSERT_TRUE(TickUntil([&] { return calls.size() == 3; }));
    EXPECT_EQ(calls[2], "after:ok");

    EXPECT_EQ(ProfileInfo::gold, 0);
    EXPECT_EQ(ProfileInfo::silver, 5000);
    EXPECT_EQ(ProfileInfo::fuel, 10) << "a fresh player's full tank";
    EXPECT_EQ(ProfileInfo::maxFuel, 10);
    for (const char* key : {"Gold", "Silver", "Fuel", "MaxFuel", "Experience"})
        EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string("Can't read ") + key + " value")) << key;
    const std::string saved = server.Server()->Received().back().body;
    // The body is URL-encoded: %22 is a quote, %3A a colon and %2C a comma, so this looks for
    // "Gold":0,"Silver":5000, and also fixes the order of the two members.
    EXPECT_NE(saved.find("%22Gold%22%3A0%2C%22Silver%22%3A5000%2C"), std::string::npos) << saved;
}

TEST_F(ProfileSaveRequestTest, ATransportFailureFailsTheSaveAndKeepsTheStamp) {
    // The client keeps the stopped server's address, so the save fails in transport without any
    // reply to read.
    server.Server()->Stop();
    ProfileInfo::SaveToServer(Record("gone"));
    ASSERT_TRUE(TickUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, (std::vector<std::string>{"gone:failed"}));
    EXPECT_EQ(ProfileInfo::lastProfileSaveTimestamp, 0);
    // Only the start of the message is compared, leaving the transport's own wording open.
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Save profile data fail: "));
}

}  // namespace
