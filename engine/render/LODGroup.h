#pragma once

#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace engine {

class FieldVisitor;
class Renderer;

// The renderers an object draws at each distance, nearest first. Headless nothing switches between the
// levels; the group is what authoring code reads to reach each level's meshes.
class LODGroup final : public Script {
public:
    struct LOD {
        // The share of the screen's height below which the next level takes over.
        float screenRelativeTransitionHeight = 0;
        std::vector<Ref<Renderer>> renderers;

        void Fields(FieldVisitor& f);
    };

    const std::vector<LOD>& GetLODs() const { return lods_; }
    void SetLODs(std::vector<LOD> lods) { lods_ = std::move(lods); }
    int lodCount() const { return static_cast<int>(lods_.size()); }

    // "lods", each with "screenRelativeTransitionHeight" and "renderers".
    void Fields(FieldVisitor& f) override;

private:
    std::vector<LOD> lods_;
};

}  // namespace engine
