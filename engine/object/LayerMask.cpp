/*
 * Translates between layer names, indices and bit masks through one process-wide table, filled
 * with the builtin names on first use. Lookups scan upwards, so a name given to two layers
 * resolves to the lower index.
 */
#include "engine/object/LayerMask.h"

#include <array>
#include <utility>

#include "engine/base/Debug.h"

namespace engine {
namespace {

using Names = std::array<std::string, LayerMask::LayerCount>;

Names BuiltinNames() {
    Names names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

Names& LayerNames() {
    static Names names = BuiltinNames();
    return names;
}

bool IsBuiltin(int index) {
    // Asks a fresh builtin table, not the live one, so a layer the game has named stays renamable.
    // The access is unchecked: callers test the range first.
    return !BuiltinNames()[index].empty();
}

}  // namespace

int LayerMask::NameToLayer(std::string_view layerName) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match layer 3.
    if (layerName.empty())
        return -1;
    const Names& names = LayerNames();
    for (int i = 0; i < LayerCount; ++i) {
        if (names[i] == layerName)
            return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount)
        return {};
    return LayerNames()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    // Unsigned so that layer 31 can be shifted in; "Water" and "UI" give 16 | 32 = 48.
    unsigned mask = 0;
    for (std::string_view name : layerNames) {
        int layer = NameToLayer(name);
        if (layer >= 0)
            mask |= 1U << layer;
    }
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int index, std::string name) {
    if (index < 0 || index >= LayerCount) {
        Debug::LogError("Layer index " + std::to_string(index) + " is outside 0 to 31");
        return;
    }
    if (IsBuiltin(index)) {
        Debug::LogError("Builtin layer " + std::to_string(index) + " cannot be renamed");
        return;
    }
    LayerNames()[index] = std::move(name);
}

void LayerMask::ResetForTests() {
    LayerNames() = BuiltinNames();
}

}  // namespace engine
