#pragma once

#include <functional>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/vehicles/weapons/InstantiationDataConsumable.h"

namespace battle::testing {

// A battle item of another title's template, made on this client as the room's spawn event makes one: the
// object is built inactive, so that `build` adds the template's parts and fields before anything wakes, then
// woken under the view id the user's client gave it (the same on every client) and set up from the record.
template <class Item>
Item* HandMadeItem(const std::string& name, int viewId, int ownerId, int consumableId, int teamId,
                   engine::Vector3 position,
                   const std::function<void(engine::GameObject&, Item&)>& build = {},
                   engine::Quaternion rotation = engine::Quaternion::identity()) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetActive(false);
    object->transform()->SetPositionAndRotation(position, rotation);
    auto* view = object->AddComponent<engine::rooms::NetworkView>();
    auto* item = object->AddComponent<Item>();
    if (build)
        build(*object, *item);
    view->SetViewID(viewId);
    view->SetInstantiationId(viewId);
    view->SetRuntimeInstantiated(true);
    object->SetActive(true);
    view->SetInstantiationData(
        InstantiationDataConsumable::Create(ownerId, consumableId, teamId)->GetObjectArray());
    item->OnNetworkInstantiate({0, 0, view});
    return item;
}

}  // namespace battle::testing
