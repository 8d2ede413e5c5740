#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"

namespace engine {

// The field binding that documents and copies go through (scene/Fields.h); a component only names it.
class FieldVisitor;

// Something attached to a game object. The object owns it.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    // Defined with the game object, inline: scripts ask for it all the time.
    inline Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // What the component overrides of a script's calls (Script::Callback), told without a look at its
    // type; 0 for a component that is not a script.
    uint8_t scriptCallbacks() const { return scriptCallbacks_; }
    // Whether the component is an interface widget (ui::Widget), told without a cast: the interface's walks
    // meet far more components than widgets.
    bool isWidget() const { return isWidget_; }
    bool IsDestroyQueued() const { return destroyQueued_; }

    // Binds the fields that documents set; see FieldVisitor.
    virtual void Fields(FieldVisitor&) {}

protected:
    Component() = default;
    void RequestDestroy(float delay, bool immediate) override;
    void RequestKeepAcrossLoads() override;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool destroyQueued_ = false;
    uint8_t scriptCallbacks_ = 0;

protected:
    // Set by the widget's own constructor.
    bool isWidget_ = false;
    // Set by the constructor of a component whose object's activity counts on the activity clock (a
    // collider's: the physics gathers the active ones again only after the clock has moved).
    bool activityWatched_ = false;
};

// A component that can be switched on and off.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

protected:
    virtual void OnEnabledChanged() {}

private:
    friend class GameObject;
    bool enabled_ = true;
};

}  // namespace engine
