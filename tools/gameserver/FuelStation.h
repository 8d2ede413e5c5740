#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

// The fuel the server holds for a player: "Fuel" (a double), "MaxFuel" (the capacity) and "FuelTime" (the
// Unix second up to which the refill by time is counted). The client's values are display only: the refill
// runs on the server's clock at the options' "HangarController/refuellingTime" seconds a unit, a battle
// takes its map's "fuelRequired" and the full refill is sold for the options' "GameData/fullFuelPrice".
namespace gameserver::fuel_station {

inline constexpr std::int64_t plainCapacity = 10;
inline constexpr std::int64_t extendedCapacity = 12;

// 10 units, 12 for a VIP player or the owner of vehicle 6.
std::int64_t Capacity(const nlohmann::ordered_json& profile, std::int64_t unixNow);
// The fuel refilled up to now within the capacity in force, as changes of the three members. A profile
// that has never been counted (an earlier server's) keeps its fuel and is counted from now.
nlohmann::ordered_json Settled(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                               std::int64_t unixNow);
// The fuel a battle on the start document's map takes from a settled profile; the battle tutorial's own
// map is free until the tutorial is done. A server whose options list no maps (the minimal document) takes
// the start's own "fuel".
ShopVerdict Spend(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                  const nlohmann::ordered_json& start);
// The full tank for the price, from a settled profile.
ShopVerdict BuyFull(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                    std::int64_t unixNow);
// Takes the fuel members out of a save, which may not set them; the server's values of those the save
// gives otherwise, as changes.
nlohmann::ordered_json TakeFromSave(nlohmann::ordered_json& document, const nlohmann::ordered_json& stored);

}  // namespace gameserver::fuel_station
