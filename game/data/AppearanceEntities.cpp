#include "game/data/AppearanceEntities.h"

#include <charconv>
#include <cstddef>

#include "game/core/json/Json.h"
#include "game/data/GameDataAppearance.h"

namespace {

bool ParseObject(const std::string& document, const char* type, core::JsonNode& root) {
    std::string error;
    return core::ParseJson(document, root, error) && root.is_object() && root.contains("type") &&
           root["type"].is_string() && root["type"].get<std::string>() == type;
}

std::optional<int32_t> AsInt32(const core::JsonNode& node) {
    if (!node.is_number_integer())
        return std::nullopt;
    const auto value = node.get<int64_t>();
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::vector<engine::Color> ReadColors(const core::JsonNode& root) {
    std::vector<engine::Color> colors;
    auto list = root.find("colors");
    if (list == root.end() || !list->is_array())
        return colors;
    for (const core::JsonNode& item : *list) {
        if (!item.is_array() || item.size() < 3 || item.size() > 4)
            continue;
        float channels[4] = {0, 0, 0, 1};
        bool numbers = true;
        for (std::size_t i = 0; i < item.size(); ++i) {
            numbers = numbers && item[i].is_number();
            if (numbers)
                channels[i] = item[i].get<float>();
        }
        if (numbers)
            colors.emplace_back(channels[0], channels[1], channels[2], channels[3]);
    }
    return colors;
}

template <class Entity>
std::optional<Entity> EntityFrom(const std::string& assetName, const std::string& document) {
    core::JsonNode root;
    if (!ParseObject(document, Entity::TYPE, root))
        return std::nullopt;
    Entity entity;
    entity.name = assetName;
    entity.colors = ReadColors(root);
    return entity;
}

template <class Entity>
std::vector<engine::Color> ColorsOf(const OrderedMap<int32_t, Entity>& entities, int32_t id) {
    auto found = entities.find(id);
    return found == entities.end() ? std::vector<engine::Color>{} : found->second.colors;
}

}  // namespace

std::optional<int32_t> AbstractBodyKitEntity::ParsedId() const {
    std::size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    if (start == name.size())
        return std::nullopt;
    int32_t id = 0;
    const char* end = name.data() + name.size();
    const auto [last, error] = std::from_chars(name.data() + start, end, id);
    if (error != std::errc() || last != end)
        return std::nullopt;
    return id;
}

std::optional<PatternEntity> PatternEntity::FromDocument(const std::string& assetName,
                                                         const std::string& document) {
    return EntityFrom<PatternEntity>(assetName, document);
}

std::optional<DecorationEntity> DecorationEntity::FromDocument(const std::string& assetName,
                                                               const std::string& document) {
    return EntityFrom<DecorationEntity>(assetName, document);
}

std::vector<int32_t> DecorationCollectionData::GetIds() const {
    std::vector<int32_t> ids;
    for (const auto& list : lists)
        ids.insert(ids.end(), list.begin(), list.end());
    return ids;
}

std::optional<DecorationCollectionData> DecorationCollectionData::FromDocument(const std::string& assetName,
                                                                               const std::string& document) {
    core::JsonNode root;
    if (!ParseObject(document, TYPE, root))
        return std::nullopt;
    DecorationCollectionData collection;
    collection.name = assetName;
    if (auto target = root.find("decorationsTarget"); target != root.end() && target->is_string())
        collection.decorationsTarget = target->get<std::string>();
    auto lists = root.find("lists");
    if (lists == root.end() || !lists->is_array())
        return collection;
    for (const core::JsonNode& list : *lists) {
        std::vector<int32_t>& ids = collection.lists.emplace_back();
        if (!list.is_array())
            continue;
        for (const core::JsonNode& item : list)
            if (auto id = AsInt32(item))
                ids.push_back(*id);
    }
    return collection;
}

PatternTextureParams::PatternTextureParams(int32_t id)
    : id(id), colors(ColorsOf(GameDataAppearance::patternEntities.live(), id)) {}

DecorationsTextureParams::DecorationsTextureParams(int32_t id)
    : id(id), colors(ColorsOf(GameDataAppearance::decorationEntities.live(), id)) {}
