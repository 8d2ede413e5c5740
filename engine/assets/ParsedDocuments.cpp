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

#include "engine/assets/JsonEvents.h"
#include "engine/assets/JsonTreeBuilder.h"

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
    if (!BuildTree<JsonTreeBuilder>(text, parsed, [](JsonTreeBuilder&, bool taken) { return taken; }))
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
