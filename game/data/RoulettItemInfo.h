#pragma once

#include <cstdint>

#include "game/core/json/JsonFwd.h"
#include "game/data/Entity.h"

// One prize sector of the fortune wheel.
class RoulettItemInfo {
public:
    // 1 to 6.
    int32_t sector = 0;
    // The prize, read from the same object.
    Halvo::Entity entity;
    Halvo::BgType bgType = Halvo::BgType::none;

    // One element of the options' "WheelOfFortune/sectors".
    explicit RoulettItemInfo(const core::JsonNode& dictionary);

    int32_t SectorIndex() const { return sector - 1; }
};
