#pragma once

#include <string>
#include <typeinfo>

#include "engine/base/Debug.h"
#include "engine/base/Object.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/InstanceSlot.h"
#include "engine/object/Script.h"

namespace mono_singleton_detail {
// The type's name as the language spells it, namespaces included.
std::string TypeName(const std::type_info& type);
}  // namespace mono_singleton_detail

// Base of a component type with one instance per client, made on first use when the scenes have none:
//     class Sounds : public MonoSingleton<Sounds> { void Init() override; };
// A type with its own Awake calls MonoSingleton<T>::Awake from it.
template <class T>
class MonoSingleton : public engine::Script {
public:
    static T* instance();

    virtual void Init() {}

    void Awake() override;
    void OnApplicationQuit() override { slot.Reset(); }

private:
    static constexpr engine::InstanceSlot<T> slot{};
};

template <class T>
T* MonoSingleton<T>::instance() {
    if (slot)
        return slot.get();
    T* taken = engine::FindObjectOfType<T>();
    if (!taken) {
        const std::string typeName = mono_singleton_detail::TypeName(typeid(T));
        engine::Debug::Log("No instance of " + typeName + ", a temporary one is created.");
        try {
            taken = engine::GameObject::Create("Temp Instance of " + typeName)->AddComponent<T>();
        } catch (...) {
            engine::Debug::LogError("Problem during the creation of " + typeName);
            return nullptr;
        }
        // Its own wake took it and ran Init; a second Init would initialise the fresh object twice (an Init
        // that subscribes would get every event twice). Instances found in the scenes are initialised here.
        if (slot.get() == taken)
            return taken;
    }
    slot.Take(taken);
    taken->Init();
    return slot.get();
}

template <class T>
void MonoSingleton<T>::Awake() {
    // One found before it woke was taken and initialised then; it must not be initialised again.
    if (slot)
        return;
    slot.Take(static_cast<T*>(this));
    slot->Init();
}
