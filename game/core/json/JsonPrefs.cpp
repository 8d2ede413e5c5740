/*
 * Gives typed reads from a JSON tree by slash-separated path, with a default for what is missing
 * or cannot be converted. Keyed reads go through Find, which starts at m_root, and the Value
 * methods then convert the node they get. BeginGroup and EndGroup move m_root by changing
 * m_prefix, so the same key can reach different nodes depending on the open groups. m_data holds
 * the tree, while m_root is a bare pointer into it or to a shared null node, so nodes handed out
 * last only as long as their tree.
 */
#include "game/core/json/JsonPrefs.h"

#include <limits>
#include <optional>

#include "engine/base/Debug.h"
#include "game/core/json/Json.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/Excerpt.h"
#include "game/core/text/StringFormat.h"

using core::JsonNode;

namespace {

// The node is a function-local static, so pointers and references to it stay valid after the call.
// The empty list and dictionary below work the same way.
const JsonNode& NullNode() {
    static const JsonNode node;
    return node;
}

const JsonNode& EmptyList() {
    static const JsonNode node = JsonNode::array();
    return node;
}

const JsonNode& EmptyDict() {
    static const JsonNode node = JsonNode::object();
    return node;
}

// Empty segments are dropped, so "/a//b/" gives a and b, and "/" gives none. The segments are
// views into the key and must not outlive its text.
std::vector<std::string_view> SplitPath(std::string_view key) {
    std::vector<std::string_view> segments;
    while (!key.empty()) {
        std::size_t slash = key.find('/');
        std::string_view segment = key.substr(0, slash);
        if (!segment.empty())
            segments.push_back(segment);
        if (slash == std::string_view::npos)
            break;
        key.remove_prefix(slash + 1);
    }
    return segments;
}

// Walks down one segment at a time: by name in an object, by index in an array, so "items/2" is
// the third element of items. A missing name, a bad or out-of-range index, or a segment left over
// at a plain value gives null. With no segments the starting node itself is returned. It is a
// template because Find passes views and Reroot passes stored strings.
template <class Segments>
const JsonNode* Resolve(const JsonNode* node, const Segments& segments) {
    for (const auto& segment : segments) {
        if (node->is_object()) {
            auto it = node->find(segment);
            if (it == node->end())
                return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            auto index = core::ParseInt32(segment);
            if (!index || *index < 0 || static_cast<std::size_t>(*index) >= node->size())
                return nullptr;
            node = &(*node)[static_cast<std::size_t>(*index)];
        } else {
            return nullptr;
        }
    }
    return node;
}

// Rejects and logs only a key with no characters; "/" passes and later resolves to the current
// root.
bool KeyUsable(std::string_view key) {
    if (!key.empty())
        return true;
    engine::Debug::LogError("JsonPrefs: Can't read empty or null key!");
    return false;
}

// Converts a node to a 32- or 64-bit integer. No value means that it cannot be converted, and the
// callers then use their default; a JSON null counts as 0 instead.
template <class T>
std::optional<T> IntegerFrom(const JsonNode& node) {
    constexpr auto min = std::numeric_limits<T>::min();
    constexpr auto max = std::numeric_limits<T>::max();
    switch (node.type()) {
        case JsonNode::value_t::null:
            return T{0};
        case JsonNode::value_t::boolean:
            return T{node.get<bool>() ? 1 : 0};
        case JsonNode::value_t::number_integer: {
            auto value = node.get<std::int64_t>();
            // Out of range is refused rather than wrapped: 3000000000 gives ValueInt its default,
            // while ValueLong returns it.
            if (value < min || value > max)
                return std::nullopt;
            return static_cast<T>(value);
        }
        // The parser in Json.cpp turns unsigned numbers into signed ones or doubles, so this case
        // serves trees built in another way.
        case JsonNode::value_t::number_unsigned: {
            auto value = node.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(max))
                return std::nullopt;
            return static_cast<T>(value);
        }
        case JsonNode::value_t::number_float:
            if constexpr (sizeof(T) == 4) {
                return core::ConvertToInt32(node.get<double>());
            } else {
                return core::ConvertToInt64(node.get<double>());
            }
        case JsonNode::value_t::string:
            if constexpr (sizeof(T) == 4) {
                return core::ParseInt32(node.get_ref<const std::string&>());
            } else {
                return core::ParseInt64(node.get_ref<const std::string&>());
            }
        // Objects, arrays and binary values have no integer form.
        default:
            return std::nullopt;
    }
}

// Numbers and bools as doubles; texts are left to the caller.
std::optional<double> NonTextNumber(const JsonNode& node) {
    switch (node.type()) {
        case JsonNode::value_t::null:
            return 0.0;
        case JsonNode::value_t::boolean:
            return node.get<bool>() ? 1.0 : 0.0;
        case JsonNode::value_t::number_integer:
            return static_cast<double>(node.get<std::int64_t>());
        case JsonNode::value_t::number_unsigned:
            return static_cast<double>(node.get<std::uint64_t>());
        case JsonNode::value_t::number_float:
            return node.get<double>();
        default:
            return std::nullopt;
    }
}

}  // namespace

JsonPrefs::JsonPrefs(std::shared_ptr<const JsonNode> data) : m_data(std::move(data)), m_root(nullptr) {
    // A shared pointer with an empty owner refers to the static null node without ever deleting
    // it. After this m_data is never null, which the other methods rely on.
    if (!m_data)
        m_data = std::shared_ptr<const JsonNode>(std::shared_ptr<const JsonNode>(), &NullNode());
    m_root = m_data.get();
}

JsonPrefs::JsonPrefs(std::string_view jsonText) : m_root(nullptr) {
    auto tree = std::make_shared<JsonNode>();
    std::string error;
    // After a failed parse the tree is null, so the error is followed by the warning below. The
    // valid text "null" logs the warning alone.
    if (!core::ParseJson(jsonText, *tree, error)) {
        engine::Debug::LogError("JsonPrefs: Can't deserialize JSON data, error: " + core::Excerpt(error));
        *tree = nullptr;
    }
    if (tree->is_null())
        engine::Debug::LogWarning("JsonPrefs: Deserialized data is null, " + core::Excerpt(jsonText));
    m_data = std::move(tree);
    m_root = m_data.get();
}

// Looks the key up from the root of the open group, not of the document. Null stands for an empty
// key as well as for a path that leads nowhere.
const JsonNode* JsonPrefs::Find(std::string_view key) const {
    if (!KeyUsable(key))
        return nullptr;
    return Resolve(m_root, SplitPath(key));
}

bool JsonPrefs::Contains(std::string_view key) const {
    return Find(key) != nullptr;
}

// The default is only for a path that is not found; a JSON null that is present is returned as a
// node.
const JsonNode* JsonPrefs::Value(std::string_view key, const JsonNode* defaultValue) const {
    const JsonNode* node = Find(key);
    return node != nullptr ? node : defaultValue;
}

int JsonPrefs::ValueInt(std::string_view key, int defaultValue) const {
    const JsonNode* node = Find(key);
    if (node == nullptr)
        return defaultValue;
    // The default also covers a node that is found but cannot be converted.
    return IntegerFrom<std::int32_t>(*node).value_or(defaultValue);
}

std::int64_t JsonPrefs::ValueLong(std::string_view key, std::int64_t defaultValue) const {
    const JsonNode* node = Find(key);
    if (node == nullptr)
        return defaultValue;
    return IntegerFrom<std::int64_t>(*node).value_or(defaultValue);
}

float JsonPrefs::ValueFloat(std::string_view key, float defaultValue) const {
    const JsonNode* node = Find(key);
    if (node == nullptr)
        return defaultValue;
    // Text is parsed straight to single precision, while numbers go through double first.
    if (node->is_string())
        return core::ParseSingle(node->get_ref<const std::string&>()).value_or(defaultValue);
    auto number = NonTextNumber(*node);
    return number ? core::ToSingle(*number) : defaultValue;
}

double JsonPrefs::ValueDouble(std::string_view key, double defaultValue) const {
    const JsonNode* node = Find(key);
    if (node == nullptr)
        return defaultValue;
    if (node->is_string()) {
        const std::string& text = node->get_ref<const std::string&>();
        // The text is tried as written first. Only if that fails are commas replaced by points, so
        // a refused "1,5" gets a second try as "1.5".
        if (auto value = core::ParseDouble(text))
            return *value;
        std::string pointed = text;
        for (char& c : pointed) {
            if (c == ',')
                c = '.';
        }
        return core::ParseDouble(pointed).value_or(defaultValue);
    }
    return NonTextNumber(*node).value_or(defaultValue);
}

bool JsonPrefs::ValueBool(std::string_view key, bool defaultValue) const {
    const JsonNode* node = Find(key);
    if (node == nullptr)
        return defaultValue;
    if (node->is_string())
        return core::ParseBool(node->get_ref<const std::string&>()).value_or(defaultValue);
    if (node->is_null())
        return false;
    // Any number other than zero is true, so 0.5 is true. Lists and dictionaries have no number
    // and give the default.
    auto number = NonTextNumber(*node);
    return number ? *number != 0.0 : defaultValue;
}

// The default is used only when the path is not found. A node of any kind yields some text, even
// where that text is empty.
std::string JsonPrefs::ValueString(std::string_view key, std::string_view defaultValue) const {
    const JsonNode* node = Find(key);
    if (node == nullptr)
        return std::string(defaultValue);
    switch (node->type()) {
        case JsonNode::value_t::string:
            return node->get<std::string>();
        case JsonNode::value_t::number_integer:
            return std::to_string(node->get<std::int64_t>());
        case JsonNode::value_t::number_unsigned:
            return std::to_string(node->get<std::uint64_t>());
        case JsonNode::value_t::number_float:
            return core::Format("{0:G15}", node->get<double>());
        case JsonNode::value_t::boolean:
            return node->get<bool>() ? "True" : "False";
        // Containers give a fixed type name, not their contents; use ValueObjectList or
        // ValueObjectDict to read them.
        case JsonNode::value_t::array:
            return "System.Collections.Generic.List`1[System.Object]";
        case JsonNode::value_t::object:
            return "System.Collections.Generic.Dictionary`2[System.String,System.Object]";
        // A JSON null ends up here and reads as empty text, not as the default.
        default:
            return std::string();
    }
}

// Can be dereferenced and looped over without a check, because a missing or differently typed node
// gives the shared empty list.
const JsonNode& JsonPrefs::ValueObjectList(std::string_view key) const {
    const JsonNode* node = ValueObjectList(key, &EmptyList());
    return *node;
}

// Returns the default pointer as given, null included, when the node is missing or is not an
// array.
const JsonNode* JsonPrefs::ValueObjectList(std::string_view key, const JsonNode* defaultValue) const {
    const JsonNode* node = Find(key);
    return node != nullptr && node->is_array() ? node : defaultValue;
}

const JsonNode& JsonPrefs::ValueObjectDict(std::string_view key) const {
    return *ValueObjectDict(key, &EmptyDict());
}

// An array is not accepted here, although paths can step through one by index.
const JsonNode* JsonPrefs::ValueObjectDict(std::string_view key, const JsonNode* defaultValue) const {
    const JsonNode* node = Find(key);
    return node != nullptr && node->is_object() ? node : defaultValue;
}

std::optional<JsonPrefs::PriceFields> JsonPrefs::FindPriceFields(std::string_view key) const {
    const JsonNode* node = Find(key);
    if (node == nullptr || !node->is_object())
        return std::nullopt;
    // Shares ownership with m_data but points at the price node, so nothing is copied and the keys
    // below are relative to the price.
    JsonPrefs price(std::shared_ptr<const JsonNode>(m_data, node));
    std::string currency = price.ValueString("currency");
    // A missing, null or empty currency means no price at all, while a missing value still gives a
    // price of 0.
    if (currency.empty())
        return std::nullopt;
    return PriceFields{std::move(currency), price.ValueInt("value", 0)};
}

// Looks at the whole document whatever groups are open, and gives null when its top level is not
// an object.
const JsonNode* JsonPrefs::GetDataAsDictionary() const {
    return m_data->is_object() ? m_data.get() : nullptr;
}

// Lists the current root's direct children, either the objects and arrays or the plain values, so
// the two public methods split the children between them. Array elements are named by index, which
// Resolve can read back as a path segment. A plain or null root has no children.
std::vector<std::string> JsonPrefs::Children(bool containers) const {
    std::vector<std::string> names;
    if (m_root->is_object()) {
        for (const auto& [name, child] : m_root->items()) {
            if (child.is_structured() == containers)
                names.push_back(name);
        }
    } else if (m_root->is_array()) {
        for (std::size_t i = 0; i < m_root->size(); ++i) {
            if ((*m_root)[i].is_structured() == containers)
                names.push_back(std::to_string(i));
        }
    }
    return names;
}

std::vector<std::string> JsonPrefs::ChildGroups() const {
    return Children(true);
}

std::vector<std::string> JsonPrefs::ChildKeys() const {
    return Children(false);
}

// Only the innermost segment: after BeginGroup("shop/items") this is "items".
std::string JsonPrefs::Group() const {
    return m_prefix.empty() ? std::string() : m_prefix.back();
}

void JsonPrefs::BeginGroup(std::string_view prefix) {
    // An unusable name still opens a group (of no segments), so its EndGroup does not close an outer one.
    const std::size_t before = m_prefix.size();
    if (KeyUsable(prefix)) {
        for (std::string_view segment : SplitPath(prefix))
            m_prefix.emplace_back(segment);
    }
    // Remembers how many segments this call added, so that one EndGroup undoes all of them:
    // "shop/items" records 2.
    m_groupSizes.push_back(m_prefix.size() - before);
    Reroot();
}

// A call without an open group is ignored. The prefix must be shortened before the size is popped,
// since that size says by how much.
void JsonPrefs::EndGroup() {
    if (m_groupSizes.empty())
        return;
    m_prefix.resize(m_prefix.size() - m_groupSizes.back());
    m_groupSizes.pop_back();
    Reroot();
}

// Resolves again from the top of the document, so closing a group works even if the group did not
// exist. Inside such a group the root is the null node and named keys are not found, so reads fall
// back to their defaults.
void JsonPrefs::Reroot() {
    const JsonNode* root = Resolve(m_data.get(), m_prefix);
    m_root = root != nullptr ? root : &NullNode();
}

// Writes the whole document, not just the open group.
std::string JsonPrefs::ToString() const {
    return core::WriteJson(*m_data);
}
