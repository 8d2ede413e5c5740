/*
 * Lets one damage voice through, then ignores hits until a cool-down has run. The gate is a flag
 * in a block held by shared_ptr, so the cool-down's callback can still lock it after the handler
 * is gone. Starting, stopping and destruction all request stop on the token the callback tests.
 */
#include "game/audio/DamageTakenVoiceHandler.h"

#include <condition_variable>
#include <thread>
#include <utility>

#include "game/core/bus/Dispatcher.h"

namespace Audio::VoiceEventHandlers {

void DamageTakenVoiceHandler::WaitOnThread(std::chrono::milliseconds delay, std::stop_token token,
                                           std::function<void()> done) {
    std::thread([delay, token = std::move(token), done = std::move(done)] {
        std::mutex waiting;
        std::condition_variable_any wake;
        std::unique_lock lock(waiting);
        // The predicate is never true, so the wait ends only at the timeout or at a stop request,
        // and a spurious wake-up goes back to waiting.
        wake.wait_for(lock, token, delay, [] { return false; });
        lock.unlock();
        done();
    }).detach();
}

DamageTakenVoiceHandler::DamageTakenVoiceHandler(Cooldown cooldown, std::chrono::milliseconds delay)
    : cooldown(std::move(cooldown)), delay(delay) {}

DamageTakenVoiceHandler::~DamageTakenVoiceHandler() {
    cooldownTaskControl.request_stop();
}

void DamageTakenVoiceHandler::HandleEvent() {
    {
        std::scoped_lock lock(shared->objectLock);
        if (!shared->isHandlingAvailable)
            return;
        shared->isHandlingAvailable = false;
    }
    // Sent with the lock released, because the mutex is not recursive and a subscriber may call
    // back into this handler.
    Dispatcher::Send<EventId::TankTakeDamageNeedVoice>();
    std::stop_token token = cooldownTaskControl.get_token();
    cooldown(delay, token, [shared = shared, token] {
        // Tested under the lock, so that a cancellation's own setting is never overwritten.
        std::scoped_lock lock(shared->objectLock);
        if (!token.stop_requested())
            shared->isHandlingAvailable = true;
    });
}

void DamageTakenVoiceHandler::StartHandling() {
    Cancel(true);
}

void DamageTakenVoiceHandler::StopHandling() {
    Cancel(false);
}

void DamageTakenVoiceHandler::Cancel(bool available) {
    cooldownTaskControl.request_stop();
    // A stop request cannot be withdrawn, so later cool-downs need a fresh source.
    cooldownTaskControl = std::stop_source();
    // Stop is requested before this lock: a callback that locks later sees the request, and one
    // that locked earlier has its value replaced here.
    std::scoped_lock lock(shared->objectLock);
    shared->isHandlingAvailable = available;
}

bool DamageTakenVoiceHandler::IsHandlingAvailable() const {
    std::scoped_lock lock(shared->objectLock);
    return shared->isHandlingAvailable;
}

}  // namespace Audio::VoiceEventHandlers
