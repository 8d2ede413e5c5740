/*
 * Checks which names Content::Safe accepts, and that ReadFile gives back a file's exact bytes, or
 * false for a missing file or a refused name.
 */
#include "engine/assets/Content.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/TempContent.h"

namespace engine {
namespace {

TEST(ContentTest, ANameThatWouldLeaveTheContentFolderIsRefused) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"resources/Tuning/Ship.asset.json", true},
        {"a/.../b", true},
        {"a//b/", true},
        {"./a", true},
        {"..a/b..", true},
        {"", false},
        {"..", false},
        {"../a", false},
        {"a/../b", false},
        {"a/..", false},
        {"/etc/passwd", false},
        {"//a", false},
        {R"(a\b)", false},
        {"C:a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Content::Safe(c.name), c.safe) << c.name;
}

TEST(ContentTest, AFileIsReadWholeAndAMissingOrUnsafeOneIsNot) {
    testing::TempContent content;
    std::string big;
    // Past 300000 bytes the file spans several of ReadPath's 65536-byte blocks, and the counting
    // lines would show a lost or repeated one.
    for (int i = 0; big.size() < 300000; ++i)
        big += std::to_string(i) + '\n';
    big.push_back('\0');
    big += "after a zero byte";
    content.Write("resources/big.txt", big);
    content.Write("resources/empty.txt", "");
    std::string read = "left over";
    ASSERT_TRUE(Content::ReadFile("resources/big.txt", read));
    EXPECT_EQ(read, big);
    // `read` still holds the big text here, so an empty result proves the old content is cleared.
    ASSERT_TRUE(Content::ReadFile("resources/empty.txt", read));
    EXPECT_EQ(read, "");
    EXPECT_FALSE(Content::ReadFile("resources/missing.txt", read));
    // The file does exist; the ".." alone refuses it.
    EXPECT_FALSE(Content::ReadFile("resources/../resources/big.txt", read));
}

}  // namespace
}  // namespace engine
