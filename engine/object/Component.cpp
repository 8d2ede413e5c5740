/*
 * Passes a component's tag lookups and destruction requests on to its game object and the object
 * world, and lets a behaviour be switched on and off.
 */
#include "engine/object/Component.h"

#include "engine/object/GameObject.h"
#include "engine/object/ObjectWorld.h"
#include "engine/object/Transform.h"

namespace engine {

const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

void Component::RequestDestroy(float delay, bool immediate) {
    if (immediate) {
        ObjectWorld::Current().DestroyNow(this);
    } else {
        ObjectWorld::Current().QueueDestroy(this, delay);
    }
}

void Component::RequestKeepAcrossLoads() {
    if (gameObject_) Object::DontDestroyOnLoad(gameObject_);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the hook runs, so OnEnabledChanged reads the new state; setting the same value
    // again does not call it.
    enabled_ = enabled;
    OnEnabledChanged();
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject()->activeInHierarchy(); }

}  // namespace engine
