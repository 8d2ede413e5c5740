/*
 * Plays the social login, dialogs and Graph requests against one shared state. A call is first
 * recorded, then its outcome is worked out from the account, the token and the script, and the
 * callback gets it later. Only Graph requests with a usable host and path go out to the web; the
 * rest is answered locally.
 */
#include "engine/sdk/FacebookSdk.h"

#include <algorithm>

#include "engine/base/ClientState.h"
#include "engine/sdk/SocialHosts.h"
#include "engine/web/WWWForm.h"
#include "engine/web/WebRequest.h"

namespace engine::sdk {
namespace {

struct State {
    bool initialized = false;
    // Who could log in, as opposed to `token`, which is who is logged in now. Logging out clears
    // the token alone, so the same account can log in again.
    std::optional<FacebookSdk::AccessToken> account;
    std::optional<FacebookSdk::AccessToken> token;
    FacebookSdk::Script script;
    std::string appId = "0";
    std::vector<FacebookSdk::Call> calls;
};

State& Library() {
    return Live<State>();
}

void Record(std::string method, std::vector<std::string> arguments = {}) {
    Library().calls.push_back({std::move(method), std::move(arguments)});
}

// The delay is read when the answer is queued, so a script set afterwards does not move answers
// already waiting. The result travels by value, and an empty callback is allowed.
template <class Result>
void Answer(std::function<void(const Result&)> callback, Result result) {
    AfterFrames(Library().script.delayFrames, [callback = std::move(callback), result = std::move(result)] {
        if (callback)
            callback(result);
    });
}

}  // namespace

void FacebookSdk::Init(std::function<void()> onInitComplete) {
    Record("Init");
    AfterFrames(Library().script.delayFrames, [onInitComplete = std::move(onInitComplete)] {
        // Set before the callback runs, so a login made from inside it is already accepted.
        Library().initialized = true;
        if (onInitComplete)
            onInitComplete();
    });
}

bool FacebookSdk::IsInitialized() {
    return Library().initialized;
}

bool FacebookSdk::IsLoggedIn() {
    return Library().token.has_value();
}

void FacebookSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                           std::function<void(const LoginResult&)> callback) {
    Record("LogInWithReadPermissions", permissions);
    State& s = Library();
    // Before initialisation has completed, with a script that refuses, or without an account, the
    // login ends as cancelled and any earlier token stays as it was.
    if (!s.initialized || !s.script.loginGrants || !s.account) {
        Answer(std::move(callback), LoginResult{true, {}});
        return;
    }
    AccessToken granted = *s.account;
    // Works on a copy, so the account keeps its full list for later logins. An account with
    // "email" and "user_friends" asked for "email" and "user_photos" yields a token with "email"
    // only.
    std::erase_if(granted.permissions, [&permissions](const std::string& p) {
        return std::find(permissions.begin(), permissions.end(), p) == permissions.end();
    });
    s.token = std::move(granted);
    Answer(std::move(callback), LoginResult{});
}

void FacebookSdk::LogOut() {
    Record("LogOut");
    Library().token.reset();
}

std::optional<FacebookSdk::AccessToken> FacebookSdk::CurrentAccessToken() {
    return Library().token;
}

const std::string& FacebookSdk::AppId() {
    return Library().appId;
}

void FacebookSdk::API(const std::string& path, std::function<void(const GraphResult&)> callback) {
    Record("API", {path});
    const State& s = Library();
    // The emptiness test must precede front(), which is undefined on an empty string.
    if (SocialHosts::Service().empty() || path.empty() || path.front() != '/') {
        Answer(std::move(callback), GraphResult{"Cannot reach the Graph API", {}});
        return;
    }
    std::string url = SocialHosts::Graph() + path;
    // The token joins whatever query the path has: "/me" gets "?access_token=",
    // "/me?fields=first_name" gets "&access_token=". It is escaped so that its characters cannot
    // break the query.
    if (s.token)
        url += (path.find('?') == std::string::npos ? "?" : "&") + std::string("access_token=") +
               web::WWWForm::Escape(s.token->tokenString);
    auto request = web::WebRequest::Get(std::move(url));
    request->SendWebRequest(nullptr, [callback = std::move(callback)](web::WebRequest& done) {
        GraphResult result;
        // Graph's refusals come with a 400 and their reason in the body.
        if (done.result() == web::WebRequest::Result::Success)
            result.rawResult = done.text();
        else
            result.error = done.text().empty() ? done.error() : done.text();
        if (callback)
            callback(result);
    });
}

void FacebookSdk::AppRequest(const std::string& message, std::function<void(const AppRequestResult&)> callback) {
    Record("AppRequest", {message});
    Answer(std::move(callback), Library().script.appRequest);
}

void FacebookSdk::FeedShare(const std::string& link, std::function<void(const ShareResult&)> callback) {
    Record("FeedShare", {link});
    Answer(std::move(callback), Library().script.share);
}

void FacebookSdk::SetAppId(std::string appId) {
    Library().appId = std::move(appId);
}

void FacebookSdk::SetAccount(AccessToken account) {
    Library().account = std::move(account);
}

// Sets the account as well, so that a login after LogOut finds the same person. The copy has to
// come before the move.
void FacebookSdk::SetStoredLogin(AccessToken token) {
    Library().account = token;
    Library().token = std::move(token);
}

void FacebookSdk::SetScript(Script script) {
    Library().script = std::move(script);
}

std::vector<FacebookSdk::Call> FacebookSdk::Calls() {
    return Library().calls;
}

void FacebookSdk::ResetForTests() {
    Library() = State{};
}

}  // namespace engine::sdk
