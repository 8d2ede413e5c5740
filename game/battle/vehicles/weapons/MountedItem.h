#pragma once

#include <string>

namespace engine {
class Transform;
}
class BattleItem;
class VehicleController;

// What the items carried on their owner (the machine gun, the grenade launcher) share: where they ride and
// how one without an owner ends.
namespace MountedItem {

// The owner's point that carries a battle item: its shot point, else the vehicle itself.
engine::Transform* ShotPoint(const VehicleController& owner);
// Puts the item on `point` at its origin, unturned and at unit scale.
void Mount(engine::Transform& item, engine::Transform* point);
// Logs the error and removes the item: from the room on its owning client, else this copy alone.
void RemoveOwnerless(BattleItem& item, const std::string& error);

}  // namespace MountedItem
