/*
 * Keeps a record of what a texture's update material would paint, one stroke per pass. Initialize
 * registers the texture once with a per-engine system, whose RenderFrame then calls Update on each
 * registered texture. Update reads the chosen vector properties from the material and appends them
 * as a stroke when they differ from the last one.
 */
#include "engine/render/CustomRenderTexture.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/render/Material.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_DATA_ASSET(engine::CustomRenderTexture, "CustomRenderTexture");

namespace engine {
namespace {

// Redraws the initialised textures after the frame's scripts set their materials.
class CustomTextureUpdates final : public Engine::System {
public:
    explicit CustomTextureUpdates(Engine&) {}

    void RenderFrame() override {
        // A reference that has gone null is dropped here, so the loop below can call through the
        // rest.
        std::erase_if(textures, [](const Ref<CustomRenderTexture>& texture) { return !texture; });
        for (const Ref<CustomRenderTexture>& texture : textures)
            texture->Update();
    }

    std::vector<Ref<CustomRenderTexture>> textures;
};

}  // namespace

void CustomRenderTexture::Initialize() {
    strokes_.clear();
    passes_ = 0;
    // Registers only the first time; a second entry would run Update twice a frame.
    if (!initialized_) {
        initialized_ = true;
        Engine::Current().GetSystem<CustomTextureUpdates>().textures.emplace_back(this);
    }
}

void CustomRenderTexture::AddStrokeProperty(const std::string& property) {
    if (std::ranges::find(strokeProperties_, property) == strokeProperties_.end())
        strokeProperties_.push_back(property);
}

void CustomRenderTexture::Update() {
    const Material* update = material_.get();
    if (!initialized_ || !update)
        return;
    // Counts the pass even when no stroke is kept, so passes can exceed the number of strokes.
    ++passes_;
    Stroke stroke;
    for (const std::string& property : strokeProperties_) {
        if (update->HasProperty(property))
            stroke[property] = update->GetVector(property);
    }
    // A material that says nowhere paints nothing.
    if (stroke.empty() || (!strokes_.empty() && strokes_.back() == stroke))
        return;
    strokes_.push_back(std::move(stroke));
    // A pass adds at most one stroke, so removing one restores the limit.
    if (strokes_.size() > kMaxStrokes)
        strokes_.pop_front();
}

void CustomRenderTexture::Fields(FieldVisitor& f) {
    f("width", width_);
    f("height", height_);
    f("material", material_);
    f("strokeProperties", strokeProperties_);
}

}  // namespace engine
