/*
 * Carries calls from the client to VK's Android layer and brings the answers back. A static VKSdk
 * call goes through Instance to VkontakteAndroid, which passes it to VkAndroid. Login and
 * SendRequest also give the layer a listener adapter whose handlers put closures on the client's
 * callback queue, so the game's code runs when that queue is worked off and not inside the layer's
 * call. A login report then climbs two sets of events: the implementation's own, and the VKSdk's,
 * which the constructor ties to it.
 */
#include "game/social/VkSdk.h"

#include <array>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/sdk/VkAndroid.h"
#include "game/social/CallbackProcessor.h"
#include "game/social/VKListeners.h"
#include "game/ui/Localizer.h"

using engine::sdk::VkAndroid;

namespace {

// Holds the client's VKSdk in the engine's client state; the pointer stays null until Instance is
// first called.
struct SdkState {
    std::unique_ptr<VKSdk> sdk;
};

// The layer's listener interfaces over the client's listeners; the layer calls them on its own threads.
class LoginListener final : public VkAndroid::Listener {
public:
    // The adapter takes the listener by value and owns it. The methods below pass on the address
    // of the layer's own token or error, not a copy, so a handler that wants the data later has to
    // copy it during the call.
    explicit LoginListener(VKListener listener) : listener_(std::move(listener)) {}
    void onReceiveNewToken(const VkAndroid::AccessToken& token) override {
        listener_.onReceiveNewToken(&token);
    }
    void onAccessDenied(const VkAndroid::Error& error) override { listener_.onAccessDenied(&error); }
    void onCaptchaError(const VkAndroid::Error& error) override { listener_.onCaptchaError(&error); }
    void onTokenExpired(const VkAndroid::AccessToken& token) override { listener_.onTokenExpired(&token); }
    void onAcceptUserToken(const VkAndroid::AccessToken& token) override {
        listener_.onAcceptUserToken(&token);
    }
    void onRenewAccessToken(const VkAndroid::AccessToken& token) override {
        listener_.onRenewAccessToken(&token);
    }

private:
    VKListener listener_;
};

class RequestListener final : public VkAndroid::RequestListener {
public:
    // The listener must not be null: the methods below dereference it without a check. SendRequest
    // meets this by building it with make_shared.
    explicit RequestListener(std::shared_ptr<VKRequestListener> listener) : listener_(std::move(listener)) {}
    void onComplete(const std::string& response) override { listener_->onComplete(&response); }
    void onError(int errorCode) override { listener_->onError(errorCode); }
    void attemptFailed(const std::string& method, int attemptNumber, int totalAttempts) override {
        listener_->attemptFailed(&method, attemptNumber, totalAttempts);
    }
    void onProgress(int kind, long long loaded, long long total) override {
        listener_->onProgress(kind, loaded, total);
    }

private:
    std::shared_ptr<VKRequestListener> listener_;
};

class ShareListener final : public VkAndroid::ShareDialogListener {
public:
    void onVkShareComplete(int postId) override { listener_.onVkShareComplete(postId); }
    void onVkShareCancel() override { listener_.onVkShareCancel(); }

private:
    // Results and cancellations of a share change nothing.
    VKShareDialogListener listener_;
};

// Hands `work` to the main thread through `queue`, for as long as `impl` lives.
std::function<void()> OnMainThread(std::shared_ptr<CallbackProcessor::Queue> queue,
                                   std::weak_ptr<VkontakteAndroid> impl, void (VkontakteBase::*raise)()) {
    // Two closures, one inside the other: the layer calls the outer one on its thread, and all it
    // does is queue the inner one, which raises the event later.
    return [queue = std::move(queue), impl = std::move(impl), raise] {
        queue->QueueCallback([impl, raise] {
            // The weak pointer is locked when the queued work runs, not when it is queued, so a
            // report whose implementation has died in between is dropped. The locked pointer also
            // keeps the object alive until the raise returns.
            if (const std::shared_ptr<VkontakteAndroid> live = impl.lock())
                ((*live).*raise)();
        });
    };
}

}  // namespace

// The default for an implementation without requests: it drops the request and calls neither
// callback, so a caller must not wait for an answer from it.
void VkontakteBase::SendRequest(const std::string&, Success, Failure) {}

std::string VkontakteAndroid::GetAccessToken() {
    // With no token the optional is empty, and the caller gets an empty string instead of an
    // error.
    const std::optional<VkAndroid::AccessToken> token = VkAndroid::getAccessToken();
    return token ? token->accessToken : std::string();
}

std::string VkontakteAndroid::GetUid() {
    return VkAndroid::getUid();
}

// Returns no result; the outcome arrives as LoginSucceed or LoginFail, so subscribe to these
// before calling.
void VkontakteAndroid::Login() {
    // The permissions a login asks for, in their order.
    constexpr std::array LOGIN_SCOPE{Scope::NOTIFICATIONS, Scope::FRIENDS, Scope::PHOTOS,
                                     Scope::WALL,          Scope::GROUPS,  Scope::OFFLINE};
    // Fetched here on the caller's thread and captured by the handlers, so that these never have
    // to look up the client's queue from one of the layer's threads.
    const std::shared_ptr<CallbackProcessor::Queue> queue = CallbackProcessor::ClientQueue();
    VKListener listener;
    // weak_from_this needs an object already owned by a shared_ptr, as Instance makes it. For any
    // other object the weak pointer is empty and both reports would be dropped silently.
    listener.OnResult = OnMainThread(queue, weak_from_this(), &VkontakteBase::RaiseLoginSucceedEvent);
    listener.OnAccessDenied = OnMainThread(queue, weak_from_this(), &VkontakteBase::RaiseLoginFailEvent);
    // The layer takes strings, and a string_view does not turn into one implicitly; the vector's
    // range constructor makes the conversion explicitly for each scope.
    VkAndroid::login(std::make_shared<LoginListener>(std::move(listener)),
                     std::vector<std::string>(LOGIN_SCOPE.begin(), LOGIN_SCOPE.end()));
}

void VkontakteAndroid::Logout() {
    VkAndroid::logout();
    // Raised directly, without the queue: subscribers run on the caller's thread before Logout
    // returns. Call it from the main thread to keep the promise that reports arrive there.
    RaiseLogoutSucceedEvent();
}

void VkontakteAndroid::Initialize(const std::string& appId) {
    VkAndroid::initialize(appId);
}

bool VkontakteAndroid::IsInitialized() {
    return VkAndroid::isInitialized();
}

bool VkontakteAndroid::IsLoggedIn() {
    return VkAndroid::isLoggedIn();
}

void VkontakteAndroid::ShowShareDialog(const std::string& text, const std::string& pictureBase64,
                                       const std::string& attachmentText, const std::string& attachmentLink) {
    // Both share methods end in this same layer call: the picture goes in as the second argument
    // here, while ShowShareDialogWithPhoto puts its photo id in the third.
    VkAndroid::ShowShareDialog(text, pictureBase64, "", attachmentText, attachmentLink,
                               std::make_shared<ShareListener>());
}

void VkontakteAndroid::ShowShareDialogWithPhoto(const std::string& text, const std::string& photoId,
                                                const std::string& attachmentText,
                                                const std::string& attachmentLink) {
    VkAndroid::ShowShareDialog(text, "", photoId, attachmentText, attachmentLink,
                               std::make_shared<ShareListener>());
}

void VkontakteAndroid::SendRequest(const std::string& receiverId, Success success, Failure error) {
    VkAndroid::Request request{
        "apps.sendRequest",
        {{"user_id", receiverId}, {"text", Localizer::GetText("textVkInvitation")}, {"type", "invite"}}};
    const std::shared_ptr<CallbackProcessor::Queue> queue = CallbackProcessor::ClientQueue();
    auto listener = std::make_shared<VKRequestListener>(queue);
    // Unlike the login handlers, this one holds no weak pointer to the implementation, so the
    // callback runs even if that is gone. Whatever `success` captures must therefore stay valid
    // until the queue reaches it. The queued closure takes its own copy of the function.
    listener->OnComplete = [queue, success = std::move(success)] {
        queue->QueueCallback([success] {
            engine::Debug::Log("VKRequestListener.OnComplete called");
            // Calling an empty std::function throws, so the check lets a caller pass none; the log
            // line is written either way.
            if (success)
                success();
        });
    };
    // The error code is copied into the queued closure, as the handler's argument is gone by the
    // time the callback runs.
    listener->OnCancel = [queue, error = std::move(error)](int32_t code) {
        queue->QueueCallback([error, code] {
            engine::Debug::LogError("VKRequestListener.OnCancel called");
            if (error)
                error(code);
        });
    };
    VkAndroid::executeRequestWithListener(request, std::make_shared<RequestListener>(std::move(listener)));
}

// `impl` must not be null. The handlers capture a bare `this` and are not removed again, so the
// VKSdk must not move and must outlive any raise by `impl`. For the object Instance makes, the
// VKSdk holds the only lasting strong reference: when it goes, login reports still in the queue
// find their weak pointer expired.
VKSdk::VKSdk(std::shared_ptr<VkontakteBase> impl) : impl_(std::move(impl)) {
    impl_->InitializationFinished += [this] {
        if (!initializationFinished.Empty())
            initializationFinished();
    };
    impl_->LoginSucceed += [this] {
        if (!loginSucceed.Empty())
            loginSucceed();
    };
    impl_->LoginFail += [this] {
        if (!loginFail.Empty())
            loginFail();
    };
    impl_->LogoutSucceed += [this] {
        if (!logoutSucceed.Empty())
            logoutSucceed();
    };
}

VKSdk& VKSdk::Instance() {
    // Taken by reference, so that the assignment below fills the slot in the client state and
    // later calls find the same object.
    std::unique_ptr<VKSdk>& sdk = engine::Live<SdkState>().sdk;
    if (!sdk)
        sdk = std::make_unique<VKSdk>(std::make_shared<VkontakteAndroid>());
    return *sdk;
}
