/*
 * Keeps the keyboard of each engine as a system, made the first time a key is asked for or
 * reported. Press and Release only queue a report; BeginFrame applies the queue, and the Get calls
 * read the result, which then stays the same until the next frame begins.
 */
#include "engine/loop/Keyboard.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/loop/Engine.h"

namespace engine {
namespace {

class KeyboardState final : public Engine::System {
public:
    explicit KeyboardState(Engine&) {}

    // Replays the reports in order against the held keys, so a quick tap is not lost: a press and
    // release of an up key between two frames make both Down and Up true for the next frame, while
    // Held is false.
    void BeginFrame() override {
        down_.clear();
        up_.clear();
        for (const auto& [key, pressed] : reports_) {
            const bool held = Contains(held_, key);
            // Only a change of state counts, which also keeps a key in `held_` at most once.
            if (pressed && !held) {
                held_.push_back(key);
                down_.push_back(key);
            } else if (!pressed && held) {
                std::erase(held_, key);
                up_.push_back(key);
            }
        }
        reports_.clear();
    }

    void Report(KeyCode key, bool pressed) { reports_.emplace_back(key, pressed); }
    bool Held(KeyCode key) const { return Contains(held_, key); }
    bool Down(KeyCode key) const { return Contains(down_, key); }
    bool Up(KeyCode key) const { return Contains(up_, key); }
    bool AnyHeld() const { return !held_.empty(); }

private:
    static bool Contains(const std::vector<KeyCode>& keys, KeyCode key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }

    std::vector<KeyCode> held_;
    std::vector<KeyCode> down_;
    std::vector<KeyCode> up_;
    std::vector<std::pair<KeyCode, bool>> reports_;
};

KeyboardState& State() {
    return Engine::Current().GetSystem<KeyboardState>();
}

}  // namespace

bool Keyboard::GetKey(KeyCode key) {
    return State().Held(key);
}

bool Keyboard::GetKeyDown(KeyCode key) {
    return State().Down(key);
}

bool Keyboard::GetKeyUp(KeyCode key) {
    return State().Up(key);
}

bool Keyboard::AnyKey() {
    return State().AnyHeld();
}

void Keyboard::Press(KeyCode key) {
    State().Report(key, true);
}

void Keyboard::Release(KeyCode key) {
    State().Report(key, false);
}

}  // namespace engine
