/*
 * Keeps one skybox material per scene handle in a shared map. Both the static setter and a scene's
 * waking component write through the same helper, while the getter looks up only the active scene.
 */
#include "engine/render/RenderSettings.h"

#include <map>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// By scene handle, so that leaving a map leaves its sky behind.
struct SceneSkyboxes {
    std::map<int, Ref<Material>> skyboxes;
};

// Without a scene nothing is stored; setting again replaces the scene's earlier entry.
void SetFor(const Scene* scene, Material* material) {
    if (scene)
        Live<SceneSkyboxes>().skyboxes[scene->handle()] = Ref<Material>(material);
}

}  // namespace

ENGINE_REGISTER_COMPONENT(SceneRenderSettings, "SceneRenderSettings");

Material* RenderSettings::skybox() {
    const Scene* scene = SceneManager::GetActiveScene();
    if (!scene)
        return nullptr;
    const auto& skyboxes = Live<SceneSkyboxes>().skyboxes;
    const auto found = skyboxes.find(scene->handle());
    // A scene with no entry yields null, just as having no active scene does.
    return found == skyboxes.end() ? nullptr : found->second.get();
}

void RenderSettings::SetSkybox(Material* material) {
    SetFor(SceneManager::GetActiveScene(), material);
}

void SceneRenderSettings::Awake() {
    // Uses the object's own scene, which need not be the active one.
    SetFor(gameObject()->scene(), skybox.get());
}

void SceneRenderSettings::Fields(FieldVisitor& f) {
    f("skybox", skybox);
}

}  // namespace engine
