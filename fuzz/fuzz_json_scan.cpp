// Input: a JSON text. Where the quick scanner takes a text whole, the library's parser must take it too and
// give the same events, values and number texts, in the same order; and the tree built from any text is the
// library's own tree (a key met twice in its first place with its last value), or discarded with it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonEvents.h"
#include "engine/assets/JsonTreeBuilder.h"

namespace {

// Each event as one line; a double by its exact bits.
struct Recorder {
    std::vector<std::string> events;
    bool failed = false;

    bool null() { return Add("null"); }
    bool boolean(bool value) { return Add(value ? "true" : "false"); }
    bool number_integer(std::int64_t value) { return Add("i" + std::to_string(value)); }
    bool number_unsigned(std::uint64_t value) { return Add("u" + std::to_string(value)); }
    bool number_float(double value, const std::string& text) {
        char bits[64];
        std::snprintf(bits, sizeof bits, "%a", value);
        return Add(std::string("f") + bits + " " + text);
    }
    bool string(std::string& value) { return Add("s" + value); }
    bool binary(nlohmann::ordered_json::binary_t&) { return Add("binary"); }
    bool start_object(std::size_t size) { return Add("{" + std::to_string(size)); }
    bool key(std::string& value) { return Add("k" + value); }
    bool end_object() { return Add("}"); }
    bool start_array(std::size_t size) { return Add("[" + std::to_string(size)); }
    bool end_array() { return Add("]"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        failed = true;
        return false;
    }

    bool Add(std::string event) {
        events.push_back(std::move(event));
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::ordered_json built = engine::ParseTree(text);
    const nlohmann::ordered_json library = nlohmann::ordered_json::parse(text, nullptr, false);
    if (built.is_discarded() != library.is_discarded() || (!built.is_discarded() && built != library))
        __builtin_trap();
    Recorder scanned;
    if (engine::ScanJson(text, scanned) != engine::JsonScan::Done)
        return 0;
    Recorder parsed;
    const bool accepted = nlohmann::ordered_json::sax_parse(text, &parsed);
    if (!accepted || parsed.failed || parsed.events != scanned.events)
        __builtin_trap();
    return 0;
}
