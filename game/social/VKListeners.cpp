/*
 * Passes VK callbacks on to optional std::function handlers, which run directly on the calling
 * thread. Only the log lines of the request listener change threads, through the queue it was
 * given.
 */
#include "game/social/VKListeners.h"

#include <string>

#include "engine/base/Debug.h"

void VKListener::onReceiveNewToken(const void*) {
    if (OnResult)
        OnResult();
}

void VKListener::onAccessDenied(const void*) {
    if (OnAccessDenied)
        OnAccessDenied();
}

// A failed attempt is reported as a cancel with code 0, while onError passes its own code.
void VKRequestListener::attemptFailed(const void*, int32_t, int32_t) {
    LogError("attemptFailed listener");
    if (OnCancel)
        OnCancel(0);
}

void VKRequestListener::onComplete(const void*) {
    LogError("onComplete listener");
    if (OnComplete)
        OnComplete();
}

void VKRequestListener::onError(int32_t errorCode) {
    LogError("onError listener");
    if (OnCancel)
        OnCancel(errorCode);
}

void VKRequestListener::onProgress(int32_t, int64_t, int64_t) {
    LogError("OnProgress listener");
}

void VKShareDialogListener::onVkShareComplete(int32_t postId) {
    if (OnComplete)
        OnComplete(postId);
}

void VKShareDialogListener::onVkShareCancel() {
    if (OnCancel)
        OnCancel();
}

// The text is copied because the view may no longer be valid when the queue runs the callback.
void VKRequestListener::LogError(std::string_view line) const {
    if (mainThread_)
        mainThread_->QueueCallback([text = std::string(line)] { engine::Debug::LogError(text); });
}
