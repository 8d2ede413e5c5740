/*
 * Declares the camera rig for flying vehicles, with its tuning values, its overrides of the battle
 * camera's hooks and the state its effects share. The regular motion reads the acceleration values
 * each call, while the damage values are read by coroutines started from hit events. Read-only
 * accessors expose the effects' progress.
 */
#pragma once

#include "engine/anim/Animation.h"
#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "engine/routine/Routine.h"
#include "game/cameras/BattleCamera.h"
#include "game/core/bus/fwd.h"

class FlightController;

// The battle camera rig of the flying titles: the rig follows the flying vehicle and the camera, its child,
// stands at the vehicle's camera position. Speeding up widens the view and shakes the camera a little; a
// shell hit on the own vehicle shakes it harder, and damage puts noise on the screen. It never zooms.
class FlightCameraController : public BattleCamera {
public:
    static FlightCameraController* FlightCamInstance();

    // Share of the speed range above which the view widens; a share equal to it still gives the
    // default view.
    float accelerationThreshold = 0.35F;
    float acceleratedCamFOV = 72;
    // Degrees per second, used for widening and narrowing alike.
    float accelerationFOVChangeSpeed = 250;
    float respawnedCamFOV = 180;
    float shakingStartSpeed = 10;
    float accelerationRatio = 1;
    float vibrationFadeRatio = 0.99F;
    float damageShakingAmplitude = 0.3F;
    // Curve passes per second; each jolt draws its speed between these two, so 2 to 4 means half
    // to a quarter of a second.
    float damageShakingSpeedMin = 2;
    float damageShakingSpeedMax = 4;
    // Read from 0 up to 1. It should end at 0, or the camera snaps when the jolt finishes.
    engine::AnimationCurve damageShakingCurve;
    float accelerationShakingAmplitudePosition = 0.05F;
    float accelerationShakingAmplitudeLook = 1;
    // Turns a rise in progress into curve passes: a full rise from 0 to 1 adds seven.
    float accelerationAccumulationMultiplier = 7;
    float accelerationAccumulationDecreaseSpeed = 0.8F;
    engine::AnimationCurve accelerationShakingCurveX;
    engine::AnimationCurve accelerationShakingCurveY;
    // Shares of the remaining angle closed per motion call, for the rig and, below, the camera.
    float rotationSmooth = 0.1F;
    float childRotationSmooth = 0.25F;
    float noiseDuration = 0.6F;
    float OnTargetAimedFOV = 45;
    engine::Ref<engine::GameObject> noiseEffect;

    bool IsDamageShaking() const { return isDamageShaking; }
    bool NoiseIsOnScreen() const { return noiseIsOnScreen; }
    float AccumulatedAcceleration() const { return accumulatedAcceleration; }
    FlightController* FlightInView() const { return flightInView.get(); }

    void Init(EventInfo_SimpleEvent& info) override;
    void OnVehicleKilled(EventInfo_III& info) override;
    void SwitchToMyVehicle(EventInfo_SimpleEvent& info) override;
    void SwitchToKiller() override;
    void OnTargetAimed(EventInfo_IIB& info) override;
    void OnBattleEnd(EventInfo_I& info) override;
    void OnZoomBtn() override {}
    void CamRegularMotion() override;
    void ShowKillerMotion() override;
    void ZoomMotion() override {}

    // Subscribed in Awake through the bus rather than called by the base class.
    virtual void OnShellHit(EventInfo_U& info);
    virtual void SwitchOffShaking();
    virtual engine::Routine DamageShaking(engine::Vector3 direction);
    void DamageShake(engine::Vector3 direction);
    void OnTankTakesDamage(EventInfo_U& info);
    void SwitchNoise(bool on);

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void SetAccelerationFOV();
    // A cosmetic draw in [min, max).
    static float PresentationRange(float min, float max);

    // Camera pose relative to the rig, recorded by Init.
    engine::Vector3 initialCamPosition;
    engine::Quaternion initialCamRototation;
    engine::Ref<FlightController> myFlight;
    // Supplies speed and camera position for the view; null while a killer that does not fly is
    // shown.
    engine::Ref<FlightController> flightInView;
    // While set, the regular motion keeps off the camera's position and view angle.
    bool isDamageShaking = false;
    bool isSwitchToKiller = false;
    engine::Coroutine damageShakeRoutine;

private:
    engine::Routine ScreenNoiseAppearing();

    bool noiseIsOnScreen = false;
    // Last progress that was not negative; the next rise is measured from it.
    float previousAccelerationProgress = 0;
    // Not limited to 1; the motion wraps it when reading the curves.
    float accumulatedAcceleration = 0;
    float defaultCamFOVTemporary = 60;
    engine::Coroutine screenNoiseRoutine;
};
