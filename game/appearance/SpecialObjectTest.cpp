/*
 * Takes one document through parsing, lookup, activation and the choice of parent, with a log
 * capture that shows when odd enum numbers are reported. The offer flag is changed in GameData
 * between calls on the same object.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/appearance/SpecialObject.h"
#include "game/data/GameData.h"

namespace {

TEST(SpecialObjectTest, AnOfferObjectIsOnOnlyWhileTheServersFlagIsTrueAndOddValuesAreLogged) {
    // The flags are shared static state, and the first check needs "isNewYear" to be absent.
    GameData::ResetForTests();
    engine::testing::LogCapture log;
    std::optional<SpecialObjectsSettings> settings =
        SpecialObjectsSettings::FromDocument(R"({"type": "SpecialObjectsSettings",
        "objectsToVehicles": [{"vehicleId": 17, "specialObjects": [
            {"bundleName": "Lantern", "parentType": 1, "activationType": 1, "activationKey": "isNewYear"},
            {"bundleName": "Mast", "parentType": 7, "activationType": 0},
            {"bundleName": "Odd", "activationType": 9}]},
          {"vehicleId": 17, "specialObjects": []}]})");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->GetObjectsByVehicleIdOrDefault(3), nullptr);
    // Points into settings, as does lantern below, so settings must stay unchanged to the end of
    // the test.
    const std::vector<SpecialObject>* objects = settings->GetObjectsByVehicleIdOrDefault(17);
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(objects->size(), 3u) << "the first pair of the vehicle";
    const SpecialObject& lantern = (*objects)[0];
    EXPECT_FALSE(lantern.IsEnabled()) << "a key the options lack";
    GameData::offerCheckboxes->insert_or_assign("isNewYear", false);
    EXPECT_FALSE(lantern.IsEnabled());
    GameData::offerCheckboxes->insert_or_assign("isNewYear", true);
    EXPECT_TRUE(lantern.IsEnabled());
    EXPECT_TRUE((*objects)[1].IsEnabled());
    // Parent type 7 has been parsed by now but not logged, since only GetParent looks at it.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_FALSE((*objects)[2].IsEnabled());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unknown activation type '9'! Disabling 'Odd'."));

    // The transforms are plain stand-alone objects, because GetParent just picks one of its three
    // arguments.
    engine::testing::TestEngine engine;
    engine::Transform* root = engine::GameObject::Create("Ship")->transform();
    engine::Transform* body = engine::GameObject::Create("Body")->transform();
    engine::Transform* turret = engine::GameObject::Create("Turret")->transform();
    EXPECT_EQ(lantern.GetParent(root, body, turret), body);
    EXPECT_EQ((*objects)[1].GetParent(root, body, turret), root);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unknown parent type '7'! Root chosen."));
    // Drops the flag set above, so that later tests do not meet it.
    GameData::ResetForTests();
}

}  // namespace
