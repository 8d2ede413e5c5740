#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdk {

// The application's Android layer over VK's Android SDK, headless: the wrapper class's static calls and
// the SDK class's, as the bridge to Android classes reaches them, and the listener interfaces they report
// through. Like the device's layer it reports on a thread of its own, never the main thread, after the
// delay the program or a test scripted; what the person at the device does in VK's screens (grant or deny
// the login, post or cancel a share) is scripted too. Every call is recorded with its class and method.
class VkAndroid {
public:
    VkAndroid() = delete;

    static constexpr std::string_view wrapperClass = "ru.halvo.vk.sdk.VKSDKWrapper";
    static constexpr std::string_view sdkClass = "com.vk.sdk.VKSdk";
    static constexpr std::string_view parametersClass = "com.vk.sdk.api.VKParameters";
    static constexpr std::string_view requestClass = "com.vk.sdk.api.VKRequest";
    // The longest a scripted report may wait, so that no listener waits for ever.
    static constexpr std::chrono::milliseconds maxDelay{3'000};

    // What the layer's token object carries; the client reads its "accessToken".
    struct AccessToken {
        std::string accessToken;
        std::string userId;
    };
    struct Error {
        int errorCode = 0;
        std::string errorMessage;
    };

    // "ru.halvo.vk.sdk.IListener"
    class Listener {
    public:
        static constexpr std::string_view interfaceName = "ru.halvo.vk.sdk.IListener";
        virtual ~Listener() = default;
        virtual void onReceiveNewToken(const AccessToken& token) = 0;
        virtual void onAccessDenied(const Error& error) = 0;
        virtual void onCaptchaError(const Error&) {}
        virtual void onTokenExpired(const AccessToken&) {}
        virtual void onAcceptUserToken(const AccessToken&) {}
        virtual void onRenewAccessToken(const AccessToken&) {}
    };
    // "ru.halvo.vk.sdk.IRequestListener"
    class RequestListener {
    public:
        static constexpr std::string_view interfaceName = "ru.halvo.vk.sdk.IRequestListener";
        virtual ~RequestListener() = default;
        // The response object's JSON text.
        virtual void onComplete(const std::string& response) = 0;
        virtual void onError(int errorCode) = 0;
        virtual void attemptFailed(const std::string& method, int attemptNumber, int totalAttempts) = 0;
        virtual void onProgress(int, long long, long long) {}
    };
    // "com.vk.sdk.dialogs.VKShareDialog$VKShareDialogListener"
    class ShareDialogListener {
    public:
        static constexpr std::string_view interfaceName = "com.vk.sdk.dialogs.VKShareDialog$VKShareDialogListener";
        virtual ~ShareDialogListener() = default;
        virtual void onVkShareComplete(int postId) = 0;
        virtual void onVkShareCancel() = 0;
    };

    // com.vk.sdk.api.VKParameters and the com.vk.sdk.api.VKRequest made of them.
    struct Request {
        std::string method;
        std::map<std::string, std::string> parameters;
    };

    struct Call {
        std::string className;
        std::string method;
        std::vector<std::string> arguments;
    };

    // What VK's login screen does when shown: the person grants it (as `account`) or denies it.
    struct LoginScript {
        bool grants = true;
        AccessToken account{};
        Error denial{5, "User denied your request"};
        std::chrono::milliseconds delay{0};
    };
    // How a request sent with a listener ends: `failedAttempts` reports of a failed attempt first, then
    // the response, or the error code when `errorCode` is set.
    struct RequestScript {
        int failedAttempts = 0;
        int totalAttempts = 5;
        std::optional<int> errorCode{};
        std::string response = R"({"response":1})";
        std::chrono::milliseconds delay{0};
    };
    struct ShareScript {
        bool posts = true;
        int postId = 1;
        std::chrono::milliseconds delay{0};
    };

    // The wrapper's calls.
    static void initialize(const std::string& appId);
    static bool isInitialized();
    static std::string getUid();
    // None while no one is logged in.
    static std::optional<AccessToken> getAccessToken();
    static void login(std::shared_ptr<Listener> listener, const std::vector<std::string>& scope);
    static void ShowShareDialog(const std::string& text, const std::string& pictureBase64, const std::string& photoId,
                                const std::string& attachmentText, const std::string& attachmentLink,
                                std::shared_ptr<ShareDialogListener> listener);
    static void executeRequestWithListener(const Request& request, std::shared_ptr<RequestListener> listener);
    // The SDK class's calls.
    static bool isLoggedIn();
    static void logout();

    // A login stored on the device from an earlier run.
    static void SetStoredLogin(AccessToken account);
    static void SetLoginScript(LoginScript script);
    static void SetRequestScript(RequestScript script);
    static void SetShareScript(ShareScript script);
    // Initialisation never ends, as on a device whose layer is broken.
    static void SetInitializeFails(bool fails);
    static std::vector<Call> Calls();
    // Waits, at most `timeout`, until every report under way was made; false when one is still running.
    static bool WaitForReports(std::chrono::milliseconds timeout = maxDelay * 2);
    // Nothing stored, the default scripts, no calls; waits for the reports under way first.
    static void ResetForTests();
};

}  // namespace engine::sdk
