#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

namespace engine {

// The physics layer defines these; a script only names them.
class Collider;
struct Collision;

// Base of the game's components. The engine calls the lifecycle methods: Awake once when the
// object is first active, OnEnable/OnDisable as it turns on and off, Start once before its
// first Update, then FixedUpdate, Update and LateUpdate each frame, OnDestroy at the end.
class Script : public Behaviour {
public:
    ~Script() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // After the fixed step in which the object's collider began, went on or ended touching another.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // Likewise for a trigger and what it holds, told to both sides.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& coroutine);
    // Stops the routine of that id that this script started.
    void StopCoroutine(RoutineId routine);
    void StopAllCoroutines();

    // Delayed and repeating calls by name, run on game time while the script lives.
    void Invoke(const std::string& name, std::function<void()> call, float delay);
    void InvokeRepeating(const std::string& name, std::function<void()> call, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    // kScript marks every script (Component::scriptCallbacks), whatever else it overrides.
    enum Callback : uint8_t {
        kUpdate = 1,
        kLateUpdate = 2,
        kFixedUpdate = 4,
        kTriggerEvents = 8,
        kCollisionEvents = 16,
        kScript = 128
    };
    // Which per-frame and physics methods a type overrides, so scripts without them cost nothing per
    // frame or per touching pair.
    template <class T>
    static constexpr uint8_t CallbacksOf() {
        using Touch = void (Script::*)(const Collision&);
        using Held = void (Script::*)(Collider*);
        uint8_t mask = 0;
        if (!std::is_same_v<decltype(&T::Update), void (Script::*)()>) mask |= kUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Script::*)()>) mask |= kLateUpdate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Script::*)()>) mask |= kFixedUpdate;
        if (!std::is_same_v<decltype(&T::OnTriggerEnter), Held> || !std::is_same_v<decltype(&T::OnTriggerStay), Held> ||
            !std::is_same_v<decltype(&T::OnTriggerExit), Held>)
            mask |= kTriggerEvents;
        if (!std::is_same_v<decltype(&T::OnCollisionEnter), Touch> ||
            !std::is_same_v<decltype(&T::OnCollisionStay), Touch> ||
            !std::is_same_v<decltype(&T::OnCollisionExit), Touch>)
            mask |= kCollisionEvents;
        return mask;
    }

protected:
    void OnEnabledChanged() override;

private:
    friend class GameObject;
    friend class Engine;
    uint8_t callbacks_ = 0;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool startQueued_ = false;
    // Whether it ever started a routine: one that never did has none to stop when it goes.
    bool startedRoutine_ = false;
    int listIndex_[3] = {-1, -1, -1};
};

}  // namespace engine
