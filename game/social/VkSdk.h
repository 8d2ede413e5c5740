/*
 * Offers VK to the rest of the client as static calls on VKSdk, with an abstract VkontakteBase
 * behind them and VkontakteAndroid as the implementation for the device. Calls go down from VKSdk
 * to the implementation; results come back either as return values, as events, or, for
 * SendRequest, through the two callbacks passed in. Each event exists twice, once on the
 * implementation and once on VKSdk, and a report passes from the first to the second.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Event.h"

namespace engine {
class Object;
}

// VK's permissions by name.
struct Scope {
    // The values go to the layer as they stand, so their spelling matters. "notify" and
    // "notifications" are separate permissions; Login asks for the second. All views are over
    // literals and stay valid for the whole run.
    static constexpr std::string_view NOTIFY = "notify";
    static constexpr std::string_view FRIENDS = "friends";
    static constexpr std::string_view PHOTOS = "photos";
    static constexpr std::string_view AUDIO = "audio";
    static constexpr std::string_view VIDEO = "video";
    static constexpr std::string_view DOCS = "docs";
    static constexpr std::string_view NOTES = "notes";
    static constexpr std::string_view PAGES = "pages";
    static constexpr std::string_view STATUS = "status";
    static constexpr std::string_view WALL = "wall";
    static constexpr std::string_view GROUPS = "groups";
    static constexpr std::string_view MESSAGES = "messages";
    static constexpr std::string_view NOTIFICATIONS = "notifications";
    static constexpr std::string_view STATS = "stats";
    static constexpr std::string_view ADS = "ads";
    static constexpr std::string_view OFFLINE = "offline";
    static constexpr std::string_view NOHTTPS = "nohttps";
    static constexpr std::string_view DIRECT = "direct";
};

// VK on the device: the platform's own layer under one face. Its reports are raised on the main thread.
class VkontakteBase {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(int errorCode)>;

    virtual ~VkontakteBase() = default;

    // The VKSdk constructor subscribes to all four and passes them on to its own events of the
    // same meaning.
    engine::Event<> InitializationFinished;
    engine::Event<> LoginSucceed;
    engine::Event<> LoginFail;
    engine::Event<> LogoutSucceed;

    // The raise methods are public members without arguments so that code outside the class can
    // take their address, as the queued login handlers do. They call subscribers at once on the
    // current thread; code on another thread has to go through the main thread's queue first.
    void RaiseInitializationFinishedEvent() { Raise(InitializationFinished); }
    void RaiseLoginSucceedEvent() { Raise(LoginSucceed); }
    void RaiseLoginFailEvent() { Raise(LoginFail); }
    void RaiseLogoutSucceedEvent() { Raise(LogoutSucceed); }

    // Empty when there is no token.
    virtual std::string GetAccessToken() = 0;
    virtual std::string GetUid() = 0;
    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual void Initialize(const std::string& appId) = 0;
    virtual bool IsInitialized() = 0;
    virtual bool IsLoggedIn() = 0;
    // The picture as PNG bytes in Base64; empty without one.
    virtual void ShowShareDialog(const std::string& text, const std::string& pictureBase64,
                                 const std::string& attachmentText, const std::string& attachmentLink) = 0;
    // Names a photo by its id where ShowShareDialog carries the picture itself.
    virtual void ShowShareDialogWithPhoto(const std::string& text, const std::string& photoId,
                                          const std::string& attachmentText,
                                          const std::string& attachmentLink) = 0;
    // Not pure, unlike its neighbours: an implementation that does not override it accepts the
    // call and does nothing.
    virtual void SendRequest(const std::string& receiverId, Success success, Failure error);

private:
    // An event without subscribers is skipped, and the report is not kept: whoever subscribes
    // afterwards does not hear it.
    static void Raise(const engine::Event<>& event) {
        if (!event.Empty())
            event();
    }
};

// VK's Android layer through the bridge to Android classes; its listeners answer on the layer's threads and
// hand every report to the main thread's queue.
class VkontakteAndroid : public VkontakteBase, public std::enable_shared_from_this<VkontakteAndroid> {
public:
    static constexpr std::string_view sdk = "com.vk.sdk.VKSdk";
    static constexpr std::string_view sdkWrapper = "ru.halvo.vk.sdk.VKSDKWrapper";

    std::string GetAccessToken() override;
    std::string GetUid() override;
    void Login() override;
    void Logout() override;
    void Initialize(const std::string& appId) override;
    bool IsInitialized() override;
    bool IsLoggedIn() override;
    void ShowShareDialog(const std::string& text, const std::string& pictureBase64,
                         const std::string& attachmentText, const std::string& attachmentLink) override;
    void ShowShareDialogWithPhoto(const std::string& text, const std::string& photoId,
                                  const std::string& attachmentText,
                                  const std::string& attachmentLink) override;
    void SendRequest(const std::string& receiverId, Success success, Failure error) override;
};

// The client's one VK, made on first use; its event lists hear the platform's reports.
class VKSdk {
public:
    static constexpr std::string_view APIVersion = "5.73";

    // Subscribers here are called from inside the implementation's raise, on the same thread, so a
    // slow one holds up the others.
    engine::Event<> initializationFinished;
    engine::Event<> loginSucceed;
    engine::Event<> loginFail;
    engine::Event<> logoutSucceed;

    static VKSdk& Instance();
    // The reference is good for as long as this VKSdk lives. It is never null, as the constructor
    // has already used the pointer.
    VkontakteBase& VkontakteImpl() { return *impl_; }

    // Every static call goes through Instance, so even a query such as isLoggedIn creates the
    // VKSdk if it is the first. Creating it only connects the events; the layer itself is
    // initialized by this call alone.
    static void initialize(const std::string& appId) { Instance().impl_->Initialize(appId); }
    static bool isInitialized() { return Instance().impl_->IsInitialized(); }
    static bool isLoggedIn() { return Instance().impl_->IsLoggedIn(); }
    static void login() { Instance().impl_->Login(); }
    // Subscribers to logoutSucceed have already run when this returns, whereas login reports come
    // later through the queue.
    static void logout() { Instance().impl_->Logout(); }
    static std::string getAccessToken() { return Instance().impl_->GetAccessToken(); }
    static std::string getUserId() { return Instance().impl_->GetUid(); }
    static void ShowShareDialog(const std::string& text, const std::string& pictureBase64,
                                const std::string& attachmentText, const std::string& attachmentLink) {
        Instance().impl_->ShowShareDialog(text, pictureBase64, attachmentText, attachmentLink);
    }
    static void ShowShareDialogWithPhoto(const std::string& text, const std::string& photoId,
                                         const std::string& attachmentText,
                                         const std::string& attachmentLink) {
        Instance().impl_->ShowShareDialogWithPhoto(text, photoId, attachmentText, attachmentLink);
    }
    // The invitation of one friend; the callbacks run on the main thread.
    static void SendRequest(const std::string& receiverId, VkontakteBase::Success success,
                            VkontakteBase::Failure error) {
        // Both callbacks were taken by value, so they are moved on to spare a second copy of what
        // they capture.
        Instance().impl_->SendRequest(receiverId, std::move(success), std::move(error));
    }

    // Public because make_unique in Instance has to reach it. Client code should use Instance: an
    // object built directly has its own events, which hear only the `impl` it was given.
    explicit VKSdk(std::shared_ptr<VkontakteBase> impl);

private:
    // Shared ownership is what lets queued reports hold a weak pointer to the implementation and
    // test whether it still lives.
    std::shared_ptr<VkontakteBase> impl_;
};
