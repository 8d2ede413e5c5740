#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/fwd.h"
#include "engine/routine/Routine.h"
#include "game/battle/vehicles/air/FlightController.h"

class AircraftAnimationController;
class Shell;

// The battle vehicle of the warplane titles: it flies by forces and torques on its body. The throttle sets
// its speed, the steering turns it about its own axes while the hull banks into the turn, a stabiliser
// levels the wings once the player lets go, and a half loop on a button reverses its heading. The owner's
// copy flies it; the other copies only estimate its speed from the stream, for sounds and effects.
class AircraftController : public FlightController {
public:
    static constexpr float STABILIZATION_INPUT_THRESHOLD = 0.01F;
    static constexpr float SPEED_RATIO = 2;

    // The warplane's speed and sound-barrier effects, once a frame on the player's own aircraft with its
    // acceleration direction; unconnected, the aircraft shows none.
    static inline core::Hook<void(AircraftController&, float)> updateEffects{
        "AircraftController::updateEffects"};
    static constexpr float ODOMETER_RATIO = 0.04F;
    // Velocity change per second that a contact pushes the aircraft off along its normal.
    static constexpr float COLLISION_PUSH = 200;
    // How high above the aircraft its indicator floats when the template marks no point.
    static constexpr float INDICATOR_HEIGHT = 5;
    // The aim reaches as far as the radar sees, over this.
    static constexpr float AIM_DISTANCE_FACTOR = 1;
    // Lock-on time of a super weapon without a capture time, so that a lock still takes its frame.
    static constexpr float MIN_SUPER_WEAPON_AIMING_DURATION = 0.001F;

    AircraftController();

    // Editor-set: the missile launch points, used in turn, and the propeller and aileron animation.
    std::vector<engine::Ref<engine::Transform>> rocketLaunchPoints;
    engine::Ref<AircraftAnimationController> animationController;
    // Bank of the hull at full sideways steering, in degrees, and its interpolation per physics step.
    float maxInclineAngle = 70;
    float inclineSmooth = 0.03F;
    float verticalTorqueAcceleration = 2;
    // Only gates the yaw torque: the steering itself is the torque.
    float horizontalTorqueAcceleration = 2.5F;
    // Divides the torque that stops an unsteered turn.
    float torqueBrake = 0.1F;
    // Seconds before the stabiliser levels the wings.
    float stabilizationDelay = 0.2F;
    // The stabiliser only levels a nose less than this many degrees off the horizontal.
    float minUnstabilizedAngle = 45;
    // Editor-set, optional: the shot point of the WWII-aircraft title.
    engine::Ref<engine::Transform> shotPointSL;

    bool stabilization = false;
    int currentRocketLaunchPointIndex = 0;
    // Between the nose and the horizontal plane, as of the last physics step.
    float angleToHorizon = 0;
    engine::Coroutine stabilizationRoutine;
    engine::Coroutine missileGuidanceRoutine;
    engine::Coroutine superWeaponGuidanceRoutine;
    // Set at spawn from the aim distance and the shooting cone.
    float sqrMaxAimDistance = 0;
    float minAimAngleCos = 0;
    // The lock-on of the missiles and of the super weapon, 0..1.
    float MissileAimProgress = 0;
    float SuperWeaponAimProgress = 0;

    engine::Transform* ShotPoint() const override;
    // Searched again on every call while the template has neither "Turret/CannonEnd" nor "CannonEnd".
    engine::Transform* CannonEnd() const override;
    // Searched again on every call while the template has no "IndicatorPoint".
    engine::Transform* IndicatorPoint() const override;
    engine::Vector3 IndicatorDeltaOffset() const override { return engine::Vector3::up() * INDICATOR_HEIGHT; }
    float OdometerRatioLegacy() const override { return ODOMETER_RATIO; }
    float SpeedRatioLegacy() const override { return SPEED_RATIO; }

    void Update() override;
    void FixedUpdate() override { MovePlayer(); }
    // The flight model: velocity along the hull, torques about the aircraft's own axes, the bank and the
    // stabiliser.
    virtual void MovePlayer();
    // Levels the wings after a short delay, keeping heading and pitch, until the flag is cleared.
    engine::Routine Stabilization();
    // A contact pushes the aircraft off at the contact point on every step it lasts.
    void OnCollisionEnter(const engine::Collision& collision) override { CollisionReaction(collision); }
    void OnCollisionStay(const engine::Collision& collision) override { CollisionReaction(collision); }
    void CollisionReaction(const engine::Collision& collision);

    // The turn-around manoeuvre, for the local player's aircraft only: started when the ability is ready,
    // driven each frame through the record's way points.
    void TurnBackStart() override;
    void TurnBack();
    // False once every way point is reached.
    bool TurnBackRotation();
    bool TurnAroundButtonPressed() const;

    // Steering below this on both axes (signed: any left or down steering counts) lets the stabiliser work;
    // bots ask more.
    virtual float StabilizationInputThreshold() const { return STABILIZATION_INPUT_THRESHOLD; }
    // Target capture, each frame on the owner's copy: the current target while it stays capturable, else
    // the nearest capturable vehicle of the battle.
    void Aiming() override;
    // Not this aircraft, a friend or out of play; within the aim distance and nearer than `bestSqrDistance`,
    // which it lowers; within the shooting cone of the shot point; in sight.
    bool TargetCanBeCaptured(VehicleController* vehicle, float& bestSqrDistance) const;
    // The nearest capturable vehicle of the battle, as this copy sees it; none when there is none.
    VehicleController* GetPossibleTarget() const;
    float MaxAimDistance() const override;

    // The machine gun fires by itself at an aimed target in range.
    bool IsRequirePrimaryFire() override;
    bool PrimaryFire() override;
    void DoPrimaryFireAsync() override;
    // The owner aims its bullets with lead at its target, the other copies at the target they would capture
    // themselves; along the shot point without one.
    engine::Vector3 GetLocalShotDirection(const engine::Transform& shotPoint, const Shell& shell) const;
    engine::Vector3 GetCloneShotDirection(const engine::Transform& shotPoint, const Shell& shell) const;
    // The velocity a shell of `shellSpeed` fired at `shotPosition` needs to meet a target moving steadily;
    // the zero vector, with one of the two errors below logged, when it cannot.
    static constexpr std::string_view SHELL_TOO_SLOW = "Shell isn't fast enough!";
    static constexpr std::string_view SHELL_CANNOT_REACH = "Shell can't reach the target!";
    static engine::Vector3 CalculateShotDirection(engine::Vector3 targetPosition,
                                                  engine::Vector3 targetVelocity,
                                                  engine::Vector3 shotPosition, float shellSpeed);

    // A new or lost target of this aircraft restarts the lock of the weapon the fire-button switch shows.
    void OnTargetAimed(EventInfo_IIB& info) override;
    // On the owner's copy while the battle screen is there: the lock back to 0, and a new one started while
    // a target is aimed.
    void RestartRocketGuidance();
    void RestartSuperWeaponGuidance();
    // Fill the lock, once a frame, then tell that it is complete.
    engine::Routine MissileGuidance();
    engine::Routine SuperWeaponGuidance();
    // Seconds a lock takes; bots take their own.
    virtual float MissileAimingDuration() const;
    virtual float SuperWeaponAimingDuration() const;
    bool IsAimedSACLOSMissile() const;
    bool IsSuperWeaponAimed() const;

    // Held while the shell fires continuously, else pressed this frame: "Fire Primary" or "Launch Flare".
    bool FireButtonPressed() override;
    // A completed lock and the fire button; the lock-on fills the progress values.
    bool IsRequireSecondaryFire() override;
    bool IsRequireSuperWeaponFire();
    // Tells every copy to launch the missile at the current target; nothing without one.
    virtual void UseSecondaryWeapon(GunShellInfo::ShellType shellType);
    // Every copy launches its own missile when this aircraft's owner announces one and its missile is ready.
    void OnSecondaryWeaponUsed(EventInfo_IIIV& info);
    virtual void SecondaryFire(GunShellInfo::ShellType shellType, int targetId,
                               engine::Vector3 aimPointLocalToTarget);
    // The launch itself, from the launch points in turn: not awaited, it ends once its pooled shell is out.
    void DoSecondaryFireAsync(GunShellInfo::ShellType shellType, int targetId,
                              engine::Vector3 aimPointLocalToTarget);

    void SetEngineNoise(float t) override;
    void PlayExplosionSound() override;
    void OnTankKilledForMain(EventInfo_III& info) override;
    void OnMainTankAppeared(EventInfo_SimpleEvent& info) override;

    // The graphics quality on the owner's copy, 1 on the others: the effects' detail.
    int QualityLevel() const;

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // The launch handler of every copy; the teardown takes it back.
    void SubscribeGuidance(bool on);

private:
    // The launch handler before the flight base's spawn, and after it the aim distance and cone kept squared
    // and as a cosine; an aircraft out of play loses its lock.
    class Spawn;

    // The capture test with the aim distance already asked.
    bool TargetCanBeCaptured(VehicleController* vehicle, float& bestSqrDistance, float reach) const;
    // The last vehicle of the battle but `refused` that passes the capture test with a shrinking best
    // distance.
    VehicleController* NearestCapturable(float& bestSqrDistance, float reach,
                                         const VehicleController* refused) const;
    // The lock of the weapon the fire-button switch shows.
    void RestartGuidance();
    // The shot itself once the pool gave its shell.
    void FirePrimaryShell(Shell& shell);
    void LaunchSecondaryShell(Shell& shell, engine::Vector3 launchPosition, GunShellInfo::ShellType shellType,
                              int targetId, engine::Vector3 aimPointLocalToTarget);
    static void PlayShotSound(const Shell& shell, engine::Vector3 position);
    // A launch told by another than the aircraft's owner, of an unknown kind, at a target not in the battle
    // or at a point off the target is dropped with a warning.
    bool IsAcceptableLaunch(const EventInfo_IIIV& info) const;

    // The turn-around manoeuvre is under way.
    bool IsTurningBack() const;

    mutable engine::Ref<engine::Transform> cannonEnd;
    mutable engine::Ref<engine::Transform> indicatorPoint;
    bool guidanceSubscribed = false;
};
