/*
 * Moves root objects in and out of a scene's owning list and brings their scene, parent pointer
 * and change stamps in step as they enter.
 */
#include "engine/object/Scene.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/HierarchyClock.h"
#include "engine/object/Transform.h"

namespace engine {

Scene::Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::SetLoaded(bool loaded) {
    loaded_ = loaded;
    ActivityClock::Tick();
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object, int index) {
    object->SetSceneRecursive(this);
    object->transform()->SetParentPointer(nullptr);
    HierarchyClock::Tick();
    object->TreeChanged();
    // An index outside the list appends, so the default of -1 puts the object last: with 3 roots,
    // 1 inserts before the second and 3 appends.
    if (index < 0 || index >= static_cast<int>(roots_.size())) {
        roots_.push_back(std::move(object));
    } else {
        roots_.insert(roots_.begin() + index, std::move(object));
    }
}

// Hands ownership to the caller, or null when the object is no root here. Its scene pointer stays
// as it was, and Transform::SetParent reads it after the detach.
std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == object; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace engine
