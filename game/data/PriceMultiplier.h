#pragma once

#include <cstdint>

#include "game/core/json/JsonFwd.h"

// One experience band of the server's price multipliers.
struct PriceMultiplier {
    int32_t multiplier = 1;
    int32_t maxExperience = 0;
    int32_t minExperience = 0;

    // All three keys are required; the ones that read are kept.
    explicit PriceMultiplier(const core::JsonNode& dictionary);
};
