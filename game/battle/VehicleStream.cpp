/*
 * Carries a vehicle's motion from its owner to the clones on other clients, and runs the vehicle's
 * frame. On the owner OnPhotonSerializeView writes position, rotation, velocity, availability and
 * turret angle; elsewhere it reads them in the same order and pushes them as a State, the newest
 * at index 0 of m_BufferedState. MoveClone shows the clone interpolationBackTime behind the room's
 * clock, blending the two states around that moment. Update ties this together: it moves clones,
 * aims the player's own vehicle, and then handles reloading, turret and fire.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"

namespace {

// A clone keeps what it had for an item the owner did not send, sent as another type or not finite.
void Read(engine::rooms::Stream& stream, engine::Vector3& into) {
    // Receive() is called whether or not the item is usable, so the reads that follow stay in step
    // with the sender's order.
    if (auto read = BattleValues::ToVector3(stream.Receive()))
        into = *read;
}

void Read(engine::rooms::Stream& stream, engine::Quaternion& into) {
    if (auto read = BattleValues::ToQuaternion(stream.Receive()))
        into = *read;
}

void Read(engine::rooms::Stream& stream, bool& into) {
    const engine::rooms::Value value = stream.Receive();
    if (value.IsBool())
        into = value.AsBool();
}

void Read(engine::rooms::Stream& stream, float& into) {
    const engine::rooms::Value value = stream.Receive();
    if (value.IsFloat() && std::isfinite(value.AsFloat()))
        into = value.AsFloat();
}

}  // namespace

// In seconds, like RoomServiceTime(), because MoveClone sets the two against each other. A
// Timestamp of -1 reads as 4294967295 and gives 4294967.295; read as signed, it would be a time
// before zero.
double VehicleController::MessageTime(const engine::rooms::MessageInfo& info) {
    // The room's millisecond clock travels as a wrapping 32-bit count; its unsigned reading is the clock.
    return static_cast<double>(static_cast<std::uint32_t>(info.Timestamp)) / 1000.0;
}

double VehicleController::RoomServiceTime() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    return client && client->IsConnected() ? client->ServiceTime() : 0.0;
}

void VehicleController::LogStateInconsistent() {
    engine::Debug::Log("State inconsistent");
}

void VehicleController::OnPhotonSerializeView(engine::rooms::Stream& stream,
                                              const engine::rooms::MessageInfo& info) {
    engine::Transform* turretTransform = Turret();
    if (stream.IsWriting()) {
        if (!IsMine())
            return;
        const engine::Rigidbody* body = CachedRigidbody();
        stream.Send(BattleValues::FromVector3(transform()->position()));
        stream.Send(BattleValues::FromQuaternion(transform()->rotation()));
        stream.Send(BattleValues::FromVector3(body ? body->velocity() : engine::Vector3::zero()));
        stream.Send(engine::rooms::Value(isAvailable));
        // Sent last and only with a turret, and the reader asks the same question of its own
        // model. Being last, it cannot shift the other items when it is absent.
        if (turretTransform != nullptr)
            stream.Send(engine::rooms::Value(turretTransform->localEulerAngles().y));
        return;
    }
    if (info.View != nullptr && info.View->IsMine())
        return;
    // Starts as false for each message, unlike the correct... fields: a flag that cannot be read
    // means unavailable, not the value from before.
    bool available = false;
    Read(stream, correctPosition);
    Read(stream, correctRotation);
    Read(stream, correctVelocity);
    Read(stream, available);
    if (turretTransform != nullptr)
        Read(stream, correctTurretAngle);
    State state;
    state.timestamp = MessageTime(info);
    state.pos = correctPosition;
    state.rot = correctRotation;
    state.vel = correctVelocity;
    state.tRot = correctTurretAngle;
    state.isAvailable = available;
    Push(m_BufferedState, m_TimestampCount, state);
}

// For a clone this is the place its owner last reported, which is ahead of the delayed place shown
// on screen.
engine::Vector3 VehicleController::KnownPosition() const {
    return IsMine() || m_TimestampCount == 0 ? transform()->position() : m_BufferedState[0].pos;
}

// True while the owner already reports the vehicle available and this client has not yet followed.
// MoveClone must ask before it calls SetIsAvailable, which would wipe out the difference.
bool VehicleController::IsRespawned() const {
    return m_BufferedState[0].isAvailable && !isAvailable;
}

// Overwrites the older states with the newest, so that the clone does not glide from where it was
// destroyed to where it respawned.
void VehicleController::ForgetBufferedStates() {
    std::fill(m_BufferedState.begin() + 1, m_BufferedState.end(), m_BufferedState[0]);
}

void VehicleController::MoveClone() {
    // Until its owner's first state the clone stays unavailable where it was made.
    if (m_TimestampCount == 0)
        return;
    const State& newest = m_BufferedState[0];
    const bool respawned = IsRespawned();
    if (!isLockedAvailability)
        SetIsAvailable(newest.isAvailable);
    if (respawned)
        ForgetBufferedStates();
    engine::Transform* own = transform();
    engine::Transform* turretTransform = Turret();
    engine::Rigidbody* body = CachedRigidbody();
    // No blending here: the clone jumps to the newest place, with the turret straight ahead.
    if (isExploded || respawned) {
        own->SetPositionAndRotation(newest.pos, newest.rot);
        if (turretTransform != nullptr)
            turretTransform->SetLocalEulerAngles(engine::Vector3::zero());
        return;
    }
    const State* older = nullptr;
    const State* newer = nullptr;
    float t = 0;
    if (Bracket(m_BufferedState, m_TimestampCount, RoomServiceTime() - interpolationBackTime, older, newer,
                t)) {
        // With t at 0.25, an older x of 4 and a newer x of 8 give 5.
        own->SetPositionAndRotation(engine::Vector3::Lerp(older->pos, newer->pos, t),
                                    engine::Quaternion::Slerp(older->rot, newer->rot, t));
        if (body != nullptr)
            body->SetVelocity(engine::Vector3::Lerp(older->vel, newer->vel, t));
        // LerpAngle takes the short way round: halfway from 350 to 10 degrees is 360, straight
        // ahead, where a plain blend would give 180.
        if (turretTransform != nullptr)
            turretTransform->SetLocalEulerAngles(
                engine::Vector3(0, engine::Mathf::LerpAngle(older->tRot, newer->tRot, t), 0));
        return;
    }
    // No pair of states encloses the wanted moment, so the clone takes the newest one as it is.
    own->SetPositionAndRotation(newest.pos, newest.rot);
    if (body != nullptr)
        body->SetVelocity(newest.vel);
    if (turretTransform != nullptr)
        turretTransform->SetLocalEulerAngles(engine::Vector3(0, newest.tRot, 0));
}

// The way since the last call is measured as a straight line, so rare calls would cut corners. A
// vehicle that has not moved adds nothing.
void VehicleController::StoreVehiclePosition() {
    const engine::Vector3 position = transform()->position();
    if (position == storedVehiclePosition)
        return;
    const engine::Rigidbody* body = CachedRigidbody();
    const engine::Vector3 travelled = body ? body->position() : position;
    odometer += engine::Vector3::Distance(storedVehiclePosition, travelled) * OdometerRatio();
    storedVehiclePosition = position;
}

// The clock grows with each frame and MarkActivity sets it back to zero; in the tutorial it stands
// still. True tells Update that the battle was just ended and the frame must stop.
bool VehicleController::InactivityEnded() {
    if (!ProfileInfo::IsBattleTutorial())
        inactivityTime += engine::Time::deltaTime();
    if (inactivityTime > GameDataOptions::maxInactivityTime && BattleController::PlayerInBattle()) {
        BattleController::EndBattle(BattleController::EndBattleCause::Inactivity);
        return true;
    }
    return false;
}

void VehicleController::Update() {
    if (!m_isInitialized || PhotonView() == nullptr)
        return;
    if (IsMain() && InactivityEnded())
        return;
    if (!IsMine()) {
        MoveClone();
    } else if (isAvailable) {
        if (!isBot)
            Aiming();
        UpdateEffects();
    }
    // An unavailable vehicle neither reloads nor fires. Below this point the reloading still runs
    // for clones and bots, the rest only for the main vehicle.
    if (!isAvailable)
        return;
    for (auto& [type, weapon] : weapons)
        weapon.UpdateReloadingProgress();
    if (!IsMain())
        return;
    const VehicleControls* input = controls();
    if (input != nullptr && input->GetButtonDown("Center Turret")) {
        SetTurretCentering(true);
        if (AimingController* controller = GetAimingController())
            controller->ResetAutoaim();
    }
    TurretRotation();
    // PrimaryFire() is tried only when fire is asked for. The burst starts with the first shot
    // that succeeds and stops on the first frame without one, so StartBurst and StopBurst are not
    // repeated while burst keeps its value.
    if (IsRequirePrimaryFire() && PrimaryFire()) {
        if (!burst)
            StartBurst();
    } else if (burst) {
        StopBurst();
    }
    if (input != nullptr)
        UseConsumablesByInput(*input);
}
