#pragma once

#include <string>

namespace engine {

class Texture2D;

// The texture as the bytes of a PNG picture, its top row first; empty when there is nothing to write.
std::string EncodeToPNG(const Texture2D& texture);

}  // namespace engine
