/*
 * Checks the name comparisons and mask tests of Layer against the project's real layer table. The
 * fixture loads that table before each test and resets LayerMask after it, so no test depends on
 * another's table. The tests go through the names in one shared array and use "Lava" as the name
 * the table lacks.
 */
#include "game/data/Layer.h"

#include <gtest/gtest.h>

#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/testing/TestEngine.h"

namespace {

using Halvo::Constants::Layer;

// A layer constant added to Layer is tested only once it is listed here too.
constexpr const char* kGameLayers[] = {
    Layer::DEFAULT,        Layer::PLAYER,    Layer::FRIEND,         Layer::ENEMY,       Layer::BONUS,
    Layer::TERRAIN,        Layer::WATER,     Layer::PARALLEL_WORLD, Layer::TANK_BUMPER, Layer::OUT_OF_MAP,
    Layer::IGNORE_RAYCAST, Layer::CRIT_ZONE, Layer::IGNORE_SHOOT,   Layer::TRAP};

// The title's own table, as the client loads it.
class LayerTest : public ::testing::Test {
protected:
    // A failure is recorded but does not stop the test, since the fatal ASSERT macros cannot be
    // used in a constructor.
    LayerTest() { EXPECT_TRUE(engine::ProjectLayers::Load()); }
    ~LayerTest() override { engine::LayerMask::ResetForTests(); }
};

TEST_F(LayerTest, EveryLayerTheGameNamesIsInTheProjectsTableOnceAndMatchesOnlyItself) {
    for (const char* name : kGameLayers) {
        const int layer = engine::LayerMask::NameToLayer(name);
        // This must stop the test, because a layer of -1 would make the shifts below undefined.
        ASSERT_GE(layer, 0) << name;
        // Comparing with each name also exposes two names that share one number. The string_view
        // compares the text, not the pointers.
        for (const char* other : kGameLayers)
            EXPECT_EQ(Layer::IsEqual(layer, other), std::string_view(name) == other) << name << " " << other;
        EXPECT_TRUE(Layer::IsLayerInMask(static_cast<int32_t>(1U << layer), name)) << name;
        // The mask holds all bits but this layer's, so a test of the wrong bit would return true.
        EXPECT_FALSE(Layer::IsLayerInMask(static_cast<int32_t>(~(1U << layer)), name)) << name;
    }
}

TEST_F(LayerTest, AnUnknownNameEqualsNoRealLayerAndTestsBit31) {
    for (int layer = 0; layer < engine::LayerMask::LayerCount; ++layer)
        EXPECT_FALSE(Layer::IsEqual(layer, "Lava")) << layer;
    EXPECT_TRUE(Layer::IsLayerInMask(static_cast<int32_t>(1U << 31), "Lava"));
    // 0x7FFFFFFF has bits 0 to 30 set and only bit 31 clear.
    EXPECT_FALSE(Layer::IsLayerInMask(0x7FFFFFFF, "Lava"));
}

TEST_F(LayerTest, MasksOfAllOnesHoldEveryNameAndTheEmptyMaskNone) {
    for (const char* name : kGameLayers) {
        EXPECT_TRUE(Layer::IsLayerInMask(-1, name)) << name;
        EXPECT_FALSE(Layer::IsLayerInMask(0, name)) << name;
    }
}

TEST_F(LayerTest, AnObjectIsOnTheLayerItsNumberNames) {
    engine::testing::TestEngine engine;
    engine::GameObject* ship = engine::GameObject::Create("Ship");
    ship->SetLayer(engine::LayerMask::NameToLayer(Layer::ENEMY));
    EXPECT_TRUE(Layer::IsEqual(*ship, Layer::ENEMY));
    EXPECT_FALSE(Layer::IsEqual(*ship, Layer::FRIEND));
    EXPECT_FALSE(Layer::IsEqual(*ship, "Lava"));
}

}  // namespace
