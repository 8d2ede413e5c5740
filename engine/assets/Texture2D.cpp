#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Debug.h"

namespace engine {
namespace {

uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0F, 1.0F) * 255.0F));
}

float FromByte(uint8_t value) {
    return static_cast<float>(value) / 255.0F;
}

}  // namespace

std::unique_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool mipChain) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Debug::LogError("Texture2D: invalid size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    return std::unique_ptr<Texture2D>(new Texture2D(width, height, format, mipChain));
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(width), height_(height), format_(format) {
    if (mipChain)
        mipmapCount_ = static_cast<int>(std::floor(std::log2(std::max(width, height)))) + 1;
    pixels_.assign(
        static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerPixel()), 0);
}

int Texture2D::bytesPerPixel() const {
    return format_ == TextureFormat::RGB24 ? 3 : 4;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!Inside(x, y))
        return {0.0F, 0.0F, 0.0F, 0.0F};
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                      static_cast<size_t>(bytesPerPixel());
    const float alpha = format_ == TextureFormat::RGB24 ? 1.0F : FromByte(pixels_[at + 3]);
    return {FromByte(pixels_[at]), FromByte(pixels_[at + 1]), FromByte(pixels_[at + 2]), alpha};
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (!Inside(x, y))
        return;
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                      static_cast<size_t>(bytesPerPixel());
    pixels_[at] = ToByte(color.r);
    pixels_[at + 1] = ToByte(color.g);
    pixels_[at + 2] = ToByte(color.b);
    if (format_ == TextureFormat::RGBA32)
        pixels_[at + 3] = ToByte(color.a);
}

}  // namespace engine
