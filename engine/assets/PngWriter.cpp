#include "engine/assets/PngWriter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/assets/Texture2D.h"

namespace engine {
namespace {

cairo_status_t WritePart(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::uint32_t Channel(float value, float alpha) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value * alpha, 0.0F, 1.0F) * 255.0F));
}

}  // namespace

std::string EncodeToPNG(const Texture2D& texture) {
    const int width = texture.width();
    const int height = texture.height();
    if (width <= 0 || height <= 0 ||
        static_cast<std::int64_t>(width) * height > Texture2D::kMaxDocumentPixels)
        return {};
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    cairo_surface_flush(surface.get());
    unsigned char* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // The texture's rows go up from its bottom; a picture's go down from its top. Cairo keeps its colours
    // premultiplied by alpha.
    for (int row = 0; row < height; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(row) * stride);
        for (int x = 0; x < width; ++x) {
            const Color c = texture.GetPixel(x, height - 1 - row);
            const float a = std::clamp(c.a, 0.0F, 1.0F);
            out[x] =
                (Channel(1.0F, a) << 24) | (Channel(c.r, a) << 16) | (Channel(c.g, a) << 8) | Channel(c.b, a);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    std::string png;
    if (cairo_surface_write_to_png_stream(surface.get(), &WritePart, &png) != CAIRO_STATUS_SUCCESS)
        return {};
    return png;
}

}  // namespace engine
