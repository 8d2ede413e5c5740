/*
 * Adds aiming by drag to the plain slot button, for slots where Aimed() holds. Pressing raises the
 * attack element and starts a timer, Update turns the pointer's place relative to the ring into
 * axis, and the input callback copies axis to the touch controller until release resets it all.
 * The base class still handles state, reload and the slot's own element, so each override calls it
 * too.
 */
#include "game/hud/buttons/BattleConsumableButtonJ.h"

#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Time.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"
#include "game/controls/input/Input.h"
#include "game/hud/BattleGUI.h"

ENGINE_REGISTER_COMPONENT(BattleConsumableButtonJ, "BattleConsumableButtonJ");

void BattleConsumableButtonJ::Init(int32_t id, int32_t btnIndex) {
    BattleConsumableButton::Init(id, btnIndex);
    // Measured once per Init, so a ring resized later keeps its old extents until the next Init.
    // Without a ring the aim uses 200 on both axes.
    const engine::ui::Sprite* ring = sprBoundingJoystick.get();
    extentsJoystick = ring ? ring->WorldBounds().extents() : engine::Vector3(200, 200, 0);
    // A ring with no size would divide the aim by zero.
    if (extentsJoystick.x <= 0 || extentsJoystick.y <= 0)
        extentsJoystick = {200, 200, 0};
}

void BattleConsumableButtonJ::OnEnable() {
    BattleConsumableButton::OnEnable();
    if (engine::ui::UIItem* item = uiitem.get()) {
        item->onDown() += engine::MakeDelegate(this, &BattleConsumableButtonJ::OnDown);
        item->onUp() += engine::MakeDelegate(this, &BattleConsumableButtonJ::OnRelease);
    }
}

// Removes exactly the delegates OnEnable added; otherwise each further enabling would make one
// press call OnDown once more.
void BattleConsumableButtonJ::OnDisable() {
    if (engine::ui::UIItem* item = uiitem.get()) {
        item->onDown() -= engine::MakeDelegate(this, &BattleConsumableButtonJ::OnDown);
        item->onUp() -= engine::MakeDelegate(this, &BattleConsumableButtonJ::OnRelease);
    }
    BattleConsumableButton::OnDisable();
}

void BattleConsumableButtonJ::Write(const char* element, bool value) const {
    if (engine::CustomController* controller = Halvo::Input::TouchController())
        controller->SetButtonValue(element, value);
}

void BattleConsumableButtonJ::SetRingAlpha(float alpha) {
    if (engine::ui::Sprite* ring = sprBoundingJoystick.get())
        ring->SetAlpha(alpha);
}

void BattleConsumableButtonJ::OnDown() {
    if (!Aimed())
        return;
    // Cleared before joystickPressed is set, because from then on the input callback writes axis
    // and would send the previous drag's aim.
    axis = {};
    Write("Consumable Attack", true);
    timer.Start(AIM_DELAY);
    joystickPressed = true;
}

void BattleConsumableButtonJ::OnRelease() {
    if (!Aimed())
        return;
    Write("Consumable Attack", false);
    // Lowered even after a short tap that never raised it, so release leaves the same state in
    // both cases.
    Write("Aim Consumable Attack", false);
    SetRingAlpha(0);
    axis = {};
    timer.Stop();
    joystickPressed = false;
}

void BattleConsumableButtonJ::Update() {
    BattleConsumableButton::Update();
    if (!joystickPressed)
        return;
    if (!timer.IsTicked()) {
        // The first touch wins, and the mouse stands in when there is none.
        const engine::Vector2 touch = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                                                      : engine::Input::mousePosition();
        engine::Vector3 centre =
            sprBoundingJoystick ? sprBoundingJoystick->transform()->position() : transform()->position();
        const BattleGUI* gui = BattleGUI::Instance();
        // The pointer is in screen coordinates, so the world position of the centre is converted
        // before the two are subtracted.
        if (const engine::ui::UICamera* camera = gui ? gui->GuiCamera() : nullptr)
            centre = camera->WorldToScreenPoint(centre);
        // Scales the drag so that the ring's edge is 1. With extents of 200, a pointer 100 to the
        // right gives (0.5, 0); one at (300, 400) gives (1.5, 2), length 2.5, which the clamp
        // shortens to (0.6, 0.8).
        engine::Vector2 offset((touch.x - centre.x) / extentsJoystick.x,
                               (touch.y - centre.y) / extentsJoystick.y);
        offset = engine::Vector2::ClampMagnitude(offset, 1);
        // Drags shorter than DEAD_ZONE count as no aim, so a slightly unsteady finger does not
        // turn it.
        axis = offset.magnitude() < DEAD_ZONE ? engine::Vector2() : offset;
    }
    timer.Tick(engine::Time::deltaTime());
    if (timer.CanRunActionStop()) {
        // The ring and the aim element wait for the timer, so a quick tap attacks without showing
        // the aim.
        SetRingAlpha(RING_ALPHA);
        Write("Aim Consumable Attack", true);
    }
}

void BattleConsumableButtonJ::OnInputSourceUpdate() {
    if (!Info())
        return;
    // Writes the slot's own pressed state first; the axes follow only during an aimed press.
    BattleConsumableButton::OnInputSourceUpdate();
    if (!Aimed() || !joystickPressed)
        return;
    if (engine::CustomController* controller = Halvo::Input::TouchController()) {
        controller->SetAxisValue("Consumable Axis X", axis.x);
        controller->SetAxisValue("Consumable Axis Y", axis.y);
    }
}

void BattleConsumableButtonJ::Fields(engine::FieldVisitor& f) {
    BattleConsumableButton::Fields(f);
    f("sprBoundingJoystick", sprBoundingJoystick);
}
