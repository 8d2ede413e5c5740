/*
 * Builds a kit of a main system, one below it and one on an inactive object, and checks that
 * AutoFill gathers the active two and that Play and Stop reach them through the main system.
 */
#include "game/battle/effects/EffectsKitT.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestEngine.h"

namespace {

TEST(EffectsKitTTest, PlaysItsSystemsAsOneAndFillsItselfFromItsActiveObjects) {
    engine::testing::TestEngine t;
    auto* root = engine::GameObject::Create("Smoke");
    auto* main = root->AddComponent<engine::ParticleSystem>();
    auto* puff =
        engine::GameObject::Create("Puff", root->transform())->AddComponent<engine::ParticleSystem>();
    auto* off = engine::GameObject::Create("Off", root->transform());
    off->AddComponent<engine::ParticleSystem>();
    off->SetActive(false);
    auto* kit = root->AddComponent<EffectsKitT>();
    kit->mainParticleSystem = main;
    // Stopped by hand, so that the kit is silent before Play is tested.
    main->Stop();
    t.Tick();

    kit->AutoFill();
    ASSERT_EQ(kit->EffectsKitTItems().size(), 2u) << "the inactive object's system is left out";
    // The root's own system comes first, so the child's is at index 1.
    EXPECT_EQ(kit->EffectsKitTItems()[1].ParticleSystem(), puff);
    EXPECT_FALSE(kit->isPlaying());
    kit->Play();
    EXPECT_TRUE(puff->isPlaying()) << "the main system plays the ones below it";
    EXPECT_TRUE(kit->isPlaying());
    kit->Stop();
    EXPECT_FALSE(kit->isPlaying());
}

}  // namespace
