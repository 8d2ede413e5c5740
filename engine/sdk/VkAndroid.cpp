#include "engine/sdk/VkAndroid.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/base/ClientState.h"

namespace engine::sdk {
namespace {

// What the device's layer holds; its reporting threads share it with the client that made them.
struct Session {
    std::mutex mutex;
    std::condition_variable idle;
    int reporting = 0;
    bool initialized = false;
    bool initializeFails = false;
    std::optional<VkAndroid::AccessToken> token;
    VkAndroid::LoginScript login;
    VkAndroid::RequestScript request;
    VkAndroid::ShareScript share;
    std::vector<VkAndroid::Call> calls;
};

struct State {
    std::shared_ptr<Session> session = std::make_shared<Session>();
};

Session& Layer() {
    return *Live<State>().session;
}

void Record(std::string_view className, std::string method, std::vector<std::string> arguments = {}) {
    Session& s = Layer();
    std::lock_guard lock(s.mutex);
    s.calls.push_back({std::string(className), std::move(method), std::move(arguments)});
}

// A field of the layer, written or read under its lock.
template <class T>
void Store(T Session::*field, T value) {
    Session& s = Layer();
    std::lock_guard lock(s.mutex);
    s.*field = std::move(value);
}

template <class T>
T Read(T Session::*field) {
    Session& s = Layer();
    std::lock_guard lock(s.mutex);
    return s.*field;
}

// Runs `report` on a thread of the layer's own after `delay`, as the device's layer answers.
void Report(std::chrono::milliseconds delay, std::function<void(Session&)> report) {
    std::shared_ptr<Session> session = Live<State>().session;
    {
        std::lock_guard lock(session->mutex);
        ++session->reporting;
    }
    delay = std::clamp(delay, std::chrono::milliseconds{0}, VkAndroid::maxDelay);
    std::thread([session, delay, report = std::move(report)] {
        std::this_thread::sleep_for(delay);
        report(*session);
        std::lock_guard lock(session->mutex);
        --session->reporting;
        session->idle.notify_all();
    }).detach();
}

}  // namespace

void VkAndroid::initialize(const std::string& appId) {
    Record(wrapperClass, "initialize", {appId});
    Session& s = Layer();
    std::lock_guard lock(s.mutex);
    s.initialized = !s.initializeFails;
}

bool VkAndroid::isInitialized() {
    Record(wrapperClass, "isInitialized");
    return Read(&Session::initialized);
}

std::string VkAndroid::getUid() {
    Record(wrapperClass, "getUid");
    const std::optional<AccessToken> token = Read(&Session::token);
    return token ? token->userId : std::string();
}

std::optional<VkAndroid::AccessToken> VkAndroid::getAccessToken() {
    Record(wrapperClass, "getAccessToken");
    return Read(&Session::token);
}

void VkAndroid::login(std::shared_ptr<Listener> listener, const std::vector<std::string>& scope) {
    Record(wrapperClass, "login", scope);
    const LoginScript script = Read(&Session::login);
    Report(script.delay, [listener = std::move(listener), script](Session& session) {
        if (script.grants) {
            {
                std::lock_guard lock(session.mutex);
                session.token = script.account;
            }
            if (listener)
                listener->onReceiveNewToken(script.account);
        } else if (listener) {
            listener->onAccessDenied(script.denial);
        }
    });
}

void VkAndroid::ShowShareDialog(const std::string& text, const std::string& pictureBase64, const std::string& photoId,
                                const std::string& attachmentText, const std::string& attachmentLink,
                                std::shared_ptr<ShareDialogListener> listener) {
    Record(wrapperClass, "ShowShareDialog", {text, pictureBase64, photoId, attachmentText, attachmentLink});
    const ShareScript script = Read(&Session::share);
    Report(script.delay, [listener = std::move(listener), script](Session&) {
        if (!listener)
            return;
        if (script.posts)
            listener->onVkShareComplete(script.postId);
        else
            listener->onVkShareCancel();
    });
}

void VkAndroid::executeRequestWithListener(const Request& request, std::shared_ptr<RequestListener> listener) {
    std::vector<std::string> arguments{request.method};
    for (const auto& [key, value] : request.parameters)
        arguments.push_back(key + "=" + value);
    Record(wrapperClass, "executeRequestWithListener", std::move(arguments));
    const RequestScript script = Read(&Session::request);
    Report(script.delay, [listener = std::move(listener), script, method = request.method](Session&) {
        if (!listener)
            return;
        const int total = std::max(script.totalAttempts, 1);
        for (int attempt = 1; attempt <= std::min(script.failedAttempts, total); ++attempt)
            listener->attemptFailed(method, attempt, total);
        if (script.failedAttempts >= total)
            return;
        if (script.errorCode)
            listener->onError(*script.errorCode);
        else
            listener->onComplete(script.response);
    });
}

bool VkAndroid::isLoggedIn() {
    Record(sdkClass, "isLoggedIn");
    return Read(&Session::token).has_value();
}

void VkAndroid::logout() {
    Record(sdkClass, "logout");
    Store(&Session::token, std::optional<AccessToken>());
}

void VkAndroid::SetStoredLogin(AccessToken account) {
    Store(&Session::token, std::optional<AccessToken>(std::move(account)));
}

void VkAndroid::SetLoginScript(LoginScript script) {
    Store(&Session::login, std::move(script));
}

void VkAndroid::SetRequestScript(RequestScript script) {
    Store(&Session::request, std::move(script));
}

void VkAndroid::SetShareScript(ShareScript script) {
    Store(&Session::share, std::move(script));
}

void VkAndroid::SetInitializeFails(bool fails) {
    Store(&Session::initializeFails, fails);
}

std::vector<VkAndroid::Call> VkAndroid::Calls() {
    return Read(&Session::calls);
}

bool VkAndroid::WaitForReports(std::chrono::milliseconds timeout) {
    Session& s = Layer();
    std::unique_lock lock(s.mutex);
    return s.idle.wait_for(lock, timeout, [&s] { return s.reporting == 0; });
}

void VkAndroid::ResetForTests() {
    WaitForReports();
    Live<State>().session = std::make_shared<Session>();
}

}  // namespace engine::sdk
