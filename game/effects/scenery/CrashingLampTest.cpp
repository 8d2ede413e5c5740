/*
 * Checks the lamp's fade by ticking a test engine in quarter seconds and reading back the
 * renderer's material and the shared one.
 */
#include "game/effects/scenery/CrashingLamp.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::Color;

TEST(CrashingLampTest, TheGlowFadesAlongItsCurveFromWhenItCameOnOnItsOwnMaterial) {
    engine::testing::TestEngine t(0.25);
    engine::Material glow("Particles/Additive");
    glow.SetColor("_TintColor", Color(1, 0.8F, 0.2F, 0.8F));
    engine::GameObject* lamp = engine::GameObject::Create("LampGlow");
    lamp->SetActive(false);
    lamp->AddComponent<engine::ParticleSystem>();
    auto* renderer = lamp->AddComponent<engine::ParticleSystemRenderer>();
    renderer->SetSharedMaterial(&glow);
    auto* crashing = lamp->AddComponent<CrashingLamp>();
    crashing->alphaCurve = engine::AnimationCurve{"", {{0, 1}, {2, 0}}};
    // The lamp is still inactive for this second; TimeElapsed would read 2 below if it counted
    // from creation.
    t.Tick(4);
    lamp->SetActive(true);
    t.Tick(4);
    EXPECT_FLOAT_EQ(crashing->TimeElapsed(), 1.0F);
    EXPECT_EQ(crashing->sourceColor, Color(1, 0.8F, 0.2F, 0.8F));
    // One second in, the curve is halfway from 1 to 0, so alpha is 0.8 * 0.5 = 0.4.
    const Color now = renderer->material()->GetColor(CrashingLamp::COLOR_PROPERTY_KEY);
    EXPECT_FLOAT_EQ(now.a, 0.4F);
    EXPECT_FLOAT_EQ(now.g, 0.8F);
    EXPECT_EQ(glow.GetColor("_TintColor"), Color(1, 0.8F, 0.2F, 0.8F)) << "the shared glow is whole";
    // Three seconds in, past the curve's last key at 2.
    t.Tick(8);
    EXPECT_FLOAT_EQ(renderer->material()->GetColor(CrashingLamp::COLOR_PROPERTY_KEY).a, 0);
}

}  // namespace
