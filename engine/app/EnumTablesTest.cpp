/*
 * Checks that the enum name tables of this module map names and values both ways, using one typed
 * test for six enums, and that the language numbers have no unnamed gaps.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/app/SystemInfo.h"

namespace engine {
namespace {

template <class E>
class EnumTablesTest : public ::testing::Test {};

using PlatformEnums = ::testing::Types<RuntimePlatform, NetworkReachability, SystemLanguage,
                                       ScreenOrientation, DeviceType, GraphicsDeviceType>;
TYPED_TEST_SUITE(EnumTablesTest, PlatformEnums);

TYPED_TEST(EnumTablesTest, EveryNameIsUniqueAndParsesBackToItsValue) {
    std::set<std::string_view> names;
    for (const auto& entry : EnumNameTable(TypeParam{})) {
        // The second member of insert's result is false when the name was already in the set.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(EnumName(entry.value), entry.name);
        EXPECT_EQ(EnumParse<TypeParam>(entry.name), entry.value) << entry.name;
    }
}

TEST(SystemLanguageTest, EveryValueUpToUnknownHasAName) {
    // The typed test walks the table, so it cannot notice an enumerator without an entry. This
    // loop walks the numbers 0 to 42 instead, which relies on Unknown staying the highest.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        EXPECT_FALSE(FindEnumName(static_cast<SystemLanguage>(i)).empty()) << i;
    }
    EXPECT_EQ(EnumName(SystemLanguage::Hungarian), "Hungarian");
    EXPECT_EQ(static_cast<int>(SystemLanguage::Hungarian), 18);
}

}  // namespace
}  // namespace engine
