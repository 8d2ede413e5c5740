/*
 * Starts the containers and feeds them to the objects they serve. Run makes the container, applies
 * the bindings, makes the eager ones and hands over to InjectServed, where a project context
 * covers its own object and a scene context the roots of its scene. A waking scene context asks
 * for the project context, which creates it on first use, and takes its container as parent.
 */
#include "engine/di/Context.h"

#include <exception>

#include "engine/assets/Resources.h"
#include "engine/base/Debug.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/SceneLoader.h"
#include "engine/object/GameObject.h"
#include "engine/object/InstanceSlot.h"
#include "engine/object/Scene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"

namespace engine::di {
namespace {

// One project context per client: it lives in that client's engine.
constexpr InstanceSlot<ProjectContext> projectInstance{};

}  // namespace

void Context::Run(std::shared_ptr<Container> parent, const std::function<void(Container&)>& extraBindings) {
    // A context starts once. The container is set before any installer runs, so a nested call
    // returns here too.
    if (container_)
        return;
    container_ = std::make_shared<Container>(std::move(parent));
    if (extraBindings)
        Debug::Guard([&] { extraBindings(*container_); });
    for (Installer* installer : gameObject()->GetComponents<Installer>()) {
        // An installer that throws is logged and the next one still runs; what it bound before
        // throwing stays bound.
        try {
            installer->InstallInto(*container_);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    // Waits for the last installer, so an eager instance may depend on a binding from any of them.
    container_->MakeEager();
    InjectServed();
}

ProjectContext& ProjectContext::Instance() {
    if (ProjectContext* existing = projectInstance.get())
        return *existing;
    GameObject* object = nullptr;
    if (Template* original = Resources::Load<Template>(kResourcePath))
        object = Instantiate(original);
    if (!object)
        object = GameObject::Create("ProjectContext");
    auto* context = object->GetComponent<ProjectContext>();
    if (!context)
        context = object->AddComponent<ProjectContext>();
    // Taken before Run, so that an installer or factory calling Instance gets this context instead
    // of starting to build another.
    projectInstance.Take(context);
    Object::DontDestroyOnLoad(object);
    context->Run(nullptr);
    return *context;
}

bool ProjectContext::HasInstance() {
    return static_cast<bool>(projectInstance);
}

void ProjectContext::Awake() {
    projectInstance.Refuses(
        this, SecondInstance::DestroysItsObject,
        "There is more than one ProjectContext; the one on '" + gameObject()->name() + "' is destroyed.");
}

void ProjectContext::InjectServed() {
    container()->InjectGameObject(gameObject());
}

void SceneContext::Awake() {
    Scene* own = gameObject()->scene();
    Run(ProjectContext::Instance().sharedContainer(),
        own ? SceneLoader::TakeExtraBindings(own->name()) : SceneLoader::ExtraBindings{});
}

void SceneContext::InjectServed() {
    Scene* scene = gameObject()->scene();
    if (!scene)
        return;
    for (GameObject* root : scene->GetRootGameObjects())
        container()->InjectGameObject(root);
}

ENGINE_REGISTER_COMPONENT(ProjectContext, "ProjectContext");
ENGINE_REGISTER_COMPONENT(SceneContext, "SceneContext");

}  // namespace engine::di
