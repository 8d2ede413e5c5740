#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

// What the server pays for a prize record of its options (a wheel sector, a day of the daily bonus): the
// record's "type" and the member its type names, as the client reads them. Money ("money", "vipMoney"),
// consumables ("consumable": "id", "amount", "vipAmount"), rentals of a camouflage or a decal on the
// installed vehicle ("camouflage" or "decal": "id", "lifetime" and "vipLifeTime" in seconds) and VIP time
// ("vip": "lifetime" in seconds) are paid; anything else is not a prize the server can pay.
namespace gameserver::prize {

// Whether `Pay` can pay the record to some player at all, from the options alone.
bool Payable(const nlohmann::ordered_json& options, const nlohmann::ordered_json& record);
// Adds the record's prize to `changes`, which hold the profile's members as earlier payments left them
// (over `profile`); the VIP amounts for a VIP player. False, with `changes` as they were, when it cannot be
// paid to this player.
bool Pay(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
         const nlohmann::ordered_json& record, std::int64_t unixNow, nlohmann::ordered_json& changes);

}  // namespace gameserver::prize
