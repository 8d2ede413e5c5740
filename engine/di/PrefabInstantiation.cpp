/*
 * Copies a template and injects the copy before any of its components wake. The copy is made under
 * a temporary inactive holder, injected there and only then moved to its real parent.
 */
#include "engine/di/PrefabInstantiation.h"

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"

namespace engine::di {

GameObject* InstantiatePrefab(Container& container, const Template& original, Transform* parent) {
    // Made under an inactive holder, so that nothing wakes before its dependencies are in place.
    GameObject* holder = GameObject::Create("Prefab holder", parent);
    holder->SetActive(false);
    GameObject* copy = Instantiate(&original, holder->transform());
    if (!copy) {
        Object::DestroyImmediate(holder);
        return nullptr;
    }
    container.InjectGameObject(copy);
    // Moved out before the holder is destroyed, or the copy would go with it. This step also ends
    // its inactive state, so injection must come first.
    copy->transform()->SetParent(parent, false);
    Object::DestroyImmediate(holder);
    return copy;
}

void MissingPrefabComponent(GameObject& copy) {
    Debug::LogError("The copy '" + copy.name() + "' holds no component of the asked type.");
    Object::Destroy(&copy);
}

}  // namespace engine::di
