/*
 * Works out what a kit costs one player, takes that cost and credits the kit's items, all on
 * copies of the profile's balances and consumables. BuyKit makes its checks in order, then passes
 * each item to CreditItem, which raises a balance or has CreditConsumable store the record that
 * Credited builds. The profile is only read, so a refusal halfway through the items leaves nothing
 * to undo. The new values reach the caller in the verdict's changes.
 */
#include "tools/gameserver/ConsumableKitShop.h"

#include <algorithm>
#include <limits>

#include "tools/gameserver/Numbers.h"

namespace gameserver::kit_shop {
namespace {

using Json = nlohmann::ordered_json;

using shop::invalidParameters;
constexpr int notEnoughMoney = 3000;
constexpr std::int64_t maxCount = std::numeric_limits<std::int32_t>::max();
// What the start profile gives a consumable that does not run out.
constexpr std::int64_t neverExpires = std::numeric_limits<std::int32_t>::max();
// The most life one credit can add to a super weapon, 8760 hours; a larger amount is cut to this,
// not refused.
constexpr std::int64_t maxSuperWeaponHours = 24 * 365;

using shop::At;
using shop::Currency;
using shop::FindById;
using shop::Flag;
using shop::IsVip;
using shop::Level;
using shop::OfferPrice;
using shop::Refuse;
using shop::Whole;

// The profile's consumables and balances as the kit leaves them.
struct Credit {
    Json consumables;
    std::int64_t gold;
    std::int64_t silver;

    // Any currency but "Gold" falls to silver. The reference points into this Credit, so a change
    // made through it shows in the totals BuyKit returns.
    std::int64_t& BalanceOf(const std::string& currency) { return currency == "Gold" ? gold : silver; }
};

// False means an unknown type or a value out of range. Earlier items may have changed `credit` by
// then, so the caller must drop it as a whole.
bool CreditItem(const Json& options, const Json& item, std::int64_t clientNow, Credit& credit) {
    const Json& type = At(item, "type");
    if (type == "consumable")
        return CreditConsumable(options, At(item, "consumable"), clientNow, credit.consumables);
    if (type == "money") {
        const Json& money = At(item, "money");
        const std::int64_t value = Whole(At(money, "value")).value_or(0);
        if (value < 1 || value > maxBalance)
            return false;
        std::int64_t& balance = credit.BalanceOf(Currency(money));
        balance = std::min(balance + value, maxBalance);
        return true;
    }
    return false;
}

}  // namespace

bool CreditConsumable(const Json& options, const Json& award, std::int64_t clientNow, Json& consumables) {
    const std::optional<std::int64_t> id = Whole(At(award, "id"));
    const std::int64_t amount = Whole(At(award, "amount")).value_or(0);
    const Json* definition = id ? FindById(At(At(options, "TanksData"), "consumables"), *id) : nullptr;
    if (!definition || amount < 1 || amount > maxCount)
        return false;
    const std::string key = std::to_string(*id);
    // The right side is evaluated first, so Credited sees the old record, or none, before the key
    // is created or overwritten.
    consumables[key] = Credited(*definition, *id, At(consumables, key.c_str()), amount, clientNow);
    return true;
}

std::int64_t Multiplier(const Json& options, const Json& profile) {
    const Json& multipliers = At(At(options, "GameData"), "PricesMultipliers");
    if (!Flag(multipliers, "isEnabled", "enabled"))
        return 1;
    const std::int64_t experience = std::max<std::int64_t>(Whole(At(profile, "Experience")).value_or(0), 0);
    const Json& groups = At(multipliers, "groups");
    if (!groups.is_array())
        return 1;
    for (const Json& group : groups) {
        // Both ends of a band belong to it and the first match wins. A band without minExperience
        // starts at 0, one without maxExperience ends at maxCount. The clamp turns a multiplier of
        // 0 into 1, so a price is never multiplied away.
        if (Whole(At(group, "minExperience")).value_or(0) <= experience &&
            experience <= Whole(At(group, "maxExperience")).value_or(maxCount))
            return std::clamp<std::int64_t>(Whole(At(group, "multiplier")).value_or(1), 1, 1000);
    }
    return 1;
}

// The record is built afresh, so of `stored` only count and deathTime have any effect.
// CreditConsumable and consumable_shop::Buy both check that `amount` lies between 1 and maxCount
// before they call.
Json Credited(const Json& definition, std::int64_t id, const Json& stored, std::int64_t amount,
              std::int64_t clientNow) {
    const std::int64_t count = std::clamp<std::int64_t>(Whole(At(stored, "count")).value_or(0), 0, maxCount);
    const std::int64_t deathTime = Whole(At(stored, "deathTime")).value_or(0);
    Json owned{{"id", id}};
    if (Flag(definition, "isSuperWeapon", "superWeapon")) {
        // A super weapon's amount is hours of life, added to what is left of a piece still alive.
        const std::int64_t from = count > 0 && deathTime > clientNow ? deathTime : clientNow;
        // More hours lengthen the life without adding pieces: 48 hours credited with one hour left
        // give 49 hours and a count still at 1.
        owned["count"] = std::max<std::int64_t>(count, 1);
        owned["deathTime"] = std::min(from + std::min(amount, maxSuperWeaponHours) * 60 * 60, neverExpires);
    } else {
        owned["count"] = std::min(count + amount, maxCount);
        owned["deathTime"] = count > 0 && deathTime > clientNow ? deathTime : neverExpires;
    }
    return owned;
}

ShopVerdict BuyKit(const Json& options, const Json& profile, const std::string& kitId, std::int64_t clientNow,
                   std::int64_t unixNow) {
    const std::optional<std::int64_t> id = shop::Id(kitId);
    const Json* kit = id ? FindById(At(At(options, "TanksData"), "kits"), *id) : nullptr;
    if (!kit || Flag(*kit, "hidden", "isHidden") || Flag(*kit, "comingSoon", "isComingSoon"))
        return Refuse(invalidParameters, "there is no such kit for sale");
    if (Flag(*kit, "vip", "isVip") && !IsVip(profile, clientNow))
        return Refuse(invalidParameters, "the kit is for VIP players only");
    if (Level(profile) < Whole(At(*kit, "availabilityLevel")).value_or(0))
        return Refuse(invalidParameters, "the player's level is below the kit's");
    const Json& price = At(*kit, "price");
    const std::optional<std::int64_t> listed = Whole(At(price, "value"));
    if (!listed || *listed < 0 || *listed > maxBalance)
        return Refuse(invalidParameters, "the kit's price cannot be read");
    // The multiplier comes before the offer, so a discount is taken from the multiplied price. The
    // offer is timed by unixNow, while VIP status and deathTime go by clientNow.
    const std::int64_t multiplied = std::min(*listed * Multiplier(options, profile), maxBalance);
    const std::int64_t cost =
        OfferPrice(At(At(options, "DiscountOfferItems"), "KitOffers"), *id, multiplied, unixNow);
    const std::string currency = Currency(price);

    const Json& stored = At(profile, "Consumables");
    Credit credit{stored.is_object() ? stored : Json::object(), Balance(profile, "Gold"),
                  Balance(profile, "Silver")};
    std::int64_t& balance = credit.BalanceOf(currency);
    if (balance < cost)
        return Refuse(notEnoughMoney, "the player cannot pay " + std::to_string(cost) + " " + currency);
    // The cost leaves before the items are credited, so money inside a kit cannot help to pay for
    // it.
    balance -= cost;
    const Json& items = At(*kit, "items");
    if (!items.is_array() || items.empty())
        return Refuse(invalidParameters, "the kit holds nothing to credit");
    for (const Json& item : items)
        if (!CreditItem(options, item, clientNow, credit))
            return Refuse(invalidParameters, "the kit holds an item the server cannot credit");
    return ShopVerdict{
        Json{
            {"Consumables", std::move(credit.consumables)}, {"Gold", credit.gold}, {"Silver", credit.silver}},
        0,
        {}};
}

}  // namespace gameserver::kit_shop
