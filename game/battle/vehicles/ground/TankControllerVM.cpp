/*
 * Drives the tank through two ramped axis values. On each physics step the owner moves them toward
 * the input, scales them to a drive and a turn speed and writes these to the rigidbody, while a
 * clone only animates its transmission and measures its own turn. The ramps also report to the
 * state dispatcher, which the spawn part initialises before the base spawn. Shots are announced as
 * a burst event, and a tank that accepts the event fires through PrimaryFire, so its weapon must
 * be ready there.
 */
#include "game/battle/vehicles/ground/TankControllerVM.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/ground/SkidmarksPoint.h"
#include "game/battle/vehicles/ground/TankSpawn.h"
#include "game/battle/vehicles/ground/TransmissionController.h"
#include "game/battle/vehicles/ground/Wheel.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(TankControllerVM, "TankControllerVM");

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr float FORWARD_SPEED_THRESHOLD = 0.05F;
// In degrees, between the tank's forward direction and its velocity.
constexpr float LATERAL_ANGLE = 5;
constexpr float TURN_SPEED_THRESHOLD = 0.1F;
// Scales the turn speed to the yaw rate set on the body: 40 becomes 1.2.
constexpr float TURN_RATIO = 0.03F;
constexpr float AIRBORNE_ACCELERATION = 45;
// The highest level that still draws no marks; they start above it.
constexpr int SKIDMARKS_LOWEST_GRAPHICS = 1;

}  // namespace

// Before the tank's spawn (which finds the wheels): the transmission, the skid-mark emitters and the state
// dispatcher; after it, the shots and hits heard.
class TankControllerVM::Spawn : public TankSpawn {
public:
    explicit Spawn(TankControllerVM& tank) : TankSpawn(tank), tank(tank) {}

protected:
    engine::Routine Routine() override {
        tank.transmissionController = tank.GetComponent<TransmissionControllerVM>();
        tank.skidmarkPoints.clear();
        for (SkidmarksPoint* point : tank.GetComponentsInChildren<SkidmarksPoint>(true))
            tank.skidmarkPoints.emplace_back(point);
        tank.stateDispatcher.Init(&tank);
        co_yield TankSpawn::Routine();
        // The tank may be destroyed while the base spawn runs; then nothing is subscribed.
        if (tank.IsDestroyed())
            co_return;
        tank.SubscribeShots();
        tank.Spawned();
    }

private:
    TankControllerVM& tank;
};

TankControllerVM::TankControllerVM() {
    UsePart(std::make_unique<Spawn>(*this));
}

namespace {

// Null when the tank has no parameters or they give none for this kind; the three getters below
// then fall back to the base class.
engine::Transform* Registered(const VehicleController& tank, InnerTransformEnum kind) {
    const VehicleParameters* parameters = tank.VehicleParameters();
    return parameters ? (*parameters)[kind] : nullptr;
}

}  // namespace

engine::Transform* TankControllerVM::ForCam() {
    engine::Transform* registered = Registered(*this, InnerTransformEnum::ForCam);
    return registered ? registered : TankController::ForCam();
}

engine::Transform* TankControllerVM::LookPoint() {
    engine::Transform* registered = Registered(*this, InnerTransformEnum::LookPoint);
    return registered ? registered : TankController::LookPoint();
}

engine::Transform* TankControllerVM::CameraEndPoint() {
    engine::Transform* registered = Registered(*this, InnerTransformEnum::CameraEndPoint);
    return registered ? registered : TankController::CameraEndPoint();
}

engine::Vector3 TankControllerVM::AngularVelocity() const {
    if (PhotonView() == nullptr)
        return engine::Vector3::zero();
    if (IsMine())
        return TankController::AngularVelocity();
    const float frameTime = engine::Time::deltaTime();
    // Without this a frame of zero length would divide by zero.
    if (frameTime <= 0)
        return engine::Vector3::zero();
    // StoreCloneRotation keeps the last turn in degrees, made here into radians per second: 1.8
    // degrees over 0.02 s is 90 degrees, about 1.57 radians, per second.
    return deltaRotationAxis * (deltaRotationMagnitude / frameTime * engine::Mathf::Deg2Rad);
}

float TankControllerVM::Accelerate(float oldSpeed, float newSpeed, float step, float inertionRatio,
                                   bool xAxis) {
    // Slowing without crossing zero, such as 1 to 0.5 or -1 to 0. A change of sign, such as 1 to
    // -1, is the case below, so at most one of the two factors applies.
    const bool backToZero = (0 <= newSpeed && newSpeed < oldSpeed && oldSpeed > 0) ||
                            (oldSpeed < newSpeed && newSpeed <= 0 && oldSpeed < 0);
    if (backToZero)
        step *= inertionRatio;
    if ((oldSpeed < 0 && 0 < newSpeed) || (newSpeed < 0 && 0 < oldSpeed))
        step *= yAxisChangingDirectionInertion;
    const float delta = step * engine::Time::deltaTime();
    if (xAxis)
        stateDispatcher.RegisterRotation(oldSpeed, newSpeed);
    else
        stateDispatcher.RegisterMovement(oldSpeed, newSpeed, delta);
    // MoveTowards stops at the target: 0.9 moved toward 1 by 0.3 gives 1, not 1.2.
    return engine::Mathf::MoveTowards(oldSpeed, newSpeed, delta);
}

float TankControllerVM::CalcXAxisAcceleration() {
    xAxisAcceleration =
        Accelerate(xAxisAcceleration, XAxisControl(), xAxisAccelerationStep, xAxisInertion, true);
    return xAxisAcceleration;
}

float TankControllerVM::CalcYAxisAcceleration() {
    yAxisAcceleration =
        Accelerate(yAxisAcceleration, YAxisControl(), yAxisAccelerationStep, yAxisInertion, false);
    return yAxisAcceleration;
}

float TankControllerVM::RotationSpeed() {
    return MaxSpeed() * rotationSpeedQualifier * xAxisAcceleration;
}

float TankControllerVM::ZoomRotationSpeed() {
    // The cap applies before the axis: a full speed of 40 capped at 25 gives 12.5 at half input,
    // so the turn stays proportional in zoom.
    return std::min(MaxSpeed() * rotationSpeedQualifier, rotationSpeedInZoom) * xAxisAcceleration;
}

bool TankControllerVM::IsBackwardInverted() const {
    return ProfileInfo::isInvert;
}

// Cuts the upward part of a steep climb. Up to 30 degrees above level the factor is clamped to 1;
// at 45 degrees it is about 0.79 and straight up 0.5. Downward motion is unchanged.
engine::Vector3 TankControllerVM::DampClimb(engine::Vector3 velocity) {
    const float angle = engine::Vector3::Angle(velocity, engine::Vector3::up());
    velocity.y *= std::clamp(1.5F - std::cos(angle * engine::Mathf::Deg2Rad), 0.0F, 1.0F);
    return velocity;
}

void TankControllerVM::FixedUpdate() {
    if (PhotonView() == nullptr || !IsAvailable())
        return;
    // A clone's body is not driven here; its transmission follows its motion, and its turn is
    // stored for AngularVelocity.
    if (!IsMine()) {
        AnimateClone();
        StoreCloneRotation();
        return;
    }
    MovePlayer();
    // A bot owned by this client is moved like the player but leaves no marks.
    if (!IsBot())
        DrawSkidmarks();
}

void TankControllerVM::DrawSkidmarks() {
    if (Settings::GraphicsLevel() <= SKIDMARKS_LOWEST_GRAPHICS)
        return;
    // Both speeds must be low: a tank turning on the spot still draws.
    if (std::fabs(curSpeed) < SKIDMARK_SPEED_THRESHOLD &&
        std::fabs(curMaxRotationSpeed) < SKIDMARK_SPEED_THRESHOLD) {
        // The marks are cut once per stop; the flag is cleared as soon as the tank moves again.
        if (isChoppedSkidmarks)
            return;
        for (const engine::Ref<SkidmarksPoint>& point : skidmarkPoints)
            if (point)
                point->Chop();
        isChoppedSkidmarks = true;
        return;
    }
    isChoppedSkidmarks = false;
    for (const engine::Ref<SkidmarksPoint>& point : skidmarkPoints) {
        if (!point)
            continue;
        // Decided point by point, so one side can draw while the other is off the ground.
        if (point->CheckGroundContact())
            point->Draw();
        else
            point->Chop();
    }
}

void TankControllerVM::Update() {
    if (IsInitialized())
        TankController::Update();
}

void TankControllerVM::OnDestroy() {
    TankController::OnDestroy();
    UnsubscribeShots();
}

void TankControllerVM::MovePlayer() {
    engine::Rigidbody* body = CachedRigidbody();
    if (!IsMine() || !IsAvailable() || body == nullptr)
        return;
    body->SetCenterOfMass(centerOfMass);
    // Both ramps must advance before the speeds below, which are computed from them.
    CalcXAxisAcceleration();
    CalcYAxisAcceleration();
    curSpeed = MaxSpeed() * yAxisAcceleration;
    // The hook may be unset, which counts as not zoomed.
    const bool zoomed = VehicleLinks::isCameraZoomed && VehicleLinks::isCameraZoomed();
    curMaxRotationSpeed = zoomed ? ZoomRotationSpeed() : RotationSpeed();
    if (std::fabs(curSpeed) > MOVEMENT_SPEED_THRESHOLD ||
        std::fabs(curMaxRotationSpeed) > MOVEMENT_SPEED_THRESHOLD)
        MarkActivity("MovePlayer");
    engine::Transform* self = transform();
    if (IsOnGround() && !TooSteepToDrive(self->forward())) {
        requiredLocalVelocity = LocalVelocity();
        // Near zero the forward speed is set to 0 outright, so a tank without input does not keep
        // rolling.
        requiredLocalVelocity.z =
            std::fabs(curSpeed) > FORWARD_SPEED_THRESHOLD ? DriveSpeed(curSpeed, requiredLocalVelocity.z) : 0;
        // Drops sideways sliding. Straight reversing gives an angle near 180 degrees, so it is
        // dropped then too.
        if (engine::Vector3::Angle(self->forward(), body->velocity()) > LATERAL_ANGLE)
            requiredLocalVelocity.x = 0;
        body->SetVelocity(DampClimb(self->TransformDirection(requiredLocalVelocity)));
        // Below the threshold the body keeps the angular velocity physics gave it.
        if (std::fabs(curMaxRotationSpeed) > TURN_SPEED_THRESHOLD) {
            // With inverted reverse the yaw changes sign while backing up: a turn speed of 40
            // gives -1.2 instead of 1.2.
            const float side = YAxisControl() < 0 && IsBackwardInverted() ? -1.0F : 1.0F;
            requiredLocalAngularVelocity = LocalAngularVelocity();
            requiredLocalAngularVelocity.y = curMaxRotationSpeed * TURN_RATIO * side;
            body->SetAngularVelocity(self->TransformDirection(requiredLocalAngularVelocity));
        }
    } else {
        // The pull depends on the tilt: an upright tank gets (0, -2, 0) times 45, or 90 downward,
        // and one on its roof gets none. Acceleration mode leaves mass out of it.
        body->AddForce((engine::Vector3::down() - self->up()) * AIRBORNE_ACCELERATION,
                       engine::ForceMode::Acceleration);
    }
    EndPressStep();
    StoreVehiclePosition();
    if (TransmissionControllerVM* transmission = transmissionController.get())
        transmission->Receive();
}

void TankControllerVM::AnimateClone() {
    TransmissionControllerVM* transmission = transmissionController.get();
    if (transmission == nullptr)
        return;
    transmission->Spin(LocalVelocity().z);
    transmission->Turn(LocalAngularVelocity().y);
}

void TankControllerVM::StoreCloneRotation() {
    // The current rotation times the inverse of the last is the turn between them. It is split
    // into degrees and an axis, and 350 degrees is kept as -10 about the same axis.
    const engine::Quaternion current = transform()->rotation();
    (current * engine::Quaternion::Inverse(lastRotation))
        .ToAngleAxis(deltaRotationMagnitude, deltaRotationAxis);
    // The same turn the short way round: a quaternion and its negation are one rotation.
    if (deltaRotationMagnitude > 180)
        deltaRotationMagnitude -= 360;
    lastRotation = current;
}

bool TankControllerVM::PrimaryFire() {
    MarkActivity("PrimaryFire");
    auto weapon = weapons.find(primaryShellInfo.type);
    // Checked before anything is registered, so a refused shot leaves the weapon as it was.
    if (weapon == weapons.end() || !weapon->second.IsReady())
        return false;
    // Only the main tank shows the reload on the fire button, as other tanks fire through here
    // too.
    if (IsMain() && simulateFireButtonReloading)
        simulateFireButtonReloading(primaryShellInfo.type);
    weapon->second.RegisterShot();
    DoPrimaryFireAsync();
    return true;
}

void TankControllerVM::DoPrimaryFireAsync() {
    engine::Transform* shotPoint = ShotPoint();
    if (shotPoint == nullptr) {
        engine::Debug::LogError("[TankControllerVM] No shot point: the shot is not fired.");
        return;
    }
    const engine::Vector3 position = shotPoint->position();
    engine::Quaternion rotation = shotPoint->rotation();
    // Only the main tank's shell is turned to the aim point, and only when there is one;
    // LookRotation needs just the direction, so the length does not matter.
    if (!AimPoint().IsEmpty() && IsMain())
        rotation = engine::Quaternion::LookRotation(AimPoint().point - position, shotPoint->up());
    LaunchPooledShell(primaryShellInfo.shellPrefabName, position, rotation, ShellDamage::WithEffects);
}

// Launches nothing itself; the shell comes from OnStartBurstFire when the event is heard.
void TankControllerVM::StartBurst() {
    AnnounceBurstToAll();
}

void TankControllerVM::OnStartBurstFire(EventInfo_II& info) {
    if (ReplaysBurst(info))
        PrimaryFire();
}

void TankControllerVM::OnShellHit(EventInfo_U& info) {
    PlayBlowSound(info);
}

void TankControllerVM::PlayExplosionSound() {
    PlayExplosionSoundHere();
}

void TankControllerVM::Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) {
    TankController::Respawn(position, rotation, restoreLife);
    // Clears the ramps, so the tank does not drive off with the speed it had before.
    xAxisAcceleration = 0;
    yAxisAcceleration = 0;
}

void TankControllerVM::SubscribeShots() {
    // The flag keeps a repeated spawn from subscribing the handlers twice, and lets OnDestroy skip
    // a tank that never subscribed.
    if (subscribed)
        return;
    subscribed = true;
    Dispatcher::Subscribe<EventId::StartBurstFire, &TankControllerVM::OnStartBurstFire>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ShellHit, &TankControllerVM::OnShellHit>(this, EVENT_PRIORITY);
}

void TankControllerVM::UnsubscribeShots() {
    if (!subscribed)
        return;
    subscribed = false;
    Dispatcher::Unsubscribe<EventId::StartBurstFire, &TankControllerVM::OnStartBurstFire>(this);
    Dispatcher::Unsubscribe<EventId::ShellHit, &TankControllerVM::OnShellHit>(this);
}

void TankControllerVM::Fields(engine::FieldVisitor& f) {
    // The base fields are visited first and would be lost without this call. The strings below are
    // the names a template sets the fields by, so they must stay when a member is renamed.
    TankController::Fields(f);
    f("idleSound", idleSound);
    f("trackSound", trackSound);
    f("collisionSound", collisionSound);
    f("rotationSound", rotationSound);
    f("accelerationSound", accelerationSound);
    f("reloadingSound", reloadingSound);
    f("reverseSound", reverseSound);
    f("xAxisAccelerationStep", xAxisAccelerationStep);
    f("yAxisAccelerationStep", yAxisAccelerationStep);
    f("xAxisInertion", xAxisInertion);
    f("yAxisInertion", yAxisInertion);
    f("yAxisChangingDirectionInertion", yAxisChangingDirectionInertion);
    f("rotationSpeedInZoom", rotationSpeedInZoom);
}
