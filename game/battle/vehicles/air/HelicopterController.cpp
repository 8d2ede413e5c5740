/*
 * Sets up a helicopter on top of the shared flight code and turns the player's controls into
 * smoothed axes for the flight step. The constructor installs the weapon, spawn and stream parts;
 * the spawn part then binds the event handlers, waits for the base's spawn and prepares sounds,
 * aiming and height. Raw controls pass through Accelerate, which keeps its progress in the four
 * axis fields, so reading an axis changes it. Respawn and OnDestroy undo what a crash or the spawn
 * has started.
 */
#include "game/battle/vehicles/air/HelicopterController.h"

#include <memory>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/air/FlightParts.h"
#include "game/battle/vehicles/air/HelicopterAnimationController.h"
#include "game/battle/vehicles/air/HelicopterParts.h"
#include "game/battle/vehicles/air/HelicopterStream.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(HelicopterController, "HelicopterController");

// The helicopter's rates of fire, and its reload watches after the base's consumable slots.
class HelicopterController::Weapons : public FlightWeapons {
public:
    explicit Weapons(HelicopterController& helicopter) : FlightWeapons(helicopter), helicopter(helicopter) {}

    float GetROF(GunShellInfo::ShellType shellType) const override { return helicopter.GetROF(shellType); }
    void InitConsumables(const std::map<int, int>& counts) override {
        FlightWeapons::InitConsumables(counts);
        helicopter.InitConsumables(counts);
    }

private:
    HelicopterController& helicopter;
};

HelicopterSpawn::HelicopterSpawn(HelicopterController& helicopter)
    : FlightSpawn(helicopter), helicopter(helicopter) {}

void HelicopterSpawn::ApplyAvailability() {
    FlightSpawn::ApplyAvailability();
    helicopter.OnAvailabilityApplied();
}

engine::Routine HelicopterSpawn::Routine() {
    // The handlers are bound before the base's spawn is waited for, so events raised during that
    // wait already reach the helicopter.
    helicopter.Subscribe(true);
    co_yield FlightSpawn::Routine();
    if (helicopter.IsDestroyed() || helicopter.gameObject() == nullptr)
        co_return;
    helicopter.qualityLevel = engine::QualitySettings::GetQualityLevel();
    helicopter.InitWeaponSounds();
    // The shake is started on every copy, not only on the owner's.
    helicopter.StartCoroutine(helicopter.Shaking());
    helicopter.layerMask = MiscTools::GetLayerMask({"Terrain", "OutOfMap"});
    helicopter.InitAiming();
    // Only the owner's copy is moved to the flying height, keeping x and z; the others take their
    // place from the stream.
    if (helicopter.IsMine()) {
        engine::Transform* own = helicopter.transform();
        engine::Vector3 position = own->position();
        position.y = helicopter.GetClosestNavmeshY();
        own->SetPosition(position);
    }
    // An existing entry is replaced, so a repeated spawn starts with a fresh weapon instead of
    // keeping the state of the old one.
    helicopter.weapons.insert_or_assign(GunShellInfo::ShellType::Missile_ATGW,
                                        Weapon(helicopter, GunShellInfo::ShellType::Missile_ATGW));
}

HelicopterController::HelicopterController() {
    UsePart(std::make_unique<Weapons>(*this));
    UsePart(std::make_unique<HelicopterSpawn>(*this));
    UsePart(std::make_unique<HelicopterStream>(*this));
}

engine::Transform* HelicopterController::ShotPoint() const {
    // The editor's field wins, then the child under the turret, then one directly under the body.
    // The result is kept, but a failed search is not remembered and is repeated on the next call.
    if (!shotPointFound) {
        engine::Transform* found = ShotPointField();
        if (found == nullptr)
            found = transform()->Find("Turret/ShotPoint");
        if (found == nullptr)
            found = transform()->Find("ShotPoint");
        shotPointFound = found;
    }
    return shotPointFound.get();
}

engine::Transform* HelicopterController::CannonEnd() const {
    if (!cannonEnd) {
        // The lookup follows the same turret-then-body order as ShotPoint, without an editor field
        // to try first.
        engine::Transform* found = transform()->Find("Turret/CannonEnd");
        cannonEnd = found != nullptr ? found : transform()->Find("CannonEnd");
    }
    return cannonEnd.get();
}

engine::Transform* HelicopterController::IndicatorPoint() const {
    // The editor's point is returned directly and never copied into the cache, so changing it
    // later takes effect at once.
    if (indicatorPoint)
        return indicatorPoint.get();
    if (!indicatorPointFound)
        indicatorPointFound = transform()->Find("IndicatorPoint");
    return indicatorPointFound.get();
}

engine::Vector3 HelicopterController::TargetPoint() const {
    // A template without its aim point is aimed at where it stands.
    return targetPoint ? targetPoint->position() : VehicleController::TargetPoint();
}

engine::Vector3 HelicopterController::AimPointLocalToTarget() const {
    const VehicleController* aimed = Target();
    // In the target's own space the point moves and turns with the target, so it stays on the same
    // spot of the hull. Without a target the result is zero.
    return aimed != nullptr ? aimed->transform()->InverseTransformPoint(TargetPosition())
                            : engine::Vector3::zero();
}

float HelicopterController::MaxAimDistance() const {
    // A radar range of 500 gives an aim distance of 2000.
    return radarVisibleDistance() * AIM_DISTANCE_RATIO;
}

bool HelicopterController::FireButtonPressed() {
    const VehicleControls* input = controls();
    return input != nullptr && input->GetButton("Fire Primary");
}

float HelicopterController::XAxisControl() {
    // Zero here does not stop the turn at once: the smoothed axis still has to coast down to it.
    if (IsCrashing() || isWindowOnScreen())
        return 0;
    return VehicleController::XAxisControl();
}

float HelicopterController::YAxisControl() {
    if (IsCrashing() || isWindowOnScreen())
        return 0;
    return VehicleController::YAxisControl();
}

float HelicopterController::XAxisAltControl() {
    if (IsCrashing() || isWindowOnScreen())
        return 0;
    const float value = VehicleController::XAxisAltControl();
    // Noise that counts as zero becomes exactly 0. Otherwise a tiny negative value under a
    // positive axis would look to Accelerate like a change of direction and brake at the fast
    // rate.
    return engine::Mathf::Approximately(value, 0) ? 0.0F : value;
}

float HelicopterController::Accelerate(float a, float b, float step, float ratio) {
    // Coasting means easing off on the same side of zero, down to zero itself. With ratio 0.2 and
    // step 0.1, going from 0.5 towards 0 moves by 0.02 to 0.48, while going towards 1 moves by
    // 0.16 to 0.66 and towards -1 by 0.16 to 0.34. An axis at rest is never coasting, so it starts
    // at the fast rate. MoveTowards stops at the target and does not overshoot it.
    const bool coasting = (a > 0 && b < a && b >= 0) || (a < 0 && b > a && b <= 0);
    const float rate = coasting ? ratio : ratio * INERTION_MULTIPLIER;
    return engine::Mathf::MoveTowards(a, b, rate * step);
}

float HelicopterController::XAxisAcceleration() {
    const float target = XAxisControl();
    // The smoothed value is both the start and the result of the step, and deltaTime scales it, so
    // a second read in the same frame turns the helicopter's axis further.
    xAxisAcceleration = Accelerate(xAxisAcceleration, target, acceleration * engine::Time::deltaTime(),
                                   rotationInertionRatio);
    return xAxisAcceleration;
}

float HelicopterController::XAxisAltAcceleration() {
    const float target = XAxisAltControl();
    xAxisAltAcceleration =
        Accelerate(xAxisAltAcceleration, target, acceleration * engine::Time::deltaTime(), xInertionRatio);
    return xAxisAltAcceleration;
}

float HelicopterController::YAxisAcceleration() {
    const float target = YAxisControl();
    yAxisAcceleration =
        Accelerate(yAxisAcceleration, target, acceleration * engine::Time::deltaTime(), zInertionRatio);
    return yAxisAcceleration;
}

float HelicopterController::YAxisAltAcceleration() {
    // The crash is tested here because this class has no override of YAxisAltControl to do it,
    // unlike the other three axes. An open window is not tested for this axis.
    const float target = IsCrashing() ? 0.0F : YAxisAltControl();
    yAxisAltAcceleration =
        Accelerate(yAxisAltAcceleration, target,
                   acceleration * yAccelerationRatio * engine::Time::deltaTime(), yInertionRatio);
    return yAxisAltAcceleration;
}

engine::Vector3 HelicopterController::GetCorrectPosition() const {
    return IsMine() ? transform()->position() : correctPosition;
}

engine::Vector3 HelicopterController::GetAveragedCorrectPosition() const {
    const engine::Vector3 shown = transform()->position();
    // On another player's helicopter this is the midpoint: known at x = 10 and shown at x = 14, it
    // gives 12.
    return IsMine() ? shown : (correctPosition + shown) * 0.5F;
}

engine::Routine HelicopterController::CheckOutOfMap() {
    // FlightSpawn still starts this routine for the local player; it ends on its first step.
    co_return;
}

void HelicopterController::Subscribe(bool on) {
    // The spawn and the teardown can both call this without keeping count: a repeated call changes
    // nothing, so no handler is bound twice and an object that never spawned has nothing to take
    // back.
    if (on == subscribed)
        return;
    subscribed = on;
    using H = HelicopterController;
    if (on) {
        Dispatcher::Subscribe<EventId::SecondaryWeaponUsedHL, &H::OnSecondaryWeaponUsed>(this, 2);
        Dispatcher::Subscribe<EventId::TankHealthChanged, &H::OnHelicopterHealthChanged>(this,
                                                                                         EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::ShellStateChanged, &H::OnShellStateChanged>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::MissileThreat, &H::OnMissileThreat>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::StartBurstAimedFire, &H::OnStartBurstAimedFire>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::StopBurstAimedFire, &H::OnStopBurstAimedFire>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::VehicleCrashing, &H::OnVehicleCrashing>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::FlareLaunched, &H::OnFlareLaunched>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::WeaponReloaded, &H::OnSACLOSReloaded>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::ConsumableUsed, &H::OnConsumableUsed>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::SoundVolumeChanged, &H::OnSoundVolumeChanged>(this, EVENT_PRIORITY);
    } else {
        // Each handler bound above needs its line here, or the dispatcher would keep a handler for
        // an object that is gone.
        Dispatcher::Unsubscribe<EventId::SecondaryWeaponUsedHL, &H::OnSecondaryWeaponUsed>(this);
        Dispatcher::Unsubscribe<EventId::TankHealthChanged, &H::OnHelicopterHealthChanged>(this);
        Dispatcher::Unsubscribe<EventId::ShellStateChanged, &H::OnShellStateChanged>(this);
        Dispatcher::Unsubscribe<EventId::MissileThreat, &H::OnMissileThreat>(this);
        Dispatcher::Unsubscribe<EventId::StartBurstAimedFire, &H::OnStartBurstAimedFire>(this);
        Dispatcher::Unsubscribe<EventId::StopBurstAimedFire, &H::OnStopBurstAimedFire>(this);
        Dispatcher::Unsubscribe<EventId::VehicleCrashing, &H::OnVehicleCrashing>(this);
        Dispatcher::Unsubscribe<EventId::FlareLaunched, &H::OnFlareLaunched>(this);
        Dispatcher::Unsubscribe<EventId::WeaponReloaded, &H::OnSACLOSReloaded>(this);
        Dispatcher::Unsubscribe<EventId::ConsumableUsed, &H::OnConsumableUsed>(this);
        Dispatcher::Unsubscribe<EventId::SoundVolumeChanged, &H::OnSoundVolumeChanged>(this);
    }
}

void HelicopterController::Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) {
    // Gravity follows this flag, so it is cleared before the base puts the helicopter at its new
    // place; otherwise the body would go on falling from there.
    SetIsCrashing(false);
    // A respawn before the explosion (a forced one) must not keep the wreck falling.
    if (crashingRoutine) {
        StopCoroutine(crashingRoutine);
        // The handle is emptied as well, since a non-empty one is what marks a fall to be stopped.
        crashingRoutine = {};
    }
    // The requested height is replaced before the base uses the position, so the owner respawns at
    // flying height.
    if (IsMine())
        position.y = GetClosestNavmeshY();
    FlightController::Respawn(position, rotation, restoreLife);
    ClearThreats();
}

void HelicopterController::OnDestroy() {
    // The handlers go first, so no event reaches the helicopter while the base takes it apart.
    Subscribe(false);
    FlightController::OnDestroy();
    // The frame callbacks are dropped together with whatever they captured.
    InvokeOnUpdate.clear();
}

void HelicopterController::Fields(engine::FieldVisitor& f) {
    // The base's fields are visited first, then the helicopter's editor-set ones. Each string is
    // the key of its value, so renaming a member must leave the string alone. State that changes
    // during battle, such as the threats or the smoothed axes, is left out on purpose of keeping
    // this list to tuning and references.
    FlightController::Fields(f);
    f("indicatorPoint", indicatorPoint);
    f("flareLaunchPoint", flareLaunchPoint);
    f("targetPoint", targetPoint);
    f("rocketLaunchPoints", rocketLaunchPoints);
    f("animationController", animationController);
    f("xSpeedRatio", xSpeedRatio);
    f("ySpeedRatio", ySpeedRatio);
    f("zSpeedRatio", zSpeedRatio);
    f("yAccelerationRatio", yAccelerationRatio);
    f("xInertionRatio", xInertionRatio);
    f("yInertionRatio", yInertionRatio);
    f("zInertionRatio", zInertionRatio);
    f("rotationInertionRatio", rotationInertionRatio);
    f("rotationInclineRatio", rotationInclineRatio);
    f("maxInclineRatio", maxInclineRatio);
    f("inclineSmooth", inclineSmooth);
    f("minDistanceToObstacle", minDistanceToObstacle);
    f("shakingVelocity", shakingVelocity);
    f("xShakingVelocity", xShakingVelocity);
    f("fireEffect", fireEffect);
    f("smokeEffect", smokeEffect);
    f("rocketThreatSound", rocketThreatSound);
    f("shootingSound", shootingSound);
    f("shootingEndSound", shootingEndSound);
}
