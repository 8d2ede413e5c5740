#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

// The rules the server holds over consumable kits: a kit of "TanksData"/"kits" is sold for its "price" (times
// the player's price multiplier while "GameData"/"PricesMultipliers" is on, less a running
// "DiscountOfferItems"/"KitOffers" offer) and credits its "items" into "Consumables" and the balances.
namespace gameserver::kit_shop {

// Sells the kit: every item is credited or nothing is; an item the server cannot credit refuses the kit.
ShopVerdict BuyKit(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                   const std::string& kitId, std::int64_t clientNow, std::int64_t unixNow);

}  // namespace gameserver::kit_shop
