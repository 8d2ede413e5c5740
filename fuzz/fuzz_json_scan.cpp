// Input: a JSON text. Where the quick scanner takes a text whole, the library's parser must take it too and
// give the same events, values and number texts, in the same order; and the tree built from any text is the
// library's own tree (a key met twice in its first place with its last value), or discarded with it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonEvents.h"
#include "engine/assets/JsonTreeBuilder.h"
#include "engine/testing/JsonEventLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::ordered_json built = engine::ParseTree(text);
    const nlohmann::ordered_json library = nlohmann::ordered_json::parse(text, nullptr, false);
    if (built.is_discarded() != library.is_discarded() || (!built.is_discarded() && built != library))
        __builtin_trap();
    engine::testing::JsonEventLog scanned;
    if (engine::ScanJson(text, scanned) != engine::JsonScan::Done)
        return 0;
    engine::testing::JsonEventLog parsed;
    const bool accepted = nlohmann::ordered_json::sax_parse(text, &parsed);
    if (!accepted || parsed.failed || parsed.events != scanned.events)
        __builtin_trap();
    return 0;
}
