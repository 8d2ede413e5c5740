#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

// Facebook's client library for the engine, headless: initialisation, login with read permissions, the
// current access token, Graph API GETs (to the social service of SocialHosts), the friend request dialog
// and the feed share dialog. Every answer arrives on the main thread, `delayFrames` frames after the call at
// the soonest; what the person does in the login and the dialogs is scripted.
class FacebookSdk {
public:
    FacebookSdk() = delete;

    struct AccessToken {
        std::string userId;
        std::string tokenString;
        std::vector<std::string> permissions;
    };
    struct LoginResult {
        bool cancelled = false;
        std::string error;
    };
    // A Graph answer: the result dictionary as JSON text, or the error text.
    struct GraphResult {
        std::string error;
        std::string rawResult;
    };
    // The friend request dialog's answer: its result dictionary as JSON text ("to" among its members).
    struct AppRequestResult {
        bool cancelled = false;
        std::string error;
        std::string rawResult;
    };
    struct ShareResult {
        bool cancelled = false;
        std::string error;
        std::string postId;
    };
    struct Call {
        std::string method;
        std::vector<std::string> arguments;
    };
    struct Script {
        bool loginGrants = true;
        // The friend request dialog's answer; the person's choice of friends.
        AppRequestResult appRequest{false, {}, R"({"request":"1","to":"9002"})"};
        ShareResult share{false, {}, "9001_1"};
        int delayFrames = 1;
    };

    static void Init(std::function<void()> onInitComplete);
    static bool IsInitialized();
    static bool IsLoggedIn();
    // The login grants the account's permissions of those asked for.
    static void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                         std::function<void(const LoginResult&)> callback);
    static void LogOut();
    static std::optional<AccessToken> CurrentAccessToken();
    static const std::string& AppId();
    // A Graph GET of `path` ("/me?fields=first_name,last_name").
    static void API(const std::string& path, std::function<void(const GraphResult&)> callback);
    static void AppRequest(const std::string& message, std::function<void(const AppRequestResult&)> callback);
    static void FeedShare(const std::string& link, std::function<void(const ShareResult&)> callback);

    static void SetAppId(std::string appId);
    // Who logs in, with every permission the person would grant.
    static void SetAccount(AccessToken account);
    static void SetStoredLogin(AccessToken token);
    static void SetScript(Script script);
    static std::vector<Call> Calls();
    static void ResetForTests();
};

}  // namespace engine::sdk
