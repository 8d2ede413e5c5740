/*
 * Connects a placed model with the components that draw its look, a body kit or a decorations
 * controller, and leaves a model without them alone. The two hangar functions look up what the
 * profile has installed and apply it, while the battle functions only pass calls on to the body
 * kit. Within the hangar functions the controller learns its target id before anything is applied
 * to it.
 */
#include "game/appearance/drawing/ModelLook.h"

#include "engine/object/GameObject.h"
#include "game/appearance/drawing/BodykitController.h"
#include "game/appearance/drawing/DecorationsController.h"
#include "game/battle/base/DecorData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarCrew.h"

namespace ModelLook {

void DrawHangarModel(engine::GameObject& model, int32_t vehicleId) {
    auto owned = ProfileInfo::vehicleUpgrades->find(vehicleId);
    // Null stands for a vehicle the profile does not own: it still gets its id, defaults and
    // special objects, but no paint or decorations.
    const VehicleUpgrades* upgrades =
        owned == ProfileInfo::vehicleUpgrades->end() ? nullptr : owned->second.get();
    if (BodykitController* bodykit = model.GetComponent<BodykitController>()) {
        bodykit->SetVehicleId(vehicleId);
        // Comes before both draws, so the defaults are taken from the model as it was placed.
        bodykit->RefreshDefaultMaterials();
        // The podium paints its model once the special objects are on it; they keep their own materials.
        if (upgrades != nullptr) {
            // Both ids are read now and captured by value, so the callback does not depend on the
            // upgrades still being there when it runs.
            const int32_t camoId = upgrades->CamouflageId();
            const int32_t decalId = upgrades->DecalId();
            bodykit->SpecialObjectsLoading([bodykit, camoId, decalId] {
                bodykit->DrawCamouflage(camoId);
                bodykit->DrawDecal(decalId);
            });
        } else {
            bodykit->SpecialObjectsLoading();
        }
    }
    if (auto* decorations = model.GetComponent<DecorationsControllerBase>()) {
        // Set even for a vehicle that is not owned, since the controller uses this id later, for
        // example to find the installed decoration when a preview ends.
        decorations->decorationsTargetIds[DecorationsData::DecorationsTarget::Tank] = vehicleId;
        if (GameData::IsGame(Game::BeastQuarrels))
            decorations->RefreshDefaultMaterials();
        if (upgrades != nullptr)
            decorations->Apply(DecorationsData::DecorationsTarget::Tank,
                               DecorData::GetDecorData(upgrades->ownedDecorations), false);
    }
}

void DrawHangarCrew(HangarCrew& holder) {
    if (!GameData::IsGame(Game::BeastQuarrels))
        return;
    // The controller belongs to the vehicle model above the crew, so the search goes up through
    // the parents.
    auto* decorations = holder.gameObject()->GetComponentInParent<DecorationsControllerBase>();
    if (decorations == nullptr)
        return;
    // Set before the profile is asked, so the controller knows which crew stands there even when
    // nothing can be applied.
    decorations->decorationsTargetIds[DecorationsData::DecorationsTarget::Crew] = holder.Id;
    const std::optional<std::map<int32_t, CrewUpgrades>>& crews = ProfileInfo::crewUpgrades.live();
    // The profile may have no crew data at all, which is a different case from a crew missing in
    // the map below.
    if (!crews)
        return;
    if (const auto owned = crews->find(holder.Id); owned != crews->end())
        decorations->Apply(DecorationsData::DecorationsTarget::Crew,
                           DecorData::GetDecorData(owned->second.ownedDecorations), false);
}

bool SetBattleVehicleId(engine::GameObject& vehicle, int32_t vehicleId) {
    BodykitController* bodykit = vehicle.GetComponent<BodykitController>();
    if (bodykit == nullptr)
        return false;
    bodykit->SetVehicleId(vehicleId);
    return true;
}

std::shared_ptr<Settings::MaterialsTask> SpecialObjectsLoading(engine::GameObject& vehicle) {
    BodykitController* bodykit = vehicle.GetComponent<BodykitController>();
    // A model without a body kit gets a finished task instead of null, so the caller can wait on
    // either result in the same way.
    return bodykit ? bodykit->SpecialObjectsLoading() : Settings::MaterialsTask::Finished();
}

void SetSpecialObjectsActive(engine::GameObject& vehicle, bool active) {
    if (BodykitController* bodykit = vehicle.GetComponent<BodykitController>())
        bodykit->SetSpecialObjectsActive(active);
}

bool ShowShield(VehicleController& vehicle, bool active, float duration) {
    BodykitController* bodykit = vehicle.gameObject()->GetComponent<BodykitController>();
    if (bodykit == nullptr)
        return false;
    bodykit->ShowShield(active, duration);
    // True means that a body kit took the request, whether the shield was being switched on or
    // off.
    return true;
}

}  // namespace ModelLook
