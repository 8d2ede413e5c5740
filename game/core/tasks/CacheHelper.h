#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace UnityCache {

// One field marked to be filled with the component of its type found on the owner's object.
class CachedAttribute {
public:
    template <class Owner, std::derived_from<engine::Component> F>
    CachedAttribute(std::string name, engine::Ref<F> Owner::*field)
        : name_(std::move(name)), fill_([field](engine::Component& component) {
              if (auto* owner = dynamic_cast<Owner*>(&component))
                  owner->*field = component.GetComponent<F>();
          }) {}

    const std::string& Name() const { return name_; }
    void Fill(engine::Component& component) const { fill_(component); }

private:
    std::string name_;
    std::function<void(engine::Component&)> fill_;
};

// A component with cached fields lists them, the same for every instance of its type:
//     void CachedFields(std::vector<UnityCache::CachedAttribute>& fields) const override {
//         fields.emplace_back("body", &Boat::body);
//     }
// A derived type adds its own after its base's.
class ICachedFields {
public:
    virtual ~ICachedFields() = default;
    virtual void CachedFields(std::vector<CachedAttribute>& fields) const = 0;
};

class CacheHelper {
public:
    // Fills the component's cached fields; with internalCache the list of its type is made once.
    static void CacheAll(engine::Component* component, bool internalCache);
    static std::vector<CachedAttribute> GetFieldsToCache(const ICachedFields& type);
    static void CacheFields(engine::Component* component, const std::vector<CachedAttribute>& fields);

    static std::unordered_map<std::type_index, std::vector<CachedAttribute>> cachedTypes;
};

}  // namespace UnityCache
