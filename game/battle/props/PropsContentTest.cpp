/*
 * Sails a ship-sized box through the gate, the lighthouse and the buoy of each battle map and
 * checks that each reacts. The fixture has already built the scene and ticked once, so the test
 * starts with the lines logged during set-up. The stops share one scene and one log, so their
 * order matters: the buoy rises only after the box has gone elsewhere, and the error count at the
 * end covers the whole run.
 */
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
#include "game/battle/props/MapPropsFixture.h"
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
class PropsContentTest : public battle::testing::MapPropsFixture {
protected:
    // The first argument is the box's name, which the gate's log line repeats; the second is the
    // tag that triggers compare.
    PropsContentTest() : MapPropsFixture(0.02, "CritZone", "CritZone") {}

    // Hides the base version, so stops in this file last 3 s each.
    void SailTo(const engine::Transform& prop) { MapPropsFixture::SailTo(prop, 3); }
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
    // The count covers the run so far, so the gate and the lighthouse must have left no effect
    // under this parent.
    EXPECT_EQ(EffectPoolDispatcher::GetEffectsParent()->childCount(), 1);
    // Any place away from the buoy would do; the gate is a known one.
    SailTo(*gateObject);
    EXPECT_FALSE(descending->isHidden) << "it rises once the ship is gone";

    engine::Transform* underground = Prop("Underground");
    ASSERT_NE(underground, nullptr);
    const engine::Bounds below = underground->gameObject()->GetComponent<engine::Collider>()->bounds();
    EXPECT_LT(below.max().y, -10) << "well below the sea and what floats on it";
    // Extents are half sizes, so the volume is at least 1100 across in x and z.
    EXPECT_GE(below.extents().x, 550);
    EXPECT_GE(below.extents().z, 550);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// The end of the range is excluded, which gives maps 1 to 6.
INSTANTIATE_TEST_SUITE_P(Maps, PropsContentTest, ::testing::Range(1, 7));

}  // namespace
