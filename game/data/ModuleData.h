#pragma once

#include <cstdint>
#include <vector>

#include "game/core/json/JsonFwd.h"
#include "game/data/EntityData.h"
#include "game/data/ModuleType.h"
#include "game/data/ShopItemType.h"
#include "game/data/VehicleInfo.h"

// The catalogue entry of one module type, shared by every vehicle: which parameters its levels raise and
// the silver price of each level. The gains per level belong to the vehicles.
class ModuleData : public EntityData {
public:
    ModuleType type = ModuleType::None;
    VehicleInfo::VehicleParameter primaryParameter = VehicleInfo::VehicleParameter::None;
    VehicleInfo::VehicleParameter secondaryParameter = VehicleInfo::VehicleParameter::None;
    float priceRatio = 0;
    // Entry L - 1 is the base price of level L.
    std::vector<float> prices;

    // One module-type object of the options' "modules" entry.
    explicit ModuleData(const JsonPrefs& prefs);

    ShopItemType Type() const override { return ShopItemType::Module; }
    // 0 for a level without a price.
    int32_t GetPriceVal(int32_t level) const;
    ProfileInfo::Price GetPrice(int32_t level) const;
    // The level above the installed vehicle's level of this module.
    ProfileInfo::Price GetPriceForNextUpgrade() const;
    core::JsonNode ToDictionary() const;
};
