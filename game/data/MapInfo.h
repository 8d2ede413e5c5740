#pragma once

#include <cstdint>
#include <string>

#include "game/core/json/JsonFwd.h"
#include "game/data/MapId.h"

// One map of the server's list.
struct MapInfo {
    MapId id = MapId::LoadingScene;
    bool isEnabled = false;
    // The lowest player level that may choose the map.
    int32_t mapLevel = 0;
    bool isTutorialMap = false;
    // Fuel taken by one battle on the map.
    int32_t fuelRequired = 0;

    MapInfo(MapId id, bool isEnabled, int32_t mapLevel, bool isTutorialMap, int32_t fuelRequired);
    // "mapId", "isEnabled", "mapLevel", "tutorMap" and "fuelRequired", all required; from the first one that
    // does not read, the rest keep their zero values.
    explicit MapInfo(const core::JsonNode& dictionary);

    bool IsAvailableByLevel() const;
    // The JSON object of the five fields under their names.
    std::string ToString() const;
};
