#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// What a keyboard types counts by characters; anything a decoder would read otherwise, or a control, is none.
TEST(Utf8Test, PrintableCharacterCountTakesOnlyWholeTypedText) {
    struct Case {
        std::string text;
        std::optional<std::size_t> characters;
    };
    const Case cases[] = {
        {"", 0},
        {"Pike", 4},
        {"\xD0\x9B\xD0\xB5\xD0\xBD\xD0\xB0", 4},  // Cyrillic
        {"\xE2\x82\xAC 5", 3},                    // the euro sign
        {"\xF0\x9F\x9A\xA2", 1},                  // a ship, past the basic plane
        {"\xC2\xA0", 1},                          // no-break space, just past the C1 controls
        {"\xF4\x8F\xBF\xBF", 1},                  // U+10FFFF
        {"a\nb", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {"\x7F", std::nullopt},
        {"\xC2\x85", std::nullopt},  // a C1 control, the next line
        {"\xC2\x9F", std::nullopt},
        {"\xC0\x80", std::nullopt},  // an overlong NUL
        {"\xC1\xBF", std::nullopt},
        {"\xE0\x80\xAF", std::nullopt},  // an overlong slash
        {"\xF0\x80\x80\xAF", std::nullopt},
        {"\xED\xA0\x80", std::nullopt},      // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt},  // past U+10FFFF
        {"\xF5\x80\x80\x80", std::nullopt},
        {"\xE2\x82", std::nullopt},  // cut short
        {"\x80", std::nullopt},      // a stray continuation
        {"\xE2\x28\xA1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::PrintableCharacterCount(c.text), c.characters) << ::testing::PrintToString(c.text);
}

}  // namespace
