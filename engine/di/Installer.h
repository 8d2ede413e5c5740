#pragma once

#include <string>

#include "engine/di/fwd.h"
#include "engine/object/Script.h"

namespace engine::di {

// A component that adds bindings to its context's container. The context calls InstallBindings
// once, in the order of the installers on its object, before it injects anything.
class Installer : public Script {
public:
    virtual void InstallBindings() = 0;

    // Runs InstallBindings into `container`; container() is valid from then on.
    void InstallInto(Container& container);
    Container& container() const { return *container_; }

protected:
    // Instantiates the template at the resources path under this installer and runs the installer
    // of type T on it. Null, with an error line, when the template or its installer is missing.
    template <class T>
    T* InstallFromResource(const std::string& path) {
        return static_cast<T*>(InstallTemplate(
            path, [](Installer* installer) { return dynamic_cast<T*>(installer) != nullptr; }));
    }

private:
    Installer* InstallTemplate(const std::string& path, bool (*matches)(Installer*));

    Container* container_ = nullptr;
};

}  // namespace engine::di
