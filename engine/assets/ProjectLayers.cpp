/*
 * Reads the project's layer table from a JSON document and hands its names to LayerMask in two
 * passes. Load fetches the text and LoadFromText checks every entry before the first name is set,
 * so a bad entry late in the list leaves the layer names untouched.
 */
#include "engine/assets/ProjectLayers.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/base/Debug.h"
#include "engine/object/LayerMask.h"

namespace engine {

bool ProjectLayers::Load() {
    std::string text;
    if (!Content::ReadFile(DOCUMENT, text)) {
        Debug::LogError(std::string("The project's layer table ") + DOCUMENT + " is missing");
        return false;
    }
    return LoadFromText(text);
}

bool ProjectLayers::LoadFromText(const std::string& text) {
    // Parsing without exceptions yields a discarded value for bad JSON, which is no object and so
    // ends in the malformed branch.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json* layers =
        document.is_object() && document.contains("layers") ? &document["layers"] : nullptr;
    std::vector<std::pair<int, std::string>> named;
    bool valid = layers && layers->is_array();
    // The first bad entry stops the loop. An empty array stays valid and names nothing.
    for (size_t i = 0; valid && i < layers->size(); ++i) {
        const nlohmann::json& entry = (*layers)[i];
        valid = entry.is_object() && entry.contains("index") && entry["index"].is_number_integer() &&
                entry.contains("name") && entry["name"].is_string();
        // The range check is done on 64 bits: narrowed to int first, 4294967304 would turn into 8
        // and pass.
        const int64_t index = valid ? entry["index"].get<int64_t>() : -1;
        valid = valid && index >= 0 && index < LayerMask::LayerCount;
        if (valid)
            named.emplace_back(static_cast<int>(index), entry["name"].get<std::string>());
    }
    if (!valid) {
        Debug::LogError(
            std::string("The project's layer table ") + DOCUMENT +
            " is malformed: it needs \"layers\", each with an \"index\" from 0 to 31 and a \"name\"");
        return false;
    }
    for (auto& [index, name] : named)
        LayerMask::SetLayerName(index, std::move(name));
    return true;
}

}  // namespace engine
