/*
 * Gives values and table keys a hash and an equality that agree. Feed walks a value and hands
 * KeyedHash its type and content as 64-bit words, calling itself for nested arrays and, through
 * TableWord, for tables. Equality compares the stored types first, then the content. The rule to
 * keep when changing either side is that values equal under == must hash alike, or lookups through
 * a table's index would miss present keys.
 */
#include "engine/rooms/Value.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <span>
#include <type_traits>

namespace engine::rooms {
namespace {

// Drawn once per process; the order of tables never depends on it, so runs stay repeatable.
const std::array<std::uint64_t, 2>& ProcessKey() {
    static const std::array<std::uint64_t, 2> key = [] {
        std::random_device device;
        auto word = [&device] { return (std::uint64_t{device()} << 32) | device(); };
        return std::array<std::uint64_t, 2>{word(), word()};
    }();
    return key;
}

// SipHash-1-3 over a stream of 64-bit words, under the process key.
class KeyedHash {
public:
    KeyedHash() {
        const auto& key = ProcessKey();
        v0_ = key[0] ^ 0x736f6d6570736575ULL;
        v1_ = key[1] ^ 0x646f72616e646f6dULL;
        v2_ = key[0] ^ 0x6c7967656e657261ULL;
        v3_ = key[1] ^ 0x7465646279746573ULL;
    }

    void Word(std::uint64_t word) {
        v3_ ^= word;
        Round();
        v0_ ^= word;
    }

    // The length first, so that no two byte strings give the same words.
    void Bytes(std::span<const std::uint8_t> bytes) {
        Word(bytes.size());
        for (std::size_t at = 0; at < bytes.size(); at += 8) {
            std::uint64_t word = 0;
            for (std::size_t i = at; i < std::min(at + 8, bytes.size()); ++i) {
                // The first byte goes lowest, whatever the machine's byte order: 01 02 03 become
                // 0x030201. The zeros that fill a short last word are told from real ones by the
                // length.
                word |= std::uint64_t{bytes[i]} << (8 * (i - at));
            }
            Word(word);
        }
    }

    // Changes the state, so a hash is finished once and not fed further.
    std::uint64_t Finish() {
        v2_ ^= 0xff;
        Round();
        Round();
        Round();
        return v0_ ^ v1_ ^ v2_ ^ v3_;
    }

private:
    void Round() {
        v0_ += v1_;
        v1_ = std::rotl(v1_, 13) ^ v0_;
        v0_ = std::rotl(v0_, 32);
        v2_ += v3_;
        v3_ = std::rotl(v3_, 16) ^ v2_;
        v0_ += v3_;
        v3_ = std::rotl(v3_, 21) ^ v0_;
        v2_ += v1_;
        v1_ = std::rotl(v1_, 17) ^ v2_;
        v2_ = std::rotl(v2_, 32);
    }

    std::uint64_t v0_, v1_, v2_, v3_;
};

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A float widens exactly, so floats and doubles share one canonical form: -0 as 0, every NaN alike.
std::uint64_t FloatWord(double value) {
    // NaNs can differ in their bits, and -0 differs from 0 in its sign bit, yet Value's == calls
    // them equal, so the raw bits will not do.
    if (std::isnan(value)) {
        return 0x7ff8000000000000ULL;
    }
    return value == 0.0 ? 0 : std::bit_cast<std::uint64_t>(value);
}

void Feed(KeyedHash& hash, const Value& value);

void FeedKey(KeyedHash& hash, const std::string& key) {
    hash.Bytes(BytesOf(key));
}

void FeedKey(KeyedHash& hash, const Value& key) {
    Feed(hash, key);
}

// Each entry hashes on its own and the hashes add up, so that the order of the entries does not count.
template <class Key>
std::uint64_t TableWord(const OrderedTable<Key>& table) {
    std::uint64_t sum = 0;
    for (const auto& [key, item] : table) {
        KeyedHash entry;
        FeedKey(entry, key);
        Feed(entry, item);
        // A hash of its own ties each key to its item, so that {a: 1, b: 2} and {a: 2, b: 1} do
        // not add up from the same parts. The sum may wrap; its order still does not matter.
        sum += entry.Finish();
    }
    return sum;
}

void Feed(KeyedHash& hash, const Value& value) {
    using Type = Value::Type;
    // The type goes in first, so an Int32 1 and an Int64 1 feed different words, as they are
    // unequal under ==.
    hash.Word(static_cast<std::uint64_t>(value.GetType()));
    switch (value.GetType()) {
        case Type::Null:
            return;
        case Type::Bool:
            return hash.Word(value.AsBool() ? 1 : 0);
        case Type::Byte:
            return hash.Word(value.AsByte());
        case Type::Int16:
            return hash.Word(static_cast<std::uint64_t>(value.AsInt16()));
        case Type::Int32:
            return hash.Word(static_cast<std::uint64_t>(value.AsInt()));
        case Type::Int64:
            return hash.Word(static_cast<std::uint64_t>(value.AsLong()));
        case Type::Float:
            return hash.Word(FloatWord(value.AsFloat()));
        case Type::Double:
            return hash.Word(FloatWord(value.AsDouble()));
        case Type::String:
            return hash.Bytes(BytesOf(value.AsString()));
        case Type::ByteArray:
            return hash.Bytes(*value.Get<ByteArray>());
        case Type::IntArray: {
            const IntArray& items = *value.Get<IntArray>();
            hash.Word(items.size());
            for (std::int32_t item : items) {
                hash.Word(static_cast<std::uint64_t>(item));
            }
            return;
        }
        case Type::Array: {
            const Array& items = *value.Get<Array>();
            // Without the count, [[1], 2] and [[1, 2]] would feed the same words.
            hash.Word(items.size());
            for (const Value& item : items) {
                Feed(hash, item);
            }
            return;
        }
        case Type::StringTable:
            hash.Word(value.Get<StringTable>()->Size());
            return hash.Word(TableWord(*value.Get<StringTable>()));
        case Type::ObjectTable:
            hash.Word(value.Get<ObjectTable>()->Size());
            return hash.Word(TableWord(*value.Get<ObjectTable>()));
        case Type::Custom:
            // Custom objects compare by their type's own ==, which the hash cannot see.
            return hash.Word(value.Get<CustomValue>()->code);
    }
}

}  // namespace

std::size_t HashText(std::string_view text) {
    KeyedHash hash;
    hash.Bytes(BytesOf(text));
    return hash.Finish();
}

bool operator==(const CustomObject& a, const CustomObject& b) {
    // Covers two empty objects as well, whose pointers are both null.
    if (a.object_ == b.object_) {
        return true;
    }
    if (a.type_ == nullptr || b.type_ == nullptr || *a.type_ != *b.type_) {
        return false;
    }
    // equals_ casts both pointers to the type it was made for, so the types must be known to match
    // before this call.
    return a.equals_ != nullptr && a.equals_(a.object_.get(), b.object_.get());
}

const std::string& Value::AsString() const {
    // Static, so the reference returned for a value that is not a string stays valid.
    static const std::string empty;
    const std::string* value = Get<std::string>();
    return value != nullptr ? *value : empty;
}

std::size_t Value::Hash() const {
    KeyedHash hash;
    Feed(hash, *this);
    return hash.Finish();
}

bool operator==(const Value& a, const Value& b) {
    // Numbers of different types are unequal, without conversion. The get_if below relies on this
    // check: past it, the pointer it gives is not null.
    if (a.data_.index() != b.data_.index()) {
        return false;
    }
    return std::visit(
        [&b](const auto& left) {
            using T = std::decay_t<decltype(left)>;
            const T& right = *std::get_if<T>(&b.data_);
            if constexpr (std::is_floating_point_v<T>) {
                // A NaN is unequal to itself by the language's ==; without the second half, a
                // table could not find its own NaN key.
                return left == right || (std::isnan(left) && std::isnan(right));
            } else {
                return left == right;
            }
        },
        a.data_);
}

}  // namespace engine::rooms
