#include "engine/math/Color.h"

namespace engine {

namespace {

std::uint8_t ToByte(float channel) {
    // Written so NaN lands on 0 rather than in an undefined conversion.
    float clamped = channel > 0.0F ? Mathf::Min(channel, 1.0F) : 0.0F;
    return static_cast<std::uint8_t>(Mathf::Round(clamped * 255.0F));
}

}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

}  // namespace engine
