#include "game/core/text/Excerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

TEST(ExcerptTest, LongTextsAreCutAtTheLimitOutsideAUtf8SequenceWithTheirLength) {
    const std::string cyrillic = "\xD0\x94";  // two bytes
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"short", "{\"status\":1}", "{\"status\":1}"},
        {"exactly the limit", std::string(maxQuotedBytes, 'a'), std::string(maxQuotedBytes, 'a')},
        {"one byte more", std::string(maxQuotedBytes + 1, 'a'),
         std::string(maxQuotedBytes, 'a') + "... (2049 bytes in all)"},
        {"a sequence across the cut", std::string(maxQuotedBytes - 1, 'a') + cyrillic + "tail",
         std::string(maxQuotedBytes - 1, 'a') + "... (2053 bytes in all)"},
        {"a longer one across the cut", std::string(maxQuotedBytes - 2, 'a') + euro + euro,
         std::string(maxQuotedBytes - 2, 'a') + "... (2052 bytes in all)"},
        {"a sequence that ends at the cut", std::string(maxQuotedBytes - 2, 'a') + cyrillic + "b",
         std::string(maxQuotedBytes - 2, 'a') + cyrillic + "... (2049 bytes in all)"},
        {"stray continuation bytes", std::string(maxQuotedBytes + 8, '\x80'),
         std::string(maxQuotedBytes, '\x80') + "... (2056 bytes in all)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Excerpt(c.text), c.expected) << c.name;
    EXPECT_EQ(Excerpt(std::string(16 << 20, 'x')).size(), maxQuotedBytes + 27) << "a 16 MiB reply";
}

}  // namespace
}  // namespace core
