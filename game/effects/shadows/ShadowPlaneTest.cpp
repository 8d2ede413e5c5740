/*
 * Runs the shadow plane in a test engine, over a box collider, and checks when the quad is kept,
 * where it lies and when it turns anew. Build makes a fresh scene with ground, ship and quad, and
 * Tick then drives the quad's Update. The graphics level has to be set before the first Tick,
 * since the plane makes its decision there. Tests that build more than once destroy the ship and
 * ground between rounds.
 */
#include "game/effects/shadows/ShadowPlane.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"
#include "game/core/tools/HookSwap.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// A layer index; the plane's ShadowLayer takes a mask, so Build shifts it: 1 << 9 is 512.
constexpr int GroundLayer = 9;

// A ship over a wide ground box whose top is at height 0, with its shadow quad below it.
class ShadowPlaneTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    bool hangarAsks = false;
    // The lambda reads hangarAsks at each call, so a test can change the answer by assigning the
    // member.
    core::HookSwap<decltype(ShadowPlane::hangarAsksShadowPlane)> asks{ShadowPlane::hangarAsksShadowPlane,
                                                                      [this] { return hangarAsks; }};
    engine::GameObject* ground = nullptr;
    engine::GameObject* ship = nullptr;
    engine::GameObject* quad = nullptr;

    void Build(const std::string& scene) {
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene(scene));
        ground = engine::GameObject::Create("Ground");
        ground->SetLayer(GroundLayer);
        ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(100, 1, 100));
        // The box is 1 high and centred at -0.5, which puts its top at 0, within reach of the ray
        // from the ship at 0.5.
        ground->transform()->SetPosition(Vector3(0, -0.5F, 0));
        ship = engine::GameObject::Create("Ship");
        ship->transform()->SetPosition(Vector3(0, 0.5F, 0));
        quad = engine::GameObject::Create("ShadowPlane", ship->transform());
        quad->AddComponent<ShadowPlane>()->ShadowLayer = 1 << GroundLayer;
    }
};

TEST_F(ShadowPlaneTest, OnlyTheLowerLevelsAndAHangarThatAsksKeepThePlane) {
    struct Case {
        const char* scene;
        int level;
        bool asks;
        bool kept;
    };
    // Level 3 is the last that keeps the plane by itself and 4 the first that doesn't. The first
    // row shows that the hangar's wish counts for nothing outside a hangar scene.
    const std::vector<Case> cases{
        {"scnb_dr_map_01", 4, true, false},
        {"scnb_dr_map_01", 3, false, true},
        {"scnh_dr_standart", 4, true, true},
        {"scnh_dr_standart", 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " at level " + std::to_string(c.level));
        engine::QualitySettings::SetQualityLevel(c.level);
        hangarAsks = c.asks;
        Build(c.scene);
        t.Tick(2);
        // The quad is the ship's only child, so the count is 1 while it lives and 0 once it is
        // destroyed.
        EXPECT_EQ(ship->transform()->childCount(), c.kept ? 1 : 0);
        // Asked again later, the answer no longer matters: the test is made on the first frame only.
        engine::QualitySettings::SetQualityLevel(c.kept ? 4 : 0);
        // With this and the flipped level, a second decision would reverse each row: kept planes
        // would go at level 4, and level 0 would call for the dropped ones.
        hangarAsks = false;
        t.Tick(2);
        EXPECT_EQ(ship->transform()->childCount(), c.kept ? 1 : 0);
        engine::Object::DestroyImmediate(ship);
        engine::Object::DestroyImmediate(ground);
    }
}

TEST_F(ShadowPlaneTest, ThePlaneSitsOnTheGroundAndLeansWithItOnlyUpToFiveDegrees) {
    engine::QualitySettings::SetQualityLevel(1);
    Build("scnb_dr_map_01");
    ship->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    t.Tick(2);
    // Ground top at 0 plus the default correctHeight of 0.05.
    EXPECT_NEAR(quad->transform()->position().y, 0.05F, 1e-3F);
    EXPECT_NEAR(Quaternion::Angle(quad->transform()->rotation(), Quaternion::Euler(0, 30, 0)), 0.0F, 0.1F)
        << "turned with its ship";

    // 3 degrees is under the limit of 5 against the level ship, so the quad follows.
    ground->transform()->SetRotation(Quaternion::Euler(3, 0, 0));
    t.Tick(2);
    EXPECT_NEAR(Vector3::Angle(quad->transform()->up(), Vector3::up()), 3.0F, 0.1F);
    const Quaternion leaning = quad->transform()->rotation();

    // 20 degrees is over the limit, so the lean saved above must survive.
    ground->transform()->SetRotation(Quaternion::Euler(20, 0, 0));
    ground->transform()->SetPosition(Vector3(0, -1.5F, 0));
    t.Tick(2);
    EXPECT_NEAR(Quaternion::Angle(quad->transform()->rotation(), leaning), 0.0F, 0.1F)
        << "too steep to follow";
    // Along the vertical through its centre the tilted box's top lies about 0.53 above -1.5, near
    // -0.97, so the quad ends near -0.92. Position follows the ground even when rotation doesn't.
    EXPECT_LT(quad->transform()->position().y, -0.5F) << "but on the new ground";
}

// Each case changes one input of the kept turn: the parent's rotation, the ground's normal or the
// quad's own rotation.
TEST_F(ShadowPlaneTest, APlaneThatStoodStillFollowsWhateverMovesNext) {
    struct Case {
        const char* move;
        std::function<void()> make;
        // The world rotation expected after the move. A local turn of 50 under a ship at 30 makes
        // 80 in the world, and the plane must bring it back to 30.
        Quaternion rotation;
    };
    const std::vector<Case> cases{
        {"the ship turns", [this] { ship->transform()->SetRotation(Quaternion::Euler(0, 75, 0)); },
         Quaternion::Euler(0, 75, 0)},
        {"the ground tilts", [this] { ground->transform()->SetRotation(Quaternion::Euler(3, 0, 0)); },
         Quaternion::Euler(3, 0, 0) * Quaternion::Euler(0, 30, 0)},
        {"the plane is turned by another hand",
         [this] { quad->transform()->SetLocalRotation(Quaternion::Euler(0, 50, 0)); },
         Quaternion::Euler(0, 30, 0)},
    };
    engine::QualitySettings::SetQualityLevel(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        Build("scnb_dr_map_01");
        ship->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
        // Several ticks let the quad's own rotation settle, so that the inputs repeat before the
        // move.
        t.Tick(3);
        c.make();
        // One tick must be enough; a stale kept turn would show here.
        t.Tick(1);
        EXPECT_NEAR(Quaternion::Angle(quad->transform()->rotation(), c.rotation), 0.0F, 0.1F);
        engine::Object::DestroyImmediate(ship);
        engine::Object::DestroyImmediate(ground);
    }
}

}  // namespace
