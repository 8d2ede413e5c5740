/*
 * Turns a texture into PNG bytes through a cairo image surface. EncodeToPNG creates the surface,
 * WritePremultipliedRows fills its memory with flipped and premultiplied pixels, and cairo hands
 * the encoded file to WritePart piece by piece. A failure at any of these stages gives an empty
 * string and no log line.
 */
#include "engine/assets/PngWriter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/assets/Texture2D.h"

namespace engine {
namespace {

// Cairo may deliver one picture over several calls, so each piece is appended to the string behind
// `closure`.
cairo_status_t WritePart(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

double Clamp01(float value) {
    return std::clamp(static_cast<double>(value), 0.0, 1.0);
}

}  // namespace

void WritePremultipliedRows(const Texture2D& texture, int x, int y, int width, int height,
                            unsigned char* rows, int stride) {
    // The texture's rows go up from its bottom; a picture's go down from its top.
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // With a height of 3 and `y` 0, row 0 reads texture row 2, the top one. A part
            // reaching past the texture gets clear pixels there, because GetPixel does the bounds
            // check.
            const Color c = texture.GetPixel(x + column, texture.height() - 1 - (y + row));
            const double a = Clamp01(c.a);
            const auto channel = [a](float v) {
                return static_cast<std::uint32_t>(std::lround(Clamp01(v) * a * 255));
            };
            // Alpha sits in the top byte. Stored red 255 with alpha 128 gives 128 in both bytes; a
            // channel never exceeds alpha, as premultiplied data requires.
            const std::uint32_t pixel = static_cast<std::uint32_t>(std::lround(a * 255)) << 24U |
                                        channel(c.r) << 16U | channel(c.g) << 8U | channel(c.b);
            std::memcpy(
                rows + static_cast<std::ptrdiff_t>(row) * stride + static_cast<std::ptrdiff_t>(column) * 4,
                &pixel, sizeof pixel);
        }
    }
}

std::string EncodeToPNG(const Texture2D& texture) {
    const int width = texture.width();
    const int height = texture.height();
    // One side is widened before multiplying, so the product cannot overflow int.
    if (width <= 0 || height <= 0 ||
        static_cast<std::int64_t>(width) * height > Texture2D::kMaxDocumentPixels)
        return {};
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    // Cairo wants a flush before its pixels are touched directly and mark_dirty afterwards, or it
    // may work from stale contents.
    cairo_surface_flush(surface.get());
    WritePremultipliedRows(texture, 0, 0, width, height, cairo_image_surface_get_data(surface.get()),
                           cairo_image_surface_get_stride(surface.get()));
    cairo_surface_mark_dirty(surface.get());
    std::string png;
    if (cairo_surface_write_to_png_stream(surface.get(), &WritePart, &png) != CAIRO_STATUS_SUCCESS)
        return {};
    return png;
}

}  // namespace engine
