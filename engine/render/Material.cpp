#include "engine/render/Material.h"

#include "engine/assets/Texture2D.h"

namespace engine {

Texture2D* Material::GetTexture(const std::string& property) const {
    auto texture = textures_.find(property);
    return texture == textures_.end() ? nullptr : texture->second.get();
}

Color Material::GetColor(const std::string& property) const {
    auto color = colors_.find(property);
    return color == colors_.end() ? Color(0, 0, 0, 0) : color->second;
}

float Material::GetFloat(const std::string& property) const {
    auto value = floats_.find(property);
    return value == floats_.end() ? 0.0F : value->second;
}

bool Material::HasProperty(const std::string& property) const {
    return textures_.contains(property) || colors_.contains(property) || floats_.contains(property);
}

}  // namespace engine
