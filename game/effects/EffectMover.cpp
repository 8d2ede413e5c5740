#include "game/effects/EffectMover.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(EffectMover, "EffectMover");

void EffectMover::SetTarget(engine::Transform* value, bool keepRotationOfTarget) {
    target = value;
    needKeepRotationOfTarget = keepRotationOfTarget;
    localPositionToTarget =
        value != nullptr ? value->InverseTransformPoint(transform()->position()) : engine::Vector3::zero();
}

void EffectMover::Move() {
    const engine::Transform* followed = target.get();
    if (followed == nullptr)
        return;
    transform()->SetPosition(followed->TransformPoint(localPositionToTarget));
    if (needKeepRotationOfTarget)
        transform()->SetRotation(followed->rotation());
}
