/*
 * Two components put a cube texture into materials and put it there again when the quality
 * changes. The by-map switcher starts a load in Awake under the active scene's name, keeps the
 * result and writes it to its renderer's own material. The other writes an authored texture to the
 * matching materials below its object, first in Start. Both subscribe in Awake and unsubscribe the
 * same handler in OnDestroy.
 */
#include "game/effects/CubemapSwitchers.h"

#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/net/bundles/AssetBundleManager.h"

ENGINE_REGISTER_COMPONENT(CubemapByMapSwitcher, "CubemapByMapSwitcher");
ENGINE_REGISTER_COMPONENT(CubemapSwitcher, "CubemapSwitcher");

void CubemapByMapSwitcher::Fields(engine::FieldVisitor& f) {
    f("cubemapPropertyName", cubemapPropertyName);
}

void CubemapByMapSwitcher::Awake() {
    Dispatcher::Subscribe<EventId::QualityLevelChanged, &CubemapByMapSwitcher::OnQualityLevelChanged>(
        this, EVENT_PRIORITY);
    // The map's scene is named after its identifier, and the ships are made in it.
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // The name is read once, so a scene made active later does not change which texture this
    // switcher asks for.
    const std::string mapName = scene ? scene->name() : std::string();
    // The callback works on this switcher, so it relies on the load not calling it once the
    // switcher passed as owner is destroyed.
    AssetBundles::AssetBundleManager::LoadGameAssetAsync<engine::Texture2D>(
        cubemapBundlePath, mapName, this, [this, mapName](engine::Texture2D* texture) {
            if (texture == nullptr) {
                engine::Debug::LogWarning(core::Format(
                    "CubemapByMapSwitcher: no cubemap '{0}' in bundle '{1}'", mapName, cubemapBundlePath));
                return;
            }
            cubemapToSet = engine::Ref<engine::Texture2D>(texture);
            SwitchCubemap();
        });
}

void CubemapByMapSwitcher::SwitchCubemap() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    engine::Material* material = renderer ? renderer->OwnMaterial() : nullptr;
    // Refreshed on every call, even one that sets nothing, because the renderer may have been
    // given another material since.
    currentMaterial = engine::Ref<engine::Material>(material);
    engine::Texture2D* cubemap = cubemapToSet.get();
    // The comparison with the present texture makes repeated calls harmless: they neither set the
    // texture nor log again.
    if (!material || !cubemap || !material->HasProperty(cubemapPropertyName) ||
        material->GetTexture(cubemapPropertyName) == cubemap)
        return;
    material->SetTexture(cubemapPropertyName, cubemapToSet);
    engine::Debug::Log(core::Format("[CubemapByMapSwitcher] {0}: cubemap '{1}' set on '{2}'",
                                    gameObject()->name(), cubemap->name(), material->name()));
}

// Unloading unused assets here would take the battle's vehicle templates too: the engine cannot tell them from
// unused ones while the battle holds them. The texture goes with the bundle.
void CubemapByMapSwitcher::OnDestroy() {
    // With the reference emptied, a late SwitchCubemap would stop at its check for a texture.
    cubemapToSet = {};
    Dispatcher::Unsubscribe<EventId::QualityLevelChanged, &CubemapByMapSwitcher::OnQualityLevelChanged>(this);
}

void CubemapSwitcher::Fields(engine::FieldVisitor& f) {
    f("patternShader", patternShader);
    f("cubemapPropertyKey", cubemapPropertyKey);
    f("cubemap", cubemap);
}

void CubemapSwitcher::Awake() {
    Dispatcher::Subscribe<EventId::QualitySettingsChanged, &CubemapSwitcher::OnQualitySettingsChanged>(
        this, EVENT_PRIORITY);
}

void CubemapSwitcher::Start() {
    Switch();
}

void CubemapSwitcher::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::QualitySettingsChanged, &CubemapSwitcher::OnQualitySettingsChanged>(
        this);
}

void CubemapSwitcher::Switch() {
    for (engine::MeshRenderer* renderer : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        for (engine::Material* material : renderer->materials()) {
            // Empty material slots are passed over and the shader's name must match exactly. There
            // is no check for an equal texture, so each call sets it afresh.
            if (material && material->shaderName() == patternShader)
                material->SetTexture(cubemapPropertyKey, cubemap);
        }
    }
}
