/*
 * Exercises the scripted social libraries: VkAndroid, OkSdk, FacebookSdk and PageScript. A test
 * sets a script or account, makes the call, lets time pass and then looks at what the callbacks
 * stored. VkAndroid reports on a thread of its own, so its tests block in WaitForReports; the
 * other three answer as the TestEngine ticks, so their tests count frames. Optionals tell an
 * answer that has not come from a negative one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/sdk/FacebookSdk.h"
#include "engine/sdk/OkSdk.h"
#include "engine/sdk/PageScript.h"
#include "engine/sdk/VkAndroid.h"
#include "engine/testing/TestEngine.h"

namespace engine::sdk {
namespace {

using namespace std::chrono_literals;

// Records what the layer reported and on which thread.
struct Reports : VkAndroid::Listener, VkAndroid::RequestListener, VkAndroid::ShareDialogListener {
    // The text and its thread id are added under one lock, so equal indexes in the two lists
    // belong to the same report.
    void Note(std::string what) {
        std::lock_guard lock(mutex);
        lines.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }
    void onReceiveNewToken(const VkAndroid::AccessToken& token) override { Note("token " + token.accessToken); }
    void onAccessDenied(const VkAndroid::Error& error) override { Note("denied " + std::to_string(error.errorCode)); }
    void onComplete(const std::string& response) override { Note("complete " + response); }
    void onError(int code) override { Note("error " + std::to_string(code)); }
    void attemptFailed(const std::string& method, int attempt, int total) override {
        Note("attempt " + method + " " + std::to_string(attempt) + "/" + std::to_string(total));
    }
    void onVkShareComplete(int postId) override { Note("shared " + std::to_string(postId)); }
    void onVkShareCancel() override { Note("share cancelled"); }

    // Guards the lists while reports arrive. The tests read the lists without it, but only once
    // WaitForReports has returned true.
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::thread::id> threads;
};

TEST(VkAndroidTest, ReportsOnAThreadOfItsOwnAfterTheScriptedDelay) {
    VkAndroid::initialize("5551");
    EXPECT_TRUE(VkAndroid::isInitialized());
    EXPECT_FALSE(VkAndroid::isLoggedIn());
    EXPECT_FALSE(VkAndroid::getAccessToken());

    VkAndroid::SetLoginScript({.grants = true, .account = {"tok-1001", "1001"}, .delay = 50ms});
    const auto reports = std::make_shared<Reports>();
    const auto start = std::chrono::steady_clock::now();
    VkAndroid::login(reports, {"notifications", "friends"});
    // The 50 ms delay leaves room for this check: the login has been asked for but has not taken
    // effect.
    EXPECT_FALSE(VkAndroid::isLoggedIn()) << "the login ends on the layer's thread, later";
    ASSERT_TRUE(VkAndroid::WaitForReports());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    ASSERT_EQ(reports->lines, std::vector<std::string>{"token tok-1001"});
    // The callback's thread differs from the test's, so a real listener has to be ready to be
    // called off the main thread.
    EXPECT_NE(reports->threads[0], std::this_thread::get_id());
    EXPECT_TRUE(VkAndroid::isLoggedIn());
    EXPECT_EQ(VkAndroid::getUid(), "1001");
    EXPECT_EQ(VkAndroid::getAccessToken()->accessToken, "tok-1001");

    VkAndroid::logout();
    EXPECT_FALSE(VkAndroid::isLoggedIn());
    VkAndroid::SetLoginScript({.grants = false});
    VkAndroid::login(reports, {});
    ASSERT_TRUE(VkAndroid::WaitForReports());
    // The same listener served the first login too, so only its last line belongs to this refusal.
    EXPECT_EQ(reports->lines.back(), "denied 5");
    EXPECT_FALSE(VkAndroid::isLoggedIn());

    const std::vector<VkAndroid::Call> calls = VkAndroid::Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].className, VkAndroid::wrapperClass);
    EXPECT_EQ(calls[0].method, "initialize");
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"5551"});
}

TEST(VkAndroidTest, RequestsAndSharesEndAsScripted) {
    struct Case {
        const char* what;
        VkAndroid::RequestScript script;
        std::vector<std::string> lines;
    };
    // An attempt is reported only when it fails, counted from 1 out of 5. Two failures give 1/5
    // and 2/5 and then the completion; five failures use up the attempts and nothing follows them.
    // A refusal by code gives one error and no attempt lines.
    const std::vector<Case> cases{
        {"completes", {}, {R"(complete {"response":1})"}},
        {"fails twice, then completes", {.failedAttempts = 2, .response = "{}"},
         {"attempt apps.sendRequest 1/5", "attempt apps.sendRequest 2/5", "complete {}"}},
        {"every attempt fails", {.failedAttempts = 5},
         {"attempt apps.sendRequest 1/5", "attempt apps.sendRequest 2/5", "attempt apps.sendRequest 3/5",
          "attempt apps.sendRequest 4/5", "attempt apps.sendRequest 5/5"}},
        {"VK refuses", {.errorCode = 15}, {"error 15"}},
    };
    for (const Case& c : cases) {
        VkAndroid::SetRequestScript(c.script);
        const auto reports = std::make_shared<Reports>();
        VkAndroid::executeRequestWithListener({"apps.sendRequest", {{"user_id", "1003"}, {"type", "invite"}}}, reports);
        ASSERT_TRUE(VkAndroid::WaitForReports()) << c.what;
        EXPECT_EQ(reports->lines, c.lines) << c.what;
    }
    // The parameters were given as user_id, then type, but are recorded sorted by name, each
    // joined as name=value after the method.
    EXPECT_EQ(VkAndroid::Calls().back().arguments,
              (std::vector<std::string>{"apps.sendRequest", "type=invite", "user_id=1003"}));

    const auto reports = std::make_shared<Reports>();
    VkAndroid::ShowShareDialog("text", "", "photo-1", "Deep", "link", reports);
    // The script is changed between two dialogs that may both still be under way, so each has to
    // keep the script it was opened with.
    VkAndroid::SetShareScript({.posts = false});
    VkAndroid::ShowShareDialog("text", "", "photo-1", "Deep", "link", reports);
    ASSERT_TRUE(VkAndroid::WaitForReports());
    EXPECT_EQ(reports->lines.size(), 2u);
    // The cancellation is searched for anywhere in the list, so the test does not depend on which
    // dialog reports first.
    EXPECT_NE(std::find(reports->lines.begin(), reports->lines.end(), "share cancelled"), reports->lines.end());
}

TEST(VkAndroidTest, ADelayIsBoundedAndAStoredLoginIsThereAtStart) {
    VkAndroid::SetStoredLogin({"tok-stored", "1002"});
    EXPECT_TRUE(VkAndroid::isLoggedIn());
    EXPECT_EQ(VkAndroid::getUid(), "1002");
    VkAndroid::SetShareScript({.delay = std::chrono::hours(1)});
    VkAndroid::ShowShareDialog("", "", "", "", "", std::make_shared<Reports>());
    // False means that the 10 ms ran out with the report still to come.
    EXPECT_FALSE(VkAndroid::WaitForReports(10ms));
    // The two seconds beyond the bound allow for scheduling, while an uncut hour would still fail.
    EXPECT_TRUE(VkAndroid::WaitForReports(VkAndroid::maxDelay + 2s)) << "an hour is cut to the bound";
}

TEST(OkSdkTest, AnswersOnTheMainThreadAfterTheScriptedFrames) {
    testing::TestEngine engine;
    OkSdk::SetScript({.delayFrames = 3});
    std::optional<bool> initialised;
    OkSdk::Init([&](bool ok) { initialised = ok; });
    // Two of the three frames pass without an answer; the next single tick brings it.
    engine.Tick(2);
    EXPECT_FALSE(initialised);
    engine.Tick();
    EXPECT_EQ(initialised, true);

    // Without an account the person cannot log in; with no service, REST calls fail as a lost connection.
    std::optional<bool> authorised;
    OkSdk::Auth([&](bool ok) { authorised = ok; });
    engine.Tick(3);
    EXPECT_EQ(authorised, false);
    OkSdk::SetAccount({.uid = "5001", .accessToken = "t", .refreshToken = "r", .expiresAt = 100, .refreshExpiresAt = 200});
    OkSdk::Auth([&](bool ok) { authorised = ok; });
    // The variable still holds false from the attempt without an account, so true can only come
    // from this second login.
    engine.Tick(3);
    EXPECT_EQ(authorised, true);
    EXPECT_TRUE(OkSdk::IsLoggedIn());
    EXPECT_EQ(OkSdk::AccessTokenExpiresAt(), 100);
    EXPECT_TRUE(OkSdk::IsRefreshTokenValid(199));
    // The expiry moment itself is already too late: with 200 as the end, 199 is valid and 200 is
    // not.
    EXPECT_FALSE(OkSdk::IsRefreshTokenValid(200));
    std::optional<OkSdk::Response> response;
    OkSdk::APIGet("friends.get", [&](const OkSdk::Response& r) { response = r; });
    engine.Tick(3);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error.empty());

    // This replaces the whole script, so the delay of three frames is gone and one tick is enough
    // below.
    OkSdk::SetScript({.initSucceeds = false, .dialogsSend = false});
    OkSdk::Init([&](bool ok) { initialised = ok; });
    bool closed = false;
    // The first callback would report a sent invitation, the second that the dialog closed. With
    // sending switched off only the second may run, so the first fails the test if it is reached.
    OkSdk::OpenInvite([](bool) { ADD_FAILURE() << "a closed dialog sends nothing"; }, [&] { closed = true; }, "hi", {});
    engine.Tick();
    EXPECT_EQ(initialised, false);
    EXPECT_TRUE(closed);
}

TEST(FacebookSdkTest, LoginGrantsOnlyWhatWasAskedAndTheDialogsAnswerAsScripted) {
    testing::TestEngine engine;
    bool ready = false;
    FacebookSdk::Init([&] { ready = true; });
    engine.Tick();
    ASSERT_TRUE(ready);
    // The account could grant three permissions, but the login below asks for two, and
    // user_friends must not slip into the token.
    FacebookSdk::SetAccount({"9001", "fb-token", {"public_profile", "email", "user_friends"}});
    std::optional<FacebookSdk::LoginResult> login;
    FacebookSdk::LogInWithReadPermissions({"public_profile", "email"}, [&](const auto& r) { login = r; });
    engine.Tick();
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->cancelled);
    EXPECT_EQ(FacebookSdk::CurrentAccessToken()->permissions, (std::vector<std::string>{"public_profile", "email"}));

    std::optional<FacebookSdk::AppRequestResult> request;
    FacebookSdk::AppRequest("join me", [&](const auto& r) { request = r; });
    std::optional<FacebookSdk::ShareResult> share;
    // Set after the app request was made and before the share, so it scripts the share's outcome
    // as cancelled.
    FacebookSdk::SetScript({.share = {true, "cancelled", {}}});
    FacebookSdk::FeedShare("https://x/1", [&](const auto& r) { share = r; });
    engine.Tick();
    ASSERT_TRUE(request && share);
    EXPECT_NE(request->rawResult.find("\"to\""), std::string::npos);
    EXPECT_TRUE(share->cancelled);

    FacebookSdk::SetScript({.loginGrants = false});
    FacebookSdk::LogOut();
    FacebookSdk::LogInWithReadPermissions({"public_profile"}, [&](const auto& r) { login = r; });
    engine.Tick();
    // The optional still holds the earlier successful login, so a cancelled result shows that the
    // callback ran again.
    EXPECT_TRUE(login->cancelled);
    EXPECT_FALSE(FacebookSdk::IsLoggedIn());
}

TEST(PageScriptTest, AnswersCallsToTheCallbackRegistryAsScripted) {
    testing::TestEngine engine;
    std::vector<std::string> messages;
    PageScript::SetReceiver([&](const std::string& target, const std::string& operation, const std::string& text) {
        messages.push_back(target + "." + operation + " " + text);
    });
    PageScript::SetAnswer("getProfile", {.object = R"({"uid":"7"})", .delayFrames = 2});
    PageScript::SetAnswer("showInvite", {});
    PageScript::SetAnswer("neverAnswers", {.silent = true});
    PageScript::CallFunction("getProfile", "{}", 4);
    PageScript::CallFunction("showInvite", "{}", 5);
    PageScript::CallFunction("neverAnswers", "{}", 6);
    // Without an id there is no callback to answer, though the call is still recorded.
    PageScript::CallFunction("getProfile", "{}");
    engine.Tick();
    // Call 5 has no delay and so overtakes call 4, which was made first but waits two frames. Its
    // answer has no object because none was scripted.
    EXPECT_EQ(messages, std::vector<std::string>{R"(CallbackPool.callbackHandler {"id":5})"});
    engine.Tick();
    EXPECT_EQ(messages.back(), R"(CallbackPool.callbackHandler {"id":4,"object":{"uid":"7"}})");
    engine.Tick(5);
    EXPECT_EQ(messages.size(), 2u) << "a silent page and a call without a callback answer nothing";
    // All four calls are recorded, including the two that get no answer.
    EXPECT_EQ(PageScript::Calls().size(), 4u);

    PageScript::Send("VkWeb", "FriendInviteCallback", "");
    // One byte over the limit is enough to have the message dropped; only the small one before it
    // arrives, making three in all.
    PageScript::Send("VkWeb", "Oversize", std::string(PageScript::maxMessageBytes + 1, 'x'));
    engine.Tick();
    EXPECT_EQ(messages.back(), "VkWeb.FriendInviteCallback ");
    EXPECT_EQ(messages.size(), 3u);

    PageScript::SetLaunchParameters({{"viewer_id", "1001"}});
    EXPECT_EQ(PageScript::LaunchParameter("viewer_id"), "1001");
    EXPECT_FALSE(PageScript::LaunchParameter("api_id"));
}

}  // namespace
}  // namespace engine::sdk
