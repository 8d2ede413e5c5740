#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>

namespace Audio::VoiceEventHandlers {

class IVoiceHandler {
public:
    virtual ~IVoiceHandler() = default;
    virtual void HandleEvent() = 0;
    virtual void StartHandling() = 0;
    virtual void StopHandling() = 0;
};

// Asks for the damage voice at most once per cool-down, however many hits arrive. The cool-down waits on a
// thread of its own and then frees the next request, unless it was cancelled meanwhile.
class DamageTakenVoiceHandler final : public IVoiceHandler {
public:
    static constexpr int COOLDOWN_MS_DELAY = 10000;

    // Runs `done` once the delay has passed, off the main thread; `done` itself checks the token.
    using Cooldown = std::function<void(std::chrono::milliseconds delay, std::stop_token token,
                                        std::function<void()> done)>;
    // A detached thread that waits the delay, woken early by a cancellation.
    static void WaitOnThread(std::chrono::milliseconds delay, std::stop_token token,
                             std::function<void()> done);

    explicit DamageTakenVoiceHandler(
        Cooldown cooldown = &WaitOnThread,
        std::chrono::milliseconds delay = std::chrono::milliseconds(COOLDOWN_MS_DELAY));
    ~DamageTakenVoiceHandler() override;
    DamageTakenVoiceHandler(const DamageTakenVoiceHandler&) = delete;
    DamageTakenVoiceHandler& operator=(const DamageTakenVoiceHandler&) = delete;

    void HandleEvent() override;
    // Both cancel a cool-down under way; after them a new cancellation source serves the next cool-downs.
    void StartHandling() override;
    void StopHandling() override;

    bool IsHandlingAvailable() const;

private:
    // Shared with the cool-down thread, which may outlive the handler.
    struct Shared {
        mutable std::mutex objectLock;
        bool isHandlingAvailable = true;
    };

    void Cancel(bool available);

    Cooldown cooldown;
    std::chrono::milliseconds delay;
    std::stop_source cooldownTaskControl;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
};

}  // namespace Audio::VoiceEventHandlers
