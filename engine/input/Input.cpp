/*
 * Answers polled questions about mouse, touches, tilt and virtual buttons from the InputState of
 * the current engine. Setters and injectors write pending values, BeginFrame turns those into the
 * frame's values, and the queries read the frame's values, so answers stay the same throughout a
 * frame. Touch support is the exception: it has no pending copy and changes at once. Once a
 * mapping is configured, BeginFrame also evaluates its players, then works out which kind of
 * device is in use.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <optional>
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

struct VirtualButton {
    std::string_view name;
    KeyCode key;
    // -1 for none.
    int mouseButton;
};

constexpr std::array<VirtualButton, 2> VIRTUAL_BUTTONS{{
    {"Fire1", KeyCode::LeftControl, 0},
    {"Brake", KeyCode::Space, -1},
}};

// An unknown name logs an error on each call, so polling one every frame logs every frame.
const VirtualButton* FindVirtualButton(std::string_view name) {
    for (const VirtualButton& button : VIRTUAL_BUTTONS)
        if (button.name == name)
            return &button;
    Debug::LogError("Input Button " + std::string(name) + " is not setup.");
    return nullptr;
}

// Held during this frame, and during the frame before it.
std::pair<bool, bool> HeldNowAndBefore(const VirtualButton& button) {
    const bool keyNow = Keyboard::GetKey(button.key);
    // The state before is rebuilt from the edges: a key held now was held before unless it went
    // down this frame, and a key released this frame was held before.
    const bool keyBefore = (keyNow && !Keyboard::GetKeyDown(button.key)) || Keyboard::GetKeyUp(button.key);
    bool mouseNow = false;
    bool mouseBefore = false;
    if (IsMouseButton(button.mouseButton)) {
        const InputState& state = InputState::Current();
        mouseNow = state.mouseHeld[static_cast<size_t>(button.mouseButton)];
        mouseBefore = state.mouseWasHeld[static_cast<size_t>(button.mouseButton)];
    }
    // Key and mouse button are merged before edges are taken. Going from left control straight to
    // the left mouse button gives (true, true), so "Fire1" reports neither an up nor a down.
    return {keyNow || mouseNow, keyBefore || mouseBefore};
}

}  // namespace

// The mapping reads the keys as this frame sees them: the keyboard's frame begins first.
InputState::InputState(Engine&) {
    Keyboard::GetKey(KeyCode::None);
}

void InputState::BeginFrame() {
    // Swapped, so that both lists keep their room from frame to frame.
    touches.swap(pendingTouches);
    // After the swap this list holds the previous frame's touches, which would otherwise come back
    // next frame.
    pendingTouches.clear();
    // Must precede the next assignment, or both states would be equal and no button would ever go
    // down or up. The pending state is kept, so a button stays held until released; a press and
    // release between two frames leave no trace.
    mouseWasHeld = mouseHeld;
    mouseHeld = pendingMouseHeld;
    const bool mouseMoved = mouse != pendingMouse;
    mouse = pendingMouse;
    acceleration = pendingAcceleration;
    if (configured) {
        // Handlers run before the players evaluate, so custom controller values they set count in
        // this same frame.
        sourceUpdates.Invoke();
        for (const auto& player : players)
            player->Evaluate();
    }
    NoteActiveDevice(mouseMoved);
}

// The device in use stays the last active one while others are used beside it; of several taken up in
// one frame, the keyboard comes first, then the mouse, then the custom controllers.
void InputState::NoteActiveDevice(bool mouseMoved) {
    const bool mouseUsed =
        mouseMoved || std::find(mouseHeld.begin(), mouseHeld.end(), true) != mouseHeld.end();
    const bool customUsed = std::any_of(players.begin(), players.end(),
                                        [](const auto& player) { return player->AnyCustomElementActive(); });
    const std::pair<ControllerType, bool> used[] = {{ControllerType::Keyboard, Keyboard::AnyKey()},
                                                    {ControllerType::Mouse, mouseUsed},
                                                    {ControllerType::Custom, customUsed}};
    std::optional<ControllerType> first;
    for (const auto& [type, inUse] : used) {
        if (!inUse)
            continue;
        // This can return after another device was noted as first: with the mouse last active and
        // both keyboard and mouse in use, the mouse stays.
        if (type == lastActive)
            return;
        if (!first)
            first = type;
    }
    if (!first)
        return;
    // Stored before the handlers run, so one that asks for the last active type gets the new one.
    lastActive = first;
    lastActiveChanged.Invoke(*first);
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

// The reference is to the live list, whose contents change at the next BeginFrame; copy it to keep
// a frame's touches.
const std::vector<Touch>& Input::touches() {
    return InputState::Current().touches;
}

void Input::InjectTouch(Touch touch) {
    InputState& state = InputState::Current();
    if (state.touchSupported)
        state.pendingTouches.push_back(touch);
}

bool Input::GetMouseButton(int button) {
    return IsMouseButton(button) && InputState::Current().mouseHeld[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
    const InputState& state = InputState::Current();
    // The range test comes first because it guards both array accesses.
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

Vector3 Input::acceleration() {
    return InputState::Current().acceleration;
}

void Input::SetAcceleration(Vector3 acceleration) {
    InputState::Current().pendingAcceleration = acceleration;
}

bool Input::touchSupported() {
    return InputState::Current().touchSupported;
}

void Input::SetTouchSupported(bool supported) {
    InputState::Current().touchSupported = supported;
}

bool Input::GetButton(std::string_view buttonName) {
    const VirtualButton* button = FindVirtualButton(buttonName);
    return button != nullptr && HeldNowAndBefore(*button).first;
}

bool Input::GetButtonDown(std::string_view buttonName) {
    const VirtualButton* button = FindVirtualButton(buttonName);
    if (button == nullptr)
        return false;
    const auto [now, before] = HeldNowAndBefore(*button);
    return now && !before;
}

bool Input::GetButtonUp(std::string_view buttonName) {
    const VirtualButton* button = FindVirtualButton(buttonName);
    if (button == nullptr)
        return false;
    const auto [now, before] = HeldNowAndBefore(*button);
    return !now && before;
}

}  // namespace engine
