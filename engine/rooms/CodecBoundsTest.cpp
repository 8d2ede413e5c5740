/*
 * Feeds hand-built packets to the codec and the room wire format to check where decoding stops,
 * and checks that table hashing spreads keys and agrees with equality. Small builders write the
 * encoding byte by byte, so a test can declare sizes that an encoder might never produce. Each
 * bound is tried from both sides: one step over has to fail with a telling error, and the largest
 * permitted input has to decode. The wire tests repeat this for whole requests and replies, whose
 * limits are tighter than the codec's defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/rooms/Codec.h"
#include "engine/rooms/KeyFloodTestSupport.h"
#include "engine/rooms/Value.h"
#include "engine/rooms/Wire.h"

namespace engine::rooms {
namespace {

using testing_support::CollidingTable;
using testing_support::UnkeyedBucketCount;

constexpr std::uint8_t Type(Value::Type type) {
    return static_cast<std::uint8_t>(type);
}

// Writes the highest byte first, the order in which the decoder reads counts and lengths: 4097
// becomes 0, 0, 16, 1.
void Put32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Gives a container tag, a four-byte count and then one tag byte for each null, so `count`
// elements cost only count + 5 bytes. That makes it a cheap way to reach the limit on values.
Bytes Nulls(Value::Type container, std::size_t count) {
    Bytes bytes{Type(container)};
    Put32(bytes, static_cast<std::uint32_t>(count));
    bytes.insert(bytes.end(), count, Type(Value::Type::Null));
    return bytes;
}

// Keys are the decimal numbers from "0" up, so no two are equal and the table really has `count`
// entries. A key is written as length and characters with no type tag, unlike the keys of an
// object table; entry 12 is 0, 0, 0, 2, '1', '2' and the null tag.
Bytes StringKeys(std::size_t count) {
    Bytes bytes{Type(Value::Type::StringTable)};
    Put32(bytes, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        std::string key = std::to_string(i);
        Put32(bytes, static_cast<std::uint32_t>(key.size()));
        bytes.insert(bytes.end(), key.begin(), key.end());
        bytes.push_back(Type(Value::Type::Null));
    }
    return bytes;
}

TEST(CodecBounds, AMegabyteOfKeysSharingABucketOfAnUnkeyedIndexIsRefusedOrReadInLinearTime) {
    // At ten bytes an entry plus a five-byte header this is 1,000,005 bytes, which still has to
    // fit one packet for the case to be one that can arrive.
    Bytes flood = CollidingTable(100'000);
    ASSERT_LE(flood.size(), Wire::MaxPacket);

    // With the default limits the declared count alone is over the bound of 4096, and the error
    // has to quote both numbers.
    DecodeResult refused = Codec::Decode(flood, TypeRegistry());
    EXPECT_FALSE(refused.Ok());
    EXPECT_NE(refused.error.find("table of 100000 entries, more than 4096"), std::string::npos)
        << refused.error;

    // Past the bound too, the keys spread over the index: an unkeyed one takes minutes here.
    DecodeResult read =
        Codec::Decode(flood, TypeRegistry(), {.maxValues = 300'000, .maxTableEntries = 100'000});
    // The raised limits leave room for the table itself plus 100,000 keys and 100,000 nulls,
    // 200,001 values in all. The size check then shows that no colliding key was dropped or
    // merged.
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.value->Get<ObjectTable>()->Size(), 100'000u);
}

TEST(CodecBounds, KeysChosenToShareABucketOfAnUnkeyedIndexSpreadOverTheKeyedOne) {
    constexpr std::size_t Keys = 4096;
    // The same bucket count that a standard multimap reaches for this many keys. Hashes are
    // reduced by it below, so the test measures spread over the index size the keys were chosen
    // against.
    const std::uint64_t unkeyed = UnkeyedBucketCount(Keys);
    struct Family {
        const char* name;
        Value (*key)(std::uint64_t i);
    };
    // Each family varies only in bits that a weak hash tends to lose in the modulo. The shifts
    // stay in range: the largest int is 4096 << 16, which is 2^28, and the doubles are whole
    // numbers up to 2^32, held exactly.
    const Family families[] = {
        {"ints, multiples of 2^16",
         [](std::uint64_t i) { return Value(static_cast<std::int32_t>(i << 16)); }},
        {"longs, multiples of 2^32",
         [](std::uint64_t i) { return Value(static_cast<std::int64_t>(i << 32)); }},
        {"doubles alike in their low bits",
         [](std::uint64_t i) { return Value(static_cast<double>(i << 20)); }},
        {"arrays of such ints",
         [](std::uint64_t i) { return Value(Array{static_cast<std::int32_t>(i << 16)}); }},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        // A set keeps each bucket once, so its size is the number of distinct buckets hit. Keys
        // that collided would leave it near 1, while the test asks for more than 2048 of 4096
        // keys.
        std::set<std::size_t> buckets;
        for (std::uint64_t i = 1; i <= Keys; ++i)
            buckets.insert(ObjectTable::HashKey(family.key(i)) % unkeyed);
        // Random hashes fill about 63% of as many buckets as keys.
        EXPECT_GT(buckets.size(), Keys / 2);
    }
    // String tables hash their keys through a function of their own, so they are measured apart.
    // These keys repeat one letter and differ only in length, from 0 to 4095.
    std::set<std::size_t> strings;
    for (std::size_t i = 0; i < Keys; ++i)
        strings.insert(StringTable::HashKey(std::string(i, 'k')) % unkeyed);
    EXPECT_GT(strings.size(), Keys / 2);
}

TEST(CodecBounds, ValuesAndTableEntriesAreBoundedPerDecode) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    // One entry whose key is a custom value: its tag, type code 65, a four-byte length of zero,
    // and then the null that is the entry's value.
    Bytes customKey{Type(Value::Type::ObjectTable), 0, 0, 0, 1, Type(Value::Type::Custom), 65, 0, 0, 0, 0, 0};
    // The same custom value one level down, inside a one-element array used as the key. A check of
    // the key's outermost tag alone would let this through.
    Bytes customInKey{Type(Value::Type::ObjectTable),
                      0,
                      0,
                      0,
                      1,
                      Type(Value::Type::Array),
                      0,
                      0,
                      0,
                      1,
                      Type(Value::Type::Custom),
                      65,
                      0,
                      0,
                      0,
                      0,
                      0};
    // Each input is one step past its limit. The array counts as a value itself, so 65536 nulls
    // make 65537 values.
    const Case refused[] = {
        {"an array of one value too many", Nulls(Value::Type::Array, 1 << 16), "more than 65536 values"},
        {"a string table of one entry too many", StringKeys(4097), "table of 4097 entries, more than 4096"},
        {"an object table of one entry too many", CollidingTable(4097), "table of 4097 entries"},
        {"a custom object as a key", customKey, "a table key holds a custom object"},
        {"a custom object inside a key", customInKey, "a table key holds a custom object"},
    };
    // Type 65 is registered with a reader that accepts any bytes, so the custom keys can't fail
    // merely for being of an unknown type. The refusal has to come from their place in a key.
    TypeRegistry types;
    types.Register<int>(
        65, [](const int&) { return Bytes{}; },
        [](std::span<const std::uint8_t>) { return std::optional<int>(1); });
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        DecodeResult result = Codec::Decode(c.bytes, types);
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
    // The largest inputs that pass: 65535 nulls and their array make exactly 65536 values, and
    // both tables hold exactly 4096 entries.
    for (const Bytes& within :
         {Nulls(Value::Type::Array, (1 << 16) - 1), StringKeys(4096), CollidingTable(4096)}) {
        DecodeResult result = Codec::Decode(within, types);
        EXPECT_TRUE(result.Ok()) << result.error;
    }
    // Limits passed by the caller replace the defaults but don't lift the ban on custom keys; the
    // bounds here are wide enough for this one-entry table.
    EXPECT_TRUE(
        Codec::Decode(customKey, types, {.maxValues = 8, .maxTableEntries = 1}).error.find("custom") !=
        std::string::npos);
    // Three entries cost 1 + 3 * 2 = 7 values, being the table, its keys and its nulls. A limit of
    // 6 therefore fails and 7 passes, with the entry limit met exactly.
    EXPECT_FALSE(Codec::Decode(CollidingTable(3), types, {.maxValues = 6, .maxTableEntries = 8}).Ok())
        << "keys count as values";
    EXPECT_TRUE(Codec::Decode(CollidingTable(3), types, {.maxValues = 7, .maxTableEntries = 3}).Ok());
    // Here it is the entry limit that is passed, three entries against two.
    EXPECT_FALSE(Codec::Decode(StringKeys(3), types, {.maxValues = 4, .maxTableEntries = 2}).Ok());
}

// A hashed index finds a key only if equal values have equal hashes. The pairs are those where
// equal values differ in their bits or order: signed zeros, NaNs with other payloads or sign, and
// tables filled in another order, also when nested in an array.
TEST(ValueHash, EqualValuesHashAlike) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ObjectTable objects{{Value(1), "one"}, {Value(Array{2, "two"}), 2.0}};
    ObjectTable reordered{{Value(Array{2, "two"}), 2.0}, {Value(1), "one"}};
    const std::pair<Value, Value> equal[] = {
        {Value(0.0f), Value(-0.0f)},
        {Value(0.0), Value(-0.0)},
        {Value(nan), Value(-std::nan("7"))},
        {Value(std::numeric_limits<float>::quiet_NaN()), Value(std::nanf("3"))},
        {Value("text"), Value(std::string("text"))},
        {Value(StringTable{{"a", 1}, {"b", Array{}}}), Value(StringTable{{"b", Array{}}, {"a", 1}})},
        {Value(objects), Value(reordered)},
        {Value(Array{Value(objects), ByteArray{1, 2}}), Value(Array{Value(reordered), ByteArray{1, 2}})},
    };
    for (const auto& [a, b] : equal) {
        // Equality is asserted first, since comparing the hashes says nothing if the two values
        // aren't equal to begin with.
        ASSERT_EQ(a, b);
        EXPECT_EQ(a.Hash(), b.Hash());
    }
    // The hash also has to take in the order of array items and the type: int 1 and long 1 differ,
    // as do a string and a byte array of the same characters.
    EXPECT_NE(Value(Array{1, 2}).Hash(), Value(Array{2, 1}).Hash());
    EXPECT_NE(Value(1).Hash(), Value(std::int64_t{1}).Hash());
    EXPECT_NE(Value("ab").Hash(), Value(ByteArray{'a', 'b'}).Hash());
}

// Removing the 50 even keys punches holes throughout the table. What is left must iterate as 1, 3,
// 5 and so on in the order of insertion, and a lookup must lead to that key's own value, such as
// 70 for key 7.
TEST(ValueHash, RemovedKeysLeaveTheOthersFindableInTheirOrder) {
    ObjectTable table;
    for (int i = 0; i < 100; ++i)
        table.Set(Value(i), Value(i * 10));
    for (int i = 0; i < 100; i += 2)
        ASSERT_TRUE(table.Remove(Value(i)));
    ASSERT_EQ(table.Size(), 50u);
    int expected = 1;
    for (const auto& [key, value] : table) {
        EXPECT_EQ(key.AsInt(), expected);
        ASSERT_NE(table.Find(key), nullptr);
        EXPECT_EQ(table.Find(key)->AsInt(), expected * 10);
        expected += 2;
    }
    EXPECT_EQ(table.Find(Value(4)), nullptr);
}

// Encodes with an empty registry and takes the result unchecked, so the items must not include
// custom types.
Bytes Packet(Array items) {
    return *Codec::Encode(Value(std::move(items)), TypeRegistry{}).value;
}

// Distinct numbered keys, each with the one-byte encoding of null, so that many properties fit in
// one packet.
EncodedProperties FullProperties(std::size_t count) {
    EncodedProperties properties;
    for (std::size_t i = 0; i < count; ++i)
        properties.push_back({std::to_string(i), std::make_shared<const Bytes>(Bytes{0})});
    return properties;
}

TEST(RoomWireBounds, AnUnknownKindIsRefusedBeforeItsBodyIsRead) {
    // The kind, then bytes that are no value at all.
    Bytes request{Type(Value::Type::Array), 0, 0, 0, 2, Type(Value::Type::Byte), 0x77, 0xff, 0xff};
    Result<Request> refusedRequest = Wire::DecodeRequest(request);
    EXPECT_FALSE(refusedRequest.Ok());
    EXPECT_EQ(refusedRequest.error, "unknown request kind 119");
    Bytes reply = request;
    // Byte 6 is the kind: the array tag, four bytes of count and the byte tag come before it. The
    // error must name this number rather than complain of the 0xff bytes behind it.
    reply[6] = 99;
    Result<Reply> refusedReply = Wire::DecodeReply(reply);
    EXPECT_FALSE(refusedReply.Ok());
    EXPECT_EQ(refusedReply.error, "unknown reply kind 99");
}

TEST(RoomWireBounds, APacketHoldingATableOrMoreValuesThanItsKindCanIsRefused) {
    const std::uint8_t roomProperties = 8;
    Bytes flood = CollidingTable(100'000);
    // An array of two items, the kind and then the flood as the second. The seven bytes in front
    // bring the packet to 1,000,012.
    Bytes tableRequest{Type(Value::Type::Array), 0, 0, 0, 2, Type(Value::Type::Byte), roomProperties};
    tableRequest.insert(tableRequest.end(), flood.begin(), flood.end());
    ASSERT_LE(tableRequest.size(), Wire::MaxPacket);
    struct Case {
        const char* name;
        Bytes packet;
        const char* error;
    };
    // A table of a single entry is already refused, so the wire admits none where the codec's
    // default would take 4096. In the last case the 8192 nulls, the two arrays and the kind come
    // to 8195 values.
    const Case cases[] = {
        {"a property change that is a megabyte of colliding keys", tableRequest, "table of 100000 entries"},
        {"a property change of an empty table", Packet({Value(roomProperties), Value(StringTable{{"k", 1}})}),
         "table of 1 entries"},
        {"a property change of more values than a join holds",
         Packet({Value(roomProperties), Value(Array(8 * 1024, Value()))}), "more than 8192 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<Request> result = Wire::DecodeRequest(c.packet);
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
    Bytes tableReply = tableRequest;
    // Only the kind byte changes, to one of a reply. The error has to be about the table, which
    // shows that the replies are held to the same bound.
    tableReply[6] = 14;
    Result<Reply> reply = Wire::DecodeReply(tableReply);
    EXPECT_FALSE(reply.Ok());
    EXPECT_NE(reply.error.find("table of 100000 entries"), std::string::npos) << reply.error;
}

TEST(RoomWireBounds, TheFullestJoinAndTheFullestRoomSnapshotAPacketHoldsStillRead) {
    // Fills the player properties, the room properties and the lobby keys to the maximum at once,
    // since the limit on values has to leave room for the three together.
    JoinRequest join{JoinMode::Create, "r", {}, "n", FullProperties(Wire::MaxPropertyKeys)};
    join.options.properties = FullProperties(Wire::MaxPropertyKeys);
    for (std::size_t i = 0; i < Wire::MaxPropertyKeys; ++i)
        join.options.lobbyKeys.push_back(std::to_string(i));
    Result<Request> request = Wire::DecodeRequest(Wire::EncodeRequest(join));
    ASSERT_TRUE(request.Ok()) << request.error;
    EXPECT_EQ(std::get<JoinRequest>(*request.value).playerProperties.size(), Wire::MaxPropertyKeys);

    // 255 players with 220 properties each make 56,100 properties.
    JoinedMessage joined{{"arena", 255, 1}, 1};
    for (int actor = 1; actor <= 255; ++actor)
        joined.room.players.push_back({actor, "p", FullProperties(220)});
    Bytes packet = Wire::EncodeReply(Message(joined));
    ASSERT_LE(packet.size(), Wire::MaxPacket);
    // Keeps the case honest: if the encoding became more compact, the packet would no longer be
    // near the limit and the test would prove little.
    ASSERT_GT(packet.size(), Wire::MaxPacket * 3 / 4);
    Result<Reply> reply = Wire::DecodeReply(packet);
    ASSERT_TRUE(reply.Ok()) << reply.error;
    EXPECT_EQ(std::get<JoinedMessage>(std::get<Message>(*reply.value)).room.players.size(), 255u);
}

}  // namespace
}  // namespace engine::rooms
