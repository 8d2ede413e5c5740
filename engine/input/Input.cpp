#include "engine/input/Input.h"

#include <string>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/input/InputState.h"
#include "engine/loop/Keyboard.h"

namespace engine {
namespace {

bool IsMouseButton(int button) {
    return button >= 0 && button < InputState::mouseButtons;
}

}  // namespace

// The mapping reads the keys as this frame sees them: the keyboard's frame begins first.
InputState::InputState(Engine&) {
    Keyboard::GetKey(KeyCode::None);
}

InputState& InputState::Current() {
    return Engine::Current().GetSystem<InputState>();
}

void InputState::BeginFrame() {
    touches = std::move(pendingTouches);
    pendingTouches.clear();
    mouseWasHeld = mouseHeld;
    mouseHeld = pendingMouseHeld;
    mouse = pendingMouse;
    if (!configured)
        return;
    sourceUpdates.Invoke();
    for (const auto& player : players)
        player->Evaluate();
}

int Input::touchCount() {
    return static_cast<int>(InputState::Current().touches.size());
}

Touch Input::GetTouch(int index) {
    const std::vector<Touch>& current = InputState::Current().touches;
    if (index < 0 || static_cast<size_t>(index) >= current.size()) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " out of bounds");
        return {};
    }
    return current[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    return InputState::Current().touches;
}

void Input::InjectTouch(Touch touch) {
    InputState::Current().pendingTouches.push_back(touch);
}

bool Input::GetMouseButton(int button) {
    return IsMouseButton(button) && InputState::Current().mouseHeld[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
    const InputState& state = InputState::Current();
    return IsMouseButton(button) && state.mouseHeld[static_cast<size_t>(button)] &&
           !state.mouseWasHeld[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
    const InputState& state = InputState::Current();
    return IsMouseButton(button) && !state.mouseHeld[static_cast<size_t>(button)] &&
           state.mouseWasHeld[static_cast<size_t>(button)];
}

void Input::PressMouseButton(int button) {
    if (IsMouseButton(button))
        InputState::Current().pendingMouseHeld[static_cast<size_t>(button)] = true;
}

void Input::ReleaseMouseButton(int button) {
    if (IsMouseButton(button))
        InputState::Current().pendingMouseHeld[static_cast<size_t>(button)] = false;
}

Vector2 Input::mousePosition() {
    return InputState::Current().mouse;
}

void Input::SetMousePosition(Vector2 position) {
    InputState::Current().pendingMouse = position;
}

}  // namespace engine
