#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/Entity.h"
#include "game/data/EntityData.h"
#include "game/data/ShopItemType.h"

// A bundle of awards sold as one shop item.
class ConsumableKitInfo : public EntityData {
public:
    std::string icon;
    std::string localizationKey;
    // None when the record has no "items".
    std::optional<std::vector<Halvo::Entity>> items;

    // One object of the options' "kits"; a kit lacking one of its keys is kept, with an error.
    explicit ConsumableKitInfo(const JsonPrefs& prefs);

    ShopItemType Type() const override { return ShopItemType::ConsumableKit; }
    // Multiplied by the player's price multiplier while multipliers are on.
    std::optional<ProfileInfo::Price> Price() const override;
};
