/*
 * Turns showing and hiding a crew holder into an asynchronous load and a removal of its model.
 * LoadGeometry chooses the asset and gives the bundle manager a callback; OnTemplateLoaded then
 * instantiates the template under the holder and lets drawModel dress it. Failures are logged and
 * still end in Placed, so listeners are not left waiting.
 */
#include "game/hangar/HangarCrew.h"

#include <string>

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"
#include "game/hangar/HangarController.h"
#include "game/net/bundles/AssetBundleManager.h"

ENGINE_REGISTER_COMPONENT(HangarCrew, "HangarCrew");

// Also null while there is no catalogue at all, so one check covers both cases.
const CrewInfo* HangarCrew::Info() const {
    if (!GameData::crewInfos)
        return nullptr;
    auto entry = GameData::crewInfos->find(Id);
    return entry == GameData::crewInfos->end() ? nullptr : &entry->second;
}

void HangarCrew::OnEnable() {
    if (Id > 0)
        LoadGeometry();
}

void HangarCrew::OnDisable() {
    if (Id > 0)
        UnloadGeometry();
}

void HangarCrew::LoadGeometry() {
    const uint64_t generation = ++loadGeneration;
    if (!HangarController::Instance()) {
        engine::Debug::LogError("HangarController.Instance is null!!! exit LoadGeometry()");
        Placed();
        return;
    }
    const CrewInfo* info = Info();
    if (!info) {
        engine::Debug::LogError("There is no crew " + std::to_string(Id) +
                                " in the catalogue; LoadGeometry() Failed!");
        Placed();
        return;
    }
    const std::string assetName = info->IsComingSoon() ? COMING_SOON_NAME : info->PrefabNameHangar();
    AssetBundles::AssetBundleManager::LoadGameAssetAsync<engine::Template>(
        BUNDLE_NAME, assetName, this, [this, generation, assetName](engine::Template* crewTemplate) {
            OnTemplateLoaded(generation, assetName, crewTemplate);
        });
}

void HangarCrew::OnTemplateLoaded(uint64_t generation, const std::string& assetName,
                                  engine::Template* crewTemplate) {
    // Shown as 1, hidden as 2 and shown again as 3, the holder ignores a template that arrives for
    // 1. The event stays silent too, as load 3 raises its own.
    if (generation != loadGeneration)
        return;
    if (!crewTemplate) {
        engine::Debug::LogError(std::string("There is no crew prefab in bundle '") + BUNDLE_NAME +
                                "' with name '" + assetName + "'.");
        Placed();
        return;
    }
    if (!engine::Instantiate(crewTemplate, transform()))
        engine::Debug::LogError("hangarVehicleSourceGO == null! LoadGeometry() Failed!");
    else
        drawModel(*this);
    Placed();
}

void HangarCrew::Placed() {
    OnGeometryLoaded.Invoke();
}

void HangarCrew::UnloadGeometry() {
    // Comes with the removal because a load may still be under way when there is no child to
    // destroy yet.
    ++loadGeneration;
    TransformExtensions::DestroyChildren(*transform());
}
