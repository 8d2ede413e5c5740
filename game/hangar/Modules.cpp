/*
 * Shows each part of a vehicle model according to the owned level of its module type, and outlines
 * the part that a newly arrived level brings. A part's name yields its type and step, the step
 * yields a level threshold, and the owned level is compared with that threshold. Vehicle events
 * rerun the comparison, an arrival also picks the part to outline, and page changes start or stop
 * the pulse that Update copies into the outline colour. The active index ties these together: an
 * arrival sets it, Update reads it, and moving to another page than the shop clears it.
 */
#include "game/hangar/Modules.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(Modules, "Modules");

namespace {

// Empty words are kept, so "a__b" gives three words and a trailing '_' adds an empty last one. The
// views point into the given name and must not outlive it.
std::vector<std::string_view> Words(std::string_view name) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        std::size_t end = name.find('_', start);
        words.push_back(
            name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return words;
        start = end + 1;
    }
}

ModuleType TypeOfWord(std::string_view word) {
    if (word == "armour" || word == "armor")
        return ModuleType::Armor;
    if (word == "engine")
        return ModuleType::Engine;
    if (word == "gun")
        return ModuleType::Cannon;
    if (word == "recharge")
        return ModuleType::Reloader;
    if (word == "shield")
        return ModuleType::Tracks;
    return ModuleType::None;
}

}  // namespace

std::optional<Module> Module::Parse(engine::GameObject* part) {
    if (part == nullptr)
        return std::nullopt;
    std::vector<std::string_view> words = Words(part->name());
    // A name ending in '_' can have four words with the last one empty, and front() on that would
    // be undefined.
    if (words.size() < 4 || words[3].empty()) {
        engine::Debug::LogWarning("Can't read a module part from the name '" + part->name() + "'");
        return std::nullopt;
    }
    Module module;
    module.type = TypeOfWord(words[1]);
    // 'A' is 65, so A gives 1 and E gives 5, in either case. The cast is there because toupper is
    // undefined for negative char values.
    module.id = std::toupper(static_cast<unsigned char>(words[3].front())) - 64;
    module.partObject = part;
    return module;
}

// Splits the type's maximum into five equal steps and rounds down: with a maximum of 12, step 3
// gives 12 / 5 * 3 = 7.2, so 7. A type without a maximum gives 0, as does a missing vehicle entry.
int32_t Module::Level() const {
    const VehicleInfo* info = ProfileInfo::InstalledVehicleInfo();
    if (info == nullptr)
        return 0;
    auto maxLevel = info->moduleUpgradesMaxLevel.find(type);
    const float max =
        maxLevel == info->moduleUpgradesMaxLevel.end() ? 0.0F : static_cast<float>(maxLevel->second);
    const float threshold = max / static_cast<float>(VISUAL_MODULES_AMOUNT) * static_cast<float>(id);
    return static_cast<int32_t>(std::floor(threshold));
}

bool Module::CheckOwnship(int32_t vehicleId) const {
    auto owned = ProfileInfo::vehicleUpgrades->find(vehicleId);
    if (owned == ProfileInfo::vehicleUpgrades->end() || !owned->second)
        return false;
    return owned->second->GetModuleLevel(type) >= Level();
}

void Module::SetActive(bool shown) {
    if (engine::GameObject* part = partObject.get())
        part->SetActive(shown);
}

// Switching off a part that was never outlined does nothing, because its own material is recorded
// only by the first outline. OnModuleReceived relies on this when it calls it for every part that
// is not an arrival.
void Module::SetOutline(bool enabled) {
    engine::GameObject* part = partObject.get();
    engine::MeshRenderer* renderer = part ? part->GetComponent<engine::MeshRenderer>() : nullptr;
    if (renderer == nullptr)
        return;
    if (enabled) {
        renderer->SetMaterial(GetOutlineMaterial(*renderer));
        return;
    }
    if (engine::Material* own = cachedDefaultMaterial.get())
        renderer->SetMaterial(own);
}

// The first call must come while the renderer still has the part's own material, which is recorded
// here for switching the outline off. Later calls return early, as the renderer may by then carry
// the outline material itself.
engine::Material* Module::GetOutlineMaterial(engine::MeshRenderer& renderer) {
    if (cachedOutlineMaterial)
        return cachedOutlineMaterial.get();
    cachedDefaultMaterial = renderer.material();
    cachedOutlineMaterial = std::make_unique<engine::Material>(OUTLINE_SHADER);
    if (engine::Material* own = cachedDefaultMaterial.get())
        cachedOutlineMaterial->SetTexture("_MainTex", own->GetTexture("_MainTex"));
    cachedOutlineMaterial->SetColor("_OutlineColor", OUTLINE_COLOR);
    cachedOutlineMaterial->SetFloat("_Outline", OUTLINE_WIDTH);
    return cachedOutlineMaterial.get();
}

// Starts from the constant colour, so only the alpha ever changes.
void Module::SetOutlineAlpha(float alpha) {
    if (!cachedOutlineMaterial)
        return;
    engine::Color color = OUTLINE_COLOR;
    color.a = alpha;
    cachedOutlineMaterial->SetColor("_OutlineColor", color);
}

void Modules::Fields(engine::FieldVisitor& f) {
    f("animation", animation);
    f("outlineAlpha", outlineAlpha);
    f("modules", modules);
}

void Modules::Awake() {
    GUIPager::OnPageChange().Add(engine::MakeDelegate(this, &Modules::OnPageChange));
    Dispatcher::Subscribe<EventId::HangarVehicleGeometryLoaded, &Modules::OnVehicleShown>(this);
    Dispatcher::Subscribe<EventId::VehicleSelected, &Modules::OnVehicleShown>(this);
    Dispatcher::Subscribe<EventId::ModuleReceived, &Modules::OnModuleReceived>(this);
}

void Modules::OnDestroy() {
    GUIPager::OnPageChange().Remove(engine::MakeDelegate(this, &Modules::OnPageChange));
    Dispatcher::Unsubscribe<EventId::HangarVehicleGeometryLoaded, &Modules::OnVehicleShown>(this);
    Dispatcher::Unsubscribe<EventId::VehicleSelected, &Modules::OnVehicleShown>(this);
    Dispatcher::Unsubscribe<EventId::ModuleReceived, &Modules::OnModuleReceived>(this);
}

void Modules::Update() {
    engine::Animation* pulse = animation.get();
    if (Module* active = ActiveModule(); active != nullptr && pulse != nullptr && pulse->isPlaying())
        active->SetOutlineAlpha(outlineAlpha);
}

void Modules::ShowModules(int32_t vehicleId) {
    for (Module& module : modules)
        module.SetActive(module.CheckOwnship(vehicleId));
}

// An index is stored instead of a pointer, and checked against the current size, so a changed list
// cannot leave it dangling.
Module* Modules::ActiveModule() {
    return activeModule && *activeModule < modules.size() ? &modules[*activeModule] : nullptr;
}

void Modules::OnVehicleShown(EventInfo_I& info) {
    ShowModules(info.int1);
}

// Without the installed vehicle's entry nothing happens, and an active part stays active. Leaving
// the shop stops the pulse but keeps the outline material on the part.
void Modules::OnPageChange(std::string, std::string current) {
    if (ProfileInfo::InstalledVehicleInfo() == nullptr)
        return;
    engine::Animation* pulse = animation.get();
    if (current == ModuleShopPage) {
        if (pulse != nullptr)
            pulse->Play();
        return;
    }
    activeModule.reset();
    if (pulse != nullptr)
        pulse->Stop();
    ShowModules(ProfileInfo::InstalledVehicle());
}

// The event carries the vehicle id and then the module type, both as integers.
void Modules::OnModuleReceived(EventInfo_U& info) {
    if (info.objects.size() < 2 || !info[0].IsInt() || !info[1].IsInt())
        return;
    const int32_t vehicleId = info[0].AsInt();
    const auto arrived = static_cast<ModuleType>(info[1].AsInt());
    auto owned = ProfileInfo::vehicleUpgrades->find(vehicleId);
    if (owned == ProfileInfo::vehicleUpgrades->end() || !owned->second)
        return;
    const int32_t newLevel = owned->second->GetModuleLevel(arrived);
    const int32_t installed = ProfileInfo::InstalledVehicle();
    if (vehicleId != installed)
        return;
    // The part right after an arrival part never counts as one.
    bool mayOutline = true;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        Module& module = modules[i];
        // Only an exact match counts: with a cannon maximum of 15, level 6 matches step 2, while
        // level 7 matches no step. If several parts match, the last one becomes the active part.
        const bool arrival = mayOutline && module.type == arrived && module.Level() == newLevel;
        mayOutline = !arrival;
        if (arrival) {
            module.SetActive(true);
            module.SetOutline(true);
            activeModule = i;
            continue;
        }
        module.SetActive(module.CheckOwnship(installed));
        module.SetOutline(false);
    }
}
