/*
 * Drives the component through a running test engine: first a body that never hides, then two
 * rounds of hiding and showing, checking flag and the effect along the way.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/props/CV_Respawn_Test.h"

namespace {

TEST(CV_Respawn_TestTest, PlaysOnceEachTimeTheBodyShowsAgain) {
    engine::testing::TestEngine t;
    auto* body = engine::GameObject::Create("Body")->AddComponent<engine::MeshRenderer>();
    auto* object = engine::GameObject::Create("RespawnEffect");
    auto* effect = object->AddComponent<engine::ParticleSystem>();
    effect->SetPlayOnAwake(false);
    effect->SetLoop(false);
    effect->SetDuration(0.1F);
    effect->SetStartLifetime(0.1F);
    // Stopped and emptied first, so that isPlaying later reports what the component did.
    effect->Stop();
    effect->Clear();
    auto* watch = object->AddComponent<CV_Respawn_Test>();
    watch->BodyRenderer = body;
    t.Tick(3);
    EXPECT_FALSE(effect->isPlaying()) << "a body that never hid";

    for (int respawn = 0; respawn < 2; ++respawn) {
        body->SetEnabled(false);
        t.Tick(2);
        EXPECT_EQ(watch->flag, 1);
        EXPECT_FALSE(effect->isPlaying()) << "not while the body is hidden";
        body->SetEnabled(true);
        t.Tick();
        EXPECT_TRUE(effect->isPlaying()) << "respawn " << respawn;
        EXPECT_EQ(watch->flag, 0);
        // One second outlasts the 0.1 s duration plus the 0.1 s lifetime, so a single play is over
        // by then, while a replay in each frame would still be running.
        t.TickSeconds(1);
        EXPECT_FALSE(effect->isPlaying()) << "played once, not every frame";
    }
}

}  // namespace
