/*
 * Checks the reader and writer against exact byte patterns, then against each other by reading
 * back what was written. The other tests cover the edges: bool values other than 1, writes that do
 * not fit, and malformed UTF-8.
 */
#include "game/core/bus/ByteStream.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace core {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteStreamTest, ByteOrdersOfEveryWidth) {
    // The terms follow the order of the writes below, so the buffer ends up exactly full and a
    // wrong width shows in Remaining.
    Bytes buffer(2 + 2 + 4 + 4 + 8 + 8 + 4 + 4 + 1 + 1);
    ByteWriter writer(buffer);
    ASSERT_TRUE(writer.WriteInt16LE(0x0102));
    ASSERT_TRUE(writer.WriteInt16BE(0x0102));
    ASSERT_TRUE(writer.WriteInt32LE(0x01020304));
    ASSERT_TRUE(writer.WriteInt32BE(0x01020304));
    ASSERT_TRUE(writer.WriteInt64LE(0x0102030405060708));
    // A negative value shows that the sign fills the upper bytes: seven FF, then FE.
    ASSERT_TRUE(writer.WriteInt64BE(-2));
    ASSERT_TRUE(writer.WriteFloatLE(1.0f));
    ASSERT_TRUE(writer.WriteFloatBE(-2.5f));
    ASSERT_TRUE(writer.WriteBool(true));
    ASSERT_TRUE(writer.WriteByte(0xAB));
    EXPECT_EQ(writer.Remaining(), 0u);
    EXPECT_EQ(buffer, (Bytes{0x02, 0x01, 0x01, 0x02, 0x04, 0x03, 0x02, 0x01, 0x01, 0x02, 0x03, 0x04, 0x08,
                             0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFE, 0x00, 0x00, 0x80, 0x3F, 0xC0, 0x20, 0x00, 0x00, 0x01, 0xAB}));

    ByteReader reader(buffer);
    EXPECT_EQ(reader.ReadInt16LE(), 0x0102);
    EXPECT_EQ(reader.ReadInt16BE(), 0x0102);
    EXPECT_EQ(reader.ReadInt32LE(), 0x01020304);
    EXPECT_EQ(reader.ReadInt32BE(), 0x01020304);
    EXPECT_EQ(reader.ReadInt64LE(), 0x0102030405060708);
    EXPECT_EQ(reader.ReadInt64BE(), -2);
    EXPECT_EQ(reader.ReadFloatLE(), 1.0f);
    EXPECT_EQ(reader.ReadFloatBE(), -2.5f);
    EXPECT_EQ(reader.ReadBool(), true);
    EXPECT_EQ(reader.ReadByte(), 0xAB);
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(ByteStreamTest, AnyNonZeroByteReadsAsTrue) {
    Bytes buffer{0x00, 0x02, 0xFF};
    ByteReader reader(buffer);
    EXPECT_EQ(reader.ReadBool(), false);
    EXPECT_EQ(reader.ReadBool(), true);
    EXPECT_EQ(reader.ReadBool(), true);
}

TEST(ByteStreamTest, WritesThatDoNotFitLeaveTheBufferAlone) {
    Bytes buffer(3, 0xEE);
    // Starting at 1 leaves two bytes of room, so four-byte and three-byte writes must fail while
    // "ab" just fits.
    ByteWriter writer(buffer, 1);
    EXPECT_FALSE(writer.WriteInt32LE(1));
    EXPECT_FALSE(writer.WriteUtf8("abc"));
    EXPECT_EQ(buffer, Bytes(3, 0xEE));
    EXPECT_EQ(writer.Position(), 1u);
    EXPECT_TRUE(writer.WriteUtf8("ab"));
    EXPECT_FALSE(writer.WriteByte(0));
    EXPECT_EQ(buffer, (Bytes{0xEE, 'a', 'b'}));
    // A position past the end counts as no room rather than wrapping around; a write of zero bytes
    // still succeeds.
    ByteWriter beyond(buffer, 10);
    EXPECT_FALSE(beyond.WriteByte(0));
    EXPECT_TRUE(beyond.WriteBytes({}));
}

TEST(ByteStreamTest, Utf8TextKeepsValidSequencesAndReplacesEachMalformedOne) {
    struct Case {
        Bytes bytes;
        std::string expected;
    };
    const std::string bad = "\xEF\xBF\xBD";
    // The number of replacements is the point. ED A0 80 gives three, because A0 is above the limit
    // of 9F after ED and neither remaining byte can start a sequence. The cut-off E2 82 gives one,
    // because its second byte was valid and belongs to the same sequence.
    for (const Case& c :
         {Case{{'a', 0xC3, 0xA9}, "a\xC3\xA9"}, Case{{0xF0, 0x9F, 0x98, 0x80}, "\xF0\x9F\x98\x80"},
          Case{{0xFF, 'a'}, bad + "a"}, Case{{0xC3}, bad}, Case{{0xE2, 0x82, 'x'}, bad + "x"},
          Case{{0xC0, 0xAF}, bad + bad}, Case{{0xED, 0xA0, 0x80}, bad + bad + bad},
          Case{{0xF4, 0x90, 0x80, 0x80}, bad + bad + bad + bad}, Case{{0x80}, bad},
          Case{{0xE2, 0x82}, bad}}) {
        ByteReader reader(c.bytes);
        EXPECT_EQ(reader.ReadUtf8(static_cast<std::int64_t>(c.bytes.size())), c.expected);
    }
}

}  // namespace
}  // namespace core
