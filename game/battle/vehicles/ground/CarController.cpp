/*
 * Simulates a wheeled fighting vehicle that its owner's client drives and other clients show as a
 * copy. FixedUpdate takes the owner through MovePlayer, which turns input into engine demand, then
 * speed and body velocity, and ends by measuring the travel by which the next step detects stops
 * and crashes. A copy derives wheel motion and engine sound from its body's movement. The gun
 * fires without a button, and copies hear just the start and stop of a burst; a rocket is
 * announced first and launched from that announcement, on the owner's side too. Spawn prepares the
 * weapons, sounds and subscriptions these paths use.
 */
#include "game/battle/vehicles/ground/CarController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/VehicleSpawn.h"
#include "game/battle/vehicles/VehicleWeapons.h"
#include "game/battle/vehicles/ground/EngineController.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/math/Random.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(CarController, "CarController");

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr float ZERO = 0.000001F;
// Units travelled in one physics step, not per second: with a step of 0.02 s this is half a unit a
// second.
constexpr float STUCK_TRAVEL = 0.01F;
constexpr float ENGINE_SOUND_DISTANCE = 65;
constexpr const char* TERRAIN_LAYER = "Terrain";

bool IsZero(float value) {
    return std::fabs(value) < ZERO;
}

// Zero counts as positive, so the result is never 0 and can be used as a factor.
float SignOf(float value) {
    return value < 0 ? -1.0F : 1.0F;
}

// A NaN compares false with any limit, so a check of the length alone would let it through.
bool IsFinite(engine::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Both ends belong to the range. The number arrives in an event and is cast to the enum only after
// it has passed here.
bool IsKnownShellType(int value) {
    return value >= static_cast<int>(GunShellInfo::ShellType::Usual) &&
           value <= static_cast<int>(GunShellInfo::ShellType::Drone);
}

// Null both when there is no registry and when the id is not in it, so callers need a single
// check.
VehicleController* RegisteredVehicle(int playerId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return nullptr;
    const auto found = vehicles->find(playerId);
    return found == vehicles->end() ? nullptr : found->second.get();
}

}  // namespace

// After the base's spawn: the body interpolated, the terrain layer, the rockets' shell, the three sound
// sources, the rockets heard, and the owner's camera at the car or the copy's bursts heard.
class CarController::Spawn : public VehicleSpawn {
public:
    explicit Spawn(CarController& car) : VehicleSpawn(car), car(car) {}

protected:
    // A coroutine with the base's spawn in its middle: the two controllers are looked up before
    // it, and the car's own set-up follows once it is done.
    engine::Routine Routine() override {
        if (!car.engineController)
            car.engineController = car.GetComponent<EngineController>();
        if (!car.transmissionController)
            car.transmissionController = car.GetComponent<TransmissionController>();
        co_yield VehicleSpawn::Routine();
        // The base's routine may take several frames, and the car can be destroyed in between;
        // nothing of it may be touched then.
        if (car.IsDestroyed())
            co_return;
        if (engine::Rigidbody* body = car.CachedRigidbody())
            body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
        if (car.terrainLayer == 0)
            car.terrainLayer = engine::LayerMask::NameToLayer(TERRAIN_LAYER);
        // The rockets are the car's second weapon: with the usual shell there, whose kind is the primary
        // one, the fire button would never fire them.
        car.secondaryShellInfo = GunShellInfo::GetShellInfoForType(SECONDARY_WEAPON_SHELL);
        // Without a reload of their own a held fire button would fire a rocket every frame.
        Weapon& rockets =
            car.weapons.insert_or_assign(SECONDARY_WEAPON_SHELL, Weapon(car, SECONDARY_WEAPON_SHELL))
                .first->second;
        rockets.InstantReload();
        // The first travel is measured from here. With an older position the first StoreTravel
        // would take the whole way to the spawn point for one step's travel, and the next
        // MovePlayer would stop the car as after a crash.
        car.storedPosition = car.transform()->position();
        if (!car.engineAudio)
            car.SetEngineAudio();
        if (!car.turretAudio)
            car.SetTurretAudio();
        // MovePlayer starts and stops the skid sound and runs only for the owner, so a copy needs
        // no source for it.
        if (car.IsMine())
            car.SetSkidAudio();
        // Comes after the rockets' weapon is in place, so that an announcement finds a weapon
        // whose reload it can start.
        car.Subscribe();
        if (car.IsMine())
            car.CameraToHome();
    }

private:
    CarController& car;
};

// The gun heats with each shot and cools by the second; the rockets neither.
class CarController::Weapons : public VehicleWeapons {
public:
    explicit Weapons(CarController& car) : VehicleWeapons(car), car(car) {}

    float GetHeating(GunShellInfo::ShellType shellType) const override {
        return shellType == GunShellInfo::ShellType::Usual ? car.gunHeatPerShot : 0;
    }
    float GetCooling(GunShellInfo::ShellType shellType) const override {
        return shellType == GunShellInfo::ShellType::Usual ? car.coolingSpeed : 0;
    }
    // The rockets reload at the guided missile's pace, the one rate of rockets there is.
    float GetROF(GunShellInfo::ShellType shellType) const override {
        return VehicleWeapons::GetROF(
            shellType == SECONDARY_WEAPON_SHELL ? GunShellInfo::ShellType::Missile_SACLOS : shellType);
    }

private:
    CarController& car;
};

// Both parts keep a reference to this car, so they must not outlive it.
CarController::CarController() {
    UsePart(std::make_unique<Spawn>(*this));
    UsePart(std::make_unique<Weapons>(*this));
}

// Compares the speed with the cap that the slope leaves: 5 under a cap of 20 gives 0.25. The
// result is not clamped and can pass 1 when a slope lowers the cap faster than the car slows.
// MovePlayer calls this before it renews the cap, so there it still uses the previous step's.
float CarController::AccelerationProgress() const {
    // On a slope too steep to climb the car may go nowhere: none of nothing is reached.
    if (affectedByTerrainSpeed <= 0)
        return 0;
    return std::fabs(CurrentSpeed()) / affectedByTerrainSpeed;
}

// The template's ratio counts in one game only; elsewhere the factor is neutral.
float CarController::SpeedRatioLegacy() const {
    return GameData::IsGame(Game::RumbleDash) ? speedRatio : 1.0F;
}

engine::Vector3 CarController::AngularVelocity() const {
    if (PhotonView() == nullptr || IsMine())
        return VehicleController::AngularVelocity();
    const float frameTime = engine::Time::deltaTime();
    if (frameTime <= 0)
        return engine::Vector3::zero();
    return deltaRotationAxis * (deltaRotationMagnitude / frameTime * engine::Mathf::Deg2Rad);
}

// The point named in the vehicle's parameters wins; if the parameters or the point are absent, the
// base decides. LookPoint and CameraEndPoint fall back in the same way.
engine::Transform* CarController::ForCam() {
    const ::VehicleParameters* parameters = VehicleParameters();
    engine::Transform* point = parameters ? (*parameters)[InnerTransformEnum::ForCam] : nullptr;
    return point ? point : VehicleController::ForCam();
}

// Without it the aiming has no line to look along and the gun never fires.
engine::Transform* CarController::LookPoint() {
    const ::VehicleParameters* parameters = VehicleParameters();
    engine::Transform* point = parameters ? (*parameters)[InnerTransformEnum::LookPoint] : nullptr;
    return point ? point : VehicleController::LookPoint();
}

engine::Transform* CarController::CameraEndPoint() {
    const ::VehicleParameters* parameters = VehicleParameters();
    engine::Transform* point = parameters ? (*parameters)[InnerTransformEnum::CameraEndPoint] : nullptr;
    return point ? point : VehicleController::CameraEndPoint();
}

// With continuousFire a held button counts in each frame, otherwise only the frame of the press.
// That flag follows the shell launched last, since both launch callbacks overwrite it. The
// callback is asked only when the controls report nothing, and an unset one counts as not pressed.
bool CarController::FireButtonPressed() {
    if (const VehicleControls* input = controls()) {
        if (continuousFire ? input->GetEngineButton("Fire1") : input->GetEngineButtonDown("Fire1"))
            return true;
    }
    return isFireButtonPressed && isFireButtonPressed(GunShellInfo::ShellType::Usual);
}

// No button is asked: an aimed target within range is enough, as long as no window covers the
// screen. Squared lengths are compared, so the limit must be a square as well.
bool CarController::IsRequirePrimaryFire() {
    if (!TargetAimed() || isWindowOnScreen())
        return false;
    return (TargetPosition() - transform()->position()).sqrMagnitude() < MAX_AUTOFIRE_DISTANCE_SQR;
}

// The fire button serves the rockets, because the gun needs none. A secondary shell marked as
// primary blocks them, which is why Spawn replaces that shell's info.
bool CarController::IsRequireSecondaryFire() {
    return !secondaryShellInfo.isPrimary && FireButtonPressed() && !isWindowOnScreen();
}

// Only events about this car's own player count. The target id is kept for UseSecondaryWeapon,
// which sends it along with the next rocket.
void CarController::OnTargetAimed(EventInfo_IIB& info) {
    if (data && info.int1 == PlayerId())
        currentTargetId = info.int2;
}

// Either the key or the callback is enough, and an unset callback counts as not pressed.
bool CarController::BrakeButtonPressed() {
    const VehicleControls* input = controls();
    if (input != nullptr && input->GetEngineButton("Brake"))
        return true;
    return isHandBrakePressed && isHandBrakePressed();
}

// Only the owner's car is driven by forces and velocities here. A copy is merely animated and its
// turn measured, since driving it as well would work against the motion it is given.
void CarController::FixedUpdate() {
    if (!IsInitialized() || PhotonView() == nullptr || !IsAvailable())
        return;
    if (!IsMine()) {
        AnimateClone();
        StoreCloneRotation();
        return;
    }
    MovePlayer();
}

// One physics step of the owner's car. The order matters: input chooses the turning mode, the
// engine receives its demand, slope and brakes limit the speed, and only then is the body moved.
// Travel values read on the way come from the previous step's StoreTravel.
void CarController::MovePlayer() {
    engine::Rigidbody* body = CachedRigidbody();
    EngineController* engineCtl = engineController.get();
    if (body == nullptr || engineCtl == nullptr)
        return;
    const float maxSpeed = MaxSpeed();
    engine::Transform* self = transform();

    float x = std::clamp(XAxisControl(), -1.0F, 1.0F);
    float y = YAxisControl();
    // Steering past the threshold means full throttle: 0.3 becomes 1 and -0.3 becomes -1, while 0
    // counts as forward.
    if (std::fabs(x) > INPUT_THRESHOLD)
        y = SignOf(y);
    isBrakeButtonPressed = BrakeButtonPressed();
    // isHandBraking still holds the previous step's value here. Once this turn has grown fast
    // enough to set it, the mode gives way to isTankTurning, and the hand brake then stays on for
    // as long as the button is held.
    isArcadePoliceTurning = !IsZero(x) && IsZero(y) && isBrakeButtonPressed && !isHandBraking;
    isTankTurning = !IsZero(x) && IsZero(y) && !isArcadePoliceTurning;
    // A turn on the spot has no throttle of its own, so the engine is asked for as much as the
    // steering is pushed, to either side.
    if (isArcadePoliceTurning || isTankTurning)
        y = std::fabs(x);
    joystickXAxis = x;
    joystickYAxis = y;
    // Reversing and turning left are driving too: a player doing only that is not idle.
    if (std::fabs(x) > ACTIVITY_THRESHOLD || std::fabs(y) > ACTIVITY_THRESHOLD)
        MarkActivity("MovePlayer");

    // The demand is given before the direction change and the torque are read back below, so that
    // they answer to this step's input.
    engineCtl->Acceleration(maxSpeed * y);
    isHandBraking = isArcadePoliceTurning ? AccelerationProgress() > arcadePoliceTurningAccelerationThreshold
                                          : isBrakeButtonPressed;
    // Throttle against the current direction brakes by itself. The hand brake takes precedence, so
    // the two flags are never set together.
    isBraking = engineCtl->IsChangingDirection() && !isHandBraking;
    const bool anyBrake = isBraking || isHandBraking;

    const engine::Vector3 forward = self->forward();
    // The car's heading laid flat on the horizontal plane; the angle between it and the real
    // heading is the slope. Multiplying by the torque's sign makes backing up a slope count like
    // climbing it nose first.
    const engine::Vector3 flat = engine::Vector3::ProjectOnPlane(forward, engine::Vector3::up()).normalized();
    climbingAngle = HelpTools::SignedAngle(flat, forward, self->right()) * SignOf(engineCtl->Torque());
    float resistance = climbingAngle * climbingResistanceQualifier * maxSpeed;
    // Squares the value but keeps its sign, so steep slopes weigh far more than gentle ones. An
    // angle of -10 with a qualifier of 0.01 and a top speed of 20 gives -2, and here -4.
    resistance *= std::fabs(resistance);
    climbingResistance = resistance;
    // Only a negative resistance lowers the cap: with a top speed of 20, -4 leaves 16, -25 leaves
    // 0 and +4 still leaves 20.
    affectedByTerrainSpeed = std::clamp(maxSpeed + resistance, 0.0F, maxSpeed);

    // Resistance is applied along the torque, so it shrinks both directions alike: -4 turns a
    // torque of 12 into 8 and one of -12 into -8. A weak torque of 3 becomes -1, which lets the
    // car roll back. A turn on the spot takes the required torque directly and ignores the slope
    // until the clamp.
    float available = isTankTurning ? engineCtl->RequiredTorque()
                                    : engineCtl->Torque() + resistance * SignOf(engineCtl->Torque());
    available = available > 0 ? std::clamp(available, 0.0F, affectedByTerrainSpeed)
                              : std::clamp(available, -affectedByTerrainSpeed, 0.0F);
    // Still the direction of the last step on the ground; it is renewed further down, after the
    // speed has been settled.
    if (isMovingBackwards)
        available *= backwardsRatio;
    affectedByTerrainAvailableSpeed = available;
    // Braking and turning on the spot aim at standstill, though the turn below still uses the
    // available speed.
    affectedByControlsAvailableSpeed = isTankTurning || anyBrake ? 0 : available;
    // The ratio is a share of the gap closed per physics step, not per second: from 10 towards 20
    // with 0.1 the speed goes to 11, then 11.9. A different step length would therefore change how
    // the car accelerates and brakes.
    currentSpeed = engine::Mathf::Lerp(currentSpeed, affectedByControlsAvailableSpeed,
                                       anyBrake ? brakingRatio : accelerationRatio);

    // Read once, before the skid source is started or stopped below, so that the stuck and the
    // crash sound are judged by the same state.
    const bool skidding = skidAudio && skidAudio->isPlaying();
    // Hardly any travel in the last step and an engine that is not accelerating mean the car
    // stands. Engine and speed are then cleared, so no leftover speed pushes the car on. While the
    // engine still accelerates, a car starting from rest is not held back here.
    if (horizontalTransformVelocity < STUCK_TRAVEL && !engineCtl->IsAccelerating()) {
        // Once as it comes to a stop, not at every step it stands.
        if (!stuck && !skidding)
            PlayAtCar(stuckSound.get());
        stuck = true;
        engineCtl->Stop();
        currentSpeed = 0;
    } else {
        stuck = false;
    }
    // A sudden change of travel between two steps is taken for a collision: 0.4 units in one step
    // and 0.1 in the next differ by 0.3. Clearing the speed keeps the car from pushing on into the
    // obstacle.
    if (deltaHorizontalTansformVelocity > PRIMARY_HORIZONTAL_COLLISION_DETECTION_THRESHOLD) {
        engineCtl->Stop();
        currentSpeed = 0;
    }
    // Sent after the stops above, so the transmission receives the final modes and torque of this
    // step.
    UpdateTransmission();
    // Quiet during a skid, and also after a fall, for which StoreTravel has already played a jump
    // sound.
    if (deltaHorizontalTansformVelocity > SECONDARY_HORIZONTAL_COLLISION_DETECTION_THRESHOLD && !skidding &&
        !isFallen)
        PlayRandomAtCar(crashSounds);
    SetEngineNoise(engineCtl->AccelerationProgress());
    if (engine::AudioSource* skid = skidAudio.get()) {
        // The skid starts only on the ground, but once it plays it lasts until the brakes are
        // released, even in the air.
        if (anyBrake) {
            if (!skid->isPlaying() && isOnGround)
                skid->Play();
        } else if (skid->isPlaying()) {
            skid->Stop();
        }
    }

    // Only a car on the ground can be steered or driven; in the air the body keeps its motion and
    // is just pulled down.
    if (isOnGround) {
        // Under the hand brake the turn follows the speed the car really has, because the
        // available speed no longer describes it.
        const float source = isHandBraking ? CurrentSpeed() : available;
        // The turn grows with speed: half steering at 20 with a ratio of 0.1 aims at 0.5 * 20 *
        // 0.1 = 1, in radians a second, since it ends up in the angular velocity. The other
        // factors are 1 unless their mode is on.
        const float target = x * source * (anyBrake ? brakeRotationRatio : rotationRatio) *
                             (isTankTurning ? tankTurningRotationRatio : 1.0F) *
                             (isMovingBackwards ? backwardsRotationRatio : 1.0F);
        const float fraction = anyBrake        ? brakeRotationAccelerationRatio
                               : isTankTurning ? tankTurningRotationAccelerationRatio
                                               : rotationAccelerationRatio;
        // Approached by a share of the gap per step, like the speed above, with braking put before
        // turning on the spot when both apply.
        currentRotationSpeed = engine::Mathf::Lerp(currentRotationSpeed, target, fraction);
        affectedByControlsRotationSpeed = target;

        // Starts from the body's real velocity, so the vertical part is handed back unchanged and
        // gravity and bumps keep their effect.
        requiredLocalVelocity = LocalVelocity();
        // A tiny remainder is cut to zero; the interpolation above only nears its target, and the
        // car would creep on.
        requiredLocalVelocity.z = std::fabs(currentSpeed) <= MIN_SPEED ? 0 : currentSpeed;
        // Sideways speed carried over between steps is the drift. A turn keeps part of it, more as
        // the engine gains speed, braking keeps its own share, and driving straight without brakes
        // keeps none. With a brake ratio of 0.9 a slide of 2 becomes 1.8 in one step.
        if (currentRotationSpeed != 0)
            requiredLocalVelocity.x *=
                anyBrake ? brakeDriftRatio : driftRatio * engineCtl->AccelerationProgress();
        else
            requiredLocalVelocity.x = anyBrake ? requiredLocalVelocity.x * brakeDriftRatio : 0;
        body->SetVelocity(self->TransformDirection(requiredLocalVelocity));
        // Taken from the throttle, not from the real motion. On-spot turns have a positive
        // throttle by now and so never count as reversing.
        isMovingBackwards = y < 0;
        // Below the threshold the angular velocity is left alone, so that the physics can still
        // turn the car on slopes and in collisions.
        if (std::fabs(currentRotationSpeed) > MIN_ROTATION_SPEED) {
            requiredLocalAngularVelocity = LocalAngularVelocity();
            // By the player's setting the steering is mirrored while reversing. Only the value
            // given to the body changes sign; currentRotationSpeed keeps its own, so the
            // interpolation does not jump.
            const bool inverted = isMovingBackwards && ProfileInfo::isInvert;
            requiredLocalAngularVelocity.y = inverted ? -currentRotationSpeed : currentRotationSpeed;
            body->SetAngularVelocity(self->TransformDirection(requiredLocalAngularVelocity));
        }
    } else {
        // The slower the car, the harder the pull. If the limits were 30 and 10, standstill would
        // give 30, half progress 15, and full progress 10, because the part taken away stops at
        // 20.
        const float pull = MAX_FORCED_LANDING_QUALIFIER -
                           std::min(MAX_FORCED_LANDING_QUALIFIER * AccelerationProgress(),
                                    MAX_FORCED_LANDING_QUALIFIER - MIN_FORCED_LANDING_QUALIFIER);
        body->AddForce(engine::Vector3::down() * pull, engine::ForceMode::Acceleration);
    }
    // Must stay last: the checks above compare the travel of earlier steps, and this replaces it.
    StoreTravel();
}

// Packs the step's state into one record for the wheels. The fields are copies, so the
// transmission sees a consistent picture of this step. Without a transmission or an engine nothing
// is sent.
void CarController::UpdateTransmission() {
    TransmissionController* transmission = transmissionController.get();
    const EngineController* engineCtl = engineController.get();
    if (transmission == nullptr || engineCtl == nullptr)
        return;
    TransmissionController::CarDrive drive;
    drive.isOnGround = isOnGround;
    drive.horizontalTravel = horizontalTransformVelocity;
    drive.isBraking = isBraking;
    drive.isHandBraking = isHandBraking;
    drive.isTurningOnSpot = isTankTurning;
    drive.steering = joystickXAxis;
    drive.currentSpeed = CurrentSpeed();
    drive.torque = engineCtl->Torque();
    transmission->Receive(drive);
}

// Measures how far the car really moved since the last call, in units per step despite the names.
// The changes against the previous step serve as collision signs, which works whatever the car has
// hit.
void CarController::StoreTravel() {
    const engine::Vector3 position = transform()->position();
    const engine::Vector3 moved = position - storedPosition;
    const float horizontal = engine::Vector2(moved.x, moved.z).magnitude();
    const float vertical = std::fabs(moved.y);
    StoreVehiclePosition();
    // The changes must be taken before the stored values are overwritten below, or they would be
    // zero each time.
    deltaHorizontalTansformVelocity = std::fabs(horizontalTransformVelocity - horizontal);
    deltaVericalTansformVelocity = std::fabs(storedVerticalTransformVelocity - vertical);
    // A jump in vertical travel marks a landing: falling 0.5 in one step and 0 in the next gives
    // 0.5. The difference has no sign, so being thrown upwards counts too.
    isFallen = deltaVericalTansformVelocity > VERTICAL_COLLISION_DETECTION_THRESHOLD;
    if (isFallen)
        PlayRandomAtCar(jumpSounds);
    storedPosition = position;
    horizontalTransformVelocity = horizontal;
    storedHorizontalTransformVelocity = horizontal;
    verticalTransformVelocity = vertical;
    storedVerticalTransformVelocity = vertical;
    // Set again at each step, so a changed newCenterOfMass takes effect at the next one.
    if (engine::Rigidbody* body = CachedRigidbody())
        body->SetCenterOfMass(newCenterOfMass);
}

// Counts terrain contacts only; other vehicles and objects do not make ground. The car is grounded
// once the count exceeds the minimum, so a first touch need not be enough.
void CarController::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject == nullptr || collision.gameObject->layer() != TerrainLayer())
        return;
    ++groundContacts;
    isOnGround = groundContacts > MIN_GROUND_CONTACTS;
}

void CarController::OnCollisionExit(const engine::Collision& collision) {
    if (collision.gameObject == nullptr || collision.gameObject->layer() != TerrainLayer())
        return;
    // An exit without a counted entry must not push the count below zero, or later contacts would
    // go uncounted. The car stays grounded until the last contact ends, which keeps it from
    // flickering between ground and air as single contacts come and go.
    groundContacts = std::max(groundContacts - 1, 0);
    isOnGround = groundContacts != 0;
}

int CarController::TerrainLayer() {
    // Contacts begin as soon as the car stands on the map, before its spawn has named the layer.
    if (terrainLayer == 0)
        terrainLayer = engine::LayerMask::NameToLayer(TERRAIN_LAYER);
    return terrainLayer;
}

// A copy has no throttle or engine demand of its own, so wheels and sound follow its body's
// motion. A top speed of zero gives idle noise instead of a division by zero.
void CarController::AnimateClone() {
    const engine::Vector3 local = LocalVelocity();
    if (TransmissionController* transmission = transmissionController.get()) {
        transmission->Spin(local.z);
        transmission->Turn(LocalAngularVelocity().y);
    }
    const float maxSpeed = MaxSpeed();
    SetEngineNoise(maxSpeed > 0 ? local.z / maxSpeed : 0);
}

void CarController::StoreCloneRotation() {
    // Current times the inverse of the last rotation is the turn made since the last step, which
    // AngularVelocity later divides by the frame time. lastRotation is renewed only after that. A
    // reported angle of 350 degrees becomes -10 about the same axis; left as it is, it would read
    // as a violent spin.
    const engine::Quaternion current = transform()->rotation();
    (current * engine::Quaternion::Inverse(lastRotation))
        .ToAngleAxis(deltaRotationMagnitude, deltaRotationAxis);
    // The same turn the short way round: a quaternion and its negation are one rotation.
    if (deltaRotationMagnitude > 180)
        deltaRotationMagnitude -= 360;
    lastRotation = current;
}

void CarController::Update() {
    if (!IsInitialized())
        return;
    VehicleController::Update();
    if (!IsAvailable() || PhotonView() == nullptr)
        return;
    if (IsMine()) {
        // The copies fire while the owner's gun does: they hear when it stops.
        if (burstAnnounced && !IsRequirePrimaryFire())
            StopBurst();
        // The button only leads to an announcement. The rocket itself starts in
        // OnSecondaryWeaponUsed.
        if (IsRequireSecondaryFire())
            UseSecondaryWeapon();
    } else if (copyBurst) {
        // Tried in each frame of the burst; the weapon's IsReady inside PrimaryFire sets the pace
        // of the shots, so single shots need no message.
        PrimaryFire();
    }
}

void CarController::OnDestroy() {
    // Handlers are removed before the base tears the car down, so that no event reaches a
    // half-destroyed object.
    Unsubscribe();
    VehicleController::OnDestroy();
}

// Returns true once the shot is registered with the weapon, even if no shell leaves the barrel
// because a shoot point is missing. The return value therefore tells of the reload, not of a hit
// or a launch.
bool CarController::PrimaryFire() {
    MarkActivity("PrimaryFire");
    auto weapon = weapons.find(GunShellInfo::ShellType::Usual);
    if (weapon == weapons.end() || !weapon->second.IsReady())
        return false;
    if (IsMain() && simulateFireButtonReloading)
        simulateFireButtonReloading(primaryShellInfo.type);
    weapon->second.RegisterShot();
    DoPrimaryFireAsync();
    return true;
}

// Launches from the muzzles in turn. The shell arrives through a callback, so whatever belongs to
// the launch waits there, while the position and direction are fixed now.
void CarController::DoPrimaryFireAsync() {
    if (shootEffectPoints.empty()) {
        engine::Debug::LogError("[CarController] No shoot effect point: the shot is not fired.");
        return;
    }
    const int index = currentShotPointIndex % static_cast<int>(shootEffectPoints.size());
    // Advanced before the point is checked, so a missing muzzle costs one shot and the next muzzle
    // gets its turn: with two points the order is 0, 1, 0. The remainder taken above keeps the
    // index valid if the list has become shorter.
    currentShotPointIndex = (index + 1) % static_cast<int>(shootEffectPoints.size());
    engine::Transform* point = shootEffectPoints[static_cast<std::size_t>(index)].get();
    if (point == nullptr) {
        engine::Debug::LogError("[CarController] A shoot effect point is missing: the shot is not fired.");
        return;
    }
    const engine::Vector3 position = point->position();
    // The shell leaves straight towards the target, not along the barrel, so a turret slightly off
    // still hits the aimed point. Without a target the muzzle's own direction is used.
    const engine::Quaternion rotation =
        TargetAimed() ? engine::Quaternion::LookRotation(TargetPosition() - position, point->up())
                      : point->rotation();
    // The callback may come when the car or the muzzle is gone. It holds references it can check,
    // not raw pointers that might dangle.
    engine::Ref<CarController> self(this);
    engine::Ref<engine::Transform> at(point);
    ShellPoolManager::GetShell(
        primaryShellInfo.shellPrefabName, position, rotation, [self, at](Shell* shell) {
            CarController* car = self.get();
            engine::Transform* muzzle = at.get();
            if (shell == nullptr || car == nullptr || muzzle == nullptr)
                return;
            if (engine::Animation* animation = car->shootAnimation.get())
                animation->Play();
            if (car->shotPrefab)
                EffectPoolDispatcher::GetFromPool(car->shotPrefab.get(), muzzle->position(),
                                                  muzzle->rotation(), true, muzzle);
            car->continuousFire = car->primaryShellInfo.continuousFire;
            // The -1 stands for no target: a gun shell follows no vehicle.
            shell->Activate(*car, car->Attack(), car->HitMask(), -1, GunShellInfo::ShellType::Usual);
            AudioDispatcher::PlayClipAtPosition(shell->shotSound.get(), muzzle->position());
        });
}

void CarController::StartBurst() {
    // Announced once per burst; further calls do nothing until StopBurst clears the flag.
    if (!data || burstAnnounced)
        return;
    burstAnnounced = true;
    EventInfo_II info(PlayerId(), static_cast<int>(primaryShellInfo.type));
    Dispatcher::Send<EventId::StartBurstFire>(info, Dispatcher::EventTargetType::ToAll);
}

void CarController::StopBurst() {
    if (!data)
        return;
    burstAnnounced = false;
    EventInfo_II info(PlayerId(), static_cast<int>(primaryShellInfo.type));
    Dispatcher::Send<EventId::StopBurstFire>(info, Dispatcher::EventTargetType::ToAll);
}

// Accepts an announcement if its sender is the car's owner or, for the owner's own car, this
// client. Others are logged and refused, so that one player's client cannot fire another player's
// car.
bool CarController::FromOwner(std::string_view what) const {
    const int sender = Dispatcher::Sender();
    if (sender == OwnerId() || (IsMine() && FromThisClient(sender)))
        return true;
    engine::Debug::LogWarning(
        core::Format("{0} of car {1} announced by actor {2}, not its owner {3}, is ignored.", what,
                     PlayerId(), sender, OwnerId()));
    return false;
}

void CarController::OnStartBurstFire(EventInfo_II& info) {
    // The sender is checked last on purpose: FromOwner logs a warning, and bursts of other cars
    // must not reach it.
    if (!data || IsMine() || info.int1 != OwnerId() || !FromOwner("A burst"))
        return;
    if (!IsKnownShellType(info.int2)) {
        engine::Debug::LogWarning(
            core::Format("A burst of car {0} of shell kind {1} is ignored.", PlayerId(), info.int2));
        return;
    }
    // Update fires the gun from the next frame on for as long as this is set.
    copyBurst = true;
    const auto announced = static_cast<GunShellInfo::ShellType>(info.int2);
    // The shell's info is fetched again only when the owner has changed its kind, so the copy
    // fires the same shells.
    if (announced != primaryShellInfo.type)
        primaryShellInfo = GunShellInfo::GetShellInfoForType(announced);
}

void CarController::OnStopBurstFire(EventInfo_II& info) {
    // The same checks as at the start, so a foreign message cannot end a burst either.
    if (!data || IsMine() || info.int1 != OwnerId() || !FromOwner("The end of a burst"))
        return;
    copyBurst = false;
}

void CarController::UseSecondaryWeapon() {
    const auto rockets = weapons.find(SECONDARY_WEAPON_SHELL);
    if (rockets == weapons.end() || !rockets->second.IsReady())
        return;
    // Asked only after the reload check, so a weapon that is not ready uses up no item. A refused
    // item means no rocket and no reload.
    if (secondaryShellInfo.isPrimary || !UseItem(secondaryShellInfo.itemName))
        return;
    // At once, not when the announcement comes back: a button held until then would announce another.
    rockets->second.RegisterShot();
    // The aim point is relative to the target, so it stays on the same spot of the vehicle
    // although each client may see that vehicle elsewhere.
    const engine::Vector3 aimPoint = TargetAimed() ? AimPointLocalToTarget() : engine::Vector3::zero();
    EventInfo_IIIV info(OwnerId(), static_cast<int>(SECONDARY_WEAPON_SHELL), currentTargetId, aimPoint);
    Dispatcher::Send<EventId::SecondaryWeaponUsed>(info, Dispatcher::EventTargetType::ToAll);
}

// Runs on the owner's client and on the copies, and each launches its own rocket from the same
// numbers.
void CarController::OnSecondaryWeaponUsed(EventInfo_IIIV& info) {
    if (!data || info.int1 != OwnerId() || !FromOwner("A rocket"))
        return;
    // The kind must be in range before the cast, and the point finite before its length is
    // compared. The length limit keeps the aim near the target, since the point is an offset from
    // it.
    if (!IsKnownShellType(info.int2) || !IsFinite(info.vector) ||
        info.vector.magnitude() > MAX_AIM_POINT_OFFSET) {
        engine::Debug::LogWarning(core::Format(
            "A rocket of car {0} of shell kind {1} at an unusable point is ignored.", PlayerId(), info.int2));
        return;
    }
    // A target that is not in the battle (any more) is no target: the rocket flies straight.
    const int targetId = info.int3 != -1 && RegisteredVehicle(info.int3) != nullptr ? info.int3 : -1;
    SecondaryFire(static_cast<GunShellInfo::ShellType>(info.int2), targetId, info.vector);
}

void CarController::SecondaryFire(GunShellInfo::ShellType shellType, int targetId,
                                  engine::Vector3 aimPointLocalToTarget) {
    MarkActivity("SecondaryFire");
    // Only the car this client plays as has a button whose reload is shown.
    if (IsMain() && simulateFireButtonReloading)
        simulateFireButtonReloading(shellType);
    // The owner's rockets began their reload as it announced the rocket.
    if (auto weapon = weapons.find(shellType); weapon != weapons.end() && !IsMine())
        weapon->second.RegisterShot();
    DoSecondaryFireAsync(shellType, targetId, aimPointLocalToTarget);
}

// Launches from the launch points in turn, as the gun does with its muzzles, with the same skip
// over a missing point. The rotation starts as the point's own, which is the direction of a rocket
// without a target.
void CarController::DoSecondaryFireAsync(GunShellInfo::ShellType shellType, int targetId,
                                         engine::Vector3 aimPointLocalToTarget) {
    if (rocketLaunchPoints.empty()) {
        engine::Debug::LogError("[CarController] No rocket launch point: the rocket is not fired.");
        return;
    }
    const int index = currentRocketLaunchPointIndex % static_cast<int>(rocketLaunchPoints.size());
    currentRocketLaunchPointIndex = (index + 1) % static_cast<int>(rocketLaunchPoints.size());
    engine::Transform* point = rocketLaunchPoints[static_cast<std::size_t>(index)].get();
    if (point == nullptr) {
        engine::Debug::LogError("[CarController] A rocket launch point is missing: the rocket is not fired.");
        return;
    }
    const engine::Vector3 position = point->position();
    engine::Quaternion rotation = point->rotation();
    // Every copy aims at the point the owner announced on the target, so that they fly alike.
    if (const VehicleController* target = targetId != -1 ? RegisteredVehicle(targetId) : nullptr)
        rotation = engine::Quaternion::LookRotation(
            target->transform()->TransformPoint(aimPointLocalToTarget) - position);
    // The flash follows the launch point's direction even when the rocket is turned towards a
    // target.
    if (shotPrefab)
        EffectPoolDispatcher::GetFromPool(shotPrefab.get(), position, point->rotation(), true, point);
    const GunShellInfo info = GunShellInfo::GetShellInfoForType(shellType);
    // Values are captured by copy, the car by a checkable reference, because it may be gone when
    // the shell arrives. The sound uses the captured position and so does not need the launch
    // point any more.
    engine::Ref<CarController> self(this);
    ShellPoolManager::GetShell(
        info.shellPrefabName, position, rotation,
        [self, info, shellType, targetId, aimPointLocalToTarget, position](Shell* shell) {
            CarController* car = self.get();
            if (shell == nullptr || car == nullptr)
                return;
            car->continuousFire = info.continuousFire;
            if (engine::Animation* animation = car->shootAnimation.get())
                animation->Play();
            // Set before Activate, so the rocket has its aim point when it starts.
            shell->SetAimPoint(aimPointLocalToTarget);
            shell->Activate(*car, car->RocketAttack(), car->HitMask(), targetId, shellType);
            AudioDispatcher::PlayClipAtPosition(shell->shotSound.get(), position);
        });
}

void CarController::Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) {
    // The base moves the car first; the position read next must already be the new one.
    VehicleController::Respawn(position, rotation, restoreLife);
    // The jump to the spawn point is no travel: it would read as a crash.
    storedPosition = transform()->position();
    // Both are cleared, so that travel from before the respawn cannot count as a collision in the
    // next step.
    horizontalTransformVelocity = 0;
    deltaHorizontalTansformVelocity = 0;
    if (IsMine())
        CameraToHome();
}

// Puts the battle camera at the car's camera point at once, without a glide. Does nothing while no
// camera hook is set or the car has no such point.
void CarController::CameraToHome() {
    engine::Transform* camera = VehicleLinks::battleCamera ? VehicleLinks::battleCamera() : nullptr;
    const engine::Transform* home = ForCam();
    if (camera == nullptr || home == nullptr)
        return;
    camera->SetPosition(home->position());
    camera->SetRotation(home->rotation());
}

// Creates a new source at each call, so Spawn checks first whether the engine and turret sources
// exist. Linear rolloff makes the distance given here the one at which the sound has faded out.
engine::AudioSource* CarController::AddLoopingSource(engine::AudioClip* clip, float maxDistance) {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetRolloffMode(engine::AudioRolloffMode::Linear);
    source->SetMaxDistance(maxDistance);
    source->SetDopplerLevel(0);
    source->SetVolume(Settings::SoundVolume());
    // The owner hears its own car without a place; the others hear it where it is.
    source->SetSpatialBlend(IsMine() ? 0.0F : 1.0F);
    return source;
}

void CarController::SetEngineAudio() {
    engine::AudioSource* source = AddLoopingSource(engineSound.get(), ENGINE_SOUND_DISTANCE);
    engineAudio = source;
    // The engine is heard from the spawn on, idling; SetEngineNoise only changes the pitch and
    // volume of this running loop.
    source->Play();
}

void CarController::SetTurretAudio() {
    turretAudio = AddLoopingSource(turretRotationSound.get(), TURRET_SOUND_DISTANCE);
}

void CarController::SetSkidAudio() {
    skidAudio = AddLoopingSource(skidSound.get(), ENGINE_SOUND_DISTANCE);
}

void CarController::SetEngineNoise(float t) {
    engine::AudioSource* source = engineAudio.get();
    if (source == nullptr)
        return;
    // At 0 the clip plays at its own pitch and at 1 with the highest one: with a maximum of 2 and
    // half progress the pitch is 1.5.
    source->SetPitch(engine::Mathf::Lerp(1, maxEnginePitch, t));
    // The volume setting is read again at each call, so moving the slider changes a running engine
    // at once.
    source->SetVolume(Settings::SoundVolume() * engine::Mathf::Lerp(1, maxEngineVolume, t));
}

void CarController::PlayAtCar(engine::AudioClip* clip) const {
    // A template may leave the sound out; the car then stays silent.
    if (clip != nullptr)
        AudioDispatcher::PlayClipAtPosition(clip, transform()->position());
}

void CarController::PlayRandomAtCar(const std::vector<engine::Ref<engine::AudioClip>>& clips) const {
    AudioDispatcher::PlayRandomClipAtPosition(clips, transform()->position());
}

// The flags make a repeated spawn harmless, since a second subscription would launch two rockets
// for one announcement. Rocket events go to the owner as well, burst events only to copies,
// because the owner fires its gun itself.
void CarController::Subscribe() {
    if (!subscribedToRockets) {
        subscribedToRockets = true;
        Dispatcher::Subscribe<EventId::SecondaryWeaponUsed, &CarController::OnSecondaryWeaponUsed>(
            this, EVENT_PRIORITY);
    }
    if (!IsMine() && !subscribedToCopies) {
        subscribedToCopies = true;
        Dispatcher::Subscribe<EventId::StartBurstFire, &CarController::OnStartBurstFire>(this,
                                                                                         EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::StopBurstFire, &CarController::OnStopBurstFire>(this, EVENT_PRIORITY);
    }
}

// Goes by the flags and not by IsMine, so it removes exactly what was added even if the ownership
// has changed since.
void CarController::Unsubscribe() {
    if (subscribedToRockets) {
        subscribedToRockets = false;
        Dispatcher::Unsubscribe<EventId::SecondaryWeaponUsed, &CarController::OnSecondaryWeaponUsed>(this);
    }
    if (subscribedToCopies) {
        subscribedToCopies = false;
        Dispatcher::Unsubscribe<EventId::StartBurstFire, &CarController::OnStartBurstFire>(this);
        Dispatcher::Unsubscribe<EventId::StopBurstFire, &CarController::OnStopBurstFire>(this);
    }
}

void CarController::Fields(engine::FieldVisitor& f) {
    // The base's fields come first, then the car's own under the names the template uses; a name
    // changed here would no longer match the stored value.
    VehicleController::Fields(f);
    // Bound to a member: a template's reference is filled in after its fields are read.
    f("shotPoint", shotPoint);
    f("cannonEnd", cannonEnd);
    f("indicatorPoint", indicatorPoint);
    f("bumper", bumper);
    f("critZones", critZones);
    f("rocketLaunchPoints", rocketLaunchPoints);
    f("bodyCollider", bodyCollider);
    f("turretCollider", turretCollider);
    f("engineController", engineController);
    f("transmissionController", transmissionController);
    f("speedRatio", speedRatio);
    f("climbingResistanceQualifier", climbingResistanceQualifier);
    f("newCenterOfMass", newCenterOfMass);
    f("maxEnginePitch", maxEnginePitch);
    f("maxEngineVolume", maxEngineVolume);
    f("stuckSound", stuckSound);
    f("skidSound", skidSound);
    f("crashSounds", crashSounds);
    f("jumpSounds", jumpSounds);
    f("accelerationRatio", accelerationRatio);
    f("backwardsRatio", backwardsRatio);
    f("brakingRatio", brakingRatio);
    f("rotationRatio", rotationRatio);
    f("backwardsRotationRatio", backwardsRotationRatio);
    f("brakeRotationRatio", brakeRotationRatio);
    f("rotationAccelerationRatio", rotationAccelerationRatio);
    f("brakeRotationAccelerationRatio", brakeRotationAccelerationRatio);
    f("driftRatio", driftRatio);
    f("brakeDriftRatio", brakeDriftRatio);
    f("tankTurningRotationRatio", tankTurningRotationRatio);
    f("tankTurningRotationAccelerationRatio", tankTurningRotationAccelerationRatio);
    f("arcadePoliceTurningAccelerationThreshold", arcadePoliceTurningAccelerationThreshold);
    f("gunHeatPerShot", gunHeatPerShot);
    f("coolingSpeed", coolingSpeed);
    f("shootEffectPoints", shootEffectPoints);
    f("shotPrefab", shotPrefab);
    f("shootAnimation", shootAnimation);
}
