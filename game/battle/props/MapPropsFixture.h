/*
 * Builds a test scene from a battle map's JSON document, cut down to the roots the props need, and
 * puts a kinematic box into it. A derived test passes the frame length and the box's name and tag
 * to the constructor; SetUp then loads, filters, builds and ticks once. After that the test finds
 * props by path, moves the box onto them with SailTo and reads the effect from the components or
 * the captured log.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace battle::testing {

// The props of a battle map (the parameter, 1 to 6) with the sea and the effect pool, and a ship-sized box
// (named and tagged as the test asks) that the test sails into them from 900 m off.
class MapPropsFixture : public ::testing::TestWithParam<int> {
protected:
    MapPropsFixture(double frameSeconds, std::string hullName, std::string hullTag = {})
        : t(frameSeconds), hullName_(std::move(hullName)), hullTag_(std::move(hullTag)) {}

    void SetUp() override {
        using Json = nlohmann::ordered_json;
        ASSERT_TRUE(engine::ProjectLayers::Load());
        // The zero is fixed text, so parameter 3 gives scnb_dr_map_03 and only one-digit maps fit.
        const std::string map = "scnb_dr_map_0" + std::to_string(GetParam());
        std::ifstream file(std::filesystem::path(engine::Content::Root()) / "bundles" / "Android" /
                           "deepreign" / map / (map + ".scene.json"));
        // With exceptions off, a file that is absent or malformed gives a discarded value, which
        // has no "objects" and fails the next assertion instead of throwing.
        const Json document = Json::parse(file, nullptr, false);
        ASSERT_TRUE(document.contains("objects"));
        Json kept = Json::array();
        for (const Json& object : document["objects"]) {
            const std::string name = object.value("name", "");
            if (name == "Props" || name == "EffectPool" || name.starts_with("Level_"))
                kept.push_back(object);
        }
        // One root each for the props, the effect pool and the level makes three; a map that lacks
        // one stops here.
        ASSERT_EQ(kept.size(), 3U);
        engine::Scene* scene = engine::SceneManager::CreateScene(map + "_props");
        build = engine::DocumentBuilder::BeginScene(map, Json{{"objects", kept}}.dump(), scene);
        ASSERT_NE(build, nullptr);
        engine::DocumentBuilder::Finish(*build);
        // Into the props' physics world.
        engine::SceneManager::SetActiveScene(scene);

        engine::GameObject* box = engine::GameObject::Create(hullName_);
        if (!hullTag_.empty())
            box->SetTag(hullTag_);
        // Placed before it gets its collider, so the box never touches a prop at the origin.
        box->transform()->SetPosition(FAR_OFF);
        box->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(4, 2.4F, 4.5F));
        box->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        hull = box->transform();
        // Runs the props' Start methods, whose log lines tests read straight after SetUp.
        t.Tick();
    }

    // The path is relative to the Props root; without such a root the result is null.
    engine::Transform* Prop(const std::string& path) const {
        for (engine::GameObject* root : engine::DocumentBuilder::Roots(*build))
            if (root->name() == "Props")
                return root->transform()->Find(path);
        return nullptr;
    }
    // The hull moves onto the prop's place and stays `seconds` there.
    void SailTo(const engine::Transform& prop, double seconds) {
        hull->SetPosition(engine::Vector3(prop.position().x, 2, prop.position().z));
        t.TickSeconds(seconds);
    }

    static constexpr engine::Vector3 FAR_OFF{0, 2, 900};

    // Declared before the log and the build, so it is destroyed after them.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    std::unique_ptr<engine::DocumentBuild> build;
    engine::Transform* hull = nullptr;

private:
    std::string hullName_;
    std::string hullTag_;
};

}  // namespace battle::testing
