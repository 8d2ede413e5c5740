/*
 * Collects the hits of this client's shells and sends them in batches to the clients that run the
 * victims. AccumulateDamage merges hits into a shared batch keyed by attacker, victim and shell
 * kind; the coroutine of the one primary instance calls SyncShellHits, which turns entries into
 * payloads, sends them and empties the batch. ReadShellHit is the receiving end and checks a
 * payload before giving out its values. The item order ties ToPayload and DecodeHit together:
 * change one and the other must follow.
 */
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(ShellHitDispatcher, "ShellHitDispatcher");

struct ShellHitDispatcher::State {
    // Attacker, victim and shell kind, each in the order first added.
    OrderedMap<std::int32_t, OrderedMap<std::int32_t, OrderedMap<GunShellInfo::ShellType, ShellHitInfo>>>
        shellHits;
};

namespace {

constexpr core::InstanceSlot<ShellHitDispatcher> instance{};

ShellHitDispatcher::State& state() {
    return engine::Live<ShellHitDispatcher::State>();
}

// Empty outside a room. SyncShellHits takes that as its sign to wait, RunsAttacker as a reason to
// refuse a bot's hit.
std::optional<int> MasterActor() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (client == nullptr || !client->InRoom())
        return std::nullopt;
    return client->MasterActorNumber();
}

// The index must be below the item count, which DecodeHit checks first; an item that is no int
// gives an empty result.
std::optional<std::int32_t> IntAt(const EventInfo_U& payload, std::size_t index) {
    const engine::rooms::Value& item = payload.objects[index];
    return item.IsInt() ? std::optional(item.AsInt()) : std::nullopt;
}

const VehicleController* VehicleOf(const BattleRegistry::VehicleRegistry* vehicles, std::int32_t id) {
    if (vehicles == nullptr)
        return nullptr;
    auto found = vehicles->find(id);
    return found == vehicles->end() ? nullptr : found->second.get();
}

bool Drop(std::string_view why) {
    engine::Debug::LogWarning(core::Format("[ShellHitDispatcher] Dropped a ShellHit: {0}.", why));
    return false;
}

}  // namespace

ShellHitDispatcher* ShellHitDispatcher::Instance() {
    return instance;
}

void ShellHitDispatcher::AccumulateDamage(std::int32_t victimId, std::int32_t attackerId, std::int32_t damage,
                                          engine::Vector3 position, GunShellInfo::ShellType shellType,
                                          std::int32_t shotId) {
    auto& byType =
        state().shellHits.try_emplace(attackerId).first->second.try_emplace(victimId).first->second;
    // A new entry already holds this hit, so the method returns before the sums below. Hits of 100
    // and then 150 leave Damage 250 and Hits 2, with the position and shot id of the second.
    auto [entry, added] = byType.try_emplace(shellType, ShellHitInfo{damage, 1, position, shotId});
    if (added)
        return;
    ShellHitInfo& info = entry->second;
    info.Damage += damage;
    info.Hits += 1;
    info.LastHitPosition = position;
    info.Id = shotId;
}

// Looks up without adding entries. The pointer leads into the batch, so it must not be kept past
// SyncShellHits or OnDestroy, which clear it.
const ShellHitDispatcher::ShellHitInfo* ShellHitDispatcher::Batched(std::int32_t attackerId,
                                                                    std::int32_t victimId,
                                                                    GunShellInfo::ShellType shellType) {
    const auto& hits = state().shellHits;
    auto attacker = hits.find(attackerId);
    if (attacker == hits.end())
        return nullptr;
    auto victim = attacker->second.find(victimId);
    if (victim == attacker->second.end())
        return nullptr;
    auto entry = victim->second.find(shellType);
    return entry == victim->second.end() ? nullptr : &entry->second;
}

void ShellHitDispatcher::SyncShellHits() {
    // Without a room the batch is kept and goes on growing until a later call finds one.
    if (!MasterActor())
        return;
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    for (const auto& [attackerId, victims] : state().shellHits) {
        for (const auto& [victimId, entries] : victims) {
            const VehicleController* victim = VehicleOf(vehicles, victimId);
            // A victim that is not registered gets nothing; its hits go with the clear below.
            if (victim == nullptr)
                continue;
            for (const auto& [shellType, info] : entries) {
                // Only Usual shells reach the shot filter; other kinds are sent without asking it.
                if (shellType == GunShellInfo::ShellType::Usual && CorrectHits(attackerId, victimId, info.Id))
                    continue;
                EventInfo_U payload = ToPayload(
                    {victimId, info.Damage, attackerId, shellType, info.Hits, info.LastHitPosition, info.Id});
                // A bot is no room actor that could be addressed, so its hits go to the master; a
                // player's vehicle id doubles as its actor number.
                if (victim->IsBot())
                    Dispatcher::Send<EventId::ShellHit>(payload, Dispatcher::EventTargetType::ToMaster);
                else
                    Dispatcher::Send<EventId::ShellHit>(payload, Dispatcher::EventTargetType::ToSpecific,
                                                        victimId);
            }
        }
    }
    // Cleared after the loops, not inside them, as they iterate over these maps; a batched hit is
    // thus sent at most once.
    state().shellHits.clear();
}

bool ShellHitDispatcher::CorrectHits(std::int32_t attackerId, std::int32_t victimId, std::int32_t shotId) {
    if (!GameData::IsGame(Game::DeepReign))
        return false;
    return lastShotId.IsRepeat(attackerId, victimId, shotId);
}

EventInfo_U ShellHitDispatcher::ToPayload(const ShellHit& hit) {
    return EventInfo_U(engine::rooms::Array{hit.victimId, hit.damage, hit.attackerId,
                                            static_cast<std::int32_t>(hit.shellType), hit.hits,
                                            BattleValues::FromVector3(hit.position), hit.shotId});
}

std::optional<ShellHitDispatcher::ShellHit> ShellHitDispatcher::DecodeHit(const EventInfo_U& payload) {
    // Also guards the indexing below. Six items mean no shot id and give -1; with seven, an id
    // that is no int rejects the whole record.
    if (payload.objects.size() != SHELL_HIT_ITEMS && payload.objects.size() != SHELL_HIT_ITEMS - 1)
        return std::nullopt;
    const auto victimId = IntAt(payload, 0);
    const auto damage = IntAt(payload, 1);
    const auto attackerId = IntAt(payload, 2);
    const auto shellType = IntAt(payload, 3);
    const auto hits = IntAt(payload, 4);
    const auto position = BattleValues::ToVector3(payload.objects[5]);
    const auto shotId = payload.objects.size() == SHELL_HIT_ITEMS ? IntAt(payload, 6) : std::optional(-1);
    if (!victimId || !damage || !attackerId || !shellType || !hits || !position || !shotId)
        return std::nullopt;
    // The cast accepts any int; whether it names a shell kind is checked in ReadShellHit, not
    // here.
    const auto type = static_cast<GunShellInfo::ShellType>(*shellType);
    return ShellHit{*victimId, *damage, *attackerId, type, *hits, *position, *shotId};
}

bool ShellHitDispatcher::RunsAttacker(int senderId, std::int32_t attackerId) {
    const std::optional<int> runner = BattleRegistry::IsBotId(attackerId) ? MasterActor() : attackerId;
    // With no master the runner is empty, and an empty optional equals no sender id, so the answer
    // is false.
    return senderId == runner;
}

std::optional<ShellHitDispatcher::ShellHit> ShellHitDispatcher::ReadShellHit(const EventInfo_U& payload,
                                                                             int senderId) {
    if (payload.objects.size() != SHELL_HIT_ITEMS) {
        Drop(core::Format("{0} items, {1} expected", payload.objects.size(), SHELL_HIT_ITEMS));
        return std::nullopt;
    }
    auto hit = DecodeHit(payload);
    if (!hit) {
        Drop("an item of another type");
        return std::nullopt;
    }
    // A hit of zero damage passes, a count of zero hits does not.
    if (hit->damage < 0 || hit->hits < 1) {
        Drop(core::Format("damage {0} in {1} hits", hit->damage, hit->hits));
        return std::nullopt;
    }
    if (engine::FindEnumName(hit->shellType).empty()) {
        Drop(core::Format("unknown shell type {0}", static_cast<std::int32_t>(hit->shellType)));
        return std::nullopt;
    }
    if (senderId != 0 && !RunsAttacker(senderId, hit->attackerId)) {
        Drop(core::Format("actor {0} does not run attacker {1}", senderId, hit->attackerId));
        return std::nullopt;
    }
    return hit;
}

void ShellHitDispatcher::Awake() {
    if (!instance.Take(this, core::SecondInstance::DestroysItself,
                       "There is more than one ShellHitDispatcher on scene. Last found deleted."))
        return;
    // Set only for the instance that took the slot: a second one neither starts a flush nor, when
    // destroyed, clears the first one's batch.
    isPrimary = true;
}

void ShellHitDispatcher::Start() {
    if (isPrimary)
        StartCoroutine(Flush(GameData::shellHitSyncInterval));
}

engine::Routine ShellHitDispatcher::Flush(float interval) {
    while (true) {
        SyncShellHits();
        co_yield engine::WaitForSeconds(interval);
    }
}

void ShellHitDispatcher::OnDestroy() {
    if (!isPrimary)
        return;
    // Hits left over from this battle must not land in the next one.
    state().shellHits.clear();
    // Frees the slot so that the next battle's dispatcher can take it.
    instance.Reset();
}
