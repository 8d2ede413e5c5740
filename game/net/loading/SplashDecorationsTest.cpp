#include "game/net/loading/SplashDecorations.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"

namespace {

TEST(SplashDecorationsTest, TheMoverSwaysAroundItsBasicPlaceWithAnUnnormalisedTurn) {
    engine::testing::TestEngine engine;
    engine::GameObject* picture = engine::GameObject::Create("Picture");
    picture->SetActive(false);
    auto* mover = picture->AddComponent<MYVFX_splashScreenMover>();
    mover->basicPosition = engine::Vector3(10, 20, 30);
    mover->speed = 2;
    mover->move = engine::Vector3(1, 2, 3);
    mover->axis = engine::Vector3(1, 1, 0);
    mover->power = 2;
    picture->SetActive(true);
    engine.TickSeconds(0.5);

    const float angle = engine::Time::time() * 2;
    const engine::Vector3 place = picture->transform()->localPosition();
    EXPECT_NEAR(place.x, 10 + std::sin(angle), 1e-4);
    EXPECT_NEAR(place.y, 20 + 2 * std::sin(angle), 1e-4);
    EXPECT_NEAR(place.z, 30 + 3 * std::cos(angle), 1e-4);
    const engine::Quaternion turn = picture->transform()->localRotation();
    EXPECT_NEAR(turn.x, std::sin(angle), 1e-4);
    EXPECT_NEAR(turn.y, std::cos(angle), 1e-4);
    EXPECT_FLOAT_EQ(turn.z, 0);
    EXPECT_FLOAT_EQ(turn.w, 2) << "not normalised";
}

}  // namespace
