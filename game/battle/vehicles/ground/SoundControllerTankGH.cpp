/*
 * Turns a tank's state and battle events into sound. Each frame Update works out a target pitch
 * from speed and throttle, moves the engine's pitch towards it by a limited step and then looks
 * for a finished super weapon reload. The turret sound is created when the tank joins the battle,
 * and turret, kill and respawn events start or stop it and the engine. Most events go to every
 * subscribed controller, so the handlers first check whether the event concerns their own tank.
 */
#include "game/battle/vehicles/ground/SoundControllerTankGH.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/EngineSound.h"
#include "game/battle/vehicles/ground/TankControllerGH.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/ConsumableInfo.h"

ENGINE_REGISTER_COMPONENT(SoundControllerTankGH, "SoundControllerTankGH");

namespace {

// With no throttle, the pitch before scaling runs in a straight line from the first of these at a
// standstill to the second at top speed.
constexpr float LOW_SPEED_PITCH = 0.4F;
constexpr float HIGH_SPEED_PITCH = 1.4F;
constexpr float IDLE_PITCH_RATIO = 1.35F;

}  // namespace

// Both components are looked up on the same object, and either may be absent; the users of these
// references check for that. Each subscription made here has its counterpart in OnDestroy, so an
// event added to one must be added to the other.
void SoundControllerTankGH::Awake() {
    tankController = GetComponent<TankControllerGH>();
    engine = GetComponent<EngineSound>();
    Dispatcher::Subscribe<EventId::TankJoinedBattle, &SoundControllerTankGH::OnTankJoinedBattle>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::WeaponReloaded, &SoundControllerTankGH::OnWeaponReloaded>(this,
                                                                                             EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::StartTurretRotation, &SoundControllerTankGH::OnStartTurretRotation>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::StopTurretRotation, &SoundControllerTankGH::OnStopTurretRotation>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankKilled, &SoundControllerTankGH::OnTankKilled>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankRespawned, &SoundControllerTankGH::OnTankRespawned>(this,
                                                                                           EVENT_PRIORITY);
    // The three settings and volume events share one handler, yet each needs its own subscription.
    Dispatcher::Subscribe<EventId::SettingsSubmited, &SoundControllerTankGH::OnVolumeEvent>(this,
                                                                                            EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleSettingsSubmited, &SoundControllerTankGH::OnVolumeEvent>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::SoundVolumeChanged, &SoundControllerTankGH::OnVolumeEvent>(this,
                                                                                              EVENT_PRIORITY);
}

void SoundControllerTankGH::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &SoundControllerTankGH::OnTankJoinedBattle>(this);
    Dispatcher::Unsubscribe<EventId::WeaponReloaded, &SoundControllerTankGH::OnWeaponReloaded>(this);
    Dispatcher::Unsubscribe<EventId::StartTurretRotation, &SoundControllerTankGH::OnStartTurretRotation>(
        this);
    Dispatcher::Unsubscribe<EventId::StopTurretRotation, &SoundControllerTankGH::OnStopTurretRotation>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &SoundControllerTankGH::OnTankKilled>(this);
    Dispatcher::Unsubscribe<EventId::TankRespawned, &SoundControllerTankGH::OnTankRespawned>(this);
    Dispatcher::Unsubscribe<EventId::SettingsSubmited, &SoundControllerTankGH::OnVolumeEvent>(this);
    Dispatcher::Unsubscribe<EventId::BattleSettingsSubmited, &SoundControllerTankGH::OnVolumeEvent>(this);
    Dispatcher::Unsubscribe<EventId::SoundVolumeChanged, &SoundControllerTankGH::OnVolumeEvent>(this);
}

void SoundControllerTankGH::Fields(engine::FieldVisitor& f) {
    f("enginePitch", enginePitch);
    f("idlePitch", idlePitch);
    f("fullAccelPitch", fullAccelPitch);
    f("fullReversePitch", fullReversePitch);
    f("rateOfPitchChange", rateOfPitchChange);
}

// Needs a live tankController, which Update checks first. At half speed without throttle the
// result is 0.7 * (0.4 + 1.0 * 0.5) * 1.35 = 0.8505 with the default idlePitch. With throttle it
// is the curve at 0.5 times 1.4 forwards or 1.2 in reverse.
float SoundControllerTankGH::TargetPitch() {
    TankControllerGH& tank = *tankController;
    const float maxSpeed = tank.MaxSpeed();
    // A tank without a top speed yet stands still as far as its engine is concerned.
    carSpeedQ = maxSpeed > 0 ? std::abs(tank.speedKmH / maxSpeed) : 0.0F;
    verticalInput = tank.YAxisControl();
    tempEngineAudioPitch =
        LOW_SPEED_PITCH + (HIGH_SPEED_PITCH - LOW_SPEED_PITCH) * std::clamp(carSpeedQ, 0.0F, 1.0F);
    // The curve gets the ratio unclamped, so above top speed it is evaluated past 1, while the
    // straight line above stops there. The ratio has no sign: driving backwards sounds as fast as
    // driving forwards.
    const float curve = enginePitch.Evaluate(carSpeedQ);
    // Only the throttle's sign matters here, so 0.1 and 1 give the same pitch.
    if (verticalInput > 0)
        return curve * fullAccelPitch;
    if (verticalInput < 0)
        return curve * fullReversePitch;
    return idlePitch * tempEngineAudioPitch * IDLE_PITCH_RATIO;
}

void SoundControllerTankGH::Update() {
    EngineSound* layers = engine.get();
    if (tankController.get() == nullptr || layers == nullptr)
        return;
    const float target = TargetPitch();
    const float pitch = layers->Pitch();
    // The step is per frame and not scaled by time. With a rate of 0.12, going from 1.0 to 1.68
    // takes six frames, the last one shorter so that it lands on the target. The rate must not be
    // negative, because std::clamp needs its lower bound no higher than its upper.
    layers->SetPitch(pitch + std::clamp(target - pitch, -rateOfPitchChange, rateOfPitchChange));
    PlaySuperWeaponReload();
}

// Called every frame, so a single sound per reload depends on Reloaded() not staying true from
// frame to frame. Tanks that are not the main one leave before their weapon is asked.
void SoundControllerTankGH::PlaySuperWeaponReload() {
    TankControllerGH& tank = *tankController;
    if (!tank.IsMain())
        return;
    BattleConsumable* superWeapon = tank.SuperWeaponBC();
    const ConsumableInfo* info = tank.SuperWeaponInfo();
    if (superWeapon == nullptr || !superWeapon->Reloaded() || info == nullptr)
        return;
    engine::AudioClip* clip = nullptr;
    switch (info->SuperWeaponType()) {
        case SuperWeaponType::MachineGun:
            clip = tank.machinegunReloadingSound.get();
            break;
        case SuperWeaponType::AGS:
            clip = tank.agsReloadingSound.get();
            break;
        case SuperWeaponType::ATGW:
            clip = tank.atgwReloadingSound.get();
            break;
        default:
            break;
    }
    AudioDispatcher::PlayClipAtPosition(clip, transform()->position(), RELOADING_SUPERWEAPON_VOLUME, nullptr);
}

// "Own" means the tank this component sits on, not the local player's. A true result also proves
// that tankController is set, so callers may dereference it afterwards.
bool SoundControllerTankGH::IsOwn(int playerId) const {
    const TankControllerGH* tank = tankController.get();
    return tank != nullptr && tank->PlayerId() == playerId;
}

void SoundControllerTankGH::OnTankJoinedBattle(EventInfo_I& info) {
    if (!IsOwn(info.int1))
        return;
    // Until this runs turretAudio is null, which is why the turret and kill handlers test it.
    turretAudio = SetAudioSource(tankController->turretRotationSound.get(), true, TURRET_VOLUME);
    audioWrappers = {turretAudio};
}

void SoundControllerTankGH::OnWeaponReloaded(EventInfo_I& info) {
    const TankControllerGH* tank = tankController.get();
    // For this event int1 holds a shell type and not a player number, so IsOwn doesn't apply.
    if (tank == nullptr || info.int1 != static_cast<int>(GunShellInfo::ShellType::Usual))
        return;
    AudioDispatcher::PlayClipAtPosition(tank->reloadingSound.get(), transform()->position(), RELOADING_VOLUME,
                                        nullptr);
}

void SoundControllerTankGH::OnStartTurretRotation(EventInfo_I& info) {
    // The IsPlaying check keeps a repeated start event from restarting a sound that is already
    // running.
    if (IsOwn(info.int1) && turretAudio && !turretAudio->IsPlaying())
        turretAudio->Play();
}

void SoundControllerTankGH::OnStopTurretRotation(EventInfo_I& info) {
    if (IsOwn(info.int1) && turretAudio && turretAudio->IsPlaying())
        turretAudio->Stop();
}

void SoundControllerTankGH::OnTankKilled(EventInfo_III& info) {
    // A kill that arrives before the tank has joined is ignored altogether, so it doesn't stop the
    // engine either.
    if (!turretAudio || !IsOwn(info.int1))
        return;
    StopAllPlaying();
    if (EngineSound* layers = engine.get())
        layers->Stop();
}

void SoundControllerTankGH::OnTankRespawned(EventInfo_I& info) {
    if (!IsOwn(info.int1))
        return;
    // Only the engine comes back; the turret stays silent until the next StartTurretRotation.
    if (EngineSound* layers = engine.get())
        layers->Play();
}

void SoundControllerTankGH::OnVolumeEvent(EventInfo_SimpleEvent&) {
    const TankControllerGH* tank = tankController.get();
    if (tank != nullptr && tank->IsMain())
        UpdateVolumes();
}
