/*
 * Moves a control with the finger that holds it, turning each frame's touch movement into a step
 * of its local position. Update compares the touch with the one from the frame before, so the
 * first frame only selects and dragging starts with the second.
 */
#include "game/hud/BattleInterfaceDraggable.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICamera.h"

ENGINE_REGISTER_COMPONENT(BattleInterfaceDraggable, "BattleInterfaceDraggable");

void BattleInterfaceDraggable::Fields(engine::FieldVisitor& f) {
    f("btnToggleable", btnToggleable);
}

void BattleInterfaceDraggable::Update() {
    const std::optional<engine::Vector2> touch = engine::ui::UICamera::TouchPositionOf(gameObject());
    if (touch && !lastTouch)
        if (engine::ui::ToggleButton* toggle = btnToggleable.get())
            toggle->SetIsOn(true);
    if (touch && lastTouch) {
        const engine::ui::UICamera* camera = engine::ui::UICamera::FindCameraForLayer(gameObject()->layer());
        // Touches are measured in pixels: at 0.5 units per pixel, a 10 pixel move is 5 world
        // units.
        const float unitsPerPixel = camera ? camera->UnitsPerPixel() : 1;
        const engine::Vector3 world{(touch->x - lastTouch->x) * unitsPerPixel,
                                    (touch->y - lastTouch->y) * unitsPerPixel, 0};
        engine::Transform* t = transform();
        const engine::Transform* parent = t->parent();
        const engine::Vector3 local = parent ? parent->InverseTransformVector(world) : world;
        const engine::Vector3 at = t->localPosition();
        t->SetLocalPosition({at.x + local.x, at.y + local.y, at.z});
    }
    // Kept even when empty, so that after a lift the next touch is a new press and not a jump.
    lastTouch = touch;
}
