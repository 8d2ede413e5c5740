/*
 * Checks that the first carrier of the component moves to the scene that outlives scene loads, and
 * that a second carrier is destroyed by the next tick.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/props/IndestructibleObject.h"

namespace {

TEST(IndestructibleObjectTest, TheFirstIsKeptAcrossSceneLoadsAndALaterCopyRemovesItself) {
    engine::testing::TestEngine t;
    EXPECT_FALSE(IndestructibleObject::isInstantiated());
    engine::GameObject* first = engine::GameObject::Create("Music");
    first->AddComponent<IndestructibleObject>();
    EXPECT_TRUE(IndestructibleObject::isInstantiated());
    EXPECT_EQ(first->scene()->name(), "DontDestroyOnLoad");
    // A Ref reads false once its object is destroyed, so it can still be tested after the tick.
    engine::Ref<engine::GameObject> kept(first);

    engine::GameObject* second = engine::GameObject::Create("Music");
    second->AddComponent<IndestructibleObject>();
    engine::Ref<engine::GameObject> copy(second);
    t.Tick();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(copy) << "gone at the end of its first frame";
}

}  // namespace
