/*
 * Builds a map's record from JSON, compares its level with the player's, and writes it out as
 * text.
 */
#include "game/data/MapInfo.h"

#include "engine/base/Debug.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/data/ProfileInfo.h"

MapInfo::MapInfo(MapId id, bool isEnabled, int32_t mapLevel, bool isTutorialMap, int32_t fuelRequired)
    : id(id),
      isEnabled(isEnabled),
      mapLevel(mapLevel),
      isTutorialMap(isTutorialMap),
      fuelRequired(fuelRequired) {}

MapInfo::MapInfo(const core::JsonNode& dictionary) {
    int32_t mapId = 0;
    bool read = CollectionExtensions::Extract(dictionary, "mapId", mapId, true);
    if (read)
        id = static_cast<MapId>(mapId);
    // The && skips all reads after a failure. If "mapLevel" fails, id and isEnabled keep what was
    // read, while isTutorialMap and fuelRequired stay false and 0.
    read = read && CollectionExtensions::Extract(dictionary, "isEnabled", isEnabled, true);
    read = read && CollectionExtensions::Extract(dictionary, "mapLevel", mapLevel, true);
    read = read && CollectionExtensions::Extract(dictionary, "tutorMap", isTutorialMap, true);
    read = read && CollectionExtensions::Extract(dictionary, "fuelRequired", fuelRequired, true);
    if (!read)
        engine::Debug::LogError("Hangar maps parsing errors!!!");
}

bool MapInfo::IsAvailableByLevel() const {
    // The bound is inclusive: a map of level 5 opens at player level 5.
    return ProfileInfo::Level() >= mapLevel;
}

std::string MapInfo::ToString() const {
    core::JsonNode text = core::JsonNode::object();
    // The keys follow the field names, not the input's "mapId" and "tutorMap", so the JSON
    // constructor cannot read this text back.
    text["id"] = static_cast<int32_t>(id);
    text["isEnabled"] = isEnabled;
    text["mapLevel"] = mapLevel;
    text["isTutorialMap"] = isTutorialMap;
    text["fuelRequired"] = fuelRequired;
    return core::WriteJson(text);
}
