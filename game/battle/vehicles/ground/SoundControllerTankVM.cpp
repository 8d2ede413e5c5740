/*
 * Turns battle events into play, stop, fade and pitch calls on the audio sources of the local
 * player's own tank. Awake subscribes to the bus, and the tank's joined event then builds the five
 * wrappers and sets isAudioSourcesSet, without which Update and both SwitchEngineSound overloads
 * do nothing. Engine and turning events each store their state before switching, because each
 * overload reads the other's stored state to decide what the track sounds do. The reload sound
 * goes another way: it needs no wrapper and no own tank.
 */
#include "game/battle/vehicles/ground/SoundControllerTankVM.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/vehicles/ground/TankControllerVM.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/bus/Dispatcher.h"

ENGINE_REGISTER_COMPONENT(SoundControllerTankVM, "SoundControllerTankVM");

// Finds the tank on the same object and hands this to the bus once per event, so each line here
// needs its counterpart in OnDestroy. The two settings events and the volume event share one
// handler, since they all ask for the same refresh.
void SoundControllerTankVM::Awake() {
    tankController = GetComponent<TankControllerVM>();
    Dispatcher::Subscribe<EventId::TankJoinedBattle, &SoundControllerTankVM::OnTankJoinedBattle>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::EngineStateChanged, &SoundControllerTankVM::OnEngineStateChanged>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::VehicleRotationStateChanged,
                          &SoundControllerTankVM::OnVehicleRotationStateChanged>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::WeaponReloaded, &SoundControllerTankVM::OnWeaponReloaded>(this,
                                                                                             EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::StartTurretRotation, &SoundControllerTankVM::OnStartTurretRotation>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::StopTurretRotation, &SoundControllerTankVM::OnStopTurretRotation>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankKilled, &SoundControllerTankVM::OnTankKilled>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::SettingsSubmited, &SoundControllerTankVM::OnVolumeEvent>(this,
                                                                                            EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleSettingsSubmited, &SoundControllerTankVM::OnVolumeEvent>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::SoundVolumeChanged, &SoundControllerTankVM::OnVolumeEvent>(this,
                                                                                              EVENT_PRIORITY);
}

// Mirrors Awake pair by pair. A subscription added there and forgotten here could leave the bus
// with a pointer to a destroyed object.
void SoundControllerTankVM::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &SoundControllerTankVM::OnTankJoinedBattle>(this);
    Dispatcher::Unsubscribe<EventId::EngineStateChanged, &SoundControllerTankVM::OnEngineStateChanged>(this);
    Dispatcher::Unsubscribe<EventId::VehicleRotationStateChanged,
                            &SoundControllerTankVM::OnVehicleRotationStateChanged>(this);
    Dispatcher::Unsubscribe<EventId::WeaponReloaded, &SoundControllerTankVM::OnWeaponReloaded>(this);
    Dispatcher::Unsubscribe<EventId::StartTurretRotation, &SoundControllerTankVM::OnStartTurretRotation>(
        this);
    Dispatcher::Unsubscribe<EventId::StopTurretRotation, &SoundControllerTankVM::OnStopTurretRotation>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &SoundControllerTankVM::OnTankKilled>(this);
    Dispatcher::Unsubscribe<EventId::SettingsSubmited, &SoundControllerTankVM::OnVolumeEvent>(this);
    Dispatcher::Unsubscribe<EventId::BattleSettingsSubmited, &SoundControllerTankVM::OnVolumeEvent>(this);
    Dispatcher::Unsubscribe<EventId::SoundVolumeChanged, &SoundControllerTankVM::OnVolumeEvent>(this);
}

void SoundControllerTankVM::Update() {
    TankControllerVM* tank = tankController.get();
    // The flag guards the wrapper calls below, as the wrappers stay empty until the own tank
    // joined.
    if (!isAudioSourcesSet || tank == nullptr || !tank->IsMain())
        return;
    // The absolute value makes both turning directions sound alike, and the clamp keeps a larger
    // axis from passing the maximum. With a range of 1.0 to 1.1, an axis of -0.5 gives 1.0 + 0.1 *
    // 0.5 = 1.05, and an axis of 3 gives 1.1.
    const float pitch =
        DYNAMIC_ENGINE_PITCH_MIN_VM + (DYNAMIC_ENGINE_PITCH_MAX_VM - DYNAMIC_ENGINE_PITCH_MIN_VM) *
                                          std::clamp(std::abs(tank->XAxisAcceleration()), 0.0F, 1.0F);
    caterpillarAudio->SetPitch(pitch);
    reverseAudio->SetPitch(pitch);
}

// A missing tank counts as not own, so a handler that passed this check may dereference
// tankController.
bool SoundControllerTankVM::IsOwnMain(int playerId) const {
    const TankControllerVM* tank = tankController.get();
    return tank != nullptr && tank->PlayerId() == playerId && tank->IsMain();
}

void SoundControllerTankVM::OnTankJoinedBattle(EventInfo_I& info) {
    if (!IsOwnMain(info.int1))
        return;
    const TankControllerVM& tank = *tankController;
    // The flag is whether the clip loops and the number is its level. Idle, tracks and turret
    // loop; acceleration and reverse play through once.
    idleAudio = SetAudioSource(tank.idleSound.get(), true, IDLE_VOLUME);
    accelerationAudio = SetAudioSource(tank.accelerationSound.get(), false, ACCELERATION_VOLUME);
    caterpillarAudio = SetAudioSource(tank.trackSound.get(), true, CATERPILLAR_VOLUME);
    reverseAudio = SetAudioSource(tank.reverseSound.get(), false, REVERSE_VOLUME);
    turretAudio = SetAudioSource(tank.turretRotationSound.get(), true, TURRET_VOLUME);
    // Gives the base class the same five wrappers as a list, so a source added above belongs here
    // too.
    audioWrappers = {idleAudio, accelerationAudio, caterpillarAudio, reverseAudio, turretAudio};
    // Set last, so that whoever sees the flag true finds all five wrappers assigned.
    isAudioSourcesSet = true;
}

void SoundControllerTankVM::OnEngineStateChanged(EventInfo_II& info) {
    if (!IsOwnMain(info.int1))
        return;
    // Stored even before the sources exist, since the turning overload reads it later to tell
    // whether the tank stands, brakes or drives.
    currentEngineState = static_cast<EngineState>(info.int2);
    SwitchEngineSound(currentEngineState);
}

void SoundControllerTankVM::OnVehicleRotationStateChanged(EventInfo_II& info) {
    if (!IsOwnMain(info.int1))
        return;
    // The enum type of the stored value picks the overload, so the cast here also decides which
    // switch runs.
    currentRotationState = static_cast<VehicleRotationState>(info.int2);
    SwitchEngineSound(currentRotationState);
}

// Play alone might carry on with a running clip; stopping first makes it begin at time 0 again.
// The wrapper must not be empty.
void SoundControllerTankVM::Restart(const Wrapper& wrapper) {
    if (wrapper->IsPlaying())
        wrapper->Stop();
    wrapper->Play();
}

void SoundControllerTankVM::SwitchEngineSound(EngineState state) {
    // A state change can come before the tank joined; then there is nothing to switch.
    if (!isAudioSourcesSet)
        return;
    switch (state) {
        case EngineState::Idle:
        case EngineState::ForwardBrake:
        case EngineState::BackwardBrake:
            // Tracks keep sounding while the tank still turns on the spot. The turning overload
            // fades them once the turning ends with the engine idle.
            if (currentRotationState == VehicleRotationState::Idle) {
                FadeOutWhenSounding(caterpillarAudio);
                FadeOutWhenSounding(reverseAudio);
            }
            if (IsSounding(accelerationAudio))
                accelerationAudio->Stop();
            // A brake state is often followed by Idle, and both land here; the check keeps the
            // second from starting the loop over.
            if (!idleAudio->IsPlaying())
                idleAudio->Play();
            break;
        case EngineState::ForwardAcceleration:
            if (IsSounding(idleAudio))
                idleAudio->Stop();
            // Forward and backward acceleration mirror each other: each fades the track sound of
            // the opposite direction and leaves its own alone.
            FadeOutWhenSounding(reverseAudio);
            Restart(accelerationAudio);
            break;
        case EngineState::BackwardAcceleration:
            if (IsSounding(idleAudio))
                idleAudio->Stop();
            FadeOutWhenSounding(caterpillarAudio);
            Restart(accelerationAudio);
            break;
        case EngineState::Movement:
            // The tank may move again while its tracks are still fading out or after they fell
            // silent, hence one call for each case.
            ResumeWhenStopping(caterpillarAudio);
            FadeInWhenSilent(caterpillarAudio);
            break;
        case EngineState::ReverseMovement:
            ResumeWhenStopping(reverseAudio);
            FadeInWhenSilent(reverseAudio);
            break;
        default:
            break;
    }
}

// The counterpart for turning. It touches the track and reverse sources alone, and leaves them as
// they are while the engine state is an accelerating or moving one, because then the engine
// overload has chosen between them.
void SoundControllerTankVM::SwitchEngineSound(VehicleRotationState state) {
    if (!isAudioSourcesSet)
        return;
    switch (state) {
        case VehicleRotationState::Idle:
            // Braking is left out: when the engine later reports Idle, the other overload sees the
            // turning at Idle and does the fade.
            if (currentEngineState == EngineState::Idle) {
                FadeOutWhenSounding(caterpillarAudio);
                FadeOutWhenSounding(reverseAudio);
            }
            break;
        case VehicleRotationState::Left:
        case VehicleRotationState::Right:
            if (currentEngineState == EngineState::Idle || currentEngineState == EngineState::ForwardBrake ||
                currentEngineState == EngineState::BackwardBrake) {
                ResumeWhenStopping(caterpillarAudio);
                // Reverse is merely picked up again if caught fading; from silence, turning on the
                // spot brings in the tracks.
                ResumeWhenStopping(reverseAudio);
                FadeInWhenSilent(caterpillarAudio);
            }
            break;
        default:
            break;
    }
}

// Here int1 is a shell type and not a player id, so there is no own-tank check: each tank's
// controller that receives the event plays the clip at its own position.
void SoundControllerTankVM::OnWeaponReloaded(EventInfo_I& info) {
    const TankControllerVM* tank = tankController.get();
    if (tank == nullptr || info.int1 != static_cast<int>(GunShellInfo::ShellType::Usual))
        return;
    AudioDispatcher::PlayClipAtPosition(tank->reloadingSound.get(), transform()->position(), RELOADING_VOLUME,
                                        nullptr);
}

void SoundControllerTankVM::OnStartTurretRotation(EventInfo_I& info) {
    // The wrapper is empty until the own tank joined, so an earlier turret event ends here.
    if (!IsOwnMain(info.int1) || !turretAudio)
        return;
    // A repeated start event must not restart the running loop.
    if (!turretAudio->IsPlaying())
        turretAudio->Play();
}

void SoundControllerTankVM::OnStopTurretRotation(EventInfo_I& info) {
    if (!IsOwnMain(info.int1) || !turretAudio)
        return;
    if (turretAudio->IsPlaying())
        turretAudio->Stop();
}

// The first number is the player who was killed, so the own tank's kills of others leave its
// sounds running.
void SoundControllerTankVM::OnTankKilled(EventInfo_III& info) {
    if (IsOwnMain(info.int1))
        StopAllPlaying();
}

void SoundControllerTankVM::OnVolumeEvent(EventInfo_SimpleEvent&) {
    const TankControllerVM* tank = tankController.get();
    // Other tanks hold no wrappers, so there is nothing to refresh for them.
    if (tank != nullptr && tank->IsMain())
        UpdateVolumes();
}
