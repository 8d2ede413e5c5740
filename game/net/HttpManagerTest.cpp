/*
 * Runs the HTTP client against a game server living in the same process and checks both ends of
 * each exchange: the callbacks, response and log on the client side, and the bodies, signatures
 * and reports the server took in. The fixture starts the server and points a fresh manager at its
 * address and key; a test then sends a request and ticks engine frames until the answer is
 * counted. Faults set on the server replace its normal reply, so failures take the same path
 * through the client as real ones. Raw peers stand in where a reply must break the protocol, as
 * with redirects or an endless body. The plain tests without the fixture cover hashing, masking
 * and the server table, which need no transfer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/RawHttpPeer.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/web/WWWForm.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/debug/LogsManager.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/ProfileInfo.h"
#include "game/data/Titles.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/ui/Localizer.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::LogType;
using gameserver::Fault;
using Http::Error;
using Json = nlohmann::ordered_json;

// One request's answer as its caller sees it.
struct Outcome {
    // Shared with the manager, so the response can still be read after the callback has returned.
    std::shared_ptr<Http::Request> request;
    int successes = 0;
    int failures = 0;
    // Exactly one callback may run per request, so a finished outcome gives 1 here; 2 would mean a
    // repeat, or both callbacks for one answer.
    int Calls() const { return successes + failures; }
    Http::Response& response() const { return request->GetResponse(); }
};

// Gives each test a running server, an injected manager and an empty device profile. Members are
// built in the order written and destroyed in reverse, so the engine and the log capture outlast
// the server and the container declared after them.
class HttpTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder{"net-test"};
    gameserver::LocalServer server;
    engine::di::Container container;
    // Dangles once a test destroys its object; after that only the static functions of the manager
    // may be used.
    Http::Manager* manager = nullptr;
    // A device of its own for each test: fresh profile, settings file in the test's folder.
    engine::ClientStates device;
    // Declared after the device it installs, so it ends first and the device is never in use after
    // its own destruction.
    engine::ClientStatesScope deviceScope{device};

    void SetUp() override {
        // Clears the key, address, token, count and hooks before anything is set, since the lines
        // below fill in this test's own values. The environment variable goes too, otherwise a key
        // on the developer's machine would take the place of a missing one.
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        ::unsetenv(Http::Manager::authKeyVariable);
        // Several tests look for lines of the lowest severity, such as the quoted reply body; at a
        // higher level those lines would be absent and the checks on secrets and line length would
        // prove nothing.
        HV::Logger::LogsManager::SetAllLevels(HV::Logger::LogLevel::Verbose);

        std::string error;
        // The frozen clock makes the reply's "time" field a value that can be compared exactly. If
        // the server cannot start, the fatal assertion ends SetUp and the test body is skipped,
        // while TearDown still runs.
        ASSERT_TRUE(server.Start({.clock = [] { return std::int64_t{1'700'000'000}; }}, error)) << error;

        // The loggers go into the container before the manager is injected, because injection is
        // where the manager is given its log channel.
        auto* loggers = engine::GameObject::Create("Loggers");
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        manager = engine::GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>();
        container.Inject(*manager);

        // Address and key both come from the running server. With the same key on both sides the
        // server accepts the request's signature and the client accepts the reply's; tests of a
        // mismatch replace one of the two.
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        engine::PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string());
    }
    void TearDown() override {
        // The empty value takes back the level forced in SetUp, so the verbose setting does not
        // carry over into other tests in the process.
        HV::Logger::LogsManager::SetAllLevels(std::nullopt);
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
    }

    // Creates a request, adds the caller's fields and starts it, returning before a live manager
    // has answered. The fields go in before the start because the common fields and the signature
    // are added on top of them when the request is built. The answer shows up in the returned
    // counters once frames have run.
    std::shared_ptr<Outcome> Send(const std::string& path,
                                  const std::vector<std::pair<std::string, std::string>>& fields = {}) {
        auto outcome = std::make_shared<Outcome>();
        outcome->request = Http::Manager::CreateRequest(path);
        for (const auto& [name, value] : fields)
            outcome->request->Form().AddField(name, value);
        // The callbacks hold a plain pointer, so the caller must keep the outcome until the answer
        // has arrived. Finish(Send(...)) is fine, as the temporary lives to the end of the full
        // expression.
        Outcome* seen = outcome.get();
        Http::Manager::StartAsyncRequest(
            outcome->request, [seen](Http::Response&) { ++seen->successes; },
            [seen](Http::Response&) { ++seen->failures; });
        return outcome;
    }
    // Frames until the condition holds; transfers need real time, which frames do not measure.
    template <class Done>
    bool TickUntil(Done done) {
        // The limit turns an answer that never comes into a failed assertion instead of a hang.
        // The condition is tested before each frame and once more after the loop, so it must be
        // cheap and free of side effects.
        for (long i = 0; i < 5'000'000 && !done(); ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        return done();
    }
    // Until the answer is in, and a few frames more to see that no second callback follows.
    void Finish(const std::shared_ptr<Outcome>& outcome) {
        // A fatal assertion in a helper leaves only the helper. After a timeout the calling test
        // goes on, and its own expectations fail as well.
        ASSERT_TRUE(TickUntil([&] { return outcome->Calls() > 0; }));
        t.Tick(3);
        EXPECT_EQ(outcome->Calls(), 1);
    }
    // The code matters to Kind::Refuse and the body to Kind::Body; the other kinds are used here
    // with neither. For example, SetFault(Fault::Kind::Refuse, 3000) makes the server refuse with
    // error 3000.
    void SetFault(Fault::Kind kind, std::int32_t code = 0, std::string body = {}) {
        Fault fault;
        fault.kind = kind;
        fault.errorCode = code;
        fault.body = std::move(body);
        server.Server()->SetFault(fault);
    }
    // Gives a field's value as it was sent, still form-encoded, and a marker for a missing field
    // so that it differs from one sent empty. In "a=1&nick=Sea+Wolf", asking for "nick" skips the
    // pair at 0, moves to 4, matches "nick=" there and takes 17 - 4 - 5 = 8 characters:
    // "Sea+Wolf".
    static std::string Field(const std::string& body, const std::string& name) {
        const std::string prefix = name + "=";
        std::size_t start = 0;
        while (start <= body.size()) {
            std::size_t end = body.find('&', start);
            // The last pair has no separator after it, so it runs to the end of the body; the next
            // start is then size + 1, which ends the loop.
            if (end == std::string::npos)
                end = body.size();
            // Comparing only at the start of a pair keeps "nick" from matching the tail of a
            // longer field name.
            if (body.compare(start, prefix.size(), prefix) == 0)
                return body.substr(start + prefix.size(), end - start - prefix.size());
            start = end + 1;
        }
        return "<absent>";
    }
    bool LogContains(LogType type, const std::string& fragment) const { return log.Contains(type, fragment); }
};

// Pins the signature to fixed values, so a change in the hash, the form encoding or the way key
// and body are joined shows up without a server. The hash is checked alone first: if only the last
// digest differs, the encoding or the joining has changed.
TEST(HttpSignatureTest, FixedBodyAndKeyGiveTheKnownDigest) {
    EXPECT_EQ(Http::Manager::computeHash(""),
              "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
              "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e");
    engine::web::WWWForm form;
    form.AddField("nick", "Sea Wolf");
    form.AddField("note", "a&b=\xC3\xA9");
    form.AddField("requestNum", "7");
    // The digest below depends on every byte of this text, so it is checked first. A space becomes
    // "+", the "&" and "=" inside a value become %26 and %3D, and the two UTF-8 bytes C3 A9 are
    // escaped one by one.
    ASSERT_EQ(form.Encode(), "nick=Sea+Wolf&note=a%26b%3D%C3%A9&requestNum=7");
    EXPECT_EQ(Http::Request::computeRequestHash("fixed-test-key", form),
              "7ff33053049e871d052031a46192e8dfec64ab84166a26d54999ea19775f8582"
              "0d09ee571341fd27164780eb08c7594390269305ee9c3adcf7ead47d131488f1");
}

// Starts two requests before running a frame, so they are under way together and must not share a
// number or a signature.
TEST_F(HttpTest, RequestsCarryTheCommonFieldsInOrderNumberedAndSignedOverTheBodySent) {
    auto first = Send("/options/load", {{"SystemInfo", "{\"deviceType\":\"Handheld\"}"}});
    auto second = Send("/shop/none", {{"nick", "Sea Wolf"}});
    // No frame has run yet, so both numbers were handed out inside the calls that started the
    // requests. Numbering therefore follows the order of the calls, whichever transfer is quicker.
    EXPECT_EQ(Http::Manager::RequestNum(), 2) << "counted when built";
    Finish(first);
    Finish(second);

    std::vector<gameserver::ReceivedRequest> received = server.Server()->Received();
    ASSERT_EQ(received.size(), 2u);
    // Transfers that overlap may arrive in either order, so the two are told apart by path and not
    // by position.
    const auto& load = received[0].path == "/options/load" ? received[0] : received[1];
    const auto& other = received[0].path == "/options/load" ? received[1] : received[0];
    // The whole body is compared because the signature covers it byte for byte, order included.
    // Without a session the token field is left out altogether, while an unknown device is still
    // sent with an empty value. The request number closes the body.
    EXPECT_EQ(
        load.body,
        "SystemInfo=%7B%22deviceType%22%3A%22Handheld%22%7D&application=com.deepreign.game&version=&device="
        "&platform=android&market=google&requestNum=1");
    EXPECT_EQ(Field(other.body, "nick"), "Sea+Wolf") << "the caller's fields come first";
    EXPECT_TRUE(other.body.starts_with("nick=")) << other.body;
    EXPECT_TRUE(other.body.ends_with("&requestNum=2")) << other.body;
    for (const auto& request : received) {
        EXPECT_TRUE(request.signatureValid) << request.path;
        // The signature is the hash of the key followed directly by the encoded body, with nothing
        // between them. SHA-512 gives 64 bytes, hence 128 hex digits.
        EXPECT_EQ(request.signature, Http::Manager::computeHash(server.Key() + request.body));
        EXPECT_EQ(request.signature.size(), 128u);
        EXPECT_EQ(request.signature.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
    EXPECT_EQ(first->request->Headers().at("X-SIGNATURE"), load.signature);

    EXPECT_EQ(first->successes, 1);
    Http::Response& response = first->response();
    EXPECT_FALSE(response.HaveErrors());
    EXPECT_EQ(response.status(), 1);
    EXPECT_EQ(response.HttpStatusCode(), 200);
    EXPECT_EQ(response.HttpStatusMessage(), "OK");
    ASSERT_NE(response.Prefs(), nullptr);
    // This is the frozen clock set up by the fixture, read back through the parsed reply.
    EXPECT_EQ(response.Prefs()->ValueLong("time"), 1'700'000'000);
    EXPECT_TRUE(response.Prefs()->Contains("options/GameData"));
    EXPECT_EQ(second->failures, 1) << "an unknown path is not found";
    EXPECT_EQ(second->response().HttpStatusCode(), 404);
}

// Follows one device through two requests: the first has neither id nor token, the second carries
// both. The device id is stored from the reply, while the test passes the token to the manager
// itself.
TEST_F(HttpTest, TheTokenIsSentOnceKnownAndTheServersDeviceIdIsKept) {
    auto first = Send("/options/load");
    Finish(first);
    EXPECT_EQ(Field(server.Server()->Received()[0].body, "token"), "<absent>");
    const std::string assigned = ProfileInfo::AppGuid();
    EXPECT_FALSE(assigned.empty()) << "a device without an id gets one from the server";

    Http::Manager::SetSessionToken(first->response().Prefs()->ValueString("token"));
    auto second = Send("/options/load");
    Finish(second);
    const std::string body = server.Server()->Received()[1].body;
    EXPECT_EQ(Field(body, "device"), assigned);
    EXPECT_EQ(Field(body, "token"), Http::Manager::SessionToken());
    // The token stands just before the request number, which stays last even when the optional
    // field is present.
    EXPECT_TRUE(body.ends_with("&token=" + Http::Manager::SessionToken() + "&requestNum=2")) << body;
    EXPECT_EQ(ProfileInfo::AppGuid(), assigned) << "a known device keeps its id";
}

// Fills every optional source at once to fix where its fields go: the game service id and the
// social pairs between device and platform, the games-centre data between platform and market.
// With the hooks unset these fields are missing, as the exact body in the numbering test shows.
TEST_F(HttpTest, LinkedAccountsAndSessionDataJoinTheCommonFieldsInTheirPlaces) {
    Http::Manager::platformGameServiceUserId = [] { return std::optional<std::string>("gp-1"); };
    Http::Manager::socialAuthParams = [] {
        return std::vector<std::pair<std::string, std::string>>{{"facebook", "77"}, {"fbApp", "app"}};
    };
    Http::Manager::mailRuData = [] {
        return std::optional(Http::Manager::MailRuData{"mr-1", "otp-1", "RUB"});
    };
    Http::Manager::SetSessionToken("tok");
    ProfileInfo::appGUID = "dev-1";
    Finish(Send("/options/load"));

    const std::string body = server.Server()->Received()[0].body;
    std::string names;
    // Collects the field names only. For "a=1&b=2" the first round ends at 3 and adds "a ", the
    // second starts at 4, ends at 7 and adds "b ", and start 8 stops the loop. The min covers the
    // last pair, where find returns npos.
    for (std::size_t start = 0; start < body.size();) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        names += body.substr(start, body.find('=', start) - start) + " ";
        start = end + 1;
    }
    EXPECT_EQ(names,
              "application version device googlePlus facebook fbApp platform mailruGCId mailruGCOTP currency "
              "market "
              "token requestNum ");
}

// One row of the failure table: the fault the server is given, then what the caller must see in
// the response and whether the application is asked to quit.
struct FailureCase {
    const char* name;
    Fault::Kind kind;
    std::int32_t code;
    std::string body;
    Error expectedError;
    std::string expectedText;  // exact; a trailing '*' matches a prefix
    int httpStatus;            // 0: not checked
    bool quits;
};

// Matches exactly unless the expected text ends in '*'. "JSON parse error: *" accepts whatever
// follows the colon and space, and "*" alone leaves an empty prefix that accepts any text. An
// empty expectation accepts only an empty error, as in the row whose status is not a number.
bool TextMatches(const std::string& text, const std::string& expected) {
    if (!expected.empty() && expected.back() == '*')
        return text.starts_with(expected.substr(0, expected.size() - 1));
    return text == expected;
}

// Goes through the ways a request can fail, from a cut connection to a well-formed refusal, and
// expects the same outcome shape: one failure call and no success.
TEST_F(HttpTest, EveryFailureReachesTheFailureCallbackOnceWithItsCode) {
    using Kind = Fault::Kind;
    const std::string refused = "JSON result 'status' equals to 0";
    // The rows run from transport and HTTP status over the signature and the JSON to the refusal
    // itself. A null status counts as 0 and so as a refusal, and a code outside the table keeps
    // its number. A refusal without a code reports NoError yet still fails, so a caller must go by
    // the callback and not by the code alone.
    const FailureCase cases[] = {
        {"transport cut", Kind::CutTransport, 0, "", Error::InternalServerError, "*", 0, false},
        {"502", Kind::BadGateway, 0, "", Error::InternalServerError, "HTTP/1.1 502 Bad Gateway", 502, false},
        {"503 without a message", Kind::Unavailable, 0, "", Error::InternalServerError,
         "HTTP/1.1 503 Service Unavailable", 503, false},
        {"503 with a message", Kind::UnavailableWithMessage, 0, "", Error::InternalDeploying,
         "HTTP/1.1 503 Service Unavailable", 503, false},
        {"no reply signature", Kind::NoSignature, 0, "", Error::InternalServerError,
         "Response doesn't contain header 'X-SIGNATURE'", 200, false},
        {"wrong reply signature", Kind::WrongSignature, 0, "", Error::InternalServerError,
         "Wrong check answer signature. May be HACK!", 200, false},
        {"body not JSON", Kind::NotJson, 0, "", Error::InternalServerError, "JSON parse error: *", 200,
         false},
        {"body not an object", Kind::Body, 0, "[1,2]", Error::InternalServerError,
         "JSON parse result is NULL, text: [1,2]", 200, false},
        {"no status", Kind::Body, 0, R"({"ok":1})", Error::InternalServerError,
         "JSON result doesn't contain key 'status'", 200, false},
        {"status not a number", Kind::Body, 0, R"({"status":"abc"})", Error::InternalServerError, "", 200,
         false},
        {"refused with a code", Kind::Refuse, 3000, "", Error::ShopNotEnoughMoney,
         refused + ", error: 3000 (ShopNotEnoughMoney)", 200, false},
        {"refused with a code outside the table", Kind::Refuse, 7777, "", static_cast<Error>(7777),
         refused + ", error: 7777 (7777)", 200, false},
        {"refused without a code", Kind::Body, 0, R"({"status":0})", Error::NoError, refused, 200, false},
        {"refused with a null status", Kind::Body, 0, R"({"status":null})", Error::NoError, refused, 200,
         false},
        {"refused with a code that is no number", Kind::Body, 0, R"({"status":0,"error":"x"})",
         Error::InternalServerError, refused + ", error: \"x\" (not a code)", 200, false},
        {"banned", Kind::Banned, 0, "", Error::PlayerBanned, refused + ", error: 4000 (PlayerBanned)", 200,
         true},
        {"unknown token", Kind::Refuse, 4001, "", Error::PlayerUnknownToken,
         refused + ", error: 4001 (PlayerUnknownToken)", 200, true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The quit request stays set once made; without this reset the rows after a ban would see
        // the flag of an earlier one.
        engine::Application::ResetForTests();
        log.Clear();
        SetFault(c.kind, c.code, c.body);
        auto outcome = Send("/options/load");
        Finish(outcome);
        EXPECT_EQ(outcome->failures, 1);
        const Http::Response& response = outcome->response();
        EXPECT_TRUE(response.HaveErrors());
        // Holds for every row, even a signed refusal with HTTP status 200, so this flag does not
        // tell a dead connection from a server that said no.
        EXPECT_TRUE(response.IsNetworkError());
        EXPECT_EQ(response.ServerError(), c.expectedError);
        EXPECT_TRUE(TextMatches(response.error(), c.expectedText)) << response.error();
        if (c.httpStatus != 0) {
            EXPECT_EQ(response.HttpStatusCode(), c.httpStatus);
        }
        EXPECT_EQ(engine::Application::IsQuitRequested(), c.quits);
    }
}

// Takes one failure after another and looks for its own line and severity: a warning with the
// address for a cut transfer, an error for a server under update or an unreadable status, and a
// plain log line for the two signatures.
TEST_F(HttpTest, FailuresLogWhatWentWrong) {
    SetFault(Fault::Kind::CutTransport);
    Finish(Send("/options/load"));
    EXPECT_TRUE(LogContains(LogType::Warning, "Request '" + server.Url() + "/options/load' error: "));

    SetFault(Fault::Kind::UnavailableWithMessage);
    Finish(Send("/options/load"));
    EXPECT_TRUE(LogContains(LogType::Error, "The server is being updated."));

    SetFault(Fault::Kind::WrongSignature);
    Finish(Send("/options/load"));
    EXPECT_TRUE(LogContains(LogType::Log, "Signatures: in='"));

    SetFault(Fault::Kind::Body, 0, R"({"status":"abc"})");
    Finish(Send("/options/load"));
    EXPECT_TRUE(LogContains(LogType::Error, "Can't convert 'status' value to int64 value, error: "));

    // The next check is for a missing line, so the log may hold only what this request writes.
    log.Clear();
    SetFault(Fault::Kind::Refuse, 4001);
    Finish(Send("/options/load"));
    EXPECT_FALSE(LogContains(LogType::Warning, "equals to 0"))
        << "an unknown token quits without the warning";

    SetFault(Fault::Kind::Banned);
    Finish(Send("/options/load"));
    EXPECT_TRUE(
        LogContains(LogType::Warning, "JSON result 'status' equals to 0, error: 4000 (PlayerBanned)"));
}

// Code 4003 is the one that takes back the accepted licence. The other refusal has to come first,
// while the flag is still set, to show that a refusal as such leaves it alone.
TEST_F(HttpTest, ARefusalForTheLicenceClearsTheAcceptedFlag) {
    ProfileInfo::EULA = true;
    SetFault(Fault::Kind::Refuse, 3000);
    Finish(Send("/options/load"));
    EXPECT_TRUE(ProfileInfo::EULA) << "another refusal leaves it";
    SetFault(Fault::Kind::Refuse, 4003);
    Finish(Send("/options/load"));
    EXPECT_FALSE(ProfileInfo::EULA);
}

// Sends three successful replies to show what is taken from a reply besides its status: the
// profile changes and the device id. A part that is empty or cannot be read leaves the stored
// value alone and does not turn the success into a failure.
TEST_F(HttpTest, ASuccessHandsOnTheDeviceIdAndTheProfileChanges) {
    int analyticsRefreshes = 0;
    Http::Manager::refreshAnalyticsUser = [&] { ++analyticsRefreshes; };
    ProfileInfo::appGUID = "kept";

    // The changes are queued on the server and travel with the reply to the next request, which
    // need not have anything to do with gold.
    ASSERT_TRUE(server.Server()->PushProfileChanges(R"({"Gold":100})"));
    auto pushed = Send("/options/load");
    Finish(pushed);
    EXPECT_EQ(pushed->successes, 1);
    EXPECT_EQ(ProfileInfo::Gold(), 100) << "the profile took the changes";
    EXPECT_EQ(analyticsRefreshes, 1);

    // The changes come as a list where an object is expected: a warning is logged, the gold stays
    // at 100 and the analytics hook is not called, so its count remains 1.
    SetFault(Fault::Kind::Body, 0, R"({"status":1,"profileChanges":[1],"device":""})");
    auto listed = Send("/options/load");
    Finish(listed);
    EXPECT_EQ(listed->successes, 1) << "unreadable changes leave the answer a success";
    EXPECT_TRUE(LogContains(LogType::Warning, "Can't read profile changes from server answer"));
    EXPECT_EQ(ProfileInfo::Gold(), 100);
    EXPECT_EQ(analyticsRefreshes, 1);
    EXPECT_EQ(ProfileInfo::AppGuid(), "kept") << "an empty device id keeps the old one";

    // The status is cut to a whole number, 2.5 to 2, and a value other than 0 is a success; it
    // need not be 1.
    SetFault(Fault::Kind::Body, 0, R"({"status":2.5,"device":"new-id"})");
    auto other = Send("/options/load");
    Finish(other);
    EXPECT_EQ(other->successes, 1);
    EXPECT_EQ(other->response().status(), 2);
    EXPECT_EQ(ProfileInfo::AppGuid(), "new-id");
}

// The reply carries a profile change because that is what triggers the hook. The exception is
// caught and logged, so a fault in the analytics cannot cost the caller its answer.
TEST_F(HttpTest, AHookThatThrowsIsReportedAndTheAnswerStillArrives) {
    Http::Manager::refreshAnalyticsUser = [] { throw std::runtime_error("profile broke"); };
    SetFault(Fault::Kind::Body, 0, R"({"status":1,"profileChanges":{"Gold":1}})");
    auto outcome = Send("/options/load");
    Finish(outcome);
    EXPECT_EQ(outcome->successes, 1);
    EXPECT_TRUE(LogContains(LogType::Exception, "profile broke"));
}

// The reset drops the key along with the address, and only the address is given back. SetUp has
// already removed the environment variable, which leaves no source for a key.
TEST_F(HttpTest, WithoutAKeyNothingIsSentAndTheFailureComesInALaterFrame) {
    Http::Manager::ResetForTests();
    Http::Manager::SetCurrentServer(server.Url());
    auto outcome = Send("/options/load");
    // Callers may rely on StartAsyncRequest returning before a callback runs while a manager is
    // alive, even when the failure is known at once.
    EXPECT_EQ(outcome->Calls(), 0) << "not inside the call that started it";
    // One frame is enough, since there is no transfer to wait for.
    t.Tick();
    EXPECT_EQ(outcome->failures, 1);
    t.Tick(3);
    EXPECT_EQ(outcome->Calls(), 1);
    EXPECT_EQ(outcome->response().ServerError(), Error::InternalServerError);
    EXPECT_TRUE(outcome->response().IsNetworkError());
    EXPECT_EQ(outcome->request->Result(), nullptr);
    // A request refused for want of a key uses up no number, so the numbering the server sees has
    // no gap.
    EXPECT_EQ(Http::Manager::RequestNum(), 0) << "nothing was built";
    EXPECT_TRUE(LogContains(LogType::Error, "No signing key"));
    EXPECT_TRUE(server.Server()->Received().empty());
}

// Walks through the sources in order of rank: none, the environment, then a file. The variable is
// still set when the file is read, which is what proves that the program's key wins.
TEST_F(HttpTest, TheKeyComesFromTheProgramOrTheEnvironment) {
    Http::Manager::ResetForTests();
    EXPECT_EQ(Http::Manager::AuthenticationKey(), std::nullopt);
    ::setenv(Http::Manager::authKeyVariable, "from-env", 1);
    EXPECT_EQ(Http::Manager::AuthenticationKey(), "from-env");

    const auto file = folder.path() / "key.txt";
    std::ofstream(file) << "from-file\n";
    EXPECT_TRUE(Http::Manager::SetAuthenticationKeyFromFile(file.string()));
    EXPECT_EQ(Http::Manager::AuthenticationKey(), "from-file") << "the program's key comes first";
    ::unsetenv(Http::Manager::authKeyVariable);

    // Once the line break is taken off nothing is left, so this counts as a file without a key,
    // just like one that is missing. Each failed read writes one error line, which makes the two
    // counted below.
    std::ofstream(folder.path() / "empty.txt") << "\r\n";
    EXPECT_FALSE(Http::Manager::SetAuthenticationKeyFromFile((folder.path() / "empty.txt").string()));
    EXPECT_FALSE(Http::Manager::SetAuthenticationKeyFromFile((folder.path() / "missing.txt").string()));
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_EQ(Http::Manager::AuthenticationKey(), "from-file") << "a failed read keeps the key";
}

// A wrong key shows up on the client as a missing reply signature and not as a refusal code,
// because the server does not sign its answer to a request it could not verify.
TEST_F(HttpTest, AKeyTheServerDoesNotShareIsRefusedAndItsReplyFailsTheCheck) {
    Http::Manager::SetAuthenticationKey("not-the-servers-key");
    auto outcome = Send("/options/load");
    Finish(outcome);
    EXPECT_FALSE(server.Server()->Received()[0].signatureValid);
    EXPECT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->response().error(), "Response doesn't contain header 'X-SIGNATURE'")
        << "the server signs nothing for a request it cannot verify";
}

// Puts secrets into each place the client logs from: the caller's fields, the common fields, the
// reply and the signing key. The checks at the end make sure the lines were written and masked,
// since an empty log would pass the search for secrets too.
TEST_F(HttpTest, SecretsNeverReachTheLog) {
    Http::Manager::SetSessionToken("session-secret");
    Http::Manager::mailRuData = [] {
        return std::optional(Http::Manager::MailRuData{"mr", "otp-secret", "RUB"});
    };
    auto outcome = Send("/options/load", {{"password", "hunter2"}, {"nick", "Sea Wolf"}});
    Finish(outcome);
    // This reply is cut short and cannot be parsed, so masking has to work on the raw text and not
    // on parsed JSON.
    SetFault(Fault::Kind::Body, 0, R"({"token": "reply-secret", "x": )");
    Finish(Send("/options/load"));

    ASSERT_EQ(outcome->successes, 1);
    const std::string issued = outcome->response().Prefs()->ValueString("token");
    ASSERT_FALSE(issued.empty());
    const std::string text = log.Text();
    for (const std::string& secret :
         {std::string("hunter2"), std::string("session-secret"), std::string("otp-secret"),
          std::string("reply-secret"), issued, server.Key()})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // Only the value is replaced; the field's name and its harmless neighbours stay readable.
    EXPECT_TRUE(LogContains(LogType::Log, "password=***\nnick=Sea Wolf"));
    EXPECT_TRUE(LogContains(LogType::Log, "token=***\nrequestNum=1"));
    // Here the form is logged encoded, and the three asterisks of the mask come out as %2A each.
    // The mask is therefore put in before the encoding.
    EXPECT_TRUE(LogContains(
        LogType::Log, "Create UWR for " + server.Url() + "/options/load, form data: password=%2A%2A%2A"));
    EXPECT_TRUE(LogContains(LogType::Log, "\"token\":\"***\""));
    EXPECT_TRUE(
        LogContains(LogType::Log, "UWR wait done for " + server.Url() + "/options/load, completed for "));
}

// Masking works on text that may be broken or no JSON at all. The value goes whether it is a
// string, a number or null; an escaped quote does not end it early, and a string cut off is closed
// after the mask. The word "token" as a list element and the longer key "tokens" are left alone.
TEST(HttpMaskTest, SecretValuesAreMaskedWhereverTheyStand) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {R"({"token":"abc","n":1})", R"({"token":"***","n":1})"},
        {R"({"a":{"password" : "p\"q"}})", R"({"a":{"password" : "***"}})"},
        {R"({"token":12345,"mailruGCOTP":null})", R"({"token":***,"mailruGCOTP":***})"},
        {R"({"token":"cut off)", R"({"token":"***")"},
        {R"(["token","x"])", R"(["token","x"])"},
        {R"({"tokens":"kept"})", R"({"tokens":"kept"})"},
        {"plain text", "plain text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Http::Response::MaskSecrets(c.text), c.shown) << c.text;
}

// Without callbacks both outcomes leave the same warning, so the extra error line is what sets a
// failure apart from a success in the log.
TEST_F(HttpTest, ARequestWithoutCallbacksLogsThatNoneWasCalled) {
    const std::string url = server.Url() + "/options/load";
    Http::Manager::StartAsyncRequest(Http::Manager::CreateRequest("/options/load"));
    ASSERT_TRUE(TickUntil([&] { return LogContains(LogType::Warning, "No callback called for " + url); }));
    EXPECT_FALSE(LogContains(LogType::Error, "Request for " + url + " failed!"));

    // The warning of the first request would otherwise end the second wait at once, before the
    // failure had been logged.
    log.Clear();
    SetFault(Fault::Kind::BadGateway);
    Http::Manager::StartAsyncRequest(Http::Manager::CreateRequest("/options/load"));
    ASSERT_TRUE(TickUntil([&] { return LogContains(LogType::Warning, "No callback called for " + url); }));
    EXPECT_TRUE(
        LogContains(LogType::Error, "Request for " + url + " failed! Error: HTTP/1.1 502 Bad Gateway"));
}

// Reports have no callback to wait on, so the test watches the client's log for the first one and
// the server's store for the second.
TEST_F(HttpTest, AReportGoesToThePlayerLogWithItsFieldsFirstAndNoCallback) {
    const std::string url = server.Url() + "/player/log";
    // Covers the rules for absent texts in one call: the missing location is sent empty, the pairs
    // lacking a key or a value are dropped, and the pair whose value is merely empty is kept.
    Http::Manager::ReportStats(
        std::nullopt, "savingFailed",
        {{"clientData", "{}"}, {"skipped", std::nullopt}, {std::nullopt, "x"}, {"error", ""}});
    ASSERT_TRUE(TickUntil([&] { return LogContains(LogType::Warning, "No callback called for " + url); }));
    ASSERT_EQ(server.Server()->Received().size(), 1U);
    const std::string body = server.Server()->Received()[0].body;
    // The timestamp comes from the game clock and is not fixed here, so the body is checked on
    // either side of it.
    EXPECT_TRUE(body.starts_with("location=&action=savingFailed&timestamp=")) << body;
    EXPECT_NE(body.find("&clientData=%7B%7D&error=&application="), std::string::npos) << body;
    EXPECT_EQ(Field(body, "skipped"), "<absent>");
    ASSERT_EQ(server.Server()->Reports().size(), 0U) << "an empty location is no report the server keeps";

    Http::Manager::ReportException("Test.Action", std::runtime_error("it broke"));
    // Waits on the server's store because the warning of the first report is still in the log and
    // would end a wait on that line immediately. The first report was not kept, so this one is at
    // index 0.
    ASSERT_TRUE(TickUntil([&] { return !server.Server()->Reports().empty(); }));
    const gameserver::PlayerReport report = server.Server()->Reports()[0];
    EXPECT_EQ(report.location, "Exception");
    EXPECT_EQ(report.action, "Test.Action");
    EXPECT_EQ(report.query, (std::vector<std::pair<std::string, std::string>>{{"Message", "it broke"}}));
}

// The wording of a refused connection is left open and only has to be there. With no reply at all
// the response has no headers, and it still comes through the failure callback.
TEST_F(HttpTest, AServerThatIsGoneIsATransportFailure) {
    server.Server()->Stop();
    auto outcome = Send("/options/load");
    Finish(outcome);
    EXPECT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->response().ServerError(), Error::InternalServerError);
    EXPECT_FALSE(outcome->response().error().empty());
    EXPECT_TRUE(outcome->response().Headers().empty());
    EXPECT_TRUE(outcome->response().IsNetworkError());
}

// Covers 307 and 308 as well, where a client that follows redirects would repeat the POST with its
// body. The Location names the fixture's server, so a redirect that was followed would show up in
// its list of received requests.
TEST_F(HttpTest, ARedirectIsRefusedAndTheSignedFormNeverReachesTheAddressItNames) {
    using engine::testing::RawHttpPeer;
    Http::Manager::SetSessionToken("session-token");
    for (const char* status :
         {"301 Moved Permanently", "302 Found", "307 Temporary Redirect", "308 Permanent Redirect"}) {
        SCOPED_TRACE(status);
        RawHttpPeer redirecting(RawHttpPeer::Script::Reply, std::string("HTTP/1.1 ") + status +
                                                                "\r\nLocation: " + server.Url() +
                                                                "/options/load\r\n"
                                                                "Content-Length: 0\r\n\r\n");
        // A new peer is opened for each status, so the manager has to be pointed at it again
        // before sending.
        Http::Manager::SetCurrentServer(redirecting.Url(""));
        auto outcome = Send("/options/load");
        Finish(outcome);
        EXPECT_EQ(outcome->failures, 1);
        EXPECT_EQ(outcome->response().ServerError(), Error::InternalServerError);
        EXPECT_EQ(outcome->response().error(), "Redirect limit exceeded");
        EXPECT_EQ(outcome->response().Reason(),
                  "The game server answered with a redirect, which signed requests never follow.");
        // One request on the peer rules out a retry at the same address; the empty list on the
        // server rules out a follow-up at the new one.
        EXPECT_EQ(redirecting.Requests().size(), 1u);
        EXPECT_TRUE(server.Server()->Received().empty())
            << "the form, the token and the device id stay where they were sent";
    }
}

// The peer sends chunks without end and declares no length, so the client can only notice the
// excess by counting the bytes as they arrive. The cap is 16 * 1024 * 1024 = 16777216 bytes. The
// part already received is dropped, so no caller can take a truncated reply for a whole one.
TEST_F(HttpTest, AReplyBeyondTheCapFailsAsATransportErrorAndKeepsNothing) {
    using engine::testing::RawHttpPeer;
    RawHttpPeer endless(RawHttpPeer::Script::Endless,
                        "HTTP/1.1 200 OK\r\nX-SIGNATURE: none\r\nTransfer-Encoding: chunked\r\n\r\n");
    Http::Manager::SetCurrentServer(endless.Url(""));
    auto outcome = Send("/options/load");
    Finish(outcome);
    EXPECT_EQ(outcome->failures, 1);
    const Http::Response& response = outcome->response();
    EXPECT_EQ(response.ServerError(), Error::InternalServerError);
    EXPECT_EQ(response.error(), "Response larger than 16777216 bytes") << "the client's cap, 16 MiB";
    EXPECT_EQ(response.Reason(),
              "The connection to the game server failed (Response larger than 16777216 bytes).");
    EXPECT_TRUE(response.text().empty());
    EXPECT_TRUE(response.IsNetworkError());
    EXPECT_TRUE(endless.WaitForClose(5)) << "the transfer is cut off where it passes the cap";
}

// The three bodies reach the log by different ways: a reply that parses, one that does not, and a
// refusal whose error is an object instead of a code. The marker sits after 100,000 characters, so
// finding it would mean that a reply was quoted in full.
TEST_F(HttpTest, LogLinesQuoteAtMostTheFirstTwoKilobytesOfAReply) {
    const std::string tail = "END-OF-REPLY";
    const std::string large = std::string(100'000, 'p') + tail;
    const std::string bodies[] = {
        R"({"status": 1, "padding": ")" + large + R"("})",
        "not json " + large,
        R"({"status": 0, "error": {"padding": ")" + large + R"("}})",
    };
    for (const std::string& body : bodies) {
        log.Clear();
        SetFault(Fault::Kind::Body, 0, body);
        Finish(Send("/options/load"));
        // Makes sure a reply was quoted at all; without that the limit below would hold for no
        // good reason. The limit of 2300 leaves room for the line's own words around the 2048
        // quoted bytes.
        ASSERT_TRUE(LogContains(LogType::Log, "Response body: ")) << "the verbose log quotes the reply";
        for (const auto& line : log.Lines())
            EXPECT_LE(line.message.size(), 2300u) << line.message.substr(0, 80);
        EXPECT_FALSE(log.Contains(tail)) << body.substr(0, 20);
    }
}

// No manager means no object to run the request's routine on, so the failure callback runs inside
// the call itself and no frame is needed. This is the exception to the rule that answers come in a
// later frame.
TEST_F(HttpTest, WithoutAManagerTheRequestFailsAtOnce) {
    engine::Object::DestroyImmediate(manager->gameObject());
    auto outcome = Send("/options/load");
    EXPECT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->successes, 0);
    EXPECT_EQ(outcome->response().ServerError(), Error::InternalServerError);
    EXPECT_TRUE(LogContains(LogType::Error, "No active Http.Manager"));
}

// A duplicate, for instance from a scene loaded twice, reports an error and does not take over the
// instance, so requests keep going through the manager that was injected.
TEST_F(HttpTest, ASecondManagerLeavesTheFirstInCharge) {
    engine::GameObject::Create("Another")->AddComponent<Http::Manager>();
    EXPECT_EQ(Http::Manager::Instance(), manager);
    EXPECT_TRUE(LogContains(LogType::Error, "There is more than one Http.Manager"));
}

// The server compares the client's lastTimestamp with its own stamp. With 0 the client's copy is
// stale and the reply brings the profile; with the stamp from that reply it is current and no
// profile comes back.
TEST_F(HttpTest, TheProfileSaveGetsTheServersProfileOnlyWhileItsCopyIsStale) {
    const std::string document = R"({"Gold":0,"Silver":5000,"LaunchesCount":1})";
    auto fresh = Send("/player/save", {{"data", document}, {"timestamp", "100"}, {"lastTimestamp", "0"}});
    Finish(fresh);
    ASSERT_EQ(fresh->successes, 1);
    JsonPrefs& reply = *fresh->response().Prefs();
    ASSERT_TRUE(reply.Contains("profile/data/NickName"));
    const std::int64_t stamp = reply.ValueLong("profile/timestamp");
    EXPECT_EQ(reply.ValueLong("profile/playerId"), 1);
    // The second save is tied to the same player through the device id stored from the first
    // reply, so an empty id here would undermine the next step.
    ASSERT_FALSE(ProfileInfo::AppGuid().empty());

    auto current = Send("/player/save", {{"data", document},
                                         {"timestamp", std::to_string(stamp + 5)},
                                         {"lastTimestamp", std::to_string(stamp)}});
    Finish(current);
    ASSERT_EQ(current->successes, 1);
    EXPECT_FALSE(current->response().Prefs()->Contains("profile")) << "the client's copy is taken";
}

// Shows the fallbacks in turn. With no localisation loaded the text is "Error" and the number;
// with one loaded the code's own entry is used, and a code without an entry gets the general text
// with %%0 replaced by the number, here 5005.
TEST_F(HttpTest, ServerErrorTextsComeFromTheLocalisation) {
    Localizer::ResetForTests();
    EXPECT_EQ(Http::Manager::LocalizeServerErrCode(Error::ClanIsFull), "Error 5004");

    engine::testing::TempContent content;
    content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                  "serverErrCode_5004=The clan is full\nApplicationError=Something went wrong (%%0)\n");
    engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
    ASSERT_TRUE(Localizer::Loaded());
    EXPECT_EQ(Http::Manager::LocalizeServerErrCode(Error::ClanIsFull), "The clan is full");
    EXPECT_EQ(Http::Manager::LocalizeServerErrCode(Error::ClanNameAlreadyExists),
              "Something went wrong (5005)");
    // The fixture does not reset the localizer, so the test has to, or the texts of its temporary
    // folder would remain loaded.
    Localizer::ResetForTests();
}

// The player's name changes through the server's answer and not through the call, so a refused
// nickname leaves the old one in place.
TEST_F(HttpTest, ANicknameChangeReachesTheServerAndItsAnswerRenamesThePlayer) {
    ProfileInfo::SetPlayerName("Captain");
    int accepted = 0;
    std::vector<Http::Error> refused;
    auto change = [&](const std::string& nick) {
        Http::Manager::ChangeNickName(
            nick, [&](Http::Response&) { ++accepted; },
            [&](Http::Response& response) { refused.push_back(response.ServerError()); });
        // Counts the answers since the last clearing. The refusal must therefore be cleared before
        // the next change, or this wait would end before the new answer is in.
        ASSERT_TRUE(TickUntil([&] { return accepted + refused.size() > 0; }));
    };
    change("");
    EXPECT_EQ(refused, (std::vector<Http::Error>{Http::Error::InternalInvalidNickname}));
    EXPECT_EQ(ProfileInfo::PlayerName(), "Captain");
    refused.clear();
    change("Drake");
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(ProfileInfo::PlayerName(), "Drake");
    EXPECT_EQ(Field(server.Server()->Received().back().body, "nick"), "Drake");
}

// Fixes the order of the entries, debug, Europe and then Asia where there is one, because other
// code and tests read them by index. The table gives a protocol but no host, so an address is
// incomplete until the program supplies one.
TEST(HttpServerTableTest, EveryTitleHasADebugThenAEuropeEntryAndSomeAnAsiaOne) {
    using enum Interface;
    const std::map<Interface, bool> withAsia{
        {CinderVale, true},  {NovaRidge, false},   {JollyGrove, false},   {OrbitLynx, false},
        {RumbleDash, false}, {CloudDuelist, true}, {RotorQuarrel, false}, {Velmora, true},
        {GrimHammer, true},  {SkyLancer, true},    {DeepReign, true},     {BeastQuarrels, true},
        {HoverLance, false}};
    ASSERT_EQ(Http::Manager::Servers().size(), withAsia.size());
    for (const auto& [title, asia] : withAsia) {
        const std::vector<Http::Server>& entries = Http::Manager::Servers().at(title);
        ASSERT_EQ(entries.size(), asia ? 3U : 2U) << engine::EnumName(title);
        EXPECT_EQ(entries[0].region, WorldRegion::Debug);
        EXPECT_EQ(entries[1].region, WorldRegion::Europe);
        EXPECT_EQ(entries[0].Url(), "http://");
        EXPECT_EQ(entries[1].Url(), "https://");
        EXPECT_EQ(entries[0].photonPostfix + entries[1].photonPostfix, "de");
        if (asia) {
            EXPECT_EQ(entries[2].region, WorldRegion::Asia);
            EXPECT_EQ(entries[2].photonPostfix, "a");
        }
        EXPECT_EQ(Http::Manager::GetServer(title, WorldRegion::Asia).has_value(), asia);
    }
    EXPECT_TRUE(Http::Manager::GetAvailableServers().empty()) << "no region has an address yet";
    // Set in a different order than the table's, to show that the list follows the table: Europe
    // comes before Asia, and the debug entry stays out although it has an address.
    Http::Manager::SetRegionAddress(WorldRegion::Asia, "http://asia.test");
    Http::Manager::SetRegionAddress(WorldRegion::Debug, "http://debug.test");
    Http::Manager::SetRegionAddress(WorldRegion::Europe, "http://europe.test");
    const std::vector<Http::Server> available = Http::Manager::GetAvailableServers();
    ASSERT_EQ(available.size(), 2U);
    EXPECT_EQ(available[0].region, WorldRegion::Europe);
    EXPECT_EQ(available[1].region, WorldRegion::Asia);
    // This test runs without the fixture, so nothing else would clear the three addresses.
    Http::Manager::ResetForTests();
}

TEST_F(HttpTest, ARegionsAddressComesFromTheProgramAndChoosingTheRegionSendsThere) {
    Http::Manager::SetRegionAddress(WorldRegion::Asia, server.Url());
    const std::vector<Http::Server> asiaOnly = Http::Manager::GetAvailableServers();
    ASSERT_EQ(asiaOnly.size(), 1U) << "a region without an address is not offered";
    EXPECT_EQ(asiaOnly[0].region, WorldRegion::Asia);
    Http::Manager::SetRegionAddress(WorldRegion::Europe, "elsewhere.test");
    const std::vector<Http::Server> available = Http::Manager::GetAvailableServers();
    ASSERT_EQ(available.size(), 2U);
    EXPECT_EQ(available[0].Url(), "https://elsewhere.test") << "a bare host keeps the table's protocol";
    EXPECT_EQ(available[1].Url(), server.Url());
    EXPECT_EQ(Http::Manager::GetServer(Interface::DeepReign, WorldRegion::Debug)->Url(), "http://");
    EXPECT_EQ(Http::Manager::Servers().at(Interface::DeepReign)[2].Url(), "https://")
        << "the table keeps no host";

    Http::Manager::SetRegion(WorldRegion::Asia);
    EXPECT_EQ(Http::Manager::CurrentServer(), server.Url());
    EXPECT_EQ(Http::Manager::PhotonPostfix(), "a");
    // The fixture had already pointed the manager at this server, but SetRegion has since replaced
    // that address with the region's own.
    Finish(Send("/options/load"));
    EXPECT_EQ(server.Server()->Received().size(), 1U);
}

// Tells two cases apart. Asia has an entry but no address, so its protocol and suffix are still
// taken over; region 7 has no entry, and the protocol, host and suffix are all emptied.
TEST_F(HttpTest, ARegionWithoutAnEntryLeavesNoAddressAndRequestsAreRefusedUnsent) {
    Http::Manager::SetRegion(WorldRegion::Asia);
    EXPECT_EQ(Http::Manager::Protocol(), "https");
    EXPECT_EQ(Http::Manager::PhotonPostfix(), "a");

    Http::Manager::SetRegion(static_cast<WorldRegion>(7));
    EXPECT_TRUE(LogContains(LogType::Error, "GetServer(). Cant get server with region 7"));
    EXPECT_TRUE(LogContains(LogType::Error, "GetPhotonPostfix(). Cant get server with region 7"));
    // Only the separator is left when both the protocol and the host are empty.
    EXPECT_EQ(Http::Manager::CurrentServer(), "://");
    EXPECT_EQ(Http::Manager::PhotonPostfix(), "");

    auto outcome = Send("/options/load");
    EXPECT_EQ(outcome->Calls(), 0) << "not inside the call that started it";
    Finish(outcome);
    EXPECT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->response().ServerError(), Error::InternalServerError);
    EXPECT_TRUE(outcome->response().IsNetworkError());
    EXPECT_TRUE(
        LogContains(LogType::Error, "Cant get server with region 7: request for :///options/load not sent"));
    // Opening a page depends on the chosen address as well, so without one nothing is handed to
    // the browser.
    Http::Manager::OpenURL(Http::Manager::ROUTE_SUPPORT);
    EXPECT_TRUE(engine::Application::OpenedURLs().empty());
    EXPECT_EQ(Http::Manager::RequestNum(), 0);
    EXPECT_TRUE(server.Server()->Received().empty());

    // Giving an address is enough to send again; the region need not be changed back.
    Http::Manager::SetCurrentServer(server.Url());
    Finish(Send("/options/load"));
    EXPECT_EQ(server.Server()->Received().size(), 1U) << "an address given again is used";
}

// Runs the account calls one after another, because the login needs the password mailed by the
// registration and the received requests are later compared by position.
TEST_F(HttpTest, AccountCallsPostTheirFieldsAndTellTheirResult) {
    std::vector<std::pair<bool, Error>> results;
    const Http::ResultCallback keep = [&](bool isSuccess, Http::Response& response) {
        results.emplace_back(isSuccess, response.ServerError());
    };
    // Waits for the exact number of results, so a call is answered before the next one starts and
    // an unexpected extra result makes the wait fail.
    auto await = [&](std::size_t count) { ASSERT_TRUE(TickUntil([&] { return results.size() == count; })); };

    Http::Manager::Register("not an address", keep);
    await(1);
    Http::Manager::Register("wolf@example.org", keep);
    await(2);
    const std::optional<std::string> password = server.Server()->MailedPassword("wolf@example.org");
    ASSERT_TRUE(password);
    Http::Manager::Login("wolf@example.org", *password, keep);
    await(3);
    Http::Manager::RejectNickName(keep);
    await(4);
    Http::Manager::FuelForInvite(keep);
    await(5);
    EXPECT_EQ(results, (std::vector<std::pair<bool, Error>>{{false, Error::InternalInvalidParameters},
                                                            {true, Error::NoError},
                                                            {true, Error::NoError},
                                                            {true, Error::NoError},
                                                            {false, Error::InternalInvalidParameters}}));

    // These two are under way together and may arrive in either order. That is why the paths are
    // compared only for the first five requests and these add just to the total of seven.
    int rated = 0;
    Http::Manager::RateThisGame([&](Http::Response&) { ++rated; });
    Http::Manager::RateThisGameCancel([&](Http::Response&) { ++rated; });
    ASSERT_TRUE(TickUntil([&] { return rated == 2; }));

    const std::vector<gameserver::ReceivedRequest> received = server.Server()->Received();
    ASSERT_EQ(received.size(), 7U);
    const char* paths[] = {"/player/registration/register", "/player/registration/register", "/player/login",
                           "/player/rejectNickName", "/shop/fuelForInvite"};
    for (std::size_t i = 0; i < std::size(paths); ++i)
        EXPECT_EQ(received[i].path, paths[i]);
    EXPECT_TRUE(received[1].body.starts_with("email=wolf%40example.org&application=")) << received[1].body;
    // The password is put in unescaped, which works as long as the server mails characters that
    // form encoding leaves as they are.
    EXPECT_TRUE(
        received[2].body.starts_with("email=wolf%40example.org&password=" + *password + "&application="));
    EXPECT_TRUE(received[3].body.starts_with("application=")) << "no fields of its own";
    EXPECT_EQ(log.Text().find(*password), std::string::npos);
}

// Opens the same page without and with a session. The browser needs the real token in the address
// while the log may show only the mask, so the two lists are compared side by side.
TEST_F(HttpTest, AServerPageOpensWithTheSessionTokenInItsAddressAndMaskedInTheLog) {
    const std::string page = server.Url() + "/public/profile/feedback?token=";
    Http::Manager::OpenURL(Http::Manager::ROUTE_SUPPORT);
    Http::Manager::SetSessionToken("session-secret");
    Http::Manager::OpenURL(Http::Manager::ROUTE_SUPPORT);
    EXPECT_EQ(engine::Application::OpenedURLs(), (std::vector<std::string>{page, page + "session-secret"}));
    std::vector<std::string> opened;
    for (const engine::testing::LogCapture::Line& line : log.Lines()) {
        // Keeps the text from this phrase on, so whatever the logger puts in front of a message
        // does not matter to the comparison.
        const std::size_t at = line.message.find("Opening URL: ");
        if (line.type == LogType::Log && at != std::string::npos)
            opened.push_back(line.message.substr(at));
    }
    // An empty token is logged as empty and not as a mask, so the log shows whether the page was
    // opened with a session.
    EXPECT_EQ(opened, (std::vector<std::string>{"Opening URL: " + page, "Opening URL: " + page + "***"}));
    EXPECT_EQ(log.Text().find("session-secret"), std::string::npos);
}

}  // namespace
