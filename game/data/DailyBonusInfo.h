#pragma once

#include <cstdint>

#include "game/core/json/JsonFwd.h"
#include "game/data/Entity.h"

// One day of the daily battle bonus calendar.
class DailyBonusInfo {
public:
    // Counted from 1.
    int32_t day = 0;
    Halvo::BgType bgType = Halvo::BgType::none;
    // The day's award, for everybody and for VIP players.
    Halvo::EntityVip entity;

    // One element of the options' "DailyBattleBonus/days"; the award is read from the same object.
    explicit DailyBonusInfo(const core::JsonNode& dictionary);
};
