/*
 * Runs the component on a real renderer and particle system and reads the values back from the
 * material. SetUp ends with one tick, which lets Start take the material before a test begins.
 */
#include "game/battle/effects/AnimatorFX.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::Color;

// A shield's glow: its material's "_Power" rises along a curve over the 2 s cycle of its particles and its
// "_Tint" turns from red to blue.
class AnimatorFXTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* object = engine::GameObject::Create("Glow");
        engine::Material shared("Particles/Glow");
        renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetMaterial(&shared);
        particles = object->AddComponent<engine::ParticleSystem>();
        // Keeps the clock waiting until a test calls StartEffect.
        particles->SetPlayOnAwake(false);
        particles->SetDuration(2);
        fx = object->AddComponent<AnimatorFX>();
        fx->Ps = particles;
        fx->ShaderVariables = "_Power";
        fx->ColorVariables = "_Tint";
        fx->Multiply = 3;
        fx->AnimCurve.keys = {{0, 0}, {2, 1}};
        // The second key stands at 2 because the gradient is sampled at the clock's seconds, not
        // at a share of the cycle.
        fx->gradient.colorKeys = {{Color(1, 0, 0, 1), 0}, {Color(0, 0, 1, 1), 2}};
        // The property names must be set before this tick, as Start turns them into ids.
        t.Tick();
    }

    engine::testing::TestEngine t{0.25F};
    engine::MeshRenderer* renderer = nullptr;
    engine::ParticleSystem* particles = nullptr;
    AnimatorFX* fx = nullptr;
};

TEST_F(AnimatorFXTest, TheRenderersOwnMaterialFollowsTheParticleClock) {
    ASSERT_EQ(fx->mat.size(), 1u);
    EXPECT_EQ(fx->mat[0].get(), renderer->material()) << "a copy of its own, not the shared material";
    fx->StartEffect();
    t.Tick(3);
    const float time = particles->time();
    // Three steps of 0.25 s bring the clock near 0.75; the window leaves room for a step either
    // way. At 0.75 the float is 0.75 / 2 * 3 = 1.125.
    ASSERT_GT(time, 0.5F);
    ASSERT_LT(time, 1.5F);
    EXPECT_FLOAT_EQ(fx->mat[0]->GetFloat("_Power"), time / 2 * 3) << "the curve at the clock, times 3";
    const Color tint = fx->mat[0]->GetColor("_Tint");
    EXPECT_NEAR(tint.r, 1 - time / 2, 1e-5F);
    EXPECT_NEAR(tint.b, time / 2, 1e-5F);
}

TEST_F(AnimatorFXTest, AMaterialNumberPastTheRenderersMaterialsAnimatesNothing) {
    const float before = fx->mat[0]->GetFloat("_Power");
    // The first number out of range, as the renderer gives a single material.
    fx->MatNumber = 1;
    fx->StartEffect();
    t.Tick(4);
    EXPECT_FLOAT_EQ(fx->mat[0]->GetFloat("_Power"), before);
}

}  // namespace
