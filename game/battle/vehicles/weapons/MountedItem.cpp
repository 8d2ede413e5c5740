/*
 * Fastens a battle item to its owner's transform, so that it moves with the ship without per-frame
 * code, and ends an item that has no owner.
 */
#include "game/battle/vehicles/weapons/MountedItem.h"

#include "engine/base/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/BattleItem.h"
#include "game/battle/vehicles/weapons/BattleItemRemoval.h"

namespace MountedItem {

engine::Transform* ShotPoint(const VehicleController& owner) {
    engine::Transform* point = owner.ShotPoint();
    return point != nullptr ? point : owner.transform();
}

void Mount(engine::Transform& item, engine::Transform* point) {
    // False drops the world pose; the local values set next then place the item exactly on the
    // point.
    item.SetParent(point, false);
    item.SetLocalPosition(engine::Vector3::zero());
    item.SetLocalRotation(engine::Quaternion::identity());
    item.SetLocalScale(engine::Vector3::one());
}

void RemoveOwnerless(BattleItem& item, const std::string& error) {
    engine::Debug::LogError(error);
    // A false result means the room removal did not happen here, so the local object is destroyed
    // instead.
    if (!BattleItemRemoval::RemoveFromRoom(item))
        engine::Object::Destroy(item.gameObject());
}

}  // namespace MountedItem
