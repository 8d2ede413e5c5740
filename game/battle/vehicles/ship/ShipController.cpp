/*
 * Drives a ship from helm input to hull velocity and sets up its view and respawn state. In a
 * movement step, MoveHull turns key presses into a gear, the gear into a throttle and the helm
 * into a rudder value, then writes the resulting speed and yaw straight into the rigid body.
 * Tuning, frame time and top speed are fixed for the length of a step, so the methods called
 * within it agree; outside one they are read afresh. The calls in a step depend on their order, as
 * each uses what the one before stored.
 */
#include "game/battle/vehicles/ship/ShipController.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/battle/vehicles/ship/ShipDamage.h"
#include "game/battle/vehicles/ship/ShipSpawn.h"
#include "game/battle/vehicles/ship/ShipStream.h"
#include "game/battle/vehicles/ship/ShipTuning.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/TransformValidate.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VariablesCollectionData.h"

ENGINE_REGISTER_COMPONENT(ShipController, "ShipController");

namespace {

using Halvo::Range::Range;

// Within this of the target the throttle counts as there.
constexpr float THROTTLE_TOLERANCE = 0.005F;
// A ship at rest starts with this throttle step, whatever the step's length.
constexpr float THROTTLE_START_STEP = 0.005F;
// Reversing runs the throttle down this many times faster.
constexpr float THROTTLE_REVERSE_RATIO = 3;
// Slower than this the ship counts as standing.
constexpr float STANDING_SPEED = 0.05F;
// Sideways drift survives only within this angle of the heading.
constexpr float DRIFT_ANGLE = 5;
// Worked out once, about 0.9962, so the drift check in each step needs no trigonometry.
const float DRIFT_COSINE = std::cos(DRIFT_ANGLE * engine::Mathf::Deg2Rad);
constexpr float YAW_RATE_RATIO = 0.03F;
constexpr float ZOOM_ROTATION_RATIO = 0.5F;
constexpr float STEERING_RETURN_RATIO = 0.5F;
constexpr float HELM_NOISE_RATIO = 0.5F;
constexpr float ENGINE_PITCH_PER_CONTROL = 0.08F;

using ship_tuning::Tuning;

// Equal to the bit, signed zeros and all, as the angles a rotation reads as depend on them; compared
// inline, as every ship asks each step.
bool BitEqual(float a, float b) {
    // Unlike ==, this tells 0 from -0 and finds a NaN equal to one with the same bits.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool BitEqual(const engine::Vector3& a, const engine::Vector3& b) {
    return BitEqual(a.x, b.x) && BitEqual(a.y, b.y) && BitEqual(a.z, b.z);
}

bool BitEqual(const engine::Quaternion& a, const engine::Quaternion& b) {
    return BitEqual(a.x, b.x) && BitEqual(a.y, b.y) && BitEqual(a.z, b.z) && BitEqual(a.w, b.w);
}

// Whether the angle between the two is wider than the one of `cosine`, read from the cosine rather than
// the angle: every ship asks each step.
bool WiderThan(engine::Vector3 from, engine::Vector3 to, float cosine) {
    // One square root serves both lengths. A vector of almost no length has no direction and
    // counts as not wider, so a resting ship passes without a division by zero. The clamp takes
    // off rounding beyond 1.
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    return denominator >= engine::Vector3::kEpsilonNormalSqrt &&
           std::clamp(engine::Vector3::Dot(from, to) / denominator, -1.0F, 1.0F) < cosine;
}

// A ship may lack a sound of this kind or its source, which is then skipped. The added pitch goes
// to the pitch only; the volume follows `t` alone.
void ApplySoundRanges(const std::map<SoundsCollectionEnum, VehicleAudioSource>& sources,
                      SoundsCollectionEnum kind, float t, float pitchAdded) {
    auto it = sources.find(kind);
    if (it == sources.end() || !it->second.source)
        return;
    it->second.ApplySoundRange(SoundRangeType::Pitch, t, pitchAdded, 1);
    it->second.ApplySoundRange(SoundRangeType::Volume, t, 0, 1);
}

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

ShipController::ShipController() {
    UsePart(std::make_unique<ShipDamage>(*this));
    UsePart(std::make_unique<ShipStream>(*this));
    UsePart(std::make_unique<ShipSpawn>(*this));
}

void ShipController::FixedUpdate() {
    // A bot moves by its brain, never by the local player's controls.
    if (PhotonView() == nullptr || !IsAvailable() || !IsMine() || IsBot())
        return;
    engine::Rigidbody* rigidbody = Hull();
    // MoveHull builds the new velocity from the old one, so a body holding NaN would only be given
    // NaN again; its step is skipped.
    if (rigidbody == nullptr || TransformValidate::IsNaNinRigidbody(gameObject(), rigidbody))
        return;
    MoveHull(*rigidbody);
}

// Looks the body up once and again whenever the kept reference is empty. It can still return null,
// so callers check.
engine::Rigidbody* ShipController::Hull() {
    if (engine::Rigidbody* found = hull.get())
        return found;
    hull = GetComponent<engine::Rigidbody>();
    return hull.get();
}

// Inside a step this is the tuning MoveHull took at its start; outside, every call follows the
// current collection first.
const ship_tuning::StepTuning& ShipController::StepTuned() const {
    if (!inMovementStep)
        stepTuning.Follow(VariablesCD());
    return stepTuning;
}

const ShipHelmActions& ShipController::HelmActions(VehicleControls& input) {
    // Both the address and the serial must match, so the actions are looked up by name again when
    // either changes, and otherwise only once.
    if (helmActions.of != &input || helmActions.serial != input.Serial()) {
        helmActions.of = &input;
        helmActions.serial = input.Serial();
        using enum ShipHelmKey;
        helmActions.actions[static_cast<std::size_t>(Upshift)] = input.FindAction("Upshift");
        helmActions.actions[static_cast<std::size_t>(Downshift)] = input.FindAction("Downshift");
        helmActions.actions[static_cast<std::size_t>(Left)] = input.FindAction("Steering Left");
        helmActions.actions[static_cast<std::size_t>(Right)] = input.FindAction("Steering Right");
    }
    return helmActions;
}

bool ShipController::FindHelm() {
    VehicleControls* input = controls();
    // The answer is kept only within a movement step. The keys read so far are forgotten with it,
    // as they may belong to other controls.
    stepReads.helmKnown = inMovementStep;
    stepReads.input = input;
    stepReads.helm = input ? &HelmActions(*input) : nullptr;
    stepReads.keysRead = 0;
    return input != nullptr;
}

float ShipController::StepDeltaTime() const {
    return inMovementStep ? stepReads.deltaTime : engine::Time::deltaTime();
}

// Runs the same step on request rather than from the physics loop. It does not ask whether the
// ship is a bot, so a bot's ship can be moved through here.
void ShipController::MovePlayer() {
    engine::Rigidbody* rigidbody = Hull();
    if (!IsMine() || !IsAvailable() || rigidbody == nullptr)
        return;
    MoveHull(*rigidbody);
}

void ShipController::MoveHull(engine::Rigidbody& rigidbody) {
    stepTuning.Follow(VariablesCD());
    // Reads kept from the last step are dropped before the flag goes up; otherwise old keys and an
    // old top speed would pass for this step's.
    stepReads = {};
    stepReads.deltaTime = engine::Time::deltaTime();
    inMovementStep = true;
    // Lowers the flag however the step ends, so later calls go back to reading fresh tuning and
    // time.
    const struct StepEnd {
        bool& inStep;
        ~StepEnd() { inStep = false; }
    } stepEnd{inMovementStep};
    rigidbody.SetCenterOfMass(stepTuning.CenterOfMass());
    // The gear comes first because the throttle aims at the gear's target, and the throttle and
    // rudder must be settled before the speed and turn are computed from them.
    GearSwicthed();
    CalcYAxisAcceleration();
    CalcXAxisAcceleration();
    const float maxSpeed = MaxSpeed();
    // From here RotationSpeed reuses this value instead of asking MaxSpeed a second time.
    stepReads.maxSpeedKnown = true;
    stepReads.maxSpeed = maxSpeed;
    curSpeed = maxSpeed * accelerationY;
    curMaxRotationSpeed = VehicleLinks::isCameraZoomed() ? ZoomRotationSpeed() : RotationSpeed();
    // Without sound sources nothing hears the load, and its divisions are skipped. A ship without a top
    // speed has no load rather than a load that is not a number.
    if (!audioSources.empty()) {
        // With a top speed of 20, a speed of 10 and a rotation speed of 5, the load is 0.5 + 0.25
        // * 0.5 = 0.625.
        const float load = maxSpeed == 0 ? 0.0F
                                         : std::abs(curSpeed / maxSpeed) +
                                               std::abs(curMaxRotationSpeed / maxSpeed) * HELM_NOISE_RATIO;
        SetEngineNoise(load);
    }
    MotionAnimation();

    // The hull's turn, read once for the step: nothing below turns it.
    const engine::RotationMatrix turn(transform()->rotation());
    const engine::Vector3 velocity = rigidbody.velocity();
    engine::Vector3 localVelocity = turn.Unturn(velocity);
    // The forward speed is set outright, so whatever physics did to it since the last step is
    // overwritten; the vertical part stays with physics.
    localVelocity.z = std::abs(curSpeed) > STANDING_SPEED ? curSpeed : 0.0F;
    // Uses the velocity from before this step's changes. Going astern it points far from the bow,
    // so the sideways part is dropped then too.
    if (WiderThan(turn.Forward(), velocity, DRIFT_COSINE))
        localVelocity.x = 0;
    rigidbody.SetVelocity(turn.Turn(localVelocity));
    requiredLocalVelocity = localVelocity;

    // The inversion setting matters only astern, where it swaps the side the ship turns to. A
    // speed within a millionth of -0.01 still counts as ahead.
    float turnDirection = 1;
    if (curSpeed < 0 && std::abs(std::abs(curSpeed) - 0.01F) > 1e-6F)
        turnDirection = ProfileInfo::isInvert ? -1.0F : 1.0F;
    engine::Vector3 localAngular = turn.Unturn(rigidbody.angularVelocity());
    // Only the yaw rate is replaced; pitch and roll rates stay as physics left them. A rotation
    // speed of 10 gives a yaw rate of 0.3.
    localAngular.y = turnDirection * curMaxRotationSpeed * YAW_RATE_RATIO;
    requiredLocalAngularVelocity = turn.Turn(localAngular);
    rigidbody.SetAngularVelocity(requiredLocalAngularVelocity);
    StoreVehiclePosition();
}

void ShipController::GearSwicthed() {
    const int32_t old = currentGear;
    const Range gears = StepTuned().CountGear();
    // One press moves one gear. At either end the clamp gives the old gear back, and the method
    // returns without an event.
    currentGear =
        static_cast<int32_t>(gears.Clamp(static_cast<float>(old + static_cast<int32_t>(YAxisControl()))));
    if (currentGear == old || !IsMain())
        return;
    MarkActivity("GearSwicthed");
    // The highest gear on the current side goes out with the event: with gears from -1 to 4, gear
    // 2 reports 4, gear -1 reports -1 and neutral reports 0.
    int32_t top = 0;
    if (currentGear > 0)
        top = static_cast<int32_t>(gears.max);
    else if (currentGear < 0)
        top = static_cast<int32_t>(gears.min);
    if (currentGear == 0) {
        const engine::Rigidbody* rigidbody = GetComponent<engine::Rigidbody>();
        // Measured on the body, not taken from the throttle: a ship held against an obstacle may
        // hardly move with its throttle still open. Shifting to neutral then closes the throttle
        // at once instead of running it down.
        const float forwardSpeed =
            rigidbody ? engine::Vector3::Dot(rigidbody->velocity(), transform()->forward()) : 0.0F;
        if (std::abs(forwardSpeed) < STANDING_SPEED)
            accelerationY = 0;
    }
    EventInfo_II payload(currentGear, top);
    Dispatcher::Send<EventId::GearSwitched>(payload);
}

// Gives 1 or -1 only on the call that first sees a press, then 0 until that key is released, so
// holding a key shifts one gear. A second call gets 0 for the same press, which is why the gear
// shift reads it first in a step.
float ShipController::YAxisControl() {
    if (!HelmAtHand()) {
        yAxisControl = 0;
        return 0;
    }
    using enum ShipHelmKey;
    if (yAxisControl == 0) {
        if (HelmPressed(Upshift)) {
            yAxisControl = 1;
            return 1;
        }
        if (HelmPressed(Downshift)) {
            yAxisControl = -1;
            return -1;
        }
    } else if ((yAxisControl == 1 && !HelmButton(Upshift, false)) ||
               (yAxisControl == -1 && !HelmButton(Downshift, false))) {
        yAxisControl = 0;
    }
    return 0;
}

float ShipController::XAxisControl() {
    if (!HelmAtHand())
        return 0;
    // Left is asked first and wins when both keys are down.
    if (HelmPressed(ShipHelmKey::Left))
        return -1;
    if (HelmPressed(ShipHelmKey::Right))
        return 1;
    return 0;
}

float ShipController::ThrottleTarget() const {
    if (currentGear == 0)
        return 0;
    const ship_tuning::StepTuning& tuning = StepTuned();
    const Range gears = tuning.CountGear();
    const Range limit = tuning.RatioLimitSpeed();
    // Neutral has already returned, so the gear's own side has at least one gear to divide by. The
    // absolute values leave the sign to the gear: with gears -1 to 4 and limits -0.5 to 1, gear 2
    // aims at 0.5 and gear -1 at -0.5.
    const float gearCount = std::abs(currentGear > 0 ? gears.max : gears.min);
    const float topThrottle = std::abs(currentGear > 0 ? limit.max : limit.min);
    return static_cast<float>(currentGear) / gearCount * topThrottle;
}

float ShipController::CalcYAxisAcceleration() {
    float step = StepTuned().StepAccelY() * StepDeltaTime();
    const float target = ThrottleTarget();
    // Close enough counts as there; the throttle then holds the target itself, so the speed is the gear's.
    if (std::abs(accelerationY - target) < THROTTLE_TOLERANCE) {
        accelerationY = target;
        return accelerationY;
    }
    // Throttle and target on opposite sides of zero: with a step of 0.01, a throttle of -0.3
    // heading for 0.5 goes to -0.27.
    if ((target > 0 && accelerationY < 0) || (target < 0 && accelerationY > 0))
        step *= THROTTLE_REVERSE_RATIO;
    // Comes after the tripling and replaces it, so a reversing ship leaves zero with the small
    // start step as well. In neutral it does not apply.
    if (currentGear != 0 && std::abs(accelerationY) < THROTTLE_TOLERANCE)
        step = THROTTLE_START_STEP;
    // The last step stops at the target, so the throttle settles there rather than swinging around it.
    accelerationY = target > accelerationY ? std::min(accelerationY + step, target)
                                           : std::max(accelerationY - step, target);
    return accelerationY;
}

float ShipController::CalcXAxisAcceleration() {
    const float step = StepTuned().StepAccelX() * StepDeltaTime();
    const float helm = XAxisControl();
    float change = 0;
    // With the helm let go the rudder returns at half the rate and stops exactly at 0: from 0.003
    // with a step of 0.01 the change is -0.003, not -0.005.
    if (helm == 0) {
        if (accelerationX > 0)
            change = std::max(-STEERING_RETURN_RATIO * step, -accelerationX);
        else if (accelerationX < 0)
            change = std::min(STEERING_RETURN_RATIO * step, -accelerationX);
    } else if (helm > 0) {
        MarkActivity("Rotate Right");
        change = helm * (helm < xAxisControl ? -step : step);
    } else {
        MarkActivity("Rotate Left");
        change = helm * (helm > xAxisControl ? -step : step);
    }
    xAxisControl = helm;
    accelerationX = std::clamp(accelerationX + change, -1.0F, 1.0F);
    return accelerationX;
}

float ShipController::RotationSpeed() {
    // The turn is scaled by the top speed, not the current one, so a ship turns under helm even
    // when standing still.
    const float maxSpeed = inMovementStep && stepReads.maxSpeedKnown ? stepReads.maxSpeed : MaxSpeed();
    return maxSpeed * StepTuned().RotationSpeedQualifier() * accelerationX;
}

float ShipController::ZoomRotationSpeed() {
    return RotationSpeed() * ZOOM_ROTATION_RATIO;
}

void ShipController::MotionAnimation() {
    engine::Transform* tilted = Body();
    if (tilted == nullptr)
        return;
    const ship_tuning::StepTuning& tuning = StepTuned();
    const Range pitch = tuning.MaxTiltAngleX();
    const engine::Quaternion turn = tilted->localRotation();
    // Angles are worked out again only when the body's rotation differs from the last one read.
    // Their yaw is kept, as only the tilt is set here.
    if (!tilt.readKnown || !BitEqual(turn, tilt.read)) {
        tilt.readKnown = true;
        tilt.read = turn;
        tilt.readAngles = tilted->localEulerAngles();
    }
    engine::Vector3 angles = tilt.readAngles;
    angles.z = accelerationX * tuning.MaxTiltAngleZ();
    // A negative x lifts the bow, so the ship rears as the throttle opens. Astern the direction
    // comes from the sign of the tuned minimum: a throttle of -0.5 with -2 gives 1.
    angles.x = accelerationY >= 0 ? -(accelerationY * pitch.max) : accelerationY * pitch.min;
    if (tilt.setKnown && BitEqual(angles, tilt.set)) {
        tilted->SetLocalRotation(tilt.setRotation);
        return;
    }
    tilted->SetLocalEulerAngles(angles);
    tilt.setKnown = true;
    tilt.set = angles;
    // Read back from the transform, so an unchanged tilt can be set again without converting
    // angles.
    tilt.setRotation = tilted->localRotation();
}

void ShipController::SetEngineNoise(float t) {
    if (audioSources.empty())
        return;
    // With the helm over and no shift, the engine's pitch rises by 0.08; the waves follow the load
    // alone.
    const float helm = XAxisControl();
    const float shift = std::abs(YAxisControl());
    const float control = std::abs(helm) > shift ? XAxisControl() : YAxisControl();
    ApplySoundRanges(audioSources, SoundsCollectionEnum::Engine, t,
                     std::abs(control) * ENGINE_PITCH_PER_CONTROL);
    ApplySoundRanges(audioSources, SoundsCollectionEnum::WaterWaves, t, 0);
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
    // The leading :: is needed because the method of the same name hides the type inside the
    // class.
    const ::VehicleParameters* parameters = VehicleParameters();
    if (engine::Transform* cannon = parameters ? (*parameters)[InnerTransformEnum::WeaponCannon] : nullptr) {
        engine::Vector3 euler = cannon->eulerAngles();
        euler.x = -CANNON_START_PITCH;
        cannon->SetEulerAngles(euler);
        // The pitch is set in world terms first and then read as a local angle, and the local yaw
        // and roll are cleared last. The other way round, the world rotation could bring them
        // back.
        engine::Vector3 local = cannon->localEulerAngles();
        cannon->SetLocalEulerAngles(engine::Vector3(local.x, 0, 0));
    }
    const float height = tuned(VariablesCollectionFloatEnum::HeightForCamera);
    for (engine::Transform* point : {holder, LookPoint()}) {
        if (point == nullptr)
            continue;
        // Read again here, so the distance set above on the camera holder is kept and only the
        // height changes.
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

engine::Transform* ShipController::IndicatorPoint() const {
    // A point that was not found is searched for again on the next call; one that was found is
    // kept.
    if (!indicatorPoint)
        indicatorPoint = transform()->Find("IndicatorPoint");
    return indicatorPoint.get();
}

void ShipController::DeafultState() {
    currentGear = 0;
    // Sent even when the gear was already 0, unlike in GearSwicthed, so listeners are told of
    // every reset.
    if (IsMain()) {
        EventInfo_II gear(0, 0);
        Dispatcher::Send<EventId::GearSwitched>(gear);
    }
    accelerationY = 0;
    accelerationX = 0;
}

void ShipController::Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) {
    // Only the heading of the given rotation is kept; pitch and roll are dropped, and the height
    // is set to 0 whatever was passed.
    const engine::Quaternion heading = engine::Quaternion::Euler(0, rotation.eulerY(), 0);
    DeafultState();
    position.y = 0;
    VehicleController::Respawn(position, heading, restoreLife);
    // Done after the base respawn has placed the hull, so turret and weapon face along the new
    // heading.
    ZeroLocalYaw(Turret());
    const ::VehicleParameters* parameters = VehicleParameters();
    ZeroLocalYaw(parameters ? (*parameters)[InnerTransformEnum::WeaponTurret] : nullptr);
    // Only the main ship's camera holder goes back to its starting distance; its height and
    // sideways place stay.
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
