/*
 * Drives the whole start-up load through the real dispatcher, request manager and GameData against
 * a game server on loopback, and checks what the player, the log and the server get to see. SetUp
 * wires the parts together and replaces the device clock, the critical message and the wait for
 * the texts. A test then sets a fault or an automatic answer and calls RunStartUp, which ticks
 * frames until Ended sees a result. Since much of the state is static, SetUp and TearDown both
 * reset it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/RawHttpPeer.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventId.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/time/DateTime.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/OptionsRequest.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using gameserver::Fault;
using Json = nlohmann::ordered_json;

// A good reply with some members changed or left out.
std::string Envelope(Json changes, const std::vector<std::string>& without = {}) {
    // The empty options object satisfies the check for the key but does not load, so this reply
    // unchanged ends in "Server data error", as the case OptionsNotParsed expects.
    Json body{{"status", 1},           {"version", Json{{"version", "0"}, {"important", 0}, {"market", ""}}},
              {"time", 1'700'000'000}, {"location", Json{{"country_code", "DE"}}},
              {"playerId", 7},         {"options", Json::object()}};
    // A change replaces a top-level member whole, so a new "version" has to bring all the nested
    // values its test relies on. Names the body lacks, such as "token", are added.
    for (auto& [name, value] : changes.items())
        body[name] = value;
    // Runs after the changes, so a name given in both places ends up missing.
    for (const auto& name : without)
        body.erase(name);
    return body.dump();
}

// The start-up from the chosen region to the options' end, against the stand-in server, with a message box
// laid out as the loading scene has it.
class OptionsRequestTest : public ::testing::Test {
protected:
    // Frames short enough that a transfer on loopback never outlasts an attempt.
    engine::testing::TestEngine t{1e-6};
    // Members are destroyed in reverse order, so the log capture, the server and the container are
    // gone before the engine declared above them.
    engine::testing::LogCapture log;
    gameserver::LocalServer server;
    engine::di::Container container;
    // The critical texts in the order shown; together with the count of events below it tells
    // Ended how start-up came out.
    std::vector<std::string> criticals;
    int received = 0;

    void SetUp() override {
        // Statics outlive a test, so what another test in the same process left behind is cleared
        // here as well as in TearDown.
        Http::Manager::ResetForTests();
        Http::OptionsRequest::ResetForTests();
        GameData::ResetForTests();
        engine::Application::ResetForTests();
        // A code kept from an earlier test must not pass for one read from this reply.
        ProfileInfo::countryCode->clear();

        gameserver::LocalServerOptions options;
        // Without the variable the server gets no sample options file, and tests that need a
        // complete load say so with an assertion of their own.
        if (const char* content = std::getenv("DEEPREIGN_CONTENT_DIR"))
            options.optionsFile = std::filesystem::path(content) / "server" / "options.json";
        // Fixed so that the corrected time can be compared with an exact number; Envelope carries
        // the same one.
        options.clock = [] { return std::int64_t{1'700'000'000}; };
        std::string error;
        ASSERT_TRUE(server.Start(std::move(options), error)) << error;

        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        auto* loggers = engine::GameObject::Create("Loggers");
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        // InstallInto has to come before this injection, which serves the manager from what the
        // container holds by then.
        container.Inject(*engine::GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        // Address and key are taken from the started server. With a different key each reply would
        // fail the signature check.
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        MakeMessageBox();

        // The device's clock stands 166 days behind the server's 1'700'000'000, so a test that
        // finds the server's time knows that it was corrected and not read from the device.
        GameData::deviceUtcNow = [] { return core::DateTime(2023, 6, 1); };
        GameData::showCriticalMessage = [this](const std::string& text) { criticals.push_back(text); };
        // Joins GameData to the routine under test: the choice of a region reaches
        // ReceiveServerData through this hook.
        GameData::receiveServerData = &Http::OptionsRequest::ReceiveServerData;
        // Replaces only what Run waits for. Localizer::Loaded is untouched, so Text still returns
        // keys, and the tests compare keys instead of sentences.
        Http::OptionsRequest::localizationLoaded = [] { return true; };
        engine::GameObject::Create("GameData")->AddComponent<GameData>();
        Dispatcher::Subscribe(EventId::ServerDataReceived,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo*) { ++received; }));
    }
    void TearDown() override {
        // The subscription and the critical-message hook both hold a pointer to this fixture, so
        // they are reset before it is destroyed.
        Dispatcher::ResetForTests();
        // Tests that set an automatic answer leave it to this line to take it back; otherwise the
        // next test's question would answer itself.
        MessageBox::automaticAnswer = MessageBox::Answer::Uncertain;
        Http::OptionsRequest::ResetForTests();
        GameData::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
    }

    static void MakeMessageBox() { testing_support::MakeMessageBox(); }

    // A positive `times` spoils that many replies, after which the server answers normally. The
    // default of -1 gives no such count, for tests that expect no good reply.
    void SetFault(Fault::Kind kind, std::string body = {}, int times = -1, std::int32_t code = 0) {
        Fault fault;
        fault.kind = kind;
        fault.errorCode = code;
        fault.body = std::move(body);
        fault.times = times;
        server.Server()->SetFault(fault);
    }
    // Chooses the region and runs frames until start-up has ended one way or another.
    bool RunStartUp() {
        // Takes the game's own route: the event makes GameData call its receiveServerData hook, so
        // the wiring is tested along with the routine.
        Dispatcher::SendLocalEvent(EventId::ProfileServerChoosed, nullptr);
        return RunUntilEnded();
    }
    bool RunUntilEnded() {
        // 5'000'000 frames of a millionth of a second are 5 s of game time, half of what an
        // attempt may take, so the limit of frames is reached before an attempt times out. The
        // yield gives the server's threads room to answer.
        for (long i = 0; i < 5'000'000 && !Ended(); ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        // A second event or critical message that comes a little late still shows up before the
        // test counts them.
        t.Tick(3);
        return Ended();
    }
    // Looks at results that stay set. Once a run has ended this remains true, so a second run in
    // the same test needs them cleared first.
    bool Ended() const {
        return received > 0 || !criticals.empty() || engine::Application::IsQuitRequested() ||
               GameData::ServerDataReceived();
    }
};

TEST_F(OptionsRequestTest, TakesTheEnvelopeFillsTheCataloguesStartsTheClockAndAnnounces) {
    ASSERT_NE(std::getenv("DEEPREIGN_CONTENT_DIR"), nullptr) << "the sample options live in the content";
    ASSERT_TRUE(RunStartUp());
    // The text after << is evaluated only when the expectation fails, which is when there is a
    // first element to take.
    EXPECT_TRUE(criticals.empty()) << criticals.front();
    EXPECT_EQ(received, 1);
    EXPECT_TRUE(GameData::ServerDataReceived());
    EXPECT_TRUE(GameData::TimeLoaded());
    EXPECT_FALSE(GameData::TimeGettingError());
    EXPECT_DOUBLE_EQ(GameData::CorrectedCurrentTimeStamp(), 1'700'000'000.0);
    EXPECT_FALSE(Http::Manager::SessionToken().empty());
    EXPECT_NE(ProfileInfo::profileId, 0);
    EXPECT_EQ(ProfileInfo::CountryCode(), "de");
    EXPECT_FALSE(GameData::vehicleInfos->empty());

    std::vector<gameserver::ReceivedRequest> requests = server.Server()->Received();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/options/load");
    // The form is percent-encoded; this is the start of {"deviceType": in that form.
    EXPECT_TRUE(requests[0].body.starts_with("SystemInfo=%7B%22deviceType%22%3A")) << requests[0].body;
}

TEST_F(OptionsRequestTest, ASecondRegionChoiceOnlyWarns) {
    ASSERT_TRUE(RunStartUp());
    ASSERT_EQ(received, 1);
    Dispatcher::SendLocalEvent(EventId::ProfileServerChoosed, nullptr);
    // Frames are ticked by hand because Ended is already true from the first load and would stop
    // RunUntilEnded at once.
    t.Tick(5);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(server.Server()->Received().size(), 1u);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "Server data already received! Break double loading!"));
}

TEST_F(OptionsRequestTest, LoadsTheProfileAFrameAfterTheTextsAndPostsOnceItIsLoaded) {
    bool texts = false;
    Http::OptionsRequest::localizationLoaded = [&] { return texts; };
    // A marker that the profile load has to overwrite: finding START_SILVER later proves that the
    // load ran.
    ProfileInfo::silver = 3;
    Dispatcher::SendLocalEvent(EventId::ProfileServerChoosed, nullptr);
    t.Tick(5);
    texts = true;
    // In this frame the wait sees that the texts are there; the load itself starts in the one
    // after.
    t.Tick();
    EXPECT_FALSE(log.Contains("Load defaults")) << "the load waits for the next frame";
    EXPECT_TRUE(server.Server()->Received().empty());
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_EQ(ProfileInfo::Silver(), ProfileInfo::START_SILVER) << "a fresh player";
    const auto lines = log.Lines();
    // A line that was not logged counts as lines.size(), past the last one, so the comparison
    // below fails if the profile load never wrote its line.
    auto at = [&lines](const std::string& text) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].message == text)
                return i;
        return lines.size();
    };
    EXPECT_LT(at("Load defaults"), at("[GameData] /options/load"));
    EXPECT_EQ(server.Server()->Received().size(), 1u);
}

// One reply and the critical text it must lead to. `code` matters to the refusals and `body` to
// the cases that send a body of their own; `name` becomes the last part of the test's name.
struct FailureCase {
    const char* name;
    Fault::Kind kind;
    std::int32_t code;
    std::string body;
    std::string critical;
};

class OptionsFailureTest : public OptionsRequestTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OptionsFailureTest, EndsStartUpWithTheCriticalMessage) {
    const FailureCase& c = GetParam();
    SetFault(c.kind, c.body, -1, c.code);
    ASSERT_TRUE(RunStartUp());
    // Exactly one: a failure that is noticed in two places must still be shown once.
    ASSERT_EQ(criticals.size(), 1u);
    EXPECT_EQ(criticals[0], c.critical);
    EXPECT_EQ(received, 0);
    EXPECT_FALSE(GameData::ServerDataReceived());
}

// The expected text tells which stage turned the reply down. A wrong signature or a body that is
// not JSON is stopped by CheckReply with "NTPConnectionError", while a missing key gets as far as
// ReadEnvelope and gives "Server data error". TimeOutOfRange covers the exception that Run
// catches.
INSTANTIATE_TEST_SUITE_P(
    Replies, OptionsFailureTest,
    ::testing::Values(
        FailureCase{"BadGateway", Fault::Kind::BadGateway, 0, {}, "ServerUnavailable"},
        FailureCase{"UnavailableWithoutMessage", Fault::Kind::Unavailable, 0, {}, "ServerUnavailable"},
        FailureCase{"UnavailableWithMessage",
                    Fault::Kind::UnavailableWithMessage,
                    0,
                    {},
                    "The server is being updated. Please come back in a few minutes."},
        FailureCase{"WrongSignature", Fault::Kind::WrongSignature, 0, {}, "NTPConnectionError"},
        FailureCase{"NotJson", Fault::Kind::NotJson, 0, {}, "NTPConnectionError"},
        FailureCase{"Refused", Fault::Kind::Refuse, 1000, {}, "NTPConnectionError"},
        FailureCase{"Banned", Fault::Kind::Banned, 0, {}, "lblBannedMsg"},
        FailureCase{"NoVersion", Fault::Kind::Body, 0, Envelope({}, {"version"}), "Server data error"},
        FailureCase{"NoTime", Fault::Kind::Body, 0, Envelope({}, {"time"}), "Server data error"},
        FailureCase{"NoLocation", Fault::Kind::Body, 0, Envelope({}, {"location"}), "Server data error"},
        FailureCase{"NoPlayerId", Fault::Kind::Body, 0, Envelope({}, {"playerId"}), "Server data error"},
        FailureCase{"NoOptions", Fault::Kind::Body, 0, Envelope({}, {"options"}), "Server data error"},
        FailureCase{"OptionsNotParsed", Fault::Kind::Body, 0, Envelope({}), "Server data error"},
        FailureCase{"TimeOutOfRange", Fault::Kind::Body, 0, Envelope({{"time", 9'000'000'000'000'000'000}}),
                    "Server data error"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsRequestTest, ABusyServerIsAskedAgainAfterTheWaitItNames) {
    // Two busy replies and then a normal one: two waits of 1 s, well within busyPatienceSeconds,
    // and no question to the player.
    SetFault(Fault::Kind::Busy, {}, 2);
    ASSERT_TRUE(RunStartUp());
    EXPECT_TRUE(criticals.empty()) << criticals.front();
    EXPECT_EQ(received, 1);
    int asked = 0;
    for (const auto& entry : log.Lines())
        asked += entry.message == "The game server is busy; the options are asked for again in 1 s." ? 1 : 0;
    EXPECT_EQ(asked, 2);
}

TEST_F(OptionsRequestTest, AMissingTimeIsLoggedWithoutTheToken) {
    // The missing time makes the client quote the whole reply in its log, and the token in it is
    // what must not appear there.
    SetFault(Fault::Kind::Body, Envelope({{"token", "secret-session"}}, {"time"}));
    ASSERT_TRUE(RunStartUp());
    // Shows that the line was written at all; without it the next check would also pass on an
    // empty log.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "'time' key in loaded options not found, options: "));
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "secret-session"));
}

TEST_F(OptionsRequestTest, AForcedUpdateEndsWithTheFlagTheUpdateMessageAndNoEvent) {
    // "time" and "options" are left out on purpose: if they were demanded before the version was
    // judged, the critical text would be "Server data error".
    SetFault(Fault::Kind::Body,
             Envelope({{"version", Json{{"version", "2.0"}, {"important", 1}, {"market", "store://x"}}}},
                      {"time", "options"}));
    ASSERT_TRUE(RunStartUp());
    t.Tick(5);
    EXPECT_TRUE(GameData::ServerDataReceived());
    EXPECT_TRUE(ProfileInfo::ImportantUpdate());
    EXPECT_EQ(ProfileInfo::Version(), "2.0");
    EXPECT_EQ(ProfileInfo::MarketURL(), "store://x");
    EXPECT_EQ(received, 0);
    EXPECT_EQ(criticals, std::vector<std::string>{"lblNewVersionUpdate"})
        << "start-up does not wait in silence";
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "Version 2.0 is required to play; it is at 'store://x'"));
    EXPECT_FALSE(GameData::TimeLoaded());
}

TEST_F(OptionsRequestTest, TheReasonOfAFailedLoadReachesTheLogInASentence) {
    // Each fault is paired with the sentence that Response::Reason must give, so a change of
    // wording there has to be made here too.
    const struct {
        Fault::Kind kind;
        std::int32_t code;
        std::string body;
        std::string reason;
    } cases[] = {
        {Fault::Kind::WrongSignature,
         0,
         {},
         "The game server's reply carries a wrong signature: it was changed on the way, or the server does "
         "not "
         "share this client's key."},
        {Fault::Kind::NoSignature, 0, {}, "The game server's reply is not signed, so it cannot be trusted."},
        {Fault::Kind::NotJson, 0, {}, "The game server's reply is not valid JSON."},
        {Fault::Kind::Body, 0, "[1]", "The game server's reply is not a JSON object."},
        {Fault::Kind::Body, 0, R"({"ok": 1})", "The game server's reply has no status."},
        {Fault::Kind::Body, 0, R"({"status": "high"})",
         "The game server's reply has a status that is not a number."},
        {Fault::Kind::Refuse,
         1000,
         {},
         "The game server refused the request with error 1000 (InternalInvalidParameters)."},
        {Fault::Kind::BadGateway, 0, {}, "The game server answered HTTP/1.1 502 Bad Gateway."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Clears the received flag and also drops the hooks set in SetUp, which is why two of them
        // are put back below. The wait for the texts belongs to OptionsRequest and stays replaced.
        GameData::ResetForTests();
        GameData::showCriticalMessage = [this](const std::string& text) { criticals.push_back(text); };
        GameData::receiveServerData = &Http::OptionsRequest::ReceiveServerData;
        // A message left from the case before would make Ended true before the first frame, and
        // the run would stop without testing anything.
        criticals.clear();
        log.Clear();
        SetFault(c.kind, c.body, -1, c.code);
        ASSERT_TRUE(RunStartUp());
        EXPECT_EQ(criticals.size(), 1u);
        EXPECT_TRUE(
            log.Contains(engine::LogType::Error, "The server's options could not be loaded. " + c.reason))
            << log.Text();
    }
}

TEST_F(OptionsRequestTest, ALogLineQuotesAtMostTheFirstTwoKilobytesOfAReply) {
    SetFault(Fault::Kind::Body,
             Envelope({{"padding", std::string(100'000, 'p') + "END-OF-REPLY"}}, {"time"}));
    ASSERT_TRUE(RunStartUp());
    ASSERT_TRUE(log.Contains(engine::LogType::Error, "'time' key in loaded options not found, options: "));
    // Every line is measured, not only the one about the missing key. The bound of 2300 leaves
    // room for the words around a quote of 2 KB.
    for (const auto& line : log.Lines())
        EXPECT_LE(line.message.size(), 2300u) << line.message.substr(0, 80);
    EXPECT_FALSE(log.Contains("END-OF-REPLY"));
    EXPECT_TRUE(log.Contains("(100"));
}

TEST_F(OptionsRequestTest, AClockTheServerTimeCannotSetEndsStartUpWithoutTheEvent) {
    // Replaces the clock from SetUp with one so far ahead that the server's time cannot set it.
    // The options themselves are in order, so only the check for a critical error keeps the event
    // back.
    GameData::deviceUtcNow = [] { return core::DateTime(3000, 1, 1); };
    ASSERT_TRUE(RunStartUp());
    t.Tick(5);
    EXPECT_EQ(criticals, std::vector<std::string>{"NTPConnectionError"});
    EXPECT_EQ(received, 0) << "nothing goes on the road after a critical error";
    EXPECT_TRUE(GameData::HadCriticalError());
}

TEST_F(OptionsRequestTest, AnAttemptWithoutAnswerIsAbortedBeforeTheRetryQuestion) {
    engine::testing::RawHttpPeer silent(engine::testing::RawHttpPeer::Script::Silent);
    Http::Manager::SetCurrentServer(silent.Url(""));
    MessageBox::automaticAnswer = MessageBox::Answer::No;
    // No frame waits for the answer that never comes. The attempt's limit is game time, so the request
    // reaches the peer first (at most 5 s of game time in small frames), then game time passes in large ones.
    t.SetAnswerSeconds(0);
    Dispatcher::SendLocalEvent(EventId::ProfileServerChoosed, nullptr);
    for (int i = 0; i < 300 && silent.Requests().empty(); ++i) {
        t.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // No frame is ticked here: the transfer gets about 5 s or more of real time to reach the peer
    // while the attempt's game time stands still.
    for (int i = 0; i < 5000 && silent.Requests().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(silent.Requests().size(), 1u) << "the request reached the peer";
    // Frames of 0.25 s bring the attempt to its limit quickly: 40 of them make exactly 10 s, which
    // is not yet over it, and the next one is.
    t.SetFrameSeconds(0.25);
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_TRUE(silent.WaitForClose(5)) << "the attempt's transfer does not go on downloading";
    // The answer No must not lead to another attempt, which would show as a second connection.
    EXPECT_EQ(silent.Connections(), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "did not answer " + silent.Url("/options/load") + " within 10 seconds"))
        << log.Text();
}

TEST_F(OptionsRequestTest, ACutTransportAsksAndYesRetries) {
    ASSERT_NE(std::getenv("DEEPREIGN_CONTENT_DIR"), nullptr) << "the sample options live in the content";
    // Only the first transfer is cut, so the attempt after the automatic Yes meets a normal
    // server, and two requests are counted.
    SetFault(Fault::Kind::CutTransport, {}, 1);
    MessageBox::automaticAnswer = MessageBox::Answer::Yes;
    ASSERT_TRUE(RunStartUp());
    EXPECT_TRUE(criticals.empty()) << criticals.front();
    EXPECT_EQ(received, 1);
    EXPECT_EQ(server.Server()->Received().size(), 2u);
    // The answer is set back only when a question is about to be shown, so the last one can still
    // be read after the load.
    EXPECT_EQ(Http::OptionsRequest::UserAnswer(), MessageBox::Answer::Yes);
}

TEST_F(OptionsRequestTest, AnHttpStatusTheChecksDoNotNameAsksLikeALostConnection) {
    // The added path leads to an address the server does not know. Its 404 is an answer, but the
    // transfer counts it as an error and it is neither 502 nor 503, so IsJudged leaves it to the
    // player.
    Http::Manager::SetCurrentServer(server.Url() + "/gone");
    MessageBox::automaticAnswer = MessageBox::Answer::No;
    ASSERT_TRUE(RunStartUp());
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_TRUE(criticals.empty()) << criticals.front();
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "The connection to the game server failed (HTTP/1.1 404 Not Found)."))
        << log.Text();
}

TEST_F(OptionsRequestTest, AnExceptionWhileReadingTheEnvelopeIsReportedToTheServersLog) {
    // The number still fits a signed 64-bit integer, so it fails as a time and not as a number.
    // The fault covers one reply only, which leaves the report that follows with a normal answer.
    SetFault(Fault::Kind::Body, Envelope({{"time", 9'000'000'000'000'000'000}}), 1);
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(criticals, std::vector<std::string>{"Server data error"});
    auto reported = [this] {
        for (const gameserver::ReceivedRequest& request : server.Server()->Received())
            if (request.path == "/player/log")
                return request.body;
        return std::string();
    };
    // The report is a request of its own, sent as start-up ends, so more frames may be needed
    // before the server has it.
    for (long i = 0; i < 5'000'000 && reported().empty(); ++i) {
        t.Tick();
        std::this_thread::yield();
    }
    const std::string body = reported();
    // Compared only up to the timestamp's name, as its value is not part of what the test fixes.
    EXPECT_TRUE(body.starts_with("location=Exception&action=GameData.ReceiveServerData&timestamp=")) << body;
    EXPECT_NE(body.find("&Message="), std::string::npos) << body;
}

TEST_F(OptionsRequestTest, ACutTransportAnsweredNoQuits) {
    SetFault(Fault::Kind::CutTransport);
    MessageBox::automaticAnswer = MessageBox::Answer::No;
    ASSERT_TRUE(RunStartUp());
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // One request in all shows that No ends the loop without a further attempt.
    EXPECT_EQ(server.Server()->Received().size(), 1u);
    EXPECT_EQ(received, 0);
}

}  // namespace
