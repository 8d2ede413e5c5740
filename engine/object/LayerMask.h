#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The names of the 32 layers. The builtin layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI" are named from the start; the game names the others.
class LayerMask {
public:
    LayerMask() = delete;

    static constexpr int LayerCount = 32;

    // The first layer with that name, -1 when none has it (an empty name never matches).
    static int NameToLayer(std::string_view layerName);
    // Empty for an unnamed layer or a number outside 0 to 31.
    static std::string LayerToName(int layer);
    // The bits of the named layers; names no layer has add nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames);

    // Builtin layers keep their names; an index outside 0 to 31 or of a builtin layer logs an error.
    static void SetLayerName(int index, std::string name);
    static void ResetForTests();
};

}  // namespace engine
