#include "engine/scene/ComponentRegistry.h"

#include <unordered_map>

#include "engine/base/Debug.h"

namespace engine {
namespace {
struct Tables {
    std::unordered_map<std::string, ComponentRegistry::Entry> byName;
    std::unordered_map<std::type_index, std::string> nameOf;
};
Tables& T() {
    static Tables tables;
    return tables;
}
}  // namespace

void ComponentRegistry::Register(const std::string& name, std::type_index type,
                                 std::function<std::unique_ptr<Component>()> create, uint8_t scriptCallbacks) {
    auto& t = T();
    auto existing = t.nameOf.find(type);
    if (t.byName.count(name) && (existing == t.nameOf.end() || existing->second != name)) {
        Debug::LogError("Component type name '" + name + "' is registered twice.");
        return;
    }
    t.byName[name] = Entry{name, std::move(create), scriptCallbacks};
    t.nameOf[type] = name;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) {
    auto& t = T();
    auto it = t.nameOf.find(type);
    return it == t.nameOf.end() ? nullptr : Find(it->second);
}

}  // namespace engine
