#pragma once

#include <string>

namespace engine {

class Texture2D;

class ImageConversion {
public:
    ImageConversion() = delete;

    // The picture as baseline JPEG bytes, its top row first; quality 1 to 100. Empty when the encoder fails.
    static std::string EncodeToJPG(const Texture2D& texture, int quality = 75);
};

}  // namespace engine
