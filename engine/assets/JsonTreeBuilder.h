#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonEvents.h"

namespace engine {

// The tree the library's own parse makes, built from its parser's events. An object's members wait in a list
// of their own until it closes: a member pair's key is const, so a growing object would copy every member
// already in it, subtrees and all, where the list only moves them. A parse with rules of its own derives from
// it and hides the events it takes otherwise; the parser calls them by the handler's own type.
class JsonTreeBuilder {
public:
    using Json = nlohmann::ordered_json;

    explicit JsonTreeBuilder(Json& root) : root_(root) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool value) { return Put(Json(value)); }
    bool number_integer(std::int64_t value) { return Put(Json(value)); }
    bool number_unsigned(std::uint64_t value) { return Put(Json(value)); }
    bool number_float(double value, const std::string&) { return Put(Json(value)); }
    bool string(std::string& value) { return Put(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return Put(Json(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool key(std::string& key) {
        key_ = std::move(key);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }

protected:
    // How many containers are open.
    std::size_t Depth() const { return depth_; }

    bool Put(Json&& value) {
        if (depth_ == 0) {
            root_ = std::move(value);
            return true;
        }
        Frame& top = open_[depth_ - 1];
        if (top.node.is_array())
            top.node.push_back(std::move(value));
        else
            top.members.emplace_back(std::move(key_), std::move(value));
        return true;
    }
    bool Open(Json::value_t kind) {
        if (depth_ == open_.size())
            open_.emplace_back();
        Frame& frame = open_[depth_++];
        frame.node = Json(kind);
        frame.key = std::move(key_);
        return true;
    }
    bool Close() {
        Frame& closed = open_[--depth_];
        if (closed.node.is_object()) {
            auto& members = closed.node.get_ref<Json::object_t&>();
            members.reserve(closed.members.size());
            // A key met twice keeps its first place and takes its last value.
            for (auto& [key, value] : closed.members)
                if (auto [at, added] = members.emplace(key, std::move(value)); !added)
                    at->second = std::move(value);
            closed.members.clear();
        }
        key_ = std::move(closed.key);
        return Put(std::move(closed.node));
    }

private:
    // A frame a level deep, kept for the next container at that level with its list's room.
    struct Frame {
        Json node;
        // The key this container takes in the object it lies in.
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
    };

    Json& root_;
    std::vector<Frame> open_;
    std::size_t depth_ = 0;
    std::string key_;
};

// Builds `tree` from `text` through a `Builder` made on it: from the scanner's events where it is sure of the
// text, else from the library's parser, with the tree and the builder made afresh so that the result and the
// error are the library's own. `done` is handed the builder that ran and whether the text was taken whole.
template <class Builder, class Json, class Done>
auto BuildTree(std::string_view text, Json& tree, Done&& done) {
    {
        Builder builder(tree);
        if (const JsonScan scan = ScanJson(text, builder); scan != JsonScan::Unsure)
            return done(builder, scan == JsonScan::Done);
    }
    tree = Json();
    Builder again(tree);
    const bool parsed = Json::sax_parse(text.data(), text.data() + text.size(), &again);
    return done(again, parsed);
}

// The tree `Json::parse(text, nullptr, false)` makes, a discarded value for a malformed text.
inline JsonTreeBuilder::Json ParseTree(std::string_view text) {
    JsonTreeBuilder::Json tree;
    if (!BuildTree<JsonTreeBuilder>(text, tree, [](JsonTreeBuilder&, bool taken) { return taken; }))
        return JsonTreeBuilder::Json(JsonTreeBuilder::Json::value_t::discarded);
    return tree;
}

}  // namespace engine
