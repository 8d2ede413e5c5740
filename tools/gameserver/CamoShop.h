#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

// The rules the server holds over rented camouflages and decals. The catalogue ("TanksData"/"patterns" and
// "decals") prices a kit per vehicle group ("pricesToGroups", group g at entry g - 1) and sets its rental
// hours; a running "DiscountOfferItems" offer lowers the price. A vehicle's rentals are the lists
// "ownedCamouflages"/"ownedDecals" of its record in "Tanks", each {"id", "lifetime", "deathTime"}, the
// expiry on the client's clock (Unix seconds less a year).
namespace gameserver::camo_shop {

enum class Kit { Camouflage, Decal };

// Rents the kit for the vehicle from now for the kit's lifetime; a vehicle rents a kit once at a time.
ShopVerdict Rent(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile, Kit kit,
                 const std::string& tankId, const std::string& kitId, std::int64_t clientNow,
                 std::int64_t unixNow);
// Puts a kit the vehicle rents, and whose rental runs, on the vehicle.
ShopVerdict Install(const nlohmann::ordered_json& profile, Kit kit, const std::string& tankId,
                    const std::string& kitId, std::int64_t clientNow);
// The profile's vehicles without their expired rentals, and without an installed kit whose rental is gone,
// as profile changes ("Tanks"); none when nothing has expired.
std::optional<nlohmann::ordered_json> SettleExpired(const nlohmann::ordered_json& profile,
                                                    std::int64_t clientNow);
// Dates the rentals of a new player's start members that give their hours ("lifetime") and no expiry: they
// run from `clientNow`, so a test's start profile does not depend on the calendar. Rentals with an expiry
// keep it.
void DateStartRentals(nlohmann::ordered_json& profile, std::int64_t clientNow);

}  // namespace gameserver::camo_shop
