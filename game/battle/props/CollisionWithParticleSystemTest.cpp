/*
 * Calls CollisionAction directly, so selfReaction and the physics callbacks play no part, and
 * checks which of two effects plays, with the exit effect first unset and then set.
 */
#include "game/battle/props/CollisionWithParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

// Not played on awake, so that a later isPlaying comes from the prop.
ParticleSystem* Stopped(const char* name) {
    auto* particles = GameObject::Create(name)->AddComponent<ParticleSystem>();
    particles->SetPlayOnAwake(false);
    return particles;
}

TEST(CollisionWithParticleSystemTest, ACollisionPlaysTheEnterEffectAndItsEndTheExitEffectWhenThereIsOne) {
    engine::testing::TestEngine t;
    auto* prop = GameObject::Create("Crate")->AddComponent<CollisionWithParticleSystem>();
    ParticleSystem* splinters = Stopped("Splinters");
    ParticleSystem* dust = Stopped("Dust");
    prop->particleSystemEnter = splinters;
    prop->CollisionAction(true);
    EXPECT_TRUE(splinters->isPlaying());
    // Stopped so that the next check would notice the exit playing the enter effect.
    splinters->Stop();
    prop->CollisionAction(false);
    EXPECT_FALSE(splinters->isPlaying()) << "no exit effect: nothing plays";
    prop->particleSystemExit = dust;
    prop->CollisionAction(false);
    EXPECT_TRUE(dust->isPlaying());
}

}  // namespace
