/*
 * Swaps the material copies of painted vehicles for shared instances kept in one map keyed by
 * name. Two dispatcher events lead into the Pooling coroutine, which collects a vehicle's
 * materials into the map, then points its renderers at the map's instances, and last sends an
 * event with the player id. The steps are linked by the material's name: Enter renames a copy to
 * its map key and Get looks it up by that name, so collecting has to come before replacing. Both
 * steps spread over frames, so they hold objects through engine::Ref and test them again after a
 * wait.
 */
#include "game/battle/effects/MaterialPool.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(MaterialPool, "MaterialPool");

namespace {

constexpr const char* RENDERER_GONE =
    "<color=yellow>[MaterialPool][ReplaceVehicleMaterials] Warning! Renderer is null! </color>";

// Gives null both when there is no vehicle table and when the id is not in it, so the event
// handlers need a single check. The pointer is borrowed from the table.
VehicleController* FindVehicle(int playerId) {
    const auto* vehicles = BattleController::AllVehicles();
    if (!vehicles)
        return nullptr;
    const auto found = vehicles->find(playerId);
    return found == vehicles->end() ? nullptr : found->second.get();
}

// The null test has to stay first, as the later ones go through the pointer. A renderer skipped
// here adds nothing to the map.
bool Skipped(const engine::MeshRenderer* renderer) {
    return !renderer || renderer->sharedMaterials().empty() ||
           renderer->gameObject()->CompareTag(std::string(MaterialPool::IGNORE_MATERIAL_TAG));
}

}  // namespace

MaterialPool::MaterialPool() = default;
MaterialPool::~MaterialPool() = default;

std::string MaterialPool::FormatMaterialName(std::string_view name) {
    return std::string(name) + " " + std::string(SHARED_SUFFIX);
}

// "Hull" with the id "vehicleId: 6" becomes "Hull (shared) (vehicleId: 6)"; the id keeps equally
// named materials of different kinds apart.
std::string MaterialPool::FormatMaterialNameUnique(std::string_view name, std::string_view id) {
    return FormatMaterialName(name) + " (" + std::string(id) + ")";
}

// Kind 6 with pattern 3 gives "vehicleId: 6, camoId: 3", so a painted part is shared only by
// vehicles that agree in both numbers.
std::string MaterialPool::FormatMaterialIdWithCamo(int vehicleId, int camoId) {
    return "vehicleId: " + std::to_string(vehicleId) + ", camoId: " + std::to_string(camoId);
}

std::string MaterialPool::FormatMaterialId(int vehicleId) {
    return "vehicleId: " + std::to_string(vehicleId);
}

bool MaterialPool::CheckMaterialIsForCamouflage(const engine::Material& material) {
    // Only the presence of the property counts, not whether a texture is set in it.
    return material.HasProperty(std::string(CAMOUFLAGE_PROPERTY));
}

void MaterialPool::Awake() {
    instance.Take(this);
    // The flag outlives a single pool, so a new one has to clear what an earlier OnDestroy raised;
    // otherwise collecting would return at its first renderer.
    isNeedToStopCollectVehicleMaterials = false;
    Dispatcher::Subscribe<EventId::BattleCamouflageDrawn, &MaterialPool::OnCamouflageDrawn>(this,
                                                                                            EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleVehicleMaterialsChanged, &MaterialPool::OnMaterialsChanged>(
        this, EVENT_PRIORITY);
}

void MaterialPool::OnDestroy() {
    // A collecting routine resumed after this point quits at its next check instead of entering
    // more materials.
    isNeedToStopCollectVehicleMaterials = true;
    instance.Release(this);
    Dispatcher::Unsubscribe<EventId::BattleCamouflageDrawn, &MaterialPool::OnCamouflageDrawn>(this);
    Dispatcher::Unsubscribe<EventId::BattleVehicleMaterialsChanged, &MaterialPool::OnMaterialsChanged>(this);
}

void MaterialPool::Enter(engine::Material* material, const std::string& key, bool instancing) {
    if (!material)
        return;
    // The rename has to come before the duplicate test: a second ship's copy finds its key taken,
    // yet must still carry that key as its name for Get to find the shared instance. A name that
    // already contains the suffix is left alone.
    if (material->name().find(SHARED_SUFFIX) == std::string::npos)
        material->SetName(key);
    if (materials.contains(key))
        return;
    // The map gets its own copy, so the vehicle's material may go away later. Copying after the
    // rename also gives the shared instance the new name.
    auto shared = std::make_unique<engine::Material>(*material);
    if (instancing)
        shared->SetEnableInstancing(true);
    materials.emplace(key, std::move(shared));
}

void MaterialPool::Add(engine::Material* material) {
    if (material)
        Enter(material, FormatMaterialName(material->name()), false);
}

void MaterialPool::AddUnique(engine::Material* material, std::string_view id) {
    if (material)
        Enter(material, FormatMaterialNameUnique(material->name(), id), true);
}

// A material whose name is not a key comes back unchanged, so replacing leaves it in its slot.
engine::Material* MaterialPool::Get(engine::Material* material) const {
    if (!material)
        return nullptr;
    const auto found = materials.find(material->name());
    return found == materials.end() ? material : found->second.get();
}

// The id is not needed for the lookup, because the name set by Enter already includes it.
engine::Material* MaterialPool::GetUnique(engine::Material* material, std::string_view) const {
    return Get(material);
}

void MaterialPool::BattleVehicleMaterialsPoolingAsync(VehicleController& vehicle) {
    // The reference lets the coroutine notice, after a wait, that the vehicle has been destroyed.
    StartCoroutine(Pooling(engine::Ref<VehicleController>(&vehicle)));
}

engine::Routine MaterialPool::Pooling(engine::Ref<VehicleController> vehicle) {
    // Read before the first wait, because the vehicle may be gone by the time the event is sent.
    const int playerId = vehicle->PlayerId();
    // An unpainted vehicle skips both steps and keeps its own materials, but its event is still
    // sent, without any wait.
    if (vehicle->HasCamouflage()) {
        Renderers renderers;
        for (engine::MeshRenderer* renderer : vehicle->GetComponentsInChildren<engine::MeshRenderer>(true))
            renderers.emplace_back(renderer);
        co_yield std::make_unique<engine::Routine>(CollectVehicleMaterials(renderers, vehicle));
        co_yield std::make_unique<engine::Routine>(ReplaceVehicleMaterials(renderers));
        // Told for the player's own ship only: one line a battle, not one a ship.
        if (vehicle && vehicle->IsMain())
            engine::Debug::Log(core::Format("[MaterialPool] {0}: materials pooled, {1} shared in the battle",
                                            vehicle->gameObject()->name(), materials.size()));
    }
    EventInfo_I pooled(playerId);
    Dispatcher::Send<EventId::BattleVehicleMaterialsPooled>(pooled);
}

engine::Routine MaterialPool::CollectVehicleMaterials(Renderers renderers,
                                                      engine::Ref<VehicleController> vehicle) {
    int count = 0;
    for (const auto& held : renderers) {
        if (isNeedToStopCollectVehicleMaterials)
            co_return;
        engine::MeshRenderer* renderer = held.get();
        if (Skipped(renderer))
            continue;
        // References instead of raw pointers, since the copies may be destroyed during a wait in
        // the loop below.
        std::vector<engine::Ref<engine::Material>> slots;
        for (engine::Material* copy : renderer->materials())
            slots.emplace_back(copy);
        for (const auto& slot : slots) {
            if (isNeedToStopCollectVehicleMaterials)
                co_return;
            engine::Material* material = slot.get();
            if (!material)
                continue;
            // The vehicle may have left while this step waited; its kind still gets what was entered.
            if (!vehicle)
                co_return;
            const int vehicleId = vehicle->id;
            // With kind 6, patterns 3 and 4 give two different hull ids but one deck id, so a
            // plain part is shared across camouflages.
            AddUnique(material, CheckMaterialIsForCamouflage(*material)
                                    ? FormatMaterialIdWithCamo(vehicleId, vehicle->data->patternId)
                                    : FormatMaterialId(vehicleId));
            // The count runs on across renderers and leaves out empty slots: 45 materials wait
            // after the 20th and the 40th.
            if (++count % MATERIALS_PER_FRAME == 0)
                co_yield nullptr;
        }
    }
}

engine::Routine MaterialPool::ReplaceVehicleMaterials(Renderers renderers) {
    int count = 0;
    for (const auto& held : renderers) {
        if (!held)
            continue;
        std::vector<engine::Ref<engine::Material>> slots;
        for (engine::Material* copy : held->materials())
            slots.emplace_back(copy);
        // Must match the renderer's slots in length and order, so an empty slot is passed on as
        // null: {hull, null, deck} stays three entries long.
        std::vector<engine::Material*> pooled;
        for (const auto& slot : slots) {
            if (engine::Material* material = slot.get()) {
                pooled.push_back(GetUnique(material, {}));
                ++count;
            } else {
                pooled.push_back(nullptr);
            }
            if (count % MATERIALS_PER_FRAME == 0)
                co_yield nullptr;
        }
        // Tested again because the renderer may have been destroyed during the waits above.
        if (engine::MeshRenderer* renderer = held.get())
            renderer->SetSharedMaterials(pooled);
        else
            engine::Debug::LogWarning(RENDERER_GONE);
    }
}

void MaterialPool::OnCamouflageDrawn(EventInfo_II& info) {
    if (VehicleController* vehicle = FindVehicle(info.int1))
        BattleVehicleMaterialsPoolingAsync(*vehicle);
}

void MaterialPool::OnMaterialsChanged(EventInfo_I& info) {
    VehicleController* vehicle = FindVehicle(info.int1);
    // Painted vehicles are left to OnCamouflageDrawn, so a ship that raises both events is pooled
    // once.
    if (vehicle && !vehicle->HasCamouflage())
        BattleVehicleMaterialsPoolingAsync(*vehicle);
}
