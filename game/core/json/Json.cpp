/*
 * Reads JSON text into a node tree and writes a tree back as compact text, with its own rules for
 * numbers. While parsing, a handler that returns false ends the parse and leaves its message for
 * ParseJson to pass on. Writing recurses through objects and arrays, formats doubles itself and
 * leaves the other values to the library.
 */
#include "game/core/json/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/JsonEvents.h"
#include "engine/assets/JsonTreeBuilder.h"

namespace core {
namespace {

// The upper bound is exclusive because 2^63 itself does not fit in an int64 and casting it would
// be undefined. NaN fails the comparison and infinities fall outside the range, so both give no
// value.
std::optional<std::int64_t> WholeInt64(double value) {
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (!(value >= -limit && value < limit) || std::trunc(value) != value)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

// Builds the tree from parser events so that the number rule can look at the number's own text, and bounds
// the nesting.
class TreeBuilder : public engine::JsonTreeBuilder {
public:
    explicit TreeBuilder(JsonNode& root) : JsonTreeBuilder(root) {}

    // What fits is stored as a signed integer, so readers need not expect an unsigned kind from a
    // parse. Above 9223372036854775807 the value becomes a double and may lose its low digits.
    bool number_unsigned(std::uint64_t value) {
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return Put(JsonNode(static_cast<std::int64_t>(value)));
        }
        return Put(JsonNode(static_cast<double>(value)));
    }
    bool number_float(double value, const std::string& text) {
        // The spelling decides first: 1.0 and 1.5e1 have a point and stay doubles although they
        // are whole. 1e30 has no point but does not fit, so it stays a double too.
        if (text.find('.') == std::string::npos) {
            if (auto whole = WholeInt64(value))
                return Put(JsonNode(*whole));
        }
        return Put(JsonNode(value));
    }
    bool binary(JsonNode::binary_t& value) { return Put(JsonNode::binary(std::move(value))); }
    bool start_object(std::size_t) { return Nested(JsonNode::value_t::object); }
    bool start_array(std::size_t) { return Nested(JsonNode::value_t::array); }
    bool parse_error(std::size_t, const std::string&, const JsonNode::exception& e) {
        error_ = e.what();
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    bool Nested(JsonNode::value_t kind) {
        // Once the depth has reached 512 the next container is refused, before it is opened in the
        // tree.
        if (Depth() >= static_cast<std::size_t>(MaxJsonDepth)) {
            error_ = "nesting deeper than " + std::to_string(MaxJsonDepth) + " levels";
            return false;
        }
        return Open(kind);
    }

    std::string error_;
};

// The shortest text that reads back as the same double, with ".0" on a whole number so that it reads back as
// a double rather than an integer.
void WriteDouble(double value, std::string& out) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    const char* end = std::to_chars(text, text + sizeof(text), value).ptr;
    const std::string_view written(text, static_cast<std::size_t>(end - text));
    out += written;
    if (written.find_first_of(".e") == std::string_view::npos)
        out += ".0";
}

// Borrows the library's quoting and escaping for a member name by wrapping it in a node.
void WriteText(const std::string& text, std::string& out) {
    out += JsonNode(text).dump(-1, ' ', false, JsonNode::error_handler_t::replace);
}

void Write(const JsonNode& node, std::string& out) {
    switch (node.type()) {
        case JsonNode::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : node.items()) {
                if (!first)
                    out += ',';
                first = false;
                WriteText(key, out);
                out += ':';
                Write(value, out);
            }
            out += '}';
            return;
        }
        case JsonNode::value_t::array: {
            out += '[';
            bool first = true;
            for (const JsonNode& element : node) {
                if (!first)
                    out += ',';
                first = false;
                Write(element, out);
            }
            out += ']';
            return;
        }
        case JsonNode::value_t::number_float:
            WriteDouble(node.get<double>(), out);
            return;
        default:
            out += node.dump(-1, ' ', false, JsonNode::error_handler_t::replace);
            return;
    }
}

}  // namespace

bool ParseJson(std::string_view text, JsonNode& result, std::string& error) {
    JsonNode tree;
    // Builds into a local tree, so a failed parse leaves the caller's result as it was and fills
    // only the error.
    const bool taken = engine::BuildTree<TreeBuilder>(text, tree, [&](TreeBuilder& builder, bool whole) {
        if (!whole)
            error = builder.Error();
        return whole;
    });
    if (taken)
        result = std::move(tree);
    return taken;
}

std::string WriteJson(const JsonNode& node) {
    std::string out;
    Write(node, out);
    return out;
}

}  // namespace core
