/*
 * Checks the billboards through the particles that a real system holds after a tick. Each test
 * makes a mesh renderer with Island and an inactive container with Grass, sets the fields, then
 * activates the object so that the tick runs Start. Between them the tests cover the count and
 * choice of vertices, the choice of set, the repeatable rebuild, vertex colours, and a container
 * with no renderer.
 */
#include "game/effects/BillboardParticles.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestEngine.h"

namespace {

using BillboardParticles::ParticlesContainer;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

class BillboardParticlesTest : public ::testing::Test {
protected:
    engine::testing::TestEngine engine;

    // An island's grass: `count` vertices along x, on a renderer placed away from the origin.
    engine::MeshRenderer* Island(int count, std::vector<engine::Color32> colors = {}) {
        GameObject* island = GameObject::Create("Island");
        // The place is far from the origin so that a container that failed to take over the
        // renderer's pose would show.
        island->transform()->SetPosition(Vector3(100, 0, 50));
        auto mesh = std::make_shared<engine::Mesh>();
        std::vector<Vector3> vertices;
        // A vertex's x is its index, which lets a test tell from a particle's x which vertex it
        // stands on.
        for (int i = 0; i < count; ++i)
            vertices.emplace_back(static_cast<float>(i), 0, 0);
        mesh->SetVertices(vertices);
        mesh->SetColors(std::move(colors));
        island->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
        return island->AddComponent<engine::MeshRenderer>();
    }

    // A container not started yet, so that the test sets it up first.
    static ParticlesContainer* Grass(engine::MeshRenderer* on) {
        GameObject* grass = GameObject::Create("Grass");
        // Switched off before the components are added: Start would otherwise read the fields
        // before the test has set them.
        grass->SetActive(false);
        auto* system = grass->AddComponent<ParticleSystem>();
        // With this off, a playing system means that UpdateParticles started it.
        system->SetPlayOnAwake(false);
        // A fixed seed makes the draws repeat, so the checks on random picks give the same result
        // on each run.
        system->SetRandomSeed(7);
        auto* container = grass->AddComponent<ParticlesContainer>();
        container->meshRenderer = on;
        return container;
    }
};

TEST_F(BillboardParticlesTest, HalfTheDensityOnAHundredAndOneVerticesGivesFiftyFromTheFirstNineSetsForThree) {
    ParticlesContainer* grass = Grass(Island(101));
    grass->density = 0.5F;
    grass->gridSize = ParticlesContainer::GridSize::Three;
    ASSERT_EQ(grass->billboardParams.size(), 16u);
    // The width names the set: set 0 is 1 wide, set 8 is 9 wide. The height is 3 throughout, so
    // each billboard is lifted by 3 / 3 = 1, and the default random range of 1 to 1 leaves the
    // sizes alone.
    for (size_t i = 0; i < grass->billboardParams.size(); ++i)
        grass->billboardParams[i].size = engine::Vector2(static_cast<float>(i + 1), 3);
    grass->gameObject()->SetActive(true);
    engine.Tick();

    const ParticleSystem* system = grass->billboardsSystem.get();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isPlaying());
    ASSERT_EQ(system->particleCount(), 50);
    std::set<float> sizes;
    std::set<float> places;
    for (const engine::Particle& particle : system->particles()) {
        // The width leads back to the set: an alpha of 0.5 gives 4.5 on nine sets, so set 4, whose
        // width of 5 less 1 is 4 again.
        sizes.insert(particle.startSize.x);
        places.insert(particle.position.x);
        EXPECT_FLOAT_EQ(particle.position.y, 1.0F) << "raised by a third of its height";
        // The alpha carries the pick of the set.
        EXPECT_EQ(static_cast<int>(particle.startColor.a * 9), static_cast<int>(particle.startSize.x) - 1);
    }
    EXPECT_LE(*sizes.rbegin(), 9.0F) << "only the first nine sets";
    // The picks are random, so only a loose bound is asked: five different sets among fifty
    // billboards.
    EXPECT_GE(sizes.size(), 5u);
    EXPECT_EQ(places.size(), 50u) << "each vertex once";
    EXPECT_EQ(grass->transform()->position(), Vector3(100, 0, 50));

    // The system's own seed: a rebuild gives the same picture.
    const std::vector<engine::Particle> first = system->particles();
    // The particles were copied by value above, so clearing the system here does not touch the
    // list compared against.
    grass->UpdateParticles();
    ASSERT_EQ(system->particleCount(), 50);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(system->particles()[i].position, first[i].position);
}

TEST_F(BillboardParticlesTest, VertexColoursGiveColourAndSizeOnlyWhenTheMeshHasThem) {
    // There are as many colours as vertices, which is the condition for using them at all. An
    // alpha of 128 is about 0.502.
    const std::vector<engine::Color32> colors(4, engine::Color32(255, 0, 0, 128));
    ParticlesContainer* grass = Grass(Island(4, colors));
    grass->gridSize = ParticlesContainer::GridSize::One;
    grass->shuffleVertices = false;
    ParticlesContainer::BillboardParams& only = grass->billboardParams[0];
    only.colorsFromMesh = true;
    only.sizeFromVertexAlpha = true;
    only.verticalOffset = 2;
    // The curve runs from 0 to 4, so an alpha of 128 should give a size factor of about 2.008.
    grass->sizeByVertexAlpha = engine::AnimationCurve{"", {{0, 0}, {1, 4}}};
    grass->gameObject()->SetActive(true);
    engine.Tick();
    const ParticleSystem* system = grass->billboardsSystem.get();
    ASSERT_EQ(system->particleCount(), 4);
    const engine::Particle& first = system->particles()[0];
    EXPECT_EQ(first.position.x, 0.0F) << "in the mesh's order unshuffled";
    EXPECT_FLOAT_EQ(first.startColor.r, 1.0F);
    EXPECT_FLOAT_EQ(first.startColor.g, 0.0F);
    EXPECT_NEAR(first.startSize.x, 4 * 128 / 255.0F, 1e-5);
    // The lift follows the size after the curve: 2.008 / 3 + 2 is about 2.669.
    EXPECT_NEAR(first.position.y, first.startSize.y / 3 + 2, 1e-5);

    // The same flag on a mesh without colours: the billboard keeps the default grey of its set.
    ParticlesContainer* plain = Grass(Island(4));
    plain->billboardParams[0].colorsFromMesh = true;
    plain->gridSize = ParticlesContainer::GridSize::One;
    plain->gameObject()->SetActive(true);
    engine.Tick();
    ASSERT_EQ(plain->billboardsSystem->particleCount(), 4);
    EXPECT_FLOAT_EQ(plain->billboardsSystem->particles()[0].startColor.r, 0.5F) << "no colour list";
}

TEST_F(BillboardParticlesTest, NothingIsBuiltWithoutAMeshRenderer) {
    ParticlesContainer* grass = Grass(nullptr);
    grass->gameObject()->SetActive(true);
    engine.Tick();
    // The system can be read here because UpdateParticles stores it before it gives up for want of
    // a renderer.
    EXPECT_FALSE(grass->billboardsSystem->isPlaying());
    EXPECT_EQ(grass->billboardsSystem->particleCount(), 0);
}

}  // namespace
