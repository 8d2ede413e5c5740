#pragma once

#include <cstdint>
#include <vector>

#include "game/core/json/JsonFwd.h"
#include "game/data/Entity.h"

// The awards of one player level.
class LevelUpBonus {
public:
    int32_t level = 0;
    std::vector<Halvo::Entity> entities;

    // One element of the options' "LevelUpAwards/levels": "level" and "awards". A record that cannot be
    // read keeps level 0 and no awards.
    explicit LevelUpBonus(const core::JsonNode& dictionary);
};
