#pragma once

#include "engine/object/Script.h"
#include "engine/render/fwd.h"

namespace engine {

// What the active scene draws behind everything: its skybox material, none by default.
class RenderSettings {
public:
    RenderSettings() = delete;

    static Material* skybox();
    // Sets the active scene's skybox.
    static void SetSkybox(Material* material);
};

// A scene's own render settings, as its document declares them on an object of the scene: the skybox
// material by its resources path. Waking sets them for the scene it belongs to.
class SceneRenderSettings : public Script {
public:
    void Awake() override;
    void Fields(FieldVisitor& f) override;

    Ref<Material> skybox;
};

}  // namespace engine
