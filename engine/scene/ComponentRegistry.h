#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/object/Script.h"
#include "engine/scene/Clone.h"

namespace engine {

// Component types by the name documents use for them, with what makes one and what copies one.
class ComponentRegistry {
public:
    // Fills `copy`, made by `create`, as a copy of `original` (see CloneFields).
    using Clone = void (*)(const Component& original, Component& copy, const CloneMap& map);

    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        Clone clone = nullptr;
        uint8_t scriptCallbacks = 0;
    };

    static void Register(const std::string& name, std::type_index type, std::function<std::unique_ptr<Component>()> create,
                         uint8_t scriptCallbacks, Clone clone = &CloneFields);
    // A type is copied field by field, through the same binding that documents fill.
    template <class T>
    static bool Register(const std::string& name) {
        uint8_t callbacks = 0;
        if constexpr (std::is_base_of_v<Script, T>) callbacks = Script::CallbacksOf<T>();
        Register(name, typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); }, callbacks);
        return true;
    }

    static const Entry* Find(const std::string& name);
    static const Entry* Find(std::type_index type);
};

}  // namespace engine

// Registers a component type under its document name when the program starts.
// Must appear in a source file that the program links in (game libraries link whole).
#define ENGINE_REGISTER_COMPONENT(Type, Name) ENGINE_REGISTER_COMPONENT_AT(Type, Name, __COUNTER__)
#define ENGINE_REGISTER_COMPONENT_AT(Type, Name, N) ENGINE_REGISTER_COMPONENT_IMPL(Type, Name, N)
#define ENGINE_REGISTER_COMPONENT_IMPL(Type, Name, N) \
    static const bool engineRegistered_##N [[maybe_unused]] = ::engine::ComponentRegistry::Register<Type>(Name)
