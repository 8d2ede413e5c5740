/*
 * Shows decorations on a vehicle model and its crew, and remembers in currentIds which id each
 * target and type has. In the hangar, bus events start previews or bring back the installed look
 * from the profile; in battle, the player's TankData record is the source. Requests narrow through
 * the Apply overloads to the subclass's version for one type, which swaps materials by name,
 * toggles DecorationSwitch objects or paints a camouflage mask. The mask may arrive later, so a
 * shared token drops a painting that was superseded. RefreshDefaultMaterials must run before a
 * camouflage can be reset.
 */
#include "game/appearance/drawing/DecorationsController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/appearance/DecorationSwitch.h"
#include "game/appearance/drawing/MaskPaint.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/InnerTransformEnum.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarCrew.h"
#include "game/hangar/VehicleStorage.h"

ENGINE_REGISTER_COMPONENT(DecorationsControllerDR, "DecorationsControllerDR");
ENGINE_REGISTER_COMPONENT(DecorationsControllerBQ, "DecorationsControllerBQ");

namespace {

constexpr int EVENT_PRIORITY = 3;
using MaskPaint::MASK_PROPERTY;

// Returns a borrowed pointer into the GameData table, or null for an unknown id, so callers must
// check it and must not delete it.
const DecorationsData* DefinitionOf(int32_t id) {
    auto found = GameData::decorationInfos->find(id);
    return found == GameData::decorationInfos->end() ? nullptr : &found->second;
}

// An empty result and a stored -1 differ: empty means the record has no entry for the type and
// callers leave the look alone, while -1 is an entry that gets applied and hides the type. The
// first matching entry wins.
std::optional<int32_t> IdOfType(const DecorData& record, DecorationsData::DecorationsType type) {
    for (const auto& [entryType, id] : record.Entries()) {
        if (entryType == type)
            return id;
    }
    return std::nullopt;
}

const DecorationCollectionData* CollectionOf(DecorationsData::DecorationsTarget target) {
    auto found = GameData::decorationCollectionData->find(target);
    return found == GameData::decorationCollectionData->end() ? nullptr : &found->second;
}

// Validity means having an entry in decorationEntities, not in decorationInfos, so an id with a
// definition can still count as no camouflage and lead to a reset in ApplyCamouflageAsync.
bool IsValidCamouflage(int32_t id) {
    return GameData::decorationEntities->contains(id);
}

// The pointer is not const because GetTextureMask and UnloadTexture are called through it on the
// shared table entry.
DecorationsTextureParams* TextureParamsOf(int32_t id) {
    auto found = GameData::decorationTextureParams->find(id);
    return found == GameData::decorationTextureParams->end() ? nullptr : &found->second;
}

const DecorationEntity* EntityOf(int32_t id) {
    auto found = GameData::decorationEntities->find(id);
    return found == GameData::decorationEntities->end() ? nullptr : &found->second;
}

}  // namespace

void DecorationsControllerBase::Awake() {
    vehicleController = gameObject()->GetComponent<VehicleController>();
    // The scene decides which events drive the component: battle events through the virtual
    // Subscription, or the three workshop events below. The two sets are not subscribed together.
    if (!GameData::IsHangarScene()) {
        Subscription(true);
        return;
    }
    Dispatcher::Subscribe<EventId::DecorationSelected, &DecorationsControllerBase::OnDecorationSelected>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::PageChanged, &DecorationsControllerBase::OnPageChanged>(this,
                                                                                           EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::DecalExpired, &DecorationsControllerBase::OnDecalExpired>(this,
                                                                                             EVENT_PRIORITY);
}

void DecorationsControllerBase::OnDestroy() {
    // A mask still loading holds a callback with a raw pointer to this component. Cancelling its
    // token makes that callback return before it touches the destroyed object.
    if (CancellationApplyCamouflage)
        CancellationApplyCamouflage->Cancel();
    // Both sets of events are unsubscribed here without asking which one Awake chose.
    Subscription(false);
    Dispatcher::Unsubscribe<EventId::DecorationSelected, &DecorationsControllerBase::OnDecorationSelected>(
        this);
    Dispatcher::Unsubscribe<EventId::PageChanged, &DecorationsControllerBase::OnPageChanged>(this);
    Dispatcher::Unsubscribe<EventId::DecalExpired, &DecorationsControllerBase::OnDecalExpired>(this);
}

// A preview starts with the flag set and ends, back to the installed decoration of its type, without it.
void DecorationsControllerBase::OnDecorationSelected(EventInfo_IB& info) {
    // The same id may be offered to both targets: Apply drops it where the definition's target
    // differs, so at most one of the two calls has an effect.
    Apply(DecorationsTarget::Tank, info.int1, !info.bool1);
    // The animal title's crew stands on the vehicle model and previews its own workshops' decorations.
    if (GameData::IsGame(Game::BeastQuarrels))
        Apply(DecorationsTarget::Crew, info.int1, !info.bool1);
}

void DecorationsControllerBase::OnPageChanged(EventInfo_U& info) {
    // AsString is reached only after the list is known to hold a string in front, so events with
    // other contents are ignored.
    if (info.objects.empty() || !info.objects[0].IsString())
        return;
    const std::string& previous = info.objects[0].AsString();
    // Leaving one of these three pages drops an unfinished preview. UpdateByInstalled compares
    // ids, so types that already show the installed decoration are not applied again.
    if (previous == "BodykitShop" || previous == "HullNumberShop" || previous == "FlagShop")
        UpdateByInstalled();
}

void DecorationsControllerBase::OnDecalExpired(EventInfo_II& info) {
    // Other vehicles' expiries are ignored. The Tank key is present from construction, so the
    // subscript reads the stored id and does not insert a zero.
    if (info.int1 == decorationsTargetIds[DecorationsTarget::Tank])
        UpdateByInstalled_Vehicle();
}

void DecorationsControllerBase::Subscription(bool isSubscribe) {
    if (isSubscribe) {
        // The bus is given the non-virtual Handle functions, which forward to the virtual On
        // functions, so a subclass's override still receives the event.
        Dispatcher::Subscribe<EventId::TankJoinedBattle, &DecorationsControllerBase::HandleTankJoinedBattle>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::BattleVehicleMaterialsChanged,
                              &DecorationsControllerBase::HandleMaterialsChanged>(this, EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::TankJoinedBattle,
                                &DecorationsControllerBase::HandleTankJoinedBattle>(this);
        Dispatcher::Unsubscribe<EventId::BattleVehicleMaterialsChanged,
                                &DecorationsControllerBase::HandleMaterialsChanged>(this);
    }
}

// A true result also proves that vehicleController and its data are set, which is why the battle
// handlers dereference both right after this check.
bool DecorationsControllerBase::IsOwnPlayer(int32_t playerId) const {
    const VehicleController* vehicle = vehicleController.get();
    return vehicle != nullptr && vehicle->data && vehicle->data->playerId == playerId;
}

void DecorationsControllerBase::OnTankJoinedBattle(EventInfo_I& info) {
    if (!IsOwnPlayer(info.int1))
        return;
    // The crew id must be stored before crew decorations are applied, because
    // DecorationsControllerBQ passes it to the collection to choose the material. Until then it is
    // EMPTY_ID.
    if (const std::optional<CrewData>& crew = vehicleController->data->crewData)
        decorationsTargetIds[DecorationsTarget::Crew] = crew->id;
}

// Every type of the record is applied, -1 hiding it, so every client shows the same decorations.
void DecorationsControllerBase::OnBattleVehicleMaterialsChanged(EventInfo_I& info) {
    if (!IsOwnPlayer(info.int1))
        return;
    const TankData& record = *vehicleController->data;
    // Ids are not compared here: after a change of materials the same id has to be put on the new
    // ones, and a comparison with currentIds would skip it.
    if (record.decorData)
        Apply(DecorationsTarget::Tank, record.decorData, false);
    if (record.crewData && record.crewData->decorations)
        Apply(DecorationsTarget::Crew, record.crewData->decorations, false);
}

// Checks that the id is known and belongs to the target, optionally trades it for the installed id
// of the same type, then hands it to the virtual overload. For example, ending the preview of
// camouflage 12 when the owner has camouflage 7 installed applies 7.
void DecorationsControllerBase::Apply(DecorationsTarget target, int32_t id, bool isResetsToInstall) {
    const DecorationsData* definition = DefinitionOf(id);
    if (definition == nullptr || definition->Target() != target)
        return;
    if (isResetsToInstall) {
        std::optional<DecorData> installed;
        if (target == DecorationsTarget::Crew) {
            const HangarCrew* crew = GetHangarCrew();
            const CrewUpgrades* owned = nullptr;
            const std::optional<std::map<int32_t, CrewUpgrades>>& crews = ProfileInfo::crewUpgrades.live();
            // The record is looked up by the id of the crew standing on the model, not through
            // InstalledCrewUpgrades, so a crew that is shown but not installed gets its own
            // decorations back.
            if (crew != nullptr && crews) {
                auto found = crews->find(crew->Id);
                if (found != crews->end())
                    owned = &found->second;
            }
            // A crew without a profile record has nothing installed, so the previewed type is
            // hidden. For a vehicle without a record, the branch below returns and leaves the look
            // as it is.
            if (owned == nullptr) {
                Apply(DecorationsTarget::Crew, definition->WorkShopType(), EMPTY_ID);
                return;
            }
            installed = DecorData::GetDecorData(owned->ownedDecorations);
        } else if (target == DecorationsTarget::Tank) {
            const VehicleUpgrades* vehicle = ProfileInfo::InstalledVehicleUpgrades();
            if (vehicle == nullptr)
                return;
            installed = DecorData::GetDecorData(vehicle->ownedDecorations);
        } else {
            return;
        }
        const std::optional<int32_t> installedId =
            installed ? IdOfType(*installed, definition->WorkShopType()) : std::nullopt;
        // With no entry for the type there is nothing to return to, and the preview stays. An
        // entry of -1 passes on and hides the type.
        if (!installedId)
            return;
        id = *installedId;
    }
    Apply(definition->Target(), definition->WorkShopType(), id);
}

// With isCompareId, an entry equal to the shown id is skipped. If camouflage 5 and no decal are
// shown and the record holds camouflage 5 and decal 9, only the decal is applied. An absent record
// changes nothing, while a record full of -1 hides its types.
void DecorationsControllerBase::Apply(DecorationsTarget target, const std::optional<DecorData>& decorData,
                                      bool isCompareId) {
    if (!decorData)
        return;
    const std::vector<DecorData::Entry> entries = decorData->Entries();
    for (const auto& [type, id] : entries) {
        if (isCompareId && CurrentId(target, type) == id)
            continue;
        Apply(target, type, id);
    }
}

// The base shows nothing and records nothing, so CurrentId keeps its value until a subclass
// handles the type.
void DecorationsControllerBase::Apply(DecorationsTarget, DecorationsType, int32_t) {}

void DecorationsControllerBase::UpdateByInstalled() {
    if (!GameData::IsHangarScene())
        return;
    UpdateByInstalled_Vehicle();
    UpdateByInstalled_Crew();
}

void DecorationsControllerBase::UpdateByInstalled_Vehicle() {
    if (const VehicleUpgrades* vehicle = ProfileInfo::InstalledVehicleUpgrades())
        Apply(DecorationsTarget::Tank, DecorData::GetDecorData(vehicle->ownedDecorations), true);
}

void DecorationsControllerBase::UpdateByInstalled_Crew() {
    if (const CrewUpgrades* crew = ProfileInfo::InstalledCrewUpgrades())
        Apply(DecorationsTarget::Crew, DecorData::GetDecorData(crew->ownedDecorations), true);
}

void DecorationsControllerBase::Cancel(int32_t id) {
    const DecorationsData* definition = DefinitionOf(id);
    const CrewUpgrades* crew = ProfileInfo::InstalledCrewUpgrades();
    if (definition == nullptr || crew == nullptr)
        return;
    const std::optional<DecorData> installed = DecorData::GetDecorData(crew->ownedDecorations);
    if (const std::optional<int32_t> installedId =
            installed ? IdOfType(*installed, definition->WorkShopType()) : std::nullopt)
        Apply(definition->Target(), definition->WorkShopType(), *installedId);
}

// A missing target or type reads as EMPTY_ID, so a record entry of -1 counts as already shown when
// nothing was applied before.
int32_t DecorationsControllerBase::CurrentId(DecorationsTarget target, DecorationsType type) const {
    auto shown = currentIds.find(target);
    if (shown == currentIds.end())
        return EMPTY_ID;
    return IdOfType(shown->second, type).value_or(EMPTY_ID);
}

engine::Transform* DecorationsControllerBase::Target(DecorationsTarget) {
    return nullptr;
}

HangarVehicle* DecorationsControllerBase::GetHangarVehicle() {
    // The parent lookup repeats until it finds something and is then cached. The crew lookup below
    // is made anew on each call, so it follows a crew exchanged on the model.
    if (!hangarVehicle)
        hangarVehicle = gameObject()->GetComponentInParent<HangarVehicle>();
    return hangarVehicle.get();
}

HangarCrew* DecorationsControllerBase::GetHangarCrew() const {
    return gameObject()->GetComponentInChildren<HangarCrew>(true);
}

void DecorationsControllerBase::ApplyByDCD(DecorationsTarget target, DecorationsType type, int32_t decorId,
                                           int32_t targetId) {
    const DecorationCollectionData* collection = CollectionOf(target);
    engine::Material* material = collection ? collection->GetMaterialById(type, decorId, targetId) : nullptr;
    // The id is recorded before the checks below, so it counts as shown even when no material or
    // root was found and the model was left unchanged.
    currentIds[target].Set(type, decorId);
    engine::Transform* root = Target(target);
    if (material == nullptr || root == nullptr)
        return;
    const std::string typeName = engine::EnumName(type);
    for (engine::MeshRenderer* renderer :
         root->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        engine::Material* copy = renderer->OwnMaterial();
        // Renderers are chosen by finding the type's name inside their material's name, so a
        // material such as "Fox_Decal" is taken for type Decal. The replacement's name must
        // contain the type name too, or the next change will not find this renderer.
        if (copy != nullptr && copy->name().find(typeName) != std::string::npos)
            renderer->SetMaterial(material);
    }
}

void DecorationsControllerBase::ApplyToDecorationSwitchByDCD(DecorationsTarget target, DecorationsType type,
                                                             int32_t decorId) {
    SwitchAll(target, type, decorId, false);
}

// Sends one decoration to the switches below the target. With onlyOfType false, switches of other
// types react as well, as the base version of ApplyToDecorationSwitchByDCD requests; the DR
// override passes true.
void DecorationsControllerBase::SwitchAll(DecorationsTarget target, DecorationsType type, int32_t decorId,
                                          bool onlyOfType) {
    engine::Transform* root = Target(target);
    // Without a root the method leaves before currentIds is written, so a later comparing update
    // still sees the decoration as not shown and tries again.
    if (root == nullptr)
        return;
    std::vector<DecorationSwitch*> switches;
    // Hiding deactivates the switch's object, so the search has to include inactive children or a
    // hidden decoration could not be shown again.
    for (DecorationSwitch* found : root->gameObject()->GetComponentsInChildren<DecorationSwitch>(true)) {
        if (!onlyOfType || found->Type() == type)
            switches.push_back(found);
    }
    currentIds[target].Set(type, decorId);
    const DecorationCollectionData* collection = CollectionOf(target);
    for (DecorationSwitch* decorationSwitch : switches) {
        const bool shown = decorId != EMPTY_ID;
        if (decorationSwitch->gameObject()->activeSelf() != shown)
            decorationSwitch->gameObject()->SetActive(shown);
        // The index stays -1 unless the collection lookup writes it, so Switch gets -1 and a null
        // material when the target has no collection.
        int32_t associatedIndex = -1;
        engine::Material* material =
            collection ? collection->GetMaterialById(type, decorId, &associatedIndex) : nullptr;
        decorationSwitch->Switch(associatedIndex, material);
    }
}

// Crew decorations are dropped without being recorded, so their CurrentId stays at EMPTY_ID.
void DecorationsControllerDR::Apply(DecorationsTarget target, DecorationsType type, int32_t id) {
    if (target == DecorationsTarget::Tank)
        ApplyToDecorationSwitchByDCD(target, type, id);
}

engine::Transform* DecorationsControllerDR::Target(DecorationsTarget target) {
    if (target != DecorationsTarget::Tank)
        return nullptr;
    if (GameData::IsHangarScene()) {
        HangarVehicle* vehicle = GetHangarVehicle();
        return vehicle ? vehicle->transform() : nullptr;
    }
    VehicleController* vehicle = vehicleController.get();
    return vehicle ? vehicle->transform() : nullptr;
}

void DecorationsControllerDR::ApplyToDecorationSwitchByDCD(DecorationsTarget target, DecorationsType type,
                                                           int32_t decorId) {
    SwitchAll(target, type, decorId, true);
}

// The list is built on first use and kept until RefreshDefaultMaterials clears it. Callers loop
// over the returned reference, so that method must not run inside such a loop.
const std::vector<std::string>& DecorationsControllerBase::CamouflageShaders() {
    if (!camouflageShaders)
        camouflageShaders = MaskPaint::MaskedShaders(*gameObject());
    return *camouflageShaders;
}

std::vector<engine::Material*> DecorationsControllerBase::CollectPaintableMaterials(const std::string& shader,
                                                                                    bool ownCopies) {
    return MaskPaint::CollectPaintableMaterials(*gameObject(), shader, ownCopies);
}

void DecorationsControllerBase::RefreshDefaultMaterials() {
    // The cached shaders are cleared first so that CamouflageShaders reads the model as it is now.
    // The map of defaults is created once and passed on with its earlier entries. Call this while
    // the shared materials are unpainted, since resets copy from them.
    camouflageShaders.reset();
    if (!defaultMaterials)
        defaultMaterials.emplace();
    MaskPaint::KeepDefaultMaterials(*gameObject(), CamouflageShaders(), *defaultMaterials);
}

void DecorationsControllerBase::ApplyCamouflage(int32_t id) {
    // Each request gets its own token. A callback from an earlier request keeps the old, cancelled
    // token alive and sees that it must not paint, even though the member already points to the
    // new one.
    if (CancellationApplyCamouflage)
        CancellationApplyCamouflage->Cancel();
    CancellationApplyCamouflage = std::make_shared<CancellationSource>();
    ApplyCamouflageAsync(id, CancellationApplyCamouflage);
}

void DecorationsControllerBase::RefreshCurrentMaterials() {
    // Applying the shown id again repaints the materials. Since the old and new ids are equal, no
    // previous mask is marked for unloading.
    ApplyCamouflage(CurrentId(DecorationsTarget::Tank, DecorationsType::Camouflage));
}

// Changing from camouflage 5 to 7 goes like this: the mask of 5 is kept as previous, 7 is
// recorded, its mask is requested, and the callback paints it and then unloads the mask of 5.
void DecorationsControllerBase::ApplyCamouflageAsync(int32_t id,
                                                     const std::shared_ptr<CancellationSource>& token) {
    if (token->cancelled)
        return;
    // The shown id must be read before currentIds is overwritten below, or the old mask could no
    // longer be found.
    const int32_t shown = CurrentId(DecorationsTarget::Tank, DecorationsType::Camouflage);
    engine::Ref<engine::Texture2D> previous;
    if (shown > 0 && shown != id) {
        if (const DecorationsTextureParams* params = TextureParamsOf(shown))
            previous = params->TextureMask();
    }
    if (!IsValidCamouflage(id)) {
        // Defaults are restored only when a valid camouflage was shown; otherwise there is no
        // paint to remove. ResetCamouflage records EMPTY_ID, which the requested id then replaces.
        if (IsValidCamouflage(shown)) {
            ResetCamouflage();
            FixLodMaterials();
            currentIds[DecorationsTarget::Tank].Set(DecorationsType::Camouflage, id);
        }
        return;
    }
    // The id is recorded before the mask arrives, so CurrentId already reports it while the
    // texture loads.
    currentIds[DecorationsTarget::Tank].Set(DecorationsType::Camouflage, id);
    DecorationsTextureParams* params = TextureParamsOf(id);
    // Without texture parameters the painting happens at once with a null mask, which clears the
    // mask property and leaves scale and colours untouched.
    if (params == nullptr) {
        PaintCamouflage(id, nullptr, token, previous);
        return;
    }
    params->GetTextureMask(this, [this, id, token, previous](engine::Texture2D* mask) {
        if (!token->cancelled)
            PaintCamouflage(id, mask, token, previous);
    });
}

void DecorationsControllerBase::PaintCamouflage(int32_t id, engine::Texture2D* mask,
                                                const std::shared_ptr<CancellationSource>& token,
                                                engine::Ref<engine::Texture2D> previous) {
    const DecorationEntity* entity = EntityOf(id);
    const DecorationsTextureParams* params = TextureParamsOf(id);
    const std::string key = entity ? entity->maskPropertyKey : std::string(MASK_PROPERTY);
    // The scale table is keyed by vehicle: the model's own vehicle picks its entry.
    const int32_t vehicleId = decorationsTargetIds[DecorationsTarget::Tank];
    for (const std::string& shader : CamouflageShaders()) {
        // Asking for the renderers' own copies keeps the shared materials unpainted, and those are
        // what ResetCamouflage restores from.
        for (engine::Material* material : CollectPaintableMaterials(shader, true)) {
            if (token->cancelled)
                return;
            material->SetTexture(key, mask);
            if (params == nullptr)
                continue;
            material->SetTextureScale(key, params->GetScale(vehicleId));
            for (const auto& [property, color] : params->PropertyKeysToColors)
                material->SetColor(property, color);
        }
    }
    // Distance copies take their paint from the main materials, so this has to follow the loop.
    FixLodMaterials();
    // The old mask is released last, once the materials point to the new one. The comparison with
    // mask protects a texture that both camouflages share.
    if (engine::Texture2D* old = previous.get(); old != nullptr && old != mask)
        engine::Resources::UnloadAsset(old);
}

void DecorationsControllerBase::ResetCamouflage() {
    // Resetting needs the originals kept by RefreshDefaultMaterials. Without them it logs an error
    // and leaves the materials, the mask and the recorded id untouched.
    if (!defaultMaterials) {
        engine::Debug::LogError("Default materials not found!");
        return;
    }
    // The parameters are found through CurrentId, so the texture has to be unloaded before
    // EMPTY_ID is written below.
    if (DecorationsTextureParams* params =
            TextureParamsOf(CurrentId(DecorationsTarget::Tank, DecorationsType::Camouflage)))
        params->UnloadTexture();
    currentIds[DecorationsTarget::Tank].Set(DecorationsType::Camouflage, EMPTY_ID);
    for (const std::string& shader : CamouflageShaders()) {
        auto defaults = defaultMaterials->find(shader);
        if (defaults == defaultMaterials->end())
            continue;
        for (engine::Material* copy : CollectPaintableMaterials(shader, true)) {
            for (const engine::Ref<engine::Material>& original : defaults->second) {
                // A copy is paired with its original by name: "Hull (Instance)" takes its
                // properties from "Hull". The first match ends the search, and a copy without a
                // match keeps its present properties.
                if (original && original->name() + MATERIAL_INSTANCE_POSTFIX == copy->name()) {
                    copy->CopyPropertiesFromMaterial(*original);
                    break;
                }
            }
        }
    }
    // The notice carries the player's id and 0, and is sent after the materials are restored. A
    // model without a VehicleController sends none.
    if (const VehicleController* vehicle = vehicleController.get()) {
        EventInfo_II drawn(vehicle->PlayerId(), 0);
        Dispatcher::Send<EventId::BattleCamouflageDrawn>(drawn);
    }
}

// Distance copies take the main material's paint while a battle runs, at the scale they were made with.
void DecorationsControllerBase::FixLodMaterials() {
    // With no battle running there is no BattleController instance, and the distance copies are
    // left alone.
    if (BattleController::Instance() == nullptr)
        return;
    MaskPaint::CopyToDistanceCopies(*gameObject(), std::nullopt);
}

// Picks the way of showing by target and type. Pairs outside these branches, such as a decal on
// the vehicle, are neither shown nor recorded, so CurrentId stays -1 for them.
void DecorationsControllerBQ::Apply(DecorationsTarget target, DecorationsType type, int32_t id) {
    if (target == DecorationsTarget::Crew &&
        (type == DecorationsType::Camouflage || type == DecorationsType::Decal))
        ApplyByDCD(target, type, id, decorationsTargetIds[DecorationsTarget::Crew]);
    else if (target == DecorationsTarget::Tank && type == DecorationsType::Flag)
        ApplyToDecorationSwitchByDCD(target, type, id);
    else if (target == DecorationsTarget::Tank && type == DecorationsType::Camouflage)
        ApplyCamouflage(id);
}

// Chooses the root by target and scene. Null is a normal result when the place, crew or vehicle is
// absent, and SwitchAll and ApplyByDCD then leave the model unchanged.
engine::Transform* DecorationsControllerBQ::Target(DecorationsTarget target) {
    const bool hangar = GameData::IsHangarScene();
    VehicleController* vehicle = vehicleController.get();
    if (target == DecorationsTarget::Tank) {
        if (hangar) {
            HangarVehicle* place = GetHangarVehicle();
            return place ? place->transform() : nullptr;
        }
        return vehicle ? vehicle->transform() : nullptr;
    }
    if (target != DecorationsTarget::Crew)
        return nullptr;
    // On the podium the crew stands in its holder on the vehicle model; in battle at its crew point.
    if (hangar) {
        HangarCrew* crew = GetHangarCrew();
        return crew ? crew->transform() : nullptr;
    }
    // The crew point comes from the vehicle's parameters, so both the controller and its
    // parameters are checked before the subscript.
    const VehicleParameters* parameters = vehicle ? vehicle->VehicleParameters() : nullptr;
    return parameters ? (*parameters)[InnerTransformEnum::CrewPoint] : nullptr;
}
