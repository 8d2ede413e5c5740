#pragma once

#include <string_view>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/Object.h"
#include "engine/object/GameObject.h"

namespace engine {

// What a component does when it comes to take its client's instance of its type and finds another there.
enum class SecondInstance {
    Replaces,           // takes the slot over
    Yields,             // leaves the slot to the first and goes on without it
    DestroysItself,     // destroys itself
    DestroysItsObject,  // destroys its game object
    Deactivates,        // deactivates its game object
};

// The current client's instance of a component type that has one per client, and the one way to take it
// and to refuse a second one. It holds nothing itself, so it is declared as a constant; the client state
// behind it is registered on first use:
//     static constexpr engine::InstanceSlot<Radar> instance{};
//     void Radar::Awake() {
//         if (!instance.Take(this, engine::SecondInstance::Deactivates, "A second radar is disabled."))
//             return;
// An instance that is destroyed reads as none.
template <class T>
class InstanceSlot {
public:
    T* get() const { return Held().get(); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Makes `candidate` the instance unless another one holds it; then `refusal`, when given, is logged as
    // an error and `second` says what becomes of the candidate. True when the candidate holds the slot.
    bool Take(T* candidate, SecondInstance second = SecondInstance::Replaces,
              std::string_view refusal = {}) const {
        if (Refuses(candidate, second, refusal))
            return false;
        Held() = candidate;
        return true;
    }

    // What Take does to a second instance, for a type that takes the slot only at the end of its wake:
    // true when `candidate` is refused.
    bool Refuses(T* candidate, SecondInstance second, std::string_view refusal = {}) const {
        T* held = get();
        if (!held || held == candidate)
            return false;
        if (!refusal.empty())
            Debug::LogError(refusal);
        switch (second) {
            case SecondInstance::Replaces:
                return false;
            case SecondInstance::Yields:
                break;
            case SecondInstance::DestroysItself:
                Object::Destroy(candidate);
                break;
            case SecondInstance::DestroysItsObject:
                Object::Destroy(candidate->gameObject());
                break;
            case SecondInstance::Deactivates:
                candidate->gameObject()->SetActive(false);
                break;
        }
        return true;
    }

    // Empties the slot when `leaving` holds it.
    void Release(const T* leaving) const {
        if (get() == leaving)
            Held().Reset();
    }
    void Reset() const { Held().Reset(); }

private:
    struct State {
        engine::Ref<T> instance;
    };
    static engine::Ref<T>& Held() { return engine::Live<State>().instance; }
};

}  // namespace engine
