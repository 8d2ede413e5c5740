/*
 * Checks that values keep their type, order and equality, and that the codec turns them into bytes
 * and back without loss. The codec tests build on a registry that knows one custom type and on a
 * table that mixes scalars, texts, lists, nested tables and a custom value. Round trips encode,
 * decode and compare; the failure tests feed in values that cannot be encoded or bytes that cannot
 * be decoded and look for a fragment of the error text. Some byte lists are written out by hand,
 * so a change of the format shows up even while encoder and decoder still agree with each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/rooms/Codec.h"
#include "engine/rooms/Value.h"
#include "engine/testing/LogCapture.h"

namespace engine::rooms {
namespace {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

// Has no operator==, unlike Vec3, which lets the tests show how custom values compare when their
// type offers no comparison.
struct Opaque {
    int id = 0;
};

// Writes 12 bytes, each float's bit pattern from its highest byte down. 1.0f has the pattern
// 0x3f800000 and comes out as 3f 80 00 00; the cast keeps just the low 8 bits of each shift.
Bytes SerializeVec3(const Vec3& v) {
    Bytes out;
    for (float f : {v.x, v.y, v.z}) {
        auto bits = std::bit_cast<std::uint32_t>(f);
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    return out;
}

// Reads back what SerializeVec3 writes. A length other than 12 gives nullopt instead of a partly
// read vector, and the case of refused custom bytes further down relies on that.
std::optional<Vec3> DeserializeVec3(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != 12) {
        return std::nullopt;
    }
    float f[3];
    for (int i = 0; i < 3; ++i) {
        std::uint32_t bits = 0;
        for (int k = 0; k < 4; ++k) {
            // Each new byte pushes the earlier ones up by 8 bits: 3f 80 00 00 grows through 0x3f
            // and 0x3f80 to 0x3f800000, which is 1.0f again.
            bits = (bits << 8) | bytes[i * 4 + k];
        }
        f[i] = std::bit_cast<float>(bits);
    }
    return Vec3{f[0], f[1], f[2]};
}

TypeRegistry Vec3Registry() {
    TypeRegistry types;
    types.Register<Vec3>(65, SerializeVec3, DeserializeVec3);
    return types;
}

// Wraps 7 in the given number of arrays: depth 0 is the bare 7 and depth 2 is [[7]]. The tests ask
// for Codec::MaxDepth and for one more, to stand on both sides of the limit.
Value Nested(int depth) {
    Value value = 7;
    for (int i = 0; i < depth; ++i) {
        value = Array{value};
    }
    return value;
}

// Builds a table with edge values among its entries: NaN, the smallest 32-bit integer, empty
// containers and multi-byte text. The round trip test looks up "custom" by name and expects "null"
// to come first, so both must stay where they are.
Value EveryType() {
    ObjectTable objects;
    objects.Set(Value(std::int32_t{1}), "one");
    objects.Set(Value("two"), 2.5);
    objects.Set(Value(Array{1, 2}), Value());
    return StringTable{
        {"null", Value()},
        {"bool", true},
        {"byte", std::uint8_t{200}},
        {"short", std::int16_t{-12345}},
        {"int", std::int32_t{-123456789}},
        {"long", std::int64_t{-1234567890123456789}},
        {"float", 1.5f},
        {"double", -0.25},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"string", "gr\xc3\xbc\xc3\x9f dich \xe2\x9c\x93"},
        {"empty", ""},
        {"bytes", ByteArray{0, 1, 255}},
        {"ints", IntArray{std::numeric_limits<std::int32_t>::min(), 0, 7}},
        {"array", Array{1, "a", Array{}, StringTable{}}},
        {"objects", objects},
        {"custom", Value::Custom(65, Vec3{1, -2, 3.5f})},
    };
}

// Returns a null value when either direction fails, so the caller's own comparison still runs. The
// checks are EXPECT because a fatal ASSERT returns without a value and cannot stand in a function
// that has a result.
Value RoundTrip(const Value& value, const TypeRegistry& types) {
    EncodeResult bytes = Codec::Encode(value, types);
    EXPECT_TRUE(bytes.Ok()) << bytes.error;
    if (!bytes.Ok()) {
        return {};
    }
    DecodeResult back = Codec::Decode(*bytes.value, types);
    EXPECT_TRUE(back.Ok()) << back.error;
    return back.Ok() ? *back.value : Value();
}

TEST(ValueTest, TypedAccessorsDoNotConvert) {
    Value byte = std::uint8_t{5};
    EXPECT_TRUE(byte.IsByte());
    EXPECT_EQ(byte.AsByte(), 5);
    // A byte is not widened to an int: the accessor hands back the fallback given to it, or 0 or
    // an empty string when none is given.
    EXPECT_EQ(byte.AsInt(-1), -1);
    EXPECT_EQ(byte.Get<std::int32_t>(), nullptr);
    EXPECT_EQ(Value(std::int64_t{5}).AsInt(), 0);
    EXPECT_EQ(Value(3).AsString(), "");
    EXPECT_EQ(Value("x").AsString(), "x");
    ASSERT_NE(Value(Array{1}).Get<Array>(), nullptr);
}

TEST(ValueTest, EqualityNeedsTheSameType) {
    EXPECT_EQ(Value(5), Value(5));
    EXPECT_NE(Value(5), Value(std::int64_t{5}));
    EXPECT_NE(Value(5), Value(5.0));
    EXPECT_NE(Value(), Value(false));
    // NaN differs from itself under the language's ==, but two NaN values count as equal here.
    // Without this rule the "nan" entry of EveryType could never pass its round trip comparison.
    EXPECT_EQ(Value(std::nan("")), Value(std::nan("")));
    EXPECT_EQ(Value(Array{1, "a"}), Value(Array{1, "a"}));
    EXPECT_NE(Value(Array{1, "a"}), Value(Array{"a", 1}));
}

TEST(ValueTest, TablesKeepInsertionOrderAndCompareAsSets) {
    StringTable table{{"b", 1}, {"a", 2}};
    table.Set("c", 3);
    // Replacing the value of a key that is already there must leave it in its place, so "b" stays
    // first and is not moved behind "c".
    table.Set("b", 4);
    std::vector<std::string> keys;
    for (const auto& [key, value] : table) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(table.Find("b")->AsInt(), 4);

    EXPECT_TRUE(table.Remove("b"));
    EXPECT_FALSE(table.Remove("b"));
    EXPECT_EQ(table.Find("b"), nullptr);
    // Removing the first entry shifts the ones behind it, and "c" must still be found at its new
    // position.
    EXPECT_EQ(table.Find("c")->AsInt(), 3);
    EXPECT_EQ(table.begin()->first, "a");

    EXPECT_EQ(Value(StringTable{{"a", 2}, {"c", 3}}), Value(table));
    EXPECT_NE(Value(StringTable{{"a", 2}, {"c", 4}}), Value(table));
    EXPECT_NE(Value(StringTable{{"a", 2}}), Value(table));
}

// Small tables of text keys are searched along their entries and larger ones by their index: every size
// about the change must find, replace and remove as an ordered list of its entries does.
TEST(ValueTest, TextTablesOfEverySizeActAsTheirOrderedList) {
    using Entries = std::vector<std::pair<std::string, int>>;
    // Compares order and contents first, then looks up each key, because iteration could be right
    // while lookup is wrong. The ASSERT leaves just this lambda; the test that called it goes on.
    auto expectHolds = [](const StringTable& table, const Entries& model) {
        Entries entries;
        for (const auto& [key, value] : table)
            entries.emplace_back(key, value.AsInt());
        EXPECT_EQ(entries, model);
        for (const auto& [key, value] : model) {
            ASSERT_NE(table.Find(key), nullptr) << key;
            EXPECT_EQ(table.Find(key)->AsInt(), value) << key;
        }
        EXPECT_EQ(table.Find("missing"), nullptr);
    };
    auto key = [](int i) { return "key" + std::to_string(i); };
    // The sizes sit just below, at and above 16, with an empty table and a clearly larger one at
    // the ends.
    for (int size : {0, 1, 15, 16, 17, 40}) {
        SCOPED_TRACE(size);
        StringTable table;
        Entries model;
        // Applies the same change to the table and to the plain list: a known name keeps its
        // position and takes the new value, a new name goes to the end.
        auto set = [&](const std::string& name, int value) {
            table.Set(name, value);
            auto found = std::find_if(model.begin(), model.end(),
                                      [&](const auto& entry) { return entry.first == name; });
            if (found != model.end())
                found->second = value;
            else
                model.emplace_back(name, value);
        };
        for (int i = 0; i < size; ++i)
            set(key(i), i);
        expectHolds(table, model);
        // Taken before the edits below and compared last, so a copy that shared entries or index
        // with the table would show.
        const StringTable copy = table;
        const Entries copied = model;
        for (int i = 0; i < size; i += 3) {
            EXPECT_TRUE(table.Remove(key(i)));
            std::erase_if(model, [&](const auto& entry) { return entry.first == key(i); });
        }
        EXPECT_FALSE(table.Remove("missing"));
        expectHolds(table, model);
        // Mixes replacing and adding again. With size 16 the loop above removed 0, 3, 6, 9, 12 and
        // 15; of the even keys, 0, 6 and 12 are now appended anew and the other five replaced, and
        // "last" makes 14 entries.
        for (int i = 0; i < size; i += 2)
            set(key(i), 100 + i);
        set("last", -1);
        expectHolds(table, model);
        expectHolds(copy, copied);
    }
}

TEST(ValueTest, ObjectTableKeysCompareByValue) {
    ObjectTable table;
    table.Set(Value(Array{1, "x"}), "array");
    table.Set(Value(0.0), "zero");
    table.Set(Value(1), "int");
    table.Set(Value(std::int64_t{1}), "long");

    EXPECT_EQ(table.Size(), 4u);
    EXPECT_EQ(table.Find(Value(Array{1, "x"}))->AsString(), "array");
    // The two zeros are equal but have different bit patterns, so a key's hash must not come from
    // the raw bits alone.
    EXPECT_EQ(table.Find(Value(-0.0))->AsString(), "zero");
    EXPECT_EQ(table.Find(Value(1))->AsString(), "int");
    EXPECT_EQ(table.Find(Value(std::int64_t{1}))->AsString(), "long");
    EXPECT_EQ(table.Find(Value(Array{"x", 1})), nullptr);
}

TEST(ValueTest, CustomObjectsComeBackOnlyAsTheirType) {
    Value value = Value::Custom(65, Vec3{1, 2, 3});
    ASSERT_NE(value.GetCustom<Vec3>(), nullptr);
    EXPECT_EQ(*value.GetCustom<Vec3>(), (Vec3{1, 2, 3}));
    EXPECT_EQ(value.GetCustom<Opaque>(), nullptr);
    EXPECT_EQ(Value(1).GetCustom<Vec3>(), nullptr);
    EXPECT_EQ(value.Get<CustomValue>()->code, 65);

    EXPECT_EQ(value, Value::Custom(65, Vec3{1, 2, 3}));
    EXPECT_NE(value, Value::Custom(66, Vec3{1, 2, 3}));
    EXPECT_NE(value, Value::Custom(65, Vec3{1, 2, 4}));
    Value opaque = Value::Custom(70, Opaque{1});
    // With no operator== to call, a custom value equals a copy of itself, while a separately made
    // one with the same contents does not.
    EXPECT_EQ(opaque, Value(opaque));
    EXPECT_NE(opaque, Value::Custom(70, Opaque{1}));
}

TEST(CodecTest, EveryTypeRoundTrips) {
    TypeRegistry types = Vec3Registry();
    Value value = EveryType();
    Value back = RoundTrip(value, types);
    EXPECT_EQ(back, value);
    ASSERT_TRUE(back.IsStringTable());
    EXPECT_EQ(*back.Get<StringTable>()->Find("custom")->GetCustom<Vec3>(), (Vec3{1, -2, 3.5f}));
    // The order of entries is checked apart from the equality above: the first one written must be
    // the first one read.
    EXPECT_EQ(back.Get<StringTable>()->begin()->first, "null");
}

TEST(CodecTest, NumbersAreWrittenBigEndianAfterTheirTypeByte) {
    EncodeResult bytes = Codec::Encode(Value(std::int32_t{0x01020304}), TypeRegistry());
    ASSERT_TRUE(bytes.Ok());
    EXPECT_EQ(*bytes.value, (Bytes{4, 1, 2, 3, 4}));
    // Text is its type byte, a four-byte length and then the bytes themselves, with no terminator.
    bytes = Codec::Encode(Value("hi"), TypeRegistry());
    EXPECT_EQ(*bytes.value, (Bytes{8, 0, 0, 0, 2, 'h', 'i'}));
}

TEST(CodecTest, EveryTruncationOfAValueIsAnError) {
    TypeRegistry types = Vec3Registry();
    Bytes bytes = *Codec::Encode(EveryType(), types).value;
    // Starts at the empty prefix and stops one byte short of the whole, so no cut may pass for a
    // smaller valid value.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        DecodeResult result = Codec::Decode(std::span(bytes.data(), length), types);
        EXPECT_FALSE(result.Ok()) << "prefix of " << length << " bytes";
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(CodecTest, NestingIsBoundedBothWays) {
    TypeRegistry types;
    EXPECT_EQ(RoundTrip(Nested(Codec::MaxDepth), types), Nested(Codec::MaxDepth));

    EncodeResult tooDeep = Codec::Encode(Nested(Codec::MaxDepth + 1), types);
    EXPECT_FALSE(tooDeep.Ok());
    EXPECT_NE(tooDeep.error.find("deeper"), std::string::npos);
}

TEST(CodecTest, EncodingRefusesWhatCannotBeRead) {
    TypeRegistry types = Vec3Registry();
    struct Case {
        const char* name;
        Value value;
        const char* error;
    };
    // Each case names a fragment that must occur in the error. The last one puts the bad value
    // inside an array, so checks must reach nested values too.
    const Case cases[] = {
        {"unregistered custom type", Value::Custom(66, Vec3{}), "custom type 66 is not registered"},
        {"object of another type", Value::Custom(65, Opaque{}), "another type"},
        {"string that is not UTF-8", Value("\xff"), "UTF-8"},
        {"key that is not UTF-8", StringTable{{"\xc0\x80", 1}}, "UTF-8"},
        {"custom value inside an array", Array{Value::Custom(66, Vec3{})}, "not registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncodeResult result = Codec::Encode(c.value, types);
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        // Measuring must refuse the same values with the very same message, so a caller may
        // measure first and lose no detail.
        const Result<std::size_t> size = Codec::EncodedSize(c.value, types);
        EXPECT_FALSE(size.Ok());
        EXPECT_EQ(size.error, result.error);
    }
}

// Measured without a byte written, a value is as long as what encoding it writes.
TEST(CodecTest, AValuesSizeIsTheLengthOfItsEncoding) {
    TypeRegistry types = Vec3Registry();
    const Value every = EveryType();
    // The entries are also measured one by one below, so a wrong size for one type is not hidden
    // by an opposite error elsewhere in the table.
    std::vector<Value> values = {every, Nested(Codec::MaxDepth), Value(), Value(StringTable{})};
    for (const auto& [key, value] : *every.Get<StringTable>())
        values.push_back(value);
    for (const Value& value : values) {
        const Result<std::size_t> size = Codec::EncodedSize(value, types);
        ASSERT_TRUE(size.Ok()) << size.error;
        EXPECT_EQ(*size.value, Codec::Encode(value, types).value->size());
    }
    const Result<std::size_t> tooDeep = Codec::EncodedSize(Nested(Codec::MaxDepth + 1), types);
    EXPECT_FALSE(tooDeep.Ok());
}

TEST(CodecTest, MalformedBytesAreDecodeErrors) {
    TypeRegistry types = Vec3Registry();
    // One array header more than the depth limit, each announcing a single element, with a null at
    // the core. The bytes are well formed, so depth is the sole ground for refusal.
    Bytes tooDeep;
    for (int i = 0; i <= Codec::MaxDepth; ++i) {
        tooDeep.insert(tooDeep.end(), {11, 0, 0, 0, 1});
    }
    tooDeep.push_back(0);

    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    // Counts must be held against the bytes that remain. In the overflow case 0x40000001 ints take
    // 0x100000004 bytes, which cut to 32 bits is 4, exactly what follows, so the product needs a
    // wider type. String keys carry no type byte while object keys do, which is why the two
    // duplicate cases differ in layout.
    const Case cases[] = {
        {"nothing", {}, "truncated"},
        {"truncated int", {4, 0, 0}, "truncated"},
        {"truncated length", {8, 0, 0}, "truncated"},
        {"string longer than the rest", {8, 0, 0, 0, 10, 'a', 'b'}, "exceeds"},
        {"huge string length", {8, 0xff, 0xff, 0xff, 0xff}, "exceeds"},
        {"huge byte array", {9, 0xff, 0xff, 0xff, 0xff, 1}, "exceeds"},
        {"int array count times four overflows 32 bits", {10, 0x40, 0, 0, 1, 0, 0, 0, 0}, "exceeds"},
        {"huge array count", {11, 0xff, 0xff, 0xff, 0xff, 0, 0}, "exceeds"},
        {"huge table count", {12, 0x7f, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0}, "exceeds"},
        {"huge object table count", {13, 0x10, 0, 0, 0, 0, 0}, "exceeds"},
        {"bad type byte", {15}, "unknown type byte 15"},
        {"bad type byte inside an array", {11, 0, 0, 0, 1, 0xff}, "unknown type byte 255"},
        {"bool that is neither 0 nor 1", {1, 2}, "bool"},
        {"overlong UTF-8", {8, 0, 0, 0, 2, 0xc0, 0x80}, "UTF-8"},
        {"UTF-8 surrogate", {8, 0, 0, 0, 3, 0xed, 0xa0, 0x80}, "UTF-8"},
        {"cut UTF-8 sequence", {8, 0, 0, 0, 1, 0xe2}, "UTF-8"},
        {"bytes after the value", {0, 0}, "after the value"},
        {"deep nesting", tooDeep, "deeper"},
        {"unregistered custom type", {14, 66, 0, 0, 0, 0}, "custom type 66 is not registered"},
        {"custom bytes its deserialiser refuses", {14, 65, 0, 0, 0, 1, 0}, "refused"},
        {"custom length longer than the rest", {14, 65, 0, 0, 0, 12, 0}, "exceeds"},
        {"duplicate string key", {12, 0, 0, 0, 2, 0, 0, 0, 1, 'k', 0, 0, 0, 0, 1, 'k', 0}, "duplicate key"},
        {"duplicate object key", {13, 0, 0, 0, 2, 2, 1, 0, 2, 1, 0}, "duplicate key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeResult result = Codec::Decode(c.bytes, types);
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

TEST(CodecTest, DeserialiserThatThrowsIsADecodeError) {
    TypeRegistry types;
    // Encoding still works because the serialiser is the usual one; just the way back throws. The
    // exception must not leave Decode, and its text must appear in the error.
    types.Register<Vec3>(65, SerializeVec3, [](std::span<const std::uint8_t>) -> std::optional<Vec3> {
        throw std::runtime_error("bad vector");
    });
    Bytes bytes = *Codec::Encode(Value::Custom(65, Vec3{}), types).value;
    DecodeResult result = Codec::Decode(bytes, types);
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("bad vector"), std::string::npos) << result.error;
}

TEST(TypeRegistryTest, ACodeAndATypeAreRegisteredOnce) {
    // Must exist before the refused registrations so that it sees their warnings. Vec3Registry's
    // own registration succeeds and adds none to the count of three.
    engine::testing::LogCapture log;
    TypeRegistry types = Vec3Registry();
    EXPECT_TRUE(types.IsRegistered(65));
    EXPECT_FALSE(types.Register<Opaque>(
        65, [](const Opaque&) { return Bytes{}; },
        [](std::span<const std::uint8_t>) { return std::optional<Opaque>(Opaque{}); }));
    // The three refusals differ: code 65 is taken, Vec3 already has a code, and the last has no
    // functions. Codes 66 and 67 must stay free afterwards.
    EXPECT_FALSE(types.Register<Vec3>(66, SerializeVec3, DeserializeVec3));
    EXPECT_FALSE(types.Register<Opaque>(67, nullptr, nullptr));
    EXPECT_FALSE(types.IsRegistered(66));
    EXPECT_FALSE(types.IsRegistered(67));
    EXPECT_EQ(log.Count(LogType::Warning), 3);
}

}  // namespace
}  // namespace engine::rooms
