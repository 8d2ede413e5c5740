#include "game/core/text/Characters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CharactersTest, CutsOnWholeCharacters) {
    struct Case {
        std::string text;
        std::size_t count;
        std::string expected;
    };
    const Case cases[] = {
        {"abcdefghijklmnopqrst", 14, "abcdefghijklmn"},
        {"short", 14, "short"},
        {"", 14, ""},
        // Two-byte letters: 14 of them are 28 bytes, a byte cut would split the last one.
        {"\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98\xD0\x99\xD0\x9A\xD0\x9B"
         "\xD0\x9C\xD0\x9D\xD0\x9E\xD0\x9F",
         14,
         "\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98\xD0\x99\xD0\x9A\xD0\x9B"
         "\xD0\x9C\xD0\x9D"},
        // A four-byte character at the cut stays whole or goes whole.
        {"abc\xF0\x9F\x98\x80z", 4, "abc\xF0\x9F\x98\x80"},
        {"abc\xF0\x9F\x98\x80z", 3, "abc"},
        {"abc", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::FirstCharacters(c.text, c.count), c.expected) << c.text << " / " << c.count;
}

}  // namespace
