/*
 * Checks the layer name table: lookups both ways, naming free layers, building masks and refusing
 * bad indices. The table is process-wide, so the fixture restores it after each test.
 */
#include <gtest/gtest.h>

#include "engine/object/LayerMask.h"
#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

class LayerMaskTest : public ::testing::Test {
protected:
    void TearDown() override { LayerMask::ResetForTests(); }
};

TEST_F(LayerMaskTest, BuiltinLayersAreNamedAndTheRestEmpty) {
    struct Case {
        int layer;
        const char* name;
    };
    // Layer 31 is in range but unnamed, while -1 and 32 lie just outside; all three read as empty.
    for (Case c : {Case{0, "Default"}, Case{1, "TransparentFX"}, Case{2, "Ignore Raycast"}, Case{3, ""},
                   Case{4, "Water"}, Case{5, "UI"}, Case{31, ""}, Case{-1, ""}, Case{32, ""}}) {
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name) << c.layer;
    }
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    // Matching is case-sensitive.
    EXPECT_EQ(LayerMask::NameToLayer("water"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Ships"), -1);
}

TEST_F(LayerMaskTest, GameNamesFreeLayersAndMasksSkipUnknownNames) {
    LayerMask::SetLayerName(8, "Ships");
    LayerMask::SetLayerName(31, "Shells");
    EXPECT_EQ(LayerMask::NameToLayer("Ships"), 8);
    EXPECT_EQ(LayerMask::LayerToName(31), "Shells");
    // "Nowhere" adds no bit. Bit 31 makes the int negative, so the expected value is built
    // unsigned and cast in the same way.
    EXPECT_EQ(LayerMask::GetMask({"Ships", "Shells", "Water", "Nowhere"}),
              static_cast<int>((1U << 8) | (1U << 31) | (1U << 4)));
    EXPECT_EQ(LayerMask::GetMask({}), 0);
}

TEST_F(LayerMaskTest, BuiltinAndOutOfRangeLayersRefuseNames) {
    testing::LogCapture log;
    LayerMask::SetLayerName(4, "Sea");
    LayerMask::SetLayerName(32, "Beyond");
    LayerMask::SetLayerName(-1, "Before");
    // One error for the builtin layer and one for each index out of range.
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    EXPECT_EQ(LayerMask::NameToLayer("Sea"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Beyond"), -1);
}

}  // namespace
}  // namespace engine
