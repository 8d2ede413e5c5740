/*
 * Tracks the guided missiles flying at a helicopter and turns them into the local player's warning
 * sound and flare prompt; it also sets up the weapon sounds and shows damage as crashing, fire and
 * smoke. Shell state events fill and empty the threats map, and its change between empty and not
 * empty sends MissileThreat, whose handler here starts or stops the warning. Launched flares and
 * ClearThreats empty the map at once.
 */
#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/ui/Settings.h"

namespace {

using ShellType = GunShellInfo::ShellType;

constexpr float SOUND_MAX_DISTANCE = 65;
constexpr float THREAT_VOLUME_RATIO = 0.25F;

bool IsGuidedMissile(int shellType) {
    return shellType == static_cast<int>(ShellType::Missile_ATGW) ||
           shellType == static_cast<int>(ShellType::Missile_SACLOS);
}

void SendFlareLaunchRequired(bool required) {
    EventInfo_B info(required);
    Dispatcher::Send<EventId::FlareLaunchRequired>(info);
}

void SendMissileThreat(bool threat) {
    EventInfo_B info(threat);
    Dispatcher::Send<EventId::MissileThreat>(info);
}

// A looping, non-positional source of the clip: the one already made, else a new one on the object.
engine::AudioSource* LoopingSource(engine::GameObject& object, engine::Ref<engine::AudioSource>& field,
                                   engine::AudioClip* clip) {
    engine::AudioSource* source = field.get();
    if (source == nullptr) {
        source = object.AddComponent<engine::AudioSource>();
        field = source;
    }
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetRolloffMode(engine::AudioRolloffMode::Linear);
    source->SetSpatialBlend(0);
    source->SetMaxDistance(SOUND_MAX_DISTANCE);
    source->SetDopplerLevel(0);
    return source;
}

}  // namespace

// Copies run by other clients get no sources here and a bot gets no shooting loop, so code that
// uses either source must test it for null first.
void HelicopterController::InitWeaponSounds() {
    if (!IsMine())
        return;
    LoopingSource(*gameObject(), rocketThreatAudio, rocketThreatSound.get());
    if (!IsBot())
        LoopingSource(*gameObject(), shootingAudio, shootingSound.get());
    SetWeaponSoundVolumes();
}

void HelicopterController::SetWeaponSoundVolumes() {
    const float volume = Settings::SoundVolume();
    if (engine::AudioSource* shooting = shootingAudio.get())
        shooting->SetVolume(volume);
    // The warning plays at a quarter of the sound setting: 0.8 gives 0.2.
    if (engine::AudioSource* threat = rocketThreatAudio.get())
        threat->SetVolume(volume * THREAT_VOLUME_RATIO);
}

void HelicopterController::OnSoundVolumeChanged(EventInfo_SimpleEvent& /*info*/) {
    SetWeaponSoundVolumes();
}

void HelicopterController::OnAvailabilityApplied() {
    engine::AudioSource* shooting = shootingAudio.get();
    // The clip loops, so without this it would go on after the helicopter has become unavailable.
    if (!IsAvailable() && shooting != nullptr && shooting->isPlaying())
        shooting->Stop();
}

// Here int1 is the missile's victim, int2 its shooter, int3 the shell type and int4 the missile's
// id; bool1 is true while the missile threatens and false once it no longer does.
void HelicopterController::OnShellStateChanged(EventInfo_BIIII& info) {
    // The threat is to this helicopter itself: a bot's copy on the master's client is not the master's.
    if (!IsGuidedMissile(info.int3) || !data || info.int1 != PlayerId())
        return;
    const int sender = Dispatcher::Sender();
    if (!FromThisClient(sender) && !ShellHitDispatcher::RunsAttacker(sender, info.int2)) {
        engine::Debug::LogWarning(
            core::Format("The state of missile {0} on helicopter {1} told by actor {2}, which "
                         "does not run its shooter {3}, is ignored.",
                         info.int4, PlayerId(), sender, info.int2));
        return;
    }
    const bool mine = info.int1 == BattleRegistry::MyPlayerId();
    // A repeated start for a known missile changes nothing, and an end for an unknown one is
    // dropped below, so duplicates send no second notice.
    if (threats.contains(info.int4)) {
        if (info.bool1)
            return;
        threats.erase(info.int4);
        // Notices go out on the first and last missile alone. With missiles 11 and 12 in the air,
        // the end of 11 leaves the alarm on and the end of 12 clears it.
        if (mine && threats.empty()) {
            SendFlareLaunchRequired(false);
            SendMissileThreat(false);
        }
        return;
    }
    if (!info.bool1)
        return;
    threats[info.int4] = info.int2;
    if (mine && threats.size() == 1) {
        SendMissileThreat(true);
        // The flare prompt is decided when the first missile appears, and it is not raised while
        // every flare slot is empty or reloading.
        if (IsAnyFlareReady())
            SendFlareLaunchRequired(true);
    }
}

void HelicopterController::OnMissileThreat(EventInfo_B& info) {
    // The notice is of the local player's helicopter: a bot this client runs keeps quiet.
    if (!IsMain())
        return;
    engine::AudioSource* warning = rocketThreatAudio.get();
    if (warning == nullptr)
        return;
    // The isPlaying tests keep a repeated notice from restarting the clip.
    if (info.bool1 && !warning->isPlaying())
        warning->Play();
    else if (!info.bool1 && warning->isPlaying())
        warning->Stop();
}

void HelicopterController::OnFlareLaunched(EventInfo_SimpleEvent& /*info*/) {
    if (!IsMine())
        return;
    // No MissileThreat notice is sent from here, so the sound is stopped directly. Later end
    // messages for these missiles find no entry and are ignored.
    threats.clear();
    if (engine::AudioSource* warning = rocketThreatAudio.get(); warning != nullptr && warning->isPlaying())
        warning->Stop();
}

void HelicopterController::ClearThreats() {
    threats.clear();
    // Another helicopter's respawn says nothing of the missiles on the local player's.
    if (!IsMain())
        return;
    SendFlareLaunchRequired(false);
    SendMissileThreat(false);
}

void HelicopterController::OurVehicleTakeDamage(int attackerId) {
    if (!IsMine())
        return;
    // Hits taken during the fall do not replace the attacker recorded before it.
    if (!IsCrashing())
        lastAttackerId = attackerId;
    if (IsAvailable() && static_cast<float>(Armor()) <= MORTAL_ARMOR_RATIO * static_cast<float>(MaxArmor()) &&
        !IsCrashing())
        SetIsCrashing(true);
}

void HelicopterController::OnHelicopterHealthChanged(EventInfo_II& info) {
    if (!data || info.int1 != PlayerId())
        return;
    const int maxArmor = MaxArmor();
    // A maximum armor of zero counts as no health left, which also avoids a division by zero.
    const float ratio = maxArmor > 0 ? static_cast<float>(Armor()) / static_cast<float>(maxArmor) : 0.0F;
    ApplyDamageEffect(fireEffect.get(), FIRE_START_COLOR, FIRE_FINAL_COLOR, FIRE_START_HEALTH_RATIO_THRESHOLD,
                      ratio);
    ApplyDamageEffect(smokeEffect.get(), SMOKE_START_COLOR, SMOKE_FINAL_COLOR,
                      SMOKE_START_HEALTH_RATIO_THRESHOLD, ratio);
}

void HelicopterController::ApplyDamageEffect(engine::GameObject* effect, engine::Color from, engine::Color to,
                                             float threshold, float healthRatio) {
    if (effect == nullptr)
        return;
    // The colour moves towards its final value as health falls: at a ratio of 0.25 it is three
    // quarters of the way there.
    const engine::Color colour = engine::Color::Lerp(from, to, 1 - healthRatio);
    for (engine::ParticleSystem* system : effect->GetComponentsInChildren<engine::ParticleSystem>())
        system->SetStartColor(colour);
    // The effect is switched off again when health rises above the threshold or the helicopter
    // explodes, and it stays off below quality level 2.
    effect->SetActive(!IsExploded() && qualityLevel >= 2 && healthRatio <= threshold);
}
