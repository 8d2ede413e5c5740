/*
 * Checks that a valid layer table names free layers while a builtin one keeps its name, and that a
 * missing or malformed table names nothing. Each test writes or omits the document in temporary
 * content, then looks at the names in LayerMask and at the captured log.
 */
#include "engine/assets/ProjectLayers.h"

#include <gtest/gtest.h>

#include "engine/object/LayerMask.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"

namespace engine {
namespace {

// Layer names outlive a test because LayerMask keeps them statically, so they are reset after each
// one.
class ProjectLayersTest : public ::testing::Test {
protected:
    void TearDown() override { LayerMask::ResetForTests(); }
};

TEST_F(ProjectLayersTest, TheContentsTableNamesFreeLayersAndLeavesBuiltinOnesAlone) {
    testing::TempContent content;
    content.Write(ProjectLayers::DOCUMENT, R"({"layers": [{"index": 8, "name": "Player"},
        {"index": 31, "name": "Trap"}, {"index": 4, "name": "Sea"}]})");
    testing::LogCapture log;
    EXPECT_TRUE(ProjectLayers::Load());
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Trap"), 31);
    // Layer 4 is builtin: the refused "Sea" costs one error line, yet Load still returns true.
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(ProjectLayersTest, AMissingOrMalformedTableNamesNothing) {
    testing::TempContent content;
    testing::LogCapture log;
    EXPECT_FALSE(ProjectLayers::Load());
    EXPECT_TRUE(log.Contains(LogType::Error, "project/layers.json is missing"));
    // Each text breaks a different rule. The last three put a valid "Friend" before the bad index,
    // to show that earlier entries are not applied either; 4294967304 is 2^32 + 8 and would pass
    // as layer 8 if cut to 32 bits.
    for (const char* text :
         {"", "[]", R"({"layers": {}})", R"({"layers": [{"index": 8}]})",
          R"({"layers": [{"name": "Player"}]})", R"({"layers": [{"index": "8", "name": "Player"}]})",
          R"({"layers": [{"index": 8, "name": 3}]})",
          R"({"layers": [{"index": 9, "name": "Friend"}, {"index": 32, "name": "Player"}]})",
          R"({"layers": [{"index": 9, "name": "Friend"}, {"index": -1, "name": "Player"}]})",
          R"({"layers": [{"index": 9, "name": "Friend"}, {"index": 4294967304, "name": "Player"}]})"}) {
        // Without clearing, the error of the previous text would satisfy the check below.
        log.Clear();
        EXPECT_FALSE(ProjectLayers::LoadFromText(text)) << text;
        EXPECT_TRUE(log.Contains(LogType::Error, "is malformed")) << text;
        EXPECT_EQ(LayerMask::NameToLayer("Friend"), -1) << text;
        EXPECT_EQ(LayerMask::NameToLayer("Player"), -1) << text;
    }
}

}  // namespace
}  // namespace engine
