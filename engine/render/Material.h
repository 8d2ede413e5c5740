#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/DataAsset.h"

namespace engine {

// Numbers that stand for shader property names, the same for every material and client of the process.
class Shader {
public:
    Shader() = delete;
    // Gives each name its own id, the same on every call.
    static int PropertyToID(const std::string& name);
    // Empty for a number no name was given.
    static std::string PropertyName(int id);
    // The most detailed level of a shader (by name) that this client draws with; -1, no limit, until set.
    static int MaximumLOD(const std::string& shader);
    static void SetMaximumLOD(const std::string& shader, int lod);
};

// A shader by name with the values of its named properties. Nothing draws: the state is what tests and
// pictures read. Authored as a data asset:
//     {"type": "Material", "fields": {"shader": "Opaque/Hull", "floats": [{"name": "_Damage", "value": 0}],
//      "colors": [{"name": "_Color", "value": [1, 1, 1, 1]}],
//      "textures": [{"name": "_MaskTex", "value": ""}], "enableInstancing": false}}
class Material final : public DataAsset {
public:
    explicit Material(std::string shaderName) : DataAsset(shaderName), shaderName_(std::move(shaderName)) {}
    static constexpr const char* INSTANCE_POSTFIX = " (Instance)";

    // A material of its own with the source's name, shader and values.
    explicit Material(const Material& source);
    // A renderer's own copy of the material it shares, named after it with " (Instance)".
    static std::unique_ptr<Material> InstanceOf(const Material& shared);
    Material& operator=(const Material&) = delete;

    const std::string& shaderName() const { return shaderName_; }
    // The drawing order among materials; a larger queue draws later.
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    // Whether renderers that share this material may be drawn together in one call.
    bool enableInstancing() const { return enableInstancing_; }
    void SetEnableInstancing(bool enable) { enableInstancing_ = enable; }
    // Every property value of the source, in addition to or in place of this material's own.
    void CopyPropertiesFromMaterial(const Material& source);

    void SetTexture(const std::string& property, Ref<Texture2D> texture) { textures_[property] = texture; }
    // Null for a property never set.
    Texture2D* GetTexture(const std::string& property) const;
    void SetColor(const std::string& property, Color color) { colors_[property] = color; }
    // Clear for a property never set.
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    // 0 for a property never set.
    float GetFloat(const std::string& property) const;
    void SetVector(const std::string& property, Vector4 value) { vectors_[property] = value; }
    // Zero for a property never set.
    Vector4 GetVector(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    // The placement of a texture property's picture: (0, 0) and (1, 1) for a property never placed.
    void SetTextureOffset(const std::string& property, Vector2 offset) { textureOffsets_[property] = offset; }
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureScale(const std::string& property, Vector2 scale) { textureScales_[property] = scale; }
    Vector2 GetTextureScale(const std::string& property) const;

    // By property id: an id that names no property sets nothing and reads as never set.
    void SetColor(int property, Color color);
    Color GetColor(int property) const;
    void SetFloat(int property, float value);
    float GetFloat(int property) const;
    void SetVector(int property, Vector4 value);
    Vector4 GetVector(int property) const;
    bool HasProperty(int property) const;

    void Fields(FieldVisitor& f) override;

private:
    void TexturesField(FieldVisitor& f);

    std::string shaderName_;
    std::map<std::string, Ref<Texture2D>> textures_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, Vector2> textureOffsets_;
    std::map<std::string, Vector2> textureScales_;
    int renderQueue_ = 2000;
    bool enableInstancing_ = false;
};

}  // namespace engine
