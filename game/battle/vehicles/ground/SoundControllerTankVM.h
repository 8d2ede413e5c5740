/*
 * Keeps five audio wrappers of one tank next to the engine and turning states last reported for
 * it. The event handlers write those states, and the two SwitchEngineSound overloads compare them
 * to choose between fading, resuming and leaving a source alone. Until the joined event has filled
 * the wrappers, the getters return empty ones.
 */
#pragma once

#include "engine/base/Object.h"
#include "game/audio/SoundControllerBase.h"
#include "game/battle/vehicles/ground/VehicleStates.h"

class EventInfo_I;
class EventInfo_II;
class EventInfo_III;
class EventInfo_SimpleEvent;
class TankControllerVM;

// The modern-tank title's sounds of the player's own tank: idle, acceleration, tracks, reverse and turret
// loops that follow the engine and turning states, and the reload one-shot of every tank.
class SoundControllerTankVM : public SoundControllerBase {
public:
    // Check this before dereferencing what the wrapper getters return.
    bool IsAudioSourcesSet() const { return isAudioSourcesSet; }
    const Wrapper& IdleAudio() const { return idleAudio; }
    const Wrapper& AccelerationAudio() const { return accelerationAudio; }
    const Wrapper& CaterpillarAudio() const { return caterpillarAudio; }
    const Wrapper& ReverseAudio() const { return reverseAudio; }
    const Wrapper& TurretAudio() const { return turretAudio; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // True for the local player's tank when the id is its own.
    bool IsOwnMain(int playerId) const;
    void SwitchEngineSound(EngineState state);
    void SwitchEngineSound(VehicleRotationState state);
    static void Restart(const Wrapper& wrapper);

    void OnTankJoinedBattle(EventInfo_I& info);
    void OnEngineStateChanged(EventInfo_II& info);
    void OnVehicleRotationStateChanged(EventInfo_II& info);
    void OnWeaponReloaded(EventInfo_I& info);
    void OnStartTurretRotation(EventInfo_I& info);
    void OnStopTurretRotation(EventInfo_I& info);
    void OnTankKilled(EventInfo_III& info);
    void OnVolumeEvent(EventInfo_SimpleEvent& info);

    engine::Ref<TankControllerVM> tankController;
    bool isAudioSourcesSet = false;
    Wrapper idleAudio;
    Wrapper accelerationAudio;
    Wrapper caterpillarAudio;
    Wrapper reverseAudio;
    Wrapper turretAudio;
    EngineState currentEngineState = EngineState::None;
    // None is not Idle: until a turning event reports Idle, an idle engine does not fade the track
    // sources.
    VehicleRotationState currentRotationState = VehicleRotationState::None;
};
