/*
 * Checks that two objects instantiated from one JSON template each get their own obstacle holding
 * the template's values, switched-off state included, so that a change to one copy does not reach
 * the other.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Document.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

TEST(NavMeshObstacleTest, ADocumentGivesEachCopyTheShapeAndCarvingOfItsTemplate) {
    testing::TestEngine t;
    testing::TempContent content;
    content.Write("resources/Boat.json", R"({"name": "Boat", "components": [{"type": "NavMeshObstacle",
        "enabled": false, "fields": {"shape": 0, "center": [0, 1, 2], "size": [4, 3, 20], "carving": true}}]})");
    Template* boat = Resources::Load<Template>("Boat");
    ASSERT_NE(boat, nullptr);
    NavMeshObstacle* first = Instantiate(boat)->GetComponent<NavMeshObstacle>();
    NavMeshObstacle* second = Instantiate(boat)->GetComponent<NavMeshObstacle>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both copies exist before the first is changed. Storage shared between them, or a value
    // written back to the template, would show up in the second as a size of (1, 1, 1) or as an
    // enabled switch.
    first->SetSize(Vector3(1, 1, 1));
    first->SetEnabled(true);

    EXPECT_EQ(second->shape(), NavMeshObstacleShape::Capsule);
    EXPECT_EQ(second->center(), Vector3(0, 1, 2));
    EXPECT_EQ(second->size(), Vector3(4, 3, 20));
    EXPECT_TRUE(second->carving());
    EXPECT_FALSE(second->enabled());
}

}  // namespace
}  // namespace engine
