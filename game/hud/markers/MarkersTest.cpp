#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleTestSupport.h"
#include "game/hud/markers/DroneIndicator.h"
#include "game/hud/markers/EnemyPointers.h"
#include "game/hud/markers/RadarController.h"

namespace {

using engine::GameObject;

GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    return child;
}

TEST(EnemyPointersTest, OnlyTheFiveNearestOutOfViewGetArrowsFadingByTheirOrder) {
    struct Case {
        const char* what;
        std::vector<bool> inView;
        std::vector<std::optional<float>> alphas;
    };
    const Case cases[] = {
        {"seven enemies, the three nearest in view",
         {true, true, true, false, false, false, false},
         {std::nullopt, std::nullopt, std::nullopt, 1.0F, 0.9F, std::nullopt, std::nullopt}},
        {"five out of view", {false, false, false, false, false}, {1.0F, 0.9F, 0.8F, 0.7F, 0.6F}},
        {"the sixth never, even with all nearer in view",
         {true, true, true, true, true, false},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::optional<float>> alphas = EnemyPointers::Choose(c.inView);
        ASSERT_EQ(alphas.size(), c.alphas.size()) << c.what;
        for (size_t i = 0; i < alphas.size(); ++i) {
            EXPECT_EQ(alphas[i].has_value(), c.alphas[i].has_value()) << c.what << " #" << i;
            if (alphas[i] && c.alphas[i]) {
                EXPECT_NEAR(*alphas[i], *c.alphas[i], 1e-5) << c.what << " #" << i;
            }
        }
    }
}

TEST(EnemyPointersTest, ArrowsStandOnTheEllipseAndOneStraightAheadPointsUp) {
    const engine::Vector2 field{300, 200};
    struct Case {
        const char* what;
        engine::Vector3 local;
        engine::Vector2 expected;
    };
    const Case cases[] = {
        {"right", {50, 0, 10}, {300, 0}},
        {"above the forward axis", {0, 20, 500}, {0, 200}},
        {"below it", {0, -5, 500}, {0, -200}},
        {"straight ahead, no side to point to", {0, 0, 500}, {0, 200}},
    };
    for (const Case& c : cases) {
        const engine::Vector2 at = EnemyPointer::PlaceOnField(c.local, field);
        EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y)) << c.what;
        EXPECT_NEAR(at.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3) << c.what;
    }
}

TEST(EnemyPointersTest, TheMainEnemyIsGreyAndLargerUntilItIsNoLongerMain) {
    engine::testing::TestEngine engine;
    GameObject* object = GameObject::Create("Pointer");
    auto* sprite = Child(object, "Arrow")->AddComponent<engine::ui::Sprite>();
    sprite->SetColor({1, 0.3F, 0.25F, 1});
    auto* arrow = object->AddComponent<EnemyPointer>();
    arrow->SetAlpha(0.8F);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.8F);
    arrow->SetIsMain(true);
    EXPECT_EQ(sprite->color(), EnemyPointer::MAIN_ENEMY_COLOR);
    EXPECT_FLOAT_EQ(sprite->transform()->localScale().x, 1.25F);
    arrow->SetAlpha(0.5F);
    EXPECT_FLOAT_EQ(sprite->alpha(), 1) << "the main enemy keeps its look through the selections";
    arrow->SetIsMain(false);
    EXPECT_FLOAT_EQ(sprite->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(sprite->color().r, 1);
}

class RadarTest : public ::testing::Test {
protected:
    RadarController* Make(const char* name) {
        GameObject* root = GameObject::Create(name);
        root->SetActive(false);
        auto* radar = root->AddComponent<RadarController>();
        auto* disc = Child(root, "Disc")->AddComponent<engine::ui::SlicedSprite>();
        disc->SetDimensions({120, 120});
        radar->sprRadarScreen = disc;
        radar->sizeOffset = 10;
        radar->maxVisibleDistance = 500;
        root->SetActive(true);
        return radar;
    }

    engine::testing::TestEngine engine;
    engine::testing::LogCapture log;
};

TEST_F(RadarTest, TheRimStandsForTheVisibleDistanceAndASecondRadarSwitchesItselfOff) {
    RadarController* radar = Make("Radar");
    EXPECT_FLOAT_EQ(RadarController::MaxPointDistance(), 50);
    EXPECT_FLOAT_EQ(RadarController::DisplayRatio(), 0.1F);
    EXPECT_FLOAT_EQ(RadarController::MaxVisibleDistance(), 500);
    RadarController* second = Make("Radar 2");
    EXPECT_TRUE(log.Contains("There is more than one RadarController on the scene. Disabling.")) << log.Text();
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(RadarController::Instance(), radar);
}

// The map's picture comes from the title's "minimap" bundle by the battle scene's name.
class RadarMinimapTest : public RadarTest {
protected:
    void SetUp() override {
        auto bundles = battle::testing::StartBundles(container);
        ASSERT_TRUE(engine.TickUntil([&] { return bundles->IsDone(); }, 10));
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("scnb_dr_map_01"));
    }
    RadarController* MakeWithMap() {
        RadarController* radar = Make("Radar");
        // Apart from the radar, so that it outlives it.
        GameObject* map = GameObject::Create("MinimapPlane");
        map->AddComponent<engine::MeshRenderer>();
        map->SetActive(false);
        radar->minimapObject = map;
        return radar;
    }

    engine::di::Container container;
};

TEST_F(RadarMinimapTest, TheMapPictureArrivesOnTheRadarsOwnMaterial) {
    RadarController* radar = MakeWithMap();
    ASSERT_TRUE(engine.TickUntil([&] { return radar->minimapObject->activeSelf(); }, 30)) << log.Text();
    ASSERT_NE(radar->MinimapMaterial(), nullptr);
    EXPECT_NE(radar->MinimapMaterial()->GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(radar->minimapObject->GetComponent<engine::MeshRenderer>()->material(), radar->MinimapMaterial());
}

TEST_F(RadarMinimapTest, ARadarGoneBeforeItsMapPictureArrivesIsNotTouched) {
    RadarController* radar = MakeWithMap();
    GameObject* map = radar->minimapObject.get();
    engine.Tick();
    engine::Object::Destroy(radar->gameObject());
    engine.Tick(30);
    EXPECT_EQ(RadarController::Instance(), nullptr);
    EXPECT_EQ(map->GetComponent<engine::MeshRenderer>()->material(), nullptr)
        << "the radar's material went with it";
}

TEST(DroneIndicatorTest, AFarDroneHasASmallerMarkerButNeverBelowItsLeast) {
    EXPECT_FLOAT_EQ(Drone::DroneIndicator::ScaleFor(0, 0.5F), 1);
    EXPECT_FLOAT_EQ(Drone::DroneIndicator::ScaleFor(45, 0.5F), 0.75F);
    EXPECT_FLOAT_EQ(Drone::DroneIndicator::ScaleFor(170, 0.5F), 0.5F);
}

}  // namespace
