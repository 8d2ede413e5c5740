#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/fwd.h"
#include "engine/routine/Routine.h"
#include "game/battle/vehicles/air/FlightController.h"

class AircraftAnimationController;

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
    engine::Transform* IndicatorPoint() const;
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
    // A completed lock and the fire button; the lock-on fills the progress values.
    bool IsRequireSecondaryFire() override;
    bool IsRequireSuperWeaponFire();
    // Tells every copy to launch the missile at the current target; nothing without one.
    virtual void UseSecondaryWeapon(GunShellInfo::ShellType shellType);

    void SetEngineNoise(float t) override;
    void PlayExplosionSound() override;
    void OnTankKilledForMain(EventInfo_III& info) override;
    void OnMainTankAppeared(EventInfo_SimpleEvent& info) override;

    // The graphics quality on the owner's copy, 1 on the others: the effects' detail.
    int QualityLevel() const;

    void Fields(engine::FieldVisitor& f) override;

private:
    // After the flight base's spawn: the aim distance and cone kept squared and as a cosine.
    class Spawn;

    // The turn-around manoeuvre is under way.
    bool IsTurningBack() const;

    mutable engine::Ref<engine::Transform> cannonEnd;
    mutable engine::Ref<engine::Transform> indicatorPoint;
};
