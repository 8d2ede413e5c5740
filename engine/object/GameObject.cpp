/*
 * Builds the object tree, keeps its activity up to date and searches it by name or tag. Parents
 * own their children and components, and a change of activity runs from UpdateActivity through
 * Activate or Deactivate, an object's own components before its children. Script callbacks may
 * destroy or switch objects on the way, so these walks hold ids and look each one up again before
 * use. Changes to the tree also tick HierarchyClock and stamp the ancestors.
 */
#include "engine/object/GameObject.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/object/HierarchyClock.h"
#include "engine/object/ObjectWorld.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/routine/CoroutineRunner.h"

namespace engine {
namespace {

std::vector<Scene*> SearchScenes() { return ObjectWorld::Current().SearchScenes(); }

template <class Visit>
bool VisitActive(GameObject* o, Visit& visit) {
    if (!o->activeInHierarchy()) return false;
    if (visit(o)) return true;
    for (const auto& child : o->Children()) {
        if (VisitActive(child.get(), visit)) return true;
    }
    return false;
}

// The ids an activity change walks, taken before it calls out (a callback may add or remove some); held in
// place for the usual few, so that switching a pooled object on or off allocates nothing.
class IdSnapshot {
public:
    template <class Items>
    explicit IdSnapshot(const Items& items) : size_(items.size()) {
        ObjectId* out = inline_.data();
        if (size_ > inline_.size()) {
            more_.resize(size_);
            out = more_.data();
        }
        for (const auto& item : items) *out++ = item->Id();
    }
    const ObjectId* begin() const { return more_.empty() ? inline_.data() : more_.data(); }
    const ObjectId* end() const { return begin() + size_; }

private:
    std::array<ObjectId, 8> inline_{};
    // Stays empty for up to eight items, which is how begin() picks the storage; nine items all go
    // here.
    std::vector<ObjectId> more_;
    std::size_t size_;
};

// Attach marks every script, so activation, which runs for each pooled object taken or put back, tells
// them without a cast.
Script* AsScript(Component* component) {
    return component != nullptr && (component->scriptCallbacks() & Script::kScript) != 0
               ? static_cast<Script*>(component)
               : nullptr;
}
}  // namespace

GameObject::GameObject(std::string name, Scene* scene) : Object(std::move(name)), scene_(scene) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    HierarchyClock::Tick();
    // Children first, then components, so nothing sees a half-destroyed parent.
    children_.clear();
    while (components_.size() > 1) components_.pop_back();
    // The transform, put first by the constructor, is what the loop leaves, so the other
    // components' destructors can still reach it.
    components_.clear();
    HierarchyClock::Tick();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene_ : ObjectWorld::Current().ActiveScene();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene));
    GameObject* raw = object.get();
    if (parent) {
        parent->gameObject()->AdoptChild(std::move(object));
    } else {
        scene->AdoptRoot(std::move(object));
    }
    // Comes after adoption, since ParentActive finds the parent through the transform; a root
    // counts as having an active parent.
    raw->UpdateActivity(raw->ParentActive());
    return raw;
}

GameObject* GameObject::Parent() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

bool GameObject::ParentActive() const {
    GameObject* parent = Parent();
    return parent ? parent->activeInHierarchy_ : true;
}

void GameObject::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    LayerClock::Tick();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActivity(ParentActive());
}

void GameObject::UpdateActivity(bool parentActive) {
    // A child switched off itself stays false whatever its parent does, so the walk stops there
    // and leaves its subtree alone.
    const bool now = activeSelf_ && parentActive && !constructing_;
    if (now == activeInHierarchy_) return;
    // Written before scripts are called, so they read the new state and the walks can tell when a
    // callback has reversed it.
    activeInHierarchy_ = now;
    if (std::any_of(components_.begin(), components_.end(),
                    [](const std::unique_ptr<Component>& c) { return c->activityWatched_; }))
        ActivityClock::Tick();
    if (now) {
        Activate();
    } else {
        Deactivate();
    }
}

void GameObject::Activate() {
    ObjectId self = Id();
    for (ObjectId id : IdSnapshot(components_)) {
        // A callback may have destroyed this object, so the id is looked up before a member is
        // read; being switched off again ends the walk too.
        if (!ObjectTable::Find(self) || !activeInHierarchy_) return;
        if (auto* c = static_cast<Component*>(ObjectTable::Find(id))) WakeComponent(c);
    }
    for (ObjectId id : IdSnapshot(children_)) {
        if (!ObjectTable::Find(self) || !activeInHierarchy_) return;
        if (auto* child = static_cast<GameObject*>(ObjectTable::Find(id))) child->UpdateActivity(true);
    }
}

void GameObject::Deactivate() {
    ObjectId self = Id();
    for (ObjectId id : IdSnapshot(components_)) {
        auto* s = AsScript(static_cast<Component*>(ObjectTable::Find(id)));
        if (!s) continue;
        // Coroutines stop even in a disabled script, while OnDisable goes only to one with
        // enableCalled_ set.
        s->StopAllCoroutines();
        if (s->enableCalled_) DisableScript(s);
    }
    if (!ObjectTable::Find(self)) return;
    for (ObjectId id : IdSnapshot(children_)) {
        // Active again means a callback switched the object back on; going on would turn off the
        // children of an active object.
        if (activeInHierarchy_) return;
        if (auto* child = static_cast<GameObject*>(ObjectTable::Find(id))) child->UpdateActivity(false);
    }
}

void GameObject::WakeComponent(Component* component) {
    auto* s = AsScript(component);
    if (!s || component->destroyQueued_) return;
    ObjectId id = s->Id();
    if (!s->awoken_) {
        // Set first, so Awake is not run a second time if it switches the object off and on.
        s->awoken_ = true;
        Debug::Guard([&] { s->Awake(); });
        if (!ObjectTable::Find(id) || !activeInHierarchy_) return;
    }
    // A disabled script has had Awake but gets no OnEnable yet; the flag prevents a second
    // OnEnable if Awake already led to one.
    if (s->enabled() && !s->enableCalled_) EnableScript(s);
}

void GameObject::EnableScript(Script* s) {
    ObjectId id = s->Id();
    s->enableCalled_ = true;
    Debug::Guard([&] { s->OnEnable(); });
    // OnEnable may have destroyed the script, or switched it off so that DisableScript cleared the
    // flag; it must not be queued then.
    if (!ObjectTable::Find(id) || !s->enableCalled_) return;
    if (!s->started_) {
        ObjectWorld::Current().QueueStart(s);
    } else {
        ObjectWorld::Current().AddToLists(s);
    }
}

void GameObject::DisableScript(Script* s) {
    // Flag and lists are settled before the call, so if OnDisable enables the script again, its
    // new list entry is not removed afterwards.
    s->enableCalled_ = false;
    ObjectWorld::Current().RemoveFromLists(s);
    Debug::Guard([&] { s->OnDisable(); });
}

Component* GameObject::Attach(std::unique_ptr<Component> component, uint8_t scriptCallbacks, bool wake) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    if (auto* s = ComponentCast<Script>(raw)) {
        s->callbacks_ = scriptCallbacks;
        // The added bit tells a script that overrides nothing from a plain component, whose value
        // is 0. WakeComponent goes by it, so it is set before waking.
        raw->scriptCallbacks_ = static_cast<uint8_t>(scriptCallbacks | Script::kScript);
    }
    components_.push_back(std::move(component));
    ForgetFound();
    HierarchyClock::Tick();
    TreeChanged();
    if (wake && activeInHierarchy_) WakeComponent(raw);
    return raw;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the child. Its parent pointer and
    // scene are left as they were.
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    HierarchyClock::Tick();
    TreeChanged();
    return owned;
}

void GameObject::TreeChanged() {
    // The callers here tick the clock first, so the stamp marks this change and not an earlier
    // one.
    const std::uint64_t now = HierarchyClock::Now();
    for (GameObject* object = this; object != nullptr; object = object->Parent())
        object->treeChangedAt_ = now;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->SetSceneRecursive(scene_);
    child->transform_->SetParentPointer(transform_);
    HierarchyClock::Tick();
    TreeChanged();
    // With three children, index 1 inserts between the first and second, while -1 or 3 appends.
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        children_.push_back(std::move(child));
    } else {
        children_.insert(children_.begin() + index, std::move(child));
    }
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    const auto slash = nameOrPath.find('/');
    for (Scene* scene : SearchScenes()) {
        for (const auto& root : scene->Roots()) {
            if (slash != std::string::npos) {
                // For "a/b/c" the root must be named a, and its transform is asked for "b/c"; if
                // that fails, the next root is tried.
                const std::string first = nameOrPath.substr(0, slash);
                if (root->name() != first || !root->activeInHierarchy()) continue;
                Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1));
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
                continue;
            }
            GameObject* found = nullptr;
            auto visit = [&](GameObject* o) {
                if (o->name() != nameOrPath) return false;
                found = o;
                return true;
            };
            if (VisitActive(root.get(), visit)) return found;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    // Gathers all matches and keeps the first in walk order, so each call walks the active trees
    // in full.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    auto visit = [&](GameObject* o) {
        if (o->tag_ == tag) out.push_back(o);
        return false;
    };
    for (Scene* scene : SearchScenes()) {
        for (const auto& root : scene->Roots()) VisitActive(root.get(), visit);
    }
    return out;
}

void GameObject::RequestDestroy(float delay, bool immediate) {
    if (immediate) {
        ObjectWorld::Current().DestroyNow(this);
    } else {
        ObjectWorld::Current().QueueDestroy(this, delay);
    }
}

void GameObject::RequestKeepAcrossLoads() { ObjectWorld::Current().DontDestroyOnLoad(this); }

}  // namespace engine
