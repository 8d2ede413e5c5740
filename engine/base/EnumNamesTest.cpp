/*
 * Tries the enum name lookup on an enumeration with a shared value, a negative value and values
 * that its table lacks.
 */
#include "engine/base/EnumNames.h"

#include <gtest/gtest.h>

namespace weather {

enum class Sky : short { Clear = 0, Cloudy = 3, Overcast = 3, Storm = -2 };

constexpr auto EnumNameTable(Sky) {
    using enum Sky;
    return std::to_array<engine::EnumEntry<Sky>>({
        {Clear, "Clear"},
        {Cloudy, "Cloudy"},
        {Overcast, "Overcast"},
        {Storm, "Storm"},
    });
}

}  // namespace weather

namespace engine {
namespace {

using weather::Sky;

// Evaluated by the compiler, so these also prove that both lookups work in constant expressions.
static_assert(FindEnumName(Sky::Storm) == "Storm");
static_assert(EnumParse<Sky>("Clear") == Sky::Clear);

TEST(EnumNamesTest, SharedValuePrintsTheFirstNameAndParsesFromEither) {
    // Cloudy and Overcast are both 3, and the search stops at the first entry with that value.
    EXPECT_EQ(EnumName(Sky::Overcast), "Cloudy");
    EXPECT_EQ(EnumParse<Sky>("Overcast"), Sky::Cloudy);
    EXPECT_EQ(EnumParse<Sky>("Cloudy"), Sky::Cloudy);
}

TEST(EnumNamesTest, ValueWithoutANamePrintsItsNumber) {
    EXPECT_EQ(EnumName(static_cast<Sky>(7)), "7");
    EXPECT_EQ(EnumName(static_cast<Sky>(-5)), "-5");
}

TEST(EnumNamesTest, ParsingIsExact) {
    // The number that EnumName prints for an unnamed value does not parse back.
    for (const char* text : {"clear", "Clear ", "", "3", "Storms"}) {
        EXPECT_EQ(EnumParse<Sky>(text), std::nullopt) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace engine
