#pragma once

#include "engine/assets/Texture2D.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

namespace engine::ui {

// Builds the sprite of its object from one whole texture. The texture it holds is retained, so
// unloading unused assets keeps it; a new texture shows only after the next build.
class SpriteFromTexture : public Script {
public:
    // Null when none is set or it was unloaded.
    Texture2D* texture() const { return texture_.get(); }
    void SetTexture(Texture2D* texture);
    // The texture the sprite shows since the last build; null before the first.
    Texture2D* builtTexture() const { return built_.get(); }
    void ForceBuild();
    // The sprite it builds: the one on its object.
    Sprite* sprite() const;

    void OnDestroy() override;

private:
    Ref<Texture2D> texture_;
    Ref<Texture2D> built_;
};

}  // namespace engine::ui
