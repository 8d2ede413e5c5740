#pragma once

#include <functional>
#include <memory>

#include "engine/di/fwd.h"
#include "engine/object/Script.h"

namespace engine::di {

// Owns a container: when it starts it makes the container, runs the installers on its own
// object in order and then injects the objects it serves.
class Context : public Script {
public:
    // Null until the context has started.
    Container* container() const { return container_.get(); }
    const std::shared_ptr<Container>& sharedContainer() const { return container_; }
    bool started() const { return container_ != nullptr; }

protected:
    // `extraBindings`, when given, are installed before the installers.
    void Run(std::shared_ptr<Container> parent, const std::function<void(Container&)>& extraBindings = {});
    virtual void InjectServed() = 0;

private:
    std::shared_ptr<Container> container_;
};

// The context of the whole run: made on first use from the resources template "ProjectContext"
// (an empty object when there is none), kept across scene loads. Its container is the parent of
// every scene context's container.
class ProjectContext final : public Context {
public:
    static constexpr const char* kResourcePath = "ProjectContext";

    static ProjectContext& Instance();
    static bool HasInstance();

    void Awake() override;

protected:
    void InjectServed() override;
};

// The context of one scene: starts when it wakes (put it first in the scene so that it starts
// before the scene's other objects wake) and injects every object of its scene.
class SceneContext final : public Context {
public:
    void Awake() override;

protected:
    void InjectServed() override;
};

}  // namespace engine::di
