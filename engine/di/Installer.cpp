/*
 * Runs installers against a container and makes the objects that their bindings ask for.
 * InstallInto records the container, and InstallTemplate hands that same container to an installer
 * found on a copied template, so nested installers add to one set of bindings. The static helpers
 * do the work of the header's binding templates that does not depend on the component type. On
 * failure they log an error, and those that make an object return null, which the binding passes
 * on as its result.
 */
#include "engine/di/Installer.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/scene/Document.h"

namespace engine::di {

void Installer::InstallInto(Container& container) {
    // Set before the bindings run, because container() dereferences this pointer.
    container_ = &container;
    InstallBindings();
}

Installer* Installer::InstallTemplate(const std::string& path, bool (*matches)(Installer*)) {
    if (!container_) {
        Debug::LogError("Installer: '" + path + "' can only be installed while bindings are installed.");
        return nullptr;
    }
    Template* original = Resources::Load<Template>(path);
    if (!original) {
        Debug::LogError("Installer: no installer template at resources path '" + path + "'.");
        return nullptr;
    }
    GameObject* object = Instantiate(original, transform());
    // The first installer that matches is the only one run from here. Without a match the fresh
    // copy is destroyed, so a failed install leaves no stray object.
    for (Installer* installer : object->GetComponents<Installer>()) {
        if (!matches(installer))
            continue;
        installer->InstallInto(*container_);
        return installer;
    }
    Debug::LogError("Installer: the template '" + path + "' holds no installer of the asked type.");
    Object::Destroy(object);
    return nullptr;
}

// The caller adds and injects the component, then activates the object itself.
GameObject* Installer::NewInactiveObject(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetActive(false);
    return object;
}

GameObject* Installer::CopyOfResource(const std::string& path, Transform* parent) {
    Template* original = Resources::Load<Template>(path);
    if (!original) {
        Debug::LogError("Installer: no template at resources path '" + path + "'.");
        return nullptr;
    }
    return Instantiate(original, parent);
}

GameObject* Installer::CopyOfTemplate(const Template* original, Transform* parent) {
    if (!original) {
        Debug::LogError("Installer: no template is set to make a component from.");
        return nullptr;
    }
    return Instantiate(original, parent);
}

std::vector<GameObject*> Installer::SceneRoots(const Installer* installer) {
    Scene* scene = installer ? installer->gameObject()->scene() : nullptr;
    // An empty list simply ends the search in BindComponentFromScene, which then yields null.
    return scene ? scene->GetRootGameObjects() : std::vector<GameObject*>{};
}

void Installer::MissingComponent(const std::string& path, GameObject& copy) {
    Debug::LogError("Installer: the template '" + path + "' holds no component of the asked type.");
    Object::Destroy(&copy);
}

// The template may be null here too, since the binding checks its parent before its template.
void Installer::ParentDestroyed(const Template* original) {
    Debug::LogError("Installer: the parent of the copy of '" +
                    (original ? original->name() : std::string("(none)")) +
                    "' is destroyed; nothing is made.");
}

void Installer::MissingTemplateComponent(const Template& original, GameObject& copy) {
    MissingComponent(original.name(), copy);
}

}  // namespace engine::di
