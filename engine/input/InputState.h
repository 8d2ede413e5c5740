#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/CallbackList.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Engine.h"

namespace engine {

// What one engine's input holds: the devices' latched state, and the input mapping evaluated from it.
class InputState final : public Engine::System {
public:
    explicit InputState(Engine&);
    void BeginFrame() override;

    static InputState& Current();

    std::vector<Touch> touches;
    std::vector<Touch> pendingTouches;
    static constexpr int mouseButtons = 3;
    std::array<bool, mouseButtons> mouseHeld{};
    std::array<bool, mouseButtons> mouseWasHeld{};
    std::array<bool, mouseButtons> pendingMouseHeld{};
    Vector2 mouse;
    Vector2 pendingMouse;

    InputConfiguration configuration;
    bool configured = false;
    std::unordered_map<int, size_t> actionIndexById;
    std::map<std::string, size_t, std::less<>> actionIndexByName;
    std::vector<std::unique_ptr<InputPlayer>> players;
    CallbackList<> sourceUpdates;
    std::optional<ControllerType> lastActive;
    CallbackList<ControllerType> lastActiveChanged;

private:
    void NoteActiveDevice(bool mouseMoved);
};

}  // namespace engine
