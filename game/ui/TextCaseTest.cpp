/*
 * Runs a table of texts in several scripts through the three case mappings, then feeds them
 * malformed UTF-8.
 */
#include <gtest/gtest.h>

#include "game/ui/TextCase.h"

namespace {

// The sharp s has no single upper case letter here and stays, and both small sigmas become Σ,
// while Σ always lowers to σ, even at a word's end.
TEST(TextCase, MapsTheLettersOfTheInterfaceLanguages) {
    const struct {
        const char* text;
        const char* upper;
        const char* lower;
        const char* first;
    } cases[] = {
        {"fLEET", "FLEET", "fleet", "Fleet"},
        {"бОЛЬШОЙ флот ё", "БОЛЬШОЙ ФЛОТ Ё", "большой флот ё", "Большой флот ё"},
        {"àÉ çÑ ß ÿ", "ÀÉ ÇÑ ß Ÿ", "àé çñ ß ÿ", "Àé çñ ß ÿ"},
        {"łŁ źŹ", "ŁŁ ŹŹ", "łł źź", "Łł źź"},
        {"tàu chiến ạẠ", "TÀU CHIẾN ẠẠ", "tàu chiến ạạ", "Tàu chiến ạạ"},
        {"σωςΣ", "ΣΩΣΣ", "σωςσ", "Σωςσ"},
        {"戦艦 7×8÷", "戦艦 7×8÷", "戦艦 7×8÷", "戦艦 7×8÷"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextCase::ToUpper(c.text), c.upper) << c.text;
        EXPECT_EQ(TextCase::ToLower(c.text), c.lower) << c.text;
        EXPECT_EQ(TextCase::FirstUpperRestLower(c.text), c.first) << c.text;
    }
}

TEST(TextCase, BrokenUtf8PassesUnchanged) {
    // D0 opens a two-byte sequence that FF cannot continue, and 80 is a stray continuation byte;
    // the letters around them are still mapped.
    const std::string broken = "a\xD0\xFF\x80z";
    EXPECT_EQ(TextCase::ToUpper(broken), "A\xD0\xFF\x80Z");
    EXPECT_EQ(TextCase::ToLower("\xE4\xB8"), "\xE4\xB8");
}

}  // namespace
