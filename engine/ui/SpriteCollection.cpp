/*
 * Holds the process's sprite collections by name and fills them from JSON. Load fetches the text
 * of a resource, LoadFromText checks every sprite in it, and only a wholly valid list reaches
 * Register. Registering a known name replaces the contents in place and raises the revision, so a
 * held collection pointer stays good while ids looked up earlier can be told to be stale. A
 * sprite's id is its index in the list, so it may change with a reload.
 */
#include "engine/ui/SpriteCollection.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/base/Debug.h"

namespace engine::ui {
namespace {

// Each collection sits behind its own pointer and is not erased, so its address stands for as long
// as the table does.
std::map<std::string, std::unique_ptr<SpriteCollection>, std::less<>>& Table() {
    static std::map<std::string, std::unique_ptr<SpriteCollection>, std::less<>> table;
    return table;
}

bool ReadUnit(const nlohmann::ordered_json& value, float& out) {
    if (!value.is_number())
        return false;
    out = value.get<float>();
    return out >= 0 && out <= 1;
}

bool ReadArt(const nlohmann::ordered_json& entry, SpriteArt& out) {
    if (!entry.is_object())
        return false;
    if (auto fill = entry.find("fill"); fill != entry.end()) {
        if (!fill->is_array() || fill->size() < 3 || fill->size() > 4)
            return false;
        // Alpha stays 1 when only three numbers are given: [1, 0.5, 0] reads as (1, 0.5, 0, 1).
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < fill->size(); ++i) {
            if (!ReadUnit((*fill)[i], channels[i]))
                return false;
        }
        out.fill = Color(channels[0], channels[1], channels[2], channels[3]);
    }
    if (auto mark = entry.find("mark"); mark != entry.end()) {
        // The type is tested first because get_ref throws on a value that is not a string. The
        // limit counts bytes, not characters; an empty mark passes, while an empty image path is
        // refused below.
        if (!mark->is_string() || mark->get_ref<const std::string&>().size() > SpriteArt::kMaxMark)
            return false;
        out.mark = mark->get<std::string>();
    }
    if (auto image = entry.find("image"); image != entry.end()) {
        if (!image->is_string() || image->get_ref<const std::string&>().empty() ||
            image->get_ref<const std::string&>().size() > SpriteArt::kMaxImage)
            return false;
        out.image = image->get<std::string>();
    }
    return true;
}

bool ReadSprite(const nlohmann::ordered_json& entry, SpriteDefinition& out) {
    if (!entry.is_object())
        return false;
    auto name = entry.find("name");
    auto size = entry.find("size");
    if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        return false;
    if (size == entry.end() || !size->is_array() || size->size() != 2)
        return false;
    if (!(*size)[0].is_number() || !(*size)[1].is_number())
        return false;
    out.name = name->get<std::string>();
    out.size = Vector2((*size)[0].get<float>(), (*size)[1].get<float>());
    if (auto art = entry.find("art"); art != entry.end()) {
        SpriteArt read;
        if (!ReadArt(*art, read))
            return false;
        out.art = std::move(read);
    }
    // Zero is allowed, a negative side is not. By now out is already filled, so the caller must
    // drop it on false.
    return out.size.x >= 0 && out.size.y >= 0;
}

}  // namespace

// Walks the list in order, so the first of two sprites with the same name wins.
int SpriteCollection::GetSpriteIdByName(std::string_view name) const {
    for (size_t i = 0; i < sprites_.size(); ++i) {
        if (sprites_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

const SpriteDefinition* SpriteCollection::Definition(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= sprites_.size())
        return nullptr;
    return &sprites_[static_cast<size_t>(id)];
}

const SpriteCollection& SpriteCollections::Register(SpriteCollection collection) {
    auto& slot = Table()[collection.name()];
    if (slot) {
        // Set before the move, which overwrites the old revision along with the sprites: a slot at
        // 3 becomes 4. Pointers from Definition lead into the old list and must be fetched again
        // after this.
        collection.revision_ = slot->revision_ + 1;
        *slot = std::move(collection);
    } else {
        slot = std::make_unique<SpriteCollection>(std::move(collection));
    }
    return *slot;
}

const SpriteCollection* SpriteCollections::Find(const std::string& name) {
    auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

const SpriteCollection* SpriteCollections::LoadFromText(const std::string& name, const std::string& text) {
    auto fail = [&](const std::string& why) -> const SpriteCollection* {
        Debug::LogError("Sprite collection '" + name + "' is malformed: " + why);
        return nullptr;
    };
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so
    // fails the next check.
    auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!doc.is_object())
        return fail("not a JSON object.");
    auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_array())
        return fail("no \"sprites\" array.");
    std::vector<SpriteDefinition> definitions;
    definitions.reserve(sprites->size());
    for (size_t i = 0; i < sprites->size(); ++i) {
        SpriteDefinition definition;
        // One bad sprite refuses the whole text before Register is reached, so a collection
        // already under this name keeps its contents.
        if (!ReadSprite((*sprites)[i], definition)) {
            return fail("sprite " + std::to_string(i) +
                        " needs a name and a size [width, height], and an art of a fill of 3 or 4 numbers"
                        " from 0 to 1, a mark of at most " +
                        std::to_string(SpriteArt::kMaxMark) + " bytes and an image path of at most " +
                        std::to_string(SpriteArt::kMaxImage) + " bytes when it has them.");
        }
        definitions.push_back(std::move(definition));
    }
    return &Register(SpriteCollection(name, std::move(definitions)));
}

const SpriteCollection* SpriteCollections::Load(const std::string& path) {
    // The table is not asked first, so each call that finds the asset parses it again and replaces
    // the registered contents. Callers that only want what is there use Find.
    TextAsset* asset = Resources::Load<TextAsset>(path);
    return asset ? LoadFromText(path, asset->text()) : nullptr;
}

}  // namespace engine::ui
