#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/EnumNames.h"
#include "engine/object/Script.h"
#include "game/data/fwd.h"

namespace engine {
class Scene;
enum class LoadSceneMode;
namespace ui {
class SpriteCollection;
}
}  // namespace engine

enum class AtlasId : std::int32_t {
    Bank = 1,
    ClansImages = 2,
    DecalIcons = 3,
    HangarGui = 4,
    PatternIcons = 5,
    SplashScreens = 6,
    HalvoAdsOffers = 7,
    BattleGui = 100,
    Consumables = 200,
    CountryFlags = 201,
    Universal = 202,
    Common = 300
};

enum class GameLocation : std::int32_t { Hangar = 0, Battle = 1, Loading = 2, Common = 3 };

constexpr auto EnumNameTable(GameLocation) {
    using enum GameLocation;
    return std::to_array<engine::EnumEntry<GameLocation>>(
        {{Hangar, "Hangar"}, {Battle, "Battle"}, {Loading, "Loading"}, {Common, "Common"}});
}

// Knows every sprite atlas of the title and the scene locations that use it, and keeps an atlas's
// textures in memory only while a scene of one of its locations is loaded.
class AtlasesManager : public engine::Script {
public:
    struct Atlas {
        AtlasId id = AtlasId::Bank;
        std::vector<GameLocation> locations;
        // The registered sprite collection of that name.
        std::string spriteCollectionData;
        // Used in both hangar and battle, so never unloaded.
        bool IsPermanent = false;
        bool texturesLoaded = true;
        // The collection's picture, the resources texture "<spriteCollectionData>Texture"; null while
        // unloaded or when the resources lack it.
        engine::Ref<engine::Texture2D> texture;

        const engine::ui::SpriteCollection* SpriteCollection() const;
        // The names of the collection's sprites in its order.
        std::vector<std::string> SpriteList() const;
        void Fields(engine::FieldVisitor& f);
        void LoadTexture();
        void UnloadTexture();
    };

    static AtlasesManager* Instance();
    // Null without a manager or for an id it does not know.
    static const engine::ui::SpriteCollection* GetAtlasDataById(AtlasId id);
    static const Atlas* GetAtlasById(AtlasId id);
    static AtlasId GetAtlasIdForEntity(Halvo::EntityTypes entity);
    static const engine::ui::SpriteCollection* GetAtlasDataByEntity(Halvo::EntityTypes entity);
    // An unknown structure of name is logged and counts as the loading scene.
    static GameLocation GetSceneLocation(const std::string& sceneName);

    void LoadAtlasTexturesForLocation(GameLocation loc);
    void UnloadAtlasTexturesForLocation(GameLocation loc);
    void LoadAllLocationsAtlases();

    const std::vector<Atlas>& AtlasesList() const { return atlasesList; }

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void FillDictionaries();
    void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    void OnSceneUnloaded(engine::Scene* scene);

    std::vector<Atlas> atlasesList;
    std::map<AtlasId, Atlas*> atlasesDic;
    std::map<GameLocation, std::map<AtlasId, Atlas*>> atlasesByLocationDic;
};
