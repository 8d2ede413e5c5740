/*
 * Decides purchases and fittings from the options and the profile without changing either. Each
 * function returns a verdict with a refusal code and reason, or with the new values of the profile
 * keys concerned. Where "Tanks" changes, the verdict holds the whole object, copied with its other
 * vehicles. A key in "Tanks" is what counts as ownership, so a bought vehicle can be installed
 * once its change is in the profile.
 */
#include "tools/gameserver/TankShop.h"

#include <algorithm>
#include <optional>

#include "tools/gameserver/Numbers.h"

namespace gameserver {
namespace {

using Json = nlohmann::ordered_json;

using shop::invalidParameters;
constexpr int shopNotEnoughMoney = 3000;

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

}  // namespace

ShopVerdict BuyTank(const Json& options, const Json& profile, const std::string& tankId,
                    std::int64_t clientNow, std::int64_t unixNow) {
    const std::optional<std::int64_t> id = Id(tankId);
    const Json* record = id ? FindById(At(At(options, "TanksData"), "tanks"), *id) : nullptr;
    if (!record || Flag(*record, "hidden", "isHidden") || Flag(*record, "comingSoon", "isComingSoon"))
        return Refuse(invalidParameters, "there is no such vehicle for sale");
    const Json& owned = At(profile, "Tanks");
    // Looks up the parsed number and not the given text, so the key has the same form as the one
    // written below.
    if (owned.is_object() && owned.contains(std::to_string(*id)))
        return Refuse(invalidParameters, "the vehicle is owned already");
    if (Flag(*record, "vip", "isVip") && !IsVip(profile, clientNow))
        return Refuse(invalidParameters, "the vehicle is for VIP players only");
    // A vehicle without a readable level requirement counts as level 0.
    if (Level(profile) < Whole(At(*record, "availabilityLevel")).value_or(0))
        return Refuse(invalidParameters, "the player's level is below the vehicle's");

    const Json& price = At(*record, "price");
    const std::string currency = Currency(price);
    // A price that cannot be read sells nothing; one that is not given is free.
    const Json& listed = At(price, "value");
    const std::optional<std::int64_t> listedCost =
        listed.is_null() ? std::optional<std::int64_t>(0) : Whole(listed);
    if (!listedCost)
        return Refuse(invalidParameters, "the vehicle's price cannot be read");
    // A negative price is raised to 0; otherwise subtracting the cost would add money. A price of
    // 100 at 30 % off costs 70.
    const std::int64_t cost = OfferPrice(At(At(options, "DiscountOfferItems"), "TankOffers"), *id,
                                         std::max<std::int64_t>(*listedCost, 0), unixNow);
    const std::int64_t balance = Balance(profile, currency);
    if (balance < cost)
        return Refuse(shopNotEnoughMoney, "the player cannot pay " + std::to_string(cost) + " " + currency);

    // A "Tanks" value that is no object is replaced by an empty one, as keys cannot be added to
    // it.
    Json tanks = owned.is_object() ? owned : Json::object();
    tanks[std::to_string(*id)] = Json::object();
    // The balance's key is the currency's own name, and the vehicle and its payment travel in one
    // verdict.
    return ShopVerdict{Json{{"Tanks", tanks}, {currency, balance - cost}}, 0, {}};
}

ShopVerdict InstallTank(const Json& profile, const std::string& tankId) {
    const std::optional<std::int64_t> id = Id(tankId);
    const Json& owned = At(profile, "Tanks");
    if (!id || !owned.is_object() || !owned.contains(std::to_string(*id)))
        return Refuse(invalidParameters, "the player does not own the vehicle");
    return ShopVerdict{Json{{"CurrentTank", *id}}, 0, {}};
}

ShopVerdict InstallCrew(const Json& options, const Json& profile, const std::string& tankId,
                        const std::string& crewId) {
    const std::optional<std::int64_t> vehicle = Id(tankId);
    const std::optional<std::int64_t> crew = Id(crewId);
    const Json& owned = At(profile, "Tanks");
    if (!vehicle || !owned.is_object() || !owned.contains(std::to_string(*vehicle)))
        return Refuse(invalidParameters, "the player does not own the vehicle");
    if (!crew || !FindById(At(At(At(options, "TanksData"), "crews"), "info"), *crew))
        return Refuse(invalidParameters, "there is no such crew");
    const Json& hired = At(profile, "Crews");
    // Searches the values, since the keys of "Crews" need not be crew ids. `crew` is set by now,
    // so a record with an unreadable id compares unequal.
    const bool isHired = hired.is_object() &&
                         std::any_of(hired.begin(), hired.end(),
                                     [&](const Json& record) { return Whole(At(record, "crewId")) == crew; });
    if (!isHired)
        return Refuse(invalidParameters, "the player has not hired the crew");
    Json tanks = owned;
    Json& record = tanks[std::to_string(*vehicle)];
    // Writing a key into a number or string would throw, so such a record starts afresh.
    if (!record.is_object())
        record = Json::object();
    record["tankId"] = *vehicle;
    // Replaces the crew alone; other entries of the record, such as module levels, stay.
    record["crew"] = Json{{"crewId", *crew}};
    return ShopVerdict{Json{{"Tanks", std::move(tanks)}}, 0, {}};
}

}  // namespace gameserver
