#pragma once

#include <string>

namespace engine {

class Texture2D;

// The texture as the bytes of a PNG picture, its top row first; empty when there is nothing to write.
std::string EncodeToPNG(const Texture2D& texture);

// The part of the texture `width` by `height` from `x`, `y` (counted from its top-left corner) as rows of
// cairo's 32-bit ARGB with colours premultiplied by alpha, top row first, each `stride` bytes after the last.
void WritePremultipliedRows(const Texture2D& texture, int x, int y, int width, int height,
                            unsigned char* rows, int stride);

}  // namespace engine
