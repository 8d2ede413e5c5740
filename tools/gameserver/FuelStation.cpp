#include "tools/gameserver/FuelStation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/gameserver/Numbers.h"

namespace gameserver::fuel_station {

using Json = nlohmann::ordered_json;
using shop::At;
using shop::Refuse;
using shop::Whole;

namespace {

using shop::invalidParameters;
constexpr int notEnoughMoney = 3000;
using shop::clientClockOffset;
constexpr std::int64_t defaultRefuellingTime = 60;
constexpr std::int64_t defaultFullFuelPrice = 3;
constexpr const char* extraFuelVehicle = "6";
// Saved fuel is a float on the client; a smaller difference is its rounding, not a claim.
constexpr double fuelTolerance = 0.01;

std::int64_t RefuellingTime(const Json& options) {
    const std::int64_t seconds =
        Whole(At(At(options, "HangarController"), "refuellingTime")).value_or(defaultRefuellingTime);
    return seconds > 0 ? seconds : defaultRefuellingTime;
}

double Fuel(const Json& profile, std::int64_t capacity) {
    const Json& fuel = At(profile, "Fuel");
    if (fuel.is_null())
        return static_cast<double>(capacity);
    return std::max(FiniteNumber(fuel), 0.0);
}

std::string Units(double fuel) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", fuel);
    return text;
}

}  // namespace

std::int64_t Capacity(const Json& profile, std::int64_t unixNow) {
    const Json& tanks = At(profile, "Tanks");
    const bool extraVehicle = tanks.is_object() && tanks.contains(extraFuelVehicle);
    return extraVehicle || shop::IsVip(profile, unixNow - clientClockOffset) ? extendedCapacity
                                                                             : plainCapacity;
}

Json Settled(const Json& options, const Json& profile, std::int64_t unixNow) {
    const std::int64_t capacity = Capacity(profile, unixNow);
    double fuel = std::min(Fuel(profile, capacity), static_cast<double>(capacity));
    const std::optional<std::int64_t> since = Whole(At(profile, "FuelTime"));
    if (since && *since < unixNow)
        fuel = std::min(
            fuel + static_cast<double>(unixNow - *since) / static_cast<double>(RefuellingTime(options)),
            static_cast<double>(capacity));
    return Json{{"Fuel", fuel}, {"MaxFuel", capacity}, {"FuelTime", unixNow}};
}

ShopVerdict Spend(const Json& options, const Json& profile, const Json& start) {
    const std::optional<std::int64_t> mapId = Whole(At(start, "mapId"));
    const Json* map = nullptr;
    const Json& maps = At(options, "Maps");
    if (mapId && maps.is_array())
        for (const Json& record : maps)
            if (record.is_object() && Whole(At(record, "mapId")) == mapId) {
                map = &record;
                break;
            }
    const bool listed = maps.is_array() && !maps.empty();
    if (!map && listed)
        return Refuse(invalidParameters, "the battle's map is not one of the options' maps");
    std::int64_t required = 0;
    if (map) {
        const bool tutorialDone = At(At(profile, "CompletedTutorials"), "battleTutorial") == Json(true);
        if (At(*map, "tutorMap") != Json(true) || tutorialDone)
            required = Whole(At(*map, "fuelRequired")).value_or(0);
    } else {
        required = Whole(At(start, "fuel")).value_or(0);
    }
    required = std::clamp<std::int64_t>(required, 0, extendedCapacity);
    const double fuel = FiniteNumber(At(profile, "Fuel"));
    if (fuel < static_cast<double>(required))
        return Refuse(invalidParameters, "not enough fuel: the map needs " + std::to_string(required) +
                                             ", the tank holds " + Units(fuel));
    return ShopVerdict{Json{{"Fuel", fuel - static_cast<double>(required)}}, 0, {}};
}

ShopVerdict BuyFull(const Json& options, const Json& profile, std::int64_t unixNow) {
    const std::int64_t capacity = Capacity(profile, unixNow);
    if (FiniteNumber(At(profile, "Fuel")) >= static_cast<double>(capacity))
        return Refuse(invalidParameters, "the tank is full");
    const Json& price = At(At(options, "GameData"), "fullFuelPrice");
    const std::string currency = price.is_object() ? shop::Currency(price) : "Gold";
    const std::int64_t cost = std::clamp<std::int64_t>(
        price.is_object() ? Whole(At(price, "value")).value_or(defaultFullFuelPrice) : defaultFullFuelPrice,
        0, maxBalance);
    const std::int64_t balance = Balance(profile, currency);
    if (balance < cost)
        return Refuse(notEnoughMoney, "the full tank costs " + std::to_string(cost) + " " + currency +
                                          ", the player has " + std::to_string(balance));
    return ShopVerdict{Json{{currency, balance - cost},
                            {"Fuel", static_cast<double>(capacity)},
                            {"MaxFuel", capacity},
                            {"FuelTime", unixNow}},
                       0,
                       {}};
}

Json TakeFromSave(Json& document, const Json& stored) {
    Json corrections = Json::object();
    const auto fuel = document.find("Fuel");
    if (fuel != document.end()) {
        const double held = FiniteNumber(At(stored, "Fuel"));
        if (!fuel->is_number() || std::abs(FiniteNumber(*fuel) - held) >= fuelTolerance)
            corrections["Fuel"] = held;
        document.erase(fuel);
    }
    const auto capacity = document.find("MaxFuel");
    if (capacity != document.end()) {
        if (*capacity != At(stored, "MaxFuel"))
            corrections["MaxFuel"] = At(stored, "MaxFuel");
        document.erase(capacity);
    }
    document.erase("FuelTime");
    return corrections;
}

}  // namespace gameserver::fuel_station
