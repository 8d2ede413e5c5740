#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/EnumNames.h"
#include "game/core/text/EnumText.h"
#include "game/core/json/JsonFwd.h"

// A read-only view of a JSON document whose values are addressed by paths of keys and list indexes
// separated by '/', relative to the current group. Every getter returns the caller's default when the path
// does not resolve or the value does not convert.
class JsonPrefs {
public:
    // Shares the tree; an aliasing pointer lets a view of a sub-node keep the whole document alive.
    explicit JsonPrefs(std::shared_ptr<const core::JsonNode> data);
    explicit JsonPrefs(std::string_view jsonText);

    bool Contains(std::string_view key) const;
    // The node as it is (a JSON null is a null node, not the default).
    const core::JsonNode* Value(std::string_view key, const core::JsonNode* defaultValue = nullptr) const;
    int ValueInt(std::string_view key, int defaultValue = 0) const;
    std::int64_t ValueLong(std::string_view key, std::int64_t defaultValue = 0) const;
    float ValueFloat(std::string_view key, float defaultValue = 0) const;
    double ValueDouble(std::string_view key, double defaultValue = 0) const;
    bool ValueBool(std::string_view key, bool defaultValue = false) const;
    std::string ValueString(std::string_view key, std::string_view defaultValue = {}) const;
    // The tree's own list, or an empty one.
    const core::JsonNode& ValueObjectList(std::string_view key) const;
    const core::JsonNode* ValueObjectList(std::string_view key, const core::JsonNode* defaultValue) const;
    // The tree's own dictionary, or an empty one.
    const core::JsonNode& ValueObjectDict(std::string_view key) const;
    const core::JsonNode* ValueObjectDict(std::string_view key, const core::JsonNode* defaultValue) const;
    const core::JsonNode* GetDataAsDictionary() const;
    // The profile's price record from a dictionary: "currency" names a member of the price's currency in
    // any letter case or gives its number, "value" reads as ValueInt with 0 by default. None when the path
    // does not resolve to a dictionary or the currency is missing, empty or no member of the currency.
    // A template because the price type belongs to the game data, which builds on this layer.
    template <class Price>
    std::optional<Price> ValuePrice(std::string_view key) const;

    std::vector<std::string> ChildGroups() const;
    std::vector<std::string> ChildKeys() const;
    std::string Group() const;
    void BeginGroup(std::string_view prefix);
    void EndGroup();

    // The whole document, whatever group is open.
    std::string ToString() const;

private:
    struct PriceFields {
        std::string currency;
        int value = 0;
    };

    const core::JsonNode* Find(std::string_view key) const;
    std::optional<PriceFields> FindPriceFields(std::string_view key) const;
    std::vector<std::string> Children(bool containers) const;
    void Reroot();

    std::shared_ptr<const core::JsonNode> m_data;
    const core::JsonNode* m_root;
    std::vector<std::string> m_prefix;
    // Segments each open group pushed, so a group is closed whole.
    std::vector<std::size_t> m_groupSizes;
};

template <class Price>
std::optional<Price> JsonPrefs::ValuePrice(std::string_view key) const {
    using Currency = std::remove_cvref_t<decltype(std::declval<Price&>().currency)>;
    std::optional<PriceFields> fields = FindPriceFields(key);
    if (!fields)
        return std::nullopt;
    std::optional<Currency> currency = core::ParseEnumText<Currency>(fields->currency, true);
    if (!currency || engine::FindEnumName(*currency).empty())
        return std::nullopt;
    return Price(fields->value, *currency);
}
