/*
 * Places a remote helicopter's clone by playing back its buffered states a little behind room
 * time, blending the two states around the delayed moment. When no such pair exists, or after a
 * respawn or explosion, the clone goes straight to the newest state, which is slot 0.
 */
#include "game/battle/vehicles/air/HelicopterStream.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/vehicles/VehicleController.h"

void HelicopterStream::MoveClone() {
    // Until its owner's first state the clone stays where it was made: there is nothing to snap to.
    if (m_TimestampCount == 0)
        return;
    const State& newest = BufferedState(0);
    if (!vehicle.IsLockedAvailability())
        vehicle.SetIsAvailable(newest.isAvailable);
    engine::Transform* own = vehicle.transform();
    engine::Rigidbody* body = vehicle.CachedRigidbody();
    if (IsRespawned()) {
        // Blending with states from before the respawn would make the clone glide from its old
        // place to the new one.
        ForgetBufferedStates();
        own->SetPositionAndRotation(newest.pos, newest.rot);
        return;
    }
    if (vehicle.IsExploded()) {
        own->SetPositionAndRotation(newest.pos, newest.rot);
        return;
    }
    const State* older = nullptr;
    const State* newer = nullptr;
    float t = 0;
    // With a back time of 0.2 s at room time 10.0, the moment sought is 9.8; states at 9.7 and 9.9
    // put the clone halfway between them.
    if (Bracket(BufferedStates(), m_TimestampCount, RoomServiceTime() - vehicle.interpolationBackTime, older,
                newer, t)) {
        own->SetPositionAndRotation(engine::Vector3::Lerp(older->pos, newer->pos, t),
                                    engine::Quaternion::Slerp(older->rot, newer->rot, t));
        if (body != nullptr)
            body->SetVelocity(engine::Vector3::Lerp(older->vel, newer->vel, t));
        return;
    }
    own->SetPositionAndRotation(newest.pos, newest.rot);
    if (body != nullptr)
        body->SetVelocity(newest.vel);
}
