/*
 * Runs a salvo from mounting to removal. OnInstantiate fixes the aim point, creates the grenades
 * hidden in initialGrenades and starts a repeating call that moves them one by one into
 * throwedGrenades. Each grenade reports back through SendDamage or DestroyIfDamageSent, which
 * takes it off the second list. When both lists are empty, the owning client removes the launcher
 * from the room; other clients keep the same lists but neither send damage nor remove anything.
 */
#include "game/battle/vehicles/weapons/GrenadeLauncher.h"

#include <algorithm>
#include <string>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/BattleItemRemoval.h"
#include "game/battle/vehicles/weapons/Grenade.h"
#include "game/battle/vehicles/weapons/MountedItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(GrenadeLauncher, "GrenadeLauncher");

namespace {

// Both the start and the cancel of the repeating throw use this name, so they must match.
constexpr const char* THROWING_CALL = "Throwing";
constexpr int SHOTS_EVENT_GRENADE = 6;

std::string Point(engine::Vector3 p) {
    return core::Format("({0:F1}, {1:F1}, {2:F1})", p.x, p.y, p.z);
}

}  // namespace

void GrenadeLauncher::Awake() {
    BattleItemRemoval::Listen(*this);
}

void GrenadeLauncher::Fields(engine::FieldVisitor& f) {
    f("grenadePrefab", grenadePrefab);
    f("shotSounds", shotSounds);
    f("shotEffect", shotEffect);
    f("grenadesAmount", grenadesAmount);
    f("throwDelay", throwDelay);
}

// The order matters: mounting comes before aiming because the aim without a target is measured
// from the launcher's own transform, and aiming comes before throwing because each grenade copies
// the aim point in Init. An early return leaves the launcher unsubscribed, which OnDestroy copes
// with.
void GrenadeLauncher::OnInstantiate(double timestamp) {
    SuperWeapon::OnInstantiate(timestamp);
    if (!IsSetUp())
        return;
    if (!owner) {
        MountedItem::RemoveOwnerless(
            *this, "[GrenadeLauncher] No owner to carry the launcher; the item is removed.");
        return;
    }
    SetPosition();
    SetTargetPosition();
    ThrowGrenades();
    Subscribe(true);
}

void GrenadeLauncher::SetPosition() {
    if (!owner)
        return;
    shotPoint = MountedItem::ShotPoint(*owner);
    MountedItem::Mount(*transform(), shotPoint.get());
}

// Turns a point stored relative to the target into a world position, once. Grenades thrown later
// in the salvo fly to the same spot even if the target has moved on.
void GrenadeLauncher::SetTargetPosition() {
    const VehicleController* aimed = target.get();
    if (aimed == nullptr) {
        engine::Debug::LogError("Cannot guide grenade launcher. Target is null!");
        aimPosition = transform()->position() + transform()->forward() * UNGUIDED_DISTANCE;
        return;
    }
    aimPosition = aimed->transform()->TransformPoint(aimPointLocalToTarget);
}

void GrenadeLauncher::ThrowGrenades() {
    initialGrenades.clear();
    throwedGrenades.clear();
    if (!grenadePrefab)
        engine::Debug::LogError("[GrenadeLauncher] The launcher has no grenade to throw.");
    // A copy that fails or lacks the Grenade component is skipped, so the salvo can be smaller
    // than grenadesAmount. Without a prefab the loop does not run at all.
    for (int i = 0; grenadePrefab && i < grenadesAmount; ++i) {
        engine::GameObject* copy = engine::Instantiate(grenadePrefab->gameObject(), nullptr);
        Grenade* grenade = copy ? copy->GetComponent<Grenade>() : nullptr;
        if (grenade == nullptr)
            continue;
        grenade->Init(*this, *consumableInfo, aimPosition);
        initialGrenades.emplace_back(grenade);
    }
    engine::Debug::Log(core::Format("[GrenadeLauncher] Player {0} throws {1} grenades at {2}.",
                                    owner->PlayerId(), initialGrenades.size(), Point(aimPosition)));
    // Started even with nothing to throw, because Throwing is then what removes the launcher. With
    // the defaults, calls at about 0, 0.33 and 0.66 s throw the three grenades, and the one at
    // about 0.99 s finds the queue empty and stops the repetition.
    InvokeRepeating(
        THROWING_CALL, [this] { Throwing(); }, 0, throwDelay);
}

void GrenadeLauncher::Throwing() {
    // Grenades destroyed while waiting leave empty references, which are dropped here so that the
    // call throws the next live one.
    while (!initialGrenades.empty() && !initialGrenades.front())
        initialGrenades.pop_front();
    if (initialGrenades.empty()) {
        CancelInvoke(THROWING_CALL);
        // Covers the case where no grenade is left to report back, such as an empty salvo. If some
        // are still flying, the last of them triggers the removal through DestroyIfDamageSent.
        if (throwedGrenades.empty() && BattleItemRemoval::IsOwnedHere(*this))
            BattleItemRemoval::RemoveFromRoom(*this);
        return;
    }
    Grenade* grenade = initialGrenades.front().get();
    initialGrenades.pop_front();
    // Listed as in flight before Throw activates it, so the launcher already counts it when its
    // first contact or expiry is reported.
    throwedGrenades.emplace_back(grenade);
    ++thrown;
    const engine::Vector3 position = transform()->position();
    grenade->Throw(position, transform()->rotation(), consumableInfo->activationTime);
    if (shotEffect)
        EffectPoolDispatcher::GetFromPool(shotEffect.get(), position, transform()->rotation(), true,
                                          shotPoint.get());
    AudioDispatcher::PlayClipAtPosition(CollectionExtensions::GetRandomItemOrDefault(shotSounds).get(),
                                        position);
    if (owner && owner->IsMain()) {
        EventInfo_I shot(SHOTS_EVENT_GRENADE);
        Dispatcher::Send<EventId::MyTankShots>(shot);
    }
}

// Called on each client whose copy of the grenade goes off. Clients that don't own the launcher
// only update their list, so one blast is not charged several times.
void GrenadeLauncher::SendDamage(engine::Collider* /*collider*/, Grenade& grenade) {
    if (!BattleItemRemoval::IsOwnedHere(*this)) {
        DestroyIfDamageSent(grenade);
        return;
    }
    const engine::Vector3 center = grenade.transform()->position();
    // The owner's vehicle may be gone by the time a grenade lands; the id stored at instantiation
    // then still credits the blast.
    const int attackerId = owner ? owner->PlayerId() : instantiationData->OwnerId;
    std::vector<VehicleController*> victims;
    for (engine::Collider* collider : engine::Physics::OverlapSphere(center, consumableInfo->radius,
                                                                     BattleRegistry::CommonVehicleMask())) {
        VehicleController* vehicle = collider ? collider->GetComponentInParent<VehicleController>() : nullptr;
        // The overlap query returns colliders, and a vehicle can have several. Keeping each
        // vehicle once stops it from taking the same blast's damage repeatedly.
        if (vehicle != nullptr && std::ranges::find(victims, vehicle) == victims.end())
            victims.push_back(vehicle);
    }
    std::string report;
    for (VehicleController* victim : victims) {
        const int power = CalcPower(victim);
        // Victims with no positive power are reported too, so the log can list more vehicles than
        // were sent damage. Two victims read " 5: 120 7: 0", and the leading space is cut off
        // below.
        report += core::Format(" {0}: {1}", victim->PlayerId(), power);
        // A blast that would heal or do nothing is not sent: only positive damage crosses the room.
        if (power <= 0)
            continue;
        SendItemDamage(*victim, power, attackerId, SHELL_TYPE);
    }
    engine::Debug::Log(core::Format("[GrenadeLauncher] Grenade blast of player {0} at {1}: {2} victims{3}.",
                                    attackerId, Point(center), victims.size(),
                                    report.empty() ? std::string() : " (" + report.substr(1) + ")"));
    // Comes last because it may remove the launcher from the room, which has to follow the damage
    // messages.
    DestroyIfDamageSent(grenade);
}

// Drops the given grenade, along with references to destroyed ones, then removes the launcher if
// nothing is flying or waiting. With one of three grenades still queued, the first two can both
// end and the launcher stays.
void GrenadeLauncher::DestroyIfDamageSent(Grenade& grenade) {
    std::erase_if(throwedGrenades, [&grenade](const engine::Ref<Grenade>& flying) {
        return !flying || flying.get() == &grenade;
    });
    if (!throwedGrenades.empty() || !initialGrenades.empty() || !BattleItemRemoval::IsOwnedHere(*this))
        return;
    engine::Debug::Log(core::Format("[GrenadeLauncher] All {0} grenades of player {1} are spent.", thrown,
                                    instantiationData ? instantiationData->OwnerId : 0));
    BattleItemRemoval::RemoveFromRoom(*this);
}

// The event's int1 is matched against the owner's player id, so other vehicles' deaths are
// ignored. Grenades not yet thrown are lost with the launcher.
void GrenadeLauncher::OnTankKilled(EventInfo_III& info) {
    if (owner && info.int1 == owner->PlayerId() && BattleItemRemoval::IsOwnedHere(*this))
        BattleItemRemoval::RemoveFromRoom(*this);
}

// The flag makes repeated calls harmless: a second subscribe, or an unsubscribe without a
// subscription, does nothing.
void GrenadeLauncher::Subscribe(bool on) {
    if (on == subscribed)
        return;
    subscribed = on;
    if (on)
        Dispatcher::Subscribe<EventId::TankKilled, &GrenadeLauncher::OnTankKilled>(this,
                                                                                   TANK_KILLED_PRIORITY);
    else
        Dispatcher::Unsubscribe<EventId::TankKilled, &GrenadeLauncher::OnTankKilled>(this);
}

void GrenadeLauncher::OnDestroy() {
    // Grenades already in flight are left alone. Their reference to the launcher becomes empty, so
    // they still blow up or expire by themselves but no longer deal damage.
    Subscribe(false);
    // Grenades never thrown are hidden local objects that nothing else would end.
    for (const engine::Ref<Grenade>& grenade : initialGrenades)
        if (grenade)
            engine::Object::Destroy(grenade->gameObject());
    initialGrenades.clear();
}
