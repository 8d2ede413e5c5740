#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/fwd.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/ship/ShipTuning.h"
#include "game/core/tools/BitMemo.h"
#include "game/core/tools/Hook.h"

class ShellControllerTB;

// The ship's two gear buttons and two helm buttons.
enum class ShipHelmKey : uint8_t { Upshift, Downshift, Left, Right };

// The gear and helm actions of the controls that found them, by ShipHelmKey.
struct ShipHelmActions {
    const VehicleControls* of = nullptr;
    uint64_t serial = 0;
    std::array<VehicleControls::Action, 4> actions;
};

// The naval title's vehicle: the player's ship, the other players' ships and the bots. The player shifts
// gears with two buttons and steers with two more; at each physics step the owner's copy moves its throttle
// and steering towards what the gear and the helm ask and sets the body's forward speed and yaw rate
// directly, leaving height and buoyancy to the scene's physics.
class ShipController : public VehicleController {
public:
    // Its damage, stream and spawn are the ship's (ShipDamage, ShipStream, ShipSpawn).
    ShipController();

    static constexpr float CORRECTION_TIME = 0.5F;
    static constexpr float ODOMETER_RATIO = 1.5F;
    static constexpr float TB_SPEED_RATIO = 2;
    static constexpr float MAX_SHOOT_ANGLE = 30;

    // The battle screen's gear marks, made for the main ship's gears; without a battle screen there are none.
    static inline core::Hook<void(const Halvo::Range::Range& gears)> initGearIndicator{
        "ShipController::initGearIndicator", [](const Halvo::Range::Range&) {}};
    // The player's ship tells the battle screen how far its main turret still has to turn to the aim, in
    // degrees, positive while it points clockwise of it.
    static inline core::Hook<void(float deltaAngle)> moveIndicatorRotationTurret{
        "ShipController::moveIndicatorRotationTurret"};

    // -1 while steering left, else 1 while steering right, else 0; read afresh at each call.
    float XAxisControl() override;
    // A latch of the shift buttons: 1 or -1 once per press, 0 until the button is released and pressed again.
    float YAxisControl() override;
    // The engine and wave sounds for an engine load t.
    void SetEngineNoise(float t) final;

    // One movement step of the owner's copy; nothing on a clone or while unavailable.
    void MovePlayer();
    // Applies a shift press to the gear, within the gear range.
    void GearSwicthed();
    // The turn asked at full helm, scaled by the steering.
    virtual float RotationSpeed();
    virtual float ZoomRotationSpeed();
    // Rolls the visible body with the steering and pitches it with the throttle.
    virtual void MotionAnimation();
    // Advance and return the throttle and the steering.
    virtual float CalcYAxisAcceleration();
    virtual float CalcXAxisAcceleration();

    int CurrentGear() const { return currentGear; }
    // The throttle as a fraction of the top speed, -1..1.
    float AccelerationY() const { return accelerationY; }
    // The steering, -1..1.
    float AccelerationX() const { return accelerationX; }
    float CurSpeed() const { return curSpeed; }
    float CurMaxRotationSpeed() const { return curMaxRotationSpeed; }

    void FixedUpdate() override;

    // The body rocks under its jiggle animator.
    std::string_view BodyPath() const override { return "Animator_Jiggle/Body"; }
    std::string_view BodyMeshPath() const override { return "Animator_Jiggle/Body/Mesh_Body"; }

    // Weapons.
    // The view turret, the camera holder and the look point are the registry's.
    engine::Transform* Turret() const override;
    engine::Transform* ForCam() override;
    void SetForCam(engine::Transform* value) override;
    engine::Transform* LookPoint() override;
    void SetLookPoint(engine::Transform* value) override;
    // This frame's view-turret turn in degrees and vertical look request; the aiming controller's while the
    // player leaves the turret alone.
    float TurretAxisControl() override;
    float TurretAxisYControl();
    void TurretRotation() override;
    // Raises or lowers the owner's look point, kept within the band the camera can look through.
    void TranslateLookPoint();
    // Pitches the look point of a clone or a bot toward the target.
    void TranslateLookPointSimulate(engine::Vector3 target);
    // A clone's view turret follows the streamed aim point.
    void TurretRotationSimulate();
    // The camera holder follows an ellipse of the view turret's yaw.
    void EllipseMovement();
    // The owner's aiming controller's point (zero without one); a clone's is the streamed one.
    engine::Vector3 TargetAimPoint() const;
    void SetTargetAimPoint(engine::Vector3 value) { targetAimPoint = value; }
    float MaxAimDistance() const override;
    // Turns the main gun's turret, the rocket turret and both launchers toward the aim point; nothing while
    // unavailable or without an aim point.
    void RotationWeaponTurrets();
    // The main gun points within a degree of the aim and outside the shot-ban arc.
    bool IsReadyShoot() const;
    bool CanUsePrimaryFire() const { return canUsePrimaryFire; }
    // The main ship announces each change.
    void SetCanUsePrimaryFire(bool value);
    float DeltaAngleBetweenWeaponAndTarget() const { return deltaAngleBetweenWeaponAndTarget; }
    engine::Quaternion LastWeaponTurretRotation() const;
    bool IsRequirePrimaryFire() override;
    // Starts a salvo when the usual gun is reloaded; false when it is not.
    bool PrimaryFire() override;
    // Announces the salvo to the room.
    void StartBurst() override;
    void DoPrimaryFireAsync();
    void DoPrimaryOneTimeFireAsync(bool isBurstOnlyEffects, int targetId, int ord);
    int ShotId() const { return shotId; }
    void SetShotId(int value) { shotId = value; }
    // Where a salvo leaves the ship and where its muzzle effect plays.
    engine::Transform* GetShotPoint();
    engine::Transform* GetShotEffectPoint();
    // A battle item's: the rocket launcher's for the guided missile, the ship itself for the torpedo; any
    // other item is logged and given the cannon's end (the ship itself without one).
    engine::Transform* GetShotPoint(const BattleItem& item) override;
    engine::Transform* GetShotEffectPoint(const BattleItem& item);
    void SetAutoAiming();
    // False for a bot and while the player's property has not arrived.
    bool GetAutoAiming() const;
    void OnBattleSettingsSubmited(EventInfo_SimpleEvent& info) override;
    // Replays another client's salvo on this copy; only its owner may announce it.
    void OnStartBurstFire(EventInfo_II& info);
    ShellControllerTB* ShellController();
    // Spawn and overrides.
    float MaxShootAngle() const override { return MAX_SHOOT_ANGLE; }
    float OdometerRatioLegacy() const override { return ODOMETER_RATIO; }
    float SpeedRatioLegacy() const override { return TB_SPEED_RATIO; }
    // At sea level with the heading alone, the gear and helm at rest and the turrets straight ahead.
    void Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) override;
    // Gear, throttle and steering back to rest; the main ship tells its gear indicator.
    void DeafultState();
    // After the base spawn: the camera holder, the barrel and the look point as a new ship has them.
    void SetUpView();
    // The template's registry points; none without a registry.
    engine::Transform* ShotPoint() const override;
    engine::Transform* CannonEnd() const override;
    // The child "IndicatorPoint", found on first use.
    engine::Transform* IndicatorPoint() const override;
    // The collection's explosion sound at the ship; the explosion clip without a collection.
    void PlayExplosionSound() override;
    // The collection's explosion where the ship is, when it is seen; the explosion template without one.
    void PlayExplosionEffect() override;
    // The collection's muzzle flash for this ship's type at the shot's effect point, following it; nothing
    // unseen or through the player's zoomed sight.
    void PlayShotEffect(engine::Transform& point);
    // The salvo's smoke wave around the gun's mount (the effect point's grandparent), following it.
    void PlayShotSmokeWave();
    // The body's parts are in some camera's view.
    bool IsSeenByCamera() const;
    // The collection's shot sound for this ship's type, as heard from the listener.
    void PlayShotSound(engine::Vector3 point);
    // At the first contact, at most once in COLLISION_SOUND_COOL_DOWN seconds; of two ships that meet only
    // the one of the smaller sound class sounds it (on equal classes the one of the lower id).
    void PlayCollisionSound(const engine::Collision& collision);
    void OnCollisionEnter(const engine::Collision& collision) override;
    static constexpr float COLLISION_SOUND_COOL_DOWN = 2;
    void Update() override;

protected:
    void SetAccelerationY(float value) { accelerationY = value; }
    void SetAccelerationX(float value) { accelerationX = value; }

private:
    mutable engine::Ref<engine::Transform> indicatorPoint;
    // Where the gear sets the throttle: equal steps from stop to the top gear's limit each way.
    float ThrottleTarget() const;
    // The Rigidbody the fixed steps drive, looked up again only while there is none.
    engine::Rigidbody* Hull();
    // The hull's step values, followed to the current collection; within a movement step, as it began.
    const ship_tuning::StepTuning& StepTuned() const;
    // The helm actions of these controls, found again only when the controls are others.
    const ShipHelmActions& HelmActions(VehicleControls& input);
    // One movement step of the owner's copy, its hull found and the step allowed.
    void MoveHull(engine::Rigidbody& rigidbody);
    // Whether there are controls to steer by: within a movement step looked up once for the step.
    bool HelmAtHand() {
        if (inMovementStep && stepReads.helmKnown)
            return stepReads.input != nullptr;
        return FindHelm();
    }
    bool FindHelm();
    // The key as held (or pressed in this frame, with `down`), after HelmAtHand found controls; within a
    // movement step each is read at most once, as the helm asks for the same keys again.
    bool HelmButton(ShipHelmKey key, bool down) {
        const unsigned bit = 1U << (static_cast<unsigned>(key) + (down ? 4U : 0U));
        if ((stepReads.keysRead & bit) == 0) {
            stepReads.keysRead |= bit;
            if (ReadHelmButton(key, down))
                stepReads.keysOn |= bit;
            else
                stepReads.keysOn &= ~bit;
        }
        return (stepReads.keysOn & bit) != 0;
    }
    bool ReadHelmButton(ShipHelmKey key, bool down) const {
        const VehicleControls::Action& action = stepReads.helm->actions[static_cast<std::size_t>(key)];
        return down ? stepReads.input->GetButtonDownOf(action) : stepReads.input->GetButtonOf(action);
    }
    // Held is asked first: most steps hold what they hold.
    bool HelmPressed(ShipHelmKey key) { return HelmButton(key, false) || HelmButton(key, true); }
    // The frame's time step, read once for a movement step.
    float StepDeltaTime() const;

    float curSpeed = 0;
    float curMaxRotationSpeed = 0;
    engine::Vector3 requiredLocalVelocity;
    engine::Vector3 requiredLocalAngularVelocity;
    int32_t currentGear = 0;
    float yAxisControl = 0;
    float xAxisControl = 0;
    float accelerationY = 0;
    float accelerationX = 0;
    engine::Ref<engine::Rigidbody> hull;
    mutable ship_tuning::StepTuning stepTuning;
    bool inMovementStep = false;
    ShipHelmActions helmActions;
    // What the running movement step has read: the controls with their actions, the helm's keys as far
    // as read (a bit a key for held, four bits up for down), the time step and, once read, the top speed.
    struct StepReads {
        bool helmKnown = false;
        VehicleControls* input = nullptr;
        const ShipHelmActions* helm = nullptr;
        unsigned keysRead = 0;
        unsigned keysOn = 0;
        float deltaTime = 0;
        bool maxSpeedKnown = false;
        float maxSpeed = 0;
    };
    StepReads stepReads;
    // The visible body's turn as last read and as last set, as angles and as a rotation: while the tilt
    // holds, each step reads and sets it again without the trigonometry.
    struct TiltMemo {
        bool readKnown = false;
        engine::Quaternion read;
        engine::Vector3 readAngles;
        bool setKnown = false;
        engine::Vector3 set;
        engine::Quaternion setRotation;
    };
    TiltMemo tilt;

    // Weapons.
    engine::Routine PrimaryFireRoutine();
    void ClampLookPoint(engine::Transform& lookPoint, float high);

    engine::Vector3 targetAimPoint;
    // The main gun turret's aim as last turned, as its parent's turn and the heading in it: nothing in a
    // frame asks for it as a rotation.
    engine::Quaternion weaponTurretParent;
    float weaponTurretTarget = 0;
    float deltaAngleBetweenWeaponAndTarget = 0;
    // What each mount's turn was last worked out from, to the bit, and what it came to: in a frame that
    // moved nothing (no fixed step, no new state of a clone) every mount is worked out as the frame before.
    struct TurretInputs {
        engine::Vector3 aim;
        engine::Vector3 at;
        engine::Quaternion parent;
        engine::Quaternion local;
        float step = 0;
    };
    struct TurretTurn {
        float target = 0;
        float yaw = 0;
        float delta = 0;
        engine::Quaternion local;
    };
    struct CannonInputs {
        engine::Vector3 aim;
        engine::Vector3 from;
        engine::Quaternion parent;
        engine::Vector3 hull;
        float directShot = 0;
        float arcOffset = 0;
    };
    BitMemo<TurretInputs, TurretTurn> weaponTurretMemo;
    BitMemo<TurretInputs, engine::Quaternion> rocketTurretMemo;
    // Empty when the direction was too short to lay the cannon along.
    BitMemo<CannonInputs, std::optional<engine::Quaternion>> cannonMemo;
    BitMemo<float, engine::Quaternion> rocketCannonMemo;
    bool canUsePrimaryFire = false;
    int32_t shotId = 0;
    engine::Ref<ShellControllerTB> shellController;

    AudioPlayer3d player3dCollision{COLLISION_SOUND_COOL_DOWN};
};
