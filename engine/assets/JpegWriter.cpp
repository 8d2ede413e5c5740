#include "engine/assets/JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "engine/assets/Texture2D.h"

namespace engine {
namespace {

struct Failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // Where the picture grows; in memory the jump cannot lose.
    unsigned char* buffer;
    unsigned long size;
};

// The library's default ends the process; a failed picture is the caller's to report.
void Fail(j_common_ptr info) {
    auto* failure = reinterpret_cast<Failure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->jump, 1);
}

}  // namespace

std::optional<std::string> EncodeToJPG(const Texture2D& texture, int quality, std::string& error) {
    const int width = texture.width();
    const int height = texture.height();
    // The rows as 8-bit RGB, top first: the texture keeps them bottom up.
    std::vector<unsigned char> rows(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color c = texture.GetPixel(x, height - 1 - y);
            unsigned char* out = &rows[(static_cast<std::size_t>(y) * width + x) * 3];
            const float channels[3] = {c.r, c.g, c.b};
            for (int i = 0; i < 3; ++i) {
                const float v = channels[i] < 0 ? 0 : (channels[i] > 1 ? 1 : channels[i]);
                out[i] = static_cast<unsigned char>(v * 255.0F + 0.5F);
            }
        }

    jpeg_compress_struct info{};
    Failure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = &Fail;
    if (setjmp(failure.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(failure.buffer);
        error = failure.message;
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &failure.buffer, &failure.size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality < 1 ? 1 : (quality > 100 ? 100 : quality), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rows[static_cast<std::size_t>(info.next_scanline) * width * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string picture(reinterpret_cast<const char*>(failure.buffer), failure.size);
    jpeg_destroy_compress(&info);
    std::free(failure.buffer);
    return picture;
}

}  // namespace engine
