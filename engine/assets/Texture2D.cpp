/*
 * Builds pictures in memory from JSON documents or PNG files and gives access to their pixels.
 * Parse either paints a fill and optional rows itself or passes an image path to FromImage, which
 * reads the file and reuses a decoded copy kept for the process when the bytes still match.
 * FromPng and FromImage share Decode, which lets cairo convert the picture and then undoes its
 * premultiplied alpha. Every texture comes from Create, and its rows are stored from the bottom
 * up, so sources that run from the top are flipped on the way in.
 */
#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <cairo.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/assets/PngReader.h"
#include "engine/base/Debug.h"

namespace engine {
namespace {

uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0F, 1.0F) * 255.0F));
}

float FromByte(uint8_t value) {
    return static_cast<float>(value) / 255.0F;
}

// Limits the encoded file, not the decoded picture, whose size Decode checks separately.
constexpr size_t kMaxImageBytes = size_t{16} << 20U;
constexpr size_t kMaxImagePath = 256;
// The decoded pictures kept for the process add up to this at most.
constexpr size_t kMaxKeptPixelBytes = size_t{64} << 20U;

// Pictures decoded once for the process: every client of a process shows the same files, and decoding and
// unpremultiplying them is far dearer than copying their pixels. A file is known by its bytes, not its path.
struct DecodedPicture {
    // The encoded bytes as read, compared with the file on every lookup to tell whether the pixels
    // still belong to it.
    std::string file;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// `mutex` guards both the map and `bytes`, and `bytes` must stay the sum of the sizes of all
// `pixels` in the map. Entries are keyed by resources path, so equal files under two paths are
// kept twice.
struct DecodedPictures {
    std::mutex mutex;
    std::map<std::string, DecodedPicture, std::less<>> byPath;
    size_t bytes = 0;
};

// A function-local static is constructed on first use, and the language makes that construction
// happen once even with several threads.
DecodedPictures& Decoded() {
    static DecodedPictures pictures;
    return pictures;
}

}  // namespace

// Goes straight to Decode: pictures given as bytes have no path to be kept under and are decoded
// on each call.
std::unique_ptr<Texture2D> Texture2D::FromPng(const std::string& name, const std::string& data) {
    if (data.size() > kMaxImageBytes) {
        Debug::LogError("Texture2D: the picture for " + name + " is beyond " +
                        std::to_string(kMaxImageBytes) + " bytes");
        return nullptr;
    }
    return Decode(name, "the picture", data);
}

std::unique_ptr<Texture2D> Texture2D::Decode(const std::string& name, const std::string& source,
                                             const std::string& data) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> image(ReadPng(data),
                                                                             &cairo_surface_destroy);
    const int width = cairo_image_surface_get_width(image.get());
    const int height = cairo_image_surface_get_height(image.get());
    // The side limits alone do not bound the memory: 8192 x 8192 passes them but has 67108864
    // pixels, four times kMaxDocumentPixels. These checks also cover those of Create, so the
    // texture made below is not null.
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS || width <= 0 || height <= 0 ||
        width > kMaxSide || height > kMaxSide || int64_t{width} * height > kMaxDocumentPixels) {
        Debug::LogError("Texture2D: " + source + " for " + name + " is no PNG picture");
        return nullptr;
    }
    // Whatever the file's format, the picture reads as premultiplied ARGB32, rows from the top.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> argb(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
    cairo_t* cr = cairo_create(argb.get());
    cairo_set_source_surface(cr, image.get(), 0, 0);
    // SOURCE copies the pixels with their alpha instead of blending them over what the surface
    // holds.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Drawing must be flushed before the surface's memory is read directly.
    cairo_surface_flush(argb.get());
    const unsigned char* pixels = cairo_image_surface_get_data(argb.get());
    const int stride = cairo_image_surface_get_stride(argb.get());
    auto texture = Create(width, height, TextureFormat::RGBA32, false);
    texture->SetName(name);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, pixels + static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(x) * 4,
                        sizeof pixel);
            // Cairo's colours are already multiplied by alpha and the texture's are not, so each
            // is divided by it. The pixel 0x80800000 has alpha 128/255 and red 128/255, which
            // gives back red 1. With alpha 0 the colour is lost, and the pixel becomes clear black
            // instead of dividing by zero.
            const float a = static_cast<float>(pixel >> 24U) / 255.0F;
            const auto channel = [a, pixel](unsigned shift) {
                return a > 0 ? static_cast<float>((pixel >> shift) & 0xFFU) / 255.0F / a : 0.0F;
            };
            // The first row read is the top one and goes to `height - 1`, the texture's last row.
            texture->SetPixel(x, height - 1 - y, {channel(16), channel(8), channel(0), a});
        }
    }
    return texture;
}

std::unique_ptr<Texture2D> Texture2D::FromImage(const std::string& name, const std::string& path) {
    const std::string file = "resources/" + path + ".png";
    std::string data;
    // The path is checked first, so an empty or overlong one never reaches the content reader. The
    // file is read on every call, even for a kept picture, since its bytes decide whether the kept
    // one still applies.
    if (path.empty() || path.size() > kMaxImagePath || !Content::ReadFile(file, data) ||
        data.size() > kMaxImageBytes) {
        Debug::LogError("Texture2D: no picture " + file + " for " + name);
        return nullptr;
    }
    {
        // The lock lasts for the lookup and the copy but not for Decode, so a slow picture does
        // not hold up other threads. Two threads may therefore decode the same file at once.
        DecodedPictures& decoded = Decoded();
        std::lock_guard lock(decoded.mutex);
        if (auto kept = decoded.byPath.find(path);
            kept != decoded.byPath.end() && kept->second.file == data) {
            auto texture = Create(kept->second.width, kept->second.height, TextureFormat::RGBA32, false);
            texture->SetName(name);
            // The pixels are copied, so painting on the result does not change the kept picture.
            // The assignment fits because kept pictures are RGBA32 too, the one format Decode
            // makes.
            texture->pixels_ = kept->second.pixels;
            return texture;
        }
    }
    auto texture = Decode(name, file, data);
    if (!texture)
        return nullptr;
    DecodedPictures& decoded = Decoded();
    std::lock_guard lock(decoded.mutex);
    // Looked up again because the lock was released meanwhile: the entry may hold older bytes, or
    // another thread may have just added it. Its size is subtracted before erase, which
    // invalidates `kept`.
    auto kept = decoded.byPath.find(path);
    if (kept != decoded.byPath.end()) {
        decoded.bytes -= kept->second.pixels.size();
        decoded.byPath.erase(kept);
    }
    // Nothing else is evicted to make room: a picture that does not fit is returned but not kept.
    // A 4096 x 4096 picture takes 64 MiB, the whole budget, so it is kept only when the map is
    // empty.
    if (decoded.bytes + texture->pixels_.size() <= kMaxKeptPixelBytes) {
        decoded.bytes += texture->pixels_.size();
        decoded.byPath.emplace(path, DecodedPicture{.file = data,
                                                    .width = texture->width_,
                                                    .height = texture->height_,
                                                    .pixels = texture->pixels_});
    }
    return texture;
}

// The constructor is private and checks nothing, so its callers rely on this test. It bounds the
// sides alone; the limit on the pixel count is applied by Parse and Decode.
std::unique_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool mipChain) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Debug::LogError("Texture2D: invalid size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    return std::unique_ptr<Texture2D>(new Texture2D(width, height, format, mipChain));
}

namespace {

// "rows" from the top down, one character a pixel, each character a colour of "palette"; a row or a picture
// shorter than the texture leaves the fill, a longer one or an unknown character is malformed.
bool PaintRows(const nlohmann::ordered_json& doc, Texture2D& texture) {
    // The caller has made sure that "rows" exists; on a const document this access does not check
    // it.
    const auto& rows = doc["rows"];
    const auto palette = doc.find("palette");
    if (!rows.is_array() || rows.size() > static_cast<size_t>(texture.height()) || palette == doc.end() ||
        !palette->is_object())
        return false;
    std::map<char, Color> colors;
    for (const auto& [key, value] : palette->items()) {
        // The size counts bytes, so a character outside ASCII, which takes several in UTF-8, is
        // refused as a key.
        if (key.size() != 1 || !value.is_array() || value.size() != 4)
            return false;
        float channels[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!value[i].is_number())
                return false;
            channels[i] = value[i].get<float>();
        }
        colors[key[0]] = Color(channels[0], channels[1], channels[2], channels[3]);
    }
    for (size_t row = 0; row < rows.size(); ++row) {
        if (!rows[row].is_string())
            return false;
        const std::string line = rows[row].get<std::string>();
        if (line.size() > static_cast<size_t>(texture.width()))
            return false;
        // With a height of 2, row 0 lands on y 1, the top. Rows before a malformed one are already
        // painted when false is returned, so the caller has to drop the texture.
        const int y = texture.height() - 1 - static_cast<int>(row);
        for (size_t x = 0; x < line.size(); ++x) {
            auto color = colors.find(line[x]);
            if (color == colors.end())
                return false;
            texture.SetPixel(static_cast<int>(x), y, color->second);
        }
    }
    return true;
}

}  // namespace

// There are two kinds of null: text that is no texture document returns it silently, so callers
// can try other kinds of asset, while a malformed document also logs an error.
std::unique_ptr<Texture2D> Texture2D::Parse(const std::string& name, const std::string& text) {
    const auto root = nlohmann::ordered_json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("texture"))
        return nullptr;
    const auto& doc = root["texture"];
    // An "image" takes precedence: size, fill and rows beside it are ignored, and the picture's
    // own size is used.
    if (doc.is_object() && doc.contains("image")) {
        if (!doc["image"].is_string()) {
            Debug::LogError("Texture2D: malformed texture document " + name);
            return nullptr;
        }
        return FromImage(name, doc["image"].get<std::string>());
    }
    // A missing side, a fraction such as 2.5 or a "texture" that is no object reads as 0, which
    // the range check below refuses.
    const auto side = [&doc](const char* key) {
        return doc.is_object() && doc.contains(key) && doc[key].is_number_integer() ? doc[key].get<int64_t>()
                                                                                    : 0;
    };
    const int64_t width = side("width");
    const int64_t height = side("height");
    const bool fillValid =
        doc.is_object() && (!doc.contains("fill") || (doc["fill"].is_array() && doc["fill"].size() == 4));
    // The sides are tested before the product, which is then at most 2^28. A document that gets
    // past this is known to be an object, so the lookups after it can rely on that.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxDocumentPixels || !fillValid) {
        Debug::LogError("Texture2D: malformed texture document " + name);
        return nullptr;
    }
    Color fill{0.0F, 0.0F, 0.0F, 0.0F};
    if (doc.contains("fill")) {
        float channels[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!doc["fill"][i].is_number()) {
                Debug::LogError("Texture2D: malformed texture document " + name);
                return nullptr;
            }
            channels[i] = doc["fill"][i].get<float>();
        }
        fill = {channels[0], channels[1], channels[2], channels[3]};
    }
    auto texture = Create(static_cast<int>(width), static_cast<int>(height), TextureFormat::RGBA32, false);
    texture->SetName(name);
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x)
            texture->SetPixel(x, y, fill);
    }
    // Rows are painted after the fill, so pixels they do not cover keep it.
    if (doc.contains("rows") && !PaintRows(doc, *texture)) {
        Debug::LogError("Texture2D: malformed texture document " + name);
        return nullptr;
    }
    return texture;
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(width), height_(height), format_(format) {
    // Counts the halvings of the longer side down to 1: for 300 x 20, log2 of 300 is about 8.2,
    // which gives 8 + 1 = 9 levels. Only the count is kept; `pixels_` holds the full-size picture
    // alone.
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
    // Pixels are packed without row padding: in a texture 4 wide, (3, 2) is pixel 11 and starts at
    // byte 33 in RGB24 or 44 in RGBA32.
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
    // RGB24 has no fourth byte: writing one would overwrite the next pixel's red, or run past the
    // end at the last pixel.
    if (format_ == TextureFormat::RGBA32)
        pixels_[at + 3] = ToByte(color.a);
}

}  // namespace engine
