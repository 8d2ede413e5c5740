#include "engine/assets/ParsedDocuments.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <list>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Kept {
    std::string text;
    ParsedDocuments::Tree tree;
};

// A long text's hash is of its length and of bytes spread over it, so that a look-up of a scene's text costs
// a few hundred bytes' hashing rather than its whole length; texts that differ elsewhere only share a bucket,
// where they are told apart by comparing them whole.
struct TextHash {
    std::size_t operator()(std::string_view text) const noexcept {
        constexpr std::size_t kWhole = 1024, kEnds = 256, kSpread = 64;
        if (text.size() <= kWhole)
            return std::hash<std::string_view>{}(text);
        char sample[2 * kEnds + kSpread * 8 + sizeof(std::size_t)];
        char* at = sample;
        const auto take = [&](std::size_t from, std::size_t bytes) {
            std::memcpy(at, text.data() + from, bytes);
            at += bytes;
        };
        take(0, kEnds);
        take(text.size() - kEnds, kEnds);
        const std::size_t step = (text.size() - 8) / (kSpread - 1);
        for (std::size_t i = 0; i < kSpread; ++i)
            take(i * step, 8);
        const std::size_t size = text.size();
        std::memcpy(at, &size, sizeof size);
        return std::hash<std::string_view>{}(std::string_view(sample, sizeof sample));
    }
};

struct Store {
    std::mutex mutex;
    // Most recently asked for first; the index's keys view the texts in the list, which never move.
    std::list<Kept> order;
    std::unordered_map<std::string_view, std::list<Kept>::iterator, TextHash> index;
    std::size_t bytes = 0;
    std::size_t maxBytes = ParsedDocuments::kDefaultMaxBytes;
};

// Drops the least recently asked for until the texts fit the bound.
void Trim(Store& store) {
    while (store.bytes > store.maxBytes) {
        const Kept& last = store.order.back();
        store.bytes -= last.text.size();
        store.index.erase(last.text);
        store.order.pop_back();
    }
}

Store& TheStore() {
    static Store store;
    return store;
}

using Json = nlohmann::ordered_json;

// The tree the library's own parse makes, built from its parser's events. An object's members wait in a list
// of their own until it closes: a member pair's key is const, so a growing object would copy every member
// already in it, subtrees and all, where the list only moves them.
class TreeBuilder {
public:
    explicit TreeBuilder(Json& root) : root_(root) {}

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

private:
    // A frame a level deep, kept for the next container at that level with its list's room.
    struct Frame {
        Json node;
        // The key this container takes in the object it lies in.
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
    };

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

    Json& root_;
    std::vector<Frame> open_;
    std::size_t depth_ = 0;
    std::string key_;
};

}  // namespace

ParsedDocuments::Tree ParsedDocuments::Of(const std::string& text) {
    Store& store = TheStore();
    {
        std::lock_guard lock(store.mutex);
        if (auto found = store.index.find(text); found != store.index.end()) {
            store.order.splice(store.order.begin(), store.order, found->second);
            return found->second->tree;
        }
    }
    // Parsed unlocked: another thread asking for another document need not wait for this one.
    Json parsed;
    TreeBuilder builder(parsed);
    if (!Json::sax_parse(text.begin(), text.end(), &builder))
        return nullptr;
    Tree tree = std::make_shared<const nlohmann::ordered_json>(std::move(parsed));
    std::lock_guard lock(store.mutex);
    if (text.size() > store.maxBytes)
        return tree;
    if (auto found = store.index.find(text); found != store.index.end())
        return found->second->tree;
    store.order.push_front(Kept{.text = text, .tree = tree});
    store.index.emplace(store.order.front().text, store.order.begin());
    store.bytes += text.size();
    Trim(store);
    return tree;
}

std::string ParsedDocuments::ErrorOf(const std::string& text) {
    try {
        [[maybe_unused]] const auto parsed = nlohmann::ordered_json::parse(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

void ParsedDocuments::SetMaxBytes(std::size_t maxBytes) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.maxBytes = maxBytes;
    Trim(store);
}

std::size_t ParsedDocuments::KeptBytes() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.bytes;
}

void ParsedDocuments::Clear() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.index.clear();
    store.order.clear();
    store.bytes = 0;
}

}  // namespace engine
