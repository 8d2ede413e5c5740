/*
 * Turns values into bytes and back by recursive descent, one type byte per value followed by its
 * payload. Encoding runs through one template whose sink either stores the bytes or merely counts
 * them, so a measured size follows the same path as real output. Decoding moves a cursor over the
 * input, hands each finished value to a small functor that builds it in place, and stops at the
 * first error with the cursor at or near the offending bytes. Custom objects pass through the type
 * registry in both directions, which turns exceptions from user callbacks into failed results.
 * Types therefore have to be registered before values holding them are encoded or decoded.
 */
#include "engine/rooms/Codec.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <limits>
#include <type_traits>

#include "engine/base/Debug.h"

namespace engine::rooms {
namespace {

using Type = Value::Type;

// The decoder compares the raw byte with this before casting it to Type, so an enumerator placed
// after Custom would be refused until this constant moves too.
constexpr std::uint8_t LastType = static_cast<std::uint8_t>(Type::Custom);

// Walks the text one code point at a time: the lead byte gives the length and the top bits, and
// each following byte adds six more. For c3 a9, the lead leaves 3 and the next byte 0x29, so the
// point is (3 << 6) | 0x29 = 0xe9. Empty text is valid.
bool IsValidUtf8(std::span<const std::uint8_t> text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint8_t lead = text[i];
        std::size_t length;
        std::uint32_t point;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2;
            point = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            point = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            point = lead & 0x07;
        } else {
            // A continuation byte cannot lead, nor can 0xf8 and above.
            return false;
        }
        // i is below the size here, so the subtraction cannot wrap, and the loop below stays
        // within the text.
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            std::uint8_t next = text[i + k];
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            point = (point << 6) | (next & 0x3f);
        }
        // Indexed by sequence length: the smallest point that needs that many bytes. It refuses
        // overlong forms such as c0 80, which decodes to 0 although two bytes must hold at least
        // 0x80. The test below also refuses surrogates and points past the Unicode range.
        static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < smallest[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Where an encoder's bytes go when only their count is asked for: a table's size is measured at every change
// of it, and a buffer grown for each of its values and dropped cost more than the writing.
struct Counted {
    // Counts the bytes pushed one by one; Encoder::Blob adds whole runs to it directly.
    std::size_t size = 0;
    void push_back(std::uint8_t) { ++size; }
};

// Sink is Bytes for real output or Counted for measuring. After a failed Write the sink still
// holds the part written so far, so its content counts only when Write returned true.
template <class Sink>
class Encoder {
public:
    explicit Encoder(const TypeRegistry& types) : types_(types) {}

    // The outermost value has depth 0 and each container passes depth + 1 to its items, so a value
    // at depth 64 is written and one at 65 fails. The first failure ends the whole recursion.
    bool Write(const Value& value, int depth) {
        if (depth > Codec::MaxDepth) {
            return Fail("values nest deeper than " + std::to_string(Codec::MaxDepth));
        }
        out_.push_back(static_cast<std::uint8_t>(value.GetType()));
        switch (value.GetType()) {
            case Type::Null:
                return true;
            case Type::Bool:
                return Unsigned<std::uint8_t>(value.AsBool() ? 1 : 0);
            case Type::Byte:
                return Unsigned(value.AsByte());
            case Type::Int16:
                // Signed numbers go out as their two's complement bits, so -2 as an Int16 becomes
                // ff fe. The decoder casts the same width back.
                return Unsigned(static_cast<std::uint16_t>(value.AsInt16()));
            case Type::Int32:
                return Unsigned(static_cast<std::uint32_t>(value.AsInt()));
            case Type::Int64:
                return Unsigned(static_cast<std::uint64_t>(value.AsLong()));
            case Type::Float:
                // The bit pattern is written, not a converted number: 1.0f is 0x3f800000 and goes
                // out as 3f 80 00 00. NaN payloads and negative zero are part of that pattern.
                return Unsigned(std::bit_cast<std::uint32_t>(value.AsFloat()));
            case Type::Double:
                return Unsigned(std::bit_cast<std::uint64_t>(value.AsDouble()));
            case Type::String:
                return Text(value.AsString());
            case Type::ByteArray:
                return Blob(*value.Get<ByteArray>());
            case Type::IntArray: {
                const IntArray& items = *value.Get<IntArray>();
                if (!Length(items.size())) {
                    return false;
                }
                // Items carry no type byte of their own, so an IntArray takes four bytes per item
                // where an Array of Int32 values takes five.
                for (std::int32_t item : items) {
                    Unsigned(static_cast<std::uint32_t>(item));
                }
                return true;
            }
            case Type::Array: {
                const Array& items = *value.Get<Array>();
                if (!Length(items.size())) {
                    return false;
                }
                for (const Value& item : items) {
                    if (!Write(item, depth + 1)) {
                        return false;
                    }
                }
                return true;
            }
            case Type::StringTable: {
                const StringTable& table = *value.Get<StringTable>();
                if (!Length(table.Size())) {
                    return false;
                }
                for (const auto& [key, item] : table) {
                    // The key is bare text, a length and bytes without a type byte, because it can
                    // only be a string. Decoder::Strings relies on this layout.
                    if (!Text(key) || !Write(item, depth + 1)) {
                        return false;
                    }
                }
                return true;
            }
            case Type::ObjectTable: {
                const ObjectTable& table = *value.Get<ObjectTable>();
                if (!Length(table.Size())) {
                    return false;
                }
                for (const auto& [key, item] : table) {
                    // Here a key may be of different types, so it is written as a full value with
                    // its own type byte, one level deeper like the item.
                    if (!Write(key, depth + 1) || !Write(item, depth + 1)) {
                        return false;
                    }
                }
                return true;
            }
            case Type::Custom:
                return Custom(*value.Get<CustomValue>());
        }
        return Fail("unknown value type");
    }

    Sink& Out() { return out_; }
    const std::string& Error() const { return error_; }
    bool WroteCustom() const { return wroteCustom_; }

private:
    template <class T>
    bool Unsigned(T value) {
        // Most significant byte first: a 16-bit value uses shifts 8 and 0. The shift must be
        // signed, since the loop ends when it drops to -8. Returning true lets callers end a case
        // with this call.
        for (int shift = (sizeof(T) - 1) * 8; shift >= 0; shift -= 8) {
            out_.push_back(static_cast<std::uint8_t>(value >> shift));
        }
        return true;
    }

    bool Length(std::size_t length) {
        if (length > std::numeric_limits<std::uint32_t>::max()) {
            return Fail("length " + std::to_string(length) + " does not fit 32 bits");
        }
        return Unsigned(static_cast<std::uint32_t>(length));
    }

    bool Blob(std::span<const std::uint8_t> bytes) {
        if (!Length(bytes.size())) {
            return false;
        }
        // Counting needs only the length, so the bytes are not visited; the Counted sink has no
        // insert, which is why the choice is made at compile time.
        if constexpr (std::is_same_v<Sink, Counted>)
            out_.size += bytes.size();
        else
            out_.insert(out_.end(), bytes.begin(), bytes.end());
        return true;
    }

    // Applies the same check as the decoder, so text that could not be read back is refused at
    // writing.
    bool Text(const std::string& text) {
        if (!IsValidUtf8(AsBytes(text))) {
            return Fail("string is not UTF-8");
        }
        return Blob(AsBytes(text));
    }

    // The flag is set before the serialiser runs, so it is reported even when serialising fails.
    // The type byte is already out, and the code byte, a 32-bit length and the serialised bytes
    // follow it.
    bool Custom(const CustomValue& custom) {
        wroteCustom_ = true;
        Result<Bytes> bytes = types_.Serialize(custom);
        if (!bytes.Ok()) {
            return Fail(bytes.error);
        }
        Unsigned(custom.code);
        return Blob(*bytes.value);
    }

    bool Fail(std::string error) {
        error_ = std::move(error);
        return false;
    }

    const TypeRegistry& types_;
    Sink out_;
    std::string error_;
    bool wroteCustom_ = false;
};

// Custom objects hash by their code alone, so keys holding them could all share one place of a table's index.
bool HoldsCustom(const Value& value) {
    switch (value.GetType()) {
        case Type::Custom:
            return true;
        case Type::Array: {
            const Array& items = *value.Get<Array>();
            return std::any_of(items.begin(), items.end(), HoldsCustom);
        }
        case Type::StringTable: {
            const StringTable& table = *value.Get<StringTable>();
            return std::any_of(table.begin(), table.end(),
                               [](const auto& entry) { return HoldsCustom(entry.second); });
        }
        case Type::ObjectTable: {
            const ObjectTable& table = *value.Get<ObjectTable>();
            // An object table can hold a custom object on either side, so both are searched.
            return std::any_of(table.begin(), table.end(), [](const auto& entry) {
                return HoldsCustom(entry.first) || HoldsCustom(entry.second);
            });
        }
        default:
            return false;
    }
}

// Where a decoded value is made: in place at the end of its array, or in the one value asked for, so that a
// value is never moved up through the levels that read it.
struct AppendTo {
    // Refers to the caller's array, so it must not outlive the call to Read it is made for.
    Array& items;
    template <class... Args>
    void operator()(Args&&... args) const {
        items.emplace_back(std::forward<Args>(args)...);
    }
};

// The optional stays empty when reading fails, so callers may dereference it only after Read
// returned true.
struct MakeIn {
    std::optional<Value>& value;
    template <class... Args>
    void operator()(Args&&... args) const {
        value.emplace(std::forward<Args>(args)...);
    }
};

// Reads one value from bytes it does not own. Methods that find bad content usually move the
// cursor back to where the item began before failing, since Codec::Decode reports the cursor's
// position with the error.
class Decoder {
public:
    Decoder(std::span<const std::uint8_t> bytes, const TypeRegistry& types, DecodeLimits limits)
        : bytes_(bytes), types_(types), limits_(limits) {}

    // Makes the value read through `put`, only once it is whole.
    template <class Sink>
    bool Read(int depth, const Sink& put) {
        if (depth > Codec::MaxDepth) {
            return Refuse("values nest deeper than " + std::to_string(Codec::MaxDepth));
        }
        // The count runs over the whole decode, not per container. With a limit of 3, an array of
        // three nulls is refused at its last item, because the array itself is the first value.
        // String table keys and the items of an IntArray are not read through here and do not
        // count.
        if (++values_ > limits_.maxValues) {
            return Refuse("more than " + std::to_string(limits_.maxValues) + " values");
        }
        std::uint8_t type;
        if (!Unsigned(type)) {
            return false;
        }
        if (type > LastType) {
            // Steps back over the byte just read so that the error's position names it.
            --position_;
            return Refuse("unknown type byte " + std::to_string(type));
        }
        switch (static_cast<Type>(type)) {
            case Type::Null:
                put();
                return true;
            case Type::Bool: {
                std::uint8_t flag;
                if (!Unsigned(flag)) {
                    return false;
                }
                // Accepts just the two bytes the encoder writes, so each bool has a single encoded
                // form.
                if (flag > 1) {
                    return Refuse("bool byte " + std::to_string(flag));
                }
                put(flag == 1);
                return true;
            }
            case Type::Byte:
                // The first type is the unsigned form on the wire, the second the type handed to
                // the value.
                return Number<std::uint8_t, std::uint8_t>(put);
            case Type::Int16:
                return Number<std::uint16_t, std::int16_t>(put);
            case Type::Int32:
                return Number<std::uint32_t, std::int32_t>(put);
            case Type::Int64:
                return Number<std::uint64_t, std::int64_t>(put);
            case Type::Float:
                return Number<std::uint32_t, float>(put);
            case Type::Double:
                return Number<std::uint64_t, double>(put);
            case Type::String:
                return Put(Text(), put);
            case Type::ByteArray: {
                std::optional<std::span<const std::uint8_t>> bytes = Blob();
                if (!bytes) {
                    return false;
                }
                put(ByteArray(bytes->begin(), bytes->end()));
                return true;
            }
            case Type::IntArray:
                return Put(Ints(), put);
            case Type::Array:
                return Put(Items(depth), put);
            case Type::StringTable:
                return Put(Strings(depth), put);
            case Type::ObjectTable:
                return Put(Objects(depth), put);
            case Type::Custom:
                return Put(Custom(), put);
        }
        return Refuse("unknown type byte " + std::to_string(type));
    }

    bool AtEnd() const { return position_ == bytes_.size(); }
    std::size_t Position() const { return position_; }
    const std::string& Error() const { return error_; }

private:
    std::size_t Remaining() const { return bytes_.size() - position_; }

    template <class T>
    bool Unsigned(T& value) {
        // Checked before a byte is taken, so a truncated number leaves the cursor at its start.
        if (Remaining() < sizeof(T)) {
            return Truncated(sizeof(T));
        }
        value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            // Earlier bytes move up by eight bits for each later one: 01 02 gives (1 << 8) | 2 =
            // 258. For a single byte the cast drops the shifted part.
            value = static_cast<T>((value << 8) | bytes_[position_++]);
        }
        return true;
    }

    template <class Wire, class T, class Sink>
    bool Number(const Sink& put) {
        Wire wire;
        if (!Unsigned(wire)) {
            return false;
        }
        put(std::bit_cast<T>(wire));
        return true;
    }

    // Bridges the helpers that return an optional to the bool of Read. Nothing is put when the
    // helper failed, and the error it recorded stays.
    template <class T, class Sink>
    static bool Put(std::optional<T> made, const Sink& put) {
        if (!made) {
            return false;
        }
        put(std::move(*made));
        return true;
    }

    // Reads a count of items that take at least itemSize bytes each, refusing counts the rest cannot hold.
    std::optional<std::uint32_t> Count(std::size_t itemSize) {
        std::uint32_t count;
        if (!Unsigned(count)) {
            return std::nullopt;
        }
        // The product is taken in 64 bits: a count of 0x40000000 with four bytes each is 2^32,
        // which would wrap to 0 in 32 bits and pass.
        if (static_cast<std::uint64_t>(count) * itemSize > Remaining()) {
            // Moving back over the count makes Remaining include its four bytes, so the message
            // subtracts them again. A count of 10 followed by 3 bytes reports 7 - 4 = 3 bytes
            // left.
            position_ -= sizeof(count);
            Fail("length " + std::to_string(count) + " exceeds the " +
                 std::to_string(Remaining() - sizeof(count)) + " bytes left");
            return std::nullopt;
        }
        return count;
    }

    // Returns a view into the input, not a copy, so it is valid only while the input is. Count has
    // made sure that the subspan fits.
    std::optional<std::span<const std::uint8_t>> Blob() {
        std::optional<std::uint32_t> length = Count(1);
        if (!length) {
            return std::nullopt;
        }
        std::span<const std::uint8_t> bytes = bytes_.subspan(position_, *length);
        position_ += *length;
        return bytes;
    }

    std::optional<std::string> Text() {
        // Taken before the length is read, so an encoding error points at the length and not past
        // the text.
        std::size_t start = position_;
        std::optional<std::span<const std::uint8_t>> bytes = Blob();
        if (!bytes) {
            return std::nullopt;
        }
        if (!IsValidUtf8(*bytes)) {
            position_ = start;
            Fail("string is not UTF-8");
            return std::nullopt;
        }
        return std::string(bytes->begin(), bytes->end());
    }

    std::optional<IntArray> Ints() {
        std::optional<std::uint32_t> count = Count(sizeof(std::uint32_t));
        if (!count) {
            return std::nullopt;
        }
        // Sized at once, since Count has shown that the input holds four bytes for every item. For
        // the same reason the result of each read below needs no check.
        IntArray items(*count);
        for (std::int32_t& item : items) {
            std::uint32_t wire;
            Unsigned(wire);
            item = static_cast<std::int32_t>(wire);
        }
        return items;
    }

    // Containers grow as their items arrive rather than by the count they claim, so memory follows the input;
    // only the room of a few items is taken at once (most arrays are a position or a pair).
    std::optional<Array> Items(int depth) {
        // One byte is the least a value can take: a null is just its type byte.
        std::optional<std::uint32_t> count = Count(1);
        if (!count) {
            return std::nullopt;
        }
        Array items;
        items.reserve(std::min<std::uint32_t>(*count, 8));
        for (std::uint32_t i = 0; i < *count; ++i) {
            if (!Read(depth + 1, AppendTo{items})) {
                return std::nullopt;
            }
        }
        return items;
    }

    // A table's count within what the rest can hold and within the bound of entries.
    std::optional<std::uint32_t> Entries(std::size_t entrySize) {
        std::optional<std::uint32_t> count = Count(entrySize);
        // A count equal to the limit passes. One above it is reported at the count itself, before
        // an entry is read.
        if (count && *count > limits_.maxTableEntries) {
            position_ -= sizeof(*count);
            Fail("table of " + std::to_string(*count) + " entries, more than " +
                 std::to_string(limits_.maxTableEntries));
            return std::nullopt;
        }
        return count;
    }

    std::optional<StringTable> Strings(int depth) {
        // The smallest entry is an empty key, four bytes of length, and a null of one byte, so
        // five bytes.
        std::optional<std::uint32_t> count = Entries(sizeof(std::uint32_t) + 1);
        if (!count) {
            return std::nullopt;
        }
        StringTable table;
        for (std::uint32_t i = 0; i < *count; ++i) {
            std::size_t start = position_;
            std::optional<std::string> key = Text();
            if (!key) {
                return std::nullopt;
            }
            // Looked up before the item is read, so that the second occurrence is refused with the
            // cursor back at its key and no work is spent on its value.
            if (table.Contains(*key)) {
                position_ = start;
                return Fail("duplicate key \"" + *key + "\"");
            }
            std::optional<Value> item;
            if (!Read(depth + 1, MakeIn{item})) {
                return std::nullopt;
            }
            table.Set(std::move(*key), std::move(*item));
        }
        return table;
    }

    std::optional<ObjectTable> Objects(int depth) {
        // Key and item are both full values of at least a type byte each, hence two bytes per
        // entry.
        std::optional<std::uint32_t> count = Entries(2);
        if (!count) {
            return std::nullopt;
        }
        ObjectTable table;
        for (std::uint32_t i = 0; i < *count; ++i) {
            std::size_t start = position_;
            std::optional<Value> key;
            if (!Read(depth + 1, MakeIn{key})) {
                return std::nullopt;
            }
            // Must come before Contains, which would otherwise look up a key holding custom
            // objects. The search covers nested containers, so an array with a custom object
            // inside is refused as a key too.
            if (HoldsCustom(*key)) {
                position_ = start;
                return Fail("a table key holds a custom object");
            }
            if (table.Contains(*key)) {
                position_ = start;
                return Fail("duplicate key");
            }
            std::optional<Value> item;
            if (!Read(depth + 1, MakeIn{item})) {
                return std::nullopt;
            }
            table.Set(std::move(*key), std::move(*item));
        }
        return table;
    }

    std::optional<CustomValue> Custom() {
        std::size_t start = position_;
        std::uint8_t code;
        if (!Unsigned(code)) {
            return std::nullopt;
        }
        std::optional<std::span<const std::uint8_t>> bytes = Blob();
        if (!bytes) {
            return std::nullopt;
        }
        // Set once the payload is complete but before the registry is asked, so a value whose code
        // is unknown or whose deserialiser refuses still reports a custom object.
        readCustom_ = true;
        Result<CustomObject> object = types_.Deserialize(code, *bytes);
        if (!object.Ok()) {
            // Back to the code byte, which follows the type byte.
            position_ = start;
            return Fail(object.error);
        }
        return CustomValue{code, std::move(*object.value)};
    }

    // Keeps the first error recorded. It returns nullopt so that a method with an optional result
    // can report and leave in one statement; Refuse does the same for those returning bool.
    std::nullopt_t Fail(std::string error) {
        if (error_.empty()) {
            error_ = std::move(error);
        }
        return std::nullopt;
    }

    // Out of line, so that the reads of every number, length and type byte stay small enough to inline.
    [[gnu::noinline]] bool Truncated(std::size_t needed) {
        return Refuse("truncated: " + std::to_string(needed) + " bytes needed, " + std::to_string(Remaining()) +
                      " left");
    }

    bool Refuse(std::string error) {
        Fail(std::move(error));
        return false;
    }

    // A view and a reference: the input and the registry must both outlive the decoder.
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    const TypeRegistry& types_;
    DecodeLimits limits_;
    std::size_t values_ = 0;
    std::string error_;

public:
    bool readCustom_ = false;
};

}  // namespace

// Logs and returns false, leaving the registry unchanged, when a callback is empty or the code or
// type is already taken. Register passes two empty functions on purpose when either of its own is
// missing, so that the warning comes from here.
bool TypeRegistry::Add(std::uint8_t code, const std::type_info& type, Serializer serialize,
                       Deserializer deserialize) {
    std::string name = "custom type " + std::to_string(code);
    if (!serialize || !deserialize) {
        engine::Debug::LogWarning("RegisterType: " + name + " needs a serialiser and a deserialiser");
        return false;
    }
    if (types_.contains(code)) {
        engine::Debug::LogWarning("RegisterType: " + name + " is already registered");
        return false;
    }
    for (const auto& [other, entry] : types_) {
        // Compares the type_info objects rather than their addresses, as one type may have several
        // of them across shared libraries. The scan is linear, but a one-byte code allows at most
        // 256 entries.
        if (*entry.type == type) {
            engine::Debug::LogWarning("RegisterType: the type of " + name + " is already registered as " +
                                      std::to_string(other));
            return false;
        }
    }
    // Keeping the address is fine because objects returned by typeid live until the program ends.
    types_.emplace(code, Entry{&type, std::move(serialize), std::move(deserialize)});
    return true;
}

Result<Bytes> TypeRegistry::Serialize(const CustomValue& value) const {
    std::string name = "custom type " + std::to_string(value.code);
    auto it = types_.find(value.code);
    if (it == types_.end()) {
        return Result<Bytes>::Failure(name + " is not registered");
    }
    // Must precede the call: the wrapper made by Register dereferences the object as its
    // registered type without checking.
    if (!value.object.Is(*it->second.type)) {
        return Result<Bytes>::Failure(name + " holds an object of another type");
    }
    // The callback is user code, so whatever it throws becomes a failed result here and does not
    // unwind through the encoder. Only standard exceptions have a text to add.
    try {
        return Result<Bytes>::Success(it->second.serialize(value.object));
    } catch (const std::exception& e) {
        return Result<Bytes>::Failure(name + ": serialiser threw: " + e.what());
    } catch (...) {
        return Result<Bytes>::Failure(name + ": serialiser threw");
    }
}

Result<CustomObject> TypeRegistry::Deserialize(std::uint8_t code, std::span<const std::uint8_t> bytes) const {
    std::string name = "custom type " + std::to_string(code);
    auto it = types_.find(code);
    if (it == types_.end()) {
        return Result<CustomObject>::Failure(name + " is not registered");
    }
    // Declared outside the try block so that a refusal, an empty optional, can be told apart from
    // an exception.
    std::optional<CustomObject> object;
    try {
        object = it->second.deserialize(bytes);
    } catch (const std::exception& e) {
        return Result<CustomObject>::Failure(name + ": deserialiser threw: " + e.what());
    } catch (...) {
        return Result<CustomObject>::Failure(name + ": deserialiser threw");
    }
    if (!object) {
        return Result<CustomObject>::Failure(name + ": deserialiser refused " + std::to_string(bytes.size()) +
                                             " bytes");
    }
    return Result<CustomObject>::Success(std::move(*object));
}

EncodeResult Codec::Encode(const Value& value, const TypeRegistry& types) {
    Encoder<Bytes> encoder(types);
    // Written a byte at a time: room for a property's value or a short event at once, rather than grown
    // from one byte.
    encoder.Out().reserve(64);
    if (!encoder.Write(value, 0)) {
        return EncodeResult::Failure(encoder.Error());
    }
    return EncodeResult::Success(std::move(encoder.Out()));
}

// Runs the same Write as Encode, so an Int32 measures 1 + 4 = 5 and the string "hi" 1 + 4 + 2 = 7.
// Serialisers of custom objects still run, as their output's length is not known otherwise.
Result<std::size_t> Codec::EncodedSize(const Value& value, const TypeRegistry& types, bool* wroteCustom) {
    Encoder<Counted> encoder(types);
    const bool written = encoder.Write(value, 0);
    // Filled in on failure as well, but then it covers only what was visited before the error.
    if (wroteCustom != nullptr)
        *wroteCustom = encoder.WroteCustom();
    if (!written) {
        return Result<std::size_t>::Failure(encoder.Error());
    }
    return Result<std::size_t>::Success(encoder.Out().size);
}

DecodeResult Codec::Decode(std::span<const std::uint8_t> bytes, const TypeRegistry& types,
                           DecodeLimits limits, bool* readCustom) {
    Decoder decoder(bytes, types, limits);
    std::optional<Value> value;
    const bool read = decoder.Read(0, MakeIn{value});
    // Reported before the result is examined, so callers get it for refused input too.
    if (readCustom != nullptr)
        *readCustom = decoder.readCustom_;
    if (!read) {
        return DecodeResult::Failure("at byte " + std::to_string(decoder.Position()) + ": " +
                                     decoder.Error());
    }
    // One value must use up the input: a null followed by one more byte fails with "at byte 1: 1
    // bytes after the value".
    if (!decoder.AtEnd()) {
        return DecodeResult::Failure("at byte " + std::to_string(decoder.Position()) + ": " +
                                     std::to_string(bytes.size() - decoder.Position()) +
                                     " bytes after the value");
    }
    return DecodeResult::Success(std::move(*value));
}

}  // namespace engine::rooms
