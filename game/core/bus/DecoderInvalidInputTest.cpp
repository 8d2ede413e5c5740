// Inputs from outside that the decoders must refuse without reading past their buffers.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "game/core/bus/ByteStream.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/JsonPrefs.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::LogType;
using engine::testing::LogCapture;

TEST(DecoderInvalidInputTest, ByteReaderRefusesReadsPastTheEnd) {
    Bytes three{1, 2, 3};
    // Start 0 leaves three bytes, one short of the smallest read here; 3 is exactly the end; 4 and
    // 100 lie beyond it, where an unguarded subtraction would wrap to a huge remainder.
    for (std::size_t start : {0u, 3u, 4u, 100u}) {
        core::ByteReader reader(three, start);
        EXPECT_EQ(reader.ReadInt32LE(), std::nullopt) << start;
        EXPECT_EQ(reader.ReadInt32BE(), std::nullopt) << start;
        EXPECT_EQ(reader.ReadInt64LE(), std::nullopt) << start;
        EXPECT_EQ(reader.ReadFloatLE(), std::nullopt) << start;
        EXPECT_EQ(reader.Position(), start);
    }
    core::ByteReader reader(three, 1);
    EXPECT_EQ(reader.ReadBytes(-1), std::nullopt);
    EXPECT_EQ(reader.ReadBytes(3), std::nullopt);
    // The count is compared with what remains and never added to the position, so even the largest
    // value cannot overflow.
    EXPECT_EQ(reader.ReadUtf8(INT64_MAX), std::nullopt);
    EXPECT_EQ(reader.Position(), 1u);
    // Two bytes are exactly what is left after the refusals, which shows that none of them moved
    // the position.
    EXPECT_EQ(reader.ReadBytes(2)->size(), 2u);
    EXPECT_EQ(reader.ReadByte(), std::nullopt);
    EXPECT_EQ(core::ByteReader({}).ReadByte(), std::nullopt);
}

// The index is passed by reference and tells how far decoding got. It stays put when the four
// length bytes cannot be read, and moves past them when the length was read but is negative or
// larger than the body.
TEST(DecoderInvalidInputTest, RoomTextWithBrokenLengthOrBody) {
    struct Case {
        const char* name;
        Bytes bytes;
        int index;
        int indexAfter;
    };
    for (const Case& c :
         {Case{"empty buffer", {}, 0, 0}, Case{"short length", {0, 0, 0}, 0, 0},
          Case{"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, 0, 4},
          Case{"minimum length", {0x80, 0, 0, 0}, 0, 4},
          Case{"body past the end", {0, 0, 0, 5, 'a', 'b'}, 0, 4},
          Case{"huge length", {0x7F, 0xFF, 0xFF, 0xFF, 'a'}, 0, 4},
          Case{"negative index", {0, 0, 0, 0}, -1, -1}, Case{"index past the end", {0, 0, 0, 0}, 9, 9},
          Case{"index at the top", {0, 0, 0, 0}, INT_MAX, INT_MAX}}) {
        // A new capture for each case keeps the count of one error from including earlier cases.
        LogCapture log;
        int index = c.index;
        EXPECT_EQ(CollectionExtensions::StringFromPhotonBytes(c.bytes, index), std::nullopt) << c.name;
        EXPECT_EQ(index, c.indexAfter) << c.name;
        ASSERT_EQ(log.Count(LogType::Error), 1) << c.name;
        // Finding the prefix at position 0 means the message starts with it.
        EXPECT_EQ(log.Lines()[0].message.rfind("Exception: ", 0), 0u) << c.name;
        EXPECT_NE(log.Lines()[0].message.find('\n'), std::string::npos) << c.name;
    }
}

TEST(DecoderInvalidInputTest, UnreadableJsonGivesAnEmptyViewAndOneErrorLine) {
    for (const char* text : {"", "{", "[1,]", "{\"a\":}", "nul", "1 2", "{\"a\" 1}", "[1e400]", "NaN", "'x'",
                             "\"\xFF\"", "\"\\ud800\"", "{\"a\":1,}", "/* c */ {}", "\"\x01\""}) {
        LogCapture log;
        JsonPrefs prefs(text);
        EXPECT_EQ(log.Count(LogType::Error), 1) << text;
        // The caller's fallback comes back, so unreadable text behaves like a missing key.
        EXPECT_EQ(prefs.ValueInt("a", 5), 5) << text;
        EXPECT_TRUE(prefs.ChildKeys().empty()) << text;
        EXPECT_EQ(prefs.ToString(), "null") << text;
    }
}

TEST(DecoderInvalidInputTest, DeeplyNestedJsonIsRefused) {
    // Deep enough to exhaust the stack of an unbounded recursive parser; the brackets match, so
    // depth is the only reason to refuse it.
    std::string deep(100000, '[');
    LogCapture log;
    JsonPrefs prefs(deep + std::string(100000, ']'));
    EXPECT_TRUE(log.Contains(LogType::Error, "nesting deeper than 512 levels"));
    EXPECT_EQ(prefs.ToString(), "null");

    // Exactly 512 levels must still parse, which pins the limit from the accepted side.
    std::string allowed = std::string(512, '[') + std::string(512, ']');
    EXPECT_NE(JsonPrefs(allowed).ToString(), "null");
}

}  // namespace
