/*
 * Reads patterns, decorations and decoration collections from JSON documents and provides their
 * materials and mask textures. Parsing is lenient below the top level: a document of the wrong
 * type gives no result, while an unusable optional field mostly leaves its default. The texture
 * parameter classes copy what they need from an entity at construction, then load the mask on
 * demand and keep it until it is unloaded or a scene is unloaded. Materials are looked up by list
 * type and id and loaded again when their reference has become empty.
 */
#include "game/data/AppearanceEntities.h"

#include <charconv>
#include <cstddef>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/SceneManager.h"
#include "game/core/json/Json.h"
#include "game/core/text/EnumText.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameDataAppearance.h"

namespace {

// Succeeds only for a JSON object whose "type" is a string equal to the expected one. The
// conditions build on each other: the member is read only after it is known to exist and to be a
// string.
bool ParseObject(const std::string& document, const char* type, core::JsonNode& root) {
    std::string error;
    return core::ParseJson(document, root, error) && root.is_object() && root.contains("type") &&
           root["type"].is_string() && root["type"].get<std::string>() == type;
}

// Accepts whole numbers within the int32_t range. Text such as "7" and fractions such as 1.5 give
// no value instead of being converted.
std::optional<int32_t> AsInt32(const core::JsonNode& node) {
    if (!node.is_number_integer())
        return std::nullopt;
    const auto value = node.get<int64_t>();
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<engine::Color> ColorOf(const core::JsonNode& node) {
    if (!node.is_array() || node.size() < 3 || node.size() > 4)
        return std::nullopt;
    // Alpha starts at 1, so a three-channel array gives an opaque colour: [1, 0.5, 0] becomes (1,
    // 0.5, 0, 1).
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < node.size(); ++i) {
        // One channel that is not a number rejects the whole colour, so no half-read value gets
        // out.
        if (!node[i].is_number())
            return std::nullopt;
        channels[i] = node[i].get<float>();
    }
    return engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<engine::Vector2> VectorOf(const core::JsonNode& node) {
    if (!node.is_array() || node.size() != 2 || !node[0].is_number() || !node[1].is_number())
        return std::nullopt;
    return engine::Vector2(node[0].get<float>(), node[1].get<float>());
}

// Fills the entity field by field. A key that is absent or of the wrong kind is skipped, so the
// entity keeps the value it was constructed with.
void ReadEntity(const core::JsonNode& root, AbstractBodyKitEntity& entity) {
    if (auto key = root.find("maskPropertyKey"); key != root.end() && key->is_string())
        entity.maskPropertyKey = key->get<std::string>();
    if (auto path = root.find("texturePath"); path != root.end() && path->is_object()) {
        if (auto assetPath = path->find("assetPath"); assetPath != path->end() && assetPath->is_string())
            entity.texturePath.assetPath = assetPath->get<std::string>();
    }
    if (auto colors = root.find("colors"); colors != root.end() && colors->is_array()) {
        // An array in the document replaces the initial colours entirely, even when it is empty;
        // without an array they stay.
        entity.colors.clear();
        for (const core::JsonNode& item : *colors) {
            if (!item.is_object() || !item.contains("propertyKey") || !item["propertyKey"].is_string())
                continue;
            AbstractBodyKitEntity::PropertyKeyColorPair pair{item["propertyKey"].get<std::string>()};
            // A pair whose colour is absent or unreadable is still added, with the default colour
            // of the pair, because its property key is known.
            if (auto color = item.find("color"); color != item.end())
                pair.color = ColorOf(*color).value_or(pair.color);
            entity.colors.push_back(std::move(pair));
        }
    }
    if (auto scale = root.find("scale"); scale != root.end())
        entity.scale = VectorOf(*scale).value_or(entity.scale);
    if (auto scales = root.find("scales"); scales != root.end() && scales->is_array()) {
        for (const core::JsonNode& item : *scales) {
            if (!item.is_object())
                continue;
            auto vehicle = item.find("vehicleId");
            auto scale = item.find("scale");
            std::optional<int32_t> vehicleId = vehicle != item.end() ? AsInt32(*vehicle) : std::nullopt;
            std::optional<engine::Vector2> value = scale != item.end() ? VectorOf(*scale) : std::nullopt;
            // A scale is kept only when both its vehicle id and its vector are readable, as
            // neither has a use without the other.
            if (vehicleId && value)
                entity.scales.push_back({*vehicleId, *value});
        }
    }
}

// Entity supplies the expected document type through its TYPE constant, so a pattern document is
// not accepted as a decoration. The asset name becomes the entity's name, from which ParsedId
// takes the number.
template <class Entity>
std::optional<Entity> EntityFrom(const std::string& assetName, const std::string& document) {
    core::JsonNode root;
    if (!ParseObject(document, Entity::TYPE, root))
        return std::nullopt;
    Entity entity;
    entity.name = assetName;
    ReadEntity(root, entity);
    return entity;
}

// Returns a pointer into the map, or null for an unknown id. It is good only as long as the map
// entry exists, so callers should not keep it.
template <class Entity>
const AbstractBodyKitEntity* EntityOf(const OrderedMap<int32_t, Entity>& entities, int32_t id) {
    auto found = entities.find(id);
    return found == entities.end() ? nullptr : &found->second;
}

}  // namespace

// Takes the id from the digits at the end of the name: "Pattern_012" gives 12, and "Pattern_12b"
// gives none because it ends in a letter. A minus sign is not a digit, so the result is never
// negative.
std::optional<int32_t> AbstractBodyKitEntity::ParsedId() const {
    std::size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    if (start == name.size())
        return std::nullopt;
    int32_t id = 0;
    const char* end = name.data() + name.size();
    const auto [last, error] = std::from_chars(name.data() + start, end, id);
    // Catches a run of digits too large for int32_t, such as 99999999999, which gives no id
    // instead of a wrapped one.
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
        // The id -1 does not identify an item on its own, so it must also match on
        // associatedIndex; for other ids the index is ignored. For example, (5, 2) finds the first
        // item with id 5 whatever its index, while (-1, 2) needs an item with id -1 and index 2.
        if (item.id == id && (id != -1 || item.associatedIndex == associatedIndex))
            return &item;
    }
    return nullptr;
}

engine::Material* DecorationList::GetMaterial(int32_t id, int32_t associatedIndex) const {
    const DecorationListItem* item = GetDecorationListItem(id, associatedIndex);
    return item ? item->LiveMaterial() : nullptr;
}

engine::Material* DecorationList::GetMaterial(int32_t id, int32_t* associatedIndex) const {
    // Searches with index -1, which matters only for id -1. The caller gets back the index of the
    // item found, or -1 when there is none, so the pointer must not be null.
    const DecorationListItem* item = GetDecorationListItem(id, -1);
    *associatedIndex = item ? item->associatedIndex : -1;
    return item ? item->LiveMaterial() : nullptr;
}

// Loads the material on first need or after its reference has become empty, and keeps it for the
// next call. An item without a path returns whatever it holds, possibly null.
engine::Material* DecorationListItem::LiveMaterial() const {
    if (!material && !materialPath.empty())
        material = engine::DataAssets::Load<engine::Material>(materialPath);
    return material.get();
}

namespace {

// The first list of a type wins; a later one of the same type is not reached by the material
// lookups, though GetIds still visits it.
const DecorationList* ListOf(const std::vector<DecorationList>& lists,
                             DecorationsData::DecorationsType type) {
    for (const DecorationList& list : lists) {
        if (list.decorationsType == type)
            return &list;
    }
    return nullptr;
}

// Documents may give an enumerator by name or by number. Any other kind of node gives no value,
// and the callers then fall back to None.
template <class E>
std::optional<E> EnumOf(const core::JsonNode& node) {
    if (node.is_string())
        return core::ParseEnumText<E>(node.get<std::string>(), true);
    if (std::optional<int32_t> value = AsInt32(node))
        return static_cast<E>(*value);
    return std::nullopt;
}

// Unlike the entity fields, a present but unreadable id or index rejects the whole item, since a
// default in its place could match the wrong lookup. An absent one keeps the item's default.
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
    if (auto path = node.find("material"); path != node.end() && path->is_string()) {
        // The path is stored beside the loaded material so that LiveMaterial can load it again
        // later.
        item.materialPath = path->get<std::string>();
        item.material = engine::DataAssets::Load<engine::Material>(item.materialPath);
    }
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
    // The output index already holds -1 here, so a type without a list reports the same index as
    // an item that was not found.
    const DecorationList* list = ListOf(decorationLists, type);
    return list ? list->GetMaterial(id, associatedIndex) : nullptr;
}

std::vector<int32_t> DecorationCollectionData::GetIds() const {
    std::vector<int32_t> ids;
    for (const DecorationList& list : decorationLists) {
        for (const DecorationListItem& item : list.decorationListItems) {
            // Leaves out negative ids, including the -1 of items known only by their associated
            // index. Ids that occur in several lists are returned several times.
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
    // A collection of the right type without a list array is still a result, just an empty one.
    if (lists == root.end() || !lists->is_array())
        return collection;
    for (const core::JsonNode& node : *lists) {
        // The list is added before its node is examined, so a malformed node leaves an empty list
        // and the count matches the document. The reference stays valid for this pass only, as the
        // next emplace_back may move the elements.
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
            // A malformed item is dropped, and the rest of the list is still read.
            if (std::optional<DecorationListItem> item = ItemFrom(itemNode))
                list.decorationListItems.push_back(std::move(*item));
        }
    }
    return collection;
}

AbstractBodyKitPatternTextureParams::AbstractBodyKitPatternTextureParams(int32_t id,
                                                                         const AbstractBodyKitEntity* entity,
                                                                         const char* bundle)
    : Id(id), bundle(bundle), mask(std::make_shared<Mask>()) {
    // The callback holds the Mask weakly. The Mask owns the subscription, so a strong reference
    // would form a cycle and neither would be freed. It does not capture this either, so it never
    // touches a params object that is gone.
    std::weak_ptr<Mask> held = mask;
    mask->sceneUnloaded = engine::SceneManager::sceneUnloaded().Subscribe([held](engine::Scene*) {
        // Runs on the unloading of any scene, since the scene argument is ignored; the next
        // GetTextureMask call then loads the texture afresh.
        if (std::shared_ptr<Mask> live = held.lock()) {
            engine::Resources::UnloadAsset(live->texture.get());
            live->texture = nullptr;
        }
    });
    // An unknown id gives parameters with no colours and no path, for which GetTextureMask answers
    // with null. The subscription above is already in place either way.
    if (entity == nullptr)
        return;
    for (const auto& [key, color] : entity->colors)
        PropertyKeysToColors.emplace_back(key, color);
    // If a vehicle id occurs twice in the document, the later scale replaces the earlier one.
    for (const auto& [vehicleId, vehicleScale] : entity->scales)
        TanksToMaskScales.insert_or_assign(vehicleId, vehicleScale);
    scale = entity->scale;
    texturePath = entity->texturePath.assetPath;
    if (texturePath.empty())
        engine::Debug::LogError(core::Format("Texture mask of pattern {0} not found!", entity->name));
}

// A vehicle without a scale of its own gets the general one.
engine::Vector2 AbstractBodyKitPatternTextureParams::GetScale(int32_t vehicleId) const {
    auto found = TanksToMaskScales.find(vehicleId);
    return found == TanksToMaskScales.end() ? scale : found->second;
}

// Takes the file name without its folders and cuts it at the first dot: "masks/stripe.v2.png"
// gives "stripe". A path without a slash is used whole.
std::string AbstractBodyKitPatternTextureParams::TextureName() const {
    const std::size_t slash = texturePath.rfind('/');
    const std::string file = slash == std::string::npos ? texturePath : texturePath.substr(slash + 1);
    return file.substr(0, file.find('.'));
}

void AbstractBodyKitPatternTextureParams::GetTextureMask(const engine::Object* owner, TextureLoaded done) {
    if (engine::Texture2D* held = mask->texture.get()) {
        // With the texture already held, done runs before this method returns, so callers must be
        // ready for an immediate answer as well as a later one.
        done(held);
        return;
    }
    // Without a path there is nothing to load, and the caller is told so with null at once.
    if (texturePath.empty()) {
        done(nullptr);
        return;
    }
    // The load may finish after this object is gone. The weak reference lets the callback see that
    // and skip the storing, while done still receives the texture.
    std::weak_ptr<Mask> record = mask;
    loadGameTexture(bundle, TextureName(), owner,
                    [record, done = std::move(done)](engine::Texture2D* texture) {
                        if (std::shared_ptr<Mask> live = record.lock())
                            live->texture = texture;
                        done(texture);
                    });
}

// Gives the texture if one is held and null otherwise; it never starts a load.
engine::Texture2D* AbstractBodyKitPatternTextureParams::TextureMask() const {
    return mask->texture.get();
}

void AbstractBodyKitPatternTextureParams::UnloadTexture() {
    engine::Resources::UnloadAsset(mask->texture.get());
    // Clearing the reference makes the next GetTextureMask load again instead of handing out the
    // unloaded texture.
    mask->texture = nullptr;
}

// The entity is looked up in the live pattern table at construction, so that table has to be
// filled beforehand; later changes to it do not reach this object. The entity pointer is read only
// while the base constructor runs, so it need not stay valid afterwards.
PatternTextureParams::PatternTextureParams(int32_t id)
    : AbstractBodyKitPatternTextureParams(id, EntityOf(GameDataAppearance::patternEntities.live(), id),
                                          BUNDLE) {}

// Works like the pattern version, but takes its entity from the decoration table, so the same id
// can stand for a different entity in each class.
DecorationsTextureParams::DecorationsTextureParams(int32_t id)
    : AbstractBodyKitPatternTextureParams(id, EntityOf(GameDataAppearance::decorationEntities.live(), id),
                                          BUNDLE) {}
