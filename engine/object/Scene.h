/*
 * Declares the owner of the top-level objects: the root list holds them by unique_ptr, while the
 * queries hand out plain pointers or a const view. Changes to the list are private, left to the
 * friends that also move objects between parents.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/fwd.h"

namespace engine {

// A loaded scene: it owns its root objects.
class Scene {
public:
    Scene(std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    // The list itself, not a copy: adding or removing a root invalidates a walk over it.
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class DocumentBuilderImpl;
    friend class ObjectClonerImpl;

    void AdoptRoot(std::unique_ptr<GameObject> object, int index = -1);
    std::unique_ptr<GameObject> DetachRoot(GameObject* object);
    // Which colliders take part follows whether their scene is loaded.
    void SetLoaded(bool loaded);

    std::string name_;
    int handle_;
    bool loaded_ = false;
    // The order here is the sibling order of objects without a parent.
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
