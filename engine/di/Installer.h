#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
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

    // One component of type T on a new object of its own, named `objectName`, under `parent` (the
    // active scene's root when null); it is injected before it wakes. Eager bindings are made when the
    // context starts.
    template <class T>
    void BindComponentOnNewObject(const std::string& objectName, Transform* parent, bool eager) {
        container().BindComponent<T>({}, [objectName, parent](Container& c) -> T* {
            GameObject* object = NewInactiveObject(objectName, parent);
            T* component = object->AddComponent<T>();
            c.Inject(*component);
            object->SetActive(true);
            return component;
        });
        if (eager)
            container().NonLazy<T>();
    }
    // The component of type T on a copy of the template at the resources path, under `parent`.
    template <class T>
    void BindComponentFromResource(const std::string& path, Transform* parent, bool eager) {
        container().BindComponent<T>({}, [path, parent](Container& c) -> T* {
            GameObject* object = CopyOfResource(path, parent);
            if (!object)
                return nullptr;
            T* component = object->GetComponent<T>();
            if (!component) {
                MissingComponent(path, *object);
                return nullptr;
            }
            c.Inject(*component);
            return component;
        });
        if (eager)
            container().NonLazy<T>();
    }

    // The component of type T on a copy of `original` (a template the installer holds, which lives as long as
    // the content), under `parent` (the active scene's root when null; none once the parent is destroyed).
    template <class T>
    void BindComponentFromTemplate(const Template* original, Transform* parent, bool eager) {
        container().BindComponent<T>(
            {}, [original, wanted = parent != nullptr, parent = Ref<Transform>(parent)](Container& c) -> T* {
                if (wanted && !parent) {
                    ParentDestroyed(original);
                    return nullptr;
                }
                GameObject* object = CopyOfTemplate(original, parent.get());
                if (!object)
                    return nullptr;
                T* component = object->GetComponent<T>();
                if (!component) {
                    MissingTemplateComponent(*original, *object);
                    return nullptr;
                }
                c.Inject(*component);
                return component;
            });
        if (eager)
            container().NonLazy<T>();
    }
    // The one component of type T in the installer's scene, inactive objects included; the scene's context
    // injects it with the rest of the scene.
    template <class T>
    void BindComponentFromScene(bool eager) {
        container().BindComponent<T>({}, [self = Ref<Installer>(this)](Container&) -> T* {
            for (GameObject* root : SceneRoots(self.get())) {
                const std::vector<T*> found = root->GetComponentsInChildren<T>(true);
                if (!found.empty())
                    return found.front();
            }
            return nullptr;
        });
        if (eager)
            container().NonLazy<T>();
    }

private:
    // Inactive until injected, so that its components wake with their dependencies in place.
    static GameObject* NewInactiveObject(const std::string& name, Transform* parent);
    static GameObject* CopyOfResource(const std::string& path, Transform* parent);
    // Null, with an error line, for no template.
    static GameObject* CopyOfTemplate(const Template* original, Transform* parent);
    // The roots of the installer's scene; none when it is gone or in no scene.
    static std::vector<GameObject*> SceneRoots(const Installer* installer);
    static void MissingComponent(const std::string& path, GameObject& copy);
    static void MissingTemplateComponent(const Template& original, GameObject& copy);
    static void ParentDestroyed(const Template* original);

    Installer* InstallTemplate(const std::string& path, bool (*matches)(Installer*));

    Container* container_ = nullptr;
};

}  // namespace engine::di
