/*
 * Carries a car's steering, availability and turret yaw from its owner to the copies on other
 * clients. The owner writes the values in a fixed order; a copy's Read takes them in the same
 * order, stores them in the tank's fields and pushes a State into the buffer. MoveClone later
 * picks from that buffer the state for a moment in the past and turns the copy towards it.
 * Position isn't moved here except by Teleport, which pauses the transform view and lets it take
 * over again after a delay.
 */
#include "game/battle/vehicles/ground/TankStreamGH.h"

#include <cmath>
#include <limits>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/TransformView.h"
#include "game/battle/vehicles/ground/TankControllerGH.h"

namespace {

// Back on after a pause of real time, unless it went meanwhile.
engine::Routine ResumeAfter(engine::Ref<engine::rooms::TransformView> view, float seconds) {
    co_yield engine::WaitForSecondsRealtime(seconds);
    if (engine::rooms::TransformView* resumed = view.get())
        resumed->SetEnabled(true);
}

}  // namespace

TankStreamGH::TankStreamGH(TankControllerGH& tank) : VehicleStream(tank), tank(tank) {}

std::int16_t TankStreamGH::SteeringToWire(float steering) {
    // std::fmax drops a NaN operand, so without this check NaN would go out as -32768; infinities
    // go out as 0 too. Finite values are clamped before the cast, because casting a float outside
    // the 16-bit range is undefined: 12.7 gives 12, -12.7 gives -12 and 1e9 gives 32767.
    if (!std::isfinite(steering))
        return 0;
    constexpr float low = std::numeric_limits<std::int16_t>::min();
    constexpr float high = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::trunc(std::fmin(std::fmax(steering, low), high)));
}

void TankStreamGH::OnPhotonSerializeView(engine::rooms::Stream& stream,
                                         const engine::rooms::MessageInfo& info) {
    if (stream.IsWriting()) {
        if (!tank.IsMine())
            return;
        stream.Send(engine::rooms::Value(SteeringToWire(tank.steering)));
        stream.Send(engine::rooms::Value(tank.IsAvailable()));
        // Read expects a third value exactly when its own tank has a turret, so both sides must
        // agree on having one.
        if (const engine::Transform* turret = tank.Turret())
            stream.Send(engine::rooms::Value(turret->localEulerAngles().y));
        return;
    }
    if (info.View != nullptr && info.View->IsMine())
        return;
    Read(stream, info);
}

void TankStreamGH::Read(engine::rooms::Stream& stream, const engine::rooms::MessageInfo& info) {
    tank.MarkActivity("OnPhotonSerializeView");
    // A value of the wrong type is used up but not applied, which keeps the later ones in step.
    const engine::rooms::Value steering = stream.Receive();
    if (steering.IsInt16())
        tank.correctSteering = steering.AsInt16();
    const engine::rooms::Value flag = stream.Receive();
    const bool available = flag.IsBool() ? flag.AsBool() : tank.IsAvailable();
    // A clone that exploded moments ago keeps out of play whatever older states still say.
    if (!tank.IsLockedAvailability()) {
        // Compared before the flag is set: afterwards the two would agree and a return to play
        // would go unnoticed.
        tank.m_prepareTeleport = available && !tank.IsAvailable();
        tank.SetIsAvailable(available);
    }
    if (tank.Turret() != nullptr) {
        const engine::rooms::Value yaw = stream.Receive();
        if (yaw.IsFloat() && std::isfinite(yaw.AsFloat()))
            tank.correctTurretAngle = yaw.AsFloat();
    }
    State state;
    state.timestamp = MessageTime(info);
    state.pos = tank.correctPosition;
    state.rot = tank.correctRotation;
    state.vel = tank.correctVelocity;
    state.tRot = tank.correctTurretAngle;
    state.steering = tank.correctSteering;
    state.isAvailable = available;
    Push(states, m_TimestampCount, state);
    if (tank.m_prepareTeleport)
        Teleport();
}

void TankStreamGH::Teleport() {
    tank.transform()->SetPosition(engine::Vector3(TELEPORT_X, 0, 0));
    if (engine::Transform* turret = tank.Turret())
        turret->SetLocalEulerAngles(engine::Vector3(0, tank.correctTurretAngle, 0));
    tank.m_prepareTeleport = false;
    engine::rooms::TransformView* view = tank.transformView.get();
    if (view == nullptr)
        return;
    view->SetEnabled(false);
    tank.StartCoroutine(ResumeAfter(engine::Ref<engine::rooms::TransformView>(view), TRANSFORM_VIEW_PAUSE));
}

void TankStreamGH::MoveClone() {
    engine::Transform* turret = tank.Turret();
    if (tank.IsExploded()) {
        if (turret != nullptr)
            turret->SetLocalRotation(engine::Quaternion::identity());
        return;
    }
    if (m_TimestampCount == 0)
        return;
    float yaw = turret != nullptr ? turret->localEulerAngles().y : 0;
    const State* older = nullptr;
    const State* newer = nullptr;
    float t = 0;
    if (Bracket(states, m_TimestampCount, RoomServiceTime() - tank.interpolationBackTime, older, newer, t)) {
        // At a frame of 0.02 s the step is 180 * 0.02 = 3.6 degrees, and the turn takes the
        // shorter way round.
        const float step = CLONE_TURN_SPEED * engine::Time::deltaTime();
        tank.cloneSteer = engine::Mathf::MoveTowardsAngle(tank.cloneSteer, newer->steering, step);
        yaw = engine::Mathf::MoveTowardsAngle(yaw, newer->tRot, step);
    } else {
        // Index 0 is the newest state; with no pair to turn between, the copy takes it without a
        // rate limit.
        tank.cloneSteer = states[0].steering;
        yaw = states[0].tRot;
    }
    if (turret != nullptr)
        turret->SetLocalEulerAngles(engine::Vector3(0, yaw, 0));
}

bool TankStreamGH::IsRespawned() const {
    return states[0].isAvailable && !tank.IsAvailable();
}

engine::Vector3 TankStreamGH::KnownPosition() const {
    // The pose travels by the transform synchronisation, which keeps the clone's transform current.
    return tank.transform()->position();
}
