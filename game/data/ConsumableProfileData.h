#pragma once

#include <cstdint>

#include "game/core/json/JsonFwd.h"

// A consumable the player owns.
class ConsumableProfileData {
public:
    int32_t id = 0;
    // Pieces owned.
    int32_t count = 0;
    // When the pieces expire, on the game clock.
    int32_t deathTime = 0;

    // "id", "count" and "deathTime", each reported when missing; values that do not read stay 0.
    explicit ConsumableProfileData(const core::JsonNode& initDict);
};
