#pragma once

#include "engine/assets/fwd.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/fwd.h"

namespace engine::di {

// A copy of the template under `parent` (the active scene's root when null) whose components are injected
// from `container` before they wake.
GameObject* InstantiatePrefab(Container& container, const Template& original, Transform* parent);
void MissingPrefabComponent(GameObject& copy);

// The component T of such a copy; null, with an error line, when the copy has none (the copy is then
// destroyed).
template <class T>
T* InstantiatePrefabForComponent(Container& container, const Template& original, Transform* parent) {
    GameObject* copy = InstantiatePrefab(container, original, parent);
    if (!copy)
        return nullptr;
    if (T* component = copy->GetComponent<T>())
        return component;
    MissingPrefabComponent(*copy);
    return nullptr;
}

}  // namespace engine::di
