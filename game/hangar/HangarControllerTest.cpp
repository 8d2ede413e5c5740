#include "game/hangar/HangarController.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"

TEST(HangarController, FirstEnterEndsWithTheFirstHangarScene) {
    engine::testing::TestEngine engine;
    EXPECT_TRUE(HangarController::FirstEnter);
    auto* hangar = engine::GameObject::Create("Hangar");
    auto* controller = hangar->AddComponent<HangarController>();
    EXPECT_EQ(HangarController::Instance(), controller);
    EXPECT_TRUE(HangarController::FirstEnter);
    engine::Object::DestroyImmediate(hangar);
    EXPECT_EQ(HangarController::Instance(), nullptr);
    EXPECT_FALSE(HangarController::FirstEnter);
}
