#pragma once

#include <string_view>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/Object.h"
#include "engine/object/GameObject.h"

namespace core {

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
//     static constexpr core::InstanceSlot<Radar> instance{};
//     void Radar::Awake() {
//         if (!instance.Take(this, core::SecondInstance::Deactivates, "A second radar is disabled."))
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
        T* held = get();
        if (held && held != candidate) {
            if (!refusal.empty())
                engine::Debug::LogError(refusal);
            switch (second) {
                case SecondInstance::Replaces:
                    break;
                case SecondInstance::Yields:
                    return false;
                case SecondInstance::DestroysItself:
                    engine::Object::Destroy(candidate);
                    return false;
                case SecondInstance::DestroysItsObject:
                    engine::Object::Destroy(candidate->gameObject());
                    return false;
                case SecondInstance::Deactivates:
                    candidate->gameObject()->SetActive(false);
                    return false;
            }
        }
        Held() = candidate;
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

}  // namespace core
