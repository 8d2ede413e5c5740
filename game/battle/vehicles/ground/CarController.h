#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/fwd.h"
#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/fwd.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/TransmissionController.h"
#include "game/core/tools/Hook.h"

class EngineController;
class EventInfo_II;
class EventInfo_IIB;
class EventInfo_IIIV;

// The car title's battle vehicle: arcade driving set on the rigid body (throttle, steering, brake, hand
// brake, drift, turning on the spot), a gun that fires by itself at an aimed target in range, and rockets on
// the fire button. Its engine smooths the throttle into a torque; its transmission turns the wheels.
class CarController : public VehicleController {
public:
    static constexpr float ACTIVITY_THRESHOLD = 0.01F;
    static constexpr int MIN_GROUND_CONTACTS = 2;
    static constexpr float CORRECTION_TIME = 0.8F;
    static constexpr float MAX_SHOOT_ANGLE = 45;
    static constexpr float MIN_SPEED = 0.05F;
    static constexpr float MIN_ROTATION_SPEED = 0.1F;
    static constexpr float MAX_FORCED_LANDING_QUALIFIER = 60;
    static constexpr float MIN_FORCED_LANDING_QUALIFIER = 12;
    static constexpr float VERTICAL_AUTO_AIM = 20;
    static constexpr float HORIZONTAL_AUTO_AIM = 3.25F;
    static constexpr float TURRET_SOUND_DISTANCE = 25;
    static constexpr float PRIMARY_HORIZONTAL_COLLISION_DETECTION_THRESHOLD = 0.38F;
    static constexpr float SECONDARY_HORIZONTAL_COLLISION_DETECTION_THRESHOLD = 0.185F;
    static constexpr float VERTICAL_COLLISION_DETECTION_THRESHOLD = 0.075F;
    static constexpr float MAX_AUTOFIRE_DISTANCE_SQR = 3600;
    static constexpr GunShellInfo::ShellType SECONDARY_WEAPON_SHELL = GunShellInfo::ShellType::Missile_Med;
    static constexpr float INPUT_THRESHOLD = 0.5F;
    // A rocket's aim point is a point on its target: farther from it than this is no aim.
    static constexpr float MAX_AIM_POINT_OFFSET = 100;

    // The battle screen's hand-brake button is held; absent: there is none.
    static inline core::Hook<bool()> isHandBrakePressed{"CarController::isHandBrakePressed"};
    // The battle screen's fire button of the shell kind is held; absent: there is none.
    static inline core::Hook<bool(GunShellInfo::ShellType shellType)> isFireButtonPressed{
        "CarController::isFireButtonPressed"};

    CarController();

    // Editor-set.
    engine::Ref<engine::Transform> shotPoint;
    engine::Ref<engine::Transform> cannonEnd;
    engine::Ref<engine::Transform> indicatorPoint;
    engine::Ref<engine::GameObject> bumper;
    engine::Ref<engine::Transform> critZones;
    std::vector<engine::Ref<engine::Transform>> rocketLaunchPoints;
    // The car camera leaves them out of its obstacle tests.
    engine::Ref<engine::Collider> bodyCollider;
    engine::Ref<engine::Collider> turretCollider;
    engine::Ref<EngineController> engineController;
    engine::Ref<TransmissionController> transmissionController;
    float speedRatio = 10;
    float climbingResistanceQualifier = 0.009F;
    engine::Vector3 newCenterOfMass;
    float maxEnginePitch = 1.7F;
    float maxEngineVolume = 1.8F;
    engine::Ref<engine::AudioClip> stuckSound;
    engine::Ref<engine::AudioClip> skidSound;
    std::vector<engine::Ref<engine::AudioClip>> crashSounds;
    std::vector<engine::Ref<engine::AudioClip>> jumpSounds;
    float accelerationRatio = 0.5F;
    float backwardsRatio = 0.65F;
    float brakingRatio = 0.045F;
    float rotationRatio = 0.15F;
    float backwardsRotationRatio = 2.15F;
    float brakeRotationRatio = 0.5F;
    float rotationAccelerationRatio = 0.1F;
    float brakeRotationAccelerationRatio = 0.2F;
    float driftRatio = 0.955F;
    float brakeDriftRatio = 0.980025F;
    float tankTurningRotationRatio = 1.5F;
    float tankTurningRotationAccelerationRatio = 0.8F;
    float arcadePoliceTurningAccelerationThreshold = 0.8F;
    float gunHeatPerShot = 0.045F;
    float coolingSpeed = 0.25F;
    // Editor-set muzzles of the gun, used in turn, with the muzzle effect, and the animation of a shot.
    std::vector<engine::Ref<engine::Transform>> shootEffectPoints;
    engine::Ref<engine::GameObject> shotPrefab;
    engine::Ref<engine::Animation> shootAnimation;

    // Driving state; "stored" values are the previous step's.
    int groundContacts = 0;
    int currentShotPointIndex = 0;
    int currentRocketLaunchPointIndex = 0;
    int currentTargetId = -1;
    bool isFallen = false;
    bool isMovingBackwards = false;
    bool isBrakeButtonPressed = false;
    bool isBraking = false;
    bool isHandBraking = false;
    bool isTankTurning = false;
    bool isArcadePoliceTurning = false;
    float joystickXAxis = 0;
    float joystickYAxis = 0;
    float currentRotationSpeed = 0;
    float climbingAngle = 0;
    float climbingResistance = 0;
    float affectedByTerrainSpeed = 0;
    float affectedByTerrainAvailableSpeed = 0;
    float affectedByControlsAvailableSpeed = 0;
    float affectedByControlsRotationSpeed = 0;
    float verticalTransformVelocity = 0;
    float storedHorizontalTransformVelocity = 0;
    float storedVerticalTransformVelocity = 0;
    float deltaRotationMagnitude = 0;
    float deltaHorizontalTansformVelocity = 0;
    float deltaVericalTansformVelocity = 0;
    engine::Vector3 requiredLocalVelocity;
    engine::Vector3 requiredLocalAngularVelocity;
    engine::Vector3 deltaRotationAxis;
    engine::Quaternion lastRotation;
    engine::Ref<engine::AudioSource> skidAudio;
    float currentSpeed = 0;
    // The terrain's layer; "Terrain" once the car spawned.
    int terrainLayer = 0;

    bool IsOnGround() const { return isOnGround; }
    // The distance across the ground of the previous physics step.
    float HorizontalTransformVelocity() const { return horizontalTransformVelocity; }
    bool IsBraking() const { return isBraking; }
    bool IsHandBraking() const { return isHandBraking; }
    bool IsTankTurning() const { return isTankTurning; }
    float JoystickXAxis() const { return joystickXAxis; }
    // The speed as a share of what the slope allows; 0 where the slope allows none.
    float AccelerationProgress() const;

    engine::Transform* Turret() const override { return turret.get(); }
    engine::Transform* ShotPoint() const override { return shotPoint ? shotPoint.get() : ShotPointField(); }
    engine::Transform* CannonEnd() const override { return cannonEnd.get(); }
    // The template's camera and look points, which the aiming and the camera rig go by.
    engine::Transform* ForCam() override;
    engine::Transform* LookPoint() override;
    engine::Transform* CameraEndPoint() override;
    engine::Transform* IndicatorPoint() const override { return indicatorPoint.get(); }
    engine::Transform* CritZones() const { return critZones.get(); }
    engine::GameObject* Bumper() const override { return bumper.get(); }
    // The owner's body's; a copy's from its turn between the last two physics steps.
    engine::Vector3 AngularVelocity() const override;
    float CurrentSpeed() const override { return currentSpeed; }
    float OdometerRatioLegacy() const override { return 1; }
    float SpeedRatioLegacy() const override;
    float MaxShootAngle() const override { return MAX_SHOOT_ANGLE; }
    float CorrectionTime() const override { return CORRECTION_TIME; }
    bool NeedCorrectAimY() const override { return true; }
    float VertAimCapture() const override { return VERTICAL_AUTO_AIM; }
    float HorizAimCapture() const override { return HORIZONTAL_AUTO_AIM; }

    // "Fire1" read through the vehicle's controls, or the screen's fire button of the usual shell.
    bool FireButtonPressed() override;
    // The gun fires by itself at an aimed target within 60 units; the fire button does not fire it.
    bool IsRequirePrimaryFire() override;
    bool IsRequireSecondaryFire() override;
    void OnTargetAimed(EventInfo_IIB& info) override;

    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void MovePlayer();
    void AnimateClone();
    void StoreCloneRotation();

    bool PrimaryFire() override;
    // Fires a rocket on every copy once the rockets have reloaded: the owner announces it with its target
    // and aim point.
    void UseSecondaryWeapon();
    virtual void SecondaryFire(GunShellInfo::ShellType shellType, int targetId,
                               engine::Vector3 aimPointLocalToTarget);
    void StartBurst() override;
    void StopBurst() override;
    bool CopyBursts() const { return copyBurst; }
    void Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) override;
    // The main camera to the car's camera point.
    void CameraToHome();

    void SetEngineNoise(float t) override;
    void SetEngineAudio() override;
    void SetTurretAudio() override;
    void SetSkidAudio();

    void Fields(engine::FieldVisitor& f) override;

private:
    class Spawn;
    class Weapons;

    void DoPrimaryFireAsync();
    void DoSecondaryFireAsync(GunShellInfo::ShellType shellType, int targetId,
                              engine::Vector3 aimPointLocalToTarget);
    void OnStartBurstFire(EventInfo_II& info);
    void OnStopBurstFire(EventInfo_II& info);
    void OnSecondaryWeaponUsed(EventInfo_IIIV& info);
    void Unsubscribe();
    bool FromOwner(std::string_view what) const;
    bool BrakeButtonPressed();
    engine::AudioSource* AddLoopingSource(engine::AudioClip* clip, float maxDistance);
    void PlayAtCar(engine::AudioClip* clip) const;
    void PlayRandomAtCar(const std::vector<engine::Ref<engine::AudioClip>>& clips) const;
    void UpdateTransmission();
    void StoreTravel();
    int TerrainLayer();

    bool isOnGround = false;
    bool stuck = false;
    // The owner told the copies that its gun fires, and has not told them it stopped.
    bool burstAnnounced = false;
    float horizontalTransformVelocity = 0;
    engine::Vector3 storedPosition;
    bool copyBurst = false;
    bool subscribedToCopies = false;
    bool subscribedToRockets = false;

protected:
    // The rockets heard on every copy, the bursts on the others; once the car spawned.
    void Subscribe();
};
