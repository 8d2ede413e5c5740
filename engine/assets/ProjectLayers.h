#pragma once

#include <string>

namespace engine {

// The project's layer table: the names of the layers the title's scenes and code use, in the content
// document "project/layers.json":
//     {"layers": [{"index": 8, "name": "Player"}, ...]}
class ProjectLayers {
public:
    ProjectLayers() = delete;

    static constexpr const char* DOCUMENT = "project/layers.json";

    // Names the layers of the content's table. False, with an error line, when the document is missing or
    // malformed; then no layer is named from it. Builtin layers keep their names
    // (the layer table logs the refusal).
    static bool Load();
    static bool LoadFromText(const std::string& text);
};

}  // namespace engine
