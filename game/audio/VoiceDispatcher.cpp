/*
 * Listens on the event bus and turns what it hears into voice keys for VoiceManager::Play. Awake
 * and OnDestroy run one subscription list in its two directions; in between, a handler checks whom
 * the event concerns, picks a key and passes it on with the volume setting. Whether the line then
 * sounds (cooldown, priority, language) is decided in VoiceManager, so a handler may ask for a
 * line that is not heard. Kills also have to pass the isKillTold hook together with the event's
 * sender, and usual hits pass through lastShotId, the state that carries over from one hit to the
 * next.
 */
#include "game/audio/VoiceDispatcher.h"

#include <array>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/audio/VoiceManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(VoiceDispatcher, "VoiceDispatcher");

namespace {

constexpr int EVENT_PRIORITY = 3;
// Commands 0 to 5 are voiced. The count has to match the run of chat keys that starts at
// ChatMyAttack, because the key is computed by adding the command to it.
constexpr int32_t CHAT_COMMANDS = 6;
// The tank, animal-battle and space-ship titles, whose players hear their own vehicle's end.
constexpr Game OWN_DEATH_TITLES = static_cast<Game>(4503);

// Types 7 and 9 are left out on purpose of silence: BonusKey finds no entry for them and the
// pickup makes no sound.
constexpr std::array<std::pair<int32_t, VoiceEventKey>, 7> BONUS_KEYS{{
    {2, VoiceEventKey::PickedUpBonusSilver},
    {3, VoiceEventKey::PickedUpBonusGold},
    {4, VoiceEventKey::PickedUpBonusExperience},
    {5, VoiceEventKey::PickedUpBonusFuel},
    {6, VoiceEventKey::PickedUpBonusROF},
    {8, VoiceEventKey::PickedUpBonusDamage},
    {10, VoiceEventKey::PickedUpBonusArmor},
}};

// The setting is read at the moment of the call, so a changed volume applies from the next line
// on.
void Say(VoiceEventKey key) {
    VoiceManager::Play(key, Settings::SoundVolume());
}

bool IsMe(int32_t playerId) {
    return playerId == VoiceDispatcher::myPlayerId();
}

// A peer may not make the player hear a kill that the battle does not count.
bool IsKillTold(const char* event, int32_t victimId, int32_t attackerId) {
    const int sender = Dispatcher::Sender();
    if (VoiceDispatcher::isKillTold(victimId, attackerId, sender))
        return true;
    // Both callers ask only after finding that the kill would be voiced, so this warning does not
    // appear for kills between other players.
    engine::Debug::LogWarning(core::Format(
        "[VoiceDispatcher] Dropped {0} of vehicle {1} from actor {2}, which the battle does not take.", event,
        victimId, sender));
    return false;
}

// A payload item that is a 32-bit integer; none for a missing item or one of another type.
std::optional<int32_t> IntItem(const EventInfo_U& info, size_t index) {
    // The size test must come first: a short or empty payload then yields none instead of an
    // access past the end.
    if (index >= info.objects.size() || !info.objects[index].IsInt())
        return std::nullopt;
    return info.objects[index].AsInt();
}

}  // namespace

std::optional<VoiceEventKey> VoiceDispatcher::BonusKey(int32_t bonusType) {
    for (const auto& [type, key] : BONUS_KEYS)
        if (type == bonusType)
            return key;
    return std::nullopt;
}

bool VoiceDispatcher::CorrectHits(int32_t attackerId, int32_t victimId, int32_t shotId) {
    // Returning here leaves lastShotId untouched, so in other titles repeated hits of one shot are
    // all praised.
    if (!GameData::IsGame(Game::DeepReign))
        return false;
    return lastShotId.IsRepeat(attackerId, victimId, shotId);
}

void VoiceDispatcher::Awake() {
    Subscriptions(true);
    m_isInitialized = true;
}

void VoiceDispatcher::OnDestroy() {
    Subscriptions(false);
    m_isInitialized = false;
}

void VoiceDispatcher::Subscriptions(bool subscribe) {
    // The event id and the handler are template arguments of Subscribe and Unsubscribe, hence a
    // templated lambda and the explicit operator() calls. Keeping one list for both directions
    // means that a handler added here is also removed on destruction.
    const auto each = [ this, subscribe ]<EventId id, auto Method>() {
        if (subscribe)
            Dispatcher::Subscribe<id, Method>(this, EVENT_PRIORITY);
        else
            Dispatcher::Unsubscribe<id, Method>(this);
    };
    using V = VoiceDispatcher;
    each.template operator()<EventId::SACLOSLaunchRequired, &V::OnSACLOSLaunchRequired>();
    each.template operator()<EventId::SACLOSAimed, &V::OnSACLOSAimed>();
    each.template operator()<EventId::MissileThreat, &V::OnMissileThreat>();
    each.template operator()<EventId::FlareLaunchRequired, &V::OnFlareLaunchRequired>();
    each.template operator()<EventId::VehicleCrashing, &V::OnVehicleCrashing>();
    each.template operator()<EventId::ShellHit, &V::OnShellHit>();
    each.template operator()<EventId::TankTakeDamageNeedVoice, &V::OnTankTakeDamageNeedVoice>();
    each.template operator()<EventId::HelicopterKilled, &V::OnHelicopterKilled>();
    each.template operator()<EventId::ItemTaken, &V::OnItemTaken>();
    each.template operator()<EventId::TankOutOfTime, &V::OnTankOutOfTime>();
    each.template operator()<EventId::VoiceRequired, &V::OnVoiceRequired>();
    each.template operator()<EventId::ModuleReceived, &V::OnModuleReceived>();
    each.template operator()<EventId::VehicleInstalled, &V::OnVehicleInstalled>();
    each.template operator()<EventId::GameUpdateRequired, &V::OnGameUpdateRequired>();
    each.template operator()<EventId::QuestCompleted, &V::OnQuestCompleted>();
    each.template operator()<EventId::TargetAimed, &V::OnTargetAimed>();
    each.template operator()<EventId::TankDamageApplied, &V::OnTankDamageApplied>();
    each.template operator()<EventId::WeaponOverheated, &V::OnWeaponOverheated>();
    each.template operator()<EventId::TankKilled, &V::OnTankKilled>();
    each.template operator()<EventId::PatternExpired, &V::OnPatternExpired>();
    each.template operator()<EventId::DecalExpired, &V::OnDecalExpired>();
    each.template operator()<EventId::TankShotMissed, &V::OnTankShotMissed>();
    // This test runs again when unsubscribing and must give the same answer as in Awake, or the
    // chat handler would stay subscribed after the component is gone.
    if (!GameData::IsGame(Game::BeastQuarrels))
        each.template operator()<EventId::BattleChatCommand, &V::OnBattleChatCommand>();
}

void VoiceDispatcher::OnSACLOSLaunchRequired(EventInfo_B& info) {
    if (info.bool1)
        Say(VoiceEventKey::SACLOSLaunchRequired);
}

void VoiceDispatcher::OnSACLOSAimed(EventInfo_IB& info) {
    if (info.bool1 && IsMe(info.int1))
        Say(VoiceEventKey::SACLOSLaunchRequired);
}

void VoiceDispatcher::OnMissileThreat(EventInfo_B& info) {
    if (info.bool1)
        Say(VoiceEventKey::MissileThreat);
}

// Played at twice the volume setting: a setting of 0.5 passes 1.0.
void VoiceDispatcher::OnFlareLaunchRequired(EventInfo_B& info) {
    if (info.bool1)
        VoiceManager::Play(VoiceEventKey::FlareLaunchRequired, 2.0F * Settings::SoundVolume());
}

void VoiceDispatcher::OnVehicleCrashing(EventInfo_I& info) {
    if (IsMe(info.int1))
        Say(VoiceEventKey::Crashing);
}

void VoiceDispatcher::OnShellHit(EventInfo_U& info) {
    if (const std::optional<int32_t> victim = IntItem(info, 0); victim && IsMe(*victim))
        Say(VoiceEventKey::ShellHit);
}

// The event carries no player id, so there is nothing to compare and the line is asked for each
// time.
void VoiceDispatcher::OnTankTakeDamageNeedVoice(EventInfo_SimpleEvent&) {
    Say(VoiceEventKey::ShellHit);
}

// int1 is the victim and int2 the attacker.
void VoiceDispatcher::OnHelicopterKilled(EventInfo_IIV& info) {
    if (IsMe(info.int2) && IsKillTold("HelicopterKilled", info.int1, info.int2))
        Say(VoiceEventKey::EnemyKilled);
}

// int1 is the bonus type and int3 the player who took it.
void VoiceDispatcher::OnItemTaken(EventInfo_IIII& info) {
    if (!IsMe(info.int3))
        return;
    if (const std::optional<VoiceEventKey> key = BonusKey(info.int1))
        Say(*key);
}

void VoiceDispatcher::OnTankOutOfTime(EventInfo_I& info) {
    if (IsMe(info.int1))
        Say(VoiceEventKey::BattleEndTimeouted);
}

// The number is cast without a range check. A key that has no clip, such as 500, ends silently in
// VoiceManager::Find.
void VoiceDispatcher::OnVoiceRequired(EventInfo_I& info) {
    Say(static_cast<VoiceEventKey>(info.int1));
}

void VoiceDispatcher::OnModuleReceived(EventInfo_U&) {
    Say(VoiceEventKey::ModuleDelivered);
}

void VoiceDispatcher::OnVehicleInstalled(EventInfo_I&) {
    Say(VoiceEventKey::VehicleInstall);
}

void VoiceDispatcher::OnGameUpdateRequired(EventInfo_SimpleEvent&) {
    Say(VoiceEventKey::UpdateGameRequired);
}

void VoiceDispatcher::OnQuestCompleted(EventInfo_I&) {
    Say(VoiceEventKey::QuestCompleted);
}

void VoiceDispatcher::OnTargetAimed(EventInfo_IIB& info) {
    if (GameData::IsGame(Game::CloudDuelist) || !IsMe(info.int1) || !info.bool1 || !isMyGunReady())
        return;
    Say(VoiceEventKey::ShotRequired);
}

// Items used: 0 victim, 2 attacker, 3 shell type, 5 shot id. The shot id is read later because
// hits of other shell types are voiced without one.
void VoiceDispatcher::OnTankDamageApplied(EventInfo_U& info) {
    const std::optional<int32_t> victim = IntItem(info, 0);
    const std::optional<int32_t> attacker = IntItem(info, 2);
    const std::optional<int32_t> shellType = IntItem(info, 3);
    if (!victim || !attacker || !shellType || !IsMe(*attacker))
        return;
    // Only usual shells reach the filter. If shot 5 hits ship 8 and then ship 9, the first hit is
    // praised and the second returns here.
    if (*shellType == SHELL_USUAL) {
        // A usual hit without its shot id (a drain) cannot be told from a repeat: silent.
        const std::optional<int32_t> shotId = IntItem(info, 5);
        if (!shotId || CorrectHits(*attacker, *victim, *shotId))
            return;
    }
    Say(*shellType == SHELL_MACHINE_GUN ? VoiceEventKey::GoodShotMachineGun : VoiceEventKey::GoodShot);
}

void VoiceDispatcher::OnWeaponOverheated(EventInfo_I&) {
    Say(VoiceEventKey::WeaponOverheated);
}

void VoiceDispatcher::OnTankKilled(EventInfo_III& info) {
    // int1 is the victim and int2 the attacker. The two flags cannot both be true: for player 7,
    // the pair (7, 8) is an own death, (8, 7) an own kill, and (7, 7) counts as a death but not as
    // a kill.
    const bool ownDeath = IsMe(info.int1) && GameData::IsGame(OWN_DEATH_TITLES);
    const bool ownKill = info.int1 != info.int2 && IsMe(info.int2);
    // The sender is judged last, so a kill that would be silent anyway neither asks the hook nor
    // logs a warning.
    if ((!ownDeath && !ownKill) || !IsKillTold("TankKilled", info.int1, info.int2))
        return;
    if (ownDeath)
        Say(VoiceEventKey::MyTankDestroyed);
    if (ownKill)
        Say(VoiceEventKey::EnemyKilled);
}

void VoiceDispatcher::OnPatternExpired(EventInfo_I&) {
    Say(VoiceEventKey::PatternConsumed);
}

void VoiceDispatcher::OnDecalExpired(EventInfo_II&) {
    Say(VoiceEventKey::DecalConsumed);
}

// int1 is the shooter and int2 the shell type.
void VoiceDispatcher::OnTankShotMissed(EventInfo_II& info) {
    if (!IsMe(info.int1))
        return;
    Say(info.int2 == SHELL_MACHINE_GUN ? VoiceEventKey::MissedShotMachineGun : VoiceEventKey::MissedShot);
}

void VoiceDispatcher::OnBattleChatCommand(EventInfo_U& info) {
    const std::optional<int32_t> sender = IntItem(info, 0);
    const std::optional<int32_t> command = IntItem(info, 1);
    // Killing and unknown commands have no line.
    if (!sender || !command || *command < 0 || *command >= CHAT_COMMANDS)
        return;
    // The room names who sent it; the id in the payload alone does not make it the player's own.
    const bool own = IsMe(*sender) && Dispatcher::IsThisClient(Dispatcher::Sender());
    // Relies on the chat keys following ChatMyAttack without gaps, in command order: command 0 is
    // ChatMyAttack itself and command 5 is ChatMyThanks. The range check above keeps the sum
    // inside that run.
    const auto key = static_cast<VoiceEventKey>(static_cast<int32_t>(VoiceEventKey::ChatMyAttack) + *command);
    // At a setting of 0.5 the player's own command passes 0.5, anyone else's 0.375.
    VoiceManager::Play(key, Settings::SoundVolume() * (own ? 1.0F : OTHERS_CHAT_VOLUME_RATIO));
}
