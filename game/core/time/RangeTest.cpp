/*
 * Checks the float interval's arithmetic and bounds, then the inclusive range and layer mask
 * helpers, and last how a ParamDict treats repeated and missing keys. Tests that draw random
 * values first seed the shared generator in MiscTools, so their draws don't depend on which tests
 * ran before.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <string>

#include "game/core/tools/Extensions.h"
#include "game/core/tools/MiscTools.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/time/Range.h"

namespace {

using Halvo::Range::Range;

TEST(HalvoRangeTest, DefaultIsTheWholeFiniteFloatRange) {
    Range whole;
    EXPECT_EQ(whole.Min(), -3.4028235E+38F);
    EXPECT_EQ(whole.Max(), 3.4028235E+38F);
    MiscTools::random->Seed(7);
    for (int i = 0; i < 100; ++i) {
        // A difference of the default bounds would overflow to infinity, so this fails if Random
        // goes back to scaling max - min.
        float value = whole.Random();
        EXPECT_TRUE(std::isfinite(value) && whole.IsInRange(value)) << value;
    }
}

TEST(HalvoRangeTest, LerpsClampOnlyWherePromised) {
    Range r(2.0F, 6.0F);
    EXPECT_EQ(r.Lerp(1.5F), 6.0F);
    EXPECT_EQ(r.Lerp(-1.0F), 2.0F);
    EXPECT_EQ(r.Lerp(0.25F), 3.0F);
    // Counts down from max: 6 + (2 - 6) * 0.25 = 5, where Lerp gives 3 for the same t.
    EXPECT_EQ(r.InversLerp(0.25F), 5.0F);
    EXPECT_EQ(r.InversLerp(2.0F), 2.0F);
    EXPECT_EQ(r.ByPercent(1.5F), 8.0F);
    EXPECT_EQ(r.Diff(), 4.0F);
    EXPECT_EQ(r.Clamp(7.0F), 6.0F);
    EXPECT_EQ(r.Clamp(1.0F), 2.0F);
}

TEST(HalvoRangeTest, ValueQueries) {
    Range r(-5.5F, 2.9F);
    EXPECT_EQ(r.GetBySignNumber(0.0F, 7.0F), 7.0F);
    EXPECT_EQ(r.GetBySignNumber(0.1F, 7.0F), 2.9F);
    EXPECT_EQ(r.GetBySignNumber(-0.1F, 7.0F), -5.5F);
    Range abs = r.Abs();
    EXPECT_EQ(abs.Min(), 5.5F) << "not reordered";
    EXPECT_EQ(abs.Max(), 2.9F);
    // Rounding down would give -6 for -5.5; cutting toward zero gives -5.
    EXPECT_EQ(r.GetIntMinMAx(), std::make_pair(-5, 2));
    EXPECT_EQ(Range(1.0F, 2.5F).ToString(), "[1;2.5]");
    float lo = 0, hi = 0;
    r.Deconstruct(lo, hi);
    EXPECT_EQ(lo, -5.5F);
    EXPECT_EQ(hi, 2.9F);
    EXPECT_FALSE(r.IsInRange(std::nanf("")));
}

TEST(HalvoRangeTest, ArithmeticGoesBoundByBound) {
    Range a(1.0F, 8.0F);
    Range b(2.0F, 4.0F);
    EXPECT_EQ((a + b).ToString(), "[3;12]");
    // Min pairs with min: 1 - 2 and 8 - 4. Interval subtraction would give [-3;6] instead.
    EXPECT_EQ((a - b).ToString(), "[-1;4]");
    EXPECT_EQ((a * b).ToString(), "[2;32]");
    EXPECT_EQ((a / b).ToString(), "[0.5;2]");
    Range copy(a);
    EXPECT_EQ(copy.ToString(), "[1;8]");
}

TEST(HalvoRangeTest, RandomStaysWithinBothEnds) {
    MiscTools::random->Seed(3);
    Range r(-1.0F, 1.0F);
    for (int i = 0; i < 1000; ++i) {
        float value = r.Random();
        ASSERT_TRUE(r.IsInRange(value)) << value;
    }
    // With equal bounds the two weights must add up to exactly 1, whatever is drawn.
    EXPECT_EQ(Range(4.0F, 4.0F).Random(), 4.0F);
}

TEST(ExtensionsTest, RangeTestsIncludeBothEnds) {
    EXPECT_TRUE(Extensions::IsInRange(1.0F, 1.0F, 2.0F));
    EXPECT_TRUE(Extensions::IsInRange(2.0F, 1.0F, 2.0F));
    EXPECT_FALSE(Extensions::IsInRange(std::nanf(""), -1.0F, 1.0F));
    EXPECT_TRUE(Extensions::IsInRange(5, 5, 5));
    EXPECT_FALSE(Extensions::IsInRange(6, 1, 5));
}

TEST(ExtensionsTest, LayerNumbersCountModulo32) {
    // 33 modulo 32 is 1, so bit 1 is tested.
    EXPECT_TRUE(Extensions::IsLayerInMask(33, 0b10));
    EXPECT_FALSE(Extensions::IsLayerInMask(33, 0b01));
    // The lowest int has just bit 31 set, and -1 wraps to layer 31 as well.
    EXPECT_TRUE(Extensions::IsLayerInMask(31, std::numeric_limits<int>::min()));
    EXPECT_TRUE(Extensions::IsLayerInMask(-1, std::numeric_limits<int>::min()));
}

TEST(ParamDictTest, AddKeepsAnExistingValueUnlessOverridden) {
    ParamDict dict;
    dict.Add("tab", 1).Add("tab", 2).Add("page", std::string("bank"));
    EXPECT_EQ(std::any_cast<int>(dict.GetValue("tab")), 1);
    dict.Add("tab", 3, true);
    EXPECT_EQ(std::any_cast<int>(dict.GetValue("tab")), 3);
    EXPECT_EQ(std::any_cast<std::string>(dict.GetValue("page")), "bank");
    // A missing key yields an empty any rather than an error.
    EXPECT_FALSE(dict.GetValue("missing").has_value());
}

}  // namespace
