/*
 * Runs the three splash scripts on a test engine with its own clock and compares the resulting
 * transforms and material values with the same formulas worked out by hand. Expected values are
 * computed from the engine's time after ticking, not from the seconds asked for, so they match the
 * moment of the last Update.
 */
#include "game/net/loading/SplashDecorations.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestEngine.h"

namespace {

TEST(SplashDecorationsTest, TheMoverSwaysAroundItsBasicPlaceWithAnUnnormalisedTurn) {
    engine::testing::TestEngine engine;
    engine::GameObject* picture = engine::GameObject::Create("Picture");
    // The object stays inactive while the fields are set, because OnEnable copies basicPosition
    // into P and would otherwise copy the default.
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
    // The axis has no z part, so the sine is multiplied by 0 whatever the angle.
    EXPECT_FLOAT_EQ(turn.z, 0);
    EXPECT_FLOAT_EQ(turn.w, 2) << "not normalised";
}

TEST(SplashDecorationsTest, TheLogoSwingsOutToAPointWithinItsDistanceAndBackThenPicksAnother) {
    engine::testing::TestEngine engine{0.05};
    engine::GameObject* logo = engine::GameObject::Create("Logo");
    // Must be placed before the first tick, as Start takes the current position as the place to
    // swing around.
    logo->transform()->SetLocalPosition({100, 50, 0});
    auto* wiggle = logo->AddComponent<NR_Splash_Logo_Wiggle>();
    // A straight curve from 0 to 1 keeps the expected position a plain multiple of t.
    wiggle->curve.keys = {{0, 0}, {1, 1}};
    wiggle->distance = engine::Vector3(20, 10, 0);
    wiggle->speed = 2;
    engine.Tick();
    EXPECT_EQ(wiggle->startPos, engine::Vector3(100, 50, 0));
    const engine::Vector3 first = wiggle->toPos;
    EXPECT_LE(std::fabs(first.x - 100), 20);
    EXPECT_LE(std::fabs(first.y - 50), 10);
    EXPECT_EQ(first.z, 0);
    const float start = wiggle->timeStart;
    // Half a swing is the way out: a quarter of it is halfway to the point.
    engine.TickSeconds(0.5 - (engine::Time::time() - start));
    // About 0.25 of the 2 second swing, so 2 * t puts the logo about halfway to the point.
    const float t = (engine::Time::time() - start) / 2;
    const engine::Vector3 at = logo->transform()->localPosition();
    EXPECT_NEAR(at.x, 100 + (first.x - 100) * 2 * t, 1e-3);
    EXPECT_NEAR(at.y, 50 + (first.y - 50) * 2 * t, 1e-3);
    // Brings the time since the start to about 2.5 seconds, past the 2 second swing, so PickTarget
    // has run again.
    engine.TickSeconds(2);
    EXPECT_GT(wiggle->timeStart, start) << "a new swing";
    EXPECT_EQ(wiggle->startPos, engine::Vector3(100, 50, 0)) << "every swing starts from the logo's place";
}

TEST(SplashDecorationsTest, TheIntroRunsItsMaterialsFloatFromStartToEndOverItsDuration) {
    engine::testing::TestEngine engine{0.1};
    engine::Material shared("Intro");
    engine::GameObject* picture = engine::GameObject::Create("Picture");
    picture->SetActive(false);
    // The renderer and its material have to be there before activation, since OnEnable looks for
    // them once.
    picture->AddComponent<engine::MeshRenderer>()->SetMaterial(&shared);
    auto* intro = picture->AddComponent<MYVFX_ShaderIntro>();
    picture->SetActive(true);
    ASSERT_NE(intro->material.get(), nullptr);
    EXPECT_NE(intro->material.get(), &shared) << "its own copy";
    engine.TickSeconds(1);
    const float half = intro->material->GetFloat("_Transp");
    EXPECT_NEAR(half, (engine::Time::time() - intro->currentTime) / 2, 1e-4);
    // Shows that the clock really advanced; with no time passed both sides of the check above
    // would be 0.
    EXPECT_GT(half, 0.3F);
    // About 3 seconds in all, beyond the default duration of 2.
    engine.TickSeconds(2);
    EXPECT_FLOAT_EQ(intro->material->GetFloat("_Transp"), 1) << "held at the end";
    // The value went to the renderer's own material, so other users of the shared one see no
    // change.
    EXPECT_FALSE(shared.HasProperty("_Transp"));
}

}  // namespace
