/*
 * Runs WebRequest against real sockets on the loopback interface, with transfers on the engine's
 * worker thread and the checks on the test's own thread. LoopbackServer answers ordinary requests
 * from threads of its own, while RawHttpPeer plays the peers that stay silent or send too much. A
 * typical test registers a handler, sends a request, ticks the engine through TickUntil until the
 * operation is done, and then reads the request. Handlers write into the test's locals from a
 * server thread, so those locals are read after completion. Tests that need a transfer still in
 * flight hold its handler at the server's gate.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/web/WWWForm.h"
#include "engine/web/WebRequest.h"
#include "engine/testing/RawHttpPeer.h"

namespace {

using engine::web::WebRequest;
using engine::web::WWWForm;
using Result = WebRequest::Result;

// A real HTTP server on a free loopback port. Handlers may wait at the gate until the test opens it.
class LoopbackServer {
public:
    LoopbackServer() {
        // Each connection serves one request and is then closed, so no idle kept-alive connection
        // is left for the stop to wait on.
        server.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is known and Url() is usable as soon
        // as the constructor returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop that comes before the accept loop runs is lost, and the loop would never end.
        for (int i = 0; i < 10'000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The gate opens first because a handler still waiting there would hold up the join. This also
    // lets a test end with its handler blocked, as the timeout test does.
    ~LoopbackServer() {
        OpenGate();
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Called on a server thread. The predicate lets a handler through at once when the gate was
    // opened before it arrived, and sends it back to waiting after a spurious wakeup.
    void WaitAtGate() {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
    // Nothing closes the gate again, so a second call changes nothing and the destructor can call
    // this after a test already did.
    void OpenGate() {
        std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
};

// Frames until the condition holds; the worker thread needs real time, which frames do not measure.
template <class Done>
bool TickUntil(engine::testing::TestEngine& t, Done done) {
    // The bound turns a transfer that never ends into a failed assertion instead of a hung run.
    // The condition is evaluated again and again, so it must have no side effects.
    for (long i = 0; i < 5'000'000 && !done(); ++i) {
        t.Tick();
        std::this_thread::yield();
    }
    // Asked once more because the loop may have run out on the very tick that fulfilled the
    // condition.
    return done();
}

// A loopback port nobody listens on: the system hands one out and it is closed again at once.
int UnusedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address leaves sin_port at 0, which asks the system for a free port; getsockname
    // then reads back the one it chose.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    // sin_port is in network byte order, while callers put the number into a URL.
    return ntohs(address.sin_port);
}

// Header lines of at least `bytes` in all.
std::string ManyHeaders(std::size_t bytes) {
    // The first line is 107 bytes: 5 for "X-0: ", 100 for the value, 2 for the line break. Asked
    // for 250 bytes, the loop goes on at 214 and stops after the third line at 321. The result is
    // strictly longer than asked and holds no blank line, so it does not end a header block.
    std::string headers;
    for (std::size_t i = 0; headers.size() <= bytes; ++i)
        headers += "X-" + std::to_string(i) + ": " + std::string(100, 'v') + "\r\n";
    return headers;
}

class WebRequestTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the engine ends, and its web worker is joined,
    // before the server shuts down.
    LoopbackServer http;
    engine::testing::TestEngine t;
};

TEST_F(WebRequestTest, GetDeliversStatusHeadersAndBytesOnTheMainThread) {
    http.server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
        // The value makes a round trip: "42" coming back in X-Echo shows both that the request
        // header was sent and that the response header was parsed.
        res.set_header("X-Echo", req.get_header_value("X-Probe"));
        // The explicit length keeps the zero byte and what follows it; taken as a C string, the
        // body would end after "hi".
        res.set_content(std::string("hi\0there", 8), "application/octet-stream");
    });
    auto request = WebRequest::Get(http.Url("/hello"));
    ASSERT_TRUE(request->SetRequestHeader("X-Probe", "42"));
    int calls = 0;
    std::thread::id handlerThread;
    auto operation = request->SendWebRequest(nullptr, [&](WebRequest& done) {
        ++calls;
        handlerThread = std::this_thread::get_id();
        EXPECT_EQ(&done, request.get());
    });
    EXPECT_FALSE(request->isDone()) << "results arrive during a frame, never inside the send";

    ASSERT_TRUE(TickUntil(t, [&] { return operation->isDone(); }));
    EXPECT_EQ(calls, 1);
    // The handler has to run on the thread that ticks the engine, not on the worker that moved the
    // bytes.
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->error(), "");
    // Asked for in lower case although the server set "X-Echo", to cover the case-insensitive
    // lookup.
    EXPECT_EQ(request->GetResponseHeader("x-echo"), "42");
    EXPECT_EQ(request->GetResponseHeader("Content-Type"), "application/octet-stream");
    EXPECT_EQ(request->text(), std::string("hi\0there", 8));
    EXPECT_EQ(request->data().size(), 8u);
}

TEST_F(WebRequestTest, PostSendsTheFieldsInOrderUrlEncoded) {
    std::string body, contentType, decoded;
    http.server.Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        contentType = req.get_header_value("Content-Type");
        decoded = req.get_param_value("a");
        res.set_content("ok", "text/plain");
    });
    WWWForm form;
    // "b" goes in before "a", so a form that sorted its fields would fail the check of the body.
    form.AddField("b", "2");
    // The space becomes "+"; "&" and "=" become %26 and %3D, so they cannot be taken for
    // separators between fields; the two UTF-8 bytes of the last letter become %C3%A9.
    form.AddField("a", "x y&z=\xC3\xA9");
    form.AddField("n", 7);
    auto request = WebRequest::Post(http.Url("/form"), form);
    auto operation = request->SendWebRequest();
    ASSERT_TRUE(TickUntil(t, [&] { return operation->isDone(); }));

    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(body, "b=2&a=x+y%26z%3D%C3%A9&n=7");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(decoded, "x y&z=\xC3\xA9") << "a real decoder reads back what was put in";
    EXPECT_EQ(request->text(), "ok");
}

// Escaping works byte by byte, so a single letter of two UTF-8 bytes, "\xD0\x94", gives two
// escapes, "%D0%94".
TEST(WWWForm, EscapesAllButUnreservedCharacters) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"}, {"a b", "a+b"},         {"+&=%/?#", "%2B%26%3D%25%2F%3F%23"},
        {"\r\n", "%0D%0A"},           {"\xD0\x94", "%D0%94"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WWWForm::Escape(c.text), c.escaped) << c.text;

    // A form without fields is a valid, empty body, with no stray "&" or "=".
    WWWForm empty;
    EXPECT_EQ(empty.Encode(), "");
}

// A 404 is still an answer, so its status and body are kept and the status line becomes the error.
// A refused connection brings no answer, which leaves the code at 0 and the body empty.
TEST_F(WebRequestTest, FailuresAreReportedByKind) {
    http.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    // Connecting to a port without a listener is refused at once, so this case does not have to
    // run into the connect timeout.
    const int closedPort = UnusedPort();
    const struct {
        std::string url;
        Result result;
        long code;
        std::string error;
        std::string body;
    } cases[] = {
        {http.Url("/missing"), Result::ProtocolError, 404, "HTTP/1.1 404 Not Found", "no such page"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", Result::ConnectionError, 0,
         "Cannot connect to destination host", ""},
    };
    for (const auto& c : cases) {
        auto request = WebRequest::Get(c.url);
        auto operation = request->SendWebRequest();
        ASSERT_TRUE(TickUntil(t, [&] { return operation->isDone(); })) << c.url;
        EXPECT_EQ(request->result(), c.result) << c.url;
        EXPECT_EQ(request->responseCode(), c.code) << c.url;
        EXPECT_EQ(request->error(), c.error) << c.url;
        EXPECT_EQ(request->text(), c.body) << c.url;
    }
}

// The transport allows libcurl only http and https, so a file address fails before anything is
// read.
TEST_F(WebRequestTest, AddressesOutsideHttpReachNothing) {
    auto request = WebRequest::Get("file:///etc/hostname");
    auto operation = request->SendWebRequest();
    ASSERT_TRUE(TickUntil(t, [&] { return operation->isDone(); }));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    // The wording comes from libcurl here, so the test asks only that there is some.
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, TimeoutEndsAStalledTransfer) {
    http.server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
        // The gate stays shut for the whole test, so the one-second limit is what ends the
        // transfer. The server's destructor releases the handler afterwards.
        http.WaitAtGate();
        res.set_content("late", "text/plain");
    });
    auto request = WebRequest::Get(http.Url("/stall"));
    request->SetTimeout(1);
    auto operation = request->SendWebRequest();
    ASSERT_TRUE(TickUntil(t, [&] { return operation->isDone(); }));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->error(), "Request timeout");
}

// Uses neither the fixture's engine nor its server: the requests are created and inspected but not
// sent, so nothing contacts the address.
TEST(WebRequestLimits, NewRequestsTakeTheClientsLimitsAndEveryLimitHasAnEnd) {
    const std::string url = "http://127.0.0.1:1/";
    auto request = WebRequest::Get(url);
    EXPECT_EQ(request->timeout(), WebRequest::defaultTimeoutSeconds);
    EXPECT_EQ(request->connectTimeout(), WebRequest::defaultConnectTimeoutSeconds);
    EXPECT_EQ(request->maxResponseBytes(), WebRequest::defaultMaxResponseBytes);
    EXPECT_EQ(request->redirectLimit(), 32);
    // Values out of range are raised to the smallest allowed one: 0 and -5 seconds become 1, 0
    // bytes becomes 1, and -1 redirects becomes 0, which follows none.
    request->SetTimeout(0);
    request->SetConnectTimeout(-5);
    request->SetMaxResponseBytes(0);
    request->SetRedirectLimit(-1);
    EXPECT_EQ(request->timeout(), 1) << "no transfer waits without end";
    EXPECT_EQ(request->connectTimeout(), 1);
    EXPECT_EQ(request->maxResponseBytes(), 1u);
    EXPECT_EQ(request->redirectLimit(), 0);

    // The defaults are clamped like the setters, so the timeout of 0 given here reaches the new
    // request as 1.
    WebRequest::SetDefaultLimits({.connectTimeoutSeconds = 3, .timeoutSeconds = 0, .maxResponseBytes = 4096});
    auto later = WebRequest::Post(url, WWWForm());
    EXPECT_EQ(later->connectTimeout(), 3);
    EXPECT_EQ(later->timeout(), 1);
    EXPECT_EQ(later->maxResponseBytes(), 4096u);
    EXPECT_EQ(request->maxResponseBytes(), 1u) << "a request made earlier keeps its own";
}

TEST_F(WebRequestTest, ARequestToAPeerThatNeverAnswersEndsAtItsTimeLimit) {
    engine::testing::RawHttpPeer silent(engine::testing::RawHttpPeer::Script::Silent);
    // Members left out of the initializer keep their own defaults, so the response cap stays at 16
    // MiB while both time limits drop to one second.
    WebRequest::SetDefaultLimits({.connectTimeoutSeconds = 1, .timeoutSeconds = 1});
    auto request = WebRequest::Post(silent.Url("/save"), WWWForm());
    auto operation = request->SendWebRequest();
    ASSERT_TRUE(TickUntil(t, [&] { return operation->isDone(); }));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->error(), "Request timeout");
    // The error text alone would not show that the socket was released, so the peer itself has to
    // see the close.
    EXPECT_TRUE(silent.WaitForClose(5)) << "the connection is not left open";
}

TEST_F(WebRequestTest, AResponseBeyondTheCapIsCutOffAndKeepsNoBody) {
    using engine::testing::RawHttpPeer;
    // 256 << 10 is 262144, so the error expected below reads "Response larger than 262144 bytes".
    const std::size_t cap = 256 << 10;
    WebRequest::SetDefaultLimits({.maxResponseBytes = cap});
    // Each case meets the cap in a different place. The chunked body announces no length and is
    // counted as it arrives; the second reply announces 524288 bytes but carries 1000, so the
    // announcement alone must end it; the third passes the cap before its header block is
    // complete.
    const struct {
        const char* name;
        RawHttpPeer::Script script;
        std::string reply;
    } cases[] = {
        {"a body without end", RawHttpPeer::Script::Endless,
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"},
        {"a length announced beyond the cap", RawHttpPeer::Script::Reply,
         "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(2 * cap) + "\r\n\r\n" +
             std::string(1000, 'x')},
        {"headers beyond the cap", RawHttpPeer::Script::Reply, "HTTP/1.1 200 OK\r\n" + ManyHeaders(cap)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawHttpPeer peer(c.script, c.reply);
        auto request = WebRequest::Get(peer.Url("/big"));
        auto operation = request->SendWebRequest();
        ASSERT_TRUE(TickUntil(t, [&] { return operation->isDone(); }));
        EXPECT_EQ(request->result(), Result::ConnectionError);
        EXPECT_EQ(request->error(), "Response larger than " + std::to_string(cap) + " bytes");
        EXPECT_EQ(request->text(), "");
        EXPECT_TRUE(peer.WaitForClose(5)) << "the transfer is cut off, not left downloading";
    }

    // The counterpart: 131072 bytes, half the cap, must arrive whole under the same default
    // limits.
    http.server.Get("/fits", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(cap / 2, 'f'), "text/plain");
    });
    auto fits = WebRequest::Get(http.Url("/fits"));
    auto operation = fits->SendWebRequest();
    ASSERT_TRUE(TickUntil(t, [&] { return operation->isDone(); }));
    EXPECT_EQ(fits->result(), Result::Success);
    EXPECT_EQ(fits->text().size(), cap / 2);
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyWithinTheLimit) {
    int arrived = 0;
    std::string formSeen;
    http.server.Post("/from", [&](const httplib::Request&, httplib::Response& res) {
        // Status 307 makes the client repeat the same method and body at the new address, so
        // following it sends the form a second time.
        res.status = 307;
        res.set_header("Location", http.Url("/to"));
    });
    http.server.Post("/to", [&](const httplib::Request& req, httplib::Response& res) {
        ++arrived;
        formSeen = req.body;
        res.set_content("moved here", "text/plain");
    });
    WWWForm form;
    form.AddField("token", "secret");
    const struct {
        int limit;
        Result result;
        std::string error;
        int arrived;
    } cases[] = {
        {32, Result::Success, "", 1},
        {0, Result::ProtocolError, "Redirect limit exceeded", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        // Both cases share the locals the handlers write. Without the reset, the arrival counted
        // in the first case would make the second look as if its redirect had been followed.
        arrived = 0;
        formSeen.clear();
        auto request = WebRequest::Post(http.Url("/from"), form);
        request->SetRedirectLimit(c.limit);
        auto operation = request->SendWebRequest();
        ASSERT_TRUE(TickUntil(t, [&] { return operation->isDone(); }));
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(arrived, c.arrived);
        // With a limit of 0 the form must not reach the second address at all, so its body stays
        // empty there.
        EXPECT_EQ(formSeen, c.arrived ? "token=secret" : "");
    }
}

TEST_F(WebRequestTest, AbortClosesTheConnectionAndCompletesOnceAsAborted) {
    engine::testing::RawHttpPeer silent(engine::testing::RawHttpPeer::Script::Silent);
    t.SetAnswerSeconds(0);
    auto request = WebRequest::Get(silent.Url("/slow"));
    // An abort before the send leaves no mark on the request: it still goes out below and reaches
    // the peer.
    request->Abort();
    int calls = 0;
    auto operation = request->SendWebRequest(nullptr, [&](WebRequest&) { ++calls; });
    // Waiting until the peer holds the request makes sure the abort meets an open connection, not
    // a transfer that has yet to begin.
    ASSERT_TRUE(TickUntil(t, [&] { return !silent.Requests().empty(); }));
    EXPECT_FALSE(operation->isDone());

    // Abort only queues the id for the worker; completion still arrives through a later frame, as
    // it does for other endings.
    request->Abort();
    t.SetAnswerSeconds(10);
    ASSERT_TRUE(TickUntil(t, [&] { return operation->isDone(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_TRUE(silent.WaitForClose(5)) << "the aborted transfer let go of its connection";
    // An abort after completion must not run the handler again, which the extra frames give it a
    // chance to do. The single connection shows that nothing was retried.
    request->Abort();
    t.Tick(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(silent.Connections(), 1);
}

TEST_F(WebRequestTest, MalformedHeadersAndLateChangesAreRefused) {
    std::string evil;
    int hits = 0;
    http.server.Get("/h", [&](const httplib::Request& req, httplib::Response& res) {
        ++hits;
        evil = req.get_header_value("X-Evil");
        res.set_content("", "text/plain");
    });
    engine::testing::LogCapture log;
    auto request = WebRequest::Get(http.Url("/h"));
    EXPECT_FALSE(request->SetRequestHeader("", "x"));
    EXPECT_FALSE(request->SetRequestHeader("A:B", "x"));
    // Taken as it is, the line break would end the X-A line and turn the rest, "X-Evil: 1", into a
    // header of its own.
    EXPECT_FALSE(request->SetRequestHeader("X-A", "1\r\nX-Evil: 1"));
    // The same attempt through the name, whose 10 characters include the line break.
    EXPECT_FALSE(request->SetRequestHeader(std::string("X-A\nX-Evil", 10), "1"));
    EXPECT_EQ(log.Errors(), 4);

    auto operation = request->SendWebRequest();
    // This call and the second send each log one error, which brings the count from 4 to 6.
    EXPECT_FALSE(request->SetRequestHeader("X-Late", "1"));
    EXPECT_EQ(request->SendWebRequest(), operation) << "a second send is the same transfer";
    EXPECT_EQ(log.Errors(), 6);
    ASSERT_TRUE(TickUntil(t, [&] { return operation->isDone(); }));
    // One hit shows that the refused second send did not put another request on the wire.
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(evil, "");
}

// Has no behaviour of its own; it gives the coroutine a component to run on.
class Host : public engine::Script {};

// The address is taken by value because the coroutine goes on after the call that created it has
// returned. `text` and `step` point at the caller's locals, which must live until the last step is
// written.
engine::Routine FetchText(std::string url, std::string* text, int* step) {
    auto request = WebRequest::Get(std::move(url));
    *step = 1;
    // The local `request` lives in the coroutine's frame across the yield, so its result can be
    // read after resuming.
    co_yield request->SendWebRequest();
    *step = 2;
    *text = request->text();
}

TEST_F(WebRequestTest, RoutineYieldingTheOperationResumesWithTheResult) {
    http.server.Get(
        "/r", [](const httplib::Request&, httplib::Response& res) { res.set_content("body", "text/plain"); });
    auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    std::string text;
    int step = 0;
    host->StartCoroutine(FetchText(http.Url("/r"), &text, &step));
    // StartCoroutine has already run the routine up to its first yield when it returns.
    EXPECT_EQ(step, 1);
    ASSERT_TRUE(TickUntil(t, [&] { return step == 2; }));
    EXPECT_EQ(text, "body");
}

TEST_F(WebRequestTest, HandlerOfADestroyedOwnerIsSkipped) {
    http.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        http.WaitAtGate();
        res.set_content("done", "text/plain");
    });
    auto* owner = engine::GameObject::Create("Owner");
    bool called = false;
    auto request = WebRequest::Get(http.Url("/slow"));
    auto operation = request->SendWebRequest(owner, [&](WebRequest&) { called = true; });
    // The gate is still shut, so the response cannot arrive before the destruction has had a frame
    // to take effect. Opening it earlier would let the handler race with the owner's end.
    engine::Object::Destroy(owner);
    t.SetAnswerSeconds(0);
    t.Tick();
    t.SetAnswerSeconds(10);
    http.OpenGate();
    // Skipping the handler does not cancel the transfer: the operation completes and the request
    // holds its body.
    ASSERT_TRUE(TickUntil(t, [&] { return operation->isDone(); }));
    EXPECT_FALSE(called);
    EXPECT_EQ(request->text(), "done");
}

TEST_F(WebRequestTest, DroppedRequestStillCompletesItsHandler) {
    http.server.Get(
        "/d", [](const httplib::Request&, httplib::Response& res) { res.set_content("kept", "text/plain"); });
    std::string text;
    // The pointer returned by Get is gone at the end of this statement. The transport's inFlight_
    // entry keeps the request alive until its handler has run.
    auto operation =
        WebRequest::Get(http.Url("/d"))->SendWebRequest(nullptr, [&](WebRequest& r) { text = r.text(); });
    ASSERT_TRUE(TickUntil(t, [&] { return operation->isDone(); }));
    EXPECT_EQ(text, "kept");
}

TEST(WebRequestShutdown, EngineEndingMidTransferDropsItAndTheNextEngineWorks) {
    LoopbackServer http;
    http.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        http.WaitAtGate();
        res.set_content("late", "text/plain");
    });
    http.server.Get("/fast", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("fast", "text/plain");
    });
    bool called = false;
    // Both outlive the first engine, so their state can be checked after it has ended.
    std::shared_ptr<WebRequest> request;
    std::shared_ptr<engine::AsyncOperation> operation;
    {
        engine::testing::TestEngine first;
        first.SetAnswerSeconds(0);
        request = WebRequest::Get(http.Url("/slow"));
        operation = request->SendWebRequest(nullptr, [&](WebRequest&) { called = true; });
        // The handler is held at the gate through these frames, so the transfer is unfinished when
        // the closing brace ends the engine.
        first.Tick(3);
    }
    // The server can answer only now, when the first engine's worker has already been joined.
    http.OpenGate();
    EXPECT_FALSE(called);
    EXPECT_FALSE(operation->isDone());
    EXPECT_FALSE(request->isDone());

    // The new engine needs a transport and worker of its own; being handed the ended one would
    // leave this transfer without anyone to run it.
    engine::testing::TestEngine second;
    auto next = WebRequest::Get(http.Url("/fast"));
    auto nextOperation = next->SendWebRequest();
    ASSERT_TRUE(TickUntil(second, [&] { return nextOperation->isDone(); }));
    EXPECT_EQ(next->text(), "fast");
    EXPECT_FALSE(called);
}

}  // namespace
