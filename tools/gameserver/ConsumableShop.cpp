/*
 * Sells one package of a consumable and takes the pieces used in battle off the stored ones. Buy
 * and SpendUses each work on a copy of the profile's "Consumables" and return it as a change, so
 * the caller has to store the result. Buy shares Multiplier and Credited with the kit shop, which
 * keeps prices and credited records alike in both.
 */
#include "tools/gameserver/ConsumableShop.h"

#include <algorithm>
#include <limits>

#include "tools/gameserver/ConsumableKitShop.h"
#include "tools/gameserver/Numbers.h"

namespace gameserver::consumable_shop {
namespace {

using Json = nlohmann::ordered_json;

using shop::invalidParameters;
constexpr int notEnoughMoney = 3000;
constexpr std::int64_t maxCount = std::numeric_limits<std::int32_t>::max();
constexpr const char* usePath = "/battle/useConsumable";

using shop::At;
using shop::Currency;
using shop::FindById;
using shop::Flag;
using shop::IsVip;
using shop::Level;
using shop::Refuse;
using shop::Whole;

const Json* Definition(const Json& options, std::int64_t id) {
    return FindById(At(At(options, "TanksData"), "consumables"), id);
}

}  // namespace

// The record's own checks come before the balance, so a player who lacks both level and money is
// told about the level. Only the currency paid is returned next to "Consumables"; the other
// balance is left out of the changes.
ShopVerdict Buy(const Json& options, const Json& profile, const std::string& consumableId,
                std::int64_t clientNow) {
    const std::optional<std::int64_t> id = shop::Id(consumableId);
    const Json* record = id ? Definition(options, *id) : nullptr;
    if (!record || Flag(*record, "isHidden", "hidden"))
        return Refuse(invalidParameters, "there is no such consumable for sale");
    if (Flag(*record, "isVip", "vip") && !IsVip(profile, clientNow))
        return Refuse(invalidParameters, "the consumable is for VIP players only");
    // A tutorial's record is bought while the tutorial leads a new player to it, whatever the level.
    if (!Flag(*record, "isTutorial", "tutorial") &&
        Level(profile) < Whole(At(*record, "availabilityLevel")).value_or(0))
        return Refuse(invalidParameters, "the player's level is below the consumable's");
    const std::int64_t pieces = Whole(At(*record, "countToBuy")).value_or(0);
    if (pieces < 1 || pieces > maxCount)
        return Refuse(invalidParameters, "the consumable has no pieces to sell");
    const Json& price = At(*record, "price");
    const std::optional<std::int64_t> listed = Whole(At(price, "value"));
    if (!listed || *listed < 0 || *listed > maxBalance)
        return Refuse(invalidParameters, "the consumable's price cannot be read");
    const std::int64_t cost = std::min(*listed * kit_shop::Multiplier(options, profile), maxBalance);
    const std::string currency = Currency(price);
    const std::int64_t balance = Balance(profile, currency.c_str());
    if (balance < cost)
        return Refuse(notEnoughMoney, "the player cannot pay " + std::to_string(cost) + " " + currency);
    const Json& stored = At(profile, "Consumables");
    Json consumables = stored.is_object() ? stored : Json::object();
    const std::string key = std::to_string(*id);
    consumables[key] = kit_shop::Credited(*record, *id, At(consumables, key.c_str()), pieces, clientNow);
    return ShopVerdict{Json{{"Consumables", std::move(consumables)}, {currency, balance - cost}}, 0, {}};
}

// All records draw on the same copy, so repeated uses count down together: with 2 pieces, three
// uses leave 1, then 0, and the third goes to `ignored`.
Spending SpendUses(const Json& options, const Json& profile, const std::vector<Json>& records) {
    const Json& stored = At(profile, "Consumables");
    Json consumables = stored.is_object() ? stored : Json::object();
    Spending spending;
    bool spent = false;
    for (const Json& record : records) {
        if (At(record, "path") != usePath)
            continue;
        const std::optional<std::int64_t> id = Whole(At(record, "consumableId"));
        const Json* definition = id ? Definition(options, *id) : nullptr;
        if (!definition) {
            spending.ignored.push_back("a use of consumable " + At(record, "consumableId").dump() +
                                       ", which the options lack");
            continue;
        }
        // A super weapon lasts until its deathTime, so a use neither lowers its count nor adds a
        // line to `ignored`.
        if (Flag(*definition, "isSuperWeapon", "superWeapon"))
            continue;
        const std::string key = std::to_string(*id);
        // Indexing adds a null entry when the key is missing. The reference is taken anew for each
        // record, because adding or erasing entries can move the others.
        Json& owned = consumables[key];
        const std::int64_t count = Whole(At(owned, "count")).value_or(0);
        if (!owned.is_object() || count < 1) {
            // Removes the null entry just added; otherwise a later valid use would return it with
            // the changes. A stored record whose count is 0 stays.
            if (!owned.is_object())
                consumables.erase(key);
            spending.ignored.push_back("a use of consumable " + key + ", of which the player owns none");
            continue;
        }
        // The count is at least 1 here, so the result cannot fall below 0. One above maxCount is
        // first cut to it.
        owned["count"] = std::min(count, maxCount) - 1;
        spent = true;
    }
    if (spent)
        spending.changes = Json{{"Consumables", std::move(consumables)}};
    return spending;
}

}  // namespace gameserver::consumable_shop
