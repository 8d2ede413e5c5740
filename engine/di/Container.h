#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/di/fwd.h"
#include "engine/object/fwd.h"

namespace engine::di {

// A type that takes its dependencies from a container. Components that implement it are injected
// when their context starts; plain objects through Container::Inject, and a single built by the
// container is injected as it is made.
class Injectable {
public:
    virtual ~Injectable() = default;
    virtual void Inject(Container& container) = 0;
};

template <class T>
concept HasInject = requires(T& target, Container& container) {
    target.Inject(container);
};

// Bindings of types (each optionally under an identifier) to their instances. What a container
// does not bind it asks its parent for. Failures (an unbound type, a second binding of the same
// type and id, a factory that fails) are engine error lines and null results.
class Container {
public:
    explicit Container(std::shared_ptr<Container> parent = nullptr);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // An existing instance the container does not own. An engine object is held weakly: once it
    // is destroyed, resolving it gives null.
    template <class T>
    void BindInstance(T* instance, const std::string& id = {}) {
        if (!instance) {
            NullInstance(typeid(T), id);
            return;
        }
        Binding binding;
        binding.instance = static_cast<void*>(instance);
        if constexpr (std::is_base_of_v<Object, T>) {
            binding.object = static_cast<const Object*>(instance)->Id();
            binding.weak = true;
        }
        Add(typeid(T), id, std::move(binding));
    }

    // An instance handed over to the container, which keeps it until it is destroyed itself.
    template <class T>
    void BindInstance(std::unique_ptr<T> instance, const std::string& id = {}) {
        if (!instance) {
            NullInstance(typeid(T), id);
            return;
        }
        Binding binding;
        binding.owned = std::shared_ptr<T>(std::move(instance));
        binding.instance = binding.owned.get();
        Add(typeid(T), id, std::move(binding));
    }

    // One instance for the container, made by `factory` on the first resolve and kept.
    template <class T>
    void BindSingle(const std::string& id, std::function<std::unique_ptr<T>(Container&)> factory) {
        Binding binding;
        binding.make = [factory = std::move(factory)](Container& container) -> std::shared_ptr<void> {
            if (!factory)
                return nullptr;
            return std::shared_ptr<T>(factory(container));
        };
        Add(typeid(T), id, std::move(binding));
    }

    // One instance of Impl, default-constructed (and injected) on the first resolve of T.
    template <class T, class Impl = T>
    void BindSingle(const std::string& id = {}) {
        static_assert(std::is_convertible_v<Impl*, T*>, "Impl must be a T");
        BindSingle<T>(id, [](Container& container) -> std::unique_ptr<T> {
            auto instance = std::make_unique<Impl>();
            container.Inject(*instance);
            return instance;
        });
    }

    // One component made by `factory` on the first resolve and held weakly: it belongs to its object,
    // and resolving it after the object is destroyed gives null.
    template <class T>
    void BindComponent(const std::string& id, std::function<T*(Container&)> factory) {
        static_assert(std::is_base_of_v<Object, T>, "a component binding holds an engine object");
        Binding binding;
        binding.makeObject = [factory = std::move(factory)](Container& container) -> std::pair<void*, ObjectId> {
            T* made = factory ? factory(container) : nullptr;
            if (!made)
                return {nullptr, ObjectId{}};
            return {static_cast<void*>(made), static_cast<const Object*>(made)->Id()};
        };
        Add(typeid(T), id, std::move(binding));
    }

    // A new Impl, made (and injected) for every resolve of T made while an object of type Target is being
    // injected, and for no other requester; the container keeps what it makes. Several of these may bind one
    // T for different targets.
    template <class T, class Impl, class Target>
    void BindTransientWhenInjectedInto(const std::string& id = {}) {
        static_assert(std::is_convertible_v<Impl*, T*>, "Impl must be a T");
        AddTransient(typeid(T), id, typeid(Target), [](Container& container) -> std::shared_ptr<void> {
            auto instance = std::make_shared<Impl>();
            container.Inject(*instance);
            return std::shared_ptr<T>(instance, instance.get());
        });
    }

    // Marks a binding made when its context starts (in the order marked) instead of on first resolve.
    template <class T>
    void NonLazy(const std::string& id = {}) {
        eager_.emplace_back(typeid(T), id);
    }
    // Makes every binding marked NonLazy that is not made yet; the context calls it after its installers.
    void MakeEager();

    // The instance bound to T under `id` here or in a parent, made now for a single not made yet;
    // null and an error line when there is none.
    template <class T>
    T* Resolve(const std::string& id = {}) {
        return static_cast<T*>(Find(typeid(T), id, true));
    }
    // As Resolve, without the error line for a missing binding.
    template <class T>
    T* TryResolve(const std::string& id = {}) {
        return static_cast<T*>(Find(typeid(T), id, false));
    }
    template <class T>
    bool HasBinding(const std::string& id = {}) const {
        return Has(typeid(T), id);
    }

    // Calls the target's Inject(Container&), when its type has one.
    template <class T>
    void Inject(T& target) {
        if constexpr (HasInject<T>)
            RunInject(typeid(target), [&] { target.Inject(*this); });
    }
    // Injects every Injectable component of the object and its descendants, inactive ones included.
    void InjectGameObject(GameObject* root);

    // Null once the parent is gone.
    std::shared_ptr<Container> parent() const { return parent_.lock(); }

private:
    struct Binding {
        std::function<std::shared_ptr<void>(Container&)> make;
        std::function<std::pair<void*, ObjectId>(Container&)> makeObject;
        std::shared_ptr<void> owned;
        void* instance = nullptr;
        ObjectId object{};
        bool weak = false;
        bool resolving = false;
    };
    using Key = std::pair<std::type_index, std::string>;

    using MakeFunction = std::function<std::shared_ptr<void>(Container&)>;

    void Add(std::type_index type, const std::string& id, Binding binding);
    void AddTransient(std::type_index type, const std::string& id, std::type_index target, MakeFunction make);
    void* Find(std::type_index type, const std::string& id, bool report);
    // `target`: the type of the object being injected, when there is one.
    void* Find(std::type_index type, const std::string& id, bool report, const std::type_index* target);
    void* MakeTransient(std::type_index type, const std::string& id, std::type_index target);
    void* Make(Binding& binding, std::type_index type, const std::string& id);
    void* MakeObject(Binding& binding, std::type_index type, const std::string& id);
    bool Has(std::type_index type, const std::string& id) const;
    void RunInject(std::type_index target, const std::function<void()>& inject);
    static void NullInstance(std::type_index type, const std::string& id);

    std::map<Key, Binding> bindings_;
    std::map<std::pair<Key, std::type_index>, MakeFunction> transients_;
    // The types of the objects being injected, innermost last.
    std::vector<std::type_index> injecting_;
    std::vector<Key> eager_;
    // Owned instances in the order they were made, released in reverse.
    std::vector<std::shared_ptr<void>> owned_;
    std::weak_ptr<Container> parent_;
};

}  // namespace engine::di
