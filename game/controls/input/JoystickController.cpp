/*
 * Turns touches on the interface into values of the touch controller, in one of two modes that
 * Awake picks. In button mode the press and release events of four buttons write button elements
 * directly. In axis mode the events just set flags; Update turns the touch position into
 * relativeDelta, and a separate input-source callback copies that into the two axis elements. The
 * fire stick reuses the axis-mode deflection and adds a hold timer and two fire buttons. Whatever
 * Awake and SetUpAxis hook up is unhooked in OnDestroy, so the two sides must change together.
 */
#include "game/controls/input/JoystickController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"
#include "engine/ui/UpDownButton.h"
#include "engine/ui/Widget.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(JoystickController, "JoystickController");
ENGINE_REGISTER_COMPONENT(JoystickControllerF, "JoystickControllerF");

namespace {

constexpr int EVENT_PRIORITY = 3;
// The depth of 1 is the same one Deflect gives the knob, so letting go moves it back to the middle
// without changing its layer.
const engine::Vector3 KNOB_REST{0, 0, 1};

engine::Vector2 Extents(const engine::ui::Widget& widget) {
    return widget.Size() * 0.5F;
}

void SetAlpha(const engine::Ref<engine::ui::Widget>& widget, float alpha) {
    if (engine::ui::Widget* w = widget.get())
        w->SetAlpha(alpha);
}

}  // namespace

// Pairs each button field with the element it writes. Binding and writing both walk this table, so
// a button added here gets its handlers and its element together.
const std::array<JoystickController::NavalButton, 4> JoystickController::navalButtons{{
    {&JoystickController::btnUp, UPSHIFT},
    {&JoystickController::btnDown, DOWNSHIFT},
    {&JoystickController::btnLeft, STEERING_LEFT},
    {&JoystickController::btnRight, STEERING_RIGHT},
}};

engine::ui::UIItem* JoystickController::joystickUIItem() const {
    return joystickUIItem_.get();
}

bool JoystickController::IsUseAxis() {
    return !GameData::IsGame(Game::DeepReign);
}

// When the axis set-up fails, isOn stays false and the settings event is not subscribed to, so the
// callback that SetUpAxis has already connected writes nothing.
void JoystickController::Awake() {
    if (!IsUseAxis())
        BindNavalButtons(true);
    else if (!SetUpAxis())
        return;
    isOn = true;
    if (BattleControlsLinks::isTargetPlatformForShowingJoysticks()) {
        Dispatcher::Subscribe<EventId::OnBattleSettingsChangeVisibility,
                              &JoystickController::OnBattleSettingsChangeVisibility>(this, EVENT_PRIORITY);
        // Remembered because the platform check decides whether there is a subscription; OnDestroy
        // goes by this flag and does not ask the platform again.
        subscribedToSettings = true;
    }
}

bool JoystickController::SetUpAxis() {
    axisMode = true;
    // The connection test keeps a second call from adding a second callback. The callback holds a
    // Ref and tests it before use, because the input system, not this object, decides when it
    // runs.
    if (!inputUpdate.Connected())
        inputUpdate =
            engine::InputMapping::AddInputSourceUpdate([self = engine::Ref<JoystickController>(this)] {
                if (self)
                    self->OnInputUpdate();
            });
    engine::ui::Widget* ring = boundingSprite.get();
    joystickUIItem_ = ring ? ring->GetComponent<engine::ui::UIItem>() : nullptr;
    if (!ring || !joystickUIItem_) {
        engine::Debug::LogError("No UIItem or no sprite specified in joystick. Disabled.");
        gameObject()->SetActive(false);
        return false;
    }
    // Half the ring's size less the border is the distance that counts as full deflection: a ring
    // 100 wide with a border of 5 gives 45.
    const engine::Vector2 extents = Extents(*ring);
    joystickExtents = {extents.x - trimmedBorder, extents.y - trimmedBorder};
    engine::ui::UIItem* item = joystickUIItem_.get();
    // The handlers are virtual, so a pointer to the base method still reaches the fire stick's
    // override. OnDestroy has to name the same object and methods to take them off again.
    item->onDown() += engine::MakeDelegate(this, &JoystickController::OnJoystickDown);
    item->onUp() += engine::MakeDelegate(this, &JoystickController::OnJoystickRelease);
    if (engine::ui::UIItem* area = joystickFloatAreaUIItem.get()) {
        area->onDown() += engine::MakeDelegate(this, &JoystickController::OnJoystickAreaDown);
        area->onUp() += engine::MakeDelegate(this, &JoystickController::OnJoystickAreaRelease);
    }
    return true;
}

// The stored preferences replace the dead zones and sensitivities that the fields hold; the
// defaults here apply when a preference has not been saved. One title has no dead zone at all,
// whatever is saved.
void JoystickController::Start() {
    deadZoneHorizontal =
        GameData::IsGame(Game::BeastQuarrels) ? 0 : engine::PlayerPrefs::GetFloat("MoveJDeadZoneX", 0.07F);
    deadZoneVertical =
        GameData::IsGame(Game::BeastQuarrels) ? 0 : engine::PlayerPrefs::GetFloat("MoveJDeadZoneY", 0.3F);
    sensitivityHorizontal = engine::PlayerPrefs::GetFloat("MoveJXSensibility", 0.5F);
    sensitivityVertical = engine::PlayerPrefs::GetFloat("MoveJYSensibility", 0.5F);
    if (engine::ui::UIItem* collider = joystickCollider.get())
        collider->SetEnabled(!isFloatingJoystick);
}

void JoystickController::OnDestroy() {
    inputUpdate.Disconnect();
    BindNavalButtons(false);
    if (engine::ui::UIItem* item = joystickUIItem_.get()) {
        item->onDown() -= engine::MakeDelegate(this, &JoystickController::OnJoystickDown);
        item->onUp() -= engine::MakeDelegate(this, &JoystickController::OnJoystickRelease);
    }
    if (engine::ui::UIItem* area = joystickFloatAreaUIItem.get()) {
        area->onDown() -= engine::MakeDelegate(this, &JoystickController::OnJoystickAreaDown);
        area->onUp() -= engine::MakeDelegate(this, &JoystickController::OnJoystickAreaRelease);
    }
    if (subscribedToSettings)
        Dispatcher::Unsubscribe<EventId::OnBattleSettingsChangeVisibility,
                                &JoystickController::OnBattleSettingsChangeVisibility>(this);
}

// A stick that goes away lets go of what it holds: a gear or helm button must not stay pressed for the
// vehicle.
void JoystickController::OnDisable() {
    if (!axisMode)
        WriteNavalButtons(true);
}

// The flag goes down first, so a button event that comes later finds the stick off and writes
// nothing. The release call is virtual: the base version returns at once in button mode, which is
// why those elements are cleared separately, while the fire stick's version lets go of its two
// fire buttons.
void JoystickController::SetIsOn(bool value) {
    isOn = value;
    if (value)
        return;
    OnJoystickRelease();
    if (!axisMode)
        WriteNavalButtons(true);
}

bool JoystickController::Visible() const {
    const engine::ui::Widget* ring = boundingSprite.get();
    const engine::ui::Widget* knob = sprJoystickLevel.get();
    return ring && knob && ring->gameObject()->activeSelf() && knob->gameObject()->activeSelf();
}

// In button mode there is no ring or knob to switch, so just the pressed flag changes. In axis
// mode clearing that flag is what makes the next CalcJoystickPosition bring the deflection back to
// zero.
void JoystickController::SetVisible(bool value) {
    if (axisMode) {
        if (engine::ui::Widget* ring = boundingSprite.get())
            ring->gameObject()->SetActive(value);
        if (engine::ui::Widget* knob = sprJoystickLevel.get())
            knob->gameObject()->SetActive(value);
    }
    if (!value)
        joystickPressed = false;
}

void JoystickController::SetIsFloatingJoystick(bool value) {
    isFloatingJoystick = value;
    if (engine::ui::UIItem* collider = joystickCollider.get())
        collider->SetEnabled(!value);
}

void JoystickController::BindNavalButtons(bool on) {
    for (const NavalButton& naval : navalButtons) {
        engine::ui::UpDownButton* button = (this->*naval.button).get();
        engine::ui::UIItem* item = button ? button->uiItem() : nullptr;
        if (!item)
            continue;
        // One handler serves both press and release of all four buttons. It is not told which
        // button changed, so WriteNavalButtons reads the state of each one afresh.
        const auto handler = engine::MakeDelegate(this, &JoystickController::OnNavalButton);
        if (on) {
            item->onDown() += handler;
            item->onUp() += handler;
        } else {
            item->onDown() -= handler;
            item->onUp() -= handler;
        }
    }
}

void JoystickController::OnNavalButton() {
    if (isOn)
        WriteNavalButtons(false);
}

// With `released` true all four elements become false even if a finger is still on a button;
// otherwise each follows its item. A button or item that is not set counts as not pressed.
void JoystickController::WriteNavalButtons(bool released) {
    engine::CustomController* touch = Halvo::Input::TouchController();
    if (!touch)
        return;
    for (const NavalButton& naval : navalButtons) {
        const engine::ui::UpDownButton* button = (this->*naval.button).get();
        const engine::ui::UIItem* item = button ? button->uiItem() : nullptr;
        touch->SetButtonValue(naval.element, !released && item && item->isPressed());
    }
}

// Writes on each input update, zeros included, so a stick that is let go brings its axis elements
// back to zero without a separate release step.
void JoystickController::OnInputUpdate() {
    if (!isOn)
        return;
    engine::CustomController* touch = Halvo::Input::TouchController();
    if (!touch)
        return;
    touch->SetAxisValue(horizontalAxisKey, relativeDelta.x);
    touch->SetAxisValue(verticalAxisKey, relativeDelta.y);
}

void JoystickController::OnBattleSettingsChangeVisibility(EventInfo_B& info) {
    gameObject()->SetActive(!info.bool1);
}

void JoystickController::Update() {
    if (axisMode)
        CalcJoystickPosition();
}

// Finds the touch that belongs to the given item, so a second finger elsewhere does not steer the
// stick. The camera is chosen by the layer of the stick's own object, not the item's. On false,
// `world` is left as it was.
bool JoystickController::TouchedWorldPoint(const engine::ui::UIItem* item, engine::Vector3& world) const {
    if (!item)
        return false;
    const std::optional<engine::Vector2> touch = engine::ui::UICamera::TouchPositionOf(item->gameObject());
    const engine::ui::UICamera* camera = BattleControlsLinks::CameraFor(gameObject()->layer());
    if (!touch || !camera)
        return false;
    world = camera->ScreenToWorldPoint(engine::Vector3(touch->x, touch->y, 0));
    return true;
}

// The deflection of the pressed stick, past its dead zones and through its sensitivity curves.
void JoystickController::Deflect() {
    engine::Vector3 world;
    // A touch belongs to the item it landed on. A drag begun in the floating area has to be looked
    // up there, since the ring's own item has no touch then.
    const engine::ui::UIItem* source = areaDrag ? joystickFloatAreaUIItem.get() : joystickUIItem_.get();
    const engine::ui::Widget* ring = boundingSprite.get();
    // With no touch to read, the last deflection and knob position stay in force until a release
    // or a later update changes them.
    if (!ring || !TouchedWorldPoint(source, world))
        return;
    const engine::Vector3 offset = world - ring->transform()->position();
    // A zero extent, as with a border equal to half the ring, would divide by zero; 1 takes its
    // place.
    const float ex = joystickExtents.x != 0 ? joystickExtents.x : 1;
    const float ey = joystickExtents.y != 0 ? joystickExtents.y : 1;
    engine::Vector2 d(offset.x / ex, offset.y / ey);
    // Keeps the direction and cuts the length to 1. With extents of 50, an offset of (200, 200)
    // gives (4, 4) and then about (0.71, 0.71); shorter offsets keep their length.
    if (d.magnitude() > 1)
        d = d.normalized();
    // Each axis has its own dead zone, tested after the cut to length 1, and a value equal to the
    // limit still counts as inside. A value past the limit is not rescaled: with a limit of 0.07,
    // 0.08 goes on as 0.08, so the output jumps from zero there.
    const float x = std::abs(d.x) > deadZoneHorizontal ? d.x : 0.0F;
    const float y = std::abs(d.y) > deadZoneVertical ? d.y : 0.0F;
    relativeDelta = {HelpTools::ApplySensitivity(x, sensitivityHorizontal),
                     HelpTools::ApplySensitivity(y, sensitivityVertical)};
    // The knob shows the shaped output and not the finger: an output of 0.5 with an extent of 50
    // puts it 25 from the middle, and an axis inside its dead zone leaves it centred on that axis.
    if (engine::ui::Widget* knob = sprJoystickLevel.get())
        knob->transform()->SetLocalPosition(
            {relativeDelta.x * joystickExtents.x, relativeDelta.y * joystickExtents.y, 1});
}

// The ring's alpha is the starting point for both widgets, which keeps the knob in step with it.
// The step is per call, not per second: at 0.1 a full fade from 1 to 0.3 takes about seven
// updates. A fixed stick is never faded here.
void JoystickController::FadeBy(float step) {
    if (!isFloatingJoystick)
        return;
    const engine::ui::Widget* ring = boundingSprite.get();
    const float alpha = std::clamp((ring ? ring->alpha() : 1.0F) + step, minAlpha, 1.0F);
    SetAlpha(boundingSprite, alpha);
    SetAlpha(sprJoystickLevel, alpha);
}

void JoystickController::CalcJoystickPosition() {
    if (joystickPressed) {
        Deflect();
        FadeBy(speedAlphaChange);
        return;
    }
    relativeDelta = engine::Vector2::zero();
    FadeBy(-speedAlphaChange);
}

void JoystickController::ResetKnob() {
    if (engine::ui::Widget* knob = sprJoystickLevel.get())
        knob->transform()->SetLocalPosition(KNOB_REST);
}

void JoystickController::OnJoystickDown() {
    // A floating stick moves to the finger on the first press of a hold. The flag is set again on
    // release, so further down events before that do not shift the base under the finger.
    if (isFloatingJoystick && isFirstDownJoystick) {
        engine::Vector3 world;
        if (engine::Transform* bounds = joystickBounds.get();
            bounds && TouchedWorldPoint(joystickUIItem_.get(), world))
            bounds->SetPosition(world);
        isFirstDownJoystick = false;
    }
    joystickPressed = true;
}

void JoystickController::OnJoystickRelease() {
    if (!axisMode)
        return;
    joystickPressed = false;
    areaDrag = false;
    relativeDelta = engine::Vector2::zero();
    ResetKnob();
    isFirstDownJoystick = true;
}

void JoystickController::OnJoystickAreaDown() {
    if (!isFloatingJoystick)
        return;
    joystickPressed = true;
    // Deflect reads this to take the touch from the area's item; both release handlers of the base
    // class clear it.
    areaDrag = true;
    if (!isFirstDownFloatingArea)
        return;
    isFirstDownFloatingArea = false;
    engine::Vector3 world;
    if (TouchedWorldPoint(joystickFloatAreaUIItem.get(), world)) {
        touchPositionFromFloatingArea = world;
        if (engine::Transform* bounds = joystickBounds.get())
            bounds->SetPosition(world);
    }
}

void JoystickController::OnJoystickAreaRelease() {
    if (!isFloatingJoystick)
        return;
    joystickPressed = false;
    areaDrag = false;
    relativeDelta = engine::Vector2::zero();
    ResetKnob();
    isFirstDownFloatingArea = true;
}

// Start overwrites the dead zones and sensitivities listed here, so for those four a value set
// through the visitor does not last past it.
void JoystickController::Fields(engine::FieldVisitor& f) {
    f("boundingSprite", boundingSprite);
    f("sprJoystickLevel", sprJoystickLevel);
    f("horizontalAxisKey", horizontalAxisKey);
    f("verticalAxisKey", verticalAxisKey);
    f("trimmedBorder", trimmedBorder);
    f("deadZoneHorizontal", deadZoneHorizontal);
    f("deadZoneVertical", deadZoneVertical);
    f("sensitivityHorizontal", sensitivityHorizontal);
    f("sensitivityVertical", sensitivityVertical);
    f("joystickBounds", joystickBounds);
    f("joystickCollider", joystickCollider);
    f("isFloatingJoystick", isFloatingJoystick);
    f("joystickFloatAreaUIItem", joystickFloatAreaUIItem);
    f("btnUp", btnUp);
    f("btnDown", btnDown);
    f("btnLeft", btnLeft);
    f("btnRight", btnRight);
    f("speedAlphaChange", speedAlphaChange);
    f("minAlpha", minAlpha);
}

// The deflection is worked out before the timer advances, so it goes by the timer's state from the
// previous update. Unlike the base version, this does not depend on axisMode.
void JoystickControllerF::Update() {
    CalcJoystickPosition();
    timer.Tick(engine::Time::deltaTime());
    if (joystickPressed && timer.CanRunActionStop())
        if (engine::CustomController* touch = Halvo::Input::TouchController())
            touch->SetButtonValue(aimFirePrimaryAction, true);
}

void JoystickControllerF::CalcJoystickPosition() {
    if (!joystickPressed || timer.IsTicked()) {
        relativeDelta = engine::Vector2::zero();
        FadeBy(-speedAlphaChange);
        return;
    }
    Deflect();
    FadeBy(speedAlphaChange);
    // Small pulls do not aim: an output of (0.2, 0.1) has length 0.22 and becomes zero, while
    // (0.2, 0.2) at 0.28 passes. Deflect has already placed the knob by then, so it still follows
    // the finger.
    if (relativeDelta.magnitude() < 0.25F)
        relativeDelta = engine::Vector2::zero();
}

// The base call sets the pressed flag that Update tests together with the timer; restarting the
// timer here makes each press measure its own hold.
void JoystickControllerF::OnJoystickDown() {
    JoystickController::OnJoystickDown();
    timer.Start();
    if (engine::CustomController* touch = Halvo::Input::TouchController())
        touch->SetButtonValue(firePrimaryAction, true);
}

// Does not call the base version. Both fire elements are cleared, since a hold may have set the
// second one as well, and the stick is released even without a touch controller. relativeDelta
// keeps the last aim until the next CalcJoystickPosition sets it to zero.
void JoystickControllerF::OnJoystickRelease() {
    if (engine::CustomController* touch = Halvo::Input::TouchController()) {
        touch->SetButtonValue(firePrimaryAction, false);
        touch->SetButtonValue(aimFirePrimaryAction, false);
    }
    joystickPressed = false;
    ResetKnob();
    isFirstDownJoystick = true;
}

void JoystickControllerF::Fields(engine::FieldVisitor& f) {
    JoystickController::Fields(f);
    f("firePrimaryAction", firePrimaryAction);
    f("aimFirePrimaryAction", aimFirePrimaryAction);
}
