/*
 * Dresses a vehicle model: it paints camouflage, puts on decals, shows the shield, switches on
 * super weapon attachments and attaches special objects. In the hangar it follows shop selections
 * and page changes; in battle it follows events that carry a player id and answers those of its
 * own vehicle. A camouflage request cancels the one before it, waits for its mask, paints the
 * materials, updates the distance copies and then announces the result. Decals take one of three
 * routes, chosen by title. currentCamoId and currentDecalId hold what was last asked for, and
 * UpdateByInstalledBodykits compares them with the profile to drop previews and expired rentals.
 */
#include "game/appearance/drawing/BodykitController.h"

#include <algorithm>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/appearance/SpecialObject.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/effects/ShieldEffect.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/ShieldHexagonalAnimator.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/HalvoTimer.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/BodykitData.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/effects/CubemapSwitchers.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(BodykitController, "BodykitController");

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr const char* PATTERN_SHOP = "PatternShop";
constexpr const char* DECAL_SHOP = "DecalShop";
// The shield's pattern fades out over its last second.
constexpr const char* SHIELD_PATTERN_OFF = "ShieldPatternOff";
constexpr float SHIELD_PATTERN_FADE = 1;
const engine::Vector2 PATTERN_TEXTURE_SCALE_LOD_CDL{4, 4};

// Validity rests on patternEntities alone, while masks and colours come from patternTextureParams.
// An id can therefore be valid and have no parameters, a case DrawCamouflageAsync handles
// separately.
bool IsValidCamouflage(int32_t camoId) {
    return GameData::patternEntities->contains(camoId);
}

// The result points at the catalogue's shared record, not a copy, so loading or unloading a mask
// through it concerns every model that uses the same pattern.
PatternTextureParams* ParamsOf(int32_t camoId) {
    auto found = GameData::patternTextureParams->find(camoId);
    return found == GameData::patternTextureParams->end() ? nullptr : &found->second;
}

const PatternEntity* EntityOf(int32_t camoId) {
    auto found = GameData::patternEntities->find(camoId);
    return found == GameData::patternEntities->end() ? nullptr : &found->second;
}

}  // namespace

// Inside the class this method's name hides the type of the same name, which is why the other
// methods write ::VehicleInfo for the type. Null means the catalogue has no entry for vehicleId,
// and callers must allow for it.
const VehicleInfo* BodykitController::VehicleInfo() const {
    auto found = GameData::vehicleInfos->find(vehicleId);
    return found == GameData::vehicleInfos->end() ? nullptr : &found->second;
}

void BodykitController::Awake() {
    vehicleController = gameObject()->GetComponent<VehicleController>();
    hangarScene = GameData::IsHangarScene();
    // The two scenes need different events: hangar models react to what the player picks in the
    // shops, battle models to what happens to a given player's vehicle.
    if (hangarScene) {
        Dispatcher::Subscribe<EventId::PageChanged, &BodykitController::OnPageChanged>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::PatternSelected, &BodykitController::OnPatternSelected>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::DecalSelected, &BodykitController::OnDecalSelected>(this,
                                                                                           EVENT_PRIORITY);
    } else {
        Dispatcher::Subscribe<EventId::TankJoinedBattle, &BodykitController::OnTankJoinedBattle>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::BattleVehicleMaterialsChanged,
                              &BodykitController::OnBattleVehicleMaterialsChanged>(this, EVENT_PRIORITY);
    }
}

void BodykitController::OnDestroy() {
    // The mask callback holds this as a plain pointer and looks at the token before using it.
    // Cancelling here keeps a mask that arrives late from reaching Paint on a destroyed model.
    if (CancellationDrawCamouflage)
        CancellationDrawCamouflage->Cancel();
    // Both sets are dropped, whichever one Awake chose, so a subscription added there needs its
    // counterpart here.
    Dispatcher::Unsubscribe<EventId::PageChanged, &BodykitController::OnPageChanged>(this);
    Dispatcher::Unsubscribe<EventId::PatternSelected, &BodykitController::OnPatternSelected>(this);
    Dispatcher::Unsubscribe<EventId::DecalSelected, &BodykitController::OnDecalSelected>(this);
    Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &BodykitController::OnTankJoinedBattle>(this);
    Dispatcher::Unsubscribe<EventId::BattleVehicleMaterialsChanged,
                            &BodykitController::OnBattleVehicleMaterialsChanged>(this);
}

// A rental already over has no alarm to wait for: the timer refuses a time that has passed.
void BodykitController::OnEnable() {
    const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    if (installed == nullptr)
        return;
    // All patterns share one handler that receives no id. That is enough, because the handler
    // clears whatever has expired from the profile and compares again, without needing to know
    // which rental ended.
    for (const auto& [id, pattern] : installed->OwnedCamouflages()) {
        if (!pattern.IsDead())
            HalvoTimer::Subscribe(pattern.CorrectedDeathTimeLong(),
                                  engine::MakeDelegate(this, &BodykitController::OnPatternExpired), false);
    }
    for (const auto& [id, decal] : installed->OwnedDecals()) {
        if (!decal.IsDead())
            HalvoTimer::Subscribe(decal.CorrectedDeathTimeLong(),
                                  engine::MakeDelegate(this, &BodykitController::OnDecalExpired), false);
    }
}

// The delegates are built from the same object and methods as in OnEnable, which is how the timer
// can match them.
void BodykitController::OnDisable() {
    HalvoTimer::Unsubscribe(engine::MakeDelegate(this, &BodykitController::OnPatternExpired));
    HalvoTimer::Unsubscribe(engine::MakeDelegate(this, &BodykitController::OnDecalExpired));
}

// Only the debug ids are visited; the current ids, caches and material lists are built up at run
// time.
void BodykitController::Fields(engine::FieldVisitor& f) {
    f("debugCamoId", debugCamoId);
    f("debugStickerId", debugStickerId);
}

std::vector<std::string> BodykitController::FindPatternShaders() const {
    return MaskPaint::MaskedShaders(*gameObject());
}

// The search runs once and its result is kept, even when it is empty. After the model's materials
// change, RefreshDefaultMaterials is what replaces the kept list.
const std::vector<std::string>& BodykitController::PatternShaders() {
    if (!patternShaders)
        patternShaders = FindPatternShaders();
    return *patternShaders;
}

std::vector<engine::Material*> BodykitController::CollectPaintableMaterials(const std::string& shader,
                                                                            bool ownCopies) {
    return MaskPaint::CollectPaintableMaterials(*gameObject(), shader, ownCopies);
}

// Records the unpainted look that ResetCamouflage later copies back, so it has to run while the
// materials are still unpainted. The shaders are searched for again here, because the kept list
// may describe materials the model no longer has.
void BodykitController::RefreshDefaultMaterials() {
    patternShaders = FindPatternShaders();
    if (!defaultMaterials)
        defaultMaterials.emplace();
    MaskPaint::KeepDefaultMaterials(*gameObject(), *patternShaders, *defaultMaterials);
}

// The last request wins. If 5 is asked for and then 8 before the mask of 5 arrives, the token of 5
// is cancelled, its callback does nothing and only 8 is painted. Each request gets a new source,
// since the old one must stay cancelled for the callbacks that still hold it.
void BodykitController::DrawCamouflage(int32_t camoId) {
    if (CancellationDrawCamouflage)
        CancellationDrawCamouflage->Cancel();
    CancellationDrawCamouflage = std::make_shared<CancellationSource>();
    DrawCamouflageAsync(camoId, CancellationDrawCamouflage);
}

// Because the id does not change, DrawCamouflageAsync notes no previous mask, and the repaint does
// not unload the texture it is using.
void BodykitController::RefreshCurrentMaterials() {
    DrawCamouflage(currentCamoId);
}

void BodykitController::DrawCamouflageAsync(int32_t camoId, std::shared_ptr<CancellationSource> token) {
    if (token->cancelled)
        return;
    // The mask in use is noted before currentCamoId changes, since its parameters are found by
    // that id. Paint unloads it later, once the materials carry the new one. Going from 4 to 9
    // notes the mask of 4; repainting 4 notes nothing.
    engine::Ref<engine::Texture2D> previous;
    if (currentCamoId > 0 && currentCamoId != camoId) {
        if (const PatternTextureParams* params = ParamsOf(currentCamoId))
            previous = params->TextureMask();
    }
    // An id that the catalogue lacks is the way to take camouflage off. The model is reset only if
    // the current id is a valid pattern; otherwise there is no paint to undo.
    if (!IsValidCamouflage(camoId)) {
        if (IsValidCamouflage(currentCamoId)) {
            ResetCamouflage();
            FixLodMaterials();
            // ResetCamouflage needs the old id to find the texture to unload and then sets the
            // default id itself, so the requested id can only be stored after it.
            currentCamoId = camoId;
        }
        return;
    }
    // Stored before the mask arrives, so that UpdateByInstalledBodykits does not ask again for a
    // pattern that is still loading.
    currentCamoId = camoId;
    PatternTextureParams* params = ParamsOf(camoId);
    if (params == nullptr) {
        // Without parameters there is nothing to load: Paint puts a null mask under the pattern's
        // key and leaves scale and colours as they are.
        Paint(camoId, nullptr, token, previous);
        return;
    }
    params->GetTextureMask(this, [this, camoId, token, previous](engine::Texture2D* mask) {
        if (!token->cancelled)
            Paint(camoId, mask, token, previous);
    });
}

// The mask may be null, and then the texture property is cleared. A pattern can name its own mask
// property; MASK_PROPERTY stands in when it has no entity.
void BodykitController::Paint(int32_t camoId, engine::Texture2D* mask,
                              const std::shared_ptr<CancellationSource>& token,
                              engine::Ref<engine::Texture2D> previous) {
    const PatternEntity* entity = EntityOf(camoId);
    const PatternTextureParams* params = ParamsOf(camoId);
    const std::string key = entity ? entity->maskPropertyKey : std::string(MASK_PROPERTY);
    for (const std::string& shader : PatternShaders()) {
        for (engine::Material* material : CollectPaintableMaterials(shader, true)) {
            // Leaving here also skips the distance copies, the unloading and the event, all of
            // which belong to a finished paint.
            if (token->cancelled)
                return;
            material->SetTexture(key, mask);
            if (params == nullptr)
                continue;
            // The scale table is keyed by vehicle: the model's own vehicle picks its entry.
            material->SetTextureScale(key, params->GetScale(vehicleId));
            for (const auto& [property, color] : params->PropertyKeysToColors)
                material->SetColor(property, color);
        }
    }
    // This follows the loop because the distance copies are to take over the new paint; run
    // earlier, they would get the old one.
    FixLodMaterials();
    // The old mask goes only after the materials have stopped using it. Two patterns may share one
    // texture, and then unloading it would strip the paint just applied, hence the comparison with
    // the new mask.
    if (engine::Texture2D* old = previous.get(); old != nullptr && old != mask)
        engine::Resources::UnloadAsset(old);
    engine::Debug::Log(
        core::Format("[BodykitController] {0}: camouflage {1} drawn.", gameObject()->name(), camoId));
    SendCamouflageDrawn(camoId);
}

void BodykitController::ResetCamouflage() {
    if (!defaultMaterials) {
        engine::Debug::LogError("Default materials not found!");
        return;
    }
    // The parameters are looked up by the current id, so this must come before the id is
    // overwritten below.
    if (PatternTextureParams* params = ParamsOf(currentCamoId))
        params->UnloadTexture();
    currentCamoId = DEFAULT_BODYKIT_ID;
    for (const std::string& shader : PatternShaders()) {
        auto defaults = defaultMaterials->find(shader);
        if (defaults == defaultMaterials->end())
            continue;
        for (engine::Material* copy : CollectPaintableMaterials(shader, true)) {
            for (const engine::Ref<engine::Material>& original : defaults->second) {
                // Copies are paired with their originals by name: an original called Hull matches
                // the copy called Hull plus MATERIAL_INSTANCE_POSTFIX. Renaming a copy would break
                // the pairing and leave its paint on. Originals that no longer exist are passed
                // over.
                if (original && original->name() + MATERIAL_INSTANCE_POSTFIX == copy->name()) {
                    copy->CopyPropertiesFromMaterial(*original);
                    break;
                }
            }
        }
    }
    engine::Debug::Log(core::Format("[BodykitController] {0}: camouflage removed.", gameObject()->name()));
    // Listeners are told 0 when camouflage is removed, whatever DEFAULT_BODYKIT_ID is.
    SendCamouflageDrawn(0);
}

void BodykitController::SendCamouflageDrawn(int32_t camoId) {
    // A redrawn camouflage gives the hull its materials back without the map's reflection.
    for (CubemapByMapSwitcher* switcher : gameObject()->GetComponentsInChildren<CubemapByMapSwitcher>(true))
        switcher->SwitchCubemap();
    // The event names the player, so a model without a vehicle controller gets its cubemaps
    // switched but announces nothing.
    const VehicleController* vehicle = vehicleController.get();
    if (vehicle == nullptr)
        return;
    EventInfo_II drawn(vehicle->PlayerId(), camoId);
    Dispatcher::Send<EventId::BattleCamouflageDrawn>(drawn);
}

// Only the titles whose models carry distance copies need them, and only in battle.
void BodykitController::FixLodMaterials() {
    if (!GameData::IsGame(Game::CloudDuelist | Game::SkyLancer) || BattleController::Instance() == nullptr)
        return;
    MaskPaint::CopyToDistanceCopies(*gameObject(), PATTERN_TEXTURE_SCALE_LOD_CDL);
}

// The title decides the route: sticker kits under a fixed node, templates loaded from a bundle, or
// StickerKit components in the model. Only the template route compares the id with currentDecalId;
// the other two run again for the same decal. The id is recorded at once, even while templates are
// still loading.
void BodykitController::DrawDecal(int32_t decalId) {
    if (GameData::IsGame(Game::GrimHammer))
        DrawDecalGH(decalId);
    else if (GameData::IsGame(Game::CinderVale | Game::Velmora))
        // Its first step, which compares with the decal shown, runs before the decal below is taken.
        CoroutineHelper::Play(DrawDecalBase(engine::Ref<BodykitController>(this), decalId));
    else
        DrawDecalLegacy(decalId);
    currentDecalId = decalId;
}

void BodykitController::DrawDecalLegacy(int32_t decalId) {
    // Each kit gets the id and decides for itself through TryActivate, so the -1 from ResetDecal
    // is passed on like any other id.
    for (StickerKit* kit : gameObject()->GetComponentsInChildren<StickerKit>(true))
        kit->TryActivate(decalId);
}

void BodykitController::DrawDecalGH(int32_t decalId) {
    const ::VehicleInfo* info = VehicleInfo();
    // A model without a Body node, or of a vehicle marked as coming soon, gets no stickers. A
    // vehicle missing from the catalogue does not stop the drawing.
    if (transform()->Find("Body") == nullptr || (info && info->IsComingSoon()))
        return;
    engine::Transform* stickers = transform()->Find(GH_STICKERS_PATH);
    if (stickers == nullptr) {
        engine::Debug::LogError(std::string("'") + GH_STICKERS_PATH + "' not found!");
        return;
    }
    // An id outside the decal catalogue hides the whole sticker group, though the kits below are
    // still told the id.
    stickers->gameObject()->SetActive(GameData::decalInfos->find(decalId) != GameData::decalInfos->end());
    for (const StickerKitGH& kit : StickerKitsGH())
        kit.TryActivate(decalId);
}

// The paths are searched once. A part the model lacks is left out of the map, so callers must
// check for the name before reading it. The references can also go empty later, when a part is
// destroyed.
const std::map<std::string, engine::Ref<engine::Transform>>& BodykitController::CachedStickersParents() {
    if (!cachedStickersParents) {
        cachedStickersParents.emplace();
        for (const auto& [name, path] : STICKERS_PARENT_PAIRS)
            if (engine::Transform* parent = transform()->Find(path))
                cachedStickersParents->emplace(name, engine::Ref<engine::Transform>(parent));
    }
    return *cachedStickersParents;
}

// A failed load leaves no template instance about: one left outside the model is a root of the scene.
void BodykitController::DestroyStickers() {
    // Stickers already on a model are not scene roots and are left alone. Any root of the active
    // scene whose name contains Stickers is destroyed, however, so unrelated root objects must not
    // use that word.
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (root->name().find("Stickers") != std::string::npos)
                engine::Object::Destroy(root);
}

// Puts the decal on one part after another, waiting for each template in turn. The model may be
// destroyed during any wait, so the routine holds a reference and fetches the plain pointer again
// after each one.
engine::Routine BodykitController::DrawDecalBase(engine::Ref<BodykitController> self, int32_t decalId) {
    BodykitController* model = self.get();
    if (model == nullptr || decalId == model->currentDecalId)
        co_return;
    const auto& parents = model->CachedStickersParents();
    // An unknown id, as ResetDecal means to pass, empties every sticker parent and ends without
    // sending BattleStickerDrawn.
    if (GameData::decalInfos->find(decalId) == GameData::decalInfos->end()) {
        for (const auto& [name, parent] : parents)
            if (parent)
                TransformExtensions::DestroyChildren(*parent);
        co_return;
    }
    const ::VehicleInfo* info = model->VehicleInfo();
    const std::string prefab = info ? info->PrefabName() : std::string();
    for (const auto& [name, path] : STICKERS_PARENT_PAIRS) {
        // The parents map lives inside the model, so self is tested before the map is read.
        if (!self || !parents.contains(name))
            continue;
        // For a prefab Tank01, a part Turret and decal 12 the template name is Tank01_Turret_12.
        const std::string templateName = core::Format("{0}_{1}_{2}", prefab, name, decalId);
        // The two layers tell waiting from failure: the outer optional is empty until the load
        // answers, and then holds a reference that may itself be empty. It is shared because the
        // callback can arrive after the routine has ended.
        auto arrived = std::make_shared<std::optional<engine::Ref<engine::Template>>>();
        if (info && AssetBundles::AssetBundleManager::Instance())
            AssetBundles::AssetBundleManager::LoadGameAssetAsync<engine::Template>(
                "stickers", templateName, self.get(),
                [arrived](engine::Template* found) { *arrived = engine::Ref<engine::Template>(found); });
        else
            *arrived = engine::Ref<engine::Template>();
        // The wait also ends when the model is gone, so the routine does not hang on an answer
        // nobody needs.
        engine::WaitUntil loaded([arrived, self] { return arrived->has_value() || !self; });
        co_yield std::move(loaded);
        model = self.get();
        if (model == nullptr)
            co_return;
        const engine::Ref<engine::Transform>& parent = model->cachedStickersParents->at(name);
        engine::GameObject* instance =
            arrived->value() ? engine::Instantiate(arrived->value().get()) : nullptr;
        // One failure ends the whole routine: the remaining parts keep what they had and no event
        // is sent.
        if (instance == nullptr || !parent) {
            model->DestroyStickers();
            engine::Debug::LogError("DrawDecalBase: the sticker template '" + templateName +
                                    "' could not be put on the model");
            co_return;
        }
        // Old stickers are removed only once their replacement exists, so the earlier decal stays
        // visible while the new one loads.
        TransformExtensions::DestroyChildren(*parent);
        instance->transform()->SetParent(model->transform(), false);
        instance->transform()->SetParent(parent.get(), GameData::CurInterface() != Interface::CinderVale);
    }
    model = self.get();
    if (model == nullptr)
        co_return;
    if (const VehicleController* vehicle = model->vehicleController.get(); vehicle && vehicle->data) {
        // The event carries the decal id from the battle record, not the id this routine was
        // called with.
        EventInfo_II drawn(vehicle->PlayerId(), vehicle->data->decalId);
        Dispatcher::Send<EventId::BattleStickerDrawn>(drawn);
    }
}

void BodykitController::ResetDecal() {
    // Going through DrawDecal also records -1 as the current decal, so the next comparison with
    // the installed one sees that it was taken off.
    DrawDecal(-1);
}

std::vector<StickerKitGH> BodykitController::StickerKitsGH() const {
    return StickerKitGH::ParseList(transform());
}

// The shield is found by name, the interface's short name followed by _armor_shield, anywhere
// under the model. The first match is kept; a failed search is not remembered and runs again at
// the next call.
engine::Transform* BodykitController::Shield() {
    if (!shield) {
        const std::string name = GameData::InterfaceShortName() + "_armor_shield";
        for (engine::Transform* child : gameObject()->GetComponentsInChildren<engine::Transform>(true)) {
            if (child->gameObject()->name() == name) {
                shield = child;
                break;
            }
        }
    }
    return shield.get();
}

// The caller's own field serves as the cache and is filled through the reference. A node that is
// not found leaves it empty, so the path is tried again next time.
engine::Transform* BodykitController::Attachment(engine::Ref<engine::Transform>& kept, const char* path) {
    if (!kept)
        kept = transform()->Find(path);
    return kept.get();
}

engine::Transform* BodykitController::ATGW() {
    return Attachment(atgw, "Body/Turret/Add-Weapons/VM_armor_ptur_2");
}

engine::Transform* BodykitController::AGS() {
    return Attachment(ags, "Body/Turret/Add-Weapons/GH_AGS");
}

engine::Transform* BodykitController::MachineGun() {
    return Attachment(machinegun, "Body/Turret/Add-Weapons/GH_GUN");
}

// Titles differ in what goes with the shield: two have effects of their own, two have an animated
// pattern, and the rest just switch the object on or off and ignore the duration.
void BodykitController::ShowShield(bool active, float duration) {
    engine::Transform* shown = Shield();
    if (shown == nullptr)
        return;
    if (GameData::IsGame(Game::CloudDuelist)) {
        ShowShieldCDL(active, duration);
        return;
    }
    if (GameData::IsGame(Game::SkyLancer)) {
        ShowShieldSL(active, duration);
        return;
    }
    if (!GameData::IsGame(Game::DeepReign | Game::HoverLance)) {
        shown->gameObject()->SetActive(active);
        return;
    }
    engine::Debug::LogWarning(core::Format("Show shield DR: active = {0}; duration = {1}", active, duration));
    // A shield raised again starts its pattern's timing afresh.
    CancelInvoke(SHIELD_PATTERN_OFF);
    engine::Ref<ShieldHexagonalAnimator> animator =
        shown->gameObject()->GetComponent<ShieldHexagonalAnimator>();
    if (animator)
        animator->SetActivity(active);
    shown->gameObject()->SetActive(active);
    // Only the pattern is timed here. With a duration of 5 it is turned off after 4, while the
    // shield object stays active until ShowShield is called with false. The animator may be
    // destroyed in the meantime, so the callback tests it again.
    if (active && animator)
        Invoke(
            SHIELD_PATTERN_OFF,
            [animator] {
                if (animator)
                    animator->SetActivity(false);
            },
            duration - SHIELD_PATTERN_FADE);
}

void BodykitController::ShowShieldCDL(bool active, float duration) {
    engine::Transform* shown = Shield();
    if (shown == nullptr)
        return;
    shown->gameObject()->SetActive(active);
    const VehicleController* vehicle = vehicleController.get();
    // Other vehicles still show the shield object; the effect with its timed ending plays only for
    // the main one.
    if (!active || vehicle == nullptr || !vehicle->IsMain())
        return;
    if (ShieldEffectCDL* effect = shown->gameObject()->GetComponent<ShieldEffectCDL>()) {
        effect->SetEndEffectDelay(duration);
        effect->Play();
    }
}

void BodykitController::ShowShieldSL(bool active, float duration) {
    engine::Transform* shown = Shield();
    if (shown == nullptr)
        return;
    shown->gameObject()->SetActive(active);
    const VehicleController* vehicle = vehicleController.get();
    // Here the effect plays for every vehicle but bots, not just the main one.
    if (!active || vehicle == nullptr || vehicle->IsBot())
        return;
    if (ShieldEffectSL* effect = shown->gameObject()->GetComponent<ShieldEffectSL>()) {
        effect->InitEffects();
        effect->SetEndEffectDelay(duration);
        effect->Play();
    }
}

// Brings the model back to what the profile has installed. If pattern 7 is being tried on while 3
// is installed, the ids differ and 3 is drawn again; equal ids cost no redraw.
void BodykitController::UpdateByInstalledBodykits() {
    if (!GameData::IsHangarScene())
        return;
    const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    if (installed == nullptr)
        return;
    if (currentCamoId != installed->CamouflageId())
        DrawCamouflage(installed->CamouflageId());
    if (currentDecalId != installed->DecalId())
        DrawDecal(installed->DecalId());
}

void BodykitController::OnPageChanged(EventInfo_U& info) {
    // The first object is taken as the name of the page being left. Leaving either shop drops a
    // preview that was not installed.
    if (info.objects.empty() || !info.objects[0].IsString())
        return;
    const std::string& previous = info.objects[0].AsString();
    if (previous == PATTERN_SHOP || previous == DECAL_SHOP)
        UpdateByInstalledBodykits();
}

void BodykitController::OnPatternSelected(EventInfo_I& info) {
    // Every hangar model hears the event, so only a visible one whose vehicle is the installed one
    // may react. The paint is a preview: nothing is written to the profile.
    if (gameObject()->activeInHierarchy() && ProfileInfo::InstalledVehicle() == vehicleId)
        DrawCamouflage(info.int1);
}

void BodykitController::OnDecalSelected(EventInfo_I& info) {
    // For BeastQuarrels being visible is enough; the vehicle need not be the installed one.
    if (gameObject()->activeInHierarchy() &&
        (ProfileInfo::InstalledVehicle() == vehicleId || GameData::IsGame(Game::BeastQuarrels)))
        DrawDecal(info.int1);
}

void BodykitController::OnTankJoinedBattle(EventInfo_I& info) {
    const VehicleController* vehicle = vehicleController.get();
    // The event carries a player id and reaches every battle model, so each one picks out its own.
    if (vehicle == nullptr || !vehicle->data || info.int1 != vehicle->data->playerId)
        return;
    const ConsumableInfo* superWeapon = vehicle->SuperWeaponInfo();
    if (superWeapon == nullptr)
        return;
    engine::Transform* attachment = nullptr;
    switch (superWeapon->SuperWeaponType()) {
        case SuperWeaponType::MachineGun:
            attachment = MachineGun();
            break;
        case SuperWeaponType::AGS:
            attachment = AGS();
            break;
        case SuperWeaponType::ATGW:
            attachment = ATGW();
            break;
        default:
            break;
    }
    // The attachment stays null for other super weapon types and for models without the node, and
    // then nothing is switched on.
    if (attachment != nullptr)
        attachment->gameObject()->SetActive(true);
}

// The vehicle's look follows its battle record on every client, so remote ships are painted the same.
void BodykitController::OnBattleVehicleMaterialsChanged(EventInfo_I& info) {
    const VehicleController* vehicle = vehicleController.get();
    if (vehicle == nullptr || !vehicle->data || info.int1 != vehicle->data->playerId)
        return;
    const TankData& record = *vehicle->data;
    // The materials present now become the defaults, and this has to happen before the painting
    // below; afterwards the paint itself would be recorded as the unpainted look.
    if (GameData::IsGame(Game::BeastQuarrels))
        RefreshDefaultMaterials();
    DrawDecal(record.decalId);
    DrawCamouflage(record.patternId);
}

void BodykitController::HandleExpiry() {
    // The profile is cleared first because the update below reads the installed ids from it.
    ProfileInfo::RemoveExpiredBodykits();
    if (!GameData::IsHangarScene())
        return;
    const std::string page = GUIPager::ActivePageName();
    // With one of these shops open the player may be trying something on, so the model is left
    // alone. OnPageChanged makes up for it when the shop is left.
    if (page == PATTERN_SHOP || page == DECAL_SHOP)
        return;
    UpdateByInstalledBodykits();
}

void BodykitController::OnPatternExpired() {
    HandleExpiry();
    // Sent after HandleExpiry, so listeners find the expired items already removed from the
    // profile. The event names the installed vehicle, not the pattern that ran out.
    EventInfo_I expired(ProfileInfo::InstalledVehicle());
    Dispatcher::Send<EventId::PatternExpired>(expired);
}

void BodykitController::OnDecalExpired() {
    HandleExpiry();
    EventInfo_II expired(ProfileInfo::InstalledVehicle(), 0);
    Dispatcher::Send<EventId::DecalExpired>(expired);
}

std::shared_ptr<Settings::MaterialsTask> BodykitController::SpecialObjectsLoading(
    std::function<void()> loaded) {
    // The task is returned at once and marked completed by finish, which then calls loaded.
    // Without a bundle manager both happen before the caller even has the task.
    auto task = std::make_shared<Settings::MaterialsTask>();
    auto finish = std::make_shared<std::function<void()>>([task, loaded = std::move(loaded)] {
        task->status = Settings::MaterialsTask::Status::Completed;
        if (loaded)
            loaded();
    });
    // Without bundles (a model made by hand) there is nothing to attach.
    if (AssetBundles::AssetBundleManager::Instance() == nullptr) {
        (*finish)();
        return task;
    }
    AssetBundles::AssetBundleManager::LoadGameAssetAsync<engine::TextAsset>(
        "specialobjects", "SpecialObjectsSettings", this, [this, finish](engine::TextAsset* asset) {
            // A missing or unreadable settings document counts as having no objects: the task
            // still completes, with nothing attached.
            std::optional<SpecialObjectsSettings> settings =
                asset ? SpecialObjectsSettings::FromDocument(asset->text()) : std::nullopt;
            const std::vector<SpecialObject>* objects =
                settings ? settings->GetObjectsByVehicleIdOrDefault(vehicleId) : nullptr;
            if (objects == nullptr || objects->empty()) {
                (*finish)();
                return;
            }
            // The settings exist only inside this callback, while the attaching goes on through
            // later ones. The list is therefore copied into shared storage that each step holds on
            // to.
            AttachSpecialObjects(std::make_shared<const std::vector<SpecialObject>>(*objects), 0, finish);
        });
    return task;
}

// One after the other, in the settings' order, as each template arrives.
void BodykitController::AttachSpecialObjects(std::shared_ptr<const std::vector<SpecialObject>> objects,
                                             std::size_t next,
                                             std::shared_ptr<std::function<void()>> finish) {
    // Of three objects with the second disabled, the first is attached, then the third, and then
    // finish runs, once for the whole list.
    while (next < objects->size() && !(*objects)[next].IsEnabled())
        ++next;
    if (next >= objects->size()) {
        (*finish)();
        return;
    }
    const SpecialObject& object = (*objects)[next];
    const ::VehicleInfo* info = VehicleInfo();
    // A per-vehicle object puts the prefab name in front: Tank01 and _Flag give Tank01_Flag. If
    // the vehicle is not in the catalogue, the bundle name is used alone.
    const std::string name =
        object.includeVehiclePrefabName && info ? info->PrefabName() + object.bundleName : object.bundleName;
    AssetBundles::AssetBundleManager::LoadGameAssetAsync<engine::Template>(
        "specialobjects", name, this, [this, objects, next, finish](engine::Template* found) {
            // A template that fails to load is just left out; the chain goes on below, so finish
            // is still reached.
            if (found) {
                const SpecialObject& object = (*objects)[next];
                if (engine::GameObject* instance = engine::Instantiate(found, transform())) {
                    instance->SetName(SpecialObject::SPECIAL_OBJECT_PREFIX + instance->name());
                    engine::Transform* root = transform();
                    engine::Transform* body = transform()->Find("Body");
                    engine::Transform* turret = transform()->Find("Body/Turret");
                    // The model's own nodes are the fallback for a model without a controller.
                    // With one, its transforms are used, as they are the parts the vehicle itself
                    // works with.
                    if (VehicleController* vehicle = vehicleController.get()) {
                        root = vehicle->transform();
                        body = vehicle->Body();
                        turret = vehicle->Turret();
                    }
                    instance->transform()->SetParent(object.GetParent(root, body, turret), true);
                    // The list is created with the first attached object, which is why
                    // SetSpecialObjectsActive treats a missing list as nothing to do.
                    if (!specialObjectTransforms)
                        specialObjectTransforms.emplace();
                    specialObjectTransforms->emplace_back(instance->transform());
                    engine::Debug::Log(core::Format("[BodykitController] {0}: {1} attached.",
                                                    gameObject()->name(), instance->name()));
                }
            }
            AttachSpecialObjects(objects, next + 1, finish);
        });
}

// Acts on the objects attached so far; those still loading are not affected by the call.
void BodykitController::SetSpecialObjectsActive(bool active) {
    if (!specialObjectTransforms)
        return;
    for (const engine::Ref<engine::Transform>& special : *specialObjectTransforms)
        if (special)
            special->gameObject()->SetActive(active);
}
