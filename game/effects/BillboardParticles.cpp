/*
 * Turns the vertices of a mesh into particles, each a billboard with its own size and colour.
 * Start runs UpdateParticles, and a later call rebuilds everything from the current fields. A
 * rebuild moves this object onto the mesh's renderer, picks vertices up to the density, then draws
 * a parameter set, a colour and a size for each. All the draws come from one random stream, so
 * adding, removing or moving one changes the particles that follow it.
 */
#include "game/effects/BillboardParticles.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/math/Random.h"

ENGINE_REGISTER_COMPONENT(BillboardParticles::ParticlesContainer, "BillboardParticles.ParticlesContainer");

namespace BillboardParticles {

namespace {

float Between(core::Random& random, float low, float high) {
    // One draw is taken even when both bounds are equal, so a fixed size range does not shift the
    // later draws.
    return low + static_cast<float>(random.NextDouble()) * (high - low);
}

}  // namespace

void ParticlesContainer::BillboardParams::Fields(engine::FieldVisitor& f) {
    f("size", size);
    f("sizeRandomRange", sizeRandomRange);
    f("sizeFromVertexAlpha", sizeFromVertexAlpha);
    f("verticalOffset", verticalOffset);
    f("colorsFromMesh", colorsFromMesh);
    f("color1", color1);
    f("color2", color2);
}

engine::Material* ParticlesContainer::particlesMaterial() const {
    const auto* renderer = gameObject()->GetComponent<engine::ParticleSystemRenderer>();
    return renderer ? renderer->sharedMaterial() : nullptr;
}

void ParticlesContainer::SetParticlesMaterial(engine::Material* value) {
    if (auto* renderer = gameObject()->GetComponent<engine::ParticleSystemRenderer>())
        renderer->SetSharedMaterial(value);
}

void ParticlesContainer::Start() {
    UpdateParticles();
}

void ParticlesContainer::UpdateParticles() {
    // Looked up before the check below, so the field is filled even when there is no renderer to
    // build from.
    billboardsSystem = gameObject()->GetComponent<engine::ParticleSystem>();
    engine::ParticleSystem* system = billboardsSystem.get();
    engine::MeshRenderer* renderer = meshRenderer.get();
    if (system == nullptr || renderer == nullptr)
        return;
    // From here on the old billboards are gone: a renderer without a mesh leaves the system empty
    // and not started.
    system->Clear();
    const auto* filter = renderer->gameObject()->GetComponent<engine::MeshFilter>();
    const engine::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    // The vertices are emitted as they stand in the mesh's own frame, so this object takes over
    // the pose of the mesh's renderer.
    const engine::Transform* source = renderer->transform();
    transform()->SetPositionAndRotation(source->position(), source->rotation());
    transform()->SetLocalScale(source->lossyScale());
    if (mesh == nullptr)
        return;

    const std::vector<engine::Vector3>& vertices = mesh->vertices();
    const int n = static_cast<int>(vertices.size());
    std::vector<int> candidates(static_cast<size_t>(n));
    std::iota(candidates.begin(), candidates.end(), 0);
    // Half the density on 101 vertices gives 50.5, floored to 50. The clamp holds a density above
    // 1 to one billboard a vertex and a negative one to none.
    system->SetMaxParticles(std::clamp(static_cast<int>(std::floor(density * static_cast<float>(n))), 0, n));
    const int g = static_cast<int>(gridSize);
    const auto sets = static_cast<size_t>(g * g);
    // The list only grows: with a grid of 3 the first 9 of the 16 default sets are used and the
    // other 7 are kept.
    if (billboardParams.size() < sets)
        billboardParams.resize(sets);

    core::Random random(system->randomSeed());
    if (shuffleVertices) {
        // Sorting the vertices by random keys shuffles them. This takes n draws before the loop,
        // so turning the shuffle off changes the sets and sizes too.
        std::vector<std::pair<double, int>> keyed;
        keyed.reserve(candidates.size());
        for (int vertex : candidates)
            keyed.emplace_back(random.NextDouble(), vertex);
        std::ranges::stable_sort(keyed, {}, &std::pair<double, int>::first);
        for (size_t i = 0; i < keyed.size(); ++i)
            candidates[i] = keyed[i].second;
    }

    const std::vector<engine::Color32>& colors = mesh->colors();
    // With a colour list of another length, or none, both vertex colour flags of a set are
    // ignored.
    const bool perVertexColor = colors.size() == vertices.size();
    const int count = std::min(system->maxParticles(), n);
    for (int i = 0; i < count; ++i) {
        const auto vertex = static_cast<size_t>(candidates[static_cast<size_t>(i)]);
        const auto u = static_cast<float>(random.NextDouble());
        // With 9 sets a draw of 0.5 gives 4.5, so set 4. A draw just below 1 can round up to 1.0F,
        // and the min turns the resulting 9 into 8.
        const auto set = std::min(static_cast<size_t>(u * static_cast<float>(sets)), sets - 1);
        const BillboardParams& params = billboardParams[set];
        // The blend is drawn even if the mesh's colour replaces it, which keeps the later draws
        // the same for either flag value.
        engine::Color color = engine::Color::Lerp(params.color1, params.color2, Between(random, 0, 1));
        float f = 1;
        if (perVertexColor) {
            const engine::Color32 own = colors[vertex];
            if (params.colorsFromMesh) {
                color.r = own.r / 255.0F;
                color.g = own.g / 255.0F;
                color.b = own.b / 255.0F;
            }
            if (params.sizeFromVertexAlpha)
                f = sizeByVertexAlpha.Evaluate(own.a / 255.0F);
        }
        // The alpha carries the set's pick, so that the shader finds the sheet cell the set stands for.
        color.a = u;
        const float s = Between(random, params.sizeRandomRange.x, params.sizeRandomRange.y);
        const engine::Vector3 size = engine::Vector3(s * params.size.x, s * params.size.y, 1) * f;
        engine::EmitParams emit;
        // The lift uses the final height, after the random factor and the curve: a height of 3
        // lifts by 1. The offset itself is not scaled.
        emit.position = vertices[vertex] + engine::Vector3(0, size.y / 3 + params.verticalOffset, 0);
        emit.startSize = size;
        emit.startColor = color;
        system->Emit(emit);
    }
    system->Play();
}

void ParticlesContainer::Fields(engine::FieldVisitor& f) {
    f("billboardParams", billboardParams);
    f("meshRenderer", meshRenderer);
    f("shuffleVertices", shuffleVertices);
    f("material", material);
    f("sizeByVertexAlpha", sizeByVertexAlpha);
    f("density", density);
    f("gridSize", gridSize);
    // The value is squared into the number of sets, so a loaded 0 would leave none to pick from.
    if (f.Loading() && (gridSize < GridSize::One || gridSize > GridSize::Four))
        gridSize = GridSize::Two;
}

}  // namespace BillboardParticles
