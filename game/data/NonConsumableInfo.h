#pragma once

#include <cstdint>
#include <string>

#include "game/core/json/JsonFwd.h"

// The server's description of a built-in (not bought) battle weapon.
class NonConsumableInfo {
public:
    int32_t id = 0;
    std::string name;
    // The item's template name.
    std::string prefabName;
    float interceptionProbability = -1;
    // Metres.
    float flightDistance = -1;
    // Metres per second.
    float flightSpeed = -1;
    // Seconds.
    float captureTime = -1;
    float reloadTime = -1;
    float duration = -1;
    // Seconds; only the list-wide record carries it.
    int32_t turnBackReloadTime = 0;

    NonConsumableInfo() = default;
    // One entry of the options' "nonConsumables"; all nine keys are required, and an entry that lacks some
    // is kept as read, with an error.
    explicit NonConsumableInfo(const core::JsonNode& dictionary);
    // The list-wide record: the whole "reloadTime" of the last entry named "air_turn".
    static NonConsumableInfo FromList(const core::JsonNode& list);
};
