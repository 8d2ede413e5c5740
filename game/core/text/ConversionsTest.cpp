/*
 * Checks the conversions at the points where a plain cast or a looser parser would answer
 * differently: ties, range ends, NaN, signs and malformed texts. The tests are mostly tables of
 * input and expected result, with an empty optional for a refusal, and each failure message prints
 * the input. The last test covers the ordinal ignore-case comparison that ParseBool relies on.
 */
#include "game/core/text/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/core/text/OrdinalIgnoreCase.h"

namespace core {
namespace {

TEST(ConversionsTest, ConvertRoundsHalfToEvenWithinRange) {
    struct Case {
        double value;
        std::optional<std::int32_t> expected;
    };
    // The ties at the range ends go opposite ways: 2147483647.5 rounds up to the even 2147483648
    // and is refused, while -2147483648.5 rounds to -2147483648 and fits. 0.49999999999999994 lies
    // just under one half and must not be lifted to 1.
    for (Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{-3.5, -4}, Case{0.49999999999999994, 0},
                   Case{2147483647.4, 2147483647}, Case{2147483647.5, std::nullopt},
                   Case{-2147483648.5, -2147483648}, Case{-2147483649.0, std::nullopt},
                   Case{std::nan(""), std::nullopt}, Case{INFINITY, std::nullopt}}) {
        EXPECT_EQ(ConvertToInt32(c.value), c.expected) << c.value;
    }
    // This literal has no exact double and becomes 2^63, one past the largest int64; -2^63 is
    // exact and accepted.
    EXPECT_EQ(ConvertToInt64(9223372036854775807.0), std::nullopt);
    EXPECT_EQ(ConvertToInt64(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ConvertToUInt64(-0.5), 0u);
    EXPECT_EQ(ConvertToUInt64(-0.6), std::nullopt);
}

TEST(ConversionsTest, RoundingToPlacesTiesToEven) {
    struct Case {
        double value;
        int digits;
        double expected;
    };
    // 0.125 and 0.375 are exact in binary, so scaling by 100 gives the true ties 12.5 and 37.5.
    // The 20 places asked for 7 are clamped to 15, and 1e17 + 0.5 is already 1e17 as a double.
    for (Case c :
         {Case{2.5, 0, 2}, Case{3.5, 0, 4}, Case{0.125, 2, 0.12}, Case{0.375, 2, 0.38}, Case{-1.25, 1, -1.2},
          Case{1.23456, 3, 1.235}, Case{7, 20, 7}, Case{1e17 + 0.5, 2, 1e17}}) {
        EXPECT_DOUBLE_EQ(RoundHalfToEven(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
    }
    // NaN equals nothing, itself included, so it can't be a row of the table.
    EXPECT_TRUE(std::isnan(RoundHalfToEven(std::nan(""), 2)));
}

TEST(ConversionsTest, TruncationSaturatesWhereACastWouldBeUndefined) {
    EXPECT_EQ(TruncateToInt32(-2.9), -2);
    EXPECT_EQ(TruncateToInt32(2.9), 2);
    EXPECT_EQ(TruncateToInt32(1e10), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(TruncateToInt32(-1e10), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(TruncateToInt32(std::nan("")), 0);
    EXPECT_EQ(TruncateToInt64(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ToSingle(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ToSingle(-1e300), -std::numeric_limits<float>::infinity());
    // The literal lies slightly above the largest float but below the halfway point to 2^128, so
    // it rounds down and not to infinity.
    EXPECT_EQ(ToSingle(3.4028235e38), std::numeric_limits<float>::max());
}

TEST(ConversionsTest, ACheckedCastTruncatesInRangeAndRefusesBeyond) {
    struct Case {
        double value;
        std::optional<std::int64_t> expected;
    };
    // The fraction is cut, not rounded: 1700000000.9 keeps 1700000000. The positive end is refused
    // because its literal is 2^63 as a double.
    for (Case c :
         {Case{1700000000.9, 1700000000}, Case{-2.9, -2}, Case{-9223372036854775808.0, INT64_MIN},
          Case{9223372036854775807.0, std::nullopt}, Case{1e300, std::nullopt}, Case{-1e300, std::nullopt},
          Case{std::nan(""), std::nullopt}, Case{INFINITY, std::nullopt}})
        EXPECT_EQ(CastToInt64(c.value), c.expected) << c.value;
}

TEST(ConversionsTest, IntegerTexts) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    // "2147483648" is read as a magnitude and then refused by the int32 range, while the long run
    // of nines already overflows the 64-bit magnitude. "- 1" fails since blanks are trimmed at the
    // ends, not after the sign.
    for (Case c : {Case{"7", 7}, Case{" \t-7\r\n", -7}, Case{"+0012", 12}, Case{"-2147483648", -2147483648},
                   Case{"2147483648", std::nullopt}, Case{"12.0", std::nullopt}, Case{"1,000", std::nullopt},
                   Case{"- 1", std::nullopt}, Case{"", std::nullopt}, Case{"-", std::nullopt},
                   Case{"1e3", std::nullopt}, Case{"99999999999999999999999", std::nullopt}}) {
        EXPECT_EQ(ParseInt32(c.text), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ParseUInt64("-0"), 0u);
    EXPECT_EQ(ParseUInt64("-1"), std::nullopt);
    EXPECT_EQ(ParseUInt64("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
}

TEST(ConversionsTest, NumberTexts) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // Commas count as separators, not as decimal points, so "2,5" is 25. After the point a comma
    // is no longer accepted, which makes "1.5,3" fail.
    for (Case c : {Case{"1.5", 1.5},          Case{" -1.5e3 ", -1500.0},
                   Case{"1,000", 1000.0},     Case{"1,,0", 10.0},
                   Case{"1,", 1.0},           Case{"2,5", 25.0},
                   Case{",5", std::nullopt},  Case{"1.5,3", std::nullopt},
                   Case{".5", 0.5},           Case{"5.", 5.0},
                   Case{".", std::nullopt},   Case{"1e", std::nullopt},
                   Case{"1e+", std::nullopt}, Case{"1E-2", 0.01},
                   Case{"1e-400", 0.0},       Case{"1e400", std::nullopt},
                   Case{"+-1", std::nullopt}, Case{"0x10", std::nullopt},
                   Case{"NaN", std::nullopt}, Case{"", std::nullopt},
                   Case{"1 2", std::nullopt}}) {
        EXPECT_EQ(ParseDouble(c.text), c.expected) << '"' << c.text << '"';
    }
    // 3.4e39 would fit a double, so this shows that the float parser applies the float range.
    EXPECT_EQ(ParseSingle("3.4e39"), std::nullopt);
    EXPECT_EQ(ParseSingle("0.1"), 0.1f);
    // Negative zero compares equal to zero, so the sign has to be read from its bit.
    EXPECT_TRUE(std::signbit(*ParseDouble("-1e-400")));
}

TEST(ConversionsTest, BoolTexts) {
    EXPECT_EQ(ParseBool(" TRUE "), true);
    EXPECT_EQ(ParseBool("fAlSe"), false);
    for (const char* text : {"1", "0", "yes", "", "true1", "t rue"})
        EXPECT_EQ(ParseBool(text), std::nullopt) << text;
}

TEST(ConversionsTest, ShortestRoundTripTexts) {
    struct Case {
        double value;
        const char* expected;
    };
    // The pairs around the layout's limits matter most: 1e14 and 0.0001 are written out, 1e15 and
    // 0.00001 get an exponent. 5e-324 is the smallest positive double and 1.7976931348623157e308
    // the largest.
    for (Case c : {Case{0.1, "0.1"}, Case{1.0 / 3.0, "0.3333333333333333"}, Case{-60.0, "-60"},
                   Case{1e14, "100000000000000"}, Case{1e15, "1E+15"},
                   Case{1.2345678901234568e17, "1.2345678901234568E+17"}, Case{0.0001, "0.0001"},
                   Case{0.00001, "1E-05"}, Case{-0.0, "-0"}, Case{0.0, "0"}, Case{5e-324, "5E-324"},
                   Case{1.7976931348623157e308, "1.7976931348623157E+308"}}) {
        EXPECT_EQ(ToInvariantString(c.value), c.expected);
    }
    EXPECT_EQ(ToInvariantString(0.1f), "0.1");
    // 1e7f has eight integer digits against a limit of seven, so it gets an exponent. 16777216
    // needs eight significant digits, which raises the limit to eight.
    EXPECT_EQ(ToInvariantString(1e7f), "1E+07");
    EXPECT_EQ(ToInvariantString(16777216.0f), "16777216");
    EXPECT_EQ(ToInvariantString(std::numeric_limits<double>::infinity()), "Infinity");
}

TEST(ConversionsTest, OrdinalIgnoreCaseFoldsOnlyAsciiLetters) {
    EXPECT_TRUE(EqualsOrdinalIgnoreCase("Gold", "gOLD"));
    EXPECT_FALSE(EqualsOrdinalIgnoreCase("Gold", "Gol"));
    // The two texts are one accented letter in lower and upper case; bytes outside ASCII are
    // compared as they are.
    EXPECT_FALSE(EqualsOrdinalIgnoreCase("\xC3\xA9", "\xC3\x89"));
    EXPECT_LT(CompareOrdinalIgnoreCase("apple", "BANANA"), 0);
    // The underscore lies between the upper and lower case letters in ASCII, so this order holds
    // when letters are folded to upper case.
    EXPECT_GT(CompareOrdinalIgnoreCase("_", "A"), 0);
    EXPECT_EQ(CompareOrdinalIgnoreCase("ab", "AB"), 0);
    EXPECT_LT(CompareOrdinalIgnoreCase("ab", "abc"), 0);
}

}  // namespace
}  // namespace core
