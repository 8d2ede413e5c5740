#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "engine/render/fwd.h"

// The paint of a masked hull material: a mask picture and three colours.
namespace MaskPaint {

inline constexpr const char* MASK_PROPERTY = "_MaskTex";
inline constexpr const char* PAINT_COLORS[] = {"_Color1", "_Color2", "_Color3"};
// A mesh under an object of this tag keeps its material whatever the model wears.
inline constexpr const char* IGNORE_MATERIAL_TAG = "IgnoreMaterial";

// The materials of the model's meshes with the shader, each once, in the meshes' order; with ownCopies each
// mesh's own copy, made on first ask.
std::vector<engine::Material*> CollectPaintableMaterials(engine::GameObject& model, const std::string& shader,
                                                         bool ownCopies);

using MaterialsByShader = std::map<std::string, std::vector<engine::Ref<engine::Material>>>;

// The shaders of the model's masked shared materials, each once, in the meshes' order.
std::vector<std::string> MaskedShaders(engine::GameObject& model);
// Keeps each shader's shared materials of the model as its defaults; warns when the model has none.
void KeepDefaultMaterials(engine::GameObject& model, const std::vector<std::string>& shaders,
                          MaterialsByShader& defaults);

// The distance copies of a model's meshes ("_LOD1", "_LOD2" ...; "_LOD0" is the model itself) take the
// paint of its first masked material that is no copy; with a scale their mask is tiled at it.
void CopyToDistanceCopies(engine::GameObject& model, std::optional<engine::Vector2> maskScale);

}  // namespace MaskPaint
