/*
 * Resolves objects by type and id, makes them at the first request and injects them into
 * components. Find tries the factories meant for the component being injected, then this
 * container's bindings, then the parent. What a factory makes is stored in its binding, so later
 * requests get the same object, except for transients, which are made anew each time. Objects the
 * container owns are kept in the order they were finished and released in reverse.
 */
#include "engine/di/Container.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>

#include "engine/base/Debug.h"
#include "engine/object/ComponentCast.h"
#include "engine/object/GameObject.h"

namespace engine::di {
namespace {

std::string TypeName(std::type_index type) {
    int status = 0;
    // The demangled name is a malloc buffer, copied into the string before it is freed. On failure
    // it is null, which free accepts, and the raw name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

std::string Describe(std::type_index type, const std::string& id) {
    std::string text = "'" + TypeName(type) + "'";
    if (!id.empty())
        text += " with id '" + id + "'";
    return text;
}

}  // namespace

// Held weakly: a child does not keep its parent alive, and once the parent is gone lookups end
// here.
Container::Container(std::shared_ptr<Container> parent) : parent_(parent) {}

Container::~Container() {
    // The bindings share ownership, so they go first; otherwise the pops below would not release
    // the objects, and the order would be that of the map.
    bindings_.clear();
    while (!owned_.empty())
        owned_.pop_back();
}

void Container::Add(std::type_index type, const std::string& id, Binding binding) {
    Key key{type, id};
    // The first binding wins. Only this container is checked, so a child may bind a key its parent
    // also has and hide it.
    if (bindings_.count(key)) {
        Debug::LogError("Container: " + Describe(type, id) +
                        " is already bound; the new binding is ignored.");
        return;
    }
    if (binding.owned)
        owned_.push_back(binding.owned);
    bindings_.emplace(std::move(key), std::move(binding));
}

void Container::NullInstance(std::type_index type, const std::string& id) {
    Debug::LogError("Container: the instance bound to " + Describe(type, id) + " is null; nothing is bound.");
}

// Tells only that a binding exists: it runs no factory, ignores transients, and stays true for a
// bound object that has been destroyed.
bool Container::Has(std::type_index type, const std::string& id) const {
    if (bindings_.count(Key{type, id}))
        return true;
    auto parent = parent_.lock();
    return parent && parent->Has(type, id);
}

void Container::AddTransient(std::type_index type, const std::string& id, std::type_index target,
                             MakeFunction make) {
    // The target is part of the key, so each receiving type can have its own factory for the same
    // type and id.
    auto key = std::make_pair(Key{type, id}, target);
    if (transients_.count(key)) {
        Debug::LogError("Container: " + Describe(type, id) + " is already bound for injection into '" +
                        TypeName(target) + "'; the new binding is ignored.");
        return;
    }
    transients_.emplace(std::move(key), std::move(make));
}

void* Container::Find(std::type_index type, const std::string& id, bool report) {
    return Find(type, id, report, injecting_.empty() ? nullptr : &injecting_.back());
}

// A false report silences only the missing binding and the destroyed object; a failed factory is
// logged regardless.
void* Container::Find(std::type_index type, const std::string& id, bool report,
                      const std::type_index* target) {
    // The target may point into injecting_, which can move when a factory starts another
    // injection, so MakeTransient takes the type by value.
    if (target && transients_.count(std::make_pair(Key{type, id}, *target)))
        return MakeTransient(type, id, *target);
    auto it = bindings_.find(Key{type, id});
    if (it == bindings_.end()) {
        // The target goes along so that the parent's transients can match it. A parent's factory
        // runs with the parent as its container, and so does not see the child's bindings.
        if (auto parent = parent_.lock())
            return parent->Find(type, id, report, target);
        if (report)
            Debug::LogError("Container: unable to resolve " + Describe(type, id) + ": no binding.");
        return nullptr;
    }
    Binding& binding = it->second;
    if (!binding.instance && binding.make)
        return Make(binding, type, id);
    if (!binding.instance && binding.makeObject)
        return MakeObject(binding, type, id);
    // The factory was dropped once it had succeeded, so a destroyed object is not made again and
    // the binding stays dead.
    if (binding.weak && !ObjectTable::Find(binding.object)) {
        if (report)
            Debug::LogError("Container: the object bound to " + Describe(type, id) + " is destroyed.");
        return nullptr;
    }
    return binding.instance;
}

void* Container::Make(Binding& binding, std::type_index type, const std::string& id) {
    // If A's factory asks for B and B's asks for A, the second request for A ends here with null
    // instead of recursing without end.
    if (binding.resolving) {
        Debug::LogError("Container: circular dependency while making " + Describe(type, id) + ".");
        return nullptr;
    }
    binding.resolving = true;
    std::shared_ptr<void> made;
    // The factory may bind more types, which leaves `binding` in place (map nodes are stable).
    Debug::Guard([&] { made = binding.make(*this); });
    binding.resolving = false;
    // The factory is still in the binding, so the next request tries again.
    if (!made) {
        Debug::LogError("Container: the factory of " + Describe(type, id) + " made nothing.");
        return nullptr;
    }
    binding.owned = made;
    binding.instance = made.get();
    binding.make = nullptr;
    // Added only after the factory has finished: if A's factory resolved B, B is already in the
    // list, so A is released first and can still use B in its destructor.
    owned_.push_back(std::move(made));
    return binding.instance;
}

void* Container::MakeTransient(std::type_index type, const std::string& id, std::type_index target) {
    std::shared_ptr<void> made;
    // Copied: the factory may bind more types.
    const MakeFunction make = transients_.at(std::make_pair(Key{type, id}, target));
    Debug::Guard([&] { made = make(*this); });
    if (!made) {
        Debug::LogError("Container: the factory of " + Describe(type, id) + " made nothing.");
        return nullptr;
    }
    // Kept until the container goes, which is what keeps the returned raw pointer valid.
    owned_.push_back(made);
    return made.get();
}

void* Container::MakeObject(Binding& binding, std::type_index type, const std::string& id) {
    if (binding.resolving) {
        Debug::LogError("Container: circular dependency while making " + Describe(type, id) + ".");
        return nullptr;
    }
    binding.resolving = true;
    std::pair<void*, ObjectId> made{nullptr, ObjectId{}};
    Debug::Guard([&] { made = binding.makeObject(*this); });
    binding.resolving = false;
    if (!made.first) {
        Debug::LogError("Container: the factory of " + Describe(type, id) + " made nothing.");
        return nullptr;
    }
    // The container takes no ownership here: it keeps the pointer and the id, and Find checks the
    // id before giving the pointer out.
    binding.instance = made.first;
    binding.object = made.second;
    binding.weak = true;
    binding.makeObject = nullptr;
    return binding.instance;
}

void Container::MakeEager() {
    // A binding made here may mark more; those are made in the same pass.
    for (std::size_t i = 0; i < eager_.size(); ++i) {
        // Copied, because the list may grow and move while Find holds a reference to the id.
        // Entries stay listed, so a second pass looks up what was made and retries what failed.
        const Key key = eager_[i];
        Find(key.first, key.second, true);
    }
}

void Container::RunInject(std::type_index target, const std::function<void()>& inject) {
    // A stack, because one injection can start another; after the inner pop, Find again sees the
    // outer target.
    injecting_.push_back(target);
    Debug::Guard(inject);
    injecting_.pop_back();
}

void Container::InjectGameObject(GameObject* root) {
    if (!root)
        return;
    // An Inject may destroy other components of the tree at once.
    std::vector<Ref<Component>> components;
    for (Component* component : root->GetComponentsInChildren<Component>(true))
        components.emplace_back(component);
    for (const auto& component : components) {
        auto* target = ComponentCast<Injectable>(component.get());
        if (target) {
            const Component& live = *component;
            // Through the reference, typeid gives the component's actual class, the type that
            // transient bindings are matched against.
            RunInject(typeid(live), [&] { target->Inject(*this); });
        }
    }
}

}  // namespace engine::di
