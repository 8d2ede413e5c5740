#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/props/DescendingObject.h"
#include "game/battle/props/GateControl.h"
#include "game/battle/props/TriggerByTag.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::Vector3;

// The props of every battle map, with the sea and the effect pool, and a box tagged as a ship's crit zone
// that the test sails from prop to prop.
class PropsContentTest : public ::testing::TestWithParam<int> {
protected:
    engine::testing::TestEngine t{0.02};
    engine::testing::LogCapture log;
    std::unique_ptr<engine::DocumentBuild> build;
    engine::Transform* ship = nullptr;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        const std::string map = "scnb_dr_map_0" + std::to_string(GetParam());
        std::ifstream file(std::filesystem::path(engine::Content::Root()) / "bundles" / "Android" /
                           "deepreign" / map / (map + ".scene.json"));
        const Json document = Json::parse(file, nullptr, false);
        ASSERT_TRUE(document.contains("objects"));
        Json kept = Json::array();
        for (const Json& object : document["objects"]) {
            const std::string name = object.value("name", "");
            if (name == "Props" || name == "EffectPool" || name.starts_with("Level_"))
                kept.push_back(object);
        }
        ASSERT_EQ(kept.size(), 3U);
        engine::Scene* scene = engine::SceneManager::CreateScene(map + "_props");
        build = engine::DocumentBuilder::BeginScene(map, Json{{"objects", kept}}.dump(), scene);
        ASSERT_NE(build, nullptr);
        engine::DocumentBuilder::Finish(*build);
        // Into the props' physics world.
        engine::SceneManager::SetActiveScene(scene);

        engine::GameObject* hull = engine::GameObject::Create("CritZone");
        hull->SetTag("CritZone");
        hull->transform()->SetPosition(Vector3(0, 2, 900));
        hull->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4, 2.4F, 4.5F));
        hull->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        ship = hull->transform();
        t.Tick();
    }

    engine::Transform* Prop(const std::string& path) const {
        for (engine::GameObject* root : engine::DocumentBuilder::Roots(*build))
            if (root->name() == "Props")
                return root->transform()->Find(path);
        return nullptr;
    }
    void SailTo(const engine::Transform& prop) {
        ship->SetPosition(Vector3(prop.position().x, 2, prop.position().z));
        t.TickSeconds(3);
    }
};

TEST_P(PropsContentTest, EveryPropIsSetUpAndAnswersAShipThatSailsIntoIt) {
    EXPECT_TRUE(log.Contains("[GateControl] Gate HarbourGate is set up")) << log.Text();
    EXPECT_TRUE(log.Contains("[TankUnderground] Underground guards the map from below."));
    EXPECT_TRUE(log.Contains("[MovingObject] Gull sets off"));

    engine::Transform* gateObject = Prop("HarbourGate");
    ASSERT_NE(gateObject, nullptr);
    auto* gate = gateObject->gameObject()->GetComponent<GateControl>();
    ASSERT_TRUE(gate && gate->leftDoor && gate->rightDoor);
    SailTo(*gateObject);
    EXPECT_TRUE(gate->open) << "the sphere around the gate is ship-sized";
    EXPECT_TRUE(log.Contains("[GateControl] CritZone opens gate HarbourGate."));

    engine::Transform* lighthouse = Prop("Lighthouse");
    ASSERT_NE(lighthouse, nullptr);
    SailTo(*lighthouse);
    ASSERT_NE(Prop("Lighthouse/Beam"), nullptr);
    EXPECT_TRUE(Prop("Lighthouse/Beam")->gameObject()->activeSelf()) << "a ship's crit zone counts";

    engine::Transform* buoy = Prop("MarkerBuoy");
    ASSERT_NE(buoy, nullptr);
    auto* descending = Prop("MarkerBuoy/Sensor")->gameObject()->GetComponent<DescendingObject>();
    ASSERT_TRUE(descending && descending->particleEffectPrefab) << "the splash template is found";
    SailTo(*buoy);
    EXPECT_TRUE(descending->isHidden);
    EXPECT_EQ(EffectPoolDispatcher::GetEffectsParent()->childCount(), 1);
    SailTo(*gateObject);
    EXPECT_FALSE(descending->isHidden) << "it rises once the ship is gone";

    engine::Transform* underground = Prop("Underground");
    ASSERT_NE(underground, nullptr);
    const engine::Bounds below = underground->gameObject()->GetComponent<engine::Collider>()->bounds();
    EXPECT_LT(below.max().y, -10) << "well below the sea and what floats on it";
    EXPECT_GE(below.extents().x, 550);
    EXPECT_GE(below.extents().z, 550);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Maps, PropsContentTest, ::testing::Range(1, 7));

}  // namespace
