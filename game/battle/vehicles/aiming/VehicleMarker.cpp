/*
 * Keeps two sets of materials for a vehicle's meshes, the source ones and outlined copies, and
 * switches the renderers between them. Awake finds the vehicle and subscribes to the bus; the
 * event that the vehicle's materials are pooled starts Prepare, which fills the renderer list and
 * both maps over several frames and sets isInitialized last. Until then SetMarked reaches only the
 * outline manager. The copies belong to markedMaterials, so that map may be cleared only when no
 * renderer draws with them.
 */
#include "game/battle/vehicles/aiming/VehicleMarker.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/OrdinalIgnoreCase.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/effects/Outline.h"

ENGINE_REGISTER_COMPONENT(VehicleMarker, "VehicleMarker");

namespace {

constexpr int EVENT_PRIORITY = 3;

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           core::EqualsOrdinalIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// An unset hook counts as not zoomed.
bool IsCameraZoomed() {
    const auto& zoomed = AimingHooks::Current().isCameraZoomed;
    return zoomed && zoomed();
}

}  // namespace

// Defined here because the map of unique_ptr needs the complete Material type, which the header
// only forward-declares.
VehicleMarker::VehicleMarker() = default;
VehicleMarker::~VehicleMarker() = default;

// Decides which source shader gets the first outline shader. Any other shader, the other game's
// regular one included, gets the second.
std::string_view VehicleMarker::RegularShaderNameFirst() {
    return GameData::IsGame(Game::Velmora) ? SHADER_BUMPED_SPECULAR_EMISS_RGBMASK
                                           : SHADER_BUMPED_SPECULAR_RGBMASK;
}

// Either lookup may find nothing: a missing outline manager is skipped in SetMarked, a missing
// vehicle is reported by Prepare.
void VehicleMarker::Awake() {
    vehicleController = gameObject()->GetComponentInChildren<VehicleController>(true);
    outlineManager = gameObject()->GetComponentInChildren<OutlineManager>(true);
    Dispatcher::Subscribe<EventId::ZoomStateChanged, &VehicleMarker::OnZoomStateChanged>(this,
                                                                                         EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleVehicleMaterialsPooled, &VehicleMarker::OnMaterialsPooled>(
        this, EVENT_PRIORITY);
}

void VehicleMarker::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::ZoomStateChanged, &VehicleMarker::OnZoomStateChanged>(this);
    Dispatcher::Unsubscribe<EventId::BattleVehicleMaterialsPooled, &VehicleMarker::OnMaterialsPooled>(this);
}

engine::Material* VehicleMarker::MarkedMaterial(const engine::MeshRenderer& renderer) const {
    const auto found = markedMaterials.find(renderer.GetInstanceID());
    return found == markedMaterials.end() ? nullptr : found->second.get();
}

void VehicleMarker::SetMarked(bool value) {
    // Comes before the early return, since the outline components work without material copies.
    if (outlineManager)
        outlineManager->SetIsMarked(value);
    if (!isInitialized || value == isMarked)
        return;
    for (engine::MeshRenderer* renderer : vehicleRenderers) {
        // A renderer destroyed since the preparation reads as null. One without a material has no
        // entry in either map and is left as it is.
        if (!renderer)
            continue;
        const int id = renderer->GetInstanceID();
        if (value) {
            if (const auto found = markedMaterials.find(id); found != markedMaterials.end())
                renderer->SetMaterial(found->second.get());
        } else if (const auto found = sourceMaterials.find(id); found != sourceMaterials.end()) {
            renderer->SetMaterial(found->second.get());
        }
    }
    isMarked = value;
}

// The renderers must hold their own materials again before the copies they draw with go.
void VehicleMarker::ReleaseCopies() {
    // Has to run while isInitialized is still true; otherwise SetMarked would return early and
    // leave the renderers on copies that are destroyed below.
    SetMarked(false);
    isInitialized = false;
    vehicleRenderers.clear();
    sourceMaterials.clear();
    markedMaterials.clear();
}

bool VehicleMarker::IsOutlinable(const engine::Renderer* renderer) const {
    if (!dynamic_cast<const engine::MeshRenderer*>(renderer))
        return false;
    const std::string& name = renderer->gameObject()->name();
    return !StartsWithIgnoreCase(name, SHADOW_PATTERN) && !StartsWithIgnoreCase(name, STICKER_PATTERN);
}

void VehicleMarker::SetOutlineWidth(engine::Material& copy) const {
    copy.SetFloat(OUTLINE_PROPERTY_KEY,
                  outlineKoef * (IsCameraZoomed() ? ZOOMED_OUTLINE_WIDTH : NORM_OUTLINE_WIDTH));
}

engine::Routine VehicleMarker::Prepare() {
    // A start during a running preparation ends here, so two runs never fill the maps at once.
    if (isInitializing)
        co_return;
    isInitializing = true;
    VehicleController* vehicle = vehicleController.get();
    if (!vehicle) {
        engine::Debug::LogError("VehicleMarker: There is no VehicleController to interact!");
        Destroy(this);
        co_return;
    }
    ReleaseCopies();
    // The routine ends with this component, so every wait below may be its last step.
    std::vector<engine::Ref<engine::MeshRenderer>> kept;
    const auto& renderers = vehicle->Renderers();
    for (size_t i = 0; i < renderers.size(); ++i) {
        // Waits before renderers 0, 20, 40 and so on, so the first wait comes before any renderer
        // is examined.
        if (i % RENDERERS_PER_FRAME_CHECK == 0)
            co_yield engine::WaitForNextFrame{};
        // The vehicle may have gone during the wait, and the renderer list was taken from it.
        if (!vehicleController)
            co_return;
        engine::Renderer* renderer = renderers[i].get();
        if (renderer && IsOutlinable(renderer))
            kept.emplace_back(dynamic_cast<engine::MeshRenderer*>(renderer));
    }
    vehicleRenderers = std::move(kept);
    for (size_t i = 0; i < vehicleRenderers.size(); ++i) {
        engine::MeshRenderer* renderer = vehicleRenderers[i].get();
        if (!renderer)
            continue;
        engine::Material* source = renderer->material();
        if (!source) {
            engine::Debug::LogWarning(
                core::Format("VehicleMarker: the renderer {0} has no material to outline",
                             renderer->gameObject()->name()));
            continue;
        }
        const int id = renderer->GetInstanceID();
        sourceMaterials[id] = source;
        const std::string_view shader = source->shaderName() == RegularShaderNameFirst()
                                            ? OutlineShaderNameFirst()
                                            : OutlineShaderNameSecond();
        auto copy = std::make_unique<engine::Material>(std::string(shader));
        copy->CopyPropertiesFromMaterial(*source);
        copy->SetColor(COLOR_PROPERTY_KEY, OUTLINE_COLOR);
        // Takes the normal width even while zoomed; the next zoom event sets it anew.
        copy->SetFloat(OUTLINE_PROPERTY_KEY, outlineKoef * NORM_OUTLINE_WIDTH);
        // One queue later than the source, so the copy is drawn after what shares the source's
        // queue.
        copy->SetRenderQueue(source->renderQueue() + 1);
        markedMaterials[id] = std::move(copy);
        // The wait follows copies 0, 3, 6 and so on: one copy before the first wait, then three
        // between waits. A renderer without a material skips its wait as well.
        if (i % MATERIALS_PER_FRAME_CREATE == 0)
            co_yield engine::WaitForNextFrame{};
    }
    isInitializing = false;
    isInitialized = true;
}

// Updates the copies whether or not they are shown, so a later mark has the right width. The state
// is read from the hook and not from the event, so the hook must have changed before the event is
// sent.
void VehicleMarker::OnZoomStateChanged(EventInfo_B&) {
    for (auto& [id, copy] : markedMaterials)
        SetOutlineWidth(*copy);
}

void VehicleMarker::OnMaterialsPooled(EventInfo_I& info) {
    const VehicleController* vehicle = vehicleController.get();
    // Without a vehicle the event passes whatever its id, so that Prepare can report the lack and
    // remove the component. A vehicle without data ignores it.
    if (vehicle && (!vehicle->data || vehicle->data->playerId != info.int1))
        return;
    StartCoroutine(Prepare());
}

void VehicleMarker::Fields(engine::FieldVisitor& f) {
    f("outlineKoef", outlineKoef);
}
