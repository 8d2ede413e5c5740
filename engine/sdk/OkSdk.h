#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine::sdk {

// OK's client library for the engine, headless: initialisation, authorisation, the access token and its
// refresh, REST calls by method name on behalf of the logged-in user, the current user, and OK's invite
// and publish dialogs. Its REST calls and token refreshes go to the social service of SocialHosts; every
// answer arrives on the main thread, `delayFrames` frames after the call at the soonest. What the person
// at the device does (grants the login, sends or closes a dialog) and which calls fail are scripted.
class OkSdk {
public:
    OkSdk() = delete;

    // A logged-in user's token as the library keeps it; `expiresAt` in Unix seconds by the service's clock.
    struct Account {
        std::string uid;
        std::string accessToken;
        std::string refreshToken;
        std::int64_t expiresAt = 0;
        std::int64_t refreshExpiresAt = 0;
    };
    struct User {
        std::string uid;
        std::string firstName;
        std::string lastName;
        std::string pic1;
    };
    // A REST answer: the reply text (JSON), or the transport's error with no text.
    struct Response {
        std::string text;
        std::string error;
    };
    // One item of a publish dialog: a text, a picture (its bytes' address or data), or an application item.
    struct Media {
        std::string type;
        std::map<std::string, std::string> fields;
    };
    struct Call {
        std::string method;
        std::vector<std::string> arguments;
    };
    struct Script {
        bool initSucceeds = true;
        // The person grants the interactive authorisation (as the account of SetAccount) or not.
        bool authGrants = true;
        // The refresh calls fail however the service would answer.
        bool refreshFails = false;
        // The dialogs are sent; otherwise closed.
        bool dialogsSend = true;
        // REST methods whose calls fail as a lost connection.
        std::set<std::string> failingMethods{};
        int delayFrames = 1;
    };
    using Done = std::function<void(bool)>;
    using Answer = std::function<void(const Response&)>;

    static void Init(Done callback);
    static bool IsInitialized();
    static bool IsLoggedIn();
    static void Auth(Done callback);
    static void Logout();
    static std::int64_t AccessTokenExpiresAt();
    // The logged-in user's access token; empty without one.
    static std::string AccessToken();
    static bool IsRefreshTokenValid(std::int64_t now);
    static void RefreshAccessToken(Done callback);
    // A renewed full authorisation: the person logs in again.
    static void RefreshOAuth(Done callback);
    static void API(const std::string& method, const std::map<std::string, std::string>& arguments, Answer answer);
    // The same with the HTTP method GET and no arguments.
    static void APIGet(const std::string& method, Answer answer);
    // None when no one is logged in or the service did not answer.
    static void GetCurrentUser(std::function<void(const std::optional<User>&)> callback);
    static void OpenInvite(Done callback, std::function<void()> closed, const std::string& defaultMessage,
                           const std::vector<std::string>& selectedUids);
    static void OpenPublish(Done callback, std::function<void()> closed, const std::vector<Media>& media);
    static const std::string& AppId();

    static void SetAppId(std::string appId);
    // Who logs in at the interactive authorisation.
    static void SetAccount(Account account);
    // A login the library kept from an earlier run.
    static void SetStoredLogin(Account account);
    static void SetScript(Script script);
    static std::vector<Call> Calls();
    static void ResetForTests();
};

}  // namespace engine::sdk
