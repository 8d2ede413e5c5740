#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/object/GameObject.h"

namespace engine {

// Visits the objects of every loaded scene and then of the DontDestroyOnLoad scene, each tree depth
// first from its root, until `visit` answers true. Objects queued for destruction are passed over with
// their children; inactive ones too unless `includeInactive`.
void VisitSceneObjects(bool includeInactive, const std::function<bool(GameObject*)>& visit);

template <class T>
requires std::is_base_of_v<Component, T> T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    VisitSceneObjects(includeInactive, [&](GameObject* object) {
        found = object->GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <class T>
requires std::is_base_of_v<Component, T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    VisitSceneObjects(includeInactive, [&](GameObject* object) {
        for (T* component : object->GetComponents<T>())
            found.push_back(component);
        return false;
    });
    return found;
}

}  // namespace engine
