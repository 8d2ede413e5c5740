#include "engine/ui/Font.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/base/Debug.h"

namespace engine::ui {
namespace {

std::map<std::string, FontData, std::less<>>& Table() {
    static std::map<std::string, FontData, std::less<>> table;
    return table;
}

bool ReadMetric(const nlohmann::ordered_json& doc, const char* key, float& out) {
    auto it = doc.find(key);
    if (it == doc.end())
        return true;
    if (!it->is_number() || it->get<double>() <= 0)
        return false;
    out = it->get<float>();
    return true;
}

}  // namespace

const FontData& Fonts::Register(FontData font) {
    FontData& slot = Table()[font.name];
    slot = std::move(font);
    return slot;
}

const FontData* Fonts::Find(const std::string& name) {
    auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

const FontData* Fonts::Load(const std::string& path) {
    if (const FontData* known = Find(path))
        return known;
    TextAsset* asset = Resources::Load<TextAsset>(path);
    if (!asset)
        return nullptr;
    FontData font;
    font.name = path;
    auto doc = nlohmann::ordered_json::parse(asset->text(), nullptr, false);
    if (!doc.is_object() || !ReadMetric(doc, "characterWidth", font.characterWidth) ||
        !ReadMetric(doc, "lineHeight", font.lineHeight)) {
        Debug::LogError("Font '" + path +
                        "' is malformed: expected {\"characterWidth\": w, \"lineHeight\": h} "
                        "with positive numbers.");
        return nullptr;
    }
    return &Register(std::move(font));
}

const FontData& Fonts::Default() {
    static const FontData font{"", 10.0F, 20.0F};
    return font;
}

}  // namespace engine::ui
