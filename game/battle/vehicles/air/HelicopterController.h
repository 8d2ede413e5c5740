#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/routine/Routine.h"
#include "game/battle/vehicles/air/FlightController.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"

class HelicopterAnimationController;

// The battle vehicle of the helicopter titles. It hovers: it strafes, flies forwards and backwards and turns
// on the spot, held at the height of the map's navigation mesh, and when its hit points run out it falls
// spinning until it touches something. Its control axes are smoothed with inertia, and every read of a
// smoothed axis advances it, so the order of the reads is part of the flight model. Its gun fires one
// network event per shot; its guided missiles carry ids built from the player id.
class HelicopterController : public FlightController {
public:
    static constexpr float FIRE_START_HEALTH_RATIO_THRESHOLD = 0.5F;
    static constexpr float SMOKE_START_HEALTH_RATIO_THRESHOLD = 0.4F;
    static constexpr float CRASHING_Y_ROTATION_QUALIFIER = 400;
    static constexpr float CRASHING_Z_ROTATION_QUALIFIER = 130;
    static constexpr float CRASH_SMOOTHING_RATIO = 0.75F;
    static constexpr float INERTION_MULTIPLIER = 8;
    static constexpr float AIM_EXTENTS_RATIO = 0.25F;
    static constexpr float AIM_MAX_INACCURACY_ANGLE = 0.75F;
    static constexpr float SPEED_RATIO = 7.5F;
    static constexpr float ODOMETER_RATIO = 0.025F;
    static constexpr float CORRECTION_TIME = 0.5F;
    static constexpr float MAX_SHOOT_ANGLE = 25;
    static constexpr float AIM_DISTANCE_RATIO = 4;
    static constexpr float FALL_FORCE = 30;
    static constexpr float MORTAL_ARMOR_RATIO = 0;
    static inline const engine::Color FIRE_START_COLOR{0, 0, 0, 1};
    static inline const engine::Color FIRE_FINAL_COLOR{1, 0.47F, 0, 1};
    static inline const engine::Color SMOKE_START_COLOR{0.35F, 0.35F, 0.35F, 1};
    static inline const engine::Color SMOKE_FINAL_COLOR{0, 0, 0, 1};
    // The flying height is sought this far around the helicopter, on this area of the navigation mesh.
    static constexpr float NAVMESH_SEARCH_DISTANCE = 150;
    static constexpr const char* FLIGHT_AREA = "Walkable";
    // How high above the helicopter its indicator floats.
    static constexpr float INDICATOR_HEIGHT = 5;

    HelicopterController();

    // Editor-set: where the indicator hangs (else the child "IndicatorPoint", found on first use), the flare
    // launch point, the point others aim at, the missile launch points used in turn, and the rotors.
    engine::Ref<engine::Transform> indicatorPoint;
    engine::Ref<engine::Transform> flareLaunchPoint;
    engine::Ref<engine::Transform> targetPoint;
    std::vector<engine::Ref<engine::Transform>> rocketLaunchPoints;
    engine::Ref<HelicopterAnimationController> animationController;
    // Editor-set flight tuning.
    float xSpeedRatio = 0.7F;
    float ySpeedRatio = 0.55F;
    float zSpeedRatio = 0.7F;
    float yAccelerationRatio = 0.15F;
    float xInertionRatio = 0.035F;
    float yInertionRatio = 0.25F;
    float zInertionRatio = 0.015F;
    float rotationInertionRatio = 0.2F;
    float rotationInclineRatio = 0.5F;
    float maxInclineRatio = 0.4F;
    float inclineSmooth = 0.03F;
    float minDistanceToObstacle = 10;
    float shakingVelocity = 0.002F;
    float xShakingVelocity = 0.0005F;
    // Editor-set damage effects and weapon sounds.
    engine::Ref<engine::GameObject> fireEffect;
    engine::Ref<engine::GameObject> smokeEffect;
    engine::Ref<engine::AudioClip> rocketThreatSound;
    engine::Ref<engine::AudioClip> shootingSound;
    engine::Ref<engine::AudioClip> shootingEndSound;
    // The guided missiles homing on this helicopter: shell id -> the shooter's player id.
    std::map<int, int> threats;
    int currentRocketLaunchPointIndex = 0;
    // Who last damaged the helicopter before its crash began: the kill is theirs.
    int lastAttackerId = 0;
    // The victim the gun's shells are handed.
    int currentVictimId = -1;
    engine::Ref<engine::AudioSource> rocketThreatAudio;
    engine::Ref<engine::AudioSource> shootingAudio;
    // Taken at spawn.
    float sqrMaxAimDistance = 0;
    float minAimAngleCos = 0;
    // Run once a frame on the local player's own helicopter.
    std::vector<std::function<void()>> InvokeOnUpdate;
    // Shots per minute of the super-weapon missile; 1 until the consumables are set up.
    float missileATGWROF = 1;
    std::map<GunShellInfo::ShellType, int> launchedShellsCount;
    bool isCrashing = false;
    // The graphics quality taken at spawn.
    int qualityLevel = 0;
    // The four smoothed control axes.
    float xAxisAcceleration = 0;
    float xAxisAltAcceleration = 0;
    float yAxisAcceleration = 0;
    float yAxisAltAcceleration = 0;
    // The largest raw and the largest smoothed control of the last frame.
    float input = 0;
    float currentAcceleration = 0;
    engine::Vector3 requiredLocalVelocity;
    engine::RaycastHit obstacleHitInfo;
    // The fall, while it runs; the bot helicopter stops it when the master changes.
    engine::Coroutine crashingRoutine;
    // "Terrain" and "OutOfMap", built at spawn: what the helicopter slides along.
    int layerMask = 0;

    engine::Vector3 LastPositionAlive() const { return lastPositionAlive; }
    void SetLastPositionAlive(engine::Vector3 value) { lastPositionAlive = value; }

    // The owner's own flag; another copy's is true exactly while it is available at no hit points.
    bool IsCrashing() const override;
    // Gravity follows the flag; the owner's copy tells every copy when its crash begins.
    void SetIsCrashing(bool value) override;
    engine::Transform* ShotPoint() const override;
    engine::Transform* CannonEnd() const override;
    engine::Vector3 TargetPoint() const override;
    engine::Vector3 AimPointLocalToTarget() const override;
    float OdometerRatioLegacy() const override { return ODOMETER_RATIO; }
    float SpeedRatioLegacy() const override { return SPEED_RATIO; }
    float MaxShootAngle() const override { return MAX_SHOOT_ANGLE; }
    float CorrectionTime() const override { return CORRECTION_TIME; }
    bool NeedCorrectAimY() const override { return false; }
    // "Fire Primary" held.
    bool FireButtonPressed() override;
    // Each 0 while crashing or while a battle window is open: "Turn Left/Right", "Move Forward/Backward"
    // and "Strafe Left/Right".
    float XAxisControl() override;
    float YAxisControl() override;
    float XAxisAltControl() override;
    // Each read advances the axis by one smoothing step.
    float YAxisAcceleration() override;
    float XAxisAcceleration() override;
    float XAxisAltAcceleration();
    float YAxisAltAcceleration();
    engine::Vector3 IndicatorDeltaOffset() const override { return engine::Vector3::up() * INDICATOR_HEIGHT; }
    engine::Transform* IndicatorPoint() const override;
    float MaxAimDistance() const override;
    void FixedUpdate() override { MovePlayer(); }
    // Replaces the base vehicles' frame update.
    void Update() override;
    void OnDestroy() override;
    // The flight step: the owner's velocity and tilt from the smoothed axes, the slide along obstacles and
    // the pull to the navigation mesh's height.
    virtual void MovePlayer();
    void Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) override;
    void UpdateBotPrefabs(VehicleController& /*nativeController*/) override {}
    // The helicopter has no throttle.
    float ThrottleLevelInputAxis() override { return 0; }
    // The boundary colliders stop the helicopter; it is never turned back.
    engine::Routine CheckOutOfMap() override;

    // The height of the nearest walkable navigation-mesh point; the current height, logged, without one.
    virtual float GetClosestNavmeshY();
    // The handler of VehicleCrashing: the owner's copy starts its fall.
    virtual void OnVehicleCrashing(EventInfo_I& info);

    // One smoothing step of an axis from `a` towards `b`: by ratio x step when coasting towards zero, by
    // INERTION_MULTIPLIER times that when speeding up or crossing zero.
    static float Accelerate(float a, float b, float step, float ratio);
    // Where the helicopter is as this client knows it, and halfway to where it is shown; the guided missiles
    // home on these.
    engine::Vector3 GetCorrectPosition() const;
    engine::Vector3 GetAveragedCorrectPosition() const;

    // Weapons and damage.
    // The profile's automatic gun.
    static bool AutoShooting();
    bool IsRequirePrimaryFire() override;
    bool IsRequireSecondaryFire() override;
    // One gun shot; false when none left.
    bool PrimaryFire() override;
    // Target capture of other helicopters for the gunsight.
    void Aiming() override;
    // The base's masks without its aiming controller: the helicopter captures its targets itself.
    void ResetMasks(bool onlyForThis) override;
    // Shots per minute: the flares' for the gun and flares, the vehicle's for the guided missile, the super
    // weapon's for its missile; other kinds are refused (std::out_of_range).
    float GetROF(GunShellInfo::ShellType shellType) const;
    void OnTargetAimed(EventInfo_IIB& info) override;
    // The owner's intake after the damage is applied: the attacker is kept and the crash may begin.
    void OurVehicleTakeDamage(int attackerId) override;
    // Every gun shot is told to every copy.
    void StartBurst() override;
    void StopBurst() override;
    // After the base's availability switch: an unavailable helicopter falls silent.
    void OnAvailabilityApplied();
    bool CheckTargetAimedForOther(VehicleController* target) override;
    // After the base's consumable slots: the super weapon's rate and the reload watches.
    void InitConsumables(const std::map<int, int>& counts);
    // The helicopter's bursts travel as aimed bursts; these only log.
    void OnStartBurstFire(EventInfo_II& info) override;
    void OnStopBurstFire(EventInfo_II& info) override;
    // Launches a missile or a flare on every copy; nothing while its weapon is not ready.
    void UseSecondaryWeapon(GunShellInfo::ShellType shellType, int consumableId);
    // The launch on one copy.
    void SecondaryFire(GunShellInfo::ShellType shellType, int targetId, int consumableId, float speedAddition,
                       int shellId, double timestamp);
    // Player id, shell type and launch count written one after another; none when that exceeds an int.
    std::optional<int> GetNewShellID(GunShellInfo::ShellType shellType);
    bool IsMissileReady() const;
    bool IsAnyFlareReady() const;
    bool IsTargetOfSACLOS() const { return !threats.empty(); }
    bool FlareButtonPressed() const;
    bool SecondaryFireButtonPressed() const;
    bool IsRequireFlareLaunch();
    // Whether another vehicle can be captured within `best` (squared), which a capture lowers to its
    // squared distance.
    bool TargetCanBeCaptured(VehicleController* vehicle, float& best) const;
    // The weapons' part of the frame update, after the flight's.
    void UpdateWeapons();
    // At spawn: the sound sources, and the aim distance and cone kept squared and as a cosine.
    void InitWeaponSounds();
    void InitAiming();
    // At respawn: no missile homes on the helicopter any more.
    void ClearThreats();
    void OnSecondaryWeaponUsed(EventInfo_U& info);
    void OnHelicopterHealthChanged(EventInfo_II& info);
    void OnShellStateChanged(EventInfo_BIIII& info);
    void OnMissileThreat(EventInfo_B& info);
    void OnStartBurstAimedFire(EventInfo_III& info);
    void OnStopBurstAimedFire(EventInfo_III& info);
    void OnFlareLaunched(EventInfo_SimpleEvent& info);
    void OnSACLOSReloaded(EventInfo_I& info);
    void OnConsumableUsed(EventInfo_II& info);
    void OnSoundVolumeChanged(EventInfo_SimpleEvent& info);

    // A contact ends the fall; while flying, the body's rotation is held while it touches something.
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    void Fields(engine::FieldVisitor& f) override;

protected:
    friend class HelicopterSpawn;
    // The eleven handlers of the spawn, taken back in the same order at the teardown.
    void Subscribe(bool on);
    // Every physics step while the object exists: a small random turn of the body.
    engine::Routine Shaking();
    // Every frame until the explosion: a fall that speeds up and spins.
    engine::Routine Crashing();
    // The shot from a gun shot point along `rotation`, and a missile's or flare's from its launch point;
    // both end once their pooled shell is out.
    void FireGunShellAsync(engine::Transform* point, engine::Quaternion rotation);
    void FireSecondaryShellAsync(GunShellInfo::ShellType shellType, int targetId, int consumableId,
                                 float speedAddition, int shellId, double timestamp);
    // A damage effect's colour between its two colours by the damage, shown below its health share.
    void ApplyDamageEffect(engine::GameObject* effect, engine::Color from, engine::Color to, float threshold,
                           float healthRatio);
    void SetWeaponSoundVolumes();

private:
    class Weapons;
    // A contact while crashing tells every copy of the death.
    void CrashContact();

    engine::Vector3 lastPositionAlive;
    bool subscribed = false;
    mutable engine::Ref<engine::Transform> shotPointFound;
    mutable engine::Ref<engine::Transform> cannonEnd;
    mutable engine::Ref<engine::Transform> indicatorPointFound;
};
