#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/render/fwd.h"

namespace BillboardParticles {

// Scatters billboards over the vertices of a mesh as particles of its own system, emitted once and then left
// to the system to draw.
class ParticlesContainer : public engine::Script {
public:
    // How many parameter sets a row of the billboards' sheet holds; g × g sets are drawn from.
    enum class GridSize : int32_t { One = 1, Two = 2, Three = 3, Four = 4 };

    struct BillboardParams {
        engine::Vector2 size{1, 1};
        // The least and the most of a random factor on `size`.
        engine::Vector2 sizeRandomRange{1, 1};
        bool sizeFromVertexAlpha = false;
        float verticalOffset = 0;
        bool colorsFromMesh = false;
        engine::Color color1{0.5F, 0.5F, 0.5F, 1};
        engine::Color color2{0.5F, 0.5F, 0.5F, 1};

        void Fields(engine::FieldVisitor& f);
    };

    static constexpr size_t DEFAULT_PARAMS = 16;

    // The shared material of the object's particle renderer.
    engine::Material* particlesMaterial() const;
    void SetParticlesMaterial(engine::Material* value);

    // Rebuilds every billboard; the same seed gives the same picture.
    void UpdateParticles();

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

    std::vector<BillboardParams> billboardParams = std::vector<BillboardParams>(DEFAULT_PARAMS);
    engine::Ref<engine::MeshRenderer> meshRenderer;
    bool shuffleVertices = true;
    engine::Ref<engine::Material> material;
    engine::AnimationCurve sizeByVertexAlpha{"", {{0, 1}, {1, 1}}};
    // The share of the mesh's vertices that get a billboard.
    float density = 1;
    GridSize gridSize = GridSize::Two;
    engine::Ref<engine::ParticleSystem> billboardsSystem;
};

}  // namespace BillboardParticles
