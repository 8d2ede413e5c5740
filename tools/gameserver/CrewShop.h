#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/gameserver/TankShop.h"

// The rules the server holds over crews. The catalogue ("TanksData"/"crews") prices hiring and level-ups and
// sets the training times and the gold for finishing one; the player's crews are the profile's "Crews", one
// record per crew under its id. Times are on the client's clock (seconds from 1971-01-01 UTC).
namespace gameserver::crew_shop {

// Hires a crew at level 1, for its price or its running "DiscountOfferItems"/"CrewOffers" discount.
ShopVerdict Buy(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                const std::string& crewId, std::int64_t clientNow, std::int64_t unixNow);
// Starts the training to the next level for the catalogue's price of that level.
ShopVerdict BuyLevelUp(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                       const std::string& crewId, std::int64_t now);
// Finishes the running training at once for gold.
ShopVerdict SpeedUp(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                    const std::string& crewId, std::int64_t now);
// The profile's crews with every training whose time has passed settled, as profile changes ("Crews");
// none when none is due.
std::optional<nlohmann::ordered_json> SettleDue(const nlohmann::ordered_json& profile, std::int64_t now);

}  // namespace gameserver::crew_shop
