#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/EnumNames.h"
#include "engine/math/Color.h"

namespace engine {

enum class TextureFormat : int {
    RGB24 = 3,
    RGBA32 = 4,
};

constexpr auto EnumNameTable(TextureFormat) {
    using enum TextureFormat;
    return std::to_array<EnumEntry<TextureFormat>>({{RGB24, "RGB24"}, {RGBA32, "RGBA32"}});
}

enum class FilterMode : int {
    Point = 0,
    Bilinear = 1,
    Trilinear = 2,
};

constexpr auto EnumNameTable(FilterMode) {
    using enum FilterMode;
    return std::to_array<EnumEntry<FilterMode>>(
        {{Point, "Point"}, {Bilinear, "Bilinear"}, {Trilinear, "Trilinear"}});
}

enum class TextureWrapMode : int {
    Repeat = 0,
    Clamp = 1,
};

constexpr auto EnumNameTable(TextureWrapMode) {
    using enum TextureWrapMode;
    return std::to_array<EnumEntry<TextureWrapMode>>({{Repeat, "Repeat"}, {Clamp, "Clamp"}});
}

// A picture in memory, rows from the bottom up. A new texture is black (transparent black with alpha)
// and samples as the engine's defaults: bilinear, anisotropy 1, repeating, no mipmap bias.
class Texture2D final : public Asset {
public:
    static constexpr int kMaxSide = 16384;
    // Documents come from bundles that may come from elsewhere: their pictures stay within 64 MiB.
    static constexpr int64_t kMaxDocumentPixels = int64_t{4096} * 4096;

    // Null, with an error line, for a side that is not positive or beyond kMaxSide.
    static std::unique_ptr<Texture2D> Create(int width, int height,
                                             TextureFormat format = TextureFormat::RGBA32,
                                             bool mipChain = true);
    // A texture document of resources and bundles, one colour over the whole picture, or the pixels of a PNG
    // picture in content/resources named by its path without ".png":
    //     {"texture": {"width": 4, "height": 4, "fill": [1, 1, 1, 1]}}
    //     {"texture": {"image": "DeepReign/Textures/Images/Maps/minimap_scnb_dr_map_01"}}
    // or small pictures drawn in characters from the top row down, each a colour of the palette:
    //     {"texture": {"width": 4, "height": 2, "palette": {"r": [1, 0, 0, 1], "g": [0, 1, 0, 1]},
    //      "rows": ["rrgg", "ggrr"]}}
    // Null when the text is not one (with an error line naming `name` when it is a malformed one).
    static std::unique_ptr<Texture2D> Parse(const std::string& name, const std::string& text);
    // The pixels of the PNG picture at a resources path; null, with an error line, when there is none.
    static std::unique_ptr<Texture2D> FromImage(const std::string& name, const std::string& path);
    // The pixels of the PNG picture held in `data`, such as a downloaded one; null, with an error line naming
    // `name`, when the bytes are no PNG or the picture is beyond the limits of resource pictures.
    static std::unique_ptr<Texture2D> FromPng(const std::string& name, const std::string& data);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    // 1 without mipmaps; the full chain down to 1 x 1 otherwise.
    int mipmapCount() const { return mipmapCount_; }

    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
    int anisoLevel() const { return anisoLevel_; }
    void SetAnisoLevel(int level) { anisoLevel_ = level; }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }
    float mipMapBias() const { return mipMapBias_; }
    void SetMipMapBias(float bias) { mipMapBias_ = bias; }

    // Bytes per pixel of the format, red first.
    int bytesPerPixel() const;
    const std::vector<uint8_t>& rawTextureData() const { return pixels_; }
    // A pixel outside the texture reads as clear and is not written. RGB24 reads alpha 1.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);

private:
    Texture2D(int width, int height, TextureFormat format, bool mipChain);
    // `source` names where the bytes came from in the error line.
    static std::unique_ptr<Texture2D> Decode(const std::string& name, const std::string& source,
                                             const std::string& data);
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_;
    int height_;
    TextureFormat format_;
    int mipmapCount_ = 1;
    FilterMode filterMode_ = FilterMode::Bilinear;
    int anisoLevel_ = 1;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    float mipMapBias_ = 0.0F;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
