#pragma once

#include <optional>

#include "engine/math/Vector.h"
#include "engine/object/fwd.h"

// The paint of a masked hull material: a mask picture and three colours.
namespace MaskPaint {

inline constexpr const char* MASK_PROPERTY = "_MaskTex";
inline constexpr const char* PAINT_COLORS[] = {"_Color1", "_Color2", "_Color3"};

// The distance copies of a model's meshes ("_LOD1", "_LOD2" ...; "_LOD0" is the model itself) take the
// paint of its first masked material that is no copy; with a scale their mask is tiled at it.
void CopyToDistanceCopies(engine::GameObject& model, std::optional<engine::Vector2> maskScale);

}  // namespace MaskPaint
