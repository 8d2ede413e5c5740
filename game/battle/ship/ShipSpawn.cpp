#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/BattleValues.h"
#include "game/battle/VehicleParameters.h"
#include "game/battle/aiming/AimingHooks.h"
#include "game/battle/ship/ShipController.h"
#include "game/battle/ship/ShipTuning.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/VariablesCollectionData.h"

namespace {

// Degrees the barrel is raised at spawn.
constexpr float CANNON_START_PITCH = 30;

void ZeroLocalYaw(engine::Transform* transform) {
    if (transform == nullptr)
        return;
    engine::Vector3 local = transform->localEulerAngles();
    local.y = 0;
    transform->SetLocalEulerAngles(local);
}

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
    if (IsMain())
        initGearIndicator(ship_tuning::Tuning(VariablesCD(), VariablesCollectionRangeEnum::CountGear));
    SetUpView();
    SetAutoAiming();
    // A ship announces its own arrival; bots arrive without it.
    if (!IsBot()) {
        EventInfo_I joined(PlayerId());
        Dispatcher::Send<EventId::TankJoinedBattle>(joined);
    }
}

// The camera holder starts where the ellipse has it with the view ahead, the barrel pitched up, and the
// camera holder and look point at the camera's height.
void ShipController::SetUpView() {
    const VariablesCollectionData* tuning = VariablesCD();
    const auto tuned = [tuning](VariablesCollectionFloatEnum key) {
        return ship_tuning::optional::Tuning(tuning, key);
    };
    engine::Transform* holder = ForCam();
    if (holder != nullptr) {
        engine::Vector3 local = holder->localPosition();
        local.z = tuned(VariablesCollectionFloatEnum::LargeEllipseRadius);
        holder->SetLocalPosition(local);
    }
    const ::VehicleParameters* parameters = VehicleParameters();
    if (engine::Transform* cannon = parameters ? (*parameters)[InnerTransformEnum::WeaponCannon] : nullptr) {
        engine::Vector3 euler = cannon->eulerAngles();
        euler.x = -CANNON_START_PITCH;
        cannon->SetEulerAngles(euler);
        engine::Vector3 local = cannon->localEulerAngles();
        cannon->SetLocalEulerAngles(engine::Vector3(local.x, 0, 0));
    }
    const float height = tuned(VariablesCollectionFloatEnum::HeightForCamera);
    for (engine::Transform* point : {holder, LookPoint()}) {
        if (point == nullptr)
            continue;
        engine::Vector3 local = point->localPosition();
        local.y = height;
        point->SetLocalPosition(local);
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

engine::Vector3 ShipController::KnownPosition() const {
    return IsMine() || TimestampCount() == 0 ? transform()->position() : m_BufferedStateShip[0].pos;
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

void ShipController::DeafultState() {
    currentGear = 0;
    if (IsMain()) {
        EventInfo_II gear(0, 0);
        Dispatcher::Send<EventId::GearSwitched>(gear);
    }
    accelerationY = 0;
    accelerationX = 0;
}

void ShipController::Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) {
    const engine::Quaternion heading = engine::Quaternion::Euler(0, rotation.eulerAngles().y, 0);
    DeafultState();
    position.y = 0;
    VehicleController::Respawn(position, heading, restoreLife);
    ZeroLocalYaw(Turret());
    const ::VehicleParameters* parameters = VehicleParameters();
    ZeroLocalYaw(parameters ? (*parameters)[InnerTransformEnum::WeaponTurret] : nullptr);
    if (engine::Transform* holder = IsMain() ? ForCam() : nullptr) {
        engine::Vector3 local = holder->localPosition();
        local.z =
            ship_tuning::optional::Tuning(VariablesCD(), VariablesCollectionFloatEnum::LargeEllipseRadius);
        holder->SetLocalPosition(local);
    }
    // Unmarking a vehicle that carries no mark changes nothing.
    if (const auto& setMarked = AimingHooks::Current().setMarked)
        setMarked(*this, false);
}
