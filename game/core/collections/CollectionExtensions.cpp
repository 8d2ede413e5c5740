/*
 * Reads typed values out of JSON dictionaries and decodes length-prefixed text from byte buffers.
 * Each Extract overload supplies a conversion to ExtractAs, which finds the node through Lookup,
 * converts it and writes the output only on success. The necessary flag decides whether a failure
 * is logged, not whether it is reported: the result is false either way. StringFromPhotonBytes
 * stands apart from this path and moves the caller's index along the buffer as it reads.
 */
#include "game/core/collections/CollectionExtensions.h"

#include <limits>
#include <type_traits>

#include "engine/base/Debug.h"
#include "game/core/bus/ByteStream.h"
#include "game/core/text/Conversions.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"

using core::JsonNode;

namespace {

const char* TypeName(const JsonNode& value) {
    switch (value.type()) {
        case JsonNode::value_t::boolean:
            return "Boolean";
        case JsonNode::value_t::number_integer:
            return "Int64";
        case JsonNode::value_t::number_unsigned:
            return "UInt64";
        case JsonNode::value_t::number_float:
            return "Double";
        case JsonNode::value_t::string:
            return "String";
        case JsonNode::value_t::array:
            return "List`1";
        case JsonNode::value_t::object:
            return "Dictionary`2";
        default:
            return "null";
    }
}

// A node that is not an object counts as a dictionary without the key. The result points into the
// dictionary, so it holds only while that node lives unchanged.
const JsonNode* Lookup(const JsonNode& dictionary, std::string_view key, bool necessary) {
    if (dictionary.is_object()) {
        auto it = dictionary.find(key);
        if (it != dictionary.end())
            return &*it;
    }
    if (necessary)
        engine::Debug::LogError(core::Format("Dictionary parsing error. No value with key '{0}'", key));
    return nullptr;
}

// The output keeps its old value on every failure, so a caller can put a default there first and
// ignore the result. The conversion returns an empty optional to refuse a node, be it of the wrong
// kind, unparsable or out of range.
template <class T, class Convert>
bool ExtractAs(const JsonNode& dictionary, std::string_view key, T& output, bool necessary,
               const char* typeName, Convert convert) {
    const JsonNode* value = Lookup(dictionary, key, necessary);
    if (value == nullptr)
        return false;
    std::optional<T> converted = convert(*value);
    if (!converted) {
        // An optional value of the wrong kind is passed over as silently as a missing one.
        if (necessary) {
            engine::Debug::LogError(
                core::Format("Dictionary parsing error. Value with key '{0}' is {1}, {2} expected.", key,
                             TypeName(*value), typeName));
        }
        return false;
    }
    output = std::move(*converted);
    return true;
}

// Integer and float values as a double, bools as 1 and 0; none for anything else.
std::optional<double> NumberOf(const JsonNode& value) {
    switch (value.type()) {
        case JsonNode::value_t::boolean:
            return value.get<bool>() ? 1.0 : 0.0;
        // A double holds every integer only up to 2^53: 9007199254740993 becomes 9007199254740992.
        // This is why the integer overloads do not come through here.
        case JsonNode::value_t::number_integer:
            return static_cast<double>(value.get<std::int64_t>());
        case JsonNode::value_t::number_unsigned:
            return static_cast<double>(value.get<std::uint64_t>());
        case JsonNode::value_t::number_float:
            return value.get<double>();
        default:
            return std::nullopt;
    }
}

// Integers convert exactly (a double would lose digits of large ones), floats by rounding.
template <class T>
std::optional<T> ToInteger(const JsonNode& value, std::optional<T> (*parse)(std::string_view),
                           std::optional<T> (*fromDouble)(double)) {
    constexpr auto max = std::numeric_limits<T>::max();
    switch (value.type()) {
        case JsonNode::value_t::boolean:
            return static_cast<T>(value.get<bool>() ? 1 : 0);
        case JsonNode::value_t::number_integer: {
            auto number = value.get<std::int64_t>();
            // The split is needed because comparing a negative number with unsigned limits would
            // first turn it into a huge positive one. For a signed T both ends are checked, so
            // 2147483648 is refused as Int32.
            if constexpr (std::is_signed_v<T>) {
                if (number < std::numeric_limits<T>::min() || number > max)
                    return std::nullopt;
            } else if (number < 0) {
                // Only the sign is checked for an unsigned T. That is enough for a 64-bit one,
                // which holds every non-negative int64; a narrower type would need an upper bound
                // too.
                return std::nullopt;
            }
            return static_cast<T>(number);
        }
        case JsonNode::value_t::number_unsigned: {
            auto number = value.get<std::uint64_t>();
            // Both sides are unsigned 64-bit here, so the comparison is exact. For Int64 the
            // largest accepted value is 9223372036854775807.
            if (number > static_cast<std::uint64_t>(max))
                return std::nullopt;
            return static_cast<T>(number);
        }
        case JsonNode::value_t::number_float:
            return fromDouble(value.get<double>());
        case JsonNode::value_t::string:
            return parse(value.get_ref<const std::string&>());
        default:
            return std::nullopt;
    }
}

// Gives scalars as text and refuses null, lists and dictionaries. Booleans are capitalised, unlike
// in JSON.
std::optional<std::string> TextOf(const JsonNode& value) {
    switch (value.type()) {
        case JsonNode::value_t::string:
            return value.get<std::string>();
        case JsonNode::value_t::boolean:
            return std::string(value.get<bool>() ? "True" : "False");
        case JsonNode::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case JsonNode::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case JsonNode::value_t::number_float:
            return core::ToInvariantString(value.get<double>());
        default:
            return std::nullopt;
    }
}

void LogDecodeFailure(const std::string& message) {
    engine::Debug::LogError("Exception: " + message + "\n  at CollectionExtensions.StringFromPhotonBytes");
}

}  // namespace

bool CollectionExtensions::Extract(const JsonNode& dictionary, std::string_view key, bool& output,
                                   bool necessary) {
    return ExtractAs(dictionary, key, output, necessary, "Boolean",
                     [](const JsonNode& value) -> std::optional<bool> {
                         if (value.is_string())
                             return core::ParseBool(value.get_ref<const std::string&>());
                         auto number = NumberOf(value);
                         if (!number)
                             return std::nullopt;
                         // Any number other than 0 is true, so 0.5 is true as well; it is not cut
                         // to an integer first.
                         return *number != 0.0;
                     });
}

bool CollectionExtensions::Extract(const JsonNode& dictionary, std::string_view key, std::int32_t& output,
                                   bool necessary) {
    // The parser and the float conversion passed here must belong to the same type as the output,
    // since ToInteger leaves the range of strings and floats to them.
    return ExtractAs(dictionary, key, output, necessary, "Int32", [](const JsonNode& value) {
        return ToInteger<std::int32_t>(value, core::ParseInt32, core::ConvertToInt32);
    });
}

bool CollectionExtensions::Extract(const JsonNode& dictionary, std::string_view key, std::int64_t& output,
                                   bool necessary) {
    return ExtractAs(dictionary, key, output, necessary, "Int64", [](const JsonNode& value) {
        return ToInteger<std::int64_t>(value, core::ParseInt64, core::ConvertToInt64);
    });
}

bool CollectionExtensions::Extract(const JsonNode& dictionary, std::string_view key, std::uint64_t& output,
                                   bool necessary) {
    return ExtractAs(dictionary, key, output, necessary, "UInt64", [](const JsonNode& value) {
        return ToInteger<std::uint64_t>(value, core::ParseUInt64, core::ConvertToUInt64);
    });
}

bool CollectionExtensions::Extract(const JsonNode& dictionary, std::string_view key, float& output,
                                   bool necessary) {
    return ExtractAs(dictionary, key, output, necessary, "Single",
                     [](const JsonNode& value) -> std::optional<float> {
                         if (value.is_string())
                             return core::ParseSingle(value.get_ref<const std::string&>());
                         auto number = NumberOf(value);
                         if (!number)
                             return std::nullopt;
                         // Numbers pass through a double and are narrowed here, so large integers
                         // lose digits; strings go straight to the single-precision parser.
                         return core::ToSingle(*number);
                     });
}

bool CollectionExtensions::Extract(const JsonNode& dictionary, std::string_view key, double& output,
                                   bool necessary) {
    return ExtractAs(dictionary, key, output, necessary, "Double",
                     [](const JsonNode& value) -> std::optional<double> {
                         if (value.is_string())
                             return core::ParseDouble(value.get_ref<const std::string&>());
                         return NumberOf(value);
                     });
}

bool CollectionExtensions::Extract(const JsonNode& dictionary, std::string_view key, std::string& output,
                                   bool necessary) {
    return ExtractAs(dictionary, key, output, necessary, "String", [](const JsonNode& value) {
        // A null counts as an empty string and succeeds, while the number and boolean overloads
        // refuse it. The optional is spelled out because both returns of the lambda must have one
        // type.
        if (value.is_null())
            return std::optional<std::string>(std::string());
        return TextOf(value);
    });
}

bool CollectionExtensions::Extract(const JsonNode& dictionary, std::string_view key,
                                   core::JsonListRef& output, bool necessary) {
    return ExtractAs(dictionary, key, output, necessary, "List`1",
                     [](const JsonNode& value) -> std::optional<core::JsonListRef> {
                         // A null succeeds with a default-made reference, so a true result does
                         // not prove that there is a list to read.
                         if (value.is_null())
                             return core::JsonListRef{};
                         if (value.is_array())
                             return core::JsonListRef{&value};
                         return std::nullopt;
                     });
}

bool CollectionExtensions::Extract(const JsonNode& dictionary, std::string_view key,
                                   core::JsonDictRef& output, bool necessary) {
    return ExtractAs(dictionary, key, output, necessary, "Dictionary`2",
                     [](const JsonNode& value) -> std::optional<core::JsonDictRef> {
                         // Treats null as the list overload does: the call succeeds, yet no
                         // dictionary stands behind the output.
                         if (value.is_null())
                             return core::JsonDictRef{};
                         if (value.is_object())
                             return core::JsonDictRef{&value};
                         return std::nullopt;
                     });
}

// Differs from extracting a string in two ways: a null value gives none instead of an empty text,
// and the necessary flag logs only a missing key, not a value that has no text form.
std::optional<std::string> CollectionExtensions::ValueText(const JsonNode& dictionary, std::string_view key,
                                                           bool necessary) {
    const JsonNode* value = Lookup(dictionary, key, necessary);
    if (value == nullptr)
        return std::nullopt;
    return TextOf(*value);
}

std::string CollectionExtensions::ToJsonString(const JsonNode& value) {
    return core::WriteJson(value);
}

// The layout is a 4-byte big-endian length followed by that many bytes of UTF-8. With index 10 and
// a length of 5, the text is read from 14 and index ends at 19, ready for the next field. Failures
// up to reading the length leave index alone; later ones leave it just behind the length.
std::optional<std::string> CollectionExtensions::StringFromPhotonBytes(std::span<const std::uint8_t> bytes,
                                                                       int& index) {
    // Has to come before the cast to size_t below, which would turn -1 into a huge offset.
    if (index < 0) {
        LogDecodeFailure(core::Format("Index {0} is negative.", index));
        return std::nullopt;
    }
    // Guarantees that adding the 4 bytes of the length cannot overflow the int.
    if (index > std::numeric_limits<int>::max() - 4) {
        LogDecodeFailure(core::Format("Index {0} is beyond the addressable range.", index));
        return std::nullopt;
    }
    core::ByteReader reader(bytes, static_cast<std::size_t>(index));
    std::optional<std::int32_t> length = reader.ReadInt32BE();
    if (!length) {
        LogDecodeFailure(core::Format("The buffer of {0} bytes ends before the text length at index {1}.",
                                      bytes.size(), index));
        return std::nullopt;
    }
    // The reader keeps its own position, so index is moved by hand in step with it.
    index += 4;
    // Subtracts from the maximum instead of adding to index, because the sum could overflow before
    // it is compared. A length of 0 passes.
    if (*length < 0 || *length > std::numeric_limits<int>::max() - index) {
        LogDecodeFailure(
            core::Format("The text length {0} at index {1} is out of range.", *length, index - 4));
        return std::nullopt;
    }
    // The length counts bytes, not characters, so text outside ASCII has fewer characters than
    // this number.
    std::optional<std::string> text = reader.ReadUtf8(*length);
    if (!text) {
        LogDecodeFailure(
            core::Format("The buffer of {0} bytes ends before the text of {1} bytes at index {2}.",
                         bytes.size(), *length, index));
        return std::nullopt;
    }
    index += *length;
    return text;
}
