#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

namespace gameserver {

// The catalogue ("TanksData"/"tanks") prices the vehicle, with a discount of "DiscountOfferItems"/
// "TankOffers" while it runs; the player must be of its level, VIP for a VIP-only vehicle, not own it yet and
// hold the price. `clientNow` is the profile's clock (Unix seconds less a year), `unixNow` the offers'.
ShopVerdict BuyTank(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                    const std::string& tankId, std::int64_t clientNow, std::int64_t unixNow);
// Only an owned vehicle is installed.
ShopVerdict InstallTank(const nlohmann::ordered_json& profile, const std::string& tankId);
// Puts a hired crew of the catalogue ("TanksData"/"crews"/"info") on an owned vehicle: the vehicle's record
// in "Tanks" names it under "crew"/"crewId".
ShopVerdict InstallCrew(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                        const std::string& tankId, const std::string& crewId);

}  // namespace gameserver
