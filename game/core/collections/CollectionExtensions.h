#pragma once

#include <cstdint>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/EnumNames.h"
#include "game/core/text/EnumText.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tools/MiscTools.h"

namespace core {

// Extract targets for a list or a dictionary inside a JSON dictionary: the node in that tree, or null when
// the stored value is a JSON null.
struct JsonListRef {
    const JsonNode* node = nullptr;
};
struct JsonDictRef {
    const JsonNode* node = nullptr;
};

}  // namespace core

class CollectionExtensions {
public:
    // Typed read of the dictionary's key: converts the value to the output's type and writes it only on
    // success. With `necessary` a missing key or a value that does not convert logs an error (an
    // enumeration that does not parse never logs).
    static bool Extract(const core::JsonNode& dictionary, std::string_view key, bool& output, bool necessary);
    static bool Extract(const core::JsonNode& dictionary, std::string_view key, std::int32_t& output,
                        bool necessary);
    static bool Extract(const core::JsonNode& dictionary, std::string_view key, std::int64_t& output,
                        bool necessary);
    static bool Extract(const core::JsonNode& dictionary, std::string_view key, std::uint64_t& output,
                        bool necessary);
    static bool Extract(const core::JsonNode& dictionary, std::string_view key, float& output,
                        bool necessary);
    static bool Extract(const core::JsonNode& dictionary, std::string_view key, double& output,
                        bool necessary);
    static bool Extract(const core::JsonNode& dictionary, std::string_view key, std::string& output,
                        bool necessary);
    static bool Extract(const core::JsonNode& dictionary, std::string_view key, core::JsonListRef& output,
                        bool necessary);
    static bool Extract(const core::JsonNode& dictionary, std::string_view key, core::JsonDictRef& output,
                        bool necessary);
    template <engine::NamedEnum E>
    static bool Extract(const core::JsonNode& dictionary, std::string_view key, E& output, bool necessary) {
        std::optional<std::string> text = ValueText(dictionary, key, necessary);
        if (!text)
            return false;
        std::optional<E> value = core::ParseEnumText<E>(*text, true);
        if (!value)
            return false;
        output = *value;
        return true;
    }

    template <class T>
    static T ExtractOrDefault(const core::JsonNode& dictionary, std::string_view key, T defaultValue) {
        Extract(dictionary, key, defaultValue, false);
        return defaultValue;
    }

    // Throws std::out_of_range for an empty list.
    template <std::ranges::random_access_range List>
    static std::ranges::range_value_t<List> GetRandomItem(const List& items) {
        if (std::ranges::empty(items)) {
            throw std::out_of_range(
                "Index was out of range. Must be non-negative and less than the size of the collection.");
        }
        return std::ranges::begin(items)[GetRandomItemIndex(items)];
    }
    template <std::ranges::random_access_range List>
    static std::ranges::range_value_t<List> GetRandomItemOrDefault(const List& items) {
        if (std::ranges::empty(items))
            return {};
        return std::ranges::begin(items)[GetRandomItemIndex(items)];
    }
    // 0 for an empty list.
    template <std::ranges::random_access_range List>
    static int GetRandomItemIndex(const List& items) {
        return MiscTools::random->Next(0, static_cast<int>(std::ranges::size(items)));
    }

    template <class Map>
    static typename Map::mapped_type GetValueOrDefault(const Map& dictionary,
                                                       const typename Map::key_type& key) {
        auto it = dictionary.find(key);
        return it != dictionary.end() ? it->second : typename Map::mapped_type{};
    }

    static std::string ToJsonString(const core::JsonNode& value);

    // Reads a text of the room service's byte form at the index: a 32-bit big-endian length N, then N bytes
    // of UTF-8. Advances the index by 4 once the length is read and by N once the text is.
    static std::optional<std::string> StringFromPhotonBytes(std::span<const std::uint8_t> bytes, int& index);

private:
    // The value's text for an enumeration parse; none (logged when necessary) for a missing key, none
    // without a log for a value that has no text.
    static std::optional<std::string> ValueText(const core::JsonNode& dictionary, std::string_view key,
                                                bool necessary);
};
