#pragma once

#include <optional>
#include <string>

namespace engine {

class Texture2D;

// The texture as a baseline JPEG picture (colour, alpha dropped), top row first as a viewer shows it;
// none, with `error`, when the encoder fails. `quality` from 1 to 100.
std::optional<std::string> EncodeToJPG(const Texture2D& texture, int quality, std::string& error);

}  // namespace engine
