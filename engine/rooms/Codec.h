#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/rooms/Value.h"

namespace engine::rooms {

template <class T>
struct Result {
    std::optional<T> value;
    std::string error;

    bool Ok() const { return value.has_value(); }
    static Result Success(T value) { return Result{std::move(value), {}}; }
    static Result Failure(std::string error) { return Result{std::nullopt, std::move(error)}; }
};

using Bytes = std::vector<std::uint8_t>;
using EncodeResult = Result<Bytes>;
using DecodeResult = Result<Value>;

// The custom types a codec can write and read, by code byte. A code and a type are registered once.
class TypeRegistry {
public:
    template <class T>
    bool Register(std::uint8_t code, std::function<Bytes(const T&)> serialize,
                  std::function<std::optional<T>(std::span<const std::uint8_t>)> deserialize) {
        if (!serialize || !deserialize) {
            return Add(code, typeid(T), {}, {});
        }
        return Add(
            code, typeid(T),
            [serialize = std::move(serialize)](const CustomObject& object) {
                return serialize(*object.Get<T>());
            },
            [deserialize =
                 std::move(deserialize)](std::span<const std::uint8_t> bytes) -> std::optional<CustomObject> {
                std::optional<T> object = deserialize(bytes);
                if (!object) {
                    return std::nullopt;
                }
                return CustomObject::Make(std::move(*object));
            });
    }

    bool IsRegistered(std::uint8_t code) const { return types_.contains(code); }

    // Fails when the code is not registered, the object is of another type or the serialiser throws.
    Result<Bytes> Serialize(const CustomValue& value) const;
    // Fails when the code is not registered or the deserialiser refuses the bytes or throws.
    Result<CustomObject> Deserialize(std::uint8_t code, std::span<const std::uint8_t> bytes) const;

private:
    using Serializer = std::function<Bytes(const CustomObject&)>;
    using Deserializer = std::function<std::optional<CustomObject>(std::span<const std::uint8_t>)>;

    struct Entry {
        const std::type_info* type;
        Serializer serialize;
        Deserializer deserialize;
    };

    bool Add(std::uint8_t code, const std::type_info& type, Serializer serialize, Deserializer deserialize);

    std::unordered_map<std::uint8_t, Entry> types_;
};

// What one decode may build, so that its time and memory follow what the game sends rather than what a packet
// can hold. Every value counts, the keys of object tables included.
struct DecodeLimits {
    std::size_t maxValues = 1 << 16;
    std::size_t maxTableEntries = 4096;
};

// The binary form of values: a type byte per value, big-endian numbers, 32-bit lengths and counts,
// custom objects as code byte, length and the bytes of their serialiser.
class Codec {
public:
    // Containers nest at most this deep, writing and reading alike.
    static constexpr int MaxDepth = 64;

    static EncodeResult Encode(const Value& value, const TypeRegistry& types);
    // The length of what Encode would write, or its error, with nothing written. `wroteCustom`, when given,
    // tells whether the value holds a custom object: one without measures the same whatever the types.
    static Result<std::size_t> EncodedSize(const Value& value, const TypeRegistry& types,
                                           bool* wroteCustom = nullptr);
    // Fails on anything but exactly one well-formed value within the limits. An object table's key that holds
    // a custom object is refused: custom objects compare by their type's ==, one pair at a time.
    // `readCustom`, when given, tells whether the value holds a custom object: one without is the same
    // whatever the types.
    static DecodeResult Decode(std::span<const std::uint8_t> bytes, const TypeRegistry& types,
                               DecodeLimits limits = {}, bool* readCustom = nullptr);
};

}  // namespace engine::rooms
