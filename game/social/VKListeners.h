#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "game/social/CallbackProcessor.h"

// The listeners the Android VK layer calls back, on its own threads. The method names are those of the
// layer's interfaces; a handler that touches game state hands its work on through CallbackProcessor. What
// the layer passes in (tokens, errors, requests, responses) is not read.

// "ru.halvo.vk.sdk.IListener"
class VKListener {
public:
    static constexpr std::string_view INTERFACE = "ru.halvo.vk.sdk.IListener";
    using OnResultDelegate = std::function<void()>;
    using OnAccessDeniedDelegate = std::function<void()>;

    OnResultDelegate OnResult;
    OnAccessDeniedDelegate OnAccessDenied;

    void onReceiveNewToken(const void* newToken);
    void onAccessDenied(const void* authorizationError);
    void onCaptchaError(const void*) {}
    void onTokenExpired(const void*) {}
    void onAcceptUserToken(const void*) {}
    void onRenewAccessToken(const void*) {}
};

// "ru.halvo.vk.sdk.IRequestListener"
class VKRequestListener {
public:
    static constexpr std::string_view INTERFACE = "ru.halvo.vk.sdk.IRequestListener";

    // Made on the main thread; the engine log is written there, so the listener's lines go to it
    // through the client's queue.
    explicit VKRequestListener(
        std::shared_ptr<CallbackProcessor::Queue> mainThread = CallbackProcessor::ClientQueue())
        : mainThread_(std::move(mainThread)) {}

    std::function<void()> OnComplete;
    std::function<void(int32_t errorCode)> OnCancel;

    void attemptFailed(const void* request, int32_t attemptNumber, int32_t totalAttempts);
    void onComplete(const void* response);
    void onError(int32_t errorCode);
    void onProgress(int32_t progressType, int64_t bytesLoaded, int64_t bytesTotal);

private:
    void LogError(std::string_view line) const;
    std::shared_ptr<CallbackProcessor::Queue> mainThread_;
};

// "com.vk.sdk.dialogs.VKShareDialog$VKShareDialogListener"
class VKShareDialogListener {
public:
    static constexpr std::string_view INTERFACE = "com.vk.sdk.dialogs.VKShareDialog$VKShareDialogListener";

    std::function<void(int32_t postId)> OnComplete;
    std::function<void()> OnCancel;

    void onVkShareComplete(int32_t postId);
    void onVkShareCancel();
};
