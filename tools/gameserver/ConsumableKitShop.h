#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

// The rules the server holds over consumable kits: a kit of "TanksData"/"kits" is sold for its "price" (times
// the player's price multiplier while "GameData"/"PricesMultipliers" is on, less a running
// "DiscountOfferItems"/"KitOffers" offer) and credits its "items" into "Consumables" and the balances.
namespace gameserver::kit_shop {

// The player's price multiplier: the group of "GameData"/"PricesMultipliers" that holds the profile's
// experience, 1 while the multipliers are off.
std::int64_t Multiplier(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile);
// The owned record `stored` of consumable `id` (its options record `definition`) with `amount` pieces added;
// a super weapon's amount is hours of life instead.
nlohmann::ordered_json Credited(const nlohmann::ordered_json& definition, std::int64_t id,
                                const nlohmann::ordered_json& stored, std::int64_t amount,
                                std::int64_t clientNow);

// Sells the kit: every item is credited or nothing is; an item the server cannot credit refuses the kit.
ShopVerdict BuyKit(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                   const std::string& kitId, std::int64_t clientNow, std::int64_t unixNow);

}  // namespace gameserver::kit_shop
