#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/render/fwd.h"
#include "game/core/bus/EventInfo.h"

namespace engine {
class Texture2D;
}

// Puts the current map's reflection into its renderer's material: the cube texture named after the map,
// from the "cubemaps" bundle. Headless, a cube texture is a texture asset like any other.
class CubemapByMapSwitcher : public engine::Script {
public:
    static constexpr const char* DEFAULT_NAME = "Default";
    static constexpr const char* cubemapBundlePath = "cubemaps";
    static constexpr int EVENT_PRIORITY = 4;

    // Sets the loaded texture on the renderer's own material, only where the material takes it and holds
    // another; before the load is done it does nothing. A camouflage redraw replaces the material, so the
    // vehicle's look calls it again afterwards.
    void SwitchCubemap();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    std::string cubemapPropertyName = "_Cube";
    engine::Ref<engine::Texture2D> cubemapToSet;
    engine::Ref<engine::Material> currentMaterial;

private:
    void OnQualityLevelChanged(EventInfo_I&) { SwitchCubemap(); }
};

// The reflection authored for a map. The switcher finds its texture by the map's name instead; a map has one
// record, so the name alone tells two apart.
struct CubemapByMapSettings {
    std::string mapName;
    engine::Ref<engine::Texture2D> cubemap;

    friend bool operator==(const CubemapByMapSettings& a, const CubemapByMapSettings& b) {
        return a.mapName == b.mapName;
    }
};

template <>
struct std::hash<CubemapByMapSettings> {
    size_t operator()(const CubemapByMapSettings& settings) const noexcept {
        return std::hash<std::string>{}(settings.mapName);
    }
};

// Puts one authored texture into every material below its object (inactive parts too) drawn with the
// pattern shader.
class CubemapSwitcher : public engine::Script {
public:
    static constexpr int EVENT_PRIORITY = 3;

    void Switch();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    std::string patternShader;
    std::string cubemapPropertyKey;
    engine::Ref<engine::Texture2D> cubemap;

private:
    void OnQualitySettingsChanged(EventInfo_SimpleEvent&) { Switch(); }
};
