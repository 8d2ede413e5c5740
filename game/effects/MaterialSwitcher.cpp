/*
 * Gives a renderer the material whose minimum graphics level is the highest one not above the
 * current level. The plain kind is told the level by its caller, while the auto and platform kinds
 * read the stored setting themselves and remember the last level they handled. In each kind Awake
 * looks up the renderer, a list sorted by descending minimum goes to Apply, and Apply makes the
 * choice.
 */
#include "game/effects/MaterialSwitcher.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(MaterialSwitcher, "MaterialSwitcher");
ENGINE_REGISTER_COMPONENT(MaterialSwitcherAuto, "MaterialSwitcherAuto");
ENGINE_REGISTER_COMPONENT(MaterialSwitcherPlatform, "MaterialSwitcherPlatform");

namespace {

// Both self-driven kinds read the level here and not from the event, so the setting must be stored
// before QualityLevelChanged is sent.
GraphicsLevel StoredLevel() {
    return static_cast<GraphicsLevel>(Settings::GraphicsLevel());
}

}  // namespace

void MaterialSwitcher::Setting::Fields(engine::FieldVisitor& f) {
    f("minGraphicsLevel", minGraphicsLevel);
    f("material", material);
}

std::vector<MaterialSwitcher::Setting> MaterialSwitcher::Sorted(std::vector<Setting> settings) {
    // Stability makes list order the tie-breaker: minimums 2 (A), 0 (B), 2 (C) become A, C, B, and
    // A wins at level 2.
    std::stable_sort(settings.begin(), settings.end(), [](const Setting& a, const Setting& b) {
        return a.minGraphicsLevel > b.minGraphicsLevel;
    });
    return settings;
}

void MaterialSwitcher::Apply(const std::vector<Setting>& sorted, engine::MeshRenderer* renderer,
                             GraphicsLevel level) {
    if (!renderer)
        return;
    // Relies on the descending order: with minimums 3, 2, 0 and level 1, the search passes 3 and 2
    // and stops at 0. On an unsorted list it could stop at too low a minimum.
    const auto chosen = std::find_if(sorted.begin(), sorted.end(),
                                     [level](const Setting& s) { return s.minGraphicsLevel <= level; });
    if (chosen != sorted.end())
        renderer->SetMaterial(chosen->material.get());
}

void MaterialSwitcher::Awake() {
    meshRenderer = gameObject()->GetComponent<engine::MeshRenderer>();
}

void MaterialSwitcher::Switch(GraphicsLevel level) {
    // Sorts a copy on each call and remembers no level, so edits to the list count from the next
    // call and a repeated level is applied again.
    Apply(Sorted(settings), meshRenderer.get(), level);
}

void MaterialSwitcher::Fields(engine::FieldVisitor& f) {
    f("settings", settings);
    f("windowsPhoneMaterialMin", windowsPhoneMaterialMin);
    f("windowsPhoneMaterialMax", windowsPhoneMaterialMax);
}

void MaterialSwitcherAuto::Awake() {
    meshRenderer = gameObject()->GetComponent<engine::MeshRenderer>();
    // Subscribed from Awake until OnDestroy, so disabling the component does not end the
    // subscription.
    Dispatcher::Subscribe<EventId::QualityLevelChanged, &MaterialSwitcherAuto::OnQualityLevelChanged>(
        this, EVENT_PRIORITY);
}

void MaterialSwitcherAuto::OnEnable() {
    Switch();
}

void MaterialSwitcherAuto::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::QualityLevelChanged, &MaterialSwitcherAuto::OnQualityLevelChanged>(this);
}

void MaterialSwitcherAuto::Switch() {
    const GraphicsLevel level = StoredLevel();
    // The optional starts empty and so differs from any level, which lets the first call through.
    // Enabling again at an unchanged level stops here.
    if (currentGraphicsLevel == level)
        return;
    currentGraphicsLevel = level;
    MaterialSwitcher::Apply(MaterialSwitcher::Sorted(settings), meshRenderer.get(), level);
}

void MaterialSwitcherAuto::Fields(engine::FieldVisitor& f) {
    f("settings", settings);
}

const std::vector<MaterialSwitcher::Setting>& MaterialSwitcherPlatform::PlatformSettings() const {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
            return androidSettings;
        case engine::RuntimePlatform::IPhonePlayer:
            return iosSettings;
        case engine::RuntimePlatform::WebGLPlayer:
            return webglSettings;
        case engine::RuntimePlatform::WSAPlayerX86:
        case engine::RuntimePlatform::WSAPlayerX64:
        case engine::RuntimePlatform::WSAPlayerARM:
            return uwpSettings;
        default:
            return defaultSettings;
    }
}

void MaterialSwitcherPlatform::Awake() {
    meshRenderer = gameObject()->GetComponent<engine::MeshRenderer>();
    Dispatcher::Subscribe<EventId::QualityLevelChanged, &MaterialSwitcherPlatform::OnQualityLevelChanged>(
        this, EVENT_PRIORITY);
    const auto& own = PlatformSettings();
    // Sorted once, so later edits to the platform lists do not reach Switch. An empty platform
    // list falls back to the default one.
    currentSettings = MaterialSwitcher::Sorted(own.empty() ? defaultSettings : own);
    // Must follow the line above: Switch records the level, and with a list still empty it would
    // apply nothing until the level changed.
    Switch();
}

void MaterialSwitcherPlatform::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::QualityLevelChanged, &MaterialSwitcherPlatform::OnQualityLevelChanged>(
        this);
}

void MaterialSwitcherPlatform::Switch() {
    const GraphicsLevel level = StoredLevel();
    if (currentGraphicsLevel == level)
        return;
    currentGraphicsLevel = level;
    MaterialSwitcher::Apply(currentSettings, meshRenderer.get(), level);
}

void MaterialSwitcherPlatform::Fields(engine::FieldVisitor& f) {
    f("defaultSettings", defaultSettings);
    f("androidSettings", androidSettings);
    f("iosSettings", iosSettings);
    f("webglSettings", webglSettings);
    f("uwpSettings", uwpSettings);
}
