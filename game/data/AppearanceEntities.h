#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "game/data/DecorationsData.h"

// The appearance assets of the bundles "patterns", "decorations" and "decorations_cd": JSON documents
// named after their asset, each with its "type", and the texture parameters drawn from them.
class AbstractBodyKitEntity {
public:
    // The asset's name in its bundle.
    std::string name;
    // Written by the loader from ParsedId.
    int32_t Id = 0;
    // The colours the texture of the body kit is tinted with, in the order of its properties.
    std::vector<engine::Color> colors;

    // The number formed by the decimal digits at the very end of the name; none when the name ends in no
    // digit or the number passes the 32-bit range.
    std::optional<int32_t> ParsedId() const;

protected:
    // False when the document is no JSON object of the given type.
    bool Read(const std::string& assetName, const std::string& document, const char* type);
};

class PatternEntity : public AbstractBodyKitEntity {
public:
    static constexpr const char* TYPE = "PatternEntity";
    // None when the document is not a pattern entity.
    static std::optional<PatternEntity> FromDocument(const std::string& assetName,
                                                     const std::string& document);
};

class DecorationEntity : public AbstractBodyKitEntity {
public:
    static constexpr const char* TYPE = "DecorationEntity";
    static std::optional<DecorationEntity> FromDocument(const std::string& assetName,
                                                        const std::string& document);
};

// One decoration's material in a collection list; an entry of id -1 is found by its index alone and is the
// default material of the target whose id equals that index.
struct DecorationListItem {
    int32_t id = -1;
    int32_t associatedIndex = 0;
    engine::Ref<engine::Material> material;
};

// The materials of one decoration type.
struct DecorationList {
    DecorationsData::DecorationsType decorationsType = DecorationsData::DecorationsType::None;
    std::vector<DecorationListItem> decorationListItems;

    // With id -1 the first entry of id -1 and that index; otherwise the first entry of the id, whatever its
    // index.
    const DecorationListItem* GetDecorationListItem(int32_t id, int32_t associatedIndex) const;
    engine::Material* GetMaterial(int32_t id, int32_t associatedIndex) const;
    // `*associatedIndex` becomes the found entry's, or -1.
    engine::Material* GetMaterial(int32_t id, int32_t* associatedIndex) const;
};

// The decoration materials of one target kind, one list per decoration type. Authored in the bundle
// "decorations_cd", materials named by their resources path:
//     {"type": "DecorationCollectionData", "decorationsTarget": "Tank", "decorationLists":
//     [{"decorationsType":
//      "Flag", "decorationListItems": [{"id": 5, "associatedIndex": 1, "material":
//      "DeepReign/Materials/Flag_05"}]}]}
class DecorationCollectionData {
public:
    static constexpr const char* TYPE = "DecorationCollectionData";

    std::string name;
    DecorationsData::DecorationsTarget decorationsTarget = DecorationsData::DecorationsTarget::None;
    std::vector<DecorationList> decorationLists;

    // In the first list of the type; none without one.
    engine::Material* GetMaterialById(DecorationsData::DecorationsType type, int32_t id,
                                      int32_t associatedIndex) const;
    engine::Material* GetMaterialById(DecorationsData::DecorationsType type, int32_t id,
                                      int32_t* associatedIndex) const;
    // The ids of 0 and above of every list, list after list, repeats kept.
    std::vector<int32_t> GetIds() const;
    // None when the document is not a collection; items whose ids or indices are not 32-bit integers are left
    // out, and a material path that names no material leaves the item without one.
    static std::optional<DecorationCollectionData> FromDocument(const std::string& assetName,
                                                                const std::string& document);
};

// The tint of a body kit's texture, taken from the loaded entity of that id (none loaded: no colours).
struct PatternTextureParams {
    int32_t id = 0;
    std::vector<engine::Color> colors;
    explicit PatternTextureParams(int32_t id);
};

struct DecorationsTextureParams {
    int32_t id = 0;
    std::vector<engine::Color> colors;
    explicit DecorationsTextureParams(int32_t id);
};
