/*
 * Gives each shader property name a number and holds a material's values under those names. Values
 * live in one map per type, keyed by name; the overloads that take an id turn it back into its
 * name first and then use the same maps. Fields passes the float, color, vector and texture maps
 * through lists of name and value pairs, both when saving and when loading. The id table is shared
 * by the whole process under a lock, while level limits belong to the live client.
 */
#include "engine/render/Material.h"

#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/ClientState.h"
#include "engine/scene/Fields.h"

// The registered word is what a document's "type" must say to be read as this class.
ENGINE_REGISTER_DATA_ASSET(engine::Material, "Material");

namespace engine {

namespace {

// Components take their ids once, some in static members, so the table is the process's, not a client's.
struct PropertyIds {
    // Guards both tables, which must change together.
    std::mutex lock;
    std::unordered_map<std::string, int> ids;
    // An id is its name's position here, so names are only appended: removing one would shift the
    // ids that callers already hold.
    std::deque<std::string> names;
};

PropertyIds& Ids() {
    // Built on the first call, so a static member in another source file can take an id during its
    // own initialization.
    static PropertyIds ids;
    return ids;
}

struct ShaderLods {
    std::map<std::string, int> maximum;
};

template <class Value>
struct Property {
    std::string name;
    Value value{};
    void Fields(FieldVisitor& f) {
        f("name", name);
        f("value", value);
    }
};

// Saving turns the map into a list of pairs in name order; loading rebuilds the map from the list.
// If a list repeats a name, the later entry wins, and an entry with an empty name is dropped.
template <class Value>
void PropertiesField(FieldVisitor& f, const char* field, std::map<std::string, Value>& values) {
    std::vector<Property<Value>> properties;
    if (!f.Loading()) {
        for (const auto& [name, value] : values)
            properties.push_back({name, value});
    }
    f(field, properties);
    if (!f.Loading())
        return;
    // Loaded values replace the old ones instead of joining them, so nothing set before the load
    // survives it.
    values.clear();
    for (const Property<Value>& property : properties) {
        if (!property.name.empty())
            values[property.name] = property.value;
    }
}

}  // namespace

int Shader::PropertyToID(const std::string& name) {
    PropertyIds& table = Ids();
    std::lock_guard guard(table.lock);
    // The next free id is the current number of names. On an empty table "_Damage" gets 0 and
    // "_TintColor" gets 1; asking for "_Damage" again adds nothing and returns the stored 0.
    auto [entry, added] = table.ids.try_emplace(name, static_cast<int>(table.names.size()));
    if (added)
        table.names.push_back(name);
    return entry->second;
}

int Shader::MaximumLOD(const std::string& shader) {
    const auto& maximum = Live<ShaderLods>().maximum;
    const auto found = maximum.find(shader);
    return found == maximum.end() ? -1 : found->second;
}

void Shader::SetMaximumLOD(const std::string& shader, int lod) {
    Live<ShaderLods>().maximum[shader] = lod;
}

// Returns a copy made while the lock is held, so the caller's string does not depend on the table
// afterwards.
std::string Shader::PropertyName(int id) {
    PropertyIds& table = Ids();
    std::lock_guard guard(table.lock);
    // The sign is tested first, because a negative id cast to size_t would become a huge number.
    if (id < 0 || static_cast<size_t>(id) >= table.names.size())
        return {};
    return table.names[static_cast<size_t>(id)];
}

std::unique_ptr<Material> Material::InstanceOf(const Material& shared) {
    auto copy = std::make_unique<Material>(shared);
    // The suffix is added each time, so an instance of an instance carries it twice.
    copy->SetName(shared.name() + INSTANCE_POSTFIX);
    return copy;
}

// The base is built from the name alone, so the copy is an object with its own instance id.
// Members are listed by hand: a new one must be added here or copies will start with its default.
Material::Material(const Material& source)
    : DataAsset(source.name()),
      shaderName_(source.shaderName_),
      textures_(source.textures_),
      colors_(source.colors_),
      floats_(source.floats_),
      vectors_(source.vectors_),
      textureOffsets_(source.textureOffsets_),
      textureScales_(source.textureScales_),
      renderQueue_(source.renderQueue_),
      enableInstancing_(source.enableInstancing_) {}

// Merges map by map: a name in both takes the source's value, and a name only in this material
// stays. Shader, name, queue and instancing are not properties and are left alone.
void Material::CopyPropertiesFromMaterial(const Material& source) {
    for (const auto& [property, texture] : source.textures_)
        textures_[property] = texture;
    for (const auto& [property, color] : source.colors_)
        colors_[property] = color;
    for (const auto& [property, value] : source.floats_)
        floats_[property] = value;
    for (const auto& [property, value] : source.vectors_)
        vectors_[property] = value;
    for (const auto& [property, value] : source.textureOffsets_)
        textureOffsets_[property] = value;
    for (const auto& [property, value] : source.textureScales_)
        textureScales_[property] = value;
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
    auto found = textureOffsets_.find(property);
    return found == textureOffsets_.end() ? Vector2() : found->second;
}

Vector2 Material::GetTextureScale(const std::string& property) const {
    auto found = textureScales_.find(property);
    return found == textureScales_.end() ? Vector2(1, 1) : found->second;
}

// Looks up with find, as the other getters do, so that reading never declares a property.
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

Vector4 Material::GetVector(const std::string& property) const {
    auto value = vectors_.find(property);
    return value == vectors_.end() ? Vector4() : value->second;
}

// Looks at the four value maps only; placing a texture with an offset or scale does not declare
// it. A texture entry counts even when its picture is null.
bool Material::HasProperty(const std::string& property) const {
    return textures_.contains(property) || colors_.contains(property) || floats_.contains(property) ||
           vectors_.contains(property);
}

// An unknown id gives an empty name. Without this test its value would be stored under "", where
// every other unknown id would then find it.
void Material::SetColor(int property, Color color) {
    if (std::string name = Shader::PropertyName(property); !name.empty())
        SetColor(name, color);
}

// An unknown id is looked up as the empty name, which no id setter or loaded document ever stores.
Color Material::GetColor(int property) const {
    return GetColor(Shader::PropertyName(property));
}

void Material::SetFloat(int property, float value) {
    if (std::string name = Shader::PropertyName(property); !name.empty())
        SetFloat(name, value);
}

float Material::GetFloat(int property) const {
    return GetFloat(Shader::PropertyName(property));
}

void Material::SetVector(int property, Vector4 value) {
    if (std::string name = Shader::PropertyName(property); !name.empty())
        SetVector(name, value);
}

Vector4 Material::GetVector(int property) const {
    return GetVector(Shader::PropertyName(property));
}

bool Material::HasProperty(int property) const {
    return HasProperty(Shader::PropertyName(property));
}

// A texture property names its picture by resources path; an empty path declares the property with no
// picture yet, as a shader's slot that a painter fills.
void Material::TexturesField(FieldVisitor& f) {
    std::vector<Property<std::string>> properties;
    if (!f.Loading()) {
        // A null picture is written as an empty path, so a declared but unfilled slot survives
        // saving and loading.
        for (const auto& [name, texture] : textures_)
            properties.push_back({name, texture ? texture->name() : std::string()});
    }
    f("textures", properties);
    if (!f.Loading())
        return;
    // As with the other maps, the loaded list replaces what was there.
    textures_.clear();
    for (const Property<std::string>& property : properties) {
        if (!property.name.empty())
            textures_[property.name] = property.value.empty()
                                           ? Ref<Texture2D>()
                                           : Ref<Texture2D>(Resources::Load<Texture2D>(property.value));
    }
}

// The keys are the names used in documents, so changing one stops existing documents from filling
// that value.
void Material::Fields(FieldVisitor& f) {
    f("shader", shaderName_);
    TexturesField(f);
    PropertiesField(f, "floats", floats_);
    PropertiesField(f, "colors", colors_);
    PropertiesField(f, "vectors", vectors_);
    f("renderQueue", renderQueue_);
    f("enableInstancing", enableInstancing_);
}

}  // namespace engine
