/*
 * Sends the state of an owned ship to the other clients and moves their clones by what arrives.
 * Received states go into a buffer with the newest at index 0, and MoveClone shows the clone
 * slightly in the past, between two buffered states, so that uneven arrival does not make it jerk.
 */
#include "game/battle/vehicles/ship/ShipStream.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/vehicles/ship/ShipController.h"

namespace {

// An item the owner did not send, sent as another type or not finite leaves the clone's value.
void Read(engine::rooms::Stream& stream, engine::Vector3& into) {
    // Read where it lies: a position is an array, which a copy would take from the heap.
    if (auto read = BattleValues::ToVector3(stream.ReceiveInPlace()))
        into = *read;
}

void Read(engine::rooms::Stream& stream, float& into) {
    // The item is taken before its type is checked, so one that cannot be used does not shift the
    // items after it.
    const engine::rooms::Value value = stream.Receive();
    if (value.IsFloat() && std::isfinite(value.AsFloat()))
        into = value.AsFloat();
}

void Read(engine::rooms::Stream& stream, bool& into) {
    const engine::rooms::Value value = stream.Receive();
    if (value.IsBool())
        into = value.AsBool();
}

}  // namespace

ShipStream::ShipStream(ShipController& ship) : VehicleStream(ship), ship(ship) {}

// Writing and reading must keep the same order of items: position, heading, velocity,
// availability, aim point. A change to one branch needs the same change in the other.
void ShipStream::OnPhotonSerializeView(engine::rooms::Stream& stream,
                                       const engine::rooms::MessageInfo& info) {
    if (stream.IsWriting()) {
        if (!ship.IsMine())
            return;
        const engine::Rigidbody* body = ship.CachedRigidbody();
        stream.Send(BattleValues::FromVector3(ship.transform()->position()));
        stream.Send(engine::rooms::Value(ship.transform()->rotation().eulerY()));
        stream.Send(BattleValues::FromVector3(body ? body->velocity() : engine::Vector3::zero()));
        stream.Send(engine::rooms::Value(ship.IsAvailable()));
        stream.Send(BattleValues::FromVector3(ship.TargetAimPoint()));
        return;
    }
    if (info.View != nullptr && info.View->IsMine())
        return;
    // Starts false with every message, so an unreadable flag means unavailable, whereas the other
    // items keep the last value received.
    bool available = false;
    Read(stream, ship.correctPosition);
    Read(stream, correctEulerAnglesY);
    ship.correctRotation = engine::Quaternion::Euler(0, correctEulerAnglesY, 0);
    Read(stream, ship.correctVelocity);
    Read(stream, available);
    Read(stream, correctTargetAimPoint);
    StateShip state;
    state.timestamp = MessageTime(info);
    state.pos = ship.correctPosition;
    state.rot = ship.correctRotation;
    state.vel = ship.correctVelocity;
    state.aim = correctTargetAimPoint;
    state.isAvailable = available;
    Push(m_BufferedStateShip, m_TimestampCount, state);
}

bool ShipStream::IsRespawned() const {
    // True only while the newest state says available and the clone does not yet.
    return m_BufferedStateShip[0].isAvailable && !ship.IsAvailable();
}

engine::Vector3 ShipStream::KnownPosition() const {
    return ship.IsMine() || m_TimestampCount == 0 ? ship.transform()->position() : m_BufferedStateShip[0].pos;
}

void ShipStream::ForgetBufferedStatesShip() {
    // Fills every older slot with the newest state, so no blend can run from the place of death to
    // the place of respawn.
    std::fill(m_BufferedStateShip.begin() + 1, m_BufferedStateShip.end(), m_BufferedStateShip[0]);
}

void ShipStream::MoveClone() {
    // Until its owner's first state the clone stays unavailable where it was made.
    if (m_TimestampCount == 0)
        return;
    const StateShip& newest = m_BufferedStateShip[0];
    // Has to be asked before SetIsAvailable below, which makes the two flags equal and would hide
    // the respawn.
    const bool respawned = IsRespawned();
    if (!ship.IsLockedAvailability())
        ship.SetIsAvailable(newest.isAvailable);
    if (respawned)
        ForgetBufferedStatesShip();
    engine::Transform* own = ship.transform();
    if (ship.IsExploded() || respawned) {
        own->SetPositionAndRotation(newest.pos, newest.rot);
        return;
    }
    engine::Rigidbody* body = ship.CachedRigidbody();
    const StateShip* older = nullptr;
    const StateShip* newer = nullptr;
    float t = 0;
    // The time shown lies interpolationBackTime behind the room's. With t = 0.25 the clone stands
    // a quarter of the way from older to newer.
    if (Bracket(m_BufferedStateShip, m_TimestampCount, RoomServiceTime() - ship.interpolationBackTime, older,
                newer, t)) {
        own->SetPositionAndRotation(engine::Vector3::Lerp(older->pos, newer->pos, t),
                                    engine::Quaternion::Slerp(older->rot, newer->rot, t));
        if (body != nullptr)
            body->SetVelocity(engine::Vector3::Lerp(older->vel, newer->vel, t));
        ship.SetTargetAimPoint(engine::Vector3::Lerp(older->aim, newer->aim, t));
        return;
    }
    // No pair of states encloses the time, so the clone takes the newest one as it is, without
    // extrapolating.
    own->SetPositionAndRotation(newest.pos, newest.rot);
    if (body != nullptr)
        body->SetVelocity(newest.vel);
    ship.SetTargetAimPoint(newest.aim);
}
