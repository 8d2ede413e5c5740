/*
 * Declares the component that voices a tank, with its pitch settings public so that they can be
 * tuned and loaded through Fields. The event handlers and the pitch calculation stay private.
 */
#pragma once

#include "engine/anim/Animation.h"
#include "engine/base/Object.h"
#include "game/audio/SoundControllerBase.h"

class EngineSound;
class EventInfo_I;
class EventInfo_III;
class EventInfo_SimpleEvent;
class TankControllerGH;

// The wheeled-tank title's sounds of every tank: the layered engine's pitch from the speed and the throttle,
// the turret loop and the reload one-shots.
class SoundControllerTankGH : public SoundControllerBase {
public:
    // Read at speed divided by top speed; it has no effect on the pitch while the throttle is
    // zero.
    engine::AnimationCurve enginePitch;
    float idlePitch = 0.7F;
    float fullAccelPitch = 1.4F;
    float fullReversePitch = 1.2F;
    // The largest pitch change in one Update, whatever the frame's length; must not be negative.
    float rateOfPitchChange = 0.12F;

    const Wrapper& TurretAudio() const { return turretAudio; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool IsOwn(int playerId) const;
    float TargetPitch();
    void PlaySuperWeaponReload();

    void OnTankJoinedBattle(EventInfo_I& info);
    void OnWeaponReloaded(EventInfo_I& info);
    void OnStartTurretRotation(EventInfo_I& info);
    void OnStopTurretRotation(EventInfo_I& info);
    void OnTankKilled(EventInfo_III& info);
    void OnTankRespawned(EventInfo_I& info);
    void OnVolumeEvent(EventInfo_SimpleEvent& info);

    engine::Ref<TankControllerGH> tankController;
    // Null until this tank's own TankJoinedBattle arrives.
    Wrapper turretAudio;
    engine::Ref<EngineSound> engine;
    // TargetPitch rewrites this and the next two on each call, so they hold the last frame's
    // values.
    float tempEngineAudioPitch = 0.0F;
    float verticalInput = 0.0F;
    float carSpeedQ = 0.0F;
};
