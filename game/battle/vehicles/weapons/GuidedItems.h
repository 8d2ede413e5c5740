#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"

namespace engine {
class Collider;
}
class BattleItem;
class SoundsCollectionData;
class VehicleController;
enum class SoundsCollectionEnum : int32_t;

// What the items that fly at a vehicle (guided missiles, the torpedo) share: which client decides for
// them, how they choose a victim among the colliders they touch, the damage message and their removal.
// Every client flies its own copy; only the client that runs the owner (the player's own, the master for
// a bot) sends damage and removes the item from the room.
namespace GuidedItems {

bool RunsOwner(const VehicleController* owner);

// The colliders on `layerMask` that a contact ball touches. The map's and the props' zones are triggers and
// nothing a missile strikes: a trigger counts only when it is a decoy (a component of kind Decoy on its
// object) or part of a vehicle.
template <class Decoy>
std::vector<engine::Collider*> Contacts(engine::Vector3 center, float radius, int layerMask);

// The vehicles the colliders belong to (on their object or a parent), one per player id in the order met,
// without the vehicle of `ownerPlayerId` and, with `availableOnly`, without unavailable ones.
std::vector<VehicleController*> VehiclesOf(const std::vector<engine::Collider*>& colliders, int ownerPlayerId,
                                           bool availableOnly);
// The target when it is among the candidates, else the one nearest to `from` (the first of equals), else
// none.
VehicleController* ChooseVictim(const std::vector<VehicleController*>& candidates,
                                const VehicleController* target, engine::Vector3 from);

// On the owner's client in a room, calls `method` on every copy of the item, this one included; false where
// this client cannot.
bool CallOnAll(BattleItem& item, const VehicleController* owner, const char* method);
// On the owner's client, removes the item on every client; where this client cannot (no owner, no room),
// only its own copy goes.
void RemoveFromRoom(BattleItem& item, const VehicleController* owner);

// The collection's kit of the kind, narrowed for a sound at `soundPoint`, played at `at` when not empty.
void PlaySound(const SoundsCollectionData* sounds, SoundsCollectionEnum kind, engine::Vector3 soundPoint,
               engine::Vector3 at);

}  // namespace GuidedItems
