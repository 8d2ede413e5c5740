/*
 * Decides on kit rentals over JSON documents and hands the outcome back as values, leaving it to
 * the caller to store them. Rent and Install copy the player's vehicles through FindOwned, edit
 * the one vehicle in the copy and return the whole "Tanks" member as a change, so a refusal leaves
 * nothing half done. Rent writes the expiry that Live later compares with the client's clock, and
 * Install and SettleExpired go by the same test. DateStartRentals is the exception: it edits the
 * profile it is given. Both kinds of kit share this code through the member names that NamesOf
 * picks.
 */
#include "tools/gameserver/CamoShop.h"

#include <algorithm>
#include <cmath>

#include "tools/gameserver/Numbers.h"

namespace gameserver::camo_shop {
namespace {

using Json = nlohmann::ordered_json;

using shop::invalidParameters;
// The refusal for a price above the balance. The other refusals in Rent and Install use
// invalidParameters.
constexpr int notEnoughMoney = 3000;
// Longer than any rental is meant to be, and small enough that the expiry stays an exact double.
constexpr double maxLifetimeHours = 24.0 * 365 * 100;

using shop::At;
using shop::Currency;
using shop::FindById;
using shop::OfferPrice;
using shop::Flag;
using shop::Id;
using shop::IsVip;
using shop::Level;
using shop::Refuse;
using shop::Whole;

// Where one kind of kit is found: its list in the catalogue, its offers, the vehicle's rental list
// and installed member, and the word for it in refusals.
struct Names {
    const char* catalogue;
    const char* offers;
    const char* owned;
    const char* installed;
    const char* what;
};

Names NamesOf(Kit kit) {
    return kit == Kit::Camouflage
               ? Names{"patterns", "PatternOffers", "ownedCamouflages", "camouflageId", "camouflage"}
               : Names{"decals", "DecalOffers", "ownedDecals", "decalId", "decal"};
}

// The comparison is strict, so a rental has ended in the very second of its "deathTime". A missing
// or non-numeric expiry counts as ended too.
bool Live(const Json& rental, double now) {
    return FiniteNumber(At(rental, "deathTime")) - now > 0;
}

// Points into the vehicle's own list, or is null without an entry for the id. It finds ended
// rentals as well, so callers ask Live next.
const Json* Rental(const Json& vehicle, const Names& names, std::int64_t id) {
    return FindById(At(vehicle, names.owned), id);
}

// The player's vehicles as stored and the one the request names, or the refusal when it is not the player's.
struct Owned {
    Json tanks;
    std::string key;

    // Looks the record up by key at each call instead of keeping a reference, so it also holds
    // after the struct is copied or moved into the optional.
    Json& Vehicle() { return tanks[key]; }
};

// Sets `vehicleId` on success alone; callers must test the result before they use it.
std::optional<Owned> FindOwned(const Json& profile, const std::string& tankId, std::int64_t& vehicleId) {
    const std::optional<std::int64_t> id = Id(tankId);
    const Json& tanks = At(profile, "Tanks");
    // The key is made from the parsed number, not from the request's text, so one vehicle has one
    // spelling.
    if (!id || !tanks.is_object() || !tanks.contains(std::to_string(*id)))
        return std::nullopt;
    vehicleId = *id;
    // Copies all the vehicles: the profile is const, and the change that goes back replaces
    // "Tanks" as a whole.
    Owned owned{tanks, std::to_string(*id)};
    // A record stored as something other than an object becomes an empty one, since members are
    // set on it below and by the callers.
    if (!owned.Vehicle().is_object())
        owned.Vehicle() = Json::object();
    owned.Vehicle()["tankId"] = *id;
    return owned;
}

}  // namespace

// The checks run from the kit to the vehicle, the player and last the money, and the first that
// fails gives the reason. Two clocks are at work: `clientNow` for rentals and VIP time, `unixNow`
// for the discount offers.
ShopVerdict Rent(const Json& options, const Json& profile, Kit kit, const std::string& tankId,
                 const std::string& kitId, std::int64_t clientNow, std::int64_t unixNow) {
    const Names names = NamesOf(kit);
    const std::optional<std::int64_t> id = Id(kitId);
    const Json* definition = id ? FindById(At(At(options, "TanksData"), names.catalogue), *id) : nullptr;
    if (!definition || Flag(*definition, "hidden", "isHidden") ||
        Flag(*definition, "comingSoon", "isComingSoon"))
        return Refuse(invalidParameters, std::string("there is no such ") + names.what + " for rent");
    std::int64_t vehicleId = 0;
    std::optional<Owned> owned = FindOwned(profile, tankId, vehicleId);
    if (!owned)
        return Refuse(invalidParameters, "the player does not own the vehicle");
    // An ended rental that is still listed does not stand in the way; it is replaced further down.
    if (const Json* rental = Rental(owned->Vehicle(), names, *id);
        rental && Live(*rental, static_cast<double>(clientNow)))
        return Refuse(invalidParameters, std::string("the vehicle rents the ") + names.what + " already");
    if (Flag(*definition, "vip", "isVip") && !IsVip(profile, clientNow))
        return Refuse(invalidParameters, std::string("the ") + names.what + " is for VIP players only");
    if (Level(profile) < Whole(At(*definition, "availabilityLevel")).value_or(0))
        return Refuse(invalidParameters, std::string("the player's level is below the ") + names.what + "'s");

    const Json* vehicleRecord = FindById(At(At(options, "TanksData"), "tanks"), vehicleId);
    // A vehicle without a readable group gets 0, which the check below refuses.
    const std::int64_t group = vehicleRecord ? Whole(At(*vehicleRecord, "tankGroup")).value_or(0) : 0;
    const Json& prices = At(*definition, "pricesToGroups");
    // The test for group < 1 comes first: it keeps the cast to unsigned and the index group - 1
    // from going below zero. A group 3 vehicle and a kit with one price give 3 > 1, a refusal.
    if (group < 1 || !prices.is_array() || static_cast<std::uint64_t>(group) > prices.size() ||
        !prices[group - 1].is_object())
        return Refuse(invalidParameters, std::string("the vehicle's group cannot carry the ") + names.what);
    const Json& price = prices[group - 1];
    const Json& listed = At(price, "value");
    // A price entry without a "value" is free, while a value that is there but not readable
    // refuses the rental.
    const std::optional<std::int64_t> listedCost =
        listed.is_null() ? std::optional<std::int64_t>(0) : Whole(listed);
    if (!listedCost)
        return Refuse(invalidParameters, std::string("the ") + names.what + "'s price cannot be read");
    // A negative listed price counts as 0, so that it cannot add to the balance. With an offer of
    // 20 % a decal listed at 50 costs 40.
    const std::int64_t cost = OfferPrice(At(At(options, "DiscountOfferItems"), names.offers), *id,
                                         std::max<std::int64_t>(*listedCost, 0), unixNow);
    const std::string currency = Currency(price);
    const std::int64_t balance = Balance(profile, currency);
    if (balance < cost)
        return Refuse(notEnoughMoney, "the player cannot pay " + std::to_string(cost) + " " + currency);

    // Hours, held between 0 and 876000.
    const double lifetime = std::clamp(FiniteNumber(At(*definition, "lifetime")), 0.0, maxLifetimeHours);
    Json& vehicle = owned->Vehicle();
    Json rentals = Json::array();
    // Copies the other rentals and drops the ended one of this id, so the list holds one entry for
    // the kit. Ended rentals of other kits stay until SettleExpired takes them out.
    for (const Json& rental : At(vehicle, names.owned))
        if (rental.is_object() && Whole(At(rental, "id")) != id)
            rentals.push_back(rental);
    // The expiry is in seconds: 24 hours put "deathTime" 86400 after `clientNow`.
    rentals.push_back(Json{{"id", *id},
                           {"lifetime", lifetime},
                           {"deathTime", static_cast<double>(clientNow) + lifetime * 60 * 60}});
    vehicle[names.owned] = std::move(rentals);
    // The vehicles are moved out last, because `vehicle` refers into them. The paid currency's
    // member carries the new balance, not the difference.
    return ShopVerdict{Json{{"Tanks", std::move(owned->tanks)}, {currency, balance - cost}}, 0, {}};
}

// Costs nothing, so "Tanks" is the one member that changes. A kit installed before is overwritten,
// and its rental stays in the list.
ShopVerdict Install(const Json& profile, Kit kit, const std::string& tankId, const std::string& kitId,
                    std::int64_t clientNow) {
    const Names names = NamesOf(kit);
    std::int64_t vehicleId = 0;
    std::optional<Owned> owned = FindOwned(profile, tankId, vehicleId);
    if (!owned)
        return Refuse(invalidParameters, "the player does not own the vehicle");
    const std::optional<std::int64_t> id = Id(kitId);
    const Json* rental = id ? Rental(owned->Vehicle(), names, *id) : nullptr;
    if (!rental || !Live(*rental, static_cast<double>(clientNow)))
        return Refuse(invalidParameters, std::string("the vehicle does not rent the ") + names.what);
    owned->Vehicle()[names.installed] = *id;
    return ShopVerdict{Json{{"Tanks", std::move(owned->tanks)}}, 0, {}};
}

// Works on a copy and reports none unless some list shrank, which spares the caller a write when
// nothing has ended.
std::optional<Json> SettleExpired(const Json& profile, std::int64_t clientNow) {
    const Json& stored = At(profile, "Tanks");
    if (!stored.is_object())
        return std::nullopt;
    Json tanks = stored;
    bool settled = false;
    for (Json& vehicle : tanks) {
        if (!vehicle.is_object())
            continue;
        for (Kit kit : {Kit::Camouflage, Kit::Decal}) {
            const Names names = NamesOf(kit);
            const Json& rentals = At(vehicle, names.owned);
            if (!rentals.is_array())
                continue;
            // Entries that are not objects are dropped along with the ended ones.
            Json kept = Json::array();
            for (const Json& rental : rentals)
                if (rental.is_object() && Live(rental, static_cast<double>(clientNow)))
                    kept.push_back(rental);
            // Rentals are only ever left out here, so equal sizes mean an unchanged list.
            if (kept.size() == rentals.size())
                continue;
            // Runs while `kept` still has its entries, before the move below. An installed kit
            // whose rental is among them stays on, even when another rental of the list ended; 0
            // stands for no kit.
            const std::optional<std::int64_t> installed = Whole(At(vehicle, names.installed));
            if (installed && *installed != 0 && !FindById(kept, *installed))
                vehicle[names.installed] = 0;
            vehicle[names.owned] = std::move(kept);
            settled = true;
        }
    }
    if (!settled)
        return std::nullopt;
    return Json{{"Tanks", std::move(tanks)}};
}

// Changes the profile in place. A rental without positive hours gets no date, and Live then takes
// it for ended.
void DateStartRentals(Json& profile, std::int64_t clientNow) {
    // Asked through At first, because indexing a non-const object with [] would add a missing
    // "Tanks" to the profile. The test of the rental list below is there for the same reason.
    if (!profile.is_object() || !At(profile, "Tanks").is_object())
        return;
    for (Json& vehicle : profile["Tanks"]) {
        if (!vehicle.is_object())
            continue;
        for (Kit kit : {Kit::Camouflage, Kit::Decal}) {
            const char* owned = NamesOf(kit).owned;
            if (!At(vehicle, owned).is_array())
                continue;
            for (Json& rental : vehicle[owned]) {
                if (!rental.is_object() || rental.contains("deathTime"))
                    continue;
                const double hours = FiniteNumber(At(rental, "lifetime"));
                // Hours to seconds as in Rent: 2 hours end at `clientNow` + 7200.
                if (hours > 0)
                    rental["deathTime"] = static_cast<double>(clientNow) + hours * 60 * 60;
            }
        }
    }
}

}  // namespace gameserver::camo_shop
