#include "players/PilotHands.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>

#include "engine/app/Screen.h"
#include "engine/base/ClientState.h"
#include "engine/input/InputMapping.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/ui/UIItem.h"
#include "engine/ui/UpDownButton.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/controls/input/Input.h"
#include "game/controls/input/JoystickController.h"
#include "game/controls/input/ZoomButton.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/buttons/BattleConsumableButton.h"
#include "game/hud/buttons/FireButtonBase.h"
#include "game/hud/buttons/Module_ConsumableButtons.h"

namespace deepreign {

namespace {

constexpr std::string_view UPSHIFT = "Upshift";
constexpr std::string_view DOWNSHIFT = "Downshift";
constexpr std::string_view LEFT = "Steering Left";
constexpr std::string_view RIGHT = "Steering Right";
constexpr std::string_view FIRE = "Fire Primary";
constexpr std::string_view ZOOM = "Zoom";
constexpr std::string_view VIEW_YAW = "Turret Rotation";
constexpr std::string_view VIEW_PITCH = "Turret Rotation Y";
constexpr int SWIPE_FINGER = 10;
constexpr int CONSUMABLE_FINGERS[] = {7, 8, 9, 11};
static_assert(std::size(CONSUMABLE_FINGERS) == std::size(CONSUMABLE_ACTIONS));

const JoystickController* Stick() {
    const JoystickManager* manager = JoystickManager::Instance();
    if (manager == nullptr)
        return nullptr;
    for (const auto& stick : manager->joysticks)
        if (const JoystickController* found = stick.get())
            return found;
    return nullptr;
}

// The button a person presses for the action, and the finger that presses it.
struct Control {
    const engine::GameObject* object = nullptr;
    int finger = 0;
};

std::optional<Control> ControlOf(std::string_view action) {
    const JoystickController* stick = Stick();
    const auto of = [](const engine::Ref<engine::ui::UpDownButton>& button,
                       int finger) -> std::optional<Control> {
        const engine::ui::UpDownButton* found = button.get();
        return found ? std::optional<Control>(Control{found->gameObject(), finger}) : std::nullopt;
    };
    if (stick != nullptr) {
        if (action == UPSHIFT)
            return of(stick->btnUp, 1);
        if (action == DOWNSHIFT)
            return of(stick->btnDown, 2);
        if (action == LEFT)
            return of(stick->btnLeft, 3);
        if (action == RIGHT)
            return of(stick->btnRight, 4);
    }
    if (action == FIRE) {
        const BattleGUI::FireButtonTable& buttons = BattleGUI::FireButtons();
        const auto found = buttons.find(GunShellInfo::ShellType::Usual);
        if (found != buttons.end())
            if (const FireButtonBase* button = found->second.get())
                return Control{button->gameObject(), 5};
    }
    if (action == ZOOM)
        if (const ZoomButton* zoom = ZoomButton::Instance())
            if (const engine::ui::UIItem* item = zoom->UIItem())
                return Control{item->gameObject(), 6};
    for (std::size_t slot = 0; slot < std::size(CONSUMABLE_ACTIONS); ++slot)
        if (action == CONSUMABLE_ACTIONS[slot])
            if (const BattleConsumableButton* button = ConsumableButtonOf(action))
                if (const engine::ui::UIItem* item = button->uiitem.get())
                    return Control{item->gameObject(), CONSUMABLE_FINGERS[slot]};
    return std::nullopt;
}

// The row found last: the pilot asks for its buttons at every frame, and a scene walk for it costs more
// than the rest of the pilot's frame.
struct ConsumableRowState {
    engine::Ref<Module_ConsumableButtons> row;
};

// What a scene walk would still find: active, and neither it nor a parent on the way out.
bool Findable(const engine::GameObject& object) {
    if (!object.activeInHierarchy())
        return false;
    for (const engine::GameObject* at = &object; at != nullptr; at = at->Parent())
        if (at->IsDestroyQueued())
            return false;
    return true;
}

const Module_ConsumableButtons* ConsumableRow() {
    engine::Ref<Module_ConsumableButtons>& cached = engine::Live<ConsumableRowState>().row;
    if (Module_ConsumableButtons* row = cached.get(); row != nullptr && Findable(*row->gameObject()))
        return row;
    Module_ConsumableButtons* found = engine::FindObjectOfType<Module_ConsumableButtons>();
    cached = found;
    return found;
}

}  // namespace

const BattleConsumableButton* ConsumableButtonOf(std::string_view action) {
    const Module_ConsumableButtons* row = ConsumableRow();
    if (row == nullptr)
        return nullptr;
    const bool superWeapon = action == CONSUMABLE_ACTIONS[std::size(CONSUMABLE_ACTIONS) - 1];
    const Module_ConsumableButtons::Buttons& buttons =
        superWeapon ? row->SuperWeaponsButtons() : row->ButtonsOfLayout();
    std::size_t index = 0;
    if (!superWeapon) {
        const auto found =
            std::find(std::begin(CONSUMABLE_ACTIONS), std::end(CONSUMABLE_ACTIONS) - 1, action);
        if (found == std::end(CONSUMABLE_ACTIONS) - 1)
            return nullptr;
        index = static_cast<std::size_t>(found - std::begin(CONSUMABLE_ACTIONS));
    }
    return index < buttons.size() ? buttons[index].get() : nullptr;
}

namespace {

engine::Vector2 SwipeStart() {
    // The open water right of the gunsight, clear of the buttons along the screen's edges.
    return {static_cast<float>(engine::Screen::width()) * 0.62F,
            static_cast<float>(engine::Screen::height()) * 0.55F};
}

}  // namespace

void ScriptedHands::Press(std::string_view action) {
    controls_.Press(action);
}

void ScriptedHands::Release(std::string_view action) {
    controls_.Release(action);
}

bool ScriptedHands::GetButton(std::string_view action) const {
    return controls_.GetButton(action);
}

void ScriptedHands::SetAxis(std::string_view axis, float value) {
    controls_.SetAxis(axis, value);
}

bool ScreenHands::Available() {
    return Stick() != nullptr && ControlOf(FIRE).has_value();
}

void ScreenHands::Press(std::string_view action) {
    Fingers* fingers = fingers_.get();
    const std::optional<Control> control = ControlOf(action);
    if (fingers != nullptr && control && control->object != nullptr && !fingers->IsDown(control->finger))
        fingers->Press(control->finger, *control->object);
}

void ScreenHands::Release(std::string_view action) {
    Fingers* fingers = fingers_.get();
    const std::optional<Control> control = ControlOf(action);
    if (fingers != nullptr && control)
        fingers->Lift(control->finger);
}

bool ScreenHands::GetButton(std::string_view action) const {
    const Fingers* fingers = fingers_.get();
    const std::optional<Control> control = ControlOf(action);
    return fingers != nullptr && control && fingers->IsDown(control->finger);
}

void ScreenHands::SetAxis(std::string_view axis, float value) {
    const float held = std::clamp(value, -1.0F, 1.0F);
    if (axis == VIEW_YAW)
        yaw_ = held;
    else if (axis == VIEW_PITCH)
        pitch_ = held;
}

void ScreenHands::Step() {
    Fingers* fingers = fingers_.get();
    if (fingers == nullptr)
        return;
    if (yaw_ == 0 && pitch_ == 0) {
        fingers->Lift(SWIPE_FINGER);
        return;
    }
    const engine::Vector2 start = SwipeStart();
    if (!fingers->IsDown(SWIPE_FINGER)) {
        swipeAt_ = start;
        fingers->Touch(SWIPE_FINGER, swipeAt_);
        return;
    }
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    const engine::Vector2 next =
        swipeAt_ + engine::Vector2(yaw_ * width * FULL_SWIPE_SHARE, pitch_ * height * FULL_SWIPE_SHARE);
    if (std::abs(next.x - start.x) > width * SWIPE_REACH_SHARE ||
        std::abs(next.y - start.y) > height * SWIPE_REACH_SHARE) {
        fingers->Lift(SWIPE_FINGER);
        return;
    }
    swipeAt_ = next;
    fingers->Touch(SWIPE_FINGER, swipeAt_);
}

bool KeyHands::Available() {
    return BattleGUI::Instance() != nullptr && !BattleGUI::IsTargetPlatformForShowingJoysticks();
}

engine::KeyCode KeyHands::KeyOf(std::string_view action, bool negative) {
    engine::InputPlayer* player = Halvo::Input::InputPlayer();
    const engine::InputAction* known = engine::InputMapping::GetAction(action);
    if (player == nullptr || known == nullptr)
        return engine::KeyCode::None;
    const engine::AxisContribution pole =
        negative ? engine::AxisContribution::Negative : engine::AxisContribution::Positive;
    for (const engine::ControllerMap* map :
         player->GetMaps(engine::ControllerType::Keyboard, engine::InputMapping::keyboardId)) {
        if (!map->enabled)
            continue;
        for (const engine::ActionElementMap& element : map->ElementMapsWithAction(known->id, pole))
            if (element.enabled && element.keyCode != engine::KeyCode::None)
                return element.keyCode;
    }
    return engine::KeyCode::None;
}

// Keys still down when the hands go would stay held for whoever plays next.
KeyHands::~KeyHands() {
    for (auto& [action, key] : buttons_)
        Hold(key, engine::KeyCode::None);
    for (auto& [name, axis] : axes_)
        Hold(axis.held, engine::KeyCode::None);
}

void KeyHands::Hold(engine::KeyCode& held, engine::KeyCode key) {
    if (held == key)
        return;
    if (held != engine::KeyCode::None)
        engine::Keyboard::Release(held);
    if (key != engine::KeyCode::None)
        engine::Keyboard::Press(key);
    held = key;
}

void KeyHands::Press(std::string_view action) {
    const engine::KeyCode key = KeyOf(action);
    if (key == engine::KeyCode::None)
        return;
    auto found = buttons_.find(action);
    if (found == buttons_.end())
        found = buttons_.emplace(std::string(action), engine::KeyCode::None).first;
    Hold(found->second, key);
}

void KeyHands::Release(std::string_view action) {
    if (const auto found = buttons_.find(action); found != buttons_.end())
        Hold(found->second, engine::KeyCode::None);
}

bool KeyHands::GetButton(std::string_view action) const {
    const auto found = buttons_.find(action);
    return found != buttons_.end() && found->second != engine::KeyCode::None;
}

void KeyHands::SetAxis(std::string_view axis, float value) {
    auto found = axes_.find(axis);
    if (found == axes_.end())
        found = axes_.emplace(std::string(axis), Axis{}).first;
    found->second.value = std::clamp(value, -1.0F, 1.0F);
}

void KeyHands::Step() {
    for (auto& [name, axis] : axes_) {
        if (axis.value == 0) {
            axis.owed = 0;
            Hold(axis.held, engine::KeyCode::None);
            continue;
        }
        axis.owed += std::abs(axis.value);
        const bool press = axis.owed >= 1;
        if (press)
            axis.owed -= 1;
        Hold(axis.held, press ? KeyOf(name, axis.value < 0) : engine::KeyCode::None);
    }
}

}  // namespace deepreign
