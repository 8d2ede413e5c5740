/*
 * Keeps the player's tally by comparing the ids in bus announcements with playerId and by
 * measuring the own ship's way frame by frame. Update learns playerId from the ship, and until
 * then the handlers count nothing. The id is kept when the ship goes away, so announcements that
 * arrive between two ships still count.
 */
#include "game/app/BattleCounts.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/BattleController.h"
#include "game/battle/BotDispatcher.h"
#include "game/battle/VehicleController.h"
#include "game/battle/weapons/GunShellInfo.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"

namespace deepreign {

namespace {

// Gives none for a list that is too short or an item of another type, so handlers can ask for any
// index without checking first.
std::optional<int32_t> IntItem(const EventInfo_U& info, std::size_t index) {
    if (index >= info.objects.size() || !info.objects[index].IsInt())
        return std::nullopt;
    return info.objects[index].AsInt();
}

}  // namespace

void BattleCounts::OnEnable() {
    Dispatcher::Subscribe<EventId::StartBurstFire, &BattleCounts::OnBurstFire>(this);
    Dispatcher::Subscribe<EventId::TankDamageApplied, &BattleCounts::OnDamageApplied>(this);
    Dispatcher::Subscribe<EventId::TankKilled, &BattleCounts::OnKilled>(this);
}

// Has to mirror OnEnable: the bus was handed this object, and a handler left behind could be
// called after it is gone.
void BattleCounts::OnDisable() {
    Dispatcher::Unsubscribe<EventId::StartBurstFire, &BattleCounts::OnBurstFire>(this);
    Dispatcher::Unsubscribe<EventId::TankDamageApplied, &BattleCounts::OnDamageApplied>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &BattleCounts::OnKilled>(this);
}

void BattleCounts::Update() {
    VehicleController* ship = BattleController::MyVehicle();
    if (!ship) {
        lastPosition_.reset();
        return;
    }
    // Taken before the availability check, so the player is known even while the ship is out of
    // play.
    playerId = ship->PlayerId();
    if (!ship->IsAvailable()) {
        lastPosition_.reset();
        return;
    }
    const engine::Vector3 position = ship->transform()->position();
    // The first frame in play only notes the position; from the second on, each adds its step.
    // From (3, 0, 4) to (3, 0, 10) that is 6.
    if (lastPosition_)
        sailed += engine::Vector3::Distance(*lastPosition_, position);
    lastPosition_ = position;
}

void BattleCounts::OnBurstFire(EventInfo_II& info) {
    if (playerId && info.int1 == *playerId)
        ++salvos;
}

// Sent by the victim's owner: victim, applied damage, attacker, shell type, point.
void BattleCounts::OnDamageApplied(EventInfo_U& info) {
    const std::optional<int32_t> victim = IntItem(info, 0);
    const std::optional<int32_t> damage = IntItem(info, 1);
    const std::optional<int32_t> attacker = IntItem(info, 2);
    // A negative amount would lower the totals, so it is dropped. Zero passes and still counts as
    // a hit.
    if (!playerId || !victim || !damage || !attacker || *damage < 0)
        return;
    if (*victim == *playerId || *attacker == *playerId) {
        // A gun's hit is the common case; any other weapon is named, so that a log tells the items apart.
        const std::optional<int32_t> type = IntItem(info, 3);
        // The name is empty for the usual shell, for a missing type and for a number the enum does
        // not know, such as 99; the line then ends after the damage.
        const std::string_view weapon =
            type && *type != static_cast<int32_t>(GunShellInfo::ShellType::Usual)
                ? engine::FindEnumName(static_cast<GunShellInfo::ShellType>(*type))
                : std::string_view();
        engine::Debug::Log(weapon.empty() ? core::Format("Vehicle_{0} hit Vehicle_{1} for {2} damage.", *attacker,
                                                         *victim, *damage)
                                          : core::Format("Vehicle_{0} hit Vehicle_{1} for {2} damage with {3}.",
                                                         *attacker, *victim, *damage, std::string(weapon)));
    }
    // The victim is asked first, so damage a player does to itself is only taken, never dealt or a
    // hit.
    if (*victim == *playerId) {
        damageTaken += *damage;
    } else if (*attacker == *playerId) {
        ++hits;
        damageDealt += *damage;
    }
}

void BattleCounts::OnKilled(EventInfo_III& info) {
    if (!playerId)
        return;
    // Here int1 is the victim and int2 the killer. The same order makes sinking oneself a death
    // and no kill.
    if (info.int1 == *playerId)
        ++deaths;
    else if (info.int2 == *playerId) {
        ++kills;
        if (BotDispatcher::IsBotId(info.int1))
            ++botKills;
    }
}

}  // namespace deepreign
