/*
 * Runs one consumable of one vehicle: its reload clock, the conditions for using it, its effects
 * and the item it puts into the battle. `Use` is the way in: it checks, spends the stock, restarts
 * the clock, applies the effects and then spawns the item through a room event. Events for lasting
 * items stay in the room's cache, so their view ids are remembered here. When such an item is
 * reported destroyed, its id is forgotten and its event is taken out of the cache.
 */
#include "game/battle/vehicles/weapons/BattleConsumable.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/RoomViews.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/InstantiationDataConsumable.h"
#include "game/battle/base/BattleRoom.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"

using engine::rooms::Array;
using engine::rooms::EventCaching;
using engine::rooms::StringTable;
using engine::rooms::Value;

namespace {

constexpr std::uint8_t SPAWN_EVENT =
    static_cast<std::uint8_t>(BattleRegistry::BattleEvent::BattleItemSpawn);
// This title applies the effects of these two elsewhere.
constexpr int32_t NO_EFFECT_IDS[] = {11, 12};

float Now() {
    return engine::Time::time();
}

engine::rooms::RoomClient* Client() {
    return Dispatcher::RoomClient();
}

// Having no client counts as offline too, so code that has passed this check may use `Client()`
// without testing for null.
bool Offline() {
    const engine::rooms::RoomClient* client = Client();
    return client == nullptr || client->OfflineMode();
}

// Gives 0 when there are no room views. A room-owned id does not belong to the local player,
// unlike the other kind.
int NewViewId(bool roomOwned) {
    engine::rooms::RoomViews* views = engine::rooms::RoomViews::Current();
    if (views == nullptr)
        return 0;
    return roomOwned ? views->AllocateRoomViewId() : views->AllocateViewId();
}

}  // namespace

// Keeps a pointer to `info`, which must therefore outlive this object. The first wait lasts
// `firstDelay`; later ones last `reloadTime`, and `firstReload` tells which of the two is running.
BattleConsumable::BattleConsumable(VehicleController& user, const ConsumableInfo& info)
    : prefabName(info.prefabName), consumableInfo(&info), id(info.id), owner(&user), name(info.name) {
    readyTime = Now() + info.firstDelay;
    firstReload = true;
    if (GameData::IsGame(Game::BeastQuarrels))
        needRay = info.flightDistance > 0;
}

// The subscription holds a pointer to this object, so it must end with it, even if some cached
// items still exist.
BattleConsumable::~BattleConsumable() {
    SubscribeCachedDestroyed(false);
}

// Looks the id up without inserting it, so asking about an item the player does not have leaves
// the shared inventory unchanged.
int32_t BattleConsumable::Amount() const {
    const std::map<int, int>& inventory = BattleRegistry::BattleInventory();
    auto found = inventory.find(id);
    return found == inventory.end() ? 0 : found->second;
}

void BattleConsumable::SetAmount(int32_t value) {
    BattleRegistry::BattleInventory()[id] = value;
}

bool BattleConsumable::ReadyForUse() const {
    return Now() >= readyTime;
}

// The share of the current wait that has passed: with a reload of 20 s and 5 s left it is 1 - 5 /
// 20 = 0.75. A span of practically zero is answered with 0 before it can be divided by.
float BattleConsumable::ReloadProgress() const {
    const float span = firstReload ? consumableInfo->firstDelay : consumableInfo->reloadTime;
    if (std::fabs(span) < 0.000001F)
        return 0;
    return std::clamp(1 - (readyTime - Now()) / span, 0.0F, 1.0F);
}

// True only for the first call that finds the consumable ready. A call made during a reload arms
// it again, so it has to be polled regularly: a reload that no call falls into goes unreported.
// Asking also changes the state, so two callers would take the answer from each other.
bool BattleConsumable::Reloaded() {
    const bool ready = Now() >= readyTime;
    const bool answer = ready && !wasReadyBefore;
    wasReadyBefore = ready;
    return answer;
}

// Becomes negative once the consumable is ready.
float BattleConsumable::TimeLeftToReload() const {
    return readyTime - Now();
}

// Ends the wait at once rather than starting one; the new wait is started in `Use`.
void BattleConsumable::Reload() {
    readyTime = Now();
}

bool BattleConsumable::CheckOtherConditions(const VehicleController& user) const {
    if (consumableInfo->IsHealthKit())
        return user.Armor() != user.MaxArmor();
    return true;
}

// Bots need no stock. A super weapon needs an enemy target whatever its target type says, which is
// why it is tested before the switch. Only consumables without a target go through
// `CheckOtherConditions`, so a health kit of that type is refused at full armor.
bool BattleConsumable::CanBeUsed(const VehicleController& user) const {
    if (!BattleRoom::InRoom() || (!user.IsBot() && Amount() <= 0) || Now() < readyTime)
        return false;
    const VehicleController* target = user.Target();
    if (consumableInfo->isSuperWeapon || consumableInfo->targetType == ConsumableTargetType::Enemy)
        return target != nullptr && !VehicleController::AreFriends(&user, target);
    switch (consumableInfo->targetType) {
        case ConsumableTargetType::Friend:
            return target != nullptr && VehicleController::AreFriends(&user, target);
        case ConsumableTargetType::None:
            return CheckOtherConditions(user);
        default:
            return false;
    }
}

bool BattleConsumable::Use() {
    VehicleController* user = owner.get();
    if (user == nullptr || !CanBeUsed(*user) || !user->IsMine())
        return false;
    if (!user->IsBot()) {
        if (Http::BattleServer* reporter = Http::Manager::BattleServer())
            reporter->UseConsumable(id);
        // A super weapon must be in stock to be used, but its use does not lower the amount here.
        if (!consumableInfo->isSuperWeapon)
            SetAmount(Amount() - 1);
    }
    // From here on the consumable counts as reloading, so a further `Use` is refused until
    // `reloadTime` has passed.
    readyTime = Now() + consumableInfo->reloadTime;
    firstReload = false;
    ApplyEffects();
    // In these two titles a prefab that the shell pool knows is not spawned as a battle item; the
    // use is still announced below.
    const bool helicopterShell = GameData::IsGame(Game::RotorQuarrel | Game::HoverLance) &&
                                 ShellPoolManager::ContainsShell(prefabName);
    if (!prefabName.empty() && !helicopterShell)
        SpawnBattleItem(*user);
    if (user->PhotonView() != nullptr && user->IsMine()) {
        EventInfo_II used(user->PlayerId(), id);
        Dispatcher::Send<EventId::ConsumableUsed>(used, Dispatcher::EventTargetType::ToAll);
        if (user->IsMain())
            playConsumableSound(std::to_string(id));
    }
    return true;
}

void BattleConsumable::SpawnBattleItem(VehicleController& user) {
    const int teamId = user.data ? user.data->teamId : -1;
    std::shared_ptr<InstantiationDataConsumable> record;
    // The super weapon is tested first because its target type may be `Enemy` as well, and it
    // needs its own kind of record. Both weapon records carry the target and the aim point in the
    // target's space, or a zero vector without a target.
    if (consumableInfo->isSuperWeapon)
        record = InstantiationDataSuperWeapon::Create(
            user.PlayerId(), id, user.TargetId(),
            user.Target() ? user.AimPointLocalToTarget() : engine::Vector3(), teamId);
    else if (consumableInfo->targetType == ConsumableTargetType::Enemy)
        record = InstantiationDataConsumableWeapon::Create(
            user.PlayerId(), id, user.TargetId(),
            user.Target() ? user.AimPointLocalToTarget() : engine::Vector3(), teamId);
    else
        record = InstantiationDataConsumable::Create(user.PlayerId(), id, teamId);
    const bool isDrone = drones.contains(prefabName);
    bool isCached = cachableConsumables.contains(prefabName);
    // Only a bot's drone gets a room-owned id; a player's drone gets an id of the player's own.
    const int viewId = NewViewId(isDrone && user.IsBot());
    StringTable content;
    content.Set("prefabName", Value(prefabName));
    content.Set("position", BattleValues::FromVector3(
                                user.GetConsumableInstantiatePosition(prefabName, *consumableInfo)));
    content.Set("rotation", BattleValues::FromQuaternion(user.transform()->rotation()));
    content.Set("photonId", Value(static_cast<std::int32_t>(viewId)));
    content.Set("data", Value(record->GetObjectArray()));
    isCached = isCached || isDrone;
    // Done before the event goes out, so the id is already known if the item is reported destroyed
    // right away.
    PrepareToHandleConsumableDestroyed(isCached, viewId);
    // Without a room to send through, the same content is handed directly to the local listeners,
    // and nothing is cached.
    if (Offline()) {
        RoomEvents::CallEvent(SPAWN_EVENT, Value(std::move(content)), 0);
        return;
    }
    Client()->RaiseEvent(SPAWN_EVENT, Value(std::move(content)), GetRaiseEventOptions(isCached, isDrone));
}

// Picks how long the room remembers the event. A bot's drone goes into the global room cache, a
// player's drone and other cached items into the ordinary one, and anything else is not kept. The
// receivers include the sender, so the user's own client gets the spawn event too.
engine::rooms::RaiseEventOptions BattleConsumable::GetRaiseEventOptions(bool isCached, bool isDrone) const {
    engine::rooms::RaiseEventOptions options;
    options.Receivers = engine::rooms::ReceiverGroup::All;
    const VehicleController* user = owner.get();
    if (isDrone)
        options.CachingOption =
            user && user->IsBot() ? EventCaching::AddToRoomCacheGlobal : EventCaching::AddToRoomCache;
    else
        options.CachingOption = isCached ? EventCaching::AddToRoomCache : EventCaching::DoNotCache;
    return options;
}

void BattleConsumable::ApplyEffects() {
    const VehicleController* user = owner.get();
    if (user == nullptr || !consumableInfo->effects)
        return;
    if (GameData::IsGame(Game::DeepReign) && std::ranges::find(NO_EFFECT_IDS, id) != std::end(NO_EFFECT_IDS))
        return;
    // A drone's effects are the drone's own stats, not changes to its user.
    if (drones.contains(prefabName))
        return;
    for (const VehicleEffect& effect : *consumableInfo->effects) {
        // Without a target type the effect lands on the user directly. Otherwise it is only
        // requested, with a copy of the effect: a bot's request goes to the master, a player's to
        // that player.
        if (consumableInfo->targetType == ConsumableTargetType::None) {
            owner->ApplyEffect(effect);
            continue;
        }
        const VehicleController* target = user->Target();
        if (target == nullptr)
            continue;
        EventInfo_IE request(target->PlayerId(), std::make_shared<VehicleEffect>(effect));
        if (target->IsBot())
            Dispatcher::Send<EventId::TankEffectRequest>(request, Dispatcher::EventTargetType::ToMaster);
        else
            Dispatcher::Send<EventId::TankEffectRequest>(request, Dispatcher::EventTargetType::ToSpecific,
                                                         target->PlayerId());
    }
}

void BattleConsumable::PrepareToHandleConsumableDestroyed(bool isCached, int viewId) {
    if (!isCached)
        return;
    std::lock_guard lock(cachedLock);
    // An id that is already there is logged and kept once. The subscription exists only while the
    // set has entries: the first id switches it on, and removing the last one switches it off.
    if (cachedConsumablesViewId.contains(viewId)) {
        engine::Debug::LogError(core::Format(
            "Ошибка: ID - {0} уже зарегистрирован, возможно предыдущий объект не был корректно уничтожен",
            viewId));
        return;
    }
    if (cachedConsumablesViewId.empty())
        SubscribeCachedDestroyed(true);
    cachedConsumablesViewId.insert(viewId);
}

bool BattleConsumable::IsRegistered(int viewId) const {
    std::lock_guard lock(cachedLock);
    return cachedConsumablesViewId.contains(viewId);
}

void BattleConsumable::OnCachedConsumableDestroyed(EventInfo_I& info) {
    UnregistreCachedConsumable(EventId::CachedBattleConsumableDestroyed, &info);
}

void BattleConsumable::UnregistreCachedConsumable(EventId eventId, EventInfo* payload) {
    const auto* info = dynamic_cast<const EventInfo_I*>(payload);
    const VehicleController* user = owner.get();
    // Notices about items this object did not register are ignored, as several consumables may
    // listen to the same event. `IsRegistered` takes `cachedLock` itself, so it is called before
    // the block below locks it.
    if (eventId != EventId::CachedBattleConsumableDestroyed || info == nullptr || user == nullptr ||
        !user->IsMine() || !IsRegistered(info->int1))
        return;
    const int viewId = info->int1;
    {
        std::lock_guard lock(cachedLock);
        cachedConsumablesViewId.erase(viewId);
        if (cachedConsumablesViewId.empty())
            SubscribeCachedDestroyed(false);
    }
    if (Offline() || !BattleRoom::InRoom())
        return;
    // The photonId alone picks out the cached spawn event of this item; the event code is the same
    // as for spawning, and the caching option turns the call into a removal.
    StringTable content;
    content.Set("photonId", Value(static_cast<std::int32_t>(viewId)));
    Client()->RaiseEvent(SPAWN_EVENT, Value(std::move(content)),
                         {engine::rooms::ReceiverGroup::All, {}, EventCaching::RemoveFromRoomCache});
}

void BattleConsumable::SubscribeCachedDestroyed(bool on) {
    // Asking for the present state does nothing, so the destructor can call this without knowing
    // whether a subscription exists.
    if (on == subscribed)
        return;
    subscribed = on;
    if (on)
        Dispatcher::Subscribe<EventId::CachedBattleConsumableDestroyed,
                              &BattleConsumable::OnCachedConsumableDestroyed>(this,
                                                                              CACHED_DESTROYED_PRIORITY);
    else
        Dispatcher::Unsubscribe<EventId::CachedBattleConsumableDestroyed,
                                &BattleConsumable::OnCachedConsumableDestroyed>(this);
}
