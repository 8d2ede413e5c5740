#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/BattleValues.h"
#include "game/battle/VehicleParameters.h"
#include "game/battle/ship/ShipController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

// Room for the hull parts of the ship templates.
constexpr std::size_t BOUND_COLLIDERS_CAPACITY = 8;

// An item the owner did not send, sent as another type or not finite leaves the clone's value.
void Read(engine::rooms::Stream& stream, engine::Vector3& into) {
    if (auto read = BattleValues::ToVector3(stream.Receive()))
        into = *read;
}

void Read(engine::rooms::Stream& stream, float& into) {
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

engine::Routine ShipController::SpawnRoutine() {
    co_yield VehicleController::SpawnRoutine();
    if (IsDestroyed())
        co_return;
    // A ship announces its own arrival; bots arrive without it.
    if (!IsBot()) {
        EventInfo_I joined(PlayerId());
        Dispatcher::Send<EventId::TankJoinedBattle>(joined);
    }
}

void ShipController::Update() {
    if (!IsInitialized())
        return;
    VehicleController::Update();
    RotationWeaponTurrets();
    if (!IsMine())
        Aiming();
}

void ShipController::OnPhotonSerializeView(engine::rooms::Stream& stream,
                                           const engine::rooms::MessageInfo& info) {
    if (stream.IsWriting()) {
        if (!IsMine())
            return;
        const engine::Rigidbody* body = CachedRigidbody();
        stream.Send(BattleValues::FromVector3(transform()->position()));
        stream.Send(engine::rooms::Value(transform()->eulerAngles().y));
        stream.Send(BattleValues::FromVector3(body ? body->velocity() : engine::Vector3::zero()));
        stream.Send(engine::rooms::Value(IsAvailable()));
        stream.Send(BattleValues::FromVector3(TargetAimPoint()));
        return;
    }
    if (info.View != nullptr && info.View->IsMine())
        return;
    bool available = false;
    Read(stream, correctPosition);
    Read(stream, correctEulerAnglesY);
    correctRotation = engine::Quaternion::Euler(0, correctEulerAnglesY, 0);
    Read(stream, correctVelocity);
    Read(stream, available);
    Read(stream, correctTargetAimPoint);
    StateShip state;
    state.timestamp = MessageTime(info);
    state.pos = correctPosition;
    state.rot = correctRotation;
    state.vel = correctVelocity;
    state.aim = correctTargetAimPoint;
    state.isAvailable = available;
    int count = TimestampCount();
    Push(m_BufferedStateShip, count, state);
    SetTimestampCount(count);
}

bool ShipController::IsRespawned() const {
    return m_BufferedStateShip[0].isAvailable && !IsAvailable();
}

void ShipController::ForgetBufferedStatesShip() {
    std::fill(m_BufferedStateShip.begin() + 1, m_BufferedStateShip.end(), m_BufferedStateShip[0]);
}

void ShipController::MoveClone() {
    // Until its owner's first state the clone stays unavailable where it was made.
    if (TimestampCount() == 0)
        return;
    const StateShip& newest = m_BufferedStateShip[0];
    const bool respawned = IsRespawned();
    if (!IsLockedAvailability())
        SetIsAvailable(newest.isAvailable);
    if (respawned)
        ForgetBufferedStatesShip();
    engine::Transform* own = transform();
    if (IsExploded() || respawned) {
        own->SetPositionAndRotation(newest.pos, newest.rot);
        return;
    }
    engine::Rigidbody* body = CachedRigidbody();
    const StateShip* older = nullptr;
    const StateShip* newer = nullptr;
    float t = 0;
    if (Bracket(m_BufferedStateShip, TimestampCount(), RoomServiceTime() - interpolationBackTime, older,
                newer, t)) {
        own->SetPositionAndRotation(engine::Vector3::Lerp(older->pos, newer->pos, t),
                                    engine::Quaternion::Slerp(older->rot, newer->rot, t));
        if (body != nullptr)
            body->SetVelocity(engine::Vector3::Lerp(older->vel, newer->vel, t));
        targetAimPoint = engine::Vector3::Lerp(older->aim, newer->aim, t);
        return;
    }
    own->SetPositionAndRotation(newest.pos, newest.rot);
    if (body != nullptr)
        body->SetVelocity(newest.vel);
    targetAimPoint = newest.aim;
}

engine::Transform* ShipController::ShotPoint() const {
    const ::VehicleParameters* parameters = VehicleParameters();
    return parameters ? (*parameters)[InnerTransformEnum::ShotPoint] : nullptr;
}

engine::Transform* ShipController::CannonEnd() const {
    const ::VehicleParameters* parameters = VehicleParameters();
    return parameters ? (*parameters)[InnerTransformEnum::CannonEnd] : nullptr;
}

void ShipController::CollectBoundColliders() {
    std::vector<engine::Ref<engine::Collider>> found;
    found.reserve(BOUND_COLLIDERS_CAPACITY);
    if (engine::Transform* cols = transform()->Find("Cols")) {
        for (engine::Collider* collider :
             cols->gameObject()->GetComponentsInChildren<engine::Collider>(true)) {
            if (!collider->enabled() || !collider->gameObject()->activeInHierarchy())
                continue;
            const bool seen = std::any_of(found.begin(), found.end(),
                                          [collider](const auto& entry) { return entry.get() == collider; });
            if (!seen)
                found.emplace_back(collider);
        }
    }
    boundColliders = std::move(found);
}
