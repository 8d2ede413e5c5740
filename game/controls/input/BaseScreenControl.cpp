/*
 * Turns the events of an interface item into the state of an on-screen button, and passes presses
 * on to the touch controller. Enabling runs Init until it has once succeeded; Init subscribes to
 * the item and works out the screen rectangle. The enabled and active flags both lead to
 * OnStateChanged, which tints the sprite and raises the state event. ScreenController does not
 * listen to that event: at each input update it polls IsPressed and writes the result out.
 */
#include "game/controls/input/BaseScreenControl.h"

#include <algorithm>
#include <string>

#include "engine/base/Debug.h"
#include "engine/input/InputMapping.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"
#include "engine/ui/Widget.h"
#include "game/controls/input/Input.h"

ENGINE_REGISTER_COMPONENT(Halvo::ScreenControls::BaseScreenControl, "Halvo.ScreenControls.BaseScreenControl");
ENGINE_REGISTER_COMPONENT(Halvo::ScreenControls::ScreenController, "Halvo.ScreenControls.ScreenController");

namespace Halvo::ScreenControls {

bool BaseScreenControl::IsPressed() const {
    const engine::ui::UIItem* item = uiItem.get();
    return item && item->isPressed();
}

// Equal values are dropped, so listeners hear of changes only. The event carries IsActive() rather
// than this flag: enabling a control whose active flag is false still raises it, with usable
// false.
void BaseScreenControl::SetIsEnabled(bool value) {
    if (m_isEnabled == value)
        return;
    m_isEnabled = value;
    OnStateChanged();
}

void BaseScreenControl::SetIsActive(bool value) {
    if (!m_isEnabled) {
        m_isActive = value;
        return;
    }
    if (m_isActive == value)
        return;
    m_isActive = value;
    OnStateChanged();
}

void BaseScreenControl::Activate() {
    Log(std::string_view("Activate"));
    SetIsActive(true);
}

void BaseScreenControl::Deactivate() {
    Log(std::string_view("Deactivate"));
    SetIsActive(false);
}

void BaseScreenControl::OnEnable() {
    Enabled();
}

void BaseScreenControl::OnDisable() {
    Disabled();
}

void BaseScreenControl::OnDestroy() {
    Destroyed();
}

void BaseScreenControl::Init() {
    Log(std::string_view("Init"));
    if (!uiItem) {
        engine::Debug::LogError(core::Format("{0}: uiItem is null!", gameObject()->name()));
        return;
    }
    if (!controlSprite) {
        engine::Debug::LogError(core::Format("{0}: controlSprite is null!", gameObject()->name()));
        return;
    }
    Bind(true);
    CalcArea();
    // Set last: the early returns above leave it false, so the next Enabled tries again and
    // Destroyed does not unsubscribe what was never subscribed.
    m_isInitialized = true;
}

void BaseScreenControl::Destroyed() {
    if (m_isInitialized)
        Bind(false);
    Log(std::string_view("Destroyed"));
}

void BaseScreenControl::Enabled() {
    Log(std::string_view("Enabled"));
    if (!m_isInitialized)
        Init();
    // Runs even when Init gave up, so such a control still changes state and raises the event, but
    // gets no item events.
    SetIsEnabled(true);
}

void BaseScreenControl::Disabled() {
    Log(std::string_view("Disabled"));
    SetIsEnabled(false);
}

void BaseScreenControl::OnStateChanged() {
    const bool usable = IsActive();
    Log("On state changed: enabled={0}, active={1}", m_isEnabled, usable);
    // The sprite is missing when Init failed for want of it; the event below is raised all the
    // same. Tinting comes first, so listeners find the new colour in place.
    if (engine::ui::Widget* sprite = controlSprite.get())
        sprite->SetColor(usable ? colorNormalState : colorDisabledState);
    stateChangedAction.Invoke(this, usable);
}

// This handler and the three below only log. They are virtual, and the member pointers taken in
// Bind reach a derived class's override.
void BaseScreenControl::OnDown() {
    Log(std::string_view("OnDown"));
}

void BaseScreenControl::OnUp() {
    Log(std::string_view("OnUp"));
}

void BaseScreenControl::OnClick() {
    Log(std::string_view("OnClick"));
}

void BaseScreenControl::OnRelease() {
    Log(std::string_view("OnRelease"));
}

// The formatting overload ends here too, so the flag and the name prefix cover both. Its text is
// already formatted by the time the flag is tested.
void BaseScreenControl::Log(std::string_view message) {
    if (m_isDebugEnabled)
        engine::Debug::Log(gameObject()->name() + ": " + std::string(message));
}

// The toolkit's item tells a press, a click and one letting go, which serves as both the up and the
// release of the control.
void BaseScreenControl::Bind(bool on) {
    engine::ui::UIItem* item = uiItem.get();
    if (!item)
        return;
    // The delegates are built anew on each call, so removal relies on two delegates with the same
    // object and method comparing equal.
    const auto down = engine::MakeDelegate(this, &BaseScreenControl::OnDown);
    const auto up = engine::MakeDelegate(this, &BaseScreenControl::OnUp);
    const auto click = engine::MakeDelegate(this, &BaseScreenControl::OnClick);
    const auto release = engine::MakeDelegate(this, &BaseScreenControl::OnRelease);
    if (on) {
        item->onDown() += down;
        item->onUp() += up;
        item->onClick() += click;
        item->onUp() += release;
    } else {
        item->onDown() -= down;
        item->onUp() -= up;
        item->onClick() -= click;
        item->onUp() -= release;
    }
}

// The extension is the sprite's local extent times the qualifier, added to pixels as it is.
void BaseScreenControl::CalcArea() {
    // Used without a null check: Init calls this only after it has checked controlSprite.
    const engine::ui::Widget* sprite = controlSprite.get();
    const engine::ui::UICamera* camera =
        engine::ui::UICamera::FindCameraForLayer(sprite->gameObject()->layer());
    // Without a camera the area keeps its earlier value, and Init still marks the control as
    // initialised.
    if (!camera)
        return;
    const engine::Vector2 size = sprite->Size();
    const engine::Vector2 pivot = engine::ui::AnchorFraction(sprite->pivot());
    // Corners are measured from the pivot: a size of 100 with the pivot at 0.5 gives -50 and 50,
    // and a qualifier of 0.07 then gives an extension of 3.5.
    const engine::Vector2 min(-pivot.x * size.x, -pivot.y * size.y);
    const engine::Vector2 max = min + size;
    const float ex = max.x * areaExtendQualifier;
    const float ey = max.y * areaExtendQualifier;
    const engine::Transform* t = sprite->transform();
    const float z = t->localPosition().z;
    const engine::Vector3 tl =
        camera->WorldToScreenPoint(t->TransformPoint(engine::Vector3(min.x, max.y, z)));
    const engine::Vector3 br =
        camera->WorldToScreenPoint(t->TransformPoint(engine::Vector3(max.x, min.y, z)));
    area = engine::Rect::MinMaxRect(tl.x - ex, br.y - ey, br.x + ex, tl.y + ey);
}

void BaseScreenControl::Fields(engine::FieldVisitor& f) {
    f("uiItem", uiItem);
    f("controlSprite", controlSprite);
    f("areaExtendQualifier", areaExtendQualifier);
    f("colorNormalState", colorNormalState);
    f("colorDisabledState", colorDisabledState);
    f("m_isDebugEnabled", m_isDebugEnabled);
}

void ScreenController::Button::Fields(engine::FieldVisitor& f) {
    f("touchButtonId", touchButtonId);
    f("guiButton", guiButton);
}

void ScreenController::Init() {
    m_isItialized = true;
}

void ScreenController::OnEnable() {
    if (!m_isItialized)
        Init();
    // The connection is kept so that OnDisable can end the updates; the reference is tested in
    // case the controller is gone when an update arrives.
    inputUpdate = engine::InputMapping::AddInputSourceUpdate([self = engine::Ref<ScreenController>(this)] {
        if (self)
            self->OnInputUpdate();
    });
}

void ScreenController::OnDisable() {
    inputUpdate.Disconnect();
}

void ScreenController::OnInputUpdate() {
    engine::CustomController* touchController = Input::TouchController();
    if (!touchController)
        return;
    for (const Button& button : buttons) {
        const BaseScreenControl* control = button.guiButton.get();
        // False is written as well as true, which is how letting go reaches the controller. An
        // entry without a control counts as not pressed.
        touchController->SetButtonValue(button.touchButtonId, control && control->IsPressed());
    }
}

void ScreenController::Fields(engine::FieldVisitor& f) {
    f("buttons", buttons);
}

}  // namespace Halvo::ScreenControls
