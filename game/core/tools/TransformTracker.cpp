/*
 * Each update reads the tracked transforms, builds a goal from the chosen axes plus offsets, and
 * writes it to the object's own transform, directly or part of the way. Position and rotation run
 * independently, each with its own source, switches and speed.
 */
#include "game/core/tools/TransformTracker.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(TransformTracker, "TransformTracker");

namespace {

// The offset is added even on an axis that is off: tracked y 7 with offset 2 gives 9, or 2 when y
// is off.
engine::Vector3 Pick(const engine::Vector3& tracked, bool x, bool y, bool z, const engine::Vector3& offset) {
    return {(x ? tracked.x : 0) + offset.x, (y ? tracked.y : 0) + offset.y, (z ? tracked.z : 0) + offset.z};
}

// Share of the remaining way covered this frame. The cap makes a long frame end on the goal: 0.2 s
// at speed 10 gives 2, cut to 1.
float Fraction(float smooth) {
    return std::min(engine::Time::deltaTime() * smooth, 1.0f);
}

}  // namespace

void TransformTracker::Fields(engine::FieldVisitor& f) {
    f("positionTrack", positionTrack);
    f("PositionX", PositionX);
    f("PositionY", PositionY);
    f("PositionZ", PositionZ);
    f("usePositionSmooth", usePositionSmooth);
    f("SmoothPosition", SmoothPosition);
    f("positionOffset", positionOffset);
    f("rotationTrack", rotationTrack);
    f("RotationX", RotationX);
    f("RotationY", RotationY);
    f("RotationZ", RotationZ);
    f("useRotationSmooth", useRotationSmooth);
    f("SmoothRotation", SmoothRotation);
    f("rotationOffset", rotationOffset);
    f("newPos", newPos);
    f("newRot", newRot);
}

void TransformTracker::Update() {
    // An unset or destroyed source yields null, and the object then keeps its position.
    if (const engine::Transform* tracked = positionTrack.get()) {
        newPos = Pick(tracked->position(), PositionX, PositionY, PositionZ, positionOffset);
        transform()->SetPosition(usePositionSmooth ? engine::Vector3::Lerp(transform()->position(), newPos,
                                                                           Fraction(SmoothPosition))
                                                   : newPos);
    }
    if (const engine::Transform* tracked = rotationTrack.get()) {
        newRot = Pick(tracked->eulerAngles(), RotationX, RotationY, RotationZ, rotationOffset);
        // Each angle as a plain number: from 350 to 10 the way leads through 180, not across 0.
        transform()->SetEulerAngles(
            useRotationSmooth
                ? engine::Vector3::Lerp(transform()->eulerAngles(), newRot, Fraction(SmoothRotation))
                : newRot);
    }
}
