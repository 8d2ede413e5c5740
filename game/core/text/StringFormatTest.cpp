#include "game/core/text/StringFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/testing/LogCapture.h"

namespace palette {

enum class Hue : int { Red = 1, Green = 2 };

constexpr auto EnumNameTable(Hue) {
    using enum Hue;
    return std::to_array<engine::EnumEntry<Hue>>({{Red, "Red"}, {Green, "Green"}});
}

}  // namespace palette

namespace core {
namespace {

using engine::LogType;
using engine::testing::LogCapture;

struct Case {
    std::string expected;
    std::string actual;
};

TEST(StringFormatTest, ItemsEscapesAndAlignment) {
    for (Case c :
         {Case{"3 of 5", Format("{0} of {1}", 3, 5)}, Case{"5 5 3", Format("{1} {1} {0}", 3, 5)},
          Case{"{7}", Format("{{{0}}}", 7)}, Case{"}{", Format("}}{{")},
          Case{"[   ab]", Format("[{0,5}]", "ab")}, Case{"[ab   ]", Format("[{0,-5}]", "ab")},
          Case{"[  07]", Format("[{0,4:D2}]", 7)}, Case{"[x]", Format("[{0 }]", "x")},
          Case{"True False", Format("{0} {1}", true, false)}, Case{"c", Format("{0}", 'c')},
          Case{"Green 2 7", Format("{0} {0:D} {1}", palette::Hue::Green, static_cast<palette::Hue>(7))},
          Case{"", Format("{0}", static_cast<const char*>(nullptr))}}) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(StringFormatTest, IntegerStandardFormats) {
    for (Case c :
         {Case{"07", Format("{0:D2}", 7)}, Case{"-07", Format("{0:D2}", -7)},
          Case{"123", Format("{0:D2}", 123)}, Case{"1,234,567", Format("{0:N0}", 1234567)},
          Case{"-1,234.00", Format("{0:N}", -1234)}, Case{"5.00", Format("{0:F2}", 5)},
          Case{"0A", Format("{0:X2}", 10)}, Case{"ff", Format("{0:x}", 255)},
          Case{"FFFFFFFF", Format("{0:X}", -1)}, Case{"FF", Format("{0:X}", std::int8_t{-1})},
          Case{"FFFFFFFFFFFFFFFF", Format("{0:X}", std::int64_t{-1})},
          Case{"-9223372036854775808", Format("{0}", std::numeric_limits<std::int64_t>::min())},
          Case{"18446744073709551615", Format("{0:D}", std::numeric_limits<std::uint64_t>::max())},
          Case{"1.23E+04", Format("{0:G3}", 12345)}, Case{"200", Format("{0}", std::uint8_t{200})}}) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(StringFormatTest, FloatingStandardFormatsRoundTheExactValueHalfAwayFromZero) {
    for (Case c :
         {Case{"0.1", Format("{0}", 0.1)}, Case{"0.1", Format("{0}", 0.1f)},
          Case{"1E+20", Format("{0}", 1e20)}, Case{"2.67", Format("{0:F2}", 2.675)},
          Case{"0.13", Format("{0:F2}", 0.125)}, Case{"1", Format("{0:F0}", 0.5)},
          Case{"3", Format("{0:F0}", 2.5)}, Case{"-3", Format("{0:F0}", -2.5)},
          Case{"-0.0", Format("{0:F1}", -0.04)}, Case{"1,234.57", Format("{0:N}", 1234.567)},
          Case{"1,000,000", Format("{0:N0}", 999999.5)}, Case{"0.3333333", Format("{0:F7}", 1.0f / 3.0f)},
          Case{"123456789.123457", Format("{0:G15}", 123456789.123456789)},
          Case{"0.30000000000000004", Format("{0:R}", 0.1 + 0.2)},
          Case{"NaN", Format("{0:F2}", std::nan(""))},
          Case{"-Infinity", Format("{0}", -std::numeric_limits<double>::infinity())}}) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(StringFormatTest, CustomPatterns) {
    for (Case c : {Case{"07", Format("{0:00}", 7)}, Case{"123", Format("{0:00}", 123)},
                   Case{"3", Format("{0:0}", 2.5)}, Case{"1.3", Format("{0:0.#}", 1.25)},
                   Case{"1", Format("{0:0.#}", 1.0)}, Case{"2.68", Format("{0:0.00}", 2.675)},
                   Case{"5.00", Format("{0:0.00}", 5)}, Case{"-1.50", Format("{0:0.00}", -1.5)},
                   Case{"0.00", Format("{0:0.00}", -0.001)}, Case{"1,234,567", Format("{0:#,##0}", 1234567)},
                   Case{"", Format("{0:#}", 0)}, Case{".50", Format("{0:#.00}", 0.5)},
                   Case{"12.50", Format("{0:.00}", 12.5)}, Case{"1235", Format("{0:0,}", 1234567)},
                   Case{"x7 s", Format("{0:'x'0 s}", 7)}, Case{"#7", Format("{0:\\#0}", 7)}}) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(StringFormatTest, MalformedFormatsLogAndComeBackUnchanged) {
    struct Bad {
        const char* format;
        const char* reason;
    };
    for (Bad bad :
         {Bad{"{1} of {0}", "Index (zero based)"}, Bad{"{0", "not in a correct format"},
          Bad{"a } b", "not in a correct format"}, Bad{"{a}", "not in a correct format"},
          Bad{"{ 0}", "not in a correct format"}, Bad{"{0:D2}", "Format specifier was invalid"},
          Bad{"{0:0;0}", "Format specifier was invalid"}, Bad{"{0,-}", "not in a correct format"},
          Bad{"{0,99999999}", "not in a correct format"}, Bad{"{0:F100}", "Format specifier was invalid"},
          Bad{"{0:E2}", "Format specifier was invalid"}}) {
        LogCapture log;
        EXPECT_EQ(Format(bad.format, 1.5), bad.format);
        EXPECT_EQ(log.Count(LogType::Error), 1) << bad.format;
        EXPECT_TRUE(log.Contains(LogType::Error, bad.reason)) << bad.format << ": " << log.Text();
    }
}

}  // namespace
}  // namespace core
