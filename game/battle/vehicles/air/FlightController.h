#pragma once

#include <optional>
#include <vector>

#include "engine/anim/fwd.h"
#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/air/TurnBackData.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"

// The base of every flying battle vehicle: a throttle-driven speed between a minimum and the vehicle's
// maximum, steering from the input actions or the device's tilt, a machine gun limited by its heat rather
// than a reload, with its bursts told to every copy, and the primary shot from the shot points in turn. The
// owner's copy flies it; the other copies follow its state stream.
class FlightController : public VehicleController {
public:
    static constexpr float ACCELERATION_RATIO = 3;
    static constexpr float MAX_SHOOT_ANGLE = 20;
    static constexpr float CORRECTION_TIME = 0.5F;
    static constexpr float VERT_AIM_CAPTURE = 17;
    static constexpr float HORIZ_AIM_CAPTURE = 25.5F;
    // How far ahead the static gunsight looks.
    static constexpr float STATIC_GUNSIGHT_DISTANCE = 2000;
    static constexpr float MAX_ANGULAR_VELOCITY = 1;
    static constexpr int CONTROL_OPTION_GYROSCOPE = 1;
    static constexpr int EVENT_PRIORITY = 3;

    FlightController();

    // The HUD throttle's value, 0..1, that the player's own vehicle flies by; unconnected, there is none.
    static inline core::Hook<float()> throttleValue{"FlightController::throttleValue"};

    // Editor-set: the hull inside the vehicle, which banks and gives the flight direction.
    engine::Ref<engine::Transform> shipTransform;
    // Editor-set: the speed at throttle 0; below MaxSpeed.
    float minSpeed = 0;
    // Speed change per second towards the demanded speed; the player's own vehicle takes it from its
    // maximum speed at spawn.
    float acceleration = 5;
    // Seconds between the out-of-map checks.
    float checkOutOfMapDelay = 2;
    float gunHeatPerShot = 0.1F;
    // Heat removed per second.
    float coolingSpeed = 0.3F;
    // Degrees per second of the turn back to the map and of the aircraft's levelling.
    float stabilizationSpeed = 60;
    float accelerometerDeadZone = 0.15F;
    std::vector<engine::Ref<engine::AudioClip>> shotSounds;
    float minEnginePitch = 1;
    float minEngineVolume = 0.5F;
    float maxEnginePitch = 2.75F;
    float maxEngineVolume = 1.25F;
    // Extra engine pitch per unit of steering.
    float ratioEnginePitchXY = 0.08F;
    // The flight camera's offset from the vehicle.
    engine::Vector3 cameraPosition{0, 5, -20};
    int currentShotPointIndex = 0;
    float currentSpeed = 10;
    // -1, 0 or +1 on the owner; 0 or 1 on the copies.
    float accelerationDirection = 0;
    float requiredSpeed = 1;
    // Turned back since it last was inside the warning box.
    bool outOfMapRotated = false;
    // From the vehicle to the map's centre, as last looked at.
    engine::Vector3 worldMapCenterDirection;
    // Every flying vehicle has the record of its turn-around manoeuvre.
    TurnBackData turnBackData;

    // Editor-set gun: the muzzle effect, the points it fires from in turn, the shot animation and the clip
    // played when shotSounds is empty.
    engine::Ref<engine::GameObject> shotPrefab;
    std::vector<engine::Ref<engine::Transform>> shootEffectPoints;
    engine::Ref<engine::Animation> shootAnimation;
    engine::Ref<engine::AudioClip> shotSound;

    // The gun's heat stands in for its reload.
    float WeaponReloadingProgress() const override;
    engine::Transform* Turret() const override;
    float CurrentSpeed() const override { return currentSpeed; }
    float MaxShootAngle() const override { return MAX_SHOOT_ANGLE; }
    float CorrectionTime() const override { return CORRECTION_TIME; }
    bool NeedCorrectAimY() const override { return false; }
    float VertAimCapture() const override { return VERT_AIM_CAPTURE; }
    float HorizAimCapture() const override { return HORIZ_AIM_CAPTURE; }
    // Steering: nothing while a battle window is open, the device's tilt with the gyroscope option, else
    // "Turn Left/Right" and "Turn Up/Down" (inverted at the player's wish).
    float XAxisControl() override;
    float YAxisControl() override;
    bool PrimaryFire() override;
    // Both are told to every copy; the copies fire while the burst is on.
    void StartBurst() override;
    void StopBurst() override;
    void SetEngineNoise(float t) override;

    // The throttle's action; bots answer their own.
    virtual float ThrottleLevelInputAxis();
    // The aircraft starts its turn-around here.
    virtual void TurnBackStart() {}
    // The shot itself: not awaited, it ends once its pooled shell is out.
    virtual void DoPrimaryFireAsync();
    virtual void OnTankRespawned(EventInfo_I& info);
    // Only the named vehicle's owner may start or stop its burst.
    virtual void OnStartBurstFire(EventInfo_II& info);
    virtual void OnStopBurstFire(EventInfo_II& info);
    // The player's own vehicle: every checkOutOfMapDelay seconds the map's boxes warn it, turn it back
    // towards the centre or respawn it.
    virtual engine::Routine CheckOutOfMap();
    // Per frame, until the vehicle heads within 25 degrees of the centre.
    virtual engine::Routine RotateToMapCenter();
    // The tilt as a steering value: 0 inside the dead zone, else times the sticks' gyroscope factor.
    virtual float GetAccelerometerValForScreenDimmension(bool isHorizontal);
    virtual float NormalizeAccelerometerAngle(bool isHorizontal);

    float TargetSpeed() const { return requiredSpeed; }
    // The speed over the maximum speed; 0 while the vehicle has none.
    float AccelerationProgress() const;
    // 0 at minSpeed, 1 at the maximum speed.
    float PureAccelerationProgress() const;
    // The battle tutorial's fire lesson is running.
    static bool IsFireLesson();
    // A random clip of shotSounds, else shotSound.
    engine::AudioClip* ShotSound() const;
    void OnQualityLevelChanged(EventInfo_I& info);
    // Each frame on the owner's copy: the title's gunsight is put where the vehicle points.
    void MoveStaticGunsight();
    // The speed model covers the range from 0 to the maximum speed in ACCELERATION_RATIO seconds.
    void CalcParameters();
    // Whole degrees, truncated: the sideways tilt, or the tilt forward and back, since the calibration.
    static int GetAccelerometerAngleForScreenDimension(bool isHorizontal);

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    friend class FlightSpawn;
    // The respawn and burst handlers of every copy, and the quality handler of the player's own; the
    // teardown takes back what was subscribed.
    void Subscribe(bool on);
    void SubscribeQuality(bool on);
    // The sender of the event on this vehicle is its owner (the master for a bot); warns of `what` otherwise.
    bool FromOwner(const char* what) const;

private:
    // None outside a battle.
    static std::optional<engine::Vector3> MapCenterPos();
    bool subscribed = false;
    bool qualitySubscribed = false;
};
