/*
 * Swaps the real stick's sprites out by alpha when enabled and back in when disabled, and steps
 * the knob towards the vehicle's input once a frame in LateUpdate.
 */
#include "game/controls/input/FakeJoystick.h"

#include <optional>

#include "engine/loop/Time.h"
#include "engine/math/Vector.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "game/controls/input/BattleControlsLinks.h"

ENGINE_REGISTER_COMPONENT(FakeJoystick, "FakeJoystick");

void FakeJoystick::OnEnable() {
    SetRealAlpha(0);
}

void FakeJoystick::OnDisable() {
    SetRealAlpha(1);
}

void FakeJoystick::SetRealAlpha(float alpha) {
    for (const engine::Ref<engine::ui::Sprite>& sprite : realSprites)
        if (engine::ui::Sprite* real = sprite.get())
            real->SetAlpha(alpha);
}

void FakeJoystick::LateUpdate() {
    engine::Transform* knob = stick.get();
    const std::optional<engine::Vector2> axis = BattleControlsLinks::myVehicleAxis();
    // With no axis at all the knob stays where it is; only a present, zero axis sends it back to
    // the centre.
    if (knob == nullptr || !axis)
        return;
    // Normalizing drops the push's strength: (0.2, 0) gives (165, 0), and (1, 1) gives about
    // (116.7, 116.7).
    const engine::Vector2 direction = axis->normalized() * KNOB_REACH;
    knob->SetLocalPosition(engine::Vector3::MoveTowards(knob->localPosition(),
                                                        engine::Vector3(direction.x, direction.y, 0),
                                                        speed * engine::Time::deltaTime()));
}

void FakeJoystick::Fields(engine::FieldVisitor& f) {
    f("realSprites", realSprites);
    f("stick", stick);
    f("speed", speed);
}
