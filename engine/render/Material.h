#pragma once

#include <map>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"

namespace engine {

// A shader by name with the values of its named properties. Nothing draws: the state is what tests and
// pictures read.
class Material final : public Asset {
public:
    explicit Material(std::string shaderName) : Asset(shaderName), shaderName_(std::move(shaderName)) {}

    const std::string& shaderName() const { return shaderName_; }

    void SetTexture(const std::string& property, Ref<Texture2D> texture) { textures_[property] = texture; }
    // Null for a property never set.
    Texture2D* GetTexture(const std::string& property) const;
    void SetColor(const std::string& property, Color color) { colors_[property] = color; }
    // Clear for a property never set.
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    float GetFloat(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

private:
    std::string shaderName_;
    std::map<std::string, Ref<Texture2D>> textures_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

}  // namespace engine
