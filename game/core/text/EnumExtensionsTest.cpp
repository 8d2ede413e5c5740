/*
 * Checks name splitting, flag tests and text parsing against two local enums: one whose names
 * cover the word boundaries, and a one-byte set of flags whose narrow range makes out-of-range
 * numbers easy to write. Each name table sits in the namespace of its enum, where
 * argument-dependent lookup can find it.
 */
#include "game/core/text/EnumExtensions.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace analytics {

// TutorialStep and tutorialStep differ only in letter case, so a parse that ignores case could not
// tell them apart; the tests below parse Step from numbers only.
enum class Step : int {
    TutorialStep,
    VIPStatus,
    Level10,
    Step2Done,
    Battle_End,
    tutorialStep,
    _Hidden,
    X,
    A1B
};

constexpr auto EnumNameTable(Step) {
    using enum Step;
    return std::to_array<engine::EnumEntry<Step>>({{TutorialStep, "TutorialStep"},
                                                   {VIPStatus, "VIPStatus"},
                                                   {Level10, "Level10"},
                                                   {Step2Done, "Step2Done"},
                                                   {Battle_End, "Battle_End"},
                                                   {tutorialStep, "tutorialStep"},
                                                   {_Hidden, "_Hidden"},
                                                   {X, "X"},
                                                   {A1B, "A1B"}});
}

// Each flag is a separate bit, and the fixed underlying type makes unnamed sums such as 3 and 5
// valid values.
enum class Title : std::uint8_t { None = 0, Ships = 1, Tanks = 2, Planes = 4 };

constexpr auto EnumNameTable(Title) {
    using enum Title;
    return std::to_array<engine::EnumEntry<Title>>(
        {{None, "None"}, {Ships, "Ships"}, {Tanks, "Tanks"}, {Planes, "Planes"}});
}

}  // namespace analytics

namespace {

using analytics::Step;
using analytics::Title;

TEST(EnumExtensionsTest, FriendlyAndAbbreviatedNames) {
    struct Case {
        Step step;
        const char* friendly;
        const char* abbreviation;
    };
    for (Case c :
         {Case{Step::TutorialStep, "Tutorial Step", "TS"}, Case{Step::VIPStatus, "VIP Status", "VIPS"},
          Case{Step::Level10, "Level 10", "L"}, Case{Step::Step2Done, "Step 2 Done", "SD"},
          Case{Step::Battle_End, "Battle _ End", "BE"}, Case{Step::tutorialStep, "tutorial Step", "tS"},
          Case{Step::_Hidden, "_ Hidden", "_H"}, Case{Step::X, "X", "X"}, Case{Step::A1B, "A 1 B", "AB"}}) {
        EXPECT_EQ(EnumExtensions::ToFriendlyString(c.step), c.friendly);
        EXPECT_EQ(EnumExtensions::ToAbbreviationString(c.step), c.abbreviation);
    }
    // A value without a table entry is named by its number, and a run of digits has no word
    // boundary, so it comes through unsplit.
    EXPECT_EQ(EnumExtensions::ToFriendlyString(static_cast<Step>(42)), "42");
}

TEST(EnumExtensionsTest, IsGameTestsForASharedBit) {
    // 3 is Ships and Tanks together, so it shares bit 2 with Tanks and nothing with Planes, which
    // is 4.
    auto both = static_cast<Title>(3);
    EXPECT_TRUE(EnumExtensions::IsGame(both, Title::Tanks));
    EXPECT_FALSE(EnumExtensions::IsGame(both, Title::Planes));
    // Equal values are not enough: None has no bits to share, even with itself.
    EXPECT_FALSE(EnumExtensions::IsGame(Title::None, Title::None));
}

TEST(EnumExtensionsTest, EnumerationTextRules) {
    struct Case {
        const char* text;
        bool ignoreCase;
        std::optional<Title> expected;
    };
    // Spaces around names are ignored and names joined by commas combine, so Ships and Planes give
    // 1 | 4 = 5. A number needs no matching name but must fit the underlying type, which rules out
    // -1 and 256 for one byte. A trailing comma, blank text or a missing comma fails the whole
    // parse.
    for (Case c :
         {Case{"Tanks", false, Title::Tanks}, Case{"tanks", false, std::nullopt},
          Case{"tanks", true, Title::Tanks}, Case{" Ships , Planes ", false, static_cast<Title>(5)},
          Case{"7", false, static_cast<Title>(7)}, Case{"+2", false, Title::Tanks},
          Case{"-1", false, std::nullopt}, Case{"256", false, std::nullopt},
          Case{"Ships,", false, std::nullopt}, Case{"", false, std::nullopt}, Case{"  ", false, std::nullopt},
          Case{"2x", false, std::nullopt}, Case{"Ships Tanks", false, std::nullopt}}) {
        EXPECT_EQ(core::ParseEnumText<Title>(c.text, c.ignoreCase), c.expected) << '"' << c.text << '"';
    }
    // Step is signed, so a negative number parses here although it fails for Title; 2147483648 is
    // one more than a 32-bit int holds.
    EXPECT_EQ(core::ParseEnumText<Step>("-5", false), static_cast<Step>(-5));
    EXPECT_EQ(core::ParseEnumText<Step>("2147483648", false), std::nullopt);
}

TEST(EnumExtensionsTest, ToEnumParsesAnyValuesTextOrThrows) {
    EXPECT_EQ(EnumExtensions::ToEnum<Title>("planes"), Title::Planes);
    // Values are turned into text before parsing, so the integer 2 is read as the number of Tanks,
    // while 1.5 below is neither a name nor a whole number and throws.
    EXPECT_EQ(EnumExtensions::ToEnum<Title>(2), Title::Tanks);
    EXPECT_EQ(EnumExtensions::ToEnum<Title>(std::string("Ships,Tanks")), static_cast<Title>(3));
    EXPECT_THROW(EnumExtensions::ToEnum<Title>("Boats"), std::invalid_argument);
    EXPECT_THROW(EnumExtensions::ToEnum<Title>(1.5), std::invalid_argument);
}

}  // namespace
