/*
 * Loads and unloads atlas textures as scenes come and go, and looks up atlas records and sprite
 * collections by atlas id or entity type. Awake claims the single instance slot, indexes the
 * serialized records and loads their textures; after that the scene events turn a scene name into
 * a location and act on the atlases filed under it. Both indexes hold raw pointers into
 * atlasesList, so that list must not be resized or reordered without running FillDictionaries
 * again. The record and collection lookups go through the slot and give null while it is empty.
 */
#include "game/net/bundles/AtlasesManager.h"

#include <algorithm>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/SpriteCollection.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/Entity.h"

ENGINE_REGISTER_COMPONENT(AtlasesManager, "AtlasesManager");

namespace {

constexpr core::InstanceSlot<AtlasesManager> instance{};

constexpr std::string_view CloneSuffix = "(Clone)";

}  // namespace

// An atlas no sprite has shown yet is loaded from the resources on its first use.
const engine::ui::SpriteCollection* AtlasesManager::Atlas::SpriteCollection() const {
    if (const engine::ui::SpriteCollection* found = engine::ui::SpriteCollections::Find(spriteCollectionData))
        return found;
    return spriteCollectionData.empty() ? nullptr : engine::ui::SpriteCollections::Load(spriteCollectionData);
}

std::vector<std::string> AtlasesManager::Atlas::SpriteList() const {
    std::vector<std::string> names;
    if (const engine::ui::SpriteCollection* collection = SpriteCollection()) {
        for (const engine::ui::SpriteDefinition& sprite : collection->sprites())
            names.push_back(sprite.name);
    }
    return names;
}

// The flag records the request, not its outcome: it turns true even when the resources lack the
// picture. In that case texture stays null and a later call tries again.
void AtlasesManager::Atlas::LoadTexture() {
    texturesLoaded = true;
    // Returning here keeps it to one Retain per loaded texture, which the single Release in
    // UnloadTexture balances.
    if (texture)
        return;
    texture = engine::Resources::Load<engine::Texture2D>(spriteCollectionData + "Texture");
    if (texture)
        texture->Retain();
}

// IsPermanent is not looked at here; the callers decide. A repeated call finds no texture and
// releases nothing twice.
void AtlasesManager::Atlas::UnloadTexture() {
    texturesLoaded = false;
    if (engine::Texture2D* loaded = texture.get()) {
        loaded->Release();
        engine::Resources::UnloadAsset(loaded);
    }
    texture = nullptr;
}

void AtlasesManager::Atlas::Fields(engine::FieldVisitor& f) {
    f("id", id);
    f("locations", locations);
    f("spriteCollectionData", spriteCollectionData);
}

void AtlasesManager::Fields(engine::FieldVisitor& f) {
    f("atlasesList", atlasesList);
}

AtlasesManager* AtlasesManager::Instance() {
    return instance;
}

const engine::ui::SpriteCollection* AtlasesManager::GetAtlasDataById(AtlasId id) {
    const Atlas* atlas = GetAtlasById(id);
    return atlas ? atlas->SpriteCollection() : nullptr;
}

const AtlasesManager::Atlas* AtlasesManager::GetAtlasById(AtlasId id) {
    if (!instance)
        return nullptr;
    auto found = instance->atlasesDic.find(id);
    return found == instance->atlasesDic.end() ? nullptr : found->second;
}

AtlasId AtlasesManager::GetAtlasIdForEntity(Halvo::EntityTypes entity) {
    switch (entity) {
        case Halvo::EntityTypes::money:
            return AtlasId::Bank;
        case Halvo::EntityTypes::consumable:
            return AtlasId::Consumables;
        case Halvo::EntityTypes::cam:
            return AtlasId::PatternIcons;
        case Halvo::EntityTypes::decal:
            return AtlasId::DecalIcons;
        default:
            return AtlasId::HangarGui;
    }
}

const engine::ui::SpriteCollection* AtlasesManager::GetAtlasDataByEntity(Halvo::EntityTypes entity) {
    if (!instance)
        return nullptr;
    return GetAtlasDataById(GetAtlasIdForEntity(entity));
}

GameLocation AtlasesManager::GetSceneLocation(const std::string& sceneName) {
    // The comparison is case-sensitive and looks at the start only, so Hangar_Winter is a hangar
    // while hangar_lower falls through to the error.
    auto startsWith = [&sceneName](std::string_view prefix) { return sceneName.starts_with(prefix); };
    if (startsWith("LoadingScene"))
        return GameLocation::Loading;
    if (startsWith("Hangar_") || startsWith("scnh_"))
        return GameLocation::Hangar;
    if (startsWith("scnb_") || startsWith("Battle_"))
        return GameLocation::Battle;
    engine::Debug::LogError(core::Format("Unknown structure of scene name {0}", sceneName));
    return GameLocation::Loading;
}

void AtlasesManager::LoadAtlasTexturesForLocation(GameLocation loc) {
    for (auto& [id, atlas] : atlasesByLocationDic[loc]) {
        // FillDictionaries has already loaded the permanent atlases, and no scene change unloads
        // them.
        if (!atlas->IsPermanent)
            atlas->LoadTexture();
    }
}

void AtlasesManager::UnloadAtlasTexturesForLocation(GameLocation loc) {
    for (auto& [id, atlas] : atlasesByLocationDic[loc]) {
        if (!atlas->IsPermanent)
            atlas->UnloadTexture();
    }
}

void AtlasesManager::LoadAllLocationsAtlases() {
    for (GameLocation loc :
         {GameLocation::Hangar, GameLocation::Battle, GameLocation::Loading, GameLocation::Common})
        LoadAtlasTexturesForLocation(loc);
}

void AtlasesManager::Awake() {
    // A second manager leaves before it loads a texture or subscribes to scene events.
    if (!instance.Take(this, core::SecondInstance::DestroysItsObject))
        return;
    DontDestroyOnLoad(gameObject());
    std::string name = gameObject()->name();
    // For example, AtlasesManager(Clone) has 21 characters, and cutting the 7 of the suffix leaves
    // AtlasesManager.
    if (name.ends_with(CloneSuffix))
        gameObject()->SetName(name.substr(0, name.size() - CloneSuffix.size()));
    // Filled before subscribing, because a scene event handled earlier would find no atlas under
    // its location.
    FillDictionaries();
    engine::SceneManager::sceneLoaded().Add(engine::MakeDelegate(this, &AtlasesManager::OnSceneLoaded));
    engine::SceneManager::sceneUnloaded().Add(engine::MakeDelegate(this, &AtlasesManager::OnSceneUnloaded));
}

void AtlasesManager::OnDestroy() {
    // A manager that did not get the slot must not empty it for the one that holds it.
    if (instance != this)
        return;
    instance.Reset();
    // Walks the full list rather than an index, so permanent atlases and records hidden by a later
    // duplicate id are released too.
    for (Atlas& atlas : atlasesList)
        atlas.UnloadTexture();
    engine::SceneManager::sceneLoaded().Remove(engine::MakeDelegate(this, &AtlasesManager::OnSceneLoaded));
    engine::SceneManager::sceneUnloaded().Remove(
        engine::MakeDelegate(this, &AtlasesManager::OnSceneUnloaded));
}

void AtlasesManager::FillDictionaries() {
    atlasesDic.clear();
    atlasesByLocationDic.clear();
    for (GameLocation loc :
         {GameLocation::Hangar, GameLocation::Battle, GameLocation::Loading, GameLocation::Common})
        atlasesByLocationDic[loc];
    for (Atlas& atlas : atlasesList) {
        auto has = [&atlas](GameLocation loc) {
            return std::find(atlas.locations.begin(), atlas.locations.end(), loc) != atlas.locations.end();
        };
        atlas.IsPermanent = has(GameLocation::Hangar) && has(GameLocation::Battle);
        atlas.LoadTexture();
        // The last record with an id wins. An earlier one with the same id and locations ends up
        // in neither index, so scene events pass it by and its texture stays until OnDestroy.
        atlasesDic[atlas.id] = &atlas;
        for (GameLocation loc : atlas.locations)
            atlasesByLocationDic[loc][atlas.id] = &atlas;
    }
}

void AtlasesManager::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
    if (scene)
        LoadAtlasTexturesForLocation(GetSceneLocation(scene->name()));
}

// GetSceneLocation never yields Common, so an atlas listed for that location alone keeps its
// texture through scene changes.
void AtlasesManager::OnSceneUnloaded(engine::Scene* scene) {
    if (scene)
        UnloadAtlasTexturesForLocation(GetSceneLocation(scene->name()));
}
