#include "engine/scene/ComponentRegistry.h"

#include <unordered_map>

#include "engine/base/Debug.h"

namespace engine {
namespace {
struct Tables {
    std::unordered_map<std::string, ComponentRegistry::Entry> byName;
    // Entries stay where they are in byName as it grows.
    std::unordered_map<std::type_index, const ComponentRegistry::Entry*> byType;
};
Tables& T() {
    static Tables tables;
    return tables;
}
}  // namespace

void ComponentRegistry::Register(const std::string& name, std::type_index type,
                                 std::function<std::unique_ptr<Component>()> create, uint8_t scriptCallbacks,
                                 Clone clone) {
    auto& t = T();
    auto existing = t.byType.find(type);
    if (t.byName.count(name) && (existing == t.byType.end() || existing->second->name != name)) {
        Debug::LogError("Component type name '" + name + "' is registered twice.");
        return;
    }
    Entry& entry = t.byName[name];
    entry = Entry{name, std::move(create), clone, scriptCallbacks};
    // A second name of a type only finds it: the type keeps the name it was first registered under.
    if (existing == t.byType.end())
        t.byType[type] = &entry;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) {
    auto& t = T();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

}  // namespace engine
