#include "game/battle/vehicles/weapons/WarmTrap_Unit.h"

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(WarmTrap_Unit, "WarmTrap_Unit");

namespace {

// Lost with every step, not with every second.
constexpr float SPEED_LOSS_PER_STEP = 0.5F;

}  // namespace

void WarmTrap_Unit::TerminateEffect() {
    engine::Debug::LogError("effect was terminated");
    engine::Object::Destroy(gameObject());
}

void WarmTrap_Unit::Start() {
    // Without its particle system the trap has nothing to burn, so it ends at once rather than never.
    const float lifetime = timeToLife ? timeToLife->duration() : 0;
    StartCoroutine(MiscTools::DelayedExecuteRoutine([this] { TerminateEffect(); }, lifetime));
}

void WarmTrap_Unit::FixedUpdate() {
    if (!(timerToStopMoving > 0))
        return;
    const float step = engine::Time::fixedDeltaTime();
    timerToStopMoving -= step;
    transform()->Translate(direction * (speed * step), true);
    speed -= SPEED_LOSS_PER_STEP;
}

void WarmTrap_Unit::Fields(engine::FieldVisitor& f) {
    f("timeToLife", timeToLife);
    f("speed", speed);
    f("direction", direction);
    f("timerToStopMoving", timerToStopMoving);
}
