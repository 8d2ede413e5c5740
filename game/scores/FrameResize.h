#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Transform.h"
#include "engine/ui/Layout.h"

// A window frame as designed, and the same frame one header row lower for the boards that show no region
// row: the frame loses `rowHeight` at its top and the window moves down by half of it.
inline void RememberFrame(const engine::ui::Layout& layout, engine::Vector3& minBounds,
                          engine::Vector3& maxBounds, engine::Vector3& localPosition) {
    minBounds = {layout.boundsMin().x, layout.boundsMin().y, 0};
    maxBounds = {layout.boundsMax().x, layout.boundsMax().y, 0};
    localPosition = layout.transform()->localPosition();
}

inline void ResizeFrame(engine::ui::Layout& layout, engine::Vector3 minBounds, engine::Vector3 maxBounds,
                        engine::Vector3 localPosition, float rowHeight) {
    layout.SetBounds({minBounds.x, minBounds.y}, {maxBounds.x, maxBounds.y - rowHeight});
    layout.transform()->SetLocalPosition({localPosition.x, localPosition.y - rowHeight / 2, 0});
}
