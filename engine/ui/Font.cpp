/*
 * Keeps a table of font metrics for each client, filled by code or from JSON text resources. Names
 * that came from resources are also kept in a second set, so that releasing unused fonts leaves
 * the ones registered by code alone. Registering and releasing both raise a counter, which is
 * handed out together with the table's address so that a caller can tell whether an earlier lookup
 * still holds.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/Find.h"
#include "engine/ui/Label.h"

namespace engine::ui {
namespace {

// A map, so pointers to fonts stay valid while fonts are added.
struct FontTable {
    std::map<std::string, FontData, std::less<>> fonts;
    // The names of the fonts loaded from resources, which may be released.
    std::set<std::string, std::less<>> loaded;
    // Fonts registered, changed or released so far.
    std::uint64_t changes = 0;
};

std::map<std::string, FontData, std::less<>>& Table() {
    return Live<FontTable>().fonts;
}

// An absent key leaves `out` at its default and still succeeds: {"lineHeight": 24} gives a font 10
// wide and 24 high. Only a value that is not a number, or is zero or less, fails.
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
    FontTable& table = Live<FontTable>();
    // Takes the name out of the releasable set, which is why Load inserts it only after
    // registering.
    table.loaded.erase(font.name);
    ++table.changes;
    FontData& slot = table.fonts[font.name];
    // Overwrites an existing entry in place, so pointers handed out earlier see the new metrics.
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
    // With exceptions off, a text that does not parse gives a discarded value, which the object
    // test below rejects.
    auto doc = nlohmann::ordered_json::parse(asset->text(), nullptr, false);
    if (!doc.is_object() || !ReadMetric(doc, "characterWidth", font.characterWidth) ||
        !ReadMetric(doc, "lineHeight", font.lineHeight)) {
        Debug::LogError("Font '" + path +
                        "' is malformed: expected {\"characterWidth\": w, \"lineHeight\": h} "
                        "with positive numbers.");
        return nullptr;
    }
    const FontData& registered = Register(std::move(font));
    Live<FontTable>().loaded.insert(path);
    return &registered;
}

void Fonts::UnloadUnused(std::initializer_list<const FontData*> held) {
    std::set<std::string, std::less<>> named;
    VisitSceneObjects(true, [&](GameObject* object) {
        for (const Label* label : object->GetComponents<Label>())
            named.insert(label->font());
        return false;
    });
    FontTable& table = Live<FontTable>();
    for (auto it = table.loaded.begin(); it != table.loaded.end();) {
        // Finds an entry each time: Load registers a font before noting its name, and the two are
        // erased together below.
        auto font = table.fonts.find(*it);
        const bool isHeld = std::find(held.begin(), held.end(), &font->second) != held.end();
        if (isHeld || named.contains(*it)) {
            ++it;
            continue;
        }
        table.fonts.erase(font);
        ++table.changes;
        it = table.loaded.erase(it);
    }
}

Fonts::Stamp Fonts::Current() {
    const FontTable& table = Live<FontTable>();
    return {&table, table.changes};
}

const FontData& Fonts::Default() {
    static const FontData font{"", 10.0F, 20.0F};
    return font;
}

}  // namespace engine::ui
