/*
 * Fills a component's fields from the attribute list that the component declares through
 * ICachedFields. CacheAll obtains the list, fresh or from a static map keyed by run-time type, and
 * CacheFields applies each entry to the component.
 */
#include "game/core/tasks/CacheHelper.h"

#include <typeinfo>

namespace UnityCache {

std::unordered_map<std::type_index, std::vector<CachedAttribute>> CacheHelper::cachedTypes;

void CacheHelper::CacheAll(engine::Component* component, bool internalCache) {
    // A null component, or one that doesn't implement ICachedFields, ends here with nothing done.
    const auto* declared = dynamic_cast<const ICachedFields*>(component);
    if (!declared)
        return;
    if (!internalCache) {
        CacheFields(component, GetFieldsToCache(*declared));
        return;
    }
    // Dereferencing gives the most derived type, so a subclass gets its own entry.
    const std::type_index type(typeid(*component));
    auto it = cachedTypes.find(type);
    // The first instance of a type supplies the list for later ones, so a list cached here mustn't
    // depend on the state of one instance.
    if (it == cachedTypes.end())
        it = cachedTypes.emplace(type, GetFieldsToCache(*declared)).first;
    CacheFields(component, it->second);
}

std::vector<CachedAttribute> CacheHelper::GetFieldsToCache(const ICachedFields& type) {
    std::vector<CachedAttribute> fields;
    type.CachedFields(fields);
    return fields;
}

void CacheHelper::CacheFields(engine::Component* component, const std::vector<CachedAttribute>& fields) {
    if (!component)
        return;
    for (const auto& field : fields)
        field.Fill(*component);
}

}  // namespace UnityCache
