/*
 * Decodes a PNG held in memory by giving cairo a callback that copies successive parts of the
 * string.
 */
#include "engine/assets/PngReader.h"

#include <cairo.h>

#include <cstring>

namespace engine {
namespace {

struct PngBytes {
    const std::string* data;
    size_t at = 0;
};

cairo_status_t ReadPart(void* closure, unsigned char* out, unsigned int length) {
    auto* bytes = static_cast<PngBytes*>(closure);
    // `at` never passes the size, so this subtraction cannot wrap; a short remainder fails without
    // copying.
    if (bytes->data->size() - bytes->at < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, bytes->data->data() + bytes->at, length);
    bytes->at += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

cairo_surface_t* ReadPng(const std::string& data) {
    PngBytes bytes{&data};
    return cairo_image_surface_create_from_png_stream(&ReadPart, &bytes);
}

}  // namespace engine
