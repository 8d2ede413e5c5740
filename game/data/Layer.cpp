/*
 * Turns a layer name into its number through LayerMask on each call, then compares it with a layer
 * number or a mask bit.
 */
#include "game/data/Layer.h"

#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"

namespace Halvo::Constants {

bool Layer::IsEqual(int32_t layer, std::string_view layerName) {
    return layer == engine::LayerMask::NameToLayer(layerName);
}

bool Layer::IsEqual(const engine::GameObject& gameObject, std::string_view layerName) {
    return IsEqual(gameObject.layer(), layerName);
}

bool Layer::IsLayerInMask(int32_t mask, std::string_view layerName) {
    // Unsigned arithmetic keeps the shift within 0 to 31: -1 becomes 4294967295, whose remainder
    // by 32 is 31.
    const unsigned bit = static_cast<unsigned>(engine::LayerMask::NameToLayer(layerName)) % 32U;
    return (static_cast<uint32_t>(mask) & (1U << bit)) != 0;
}

}  // namespace Halvo::Constants
