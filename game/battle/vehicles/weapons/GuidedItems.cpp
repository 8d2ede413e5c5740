/*
 * Gives the guided items their shared contact, victim, network and sound steps. A contact runs
 * through Contacts, which gathers colliders, VehiclesOf, which reduces them to vehicles, and
 * ChooseVictim, which picks one. RunsOwner is the gate for network calls: CallOnAll refuses
 * without it, and RemoveFromRoom then falls back to destroying the local copy. The functions keep
 * no state between calls.
 */
#include "game/battle/vehicles/weapons/GuidedItems.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/roomviews/NetworkView.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/BattleItem.h"
#include "game/battle/vehicles/weapons/BattleItemRemoval.h"
#include "game/battle/vehicles/weapons/FlareSL.h"
#include "game/battle/vehicles/weapons/IFlare.h"
#include "game/battle/base/BattleRoom.h"

namespace GuidedItems {

namespace {

engine::rooms::NetworkView* ViewOf(const BattleItem& item) {
    return item.gameObject()->GetComponent<engine::rooms::NetworkView>();
}

}  // namespace

bool RunsOwner(const VehicleController* owner) {
    return owner != nullptr && owner->IsMine();
}

template <class Decoy>
std::vector<engine::Collider*> Contacts(engine::Vector3 center, float radius, int layerMask) {
    // Triggers are asked for on purpose, since decoys and vehicle parts may be triggers; the
    // filter below then drops the other ones. Solid colliders all stay.
    std::vector<engine::Collider*> touched = engine::Physics::OverlapSphere(
        center, radius, layerMask, engine::QueryTriggerInteraction::Collide);
    std::erase_if(touched, [](const engine::Collider* collider) {
        return collider->isTrigger() && collider->GetComponent<Decoy>() == nullptr &&
               collider->GetComponentInParent<VehicleController>() == nullptr;
    });
    return touched;
}

// The template's body is visible only here, so a further decoy kind needs its own instantiation
// line.
template std::vector<engine::Collider*> Contacts<IFlare>(engine::Vector3, float, int);
template std::vector<engine::Collider*> Contacts<FlareSL>(engine::Vector3, float, int);

std::vector<VehicleController*> VehiclesOf(const std::vector<engine::Collider*>& colliders, int ownerPlayerId,
                                           bool availableOnly) {
    std::vector<VehicleController*> vehicles;
    for (engine::Collider* collider : colliders) {
        VehicleController* vehicle = collider->GetComponentInParent<VehicleController>();
        if (vehicle == nullptr || vehicle->PlayerId() == ownerPlayerId ||
            (availableOnly && !vehicle->IsAvailable()))
            continue;
        const int id = vehicle->PlayerId();
        // A vehicle may be touched through several colliders. Comparing player ids keeps it once,
        // so three colliders of one ship give one entry, at the place of the first.
        if (std::none_of(vehicles.begin(), vehicles.end(),
                         [id](const VehicleController* kept) { return kept->PlayerId() == id; }))
            vehicles.push_back(vehicle);
    }
    return vehicles;
}

VehicleController* ChooseVictim(const std::vector<VehicleController*>& candidates,
                                const VehicleController* target, engine::Vector3 from) {
    VehicleController* nearest = nullptr;
    float best = 0;
    for (VehicleController* candidate : candidates) {
        // The intended target wins at any distance, even when another candidate is closer. A null
        // target matches no vehicle, and the choice goes by distance.
        if (candidate == target)
            return candidate;
        const float distance = engine::Vector3::Distance(candidate->transform()->position(), from);
        // The strict comparison keeps the earlier of two equals: with distances 40, 25 and 25 the
        // second candidate is returned. The null test lets the first candidate in whatever its
        // distance, so best needs no large starting value.
        if (nearest == nullptr || distance < best) {
            nearest = candidate;
            best = distance;
        }
    }
    return nearest;
}

bool CallOnAll(BattleItem& item, const VehicleController* owner, const char* method) {
    engine::rooms::NetworkView* view = ViewOf(item);
    // An item without a view, or with a view id of zero or below, cannot be addressed on other
    // clients, so the call is refused before the room is asked.
    if (!RunsOwner(owner) || view == nullptr || view->ViewID() <= 0)
        return false;
    return BattleRoom::InRoom() && view->RPC(method, engine::rooms::RpcTarget::All, {});
}

void RemoveFromRoom(BattleItem& item, const VehicleController* owner) {
    // The item is destroyed directly only when the call was not sent; otherwise this client's copy
    // is reached by the same call as the others.
    if (!CallOnAll(item, owner, BattleItemRemoval::RPC_NAME))
        engine::Object::Destroy(item.gameObject());
}

void PlaySound(const SoundsCollectionData* sounds, SoundsCollectionEnum kind, engine::Vector3 soundPoint,
               engine::Vector3 at) {
    if (sounds == nullptr)
        return;
    SoundEventsKit kit = sounds->Kit(kind);
    if (kit.Auto(SoundEventsEnum::Default, Halvo::ObjectEnum::Unknown, 0, soundPoint).IsNotEmpty())
        AudioDispatcher::Player3d(at).Play(kit, 0);
}

}  // namespace GuidedItems
