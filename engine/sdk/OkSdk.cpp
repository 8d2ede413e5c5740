/*
 * Plays OK's library on one State: a call that acts is noted in the record, then answered later.
 * Initialisation, login and dialogs are answered from the script after its delay, while REST calls
 * and token refreshes go out as form posts through the web layer. The session ties these together:
 * Auth and SetStoredLogin fill it, Rest and the token refresh need it, and Logout clears it. Auth
 * grants a login only once Init has succeeded and an account is set.
 */
#include "engine/sdk/OkSdk.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/base/ClientState.h"
#include "engine/sdk/SocialHosts.h"
#include "engine/web/WWWForm.h"
#include "engine/web/WebRequest.h"

namespace engine::sdk {
namespace {

struct State {
    bool initialized = false;
    // Who would log in at the next Auth. It outlives Logout, so a later Auth can log the same
    // account in again.
    std::optional<OkSdk::Account> account;
    // The login in force, a copy of the account. A refresh changes the token here and leaves the
    // account with the old one.
    std::optional<OkSdk::Account> session;
    OkSdk::Script script;
    std::string appId = "0";
    std::vector<OkSdk::Call> calls;
};

State& Library() {
    return Live<State>();
}

void Record(std::string method, std::vector<std::string> arguments = {}) {
    Library().calls.push_back({std::move(method), std::move(arguments)});
}

// The delay is read when the work is queued, so a later SetScript doesn't move work already
// waiting.
void Later(std::function<void()> work) {
    AfterFrames(Library().script.delayFrames, std::move(work));
}

// Posts `form` to `url` and answers on the main thread, within the web layer's bounds.
void Send(const std::string& url, const web::WWWForm& form, OkSdk::Answer answer) {
    auto request = web::WebRequest::Post(url, form);
    request->SendWebRequest(nullptr, [answer = std::move(answer)](web::WebRequest& done) {
        // Only a lost connection counts as an error here. Any other result passes its body on with
        // an empty error, so the caller has to judge the reply by its text.
        if (done.result() == web::WebRequest::Result::ConnectionError)
            answer({{}, done.error()});
        else
            answer({done.text(), {}});
    });
}

void Rest(const std::string& method, const std::map<std::string, std::string>& arguments, OkSdk::Answer answer) {
    State& s = Library();
    // A scripted failure, a missing login and an unset service address all give the caller the
    // same connection error, and nothing is posted.
    if (s.script.failingMethods.contains(method) || !s.session || SocialHosts::Service().empty()) {
        Later([answer = std::move(answer)] { answer({{}, "Cannot connect to the OK service"}); });
        return;
    }
    web::WWWForm form;
    form.AddField("method", method);
    for (const auto& [key, value] : arguments)
        form.AddField(key, value);
    form.AddField("access_token", s.session->accessToken);
    Send(SocialHosts::OkApi(), form, std::move(answer));
}

std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A dialog the person sends or closes, as scripted.
void Dialog(OkSdk::Done callback, std::function<void()> closed) {
    Later([callback = std::move(callback), closed = std::move(closed)] {
        // Read when the delay is over, so a script set in the meantime decides. Sending calls only
        // `callback`, closing calls only `closed`; `callback` never gets false.
        if (Library().script.dialogsSend) {
            if (callback)
                callback(true);
        } else if (closed) {
            closed();
        }
    });
}

}  // namespace

void OkSdk::Init(Done callback) {
    Record("Init");
    Later([callback = std::move(callback)] {
        State& s = Library();
        // Set only now, so IsInitialized doesn't change before the delay is over. A repeated Init
        // scripted to fail turns it back to false.
        s.initialized = s.script.initSucceeds;
        if (callback)
            callback(s.initialized);
    });
}

bool OkSdk::IsInitialized() {
    return Library().initialized;
}

bool OkSdk::IsLoggedIn() {
    return Library().session.has_value();
}

void OkSdk::Auth(Done callback) {
    Record("Auth");
    Later([callback = std::move(callback)] {
        State& s = Library();
        // Judged when the delay is over, not when Auth is called, so an Init that finishes in
        // between still counts. A refusal leaves an earlier session as it was.
        const bool granted = s.initialized && s.script.authGrants && s.account.has_value();
        if (granted)
            s.session = s.account;
        if (callback)
            callback(granted);
    });
}

void OkSdk::Logout() {
    Record("Logout");
    // Only the session goes. A token refresh still under way then finds no session and reports
    // false.
    Library().session.reset();
}

std::int64_t OkSdk::AccessTokenExpiresAt() {
    const State& s = Library();
    // Without a login the end is 0, which any present-day clock reads as long past.
    return s.session ? s.session->expiresAt : 0;
}

std::string OkSdk::AccessToken() {
    const State& s = Library();
    return s.session ? s.session->accessToken : std::string();
}

bool OkSdk::IsRefreshTokenValid(std::int64_t now) {
    const State& s = Library();
    // The end itself no longer counts: with refreshExpiresAt 1000, a `now` of 999 is valid and
    // 1000 is not.
    return s.session && !s.session->refreshToken.empty() && s.session->refreshExpiresAt > now;
}

void OkSdk::RefreshAccessToken(Done callback) {
    Record("RefreshAccessToken");
    State& s = Library();
    // These cases fail without a request, after the scripted delay. The session keeps its old
    // token.
    if (s.script.refreshFails || !s.session || SocialHosts::Service().empty()) {
        Later([callback = std::move(callback)] {
            if (callback)
                callback(false);
        });
        return;
    }
    web::WWWForm form;
    form.AddField("grant_type", "refresh_token");
    form.AddField("refresh_token", s.session->refreshToken);
    // Kept by value to compare with the session at the time of the reply, as the user may have
    // logged out or changed by then.
    const std::string uid = s.session->uid;
    Send(SocialHosts::OkToken(), form, [callback = std::move(callback), uid](const Response& response) {
        // With exceptions off, broken or empty text parses to a discarded value. A transport error
        // comes with empty text, so it ends as "not renewed" by the same path.
        const auto reply = nlohmann::json::parse(response.text, nullptr, false);
        State& now = Library();
        // The is_object test must stand first, because value() throws on anything but an object.
        // The uid test keeps a late reply from putting one user's token into another's session.
        const bool renewed = reply.is_object() && reply.value("access_token", nlohmann::json()).is_string() &&
                             reply.value("expires_in", nlohmann::json()).is_number_integer() && now.session &&
                             now.session->uid == uid;
        if (renewed) {
            now.session->accessToken = reply["access_token"];
            // The end by the service's clock when it says so; a device's clock may be off.
            const auto end = reply.find("expires_at");
            // Without a whole-number "expires_at" the end is counted from the device's clock: 1800
            // seconds from 1700000000 gives 1700001800.
            now.session->expiresAt = end != reply.end() && end->is_number_integer()
                                         ? end->get<std::int64_t>()
                                         : UnixNow() + reply["expires_in"].get<std::int64_t>();
        }
        if (callback)
            callback(renewed);
    });
}

void OkSdk::RefreshOAuth(Done callback) {
    Record("RefreshOAuth");
    // Auth records itself too, so one call here leaves two entries, "RefreshOAuth" and then
    // "Auth".
    Auth(std::move(callback));
}

void OkSdk::API(const std::string& method, const std::map<std::string, std::string>& arguments, Answer answer) {
    // The method comes first, then the arguments in key order as the map holds them: b=2 and a=1
    // are recorded as "a=1", "b=2".
    std::vector<std::string> recorded{method};
    for (const auto& [key, value] : arguments)
        recorded.push_back(key + "=" + value);
    Record("API", std::move(recorded));
    Rest(method, arguments, std::move(answer));
}

void OkSdk::APIGet(const std::string& method, Answer answer) {
    Record("API", {method, "GET"});
    Rest(method, {}, std::move(answer));
}

void OkSdk::GetCurrentUser(std::function<void(const std::optional<User>&)> callback) {
    Record("GetCurrentUser");
    Rest("users.getCurrentUser", {}, [callback = std::move(callback)](const Response& response) {
        const auto reply = nlohmann::json::parse(response.text, nullptr, false);
        std::optional<User> user;
        // A reply counts as a user only with a textual uid; a number as uid, an error object or
        // broken text gives none. Other fields that are absent or not text become empty strings.
        if (reply.is_object() && reply.value("uid", nlohmann::json()).is_string()) {
            const auto text = [&reply](const char* name) {
                const auto found = reply.find(name);
                return found != reply.end() && found->is_string() ? found->get<std::string>() : std::string();
            };
            user = User{text("uid"), text("first_name"), text("last_name"), text("pic_1")};
        }
        if (callback)
            callback(user);
    });
}

void OkSdk::OpenInvite(Done callback, std::function<void()> closed, const std::string& defaultMessage,
                       const std::vector<std::string>& selectedUids) {
    // The message always takes the first place, even when empty, so the uids start at index 1.
    std::vector<std::string> recorded{defaultMessage};
    recorded.insert(recorded.end(), selectedUids.begin(), selectedUids.end());
    Record("OpenInvite", std::move(recorded));
    Dialog(std::move(callback), std::move(closed));
}

void OkSdk::OpenPublish(Done callback, std::function<void()> closed, const std::vector<Media>& media) {
    std::vector<std::string> recorded;
    for (const Media& item : media) {
        std::string line = item.type;
        // One line for each item, its fields in key order: type "text" with the field text=hi
        // becomes "text text=hi".
        for (const auto& [key, value] : item.fields)
            line += " " + key + "=" + value;
        recorded.push_back(std::move(line));
    }
    Record("OpenPublish", std::move(recorded));
    Dialog(std::move(callback), std::move(closed));
}

const std::string& OkSdk::AppId() {
    return Library().appId;
}

void OkSdk::SetAppId(std::string appId) {
    Library().appId = std::move(appId);
}

void OkSdk::SetAccount(Account account) {
    Library().account = std::move(account);
}

void OkSdk::SetStoredLogin(Account account) {
    // Copied first and moved after, since both members need the value. The user counts as logged
    // in at once, without Init or Auth.
    Library().account = account;
    Library().session = std::move(account);
}

void OkSdk::SetScript(Script script) {
    Library().script = std::move(script);
}

std::vector<OkSdk::Call> OkSdk::Calls() {
    return Library().calls;
}

void OkSdk::ResetForTests() {
    // Clears the login, script and recorded calls together and puts the application id back to
    // "0".
    Library() = State{};
}

}  // namespace engine::sdk
