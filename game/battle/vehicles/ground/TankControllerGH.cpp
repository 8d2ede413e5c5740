/*
 * Drives a wheeled vehicle through its physics wheel colliders and handles its shots, respawn and
 * death. The nested spawn part prepares the wheels, works out the speed limits and subscribes to
 * the shot events. After that the owner's copy works in two halves: the frame update turns the
 * controls into the brake and turn-on-the-spot flags, and the physics step reads those flags to
 * set torque, steering and braking on each axle. Other players' copies skip the drive and derive
 * their speed and turning from the body and the transform. The event subscriptions are dropped
 * again on destruction.
 */
#include "game/battle/vehicles/ground/TankControllerGH.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/app/SystemInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/roomviews/TransformView.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/aiming/AimingController.h"
#include "game/battle/vehicles/ground/SkidmarksPoint.h"
#include "game/battle/vehicles/ground/TankSpawn.h"
#include "game/battle/vehicles/ground/TankStreamGH.h"
#include "game/battle/vehicles/ground/WheelGH.h"
#include "game/battle/vehicles/weapons/ATGWMissile.h"
#include "game/battle/vehicles/weapons/GrenadeLauncher.h"
#include "game/battle/vehicles/weapons/MachineGun.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/TransformValidate.h"
#include "game/data/ProfileInfo.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(TankControllerGH, "TankControllerGH");

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr float KMH_PER_MS = 3.6F;
// Multiplies throttle torque but not the torque for turning on the spot: with an engine torque of
// 600, full throttle gives 6000.
constexpr float MOTOR_RATIO = 10;
constexpr float ROTATE_ON_PLACE_LIMIT_RATIO = 0.1F;
constexpr float MAX_ROTATE_ON_PLACE_STEERING = 70;
constexpr float SKIDMARK_SPEED = 0.5F;
// The cosine of the angle between the car's up and the world's up; -0.85 is reached at about 148
// degrees of tilt.
constexpr float UPSIDE_DOWN_COS = -0.85F;
constexpr float GUNSIGHT_DISTANCE = 2000;
constexpr float SUBSTEP_SPEED = 5;
constexpr int SUBSTEPS = 10;
constexpr float DAMPING_RATE_DIVISOR = 10;

bool Approximately(float value) {
    return engine::Mathf::Approximately(value, 0);
}

// Null both for a wheel that is not set and for one without a collider, so callers need one check
// for either case.
engine::WheelCollider* ColliderOf(const engine::Ref<WheelGH>& wheel) {
    return wheel ? wheel->col.get() : nullptr;
}

}  // namespace

// Before the base's spawn: the skid-mark points, the transform synchronisation and the state dispatcher;
// after it, the body and the wheel colliders set up, the speed limits and the shots heard.
class TankControllerGH::Spawn : public TankSpawn {
public:
    explicit Spawn(TankControllerGH& tank) : TankSpawn(tank), tank(tank) {}

protected:
    // A coroutine that waits for the base's spawn in the middle. The points are cleared first, so
    // a repeated run does not collect them twice.
    engine::Routine Routine() override {
        if (tank.IsDestroyed())
            co_return;
        tank.skidmarkPoints.clear();
        for (SkidmarksPoint* point : tank.GetComponentsInChildren<SkidmarksPoint>(true))
            tank.skidmarkPoints.emplace_back(point);
        tank.transformView = tank.GetComponent<engine::rooms::TransformView>();
        tank.stateDispatcher.Init(&tank);
        co_yield TankSpawn::Routine();
        // The tank may have been destroyed while the base's spawn was running, so it is checked
        // again before its body and wheels are touched.
        if (tank.IsDestroyed())
            co_return;
        SetUpBody();
        tank.ComputeSpeedLimits();
        tank.SubscribeShots();
        // Comes last, so an override finds the wheels set up, the speed limits computed and the
        // shot events subscribed.
        tank.Spawned();
    }

private:
    void SetUpBody() {
        if (engine::Rigidbody* body = tank.CachedRigidbody())
            body->SetCollisionDetectionMode(tank.IsMine() ? engine::CollisionDetectionMode::ContinuousDynamic
                                                          : engine::CollisionDetectionMode::Continuous);
        const bool handheld = engine::SystemInfo::deviceType() == engine::DeviceType::Handheld;
        for (const AxleInfo& axle : tank.axleInfos) {
            // The last number, the stiffness, comes from the axle; the other four shape the curve
            // and are the same for every axle.
            engine::WheelFrictionCurve forward{0.4F, 1, 0.8F, 0.5F, axle.forwardGrip};
            engine::WheelFrictionCurve sideways{0.2F, 1, 0.5F, 0.75F, axle.sideGrip};
            for (const engine::Ref<WheelGH>& wheel : {axle.leftWheel, axle.rightWheel}) {
                WheelGH* own = wheel.get();
                if (own == nullptr)
                    continue;
                // Set before the collider check, so a wheel without a collider still gets its
                // steering flag and visual limits.
                own->isSteering = axle.steering;
                own->limitVisualAngle = axle.limitVisualAngle;
                own->maxVisualAngle = axle.maxVisualAngle;
                engine::WheelCollider* collider = own->col.get();
                if (collider == nullptr)
                    continue;
                collider->SetForwardFriction(forward);
                collider->SetSidewaysFriction(sideways);
                // Relative to the rate the collider already has, for example 0.25 becomes 0.025,
                // so this belongs to a step that runs once per collider.
                collider->SetWheelDampingRate(collider->wheelDampingRate() / DAMPING_RATE_DIVISOR);
                collider->SetSuspensionDistance(axle.suspensionHeight);
                collider->SetSuspensionSpring({tank.suspSpring, tank.suspDamping, tank.suspTarget});
                // Handheld devices keep the substeps the collider already has; the finer stepping
                // costs more physics work.
                if (!handheld)
                    collider->ConfigureVehicleSubsteps(SUBSTEP_SPEED, SUBSTEPS, SUBSTEPS);
            }
        }
    }

    TankControllerGH& tank;
};

TankControllerGH::TankControllerGH() {
    UsePart(std::make_unique<Spawn>(*this));
    UsePart(std::make_unique<TankStreamGH>(*this));
}

// The cast holds because the constructor installs a TankStreamGH as the stream part; a subclass
// that replaces that part must keep to this type or one derived from it.
TankStreamGH& TankControllerGH::Stream() {
    return static_cast<TankStreamGH&>(StreamPart());
}

bool TankControllerGH::IsBackwardInverted() const {
    return ProfileInfo::isInvert;
}

void TankControllerGH::SetIsRotateOnPlace(bool value) {
    if (isRotateOnPlace == value)
        return;
    isRotateOnPlace = value;
    ComputeSpeedLimits();
}

// Starts from the top speed on each call, so repeated calls do not cut the limits twice. With a
// top speed of 10 m/s the fade starts at 64 (8 squared), spans 36 and ends at 100. While turning
// on the spot these become 6.4, 3.6 and 10. The cut applies to the squares themselves, so the fade
// then runs from about 2.5 to 3.2 m/s.
void TankControllerGH::ComputeSpeedLimits() {
    const float maxVelocity = MaxVelocity();
    const float dragStart = DragStartVelocity();
    dragMaxVelocity = maxVelocity;
    sqrDragStartVelocity = dragStart * dragStart;
    sqrDragVelocityRange = dragMaxVelocity * dragMaxVelocity - sqrDragStartVelocity;
    sqrMaxVelocity = maxVelocity * maxVelocity;
    if (!isRotateOnPlace)
        return;
    dragMaxVelocity *= ROTATE_ON_PLACE_LIMIT_RATIO;
    sqrDragStartVelocity *= ROTATE_ON_PLACE_LIMIT_RATIO;
    sqrDragVelocityRange *= ROTATE_ON_PLACE_LIMIT_RATIO;
    sqrMaxVelocity *= ROTATE_ON_PLACE_LIMIT_RATIO;
}

// In radians a second. The owner's copy asks the base; a clone uses the turn StoreCloneRotation
// measured over the last frame. A turn of 1.8 degrees in a 0.02 s frame is 90 degrees a second,
// about 1.57 radians.
engine::Vector3 TankControllerGH::AngularVelocity() const {
    if (PhotonView() == nullptr)
        return engine::Vector3::zero();
    if (IsMine())
        return TankController::AngularVelocity();
    const float frameTime = engine::Time::deltaTime();
    // A frame without duration would divide by zero below.
    if (frameTime <= 0)
        return engine::Vector3::zero();
    return deltaRotationAxis * (deltaRotationMagnitude / frameTime * engine::Mathf::Deg2Rad);
}

// Autoaim turns the turret only while the player gives no turret input and the turret is not
// centering. Either of these resets autoaim, and the player's value goes through unchanged.
float TankControllerGH::TurretAxisControl() {
    const float value = TankController::TurretAxisControl();
    AimingController* aiming = GetAimingController();
    if (aiming == nullptr)
        return value;
    if (Approximately(value) && !TurretCentering())
        return aiming->TurretRotationAutoaim();
    aiming->ResetAutoaim();
    return value;
}

void TankControllerGH::FixedUpdate() {
    if (PhotonView() == nullptr || !IsAvailable() || !IsMine())
        return;
    // A NaN in the body would spread through speed and torque into the wheel colliders, so such a
    // step is skipped.
    if (TransformValidate::IsNaNinRigidbody(gameObject(), CachedRigidbody()))
        return;
    MovePlayer();
}

// Reads the speed from the body, turns the controls into torque and a wanted steering angle, moves
// the real angle towards it, fades the torque near top speed, then writes the wheels and the body
// forces. The axles come after the fade, since they take the finished motor value.
void TankControllerGH::MovePlayer() {
    engine::Rigidbody* body = CachedRigidbody();
    if (body == nullptr)
        return;
    engine::Transform* self = transform();
    speed = engine::Vector3::Dot(body->velocity(), self->forward());
    speedKmH = speed * KMH_PER_MS;
    if (!Approximately(speed))
        MarkActivity("MovePlayer");
    const float y = YAxisControl();
    const float x = XAxisControl();
    motor = engineTorque * y * MOTOR_RATIO;
    // Without throttle the rolling direction decides. Forward throttle while still rolling back
    // does not count as backward, so the inversion ends as soon as the throttle turns forward.
    const bool backward = y < 0 || (y == 0 && speed < 0);
    steeringHandle = steeringSensitivity * x;
    if (backward && IsBackwardInverted())
        steeringHandle = -steeringHandle;
    // Replaces the torque and angle worked out above. The torque takes the size of the steering
    // input and is never reversed by it; the side comes from the steering angle. A sensitivity of
    // 20 gives 40 degrees at full input, and from 35 upwards the 70 degree limit holds.
    if (isRotateOnPlace) {
        motor = engineTorque * rotationSpeedQualifier * std::fabs(x);
        steeringHandle = std::min(2 * steeringSensitivity, MAX_ROTATE_ON_PLACE_STEERING) * x;
        // UpdateControls asks for the brake when the car is stopped without throttle, which is
        // also how turning on the spot begins. Without this line the brake would work against the
        // turn.
        isBrake = false;
    }
    // From 0 towards 20 with a backlash of 3 the angle goes 3, 6, 9, 12, 15, 18; then 2 degrees
    // remain, less than a step, and it takes the wanted angle exactly.
    if (std::fabs(steering - steeringHandle) < steeringBacklash)
        steering = steeringHandle;
    else
        steering = engine::Mathf::MoveTowards(steering, steeringHandle, steeringBacklash);
    vSqr = body->velocity().sqrMagnitude();
    if (vSqr > sqrDragStartVelocity) {
        // Linear in the squared speed. At 9 m/s with a top speed of 10 this is (81 - 64) / 36,
        // about 0.47, so 53 percent of the torque is left. Past top speed the ratio exceeds 1 and
        // the clamp below keeps the torque from changing sign. A range of 0 cuts the torque
        // completely.
        stopCoeff = sqrDragVelocityRange > 0 ? (vSqr - sqrDragStartVelocity) / sqrDragVelocityRange : 1;
        motor *= std::clamp(1 - stopCoeff, 0.0F, 1.0F);
    }
    ApplyAxles();
    ApplyDownforceAndAntiRoll(*body);
}

void TankControllerGH::ApplyAxles() {
    for (const AxleInfo& axle : axleInfos) {
        for (const engine::Ref<WheelGH>& wheel : {axle.leftWheel, axle.rightWheel}) {
            engine::WheelCollider* collider = ColliderOf(wheel);
            if (collider == nullptr)
                continue;
            if (axle.motor) {
                collider->SetMotorTorque(motor);
            }
            if (axle.steering) {
                // The axle's qualifier scales the common angle, so several steered axles can turn
                // by different amounts. A driven axle that does not steer keeps the angle it has.
                collider->SetSteerAngle(steering * axle.steerQualifier);
            } else if (!axle.motor) {
                collider->SetSteerAngle(0);
                // A free axle gets no torque from the branch above, so any torque left on its
                // collider is cleared here for the turn.
                if (isRotateOnPlace)
                    collider->SetMotorTorque(0);
            }
            // Written on each step for driven, steered and free axles alike, so releasing the
            // brake needs no separate reset.
            collider->SetBrakeTorque(isBrake ? brakingPower : 0);
        }
    }
}

// The downforce presses along the car's own down and grows with the squared speed: a factor of 3
// gives 300 at 10 m/s. The righting torque looks ahead to where the car's up will point if it
// keeps turning as now. With stability 0.3 and stabilitySpeed 2 that is 0.15 s, or 8.6 degrees at
// 1 radian a second. Its size grows with the tilt and it is 0 when that predicted up is the
// world's. stabilitySpeed is a divisor and must not be 0.
void TankControllerGH::ApplyDownforceAndAntiRoll(engine::Rigidbody& body) {
    engine::Transform* self = transform();
    force = downForce * body.velocity().sqrMagnitude();
    body.AddForceAtPosition(-self->up() * force, self->position());
    const engine::Vector3 w = body.angularVelocity();
    const float degrees = w.magnitude() * engine::Mathf::Rad2Deg * stability / stabilitySpeed;
    const engine::Vector3 predictedUp = engine::Quaternion::AngleAxis(degrees, w) * self->up();
    engine::Vector3 torque = engine::Vector3::Cross(predictedUp, engine::Vector3::up());
    // Close to upside down the cross product shrinks towards 0 and could not right the car. A
    // fixed torque about x takes over, following the turn the body already makes about that axis;
    // with no such turn it is 0.
    if (engine::Vector3::Dot(self->up(), engine::Vector3::up()) < UPSIDE_DOWN_COS)
        torque.x = returnToUpTorque * (w.x > 0 ? 1.0F : (w.x < 0 ? -1.0F : 0.0F));
    body.AddTorque(torque * (stabilitySpeed * stabilitySpeed));
}

void TankControllerGH::Update() {
    if (!IsInitialized())
        return;
    TankController::Update();
    if (PhotonView() == nullptr)
        return;
    if (IsMine()) {
        UpdateControls();
        return;
    }
    // MovePlayer does not run for a clone, so its speed is worked out here. Without a body the
    // last speed stays.
    if (const engine::Rigidbody* body = CachedRigidbody())
        speed = engine::Vector3::Dot(body->velocity(), transform()->forward());
    speedKmH = speed * KMH_PER_MS;
    StoreCloneRotation();
}

// Works with the speed left by the last physics step. The brake is decided before the
// turn-on-the-spot switch, and MovePlayer later lifts it for such a turn.
void TankControllerGH::UpdateControls() {
    const float y = YAxisControl();
    isYControl = !Approximately(y);
    isXControl = !Approximately(XAxisControl());
    stateDispatcher.RegisterMovement(y);
    isStopped = std::fabs(speed) < stopSpeed;
    // Brakes in three cases: standing without throttle, reverse throttle while rolling forward,
    // and forward throttle while rolling back. With a stopSpeed of 0.4 a released car brakes at
    // 0.3 m/s but still rolls freely at 0.5.
    isBrake = (isStopped && !isYControl) || (speed > stopSpeed && y < 0) || (speed < -stopSpeed && y > 0);
    if (!isRotateOnPlace) {
        // Starting the turn needs a stopped car; staying in it does not, so the speed picked up
        // while turning does not end it. Throttle or released steering does.
        if (isStopped && isXControl && !isYControl)
            SetIsRotateOnPlace(true);
    } else if (isYControl || !isXControl) {
        SetIsRotateOnPlace(false);
    }
    // Bots share the braking and turning rules above, but store no vehicle position and draw no
    // skid marks.
    if (IsBot())
        return;
    StoreVehiclePosition();
    DrawSkidmarks();
}

void TankControllerGH::DrawSkidmarks() {
    if (std::fabs(speed) < SKIDMARK_SPEED) {
        // The marks are ended once per standstill; the flag spares the later frames the loop until
        // the car moves again.
        if (isChoppedSkidmarks)
            return;
        for (const engine::Ref<SkidmarksPoint>& point : skidmarkPoints)
            if (SkidmarksPoint* own = point.get())
                own->Chop();
        isChoppedSkidmarks = true;
        return;
    }
    isChoppedSkidmarks = false;
    for (const engine::Ref<SkidmarksPoint>& point : skidmarkPoints) {
        SkidmarksPoint* own = point.get();
        if (own == nullptr)
            continue;
        if (own->CheckGroundContact())
            own->Draw();
        else
            own->Chop();
    }
}

void TankControllerGH::LateUpdate() {
    if (!IsInitialized() || !IsMain() || !IsAvailable())
        return;
    // Without a turret the gunsight hook is not called and keeps what it was last given.
    if (const engine::Transform* turretTransform = Turret())
        VehicleLinks::showStaticGunSight(turretTransform->position() +
                                         turretTransform->forward() * GUNSIGHT_DISTANCE);
}

// Measures the turn since the previous call in degrees, so it must run once a frame for
// AngularVelocity to be right. A turn reported as 350 degrees is stored as -10 about the same
// axis.
void TankControllerGH::StoreCloneRotation() {
    const engine::Quaternion current = transform()->rotation();
    (current * engine::Quaternion::Inverse(lastRotation))
        .ToAngleAxis(deltaRotationMagnitude, deltaRotationAxis);
    // The same turn the short way round: a quaternion and its negation are one rotation.
    if (deltaRotationMagnitude > 180)
        deltaRotationMagnitude -= 360;
    lastRotation = current;
}

void TankControllerGH::OnDestroy() {
    TankController::OnDestroy();
    // The handlers are bound to this object, so they must not remain subscribed once it is gone.
    UnsubscribeShots();
}

// Returns false when the current shell type has no weapon or that weapon is not ready, and nothing
// changes but the activity mark. Otherwise the shot is registered before it is fired.
bool TankControllerGH::PrimaryFire() {
    MarkActivity("PrimaryFire");
    auto weapon = weapons.find(primaryShellInfo.type);
    if (weapon == weapons.end() || !weapon->second.IsReady())
        return false;
    if (IsMain() && simulateFireButtonReloading)
        simulateFireButtonReloading(primaryShellInfo.type);
    weapon->second.RegisterShot();
    DoPrimaryFireAsync();
    return true;
}

void TankControllerGH::DoPrimaryFireAsync() {
    // Only the main tank turns its shell towards the target; on the others the shell leaves as the
    // shot point looks.
    FireShell(TargetAimed() && IsMain());
}

void TankControllerGH::FireShell(bool aimed) {
    engine::Transform* shotPoint = ShotPoint();
    if (shotPoint == nullptr) {
        engine::Debug::LogError("[TankControllerGH] No shot point: the shot is not fired.");
        return;
    }
    const engine::Vector3 position = shotPoint->position();
    engine::Quaternion rotation = shotPoint->rotation();
    if (aimed)
        rotation =
            engine::Quaternion::LookRotation((TargetPosition() - position).normalized(), shotPoint->up());
    LaunchPooledShell(shellPrefabName, position, rotation, ShellDamage::WithEffects);
}

// Launches no shell itself: PrimaryFire runs from OnStartBurstFire, for an event that ReplaysBurst
// accepts.
void TankControllerGH::StartBurst() {
    AnnounceBurstToAll();
}

void TankControllerGH::OnStartBurstFire(EventInfo_II& info) {
    if (ReplaysBurst(info))
        PrimaryFire();
}

void TankControllerGH::OnShellHit(EventInfo_U& info) {
    PlayBlowSound(info);
}

void TankControllerGH::PlayExplosionSound() {
    PlayExplosionSoundHere();
}

void TankControllerGH::Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) {
    TankController::Respawn(position, rotation, restoreLife);
    // After the base has placed the tank, so motion from before the respawn does not carry over to
    // the new place.
    if (IsMine())
        StopWheels();
}

void TankControllerGH::OnTankKilledForMain(EventInfo_III& info) {
    // Takes the event only for this tank's own player, on the owner's copy, and from a sender the
    // base lets report the death.
    if (!data || info.int1 != PlayerId() || !IsMine() || !MayTellItsDeath(Dispatcher::Sender()))
        return;
    StopWheels();
}

// Clears the brake as well as the drive, so the car is still but not held; the next MovePlayer
// writes all three wheel values anew. The wheels are reset even when there is no body.
void TankControllerGH::StopWheels() {
    if (engine::Rigidbody* body = CachedRigidbody()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        body->ResetInertiaTensor();
    }
    motor = 0;
    for (const AxleInfo& axle : axleInfos) {
        for (const engine::Ref<WheelGH>& wheel : {axle.leftWheel, axle.rightWheel}) {
            if (engine::WheelCollider* collider = ColliderOf(wheel)) {
                collider->SetMotorTorque(0);
                collider->SetBrakeTorque(0);
                collider->SetSteerAngle(0);
            }
        }
    }
}

engine::Transform* TankControllerGH::ShotPointMachineGun() {
    // Looked up on first use and kept; while the reference is empty, each call searches again.
    if (!shotPointMachineGun)
        shotPointMachineGun = FindShotPoint("Body/Turret/ShotPoint_GUN");
    return shotPointMachineGun.get();
}

engine::Transform* TankControllerGH::ShotPointAGS() {
    if (!shotPointAGS)
        shotPointAGS = FindShotPoint("Body/Turret/ShotPoint_AGS");
    return shotPointAGS.get();
}

// Each call switches sides, so it must be called once per missile: left, right, left. The
// reference to the cache is bound before the switch and still returns the side chosen at the
// start.
engine::Transform* TankControllerGH::ShotPointATGW() {
    engine::Ref<engine::Transform>& cache = useLeftATGWShotPoint ? shotPointATGWLeft : shotPointATGWRight;
    if (!cache)
        cache = FindShotPoint(useLeftATGWShotPoint ? "Body/Turret/ShotPoint_ptur_L"
                                                   : "Body/Turret/ShotPoint_ptur_R");
    useLeftATGWShotPoint = !useLeftATGWShotPoint;
    return cache.get();
}

// Picks the muzzle by the item's dynamic type. Asking for a missile also moves on to the other
// side, so this is not a plain query. An unknown item logs an error and gets the main shot point.
engine::Transform* TankControllerGH::GetShotPoint(const BattleItem& item) {
    if (dynamic_cast<const MachineGun*>(&item) != nullptr)
        return ShotPointMachineGun();
    if (dynamic_cast<const GrenadeLauncher*>(&item) != nullptr)
        return ShotPointAGS();
    if (dynamic_cast<const ATGWMissile*>(&item) != nullptr)
        return ShotPointATGW();
    engine::Debug::LogError("Unknown BattleItem for shot points!");
    return ShotPoint();
}

void TankControllerGH::SubscribeShots() {
    // The flag keeps a second call from subscribing the handlers twice, which would answer one
    // burst with two shots.
    if (subscribed)
        return;
    subscribed = true;
    Dispatcher::Subscribe<EventId::StartBurstFire, &TankControllerGH::OnStartBurstFire>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ShellHit, &TankControllerGH::OnShellHit>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankKilled, &TankControllerGH::OnTankKilledForMain>(this, EVENT_PRIORITY);
}

void TankControllerGH::UnsubscribeShots() {
    if (!subscribed)
        return;
    subscribed = false;
    Dispatcher::Unsubscribe<EventId::StartBurstFire, &TankControllerGH::OnStartBurstFire>(this);
    Dispatcher::Unsubscribe<EventId::ShellHit, &TankControllerGH::OnShellHit>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &TankControllerGH::OnTankKilledForMain>(this);
}

// Covers the editor-set values; run-time state such as speed and the speed limits is left out. The
// keys are separate strings, so renaming a member does not change its key.
void TankControllerGH::Fields(engine::FieldVisitor& f) {
    TankController::Fields(f);
    f("shellPrefabName", shellPrefabName);
    f("collisionSound", collisionSound);
    f("reloadingSound", reloadingSound);
    f("machinegunReloadingSound", machinegunReloadingSound);
    f("agsReloadingSound", agsReloadingSound);
    f("atgwReloadingSound", atgwReloadingSound);
    f("axleInfos", axleInfos);
    f("engineTorque", engineTorque);
    f("brakingPower", brakingPower);
    f("steeringSensitivity", steeringSensitivity);
    f("suspSpring", suspSpring);
    f("suspDamping", suspDamping);
    f("suspTarget", suspTarget);
    f("downForce", downForce);
    f("stopSpeed", stopSpeed);
    f("stability", stability);
    f("stabilitySpeed", stabilitySpeed);
    f("returnToUpTorque", returnToUpTorque);
    f("steeringBacklash", steeringBacklash);
}
