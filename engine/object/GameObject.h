#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Component.h"
#include "engine/object/ComponentCast.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"

namespace engine {

// A node of a scene: name, activity, layer, tag, a transform and components. Its parent
// (or, for a root, its scene) owns it; it owns its components and children.
class GameObject final : public Object {
public:
    // Creates an object in the active scene (or under `parent`); the scene owns it.
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        uint8_t callbacks = 0;
        if constexpr (std::is_base_of_v<Script, T>) callbacks = Script::CallbacksOf<T>();
        Attach(std::move(component), callbacks, true);
        return raw;
    }
    // Adds a component made elsewhere (documents, factories). With `wake` false the caller
    // runs the activation later, once the whole tree is built.
    Component* Attach(std::unique_ptr<Component> component, uint8_t scriptCallbacks, bool wake);

    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Found& found : found_) {
            if (found.type == type) return static_cast<T*>(found.component);
        }
        T* first = nullptr;
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyQueued_) {
                first = t;
                break;
            }
        }
        found_[nextFound_] = {type, first};
        nextFound_ = static_cast<uint8_t>((nextFound_ + 1) % found_.size());
        return first;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent()) {
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    GameObject* Parent() const;
    bool IsDestroyQueued() const { return destroyQueued_; }
    // The hierarchy clock's count at the last change of the components, the children or their order of this
    // object or of any below it: a walk down from here made at a later count would meet the same objects.
    std::uint64_t treeChangedAt() const { return treeChangedAt_; }

    // Finds an active object by name, or by a "/"-separated path from a root.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

protected:
    void RequestDestroy(float delay, bool immediate) override;
    void RequestKeepAcrossLoads() override;

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class DocumentBuilderImpl;
    friend class ObjectClonerImpl;
    friend class Script;

    GameObject(std::string name, Scene* scene);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        }
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }

    bool ParentActive() const;
    void UpdateActivity(bool parentActive);
    void Activate();
    void Deactivate();
    void WakeComponent(Component* component);
    void EnableScript(Script* script);
    void DisableScript(Script* script);
    void SetSceneRecursive(Scene* scene);

    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    // Stamps this object and those above it with the hierarchy clock's count, which the change has just
    // moved on.
    void TreeChanged();

    // What GetComponent answered lately, by type, until a component comes or goes: a script asks for the
    // same few kinds at every step, and each scan casts every component.
    struct Found {
        const std::type_info* type = nullptr;
        void* component = nullptr;
    };
    void ForgetFound() const { found_ = {}; }
    mutable std::array<Found, 4> found_{};
    mutable uint8_t nextFound_ = 0;

    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool constructing_ = false;
    bool destroyQueued_ = false;
    std::uint64_t treeChangedAt_ = 0;
};

inline Transform* Component::transform() const {
    return gameObject_->transform();
}
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
