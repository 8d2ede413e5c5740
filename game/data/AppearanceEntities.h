#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "game/core/tools/Hook.h"
#include "game/data/DecorationsData.h"

// The appearance assets of the bundles "patterns", "decorations" and "decorations_cd": JSON documents
// named after their asset, each with its "type", and the texture parameters drawn from them.
class AbstractBodyKitEntity {
public:
    struct PropertyKeyColorPair {
        std::string propertyKey;
        engine::Color color{1, 1, 1, 1};
    };
    struct VehicleMaskScalePair {
        int32_t vehicleId = 0;
        engine::Vector2 scale{1, 1};
    };
    // An asset's path in the project; the part after the last "/" and before the first "." names the asset.
    struct ObjectPath {
        std::string assetPath;
    };

    // The asset's name in its bundle.
    std::string name;
    // Written by the loader from ParsedId.
    int32_t Id = 0;
    // The material property that takes the mask texture.
    std::string maskPropertyKey = "_MaskTex";
    ObjectPath texturePath;
    // The colours the mask's channels are painted with, by shader property.
    std::vector<PropertyKeyColorPair> colors{{"_Color1"}, {"_Color2"}, {"_Color3"}};
    engine::Vector2 scale{1, 1};
    // Mask scales of particular vehicles.
    std::vector<VehicleMaskScalePair> scales;

    // The number formed by the decimal digits at the very end of the name; none when the name ends in no
    // digit or the number passes the 32-bit range.
    std::optional<int32_t> ParsedId() const;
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
    // The material as last loaded: the engine lets go of it at a scene change while no renderer holds it, so
    // it is loaded again from its path when asked for after that.
    mutable engine::Ref<engine::Material> material;
    std::string materialPath;

    engine::Material* LiveMaterial() const;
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

// What painting a model with a body kit's mask needs of its asset: the colours by property, the mask's
// scale per vehicle and the mask texture, loaded from the class's bundle on first use and shared by every
// model that shows it; every scene unload releases it, so each scene loads the masks it shows once.
class AbstractBodyKitPatternTextureParams {
public:
    using TextureLoaded = std::function<void(engine::Texture2D* texture)>;

    // Loads a texture of the title's folder of a bundle for the drawing; `done` runs on the main thread
    // while `owner` lives, with none when the bundle lacks it.
    static inline core::Hook<void(const std::string& bundle, const std::string& name,
                                  const engine::Object* owner, TextureLoaded done)>
        loadGameTexture{"AbstractBodyKitPatternTextureParams::loadGameTexture"};

    static constexpr const char* MASK_TEX_KEY = "_MaskTex";
    static constexpr const char* COLOR_FIRST_KEY = "_Color1";
    static constexpr const char* COLOR_SECOND_KEY = "_Color2";
    static constexpr const char* COLOR_THIRD_KEY = "_Color3";

    int32_t Id = 0;
    std::vector<std::pair<std::string, engine::Color>> PropertyKeysToColors;
    std::map<int32_t, engine::Vector2> TanksToMaskScales;

    // The vehicle's own scale, else the asset's.
    engine::Vector2 GetScale(int32_t vehicleId) const;
    // The mask texture's name: the texture path after its last "/", cut before its first ".".
    std::string TextureName() const;

    // Hands `done` the mask texture at once when it is held, else loads it (an asset without a texture path
    // loads none) and keeps what arrived, none included.
    void GetTextureMask(const engine::Object* owner, TextureLoaded done);
    // The held mask; none before the first load and after a release.
    engine::Texture2D* TextureMask() const;
    // Asks the engine to release the held mask and forgets it.
    void UnloadTexture();

protected:
    // From the asset of the id; an asset without a texture path is logged.
    AbstractBodyKitPatternTextureParams(int32_t id, const AbstractBodyKitEntity* entity, const char* bundle);

private:
    // Shared by the copies of a record, so that the scene-unloaded release reaches the one the map holds.
    struct Mask {
        engine::Ref<engine::Texture2D> texture;
        engine::ScopedConnection sceneUnloaded;
    };

    engine::Vector2 scale{1, 1};
    std::string texturePath;
    std::string bundle;
    std::shared_ptr<Mask> mask;
};

// The record of a rented camouflage, from the bundle "patterns".
class PatternTextureParams : public AbstractBodyKitPatternTextureParams {
public:
    static constexpr const char* BUNDLE = "patterns";
    explicit PatternTextureParams(int32_t id);
};

// The record of a decoration camouflage, from the bundle "decorations".
class DecorationsTextureParams : public AbstractBodyKitPatternTextureParams {
public:
    static constexpr const char* BUNDLE = "decorations";
    explicit DecorationsTextureParams(int32_t id);
};
