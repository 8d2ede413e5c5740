#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/scene/DataAsset.h"

namespace engine {

class Material;

// A texture the engine redraws once a frame with its update material, each pass painting over what the
// texture shows. Nothing draws headless: a pass keeps the values of the vector properties the update shader
// paints by (`strokeProperties`) as they stood, a stroke, so what was painted can be read back; a pass that
// would paint what the last one did, or with none of them set, keeps nothing new. Authored as a data asset:
//     {"type": "CustomRenderTexture", "fields": {"width": 512, "height": 512, "material": "Snow/Tracks",
//      "strokeProperties": ["_DrawPosition"]}}
class CustomRenderTexture final : public DataAsset {
public:
    // A long battle keeps painting: past it the oldest strokes go.
    static constexpr size_t kMaxStrokes = 1024;
    using Stroke = std::map<std::string, Vector4>;

    using DataAsset::DataAsset;

    int width() const { return width_; }
    int height() const { return height_; }
    Material* material() const { return material_.get(); }
    void SetMaterial(Material* material) { material_ = Ref<Material>(material); }
    const std::vector<std::string>& strokeProperties() const { return strokeProperties_; }
    // Adds a property the update shader paints by, once.
    void AddStrokeProperty(const std::string& property);

    // Clears what was painted; from then on the engine redraws the texture every frame.
    void Initialize();
    bool initialized() const { return initialized_; }
    // One pass with the update material; none before Initialize or without a material.
    void Update();
    const std::deque<Stroke>& strokes() const { return strokes_; }
    int passes() const { return passes_; }

    void Fields(FieldVisitor& f) override;

private:
    int width_ = 256;
    int height_ = 256;
    Ref<Material> material_;
    std::vector<std::string> strokeProperties_;
    bool initialized_ = false;
    int passes_ = 0;
    std::deque<Stroke> strokes_;
};

}  // namespace engine
