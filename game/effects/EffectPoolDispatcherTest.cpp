#include "game/effects/EffectPoolDispatcher.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// An effect template as a vehicle carries it: an inactive object whose particles are out for 1.5 s.
engine::GameObject* Template(const char* name) {
    engine::GameObject* effect = engine::GameObject::Create(name);
    auto* particles = effect->AddComponent<engine::ParticleSystem>();
    particles->SetLoop(false);
    particles->SetDuration(1);
    particles->SetStartLifetime(0.5F);
    effect->SetActive(false);
    return effect;
}

TEST(EffectPoolDispatcherTest, ACopyIsShownPlayingAtThePoseAndTakenAgainOnceItsEffectIsOver) {
    engine::testing::TestEngine t;
    EXPECT_EQ(EffectPoolDispatcher::GetFromPool(nullptr, Vector3(), Quaternion::identity()), nullptr);
    engine::GameObject* blast = Template("Blast");
    engine::GameObject* smoke = Template("Smoke");

    engine::GameObject* first =
        EffectPoolDispatcher::GetFromPool(blast, Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, blast);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_TRUE(first->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(first->transform()->position(), Vector3(1, 2, 3));
    EXPECT_FALSE(blast->activeSelf()) << "the template stays as it is";
    engine::GameObject* second = EffectPoolDispatcher::GetFromPool(blast, Vector3(), Quaternion::identity());
    EXPECT_NE(second, first) << "the first is still playing";
    EXPECT_NE(EffectPoolDispatcher::GetFromPool(smoke, Vector3(), Quaternion::identity()), first)
        << "each template has its own pool";

    t.TickSeconds(3);
    EXPECT_EQ(EffectPoolDispatcher::GetFromPool(blast, Vector3(5, 0, 0), Quaternion::identity()), first);
    EXPECT_TRUE(first->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(first->transform()->position(), Vector3(5, 0, 0));
}

TEST(EffectPoolDispatcherTest, AFullPoolShowsAgainTheCopyShownLongestAgo) {
    engine::testing::TestEngine t;
    engine::GameObject* blast = Template("Blast");
    std::set<engine::GameObject*> copies;
    engine::GameObject* oldest = nullptr;
    for (int i = 0; i < EffectPoolDispatcher::MAX_POOL_SIZE; ++i) {
        engine::GameObject* copy =
            EffectPoolDispatcher::GetFromPool(blast, Vector3(), Quaternion::identity());
        oldest = oldest ? oldest : copy;
        copies.insert(copy);
    }
    EXPECT_EQ(copies.size(), static_cast<std::size_t>(EffectPoolDispatcher::MAX_POOL_SIZE));
    EXPECT_EQ(EffectPoolDispatcher::GetFromPool(blast, Vector3(), Quaternion::identity()), oldest);
    EXPECT_EQ(oldest->transform()->parent()->childCount(), EffectPoolDispatcher::MAX_POOL_SIZE);
}

}  // namespace
