#include "game/data/AppearanceEntities.h"

#include <charconv>
#include <cstddef>

#include "engine/scene/DataAsset.h"
#include "game/core/json/Json.h"
#include "game/core/text/EnumText.h"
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

const DecorationListItem* DecorationList::GetDecorationListItem(int32_t id, int32_t associatedIndex) const {
    for (const DecorationListItem& item : decorationListItems) {
        if (item.id == id && (id != -1 || item.associatedIndex == associatedIndex))
            return &item;
    }
    return nullptr;
}

engine::Material* DecorationList::GetMaterial(int32_t id, int32_t associatedIndex) const {
    const DecorationListItem* item = GetDecorationListItem(id, associatedIndex);
    return item ? item->material.get() : nullptr;
}

engine::Material* DecorationList::GetMaterial(int32_t id, int32_t* associatedIndex) const {
    const DecorationListItem* item = GetDecorationListItem(id, -1);
    *associatedIndex = item ? item->associatedIndex : -1;
    return item ? item->material.get() : nullptr;
}

namespace {

const DecorationList* ListOf(const std::vector<DecorationList>& lists,
                             DecorationsData::DecorationsType type) {
    for (const DecorationList& list : lists) {
        if (list.decorationsType == type)
            return &list;
    }
    return nullptr;
}

template <class E>
std::optional<E> EnumOf(const core::JsonNode& node) {
    if (node.is_string())
        return core::ParseEnumText<E>(node.get<std::string>(), true);
    if (std::optional<int32_t> value = AsInt32(node))
        return static_cast<E>(*value);
    return std::nullopt;
}

std::optional<DecorationListItem> ItemFrom(const core::JsonNode& node) {
    if (!node.is_object())
        return std::nullopt;
    DecorationListItem item;
    for (auto [key, field] :
         {std::pair<const char*, int32_t*>{"id", &item.id}, {"associatedIndex", &item.associatedIndex}}) {
        if (auto value = node.find(key); value != node.end()) {
            std::optional<int32_t> number = AsInt32(*value);
            if (!number)
                return std::nullopt;
            *field = *number;
        }
    }
    if (auto path = node.find("material"); path != node.end() && path->is_string())
        item.material = engine::DataAssets::Load<engine::Material>(path->get<std::string>());
    return item;
}

}  // namespace

engine::Material* DecorationCollectionData::GetMaterialById(DecorationsData::DecorationsType type, int32_t id,
                                                            int32_t associatedIndex) const {
    const DecorationList* list = ListOf(decorationLists, type);
    return list ? list->GetMaterial(id, associatedIndex) : nullptr;
}

engine::Material* DecorationCollectionData::GetMaterialById(DecorationsData::DecorationsType type, int32_t id,
                                                            int32_t* associatedIndex) const {
    *associatedIndex = -1;
    const DecorationList* list = ListOf(decorationLists, type);
    return list ? list->GetMaterial(id, associatedIndex) : nullptr;
}

std::vector<int32_t> DecorationCollectionData::GetIds() const {
    std::vector<int32_t> ids;
    for (const DecorationList& list : decorationLists) {
        for (const DecorationListItem& item : list.decorationListItems) {
            if (item.id >= 0)
                ids.push_back(item.id);
        }
    }
    return ids;
}

std::optional<DecorationCollectionData> DecorationCollectionData::FromDocument(const std::string& assetName,
                                                                               const std::string& document) {
    core::JsonNode root;
    if (!ParseObject(document, TYPE, root))
        return std::nullopt;
    DecorationCollectionData collection;
    collection.name = assetName;
    if (auto target = root.find("decorationsTarget"); target != root.end())
        collection.decorationsTarget = EnumOf<DecorationsData::DecorationsTarget>(*target).value_or(
            DecorationsData::DecorationsTarget::None);
    auto lists = root.find("decorationLists");
    if (lists == root.end() || !lists->is_array())
        return collection;
    for (const core::JsonNode& node : *lists) {
        DecorationList& list = collection.decorationLists.emplace_back();
        if (!node.is_object())
            continue;
        if (auto type = node.find("decorationsType"); type != node.end())
            list.decorationsType = EnumOf<DecorationsData::DecorationsType>(*type).value_or(
                DecorationsData::DecorationsType::None);
        auto items = node.find("decorationListItems");
        if (items == node.end() || !items->is_array())
            continue;
        for (const core::JsonNode& itemNode : *items) {
            if (std::optional<DecorationListItem> item = ItemFrom(itemNode))
                list.decorationListItems.push_back(std::move(*item));
        }
    }
    return collection;
}

PatternTextureParams::PatternTextureParams(int32_t id)
    : id(id), colors(ColorsOf(GameDataAppearance::patternEntities.live(), id)) {}

DecorationsTextureParams::DecorationsTextureParams(int32_t id)
    : id(id), colors(ColorsOf(GameDataAppearance::decorationEntities.live(), id)) {}
