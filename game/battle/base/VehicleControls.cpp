/*
 * Answers a vehicle's questions about named actions, either from scripted calls or from the game's
 * input facade. ScriptedControls stamps a press and a release with the frame in which they start
 * to show, and its readers compare the stamps with the current frame count, so nothing needs
 * resetting between frames. FindAction gives out an index into a list that the methods only append
 * to, which lets later reads skip the search by name. InputFacadeControls keeps no state of its
 * own.
 */
#include "game/battle/base/VehicleControls.h"

#include <algorithm>
#include <utility>

#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "game/controls/input/Input.h"

void ScriptedControls::Press(std::string_view action) {
    Button* found = Find(action);
    Button& button = found != nullptr ? *found : buttons_.emplace_back(Button{std::string(action)});
    // Pressing a held action again must not move seenFrom, or GetButtonDown would report a second
    // press.
    if (button.held)
        return;
    button.held = true;
    button.seenFrom = engine::Time::frameCount() + 1;
}

void ScriptedControls::Release(std::string_view action) {
    Button* button = Find(action);
    if (button == nullptr || !button->held)
        return;
    button->held = false;
    // A press in frame 10 shows from 11. Let go in frame 14, it reads as released in 15 only; let
    // go still in frame 10, it leaves no release to see.
    if (engine::Time::frameCount() >= button->seenFrom)
        button->releaseSeenAt = engine::Time::frameCount() + 1;
}

void ScriptedControls::SetAxis(std::string_view action, float value) {
    axes_[std::string(action)] = std::clamp(value, -1.0F, 1.0F);
}

// The pointer lasts only until the next button is appended, which may move the list; an index
// outlives that.
const ScriptedControls::Button* ScriptedControls::Find(std::string_view action) const {
    for (const Button& button : buttons_) {
        if (button.action == action)
            return &button;
    }
    return nullptr;
}

ScriptedControls::Button* ScriptedControls::Find(std::string_view action) {
    return const_cast<Button*>(std::as_const(*this).Find(action));
}

bool ScriptedControls::GetButton(std::string_view action) const {
    const Button* button = Find(action);
    return button && button->held && engine::Time::frameCount() >= button->seenFrom;
}

bool ScriptedControls::GetButtonDown(std::string_view action) const {
    const Button* button = Find(action);
    return button && button->held && engine::Time::frameCount() == button->seenFrom;
}

bool ScriptedControls::GetButtonUp(std::string_view action) const {
    const Button* button = Find(action);
    return button && !button->held && engine::Time::frameCount() == button->releaseSeenAt;
}

float ScriptedControls::GetAxis(std::string_view action) const {
    auto it = axes_.find(action);
    return it == axes_.end() ? 0.0F : it->second;
}

// A new entry is not held and has releaseSeenAt -1, so it reads as neither pressed nor released
// until Press.
VehicleControls::Action ScriptedControls::FindAction(std::string_view action) {
    if (Find(action) == nullptr)
        buttons_.push_back(Button{std::string(action)});
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].action == action)
            return {std::string(action), static_cast<int>(i)};
    }
    return {std::string(action), -1};
}

bool ScriptedControls::GetButtonOf(const Action& action) const {
    // Only the range is checked. A slot found in another controls object would read whichever
    // action has that index here; Serial() tells such objects apart.
    if (action.slot < 0 || static_cast<std::size_t>(action.slot) >= buttons_.size())
        return GetButton(action.name);
    const Button& button = buttons_[static_cast<std::size_t>(action.slot)];
    return button.held && engine::Time::frameCount() >= button.seenFrom;
}

bool ScriptedControls::GetButtonDownOf(const Action& action) const {
    if (action.slot < 0 || static_cast<std::size_t>(action.slot) >= buttons_.size())
        return GetButtonDown(action.name);
    const Button& button = buttons_[static_cast<std::size_t>(action.slot)];
    return button.held && engine::Time::frameCount() == button.seenFrom;
}

bool InputFacadeControls::GetButton(std::string_view action) const {
    return Halvo::Input::GetButton(action);
}

bool InputFacadeControls::GetButtonDown(std::string_view action) const {
    return Halvo::Input::GetButtonDown(action);
}

bool InputFacadeControls::GetButtonUp(std::string_view action) const {
    return Halvo::Input::GetButtonUp(action);
}

float InputFacadeControls::GetAxis(std::string_view action) const {
    return Halvo::Input::GetAxis(action);
}

// Engine buttons bypass the action mapping, so the base class's fallback to GetButton would look
// up the wrong kind of name.
bool InputFacadeControls::GetEngineButton(std::string_view button) const {
    return engine::Input::GetButton(button);
}

bool InputFacadeControls::GetEngineButtonDown(std::string_view button) const {
    return engine::Input::GetButtonDown(button);
}
