#include "players/PilotHands.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Screen.h"
#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Time.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UpDownButton.h"
#include "engine/ui/Widget.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/controls/input/FloatSpeedXYJoystick.h"
#include "game/controls/input/Input.h"
#include "game/controls/input/JoystickController.h"
#include "game/controls/input/ZoomButton.h"
#include "game/core/text/StringFormat.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/buttons/BattleConsumableButton.h"
#include "game/hud/buttons/BattleConsumableButtonJ.h"
#include "game/hud/buttons/FireButtonBase.h"
#include "game/hud/buttons/FlareButtonRQL.h"
#include "game/hud/buttons/Module_ConsumableButtons.h"
#include "game/hud/buttons/ThrottleLevel.h"
#include "game/hud/buttons/TurnBackButton.h"
#include "players/HeadlessPlayer.h"
#include "players/Road.h"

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
constexpr std::string_view THROTTLE = "Accelerator";
constexpr std::string_view CONSUMABLE_ATTACK = "Consumable Attack";
// The car's gun fires on the engine's own button, which its fire button stands for on the screen.
constexpr std::string_view ENGINE_FIRE = "Fire1";
constexpr int SWIPE_FINGER = 10;
constexpr int STICK_FINGER = 12;
constexpr int FIRE_STICK_FINGER = 13;
constexpr int TURN_BACK_FINGER = 14;
constexpr int THROTTLE_FINGER = 15;
// A fire button of another shell type than the usual one: this plus the type's number.
constexpr int SHELL_FINGERS = 20;
constexpr int CONSUMABLE_FINGERS[] = {7, 8, 9, 11};
static_assert(std::size(CONSUMABLE_FINGERS) == std::size(CONSUMABLE_ACTIONS));
// Frames a thumb put down on the stick's ring waits for the stick to take it.
constexpr int STICK_TAKEN_FRAMES = 3;
// How far past a stick's dead zone a thumb goes for an axis the dead zone would swallow.
constexpr float PAST_DEAD_ZONE = 0.02F;
// The engine's own buttons that the pilots press, by the key of the input settings that holds each.
constexpr std::pair<std::string_view, engine::KeyCode> ENGINE_BUTTON_KEYS[] = {
    {ENGINE_FIRE, engine::KeyCode::LeftControl}};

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

// The names of the touch elements of a type that the enabled touch maps bind to the action.
std::vector<std::string_view> TouchElementsOf(std::string_view action, engine::ControllerElementType type) {
    std::vector<std::string_view> names;
    engine::InputPlayer* player = Halvo::Input::InputPlayer();
    const engine::CustomController* touch = Halvo::Input::TouchController();
    const engine::InputAction* known = engine::InputMapping::GetAction(action);
    if (player == nullptr || touch == nullptr || known == nullptr)
        return names;
    const auto& elements = type == engine::ControllerElementType::Axis ? touch->axes : touch->buttons;
    for (const engine::ControllerMap* map : player->GetMaps(engine::ControllerType::Custom, touch->id)) {
        if (!map->enabled)
            continue;
        for (const engine::ActionElementMap& element : map->ElementMapsWithAction(known->id))
            if (element.enabled && element.elementType == type && element.elementIndex >= 0 &&
                static_cast<std::size_t>(element.elementIndex) < elements.size())
                names.push_back(elements[static_cast<std::size_t>(element.elementIndex)].name);
    }
    return names;
}

bool TouchBinds(std::string_view action, engine::ControllerElementType type, std::string_view element) {
    const std::vector<std::string_view> names = TouchElementsOf(action, type);
    return std::find(names.begin(), names.end(), element) != names.end();
}

bool Findable(const engine::GameObject& object);

// The flying titles' throttle slider, where the battle screen shows its thumb and track.
const ThrottleLevel* ThrottleSlider() {
    const BattleGUI* gui = BattleGUI::Instance();
    const ThrottleLevel* slider = gui != nullptr ? gui->ThrottleLevel() : nullptr;
    if (slider == nullptr || !slider->IsOn() || slider->sprBackground.get() == nullptr ||
        slider->thumbUIItem.get() == nullptr)
        return nullptr;
    const engine::GameObject* thumb = slider->thumb.get();
    return thumb != nullptr && Findable(*thumb) ? slider : nullptr;
}

// A button of a kind the battle screen shows once, found last, as the consumable row below: asked for at every
// frame; a screen that shows none is looked over again only now and then.
template <typename Button>
struct SoughtState {
    engine::Ref<Button> button;
    float lookAgainAt = 0;
};
constexpr float LOOK_AGAIN_SECONDS = 1;

template <typename Button>
Button* Sought() {
    SoughtState<Button>& state = engine::Live<SoughtState<Button>>();
    Button* button = state.button.get();
    if (button == nullptr || !Findable(*button->gameObject())) {
        const float now = engine::Time::time();
        if (button == nullptr && now < state.lookAgainAt)
            return nullptr;
        button = engine::FindObjectOfType<Button>();
        state.button = button;
        state.lookAgainAt = now + LOOK_AGAIN_SECONDS;
    }
    return button;
}

std::optional<Control> TurnBackOf(std::string_view action) {
    if (action != TurnBackButton::ELEMENT)
        return std::nullopt;
    const TurnBackButton* button = Sought<TurnBackButton>();
    const engine::ui::UIItem* item = button != nullptr ? button->turnBackButton.get() : nullptr;
    if (item == nullptr ||
        !TouchBinds(action, engine::ControllerElementType::Button, TurnBackButton::ELEMENT))
        return std::nullopt;
    return Control{item->gameObject(), TURN_BACK_FINGER};
}

// The fire button of the battle screen for a shell type, and its finger.
std::optional<Control> FireButtonOf(GunShellInfo::ShellType shell);

// The consumable button that doubles as an aiming stick for the consumable it throws, where the touch maps
// bind the action to the stick's attack; pressed by the finger of its slot, as the same button uses the slot.
// A tap throws it at the enemy the aim picks by itself.
std::optional<Control> ConsumableStickOf(std::string_view action) {
    if (!TouchBinds(action, engine::ControllerElementType::Button, CONSUMABLE_ATTACK))
        return std::nullopt;
    for (std::size_t slot = 0; slot < std::size(CONSUMABLE_ACTIONS); ++slot) {
        const auto* stick = dynamic_cast<const BattleConsumableButtonJ*>(ConsumableButtonOf(CONSUMABLE_ACTIONS[slot]));
        const engine::ui::UIItem* item = stick != nullptr ? stick->uiitem.get() : nullptr;
        if (item != nullptr && stick->Aimed())
            return Control{item->gameObject(), CONSUMABLE_FINGERS[slot]};
    }
    return std::nullopt;
}

// The ring-and-knob movement stick, where the battle screen has one: a stick hidden cannot be touched, but
// one whose look a decorative stick over it has faded out still takes the thumb on its ring.
const JoystickController* AxisStick() {
    const JoystickManager* manager = JoystickManager::Instance();
    if (manager == nullptr || !JoystickController::IsUseAxis())
        return nullptr;
    for (const auto& ref : manager->joysticks) {
        const JoystickController* stick = ref.get();
        if (stick == nullptr || dynamic_cast<const JoystickControllerF*>(stick) != nullptr)
            continue;
        const engine::ui::Widget* ring = stick->boundingSprite.get();
        return ring != nullptr && ring->gameObject()->activeInHierarchy() ? stick : nullptr;
    }
    return nullptr;
}

// The fire stick whose press fires the action, where the battle screen shows one in place of a fire button.
std::optional<Control> FireStickOf(std::string_view action) {
    const JoystickManager* manager = JoystickManager::Instance();
    if (manager == nullptr)
        return std::nullopt;
    for (const auto& ref : manager->joysticks) {
        const auto* stick = dynamic_cast<const JoystickControllerF*>(ref.get());
        const engine::ui::Widget* ring = stick != nullptr ? stick->boundingSprite.get() : nullptr;
        if (ring != nullptr &&
            TouchBinds(action, engine::ControllerElementType::Button, stick->firePrimaryAction))
            return Control{ring->gameObject(), FIRE_STICK_FINGER};
    }
    return std::nullopt;
}

const FloatSpeedXYJoystick* SwipeArea() {
    const JoystickManager* manager = JoystickManager::Instance();
    return manager != nullptr ? manager->ScreenJoystick.get() : nullptr;
}

// Which of the stick's axes the action is: 1 across, 2 up and down, 0 neither.
int StickAxisOf(std::string_view action) {
    const JoystickController* stick = AxisStick();
    if (stick == nullptr)
        return 0;
    constexpr auto axis = engine::ControllerElementType::Axis;
    if (TouchBinds(action, axis, stick->horizontalAxisKey))
        return 1;
    if (TouchBinds(action, axis, stick->verticalAxisKey))
        return 2;
    return 0;
}

// Which of the swipe area's axes the action is, as StickAxisOf.
int SwipeAxisOf(std::string_view action) {
    if (SwipeArea() == nullptr)
        return 0;
    constexpr auto axis = engine::ControllerElementType::Axis;
    if (TouchBinds(action, axis, "Screen Axis X"))
        return 1;
    if (TouchBinds(action, axis, "Screen Axis Y"))
        return 2;
    return 0;
}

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
    if (action == FIRE || action == ENGINE_FIRE)
        if (std::optional<Control> fire = FireButtonOf(GunShellInfo::ShellType::Usual))
            return fire;
    if (action == ZOOM)
        if (const ZoomButton* zoom = ZoomButton::Instance())
            if (const engine::ui::UIItem* item = zoom->UIItem())
                return Control{item->gameObject(), 6};
    for (std::size_t slot = 0; slot < std::size(CONSUMABLE_ACTIONS); ++slot)
        if (action == CONSUMABLE_ACTIONS[slot])
            if (const BattleConsumableButton* button = ConsumableButtonOf(action))
                if (const engine::ui::UIItem* item = button->uiitem.get())
                    return Control{item->gameObject(), CONSUMABLE_FINGERS[slot]};
    if (std::optional<Control> stick = ConsumableStickOf(action))
        return stick;
    if (std::optional<Control> fire = FireStickOf(action == ENGINE_FIRE ? FIRE : action))
        return fire;
    if (std::optional<Control> turn = TurnBackOf(action))
        return turn;
    // Another fire button the touch maps bind to the action: a flare's, a rocket's.
    for (std::string_view element : TouchElementsOf(action, engine::ControllerElementType::Button))
        if (const std::optional<GunShellInfo::ShellType> shell =
                engine::EnumParse<GunShellInfo::ShellType>(element))
            if (std::optional<Control> fire = FireButtonOf(*shell))
                return fire;
    return std::nullopt;
}

std::optional<Control> FireButtonOf(GunShellInfo::ShellType shell) {
    const int finger = shell == GunShellInfo::ShellType::Usual ? 5 : SHELL_FINGERS + static_cast<int>(shell);
    const BattleGUI::FireButtonTable& buttons = BattleGUI::FireButtons();
    if (const auto found = buttons.find(shell); found != buttons.end()) {
        const FireButtonBase* button = found->second.get();
        if (button == nullptr)
            return std::nullopt;
        return Control{button->gameObject(), finger};
    }
    // The helicopter's flare button stands apart from the screen's fire buttons.
    if (shell != GunShellInfo::ShellType::Flare)
        return std::nullopt;
    const FlareButtonRQL* flare = Sought<FlareButtonRQL>();
    const engine::ui::UIItem* item = flare != nullptr ? flare->fireButton.get() : nullptr;
    if (item == nullptr || flare->shellType != shell)
        return std::nullopt;
    return Control{item->gameObject(), finger};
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

// Where the button of the action at `index` of CONSUMABLE_ACTIONS lies: the last action is the row's first
// super weapon, the others lie in the layout's list at their own index.
struct ButtonPlace {
    bool superWeapon;
    std::size_t at;
};

constexpr ButtonPlace PlaceOf(std::size_t index) {
    const bool superWeapon = index + 1 == std::size(CONSUMABLE_ACTIONS);
    return {superWeapon, superWeapon ? 0 : index};
}

const BattleConsumableButton* ButtonIn(const Module_ConsumableButtons::Buttons& buttons, std::size_t at) {
    return at < buttons.size() ? buttons[at].get() : nullptr;
}

}  // namespace

const BattleConsumableButton* ConsumableButtonOf(std::string_view action) {
    const Module_ConsumableButtons* row = ConsumableRow();
    if (row == nullptr)
        return nullptr;
    const auto found = std::find(std::begin(CONSUMABLE_ACTIONS), std::end(CONSUMABLE_ACTIONS), action);
    if (found == std::end(CONSUMABLE_ACTIONS))
        return nullptr;
    const ButtonPlace place = PlaceOf(static_cast<std::size_t>(found - std::begin(CONSUMABLE_ACTIONS)));
    return ButtonIn(place.superWeapon ? row->SuperWeaponsButtons() : row->ButtonsOfLayout(), place.at);
}

// Each list is asked for once for the whole row: each ask asks the platform, and the pilot asks every frame.
std::array<const BattleConsumableButton*, std::size(CONSUMABLE_ACTIONS)> ConsumableButtons() {
    std::array<const BattleConsumableButton*, std::size(CONSUMABLE_ACTIONS)> found{};
    if (const Module_ConsumableButtons* row = ConsumableRow()) {
        const Module_ConsumableButtons::Buttons& layout = row->ButtonsOfLayout();
        const Module_ConsumableButtons::Buttons& superWeapons = row->SuperWeaponsButtons();
        for (std::size_t index = 0; index < found.size(); ++index) {
            const ButtonPlace place = PlaceOf(index);
            found[index] = ButtonIn(place.superWeapon ? superWeapons : layout, place.at);
        }
    }
    return found;
}

namespace {

engine::Vector2 SwipeStart() {
    // The open water right of the gunsight, clear of the buttons along the screen's edges.
    return {static_cast<float>(engine::Screen::width()) * 0.62F,
            static_cast<float>(engine::Screen::height()) * 0.55F};
}

// Where a stroke across the open screen goes next for two axes, from where it is: that share of a full
// swipe further; none once it would leave its reach, when it is to be begun again at the start.
std::optional<engine::Vector2> NextStroke(engine::Vector2 at, float x, float y) {
    const engine::Vector2 start = SwipeStart();
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    const engine::Vector2 next = at + engine::Vector2(x * width * ScreenHands::FULL_SWIPE_SHARE,
                                                      y * height * ScreenHands::FULL_SWIPE_SHARE);
    if (std::abs(next.x - start.x) > width * ScreenHands::SWIPE_REACH_SHARE ||
        std::abs(next.y - start.y) > height * ScreenHands::SWIPE_REACH_SHARE)
        return std::nullopt;
    return next;
}

std::optional<engine::Vector2> ScreenOf(const engine::GameObject& object, engine::Vector3 world) {
    const engine::ui::UICamera* camera = engine::ui::UICamera::FindCameraForLayer(object.layer());
    if (camera == nullptr)
        return std::nullopt;
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return engine::Vector2(screen.x, screen.y);
}

// A stick's deflection for an axis: the axis itself past the dead zone; just past it for a smaller one.
float Deflection(float value, float deadZone) {
    if (value == 0 || std::abs(value) > deadZone)
        return value;
    return std::copysign(std::min(deadZone + PAST_DEAD_ZONE, 1.0F), value);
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

bool ScreenHands::ShowsSticks() {
    return Stick() != nullptr;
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
    if (axis == THROTTLE)
        throttle_ = held;
    else if (axis == VIEW_YAW)
        yaw_ = held;
    else if (axis == VIEW_PITCH)
        pitch_ = held;
    else if (const int stick = StickAxisOf(axis); stick != 0)
        (stick == 1 ? stickX_ : stickY_) = held;
}

bool ScreenHands::Takes(std::string_view action) const {
    return ControlOf(action).has_value() || StickAxisOf(action) != 0 || SwipeAxisOf(action) != 0 ||
           (action == THROTTLE && ThrottleSlider() != nullptr);
}

void ScreenHands::Step() {
    StepStick();
    StepSwipe();
    StepThrottle();
}

// A finger on the throttle's thumb drags it up or down the track at the pace the accelerator's keys move
// it, and is lifted once the throttle is where it is wanted.
void ScreenHands::StepThrottle() {
    Fingers* fingers = fingers_.get();
    if (fingers == nullptr)
        return;
    const ThrottleLevel* slider = ThrottleSlider();
    const engine::GameObject* thumb = slider != nullptr ? slider->thumb.get() : nullptr;
    const engine::ui::UICamera* camera =
        thumb != nullptr ? engine::ui::UICamera::FindCameraForLayer(thumb->layer()) : nullptr;
    if (camera == nullptr || throttle_ == 0) {
        fingers->Lift(THROTTLE_FINGER);
        return;
    }
    const engine::Transform* track = slider->sprBackground.get()->transform();
    if (!fingers->IsDown(THROTTLE_FINGER)) {
        // The thumb is taken where it is drawn, or the bar where the thumb lies over it.
        const std::optional<engine::Vector2> at = Fingers::ScreenPointOf(*thumb);
        const engine::GameObject* hit = at ? engine::ui::UICamera::Raycast(*at) : nullptr;
        const engine::ui::UIItem* bar = slider->fillerUIItem.get();
        if (hit == nullptr || (hit != thumb && (bar == nullptr || hit != bar->gameObject())))
            return;
        fingers->Touch(THROTTLE_FINGER, *at);
        throttleAt_ = track->InverseTransformPoint(camera->ScreenToWorldPoint(engine::Vector3(at->x, at->y, 0)));
        return;
    }
    const float bottom = slider->MinThumbPosition();
    throttleAt_.y = std::clamp(throttleAt_.y + throttle_ * slider->throttleMultiplier *
                                                   ThrottleLevel::KEY_SLIDING_SPEED * engine::Time::deltaTime(),
                               bottom, std::max(bottom, slider->MaxThumbPosition()));
    const engine::Vector3 screen = camera->WorldToScreenPoint(track->TransformPoint(throttleAt_));
    fingers->Touch(THROTTLE_FINGER, {screen.x, screen.y});
}

void ScreenHands::StepStick() {
    Fingers* fingers = fingers_.get();
    const JoystickController* stick = AxisStick();
    if (fingers == nullptr)
        return;
    // A stick that is off takes no touch: the thumb waits beside it.
    if (stick == nullptr || !stick->IsOn() || (stickX_ == 0 && stickY_ == 0)) {
        fingers->Lift(STICK_FINGER);
        return;
    }
    const engine::ui::Widget* ring = stick->boundingSprite.get();
    // The thumb goes down where it would take the ring, and, when the ring did not take it (it blinked out
    // as the thumb came down), is lifted and put down again.
    const int frame = engine::Time::frameCount();
    if (!fingers->IsDown(STICK_FINGER)) {
        const std::optional<engine::Vector2> middle = Fingers::ScreenPointOf(*ring->gameObject());
        if (middle && engine::ui::UICamera::Raycast(*middle) == ring->gameObject()) {
            fingers->Touch(STICK_FINGER, *middle);
            stickDownAt_ = frame;
        }
        return;
    }
    if (!stick->JoystickPressed() && frame - stickDownAt_ > STICK_TAKEN_FRAMES) {
        fingers->Lift(STICK_FINGER);
        return;
    }
    const engine::Vector2 extents = stick->KnobReach();
    const engine::Vector3 over(Deflection(stickX_, stick->deadZoneHorizontal) * extents.x,
                               Deflection(stickY_, stick->deadZoneVertical) * extents.y, 0);
    if (const std::optional<engine::Vector2> at =
            ScreenOf(*ring->gameObject(), ring->transform()->position() + over))
        fingers->Touch(STICK_FINGER, *at);
}

void ScreenHands::StepSwipe() {
    Fingers* fingers = fingers_.get();
    if (fingers == nullptr)
        return;
    const FloatSpeedXYJoystick* swipe = SwipeArea();
    if (swipe == nullptr ||
        FloatSpeedXYJoystick::UsedTurretJoystickType() == FloatSpeedXYJoystick::TypeJoystick::speed) {
        if (yaw_ == 0 && pitch_ == 0) {
            fingers->Lift(SWIPE_FINGER);
            return;
        }
        if (!fingers->IsDown(SWIPE_FINGER)) {
            swipeAt_ = SwipeStart();
            fingers->Touch(SWIPE_FINGER, swipeAt_);
            return;
        }
        const std::optional<engine::Vector2> next = NextStroke(swipeAt_, yaw_, pitch_);
        if (!next) {
            fingers->Lift(SWIPE_FINGER);
            return;
        }
        swipeAt_ = *next;
        fingers->Touch(SWIPE_FINGER, swipeAt_);
        return;
    }
    HoldSwipe();
}

// The swipe area reads how far the finger is from where it landed: the finger stays down, that far over, and
// rests at its landing place a while before it is lifted, so that a short hold is not taken for a tap.
void ScreenHands::HoldSwipe() {
    Fingers* fingers = fingers_.get();
    const FloatSpeedXYJoystick* swipe = SwipeArea();
    const float now = engine::Time::time();
    const engine::Vector2 start = SwipeStart();
    if (yaw_ == 0 && pitch_ == 0) {
        if (fingers->IsDown(SWIPE_FINGER) && now - swipeRestSince_ > UNTAPPED_SECONDS)
            fingers->Lift(SWIPE_FINGER);
        else if (fingers->IsDown(SWIPE_FINGER))
            fingers->Touch(SWIPE_FINGER, start);
        return;
    }
    swipeRestSince_ = now;
    if (!fingers->IsDown(SWIPE_FINGER)) {
        fingers->Touch(SWIPE_FINGER, start);
        return;
    }
    const engine::ui::UICamera* camera =
        engine::ui::UICamera::FindCameraForLayer(swipe->gameObject()->layer());
    if (camera == nullptr)
        return;
    const engine::Vector2 zone = swipe->WorkZone();
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(start.x, start.y, 0)) +
                                  engine::Vector3(yaw_ * zone.x, pitch_ * zone.y, 0);
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    fingers->Touch(SWIPE_FINGER, {screen.x, screen.y});
}

bool KeyHands::Available() {
    return BattleGUI::Instance() != nullptr && !BattleGUI::IsTargetPlatformForShowingJoysticks();
}

engine::KeyCode KeyHands::KeyOf(std::string_view action, bool negative) {
    for (const auto& [button, key] : ENGINE_BUTTON_KEYS)
        if (action == button)
            return negative ? engine::KeyCode::None : key;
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
    if (dragging_)
        engine::Input::ReleaseMouseButton(0);
}

bool KeyHands::Takes(std::string_view action) const {
    if (mouseOnView_ && (action == VIEW_YAW || action == VIEW_PITCH))
        return true;
    return KeyOf(action) != engine::KeyCode::None || KeyOf(action, true) != engine::KeyCode::None;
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
    if (mouseOnView_ && (axis == VIEW_YAW || axis == VIEW_PITCH)) {
        (axis == VIEW_YAW ? mouseYaw_ : mousePitch_) = std::clamp(value, -1.0F, 1.0F);
        return;
    }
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
    StepMouse();
}

// The mouse drags as a swiping finger does: the swipe area reads the drag of its left button.
void KeyHands::StepMouse() {
    const bool wanted = mouseOnView_ && (mouseYaw_ != 0 || mousePitch_ != 0);
    const std::optional<engine::Vector2> next = !wanted     ? std::nullopt
                                                : dragging_ ? NextStroke(mouseAt_, mouseYaw_, mousePitch_)
                                                            : SwipeStart();
    if (!next) {
        if (dragging_)
            engine::Input::ReleaseMouseButton(0);
        dragging_ = false;
        return;
    }
    mouseAt_ = *next;
    engine::Input::SetMousePosition(mouseAt_);
    if (!dragging_)
        engine::Input::PressMouseButton(0);
    dragging_ = true;
    if (!toldMouse_)
        Road.Log("The player drags the view with the mouse.");
    toldMouse_ = true;
}

void SharedHands::Press(std::string_view action) {
    if (Route(action)) {
        direct_.Release(action);
        person_.Press(action);
    } else {
        person_.Release(action);
        direct_.Press(action);
    }
}

void SharedHands::Release(std::string_view action) {
    person_.Release(action);
    direct_.Release(action);
}

bool SharedHands::GetButton(std::string_view action) const {
    return person_.Takes(action) ? person_.GetButton(action) : direct_.GetButton(action);
}

void SharedHands::SetAxis(std::string_view axis, float value) {
    if (Route(axis, value != 0)) {
        direct_.SetAxis(axis, 0);
        person_.SetAxis(axis, value);
    } else {
        person_.SetAxis(axis, 0);
        direct_.SetAxis(axis, value);
    }
}

void SharedHands::Step() {
    person_.Step();
}

bool SharedHands::Route(std::string_view action, bool played) {
    const bool person = person_.Takes(action);
    if (!played)
        return person;
    std::string told = std::string(action) + (person ? "+" : "-");
    if (told_.insert(told).second)
        Road.Log(person ? core::Format("The player plays \"{0}\" through {1}.", action, through_)
                        : core::Format("The player holds \"{0}\" straight: {1} gives no control for it.",
                                       action, through_));
    return person;
}

bool SharedControls::GetButton(std::string_view action) const {
    const VehicleControls* person = person_ ? person_() : nullptr;
    return direct_.GetButton(action) || (person != nullptr && person->GetButton(action));
}

bool SharedControls::GetButtonDown(std::string_view action) const {
    const VehicleControls* person = person_ ? person_() : nullptr;
    return direct_.GetButtonDown(action) || (person != nullptr && person->GetButtonDown(action));
}

bool SharedControls::GetButtonUp(std::string_view action) const {
    const VehicleControls* person = person_ ? person_() : nullptr;
    return direct_.GetButtonUp(action) || (person != nullptr && person->GetButtonUp(action));
}

float SharedControls::GetAxis(std::string_view action) const {
    const float direct = direct_.GetAxis(action);
    if (direct != 0)
        return direct;
    const VehicleControls* person = person_ ? person_() : nullptr;
    return person != nullptr ? person->GetAxis(action) : 0.0F;
}

bool SharedControls::GetEngineButton(std::string_view button) const {
    const VehicleControls* person = person_ ? person_() : nullptr;
    return direct_.GetEngineButton(button) || (person != nullptr && person->GetEngineButton(button));
}

bool SharedControls::GetEngineButtonDown(std::string_view button) const {
    const VehicleControls* person = person_ ? person_() : nullptr;
    return direct_.GetEngineButtonDown(button) || (person != nullptr && person->GetEngineButtonDown(button));
}

PlayingHands::PlayingHands(engine::GameObject& holder, ScriptedControls& direct)
    : holder_(&holder), direct_(direct), scripted_(direct) {}

PilotHands& PlayingHands::Choose(bool throughScreen) {
    // The touch sticks are there without touch too, moved off the screen, where no finger reaches them.
    if (throughScreen && KeyHands::Available()) {
        if (!keys_) {
            keys_.emplace();
            onKeys_.emplace(*keys_, direct_, "the keyboard");
        }
        return *onKeys_;
    }
    engine::GameObject* holder = holder_.get();
    if (throughScreen && holder != nullptr && ScreenHands::ShowsSticks()) {
        if (!screen_) {
            Fingers* fingers = holder->GetComponent<Fingers>();
            screen_.emplace(fingers ? *fingers : *holder->AddComponent<Fingers>());
            onScreen_.emplace(*screen_, direct_, "the battle screen");
        }
        return *onScreen_;
    }
    return scripted_;
}

std::vector<PilotHands*> PlayingHands::Played() {
    std::vector<PilotHands*> played{&scripted_};
    if (onScreen_)
        played.push_back(&*onScreen_);
    if (onKeys_)
        played.push_back(&*onKeys_);
    return played;
}

namespace {

struct PilotControls {
    bool driving = false;
    bool installed = false;
    bool throughScreen = false;
    std::unique_ptr<SharedControls> shared;
};

}  // namespace

void DriveWithPilotHands(bool throughScreen) {
    PilotControls& state = engine::Live<PilotControls>();
    state.driving = true;
    state.throughScreen = throughScreen;
    if (state.installed)
        return;
    state.installed = true;
    VehicleController::controls = [previous = VehicleController::controls.Get()]() -> VehicleControls* {
        PilotControls& live = engine::Live<PilotControls>();
        if (!live.driving)
            return previous ? previous() : nullptr;
        if (!live.throughScreen)
            return &HeadlessPlayer::Controls();
        if (!live.shared)
            live.shared = std::make_unique<SharedControls>(previous, HeadlessPlayer::Controls());
        return live.shared.get();
    };
}

void SetPilotHandsThroughScreen(bool throughScreen) {
    engine::Live<PilotControls>().throughScreen = throughScreen;
}

void StopDrivingWithPilotHands() {
    engine::Live<PilotControls>().driving = false;
}

}  // namespace deepreign
