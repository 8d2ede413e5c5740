/*
 * Checks that StepTuning gives what the followed collection holds now, from its own arrays or its
 * fallback's, and that a missing value reads as zero with a logged error. The fixture puts one
 * float and one range in a hull, another float in the base it falls back on, and follows the hull
 * before each test. After a change that adds, moves or replaces items the tests call Follow again
 * before they read.
 */
#include "game/battle/vehicles/ship/ShipTuning.h"

#include <gtest/gtest.h>

#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace {

using Floats = VariablesCollectionFloatEnum;
using Ranges = VariablesCollectionRangeEnum;

class StepTuningTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    VariablesCollectionData hull{"Hull"};
    VariablesCollectionData base{"Base"};
    ship_tuning::StepTuning tuned;

    void SetUp() override {
        hull.floatsArray = {{Floats::StepAccelY, 0.5F}};
        hull.rangesArray = {{Ranges::CountGear, Halvo::Range::Range(-1, 3)}};
        base.floatsArray = {{Floats::StepAccelX, 2}};
        hull.SetVariablesCollectionData(&base);
        tuned.Follow(&hull);
    }
};

TEST_F(StepTuningTest, ValuesReadAsTheCollectionHoldsThemAfterEveryKindOfChange) {
    EXPECT_EQ(tuned.StepAccelY(), 0.5F);
    EXPECT_EQ(tuned.StepAccelX(), 2) << "from the fallback";
    EXPECT_EQ(tuned.CountGear().max, 3);
    hull.floatsArray[0].floatValue = 0.75F;
    EXPECT_EQ(tuned.StepAccelY(), 0.75F) << "changed in place, read without following again";
    hull.floatsArray = {{Floats::StepAccelX, 4}, {Floats::StepAccelY, 1}};
    tuned.Follow(&hull);
    EXPECT_EQ(tuned.StepAccelY(), 1) << "the array given again";
    EXPECT_EQ(tuned.StepAccelX(), 4) << "the collection's own value comes before its fallback's";
    // Two items replace two, so the array can keep its storage and Follow may see no change;
    // comparing the kept item's key is then what sends a read back to the search.
    hull.floatsArray = {{Floats::StepAccelY, 3}, {Floats::StepAccelX, 5}};
    tuned.Follow(&hull);
    EXPECT_EQ(tuned.StepAccelY(), 3) << "the same place given other keys";
    EXPECT_EQ(tuned.StepAccelX(), 5);
    VariablesCollectionData other{"Other"};
    other.floatsArray = {{Floats::StepAccelY, 9}};
    tuned.Follow(&other);
    EXPECT_EQ(tuned.StepAccelY(), 9) << "another collection";
    EXPECT_EQ(log.Errors(), 0);
    tuned.Follow(nullptr);
    EXPECT_EQ(tuned.StepAccelY(), 0) << "no collection reads as nothing";
    EXPECT_EQ(log.Errors(), 0) << "without a word";
}

TEST_F(StepTuningTest, AValueTheCollectionLacksReadsAsNothingWithItsErrorAtEachRead) {
    EXPECT_EQ(tuned.MaxTiltAngleZ(), 0);
    EXPECT_EQ(tuned.MaxTiltAngleX().max, 0);
    EXPECT_EQ(tuned.MaxTiltAngleZ(), 0);
    // Two reads of MaxTiltAngleZ and one of MaxTiltAngleX: a miss is not remembered.
    EXPECT_EQ(log.Errors(), 3);
    EXPECT_TRUE(log.Contains("MaxTiltAngleZ"));
    hull.floatsArray.push_back({Floats::MaxTiltAngleZ, 6});
    tuned.Follow(&hull);
    EXPECT_EQ(tuned.MaxTiltAngleZ(), 6) << "found once it is there";
}

}  // namespace
