/*
 * Brings a ship into battle and back into it after a respawn: gear display, camera holder, barrel
 * pitch and aiming. SpawnRoutine lets the base vehicle spawn first, then sets up the view from the
 * tuning collection and announces the arrival. Respawn clears the gear and acceleration, hands a
 * levelled pose to the base class and then straightens the turret and camera. The view values go
 * through the optional look-ups, so a missing one counts as 0.
 */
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

}  // namespace

engine::Routine ShipController::SpawnRoutine() {
    co_yield VehicleController::SpawnRoutine();
    // The ship may have been destroyed while the base routine was running; nothing below may touch
    // it then.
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
        // Only z changes here; y is set further down, together with the look point's.
        local.z = tuned(VariablesCollectionFloatEnum::LargeEllipseRadius);
        holder->SetLocalPosition(local);
    }
    const ::VehicleParameters* parameters = VehicleParameters();
    if (engine::Transform* cannon = parameters ? (*parameters)[InnerTransformEnum::WeaponCannon] : nullptr) {
        engine::Vector3 euler = cannon->eulerAngles();
        // The pitch is set in world angles, where a negative x raises the barrel, so the hull's
        // own tilt does not add to it.
        euler.x = -CANNON_START_PITCH;
        cannon->SetEulerAngles(euler);
        // Reading the local angles back turns that world pitch into one relative to the parent;
        // yaw and roll are then dropped so that the barrel lines up with its mount.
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
    // Only the yaw survives: a rotation of (0, 90, 20) becomes (0, 90, 0), so the ship comes back
    // level, and its height is forced to 0 below.
    const engine::Quaternion heading = engine::Quaternion::Euler(0, rotation.eulerAngles().y, 0);
    DeafultState();
    position.y = 0;
    VehicleController::Respawn(position, heading, restoreLife);
    // Cleared after the base respawn, and in local space, so the turrets face along the new
    // heading.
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
