/*
 * Encodes a texture as JPEG in memory with libjpeg. RgbRows first lays the pixels out as the
 * encoder wants them, then EncodeToJPG feeds them in row by row. Errors inside libjpeg come back
 * through Fail, which jumps to the setjmp branch that cleans up and reports.
 */
#include "engine/assets/JpegWriter.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "engine/assets/Texture2D.h"

namespace engine {
namespace {

struct ErrorManager {
    // Must stay the first member: libjpeg knows only the address of `base`, and Fail casts it back
    // to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void Fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Rows from the top down, as RGB.
std::vector<unsigned char> RgbRows(const Texture2D& texture) {
    std::vector<unsigned char> rows(static_cast<std::size_t>(texture.width()) * texture.height() * 3);
    std::size_t at = 0;
    // Starts at the highest y, since the texture counts its rows from the bottom.
    for (int y = texture.height() - 1; y >= 0; --y)
        for (int x = 0; x < texture.width(); ++x) {
            const Color c = texture.GetPixel(x, y);
            // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
            // 255.5, cut to 255.
            for (const float channel : {c.r, c.g, c.b})
                rows[at++] = static_cast<unsigned char>(std::clamp(channel, 0.0F, 1.0F) * 255.0F + 0.5F);
        }
    return rows;
}

}  // namespace

std::optional<std::string> EncodeToJPG(const Texture2D& texture, int quality, std::string& error) {
    std::vector<unsigned char> rows = RgbRows(texture);
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    // libjpeg's default handler ends the process, and a replacement must not return, hence the
    // jump.
    errors.base.error_exit = Fail;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        error = "the picture could not be encoded as JPEG";
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(texture.width());
    info.image_height = static_cast<JDIMENSION>(texture.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(texture.width()) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rows.data() + info.next_scanline * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // `buffer` and `size` are final only after jpeg_finish_compress has written out the rest.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

}  // namespace engine
