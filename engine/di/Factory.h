#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/di/Container.h"

namespace engine::di {

void FactoryMadeNothing(const std::type_info& type);

// Builds a T from the arguments its callers give and the container's own bindings; what it builds is
// injected before it is handed out. Bind one with BindFactory and resolve it as Factory<T, Args...>.
template <class T, class... Args>
class Factory {
public:
    using Make = std::function<std::shared_ptr<T>(Container&, Args...)>;

    Factory(Container& container, Make make) : container_(container), make_(std::move(make)) {}

    // Null, with an error line, when the building fails.
    std::shared_ptr<T> Create(Args... args) const {
        std::shared_ptr<T> made;
        Debug::Guard([&] { made = make_(container_, std::forward<Args>(args)...); });
        if (!made) {
            FactoryMadeNothing(typeid(T));
            return nullptr;
        }
        container_.Inject(*made);
        return made;
    }

private:
    Container& container_;
    Make make_;
};

// The container owns the factory, so the factory's container outlives it.
template <class T, class... Args>
void BindFactory(Container& container, typename Factory<T, Args...>::Make make, const std::string& id = {}) {
    container.BindInstance(std::make_unique<Factory<T, Args...>>(container, std::move(make)), id);
}

}  // namespace engine::di
