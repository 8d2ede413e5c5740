/*
 * Carries a vehicle's state across the room in both directions. OnPhotonSerializeView writes it on
 * the owner; on a clone it reads the items into the vehicle's correct* fields and pushes a copy
 * into m_BufferedState, newest at index 0. MoveClone later places the clone from that buffer, at a
 * time interpolationBackTime behind the room clock. The items carry no names, so the read order
 * must match the write order.
 */
#include "game/battle/vehicles/VehicleStream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"

namespace {

// A clone keeps what it had for an item the owner did not send, sent as another type or not finite.
// Each value is only looked at: it is read where it lies.
void Read(engine::rooms::Stream& stream, engine::Vector3& into) {
    // The item is taken from the stream even when it is rejected, so the items after it stay in
    // step.
    if (auto read = BattleValues::ToVector3(stream.ReceiveInPlace()))
        into = *read;
}

void Read(engine::rooms::Stream& stream, engine::Quaternion& into) {
    if (auto read = BattleValues::ToQuaternion(stream.ReceiveInPlace()))
        into = *read;
}

void Read(engine::rooms::Stream& stream, bool& into) {
    const engine::rooms::Value& value = stream.ReceiveInPlace();
    if (value.IsBool())
        into = value.AsBool();
}

void Read(engine::rooms::Stream& stream, float& into) {
    const engine::rooms::Value& value = stream.ReceiveInPlace();
    if (value.IsFloat() && std::isfinite(value.AsFloat()))
        into = value.AsFloat();
}

}  // namespace

// A Timestamp of -1 reads as 4294967295 and gives 4294967.295 s; a signed reading would give a
// time before zero.
double VehicleStream::MessageTime(const engine::rooms::MessageInfo& info) {
    // The room's millisecond clock travels as a wrapping 32-bit count; its unsigned reading is the clock.
    return static_cast<double>(static_cast<std::uint32_t>(info.Timestamp)) / 1000.0;
}

double VehicleStream::RoomServiceTime() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    return client && client->IsConnected() ? client->ServiceTime() : 0.0;
}

void VehicleStream::LogStateInconsistent() {
    engine::Debug::Log("State inconsistent");
}

void VehicleStream::OnPhotonSerializeView(engine::rooms::Stream& stream,
                                          const engine::rooms::MessageInfo& info) {
    engine::Transform* turretTransform = vehicle.Turret();
    if (stream.IsWriting()) {
        if (!vehicle.IsMine())
            return;
        const engine::Rigidbody* body = vehicle.CachedRigidbody();
        stream.Send(BattleValues::FromVector3(vehicle.transform()->position()));
        stream.Send(BattleValues::FromQuaternion(vehicle.transform()->rotation()));
        // A vehicle without a body still sends a velocity, or the availability flag would be read
        // in its place.
        stream.Send(BattleValues::FromVector3(body ? body->velocity() : engine::Vector3::zero()));
        stream.Send(engine::rooms::Value(vehicle.IsAvailable()));
        // Being last, the optional angle shifts no other item when there is no turret.
        if (turretTransform != nullptr)
            stream.Send(engine::rooms::Value(turretTransform->localEulerAngles().y));
        return;
    }
    if (info.View != nullptr && info.View->IsMine())
        return;
    // A missing or wrongly typed flag thus counts as unavailable, while the correct* fields keep
    // their value from the previous message.
    bool available = false;
    Read(stream, vehicle.correctPosition);
    Read(stream, vehicle.correctRotation);
    Read(stream, vehicle.correctVelocity);
    Read(stream, available);
    if (turretTransform != nullptr)
        Read(stream, vehicle.correctTurretAngle);
    State state;
    state.timestamp = MessageTime(info);
    state.pos = vehicle.correctPosition;
    state.rot = vehicle.correctRotation;
    state.vel = vehicle.correctVelocity;
    state.tRot = vehicle.correctTurretAngle;
    state.isAvailable = available;
    Push(m_BufferedState, m_TimestampCount, state);
}

engine::Vector3 VehicleStream::KnownPosition() const {
    return vehicle.IsMine() || m_TimestampCount == 0 ? vehicle.transform()->position()
                                                     : m_BufferedState[0].pos;
}

bool VehicleStream::IsRespawned() const {
    return m_BufferedState[0].isAvailable && !vehicle.IsAvailable();
}

void VehicleStream::ForgetBufferedStates() {
    // The copies share the newest stamp, so Bracket gets a zero length, returns factor 0 and shows
    // the new place instead of a blend from the old one.
    std::fill(m_BufferedState.begin() + 1, m_BufferedState.end(), m_BufferedState[0]);
}

void VehicleStream::MoveClone() {
    // Until its owner's first state the clone stays unavailable where it was made.
    if (m_TimestampCount == 0)
        return;
    const State& newest = m_BufferedState[0];
    // Must be taken before SetIsAvailable, which would make both flags equal and hide the respawn.
    const bool respawned = IsRespawned();
    if (!vehicle.IsLockedAvailability())
        vehicle.SetIsAvailable(newest.isAvailable);
    if (respawned)
        ForgetBufferedStates();
    engine::Transform* own = vehicle.transform();
    engine::Transform* turretTransform = vehicle.Turret();
    engine::Rigidbody* body = vehicle.CachedRigidbody();
    if (vehicle.IsExploded() || respawned) {
        own->SetPositionAndRotation(newest.pos, newest.rot);
        if (turretTransform != nullptr)
            turretTransform->SetLocalEulerAngles(engine::Vector3::zero());
        return;
    }
    const State* older = nullptr;
    const State* newer = nullptr;
    float t = 0;
    // With the clock at 10, a back time of 0.6 and states at 9.3 (x 0) and 9.5 (x 10), the time is
    // 9.4, the factor 0.5 and x 5.
    if (Bracket(m_BufferedState, m_TimestampCount, RoomServiceTime() - vehicle.interpolationBackTime, older,
                newer, t)) {
        own->SetPositionAndRotation(engine::Vector3::Lerp(older->pos, newer->pos, t),
                                    engine::Quaternion::Slerp(older->rot, newer->rot, t));
        if (body != nullptr)
            body->SetVelocity(engine::Vector3::Lerp(older->vel, newer->vel, t));
        if (turretTransform != nullptr)
            turretTransform->SetLocalEulerAngles(
                engine::Vector3(0, engine::Mathf::LerpAngle(older->tRot, newer->tRot, t), 0));
        return;
    }
    // Reached when even the newest state is not later than the time shown; its position is taken
    // as it is, not projected ahead by the velocity.
    own->SetPositionAndRotation(newest.pos, newest.rot);
    if (body != nullptr)
        body->SetVelocity(newest.vel);
    if (turretTransform != nullptr)
        turretTransform->SetLocalEulerAngles(engine::Vector3(0, newest.tRot, 0));
}
