/*
 * Decides hiring, training and finishing for crews without storing anything itself: each call
 * reads the options and the profile and answers with either a refusal or changed profile keys. The
 * changes carry the whole "Crews" object and the new balance, not differences, so they belong to
 * the profile they were worked out from. BuyLevelUp writes a target level and an end time into the
 * crew's record; Complete raises the level later, through SpeedUp for gold or SettleDue once the
 * time is up. SettleDue's changes should be in the profile before BuyLevelUp runs, since that
 * prices the next level from the stored one.
 */
#include "tools/gameserver/CrewShop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/gameserver/Numbers.h"

namespace gameserver::crew_shop {
namespace {

using Json = nlohmann::ordered_json;

using shop::invalidParameters;
constexpr int notEnoughMoney = 3000;

using shop::At;
using shop::Currency;
using shop::OfferPrice;
using shop::Flag;
using shop::Id;
using shop::IsVip;
using shop::Level;
using shop::Refuse;
using shop::Whole;

const Json& Crews(const Json& options) {
    return At(At(options, "TanksData"), "crews");
}

// The result points into `options`, which must outlive it; null means there is no list or no entry
// with this id.
const Json* Definition(const Json& options, std::int64_t id) {
    const Json& list = At(Crews(options), "info");
    if (!list.is_array())
        return nullptr;
    const Json* found = nullptr;
    // A repeated id is the later entry, as the client reads the catalogue.
    for (const Json& record : list)
        if (record.is_object() && Whole(At(record, "id")) == id)
            found = &record;
    return found;
}

// The player's crews as stored, and the key of one crew's record in them.
struct Hired {
    // A copy, since the profile is read-only here. Edits made through Record() land in this copy,
    // which then goes whole into the changes.
    Json crews;
    std::string key;

    Json& Record() { return crews[key]; }
};

// Matches on the record's "crewId", not on its key, and keeps the key as found so that an edit
// goes back to the same record. The first match wins here, unlike in Definition.
std::optional<Hired> FindHired(const Json& profile, std::int64_t id) {
    const Json& stored = At(profile, "Crews");
    if (!stored.is_object())
        return std::nullopt;
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (it->is_object() && Whole(At(*it, "crewId")) == id)
            return Hired{stored, it.key()};
    return std::nullopt;
}

std::int64_t CrewLevel(const Json& record) {
    return Whole(At(record, "level")).value_or(1);
}

double ReadyTime(const Json& record) {
    return FiniteNumber(At(record, "levelUpTime"));
}

// The highest level: that of the catalogue's gains list, which counts levels from 1.
std::int64_t MaxCrewLevel(const Json& definition) {
    // Without a list the highest level is 0, so BuyLevelUp refuses to start a training.
    const Json& gains = At(definition, "gains");
    return gains.is_array() ? static_cast<std::int64_t>(gains.size()) : 0;
}

const Json* LevelPrice(const Json& definition, std::int64_t level) {
    const Json& list = At(definition, "upgradesPrices");
    if (!list.is_array())
        return nullptr;
    // An entry whose price is not an object is passed over, so a later entry for the same level
    // can still supply one.
    for (const Json& entry : list)
        if (entry.is_object() && Whole(At(entry, "level")) == level && At(entry, "price").is_object())
            return &At(entry, "price");
    return nullptr;
}

float TableEntry(const Json& list, std::size_t i) {
    return list.is_array() && i < list.size() ? BoundedFloat(FiniteNumber(list[i])) : 0.0F;
}

// The client's rule: the first bracket holding the minutes sets the gold per minute and rounds up to at
// least 1; past the brackets the last one's rate rounds to the nearest.
std::int64_t QuickPrice(const Json& options, float minutes) {
    // With times 8, 32, 64 and prices 4, 8, 48, 20 minutes fall into the second bracket: 8 / 32 x
    // 20 = 5 gold. 40 minutes fit neither of the first two and take the last rate: 48 / 64 x 40 =
    // 30.
    const Json& tables = At(Crews(options), "speedupUpgradesPrices");
    const Json& times = At(tables, "inventionTime");
    const Json& prices = At(tables, "prices");
    const std::size_t count =
        times.is_array() && prices.is_array() ? std::min(times.size(), prices.size()) : 0;
    if (count == 0)
        return 0;
    const auto rate = [&](std::size_t i) {
        // A time of 0 or less gives the rate 0 instead of a division by zero.
        return TableEntry(times, i) > 0 ? TableEntry(prices, i) / TableEntry(times, i) : 0.0F;
    };
    const auto whole = [](double price) {
        // A price that Truncated gives no value for becomes the largest integer, so it turns out
        // unaffordable and not free.
        return std::max<std::int64_t>(0, Truncated(price).value_or(std::numeric_limits<std::int64_t>::max()));
    };
    // The last bracket stays out of the loop because its rate also serves everything longer.
    for (std::size_t i = 0; i + 1 < count; ++i)
        if (minutes <= TableEntry(times, i))
            return std::max<std::int64_t>(1, whole(std::ceil(static_cast<double>(rate(i) * minutes))));
    return whole(std::nearbyint(static_cast<double>(rate(count - 1) * minutes)));
}

void Complete(Json& record) {
    // Keeping the higher of the two means a missing or lower "awaitedLevel" cannot take a level
    // away.
    record["level"] = std::max(CrewLevel(record), Whole(At(record, "awaitedLevel")).value_or(0));
    record["awaitedLevel"] = 0;
    record["levelUpTime"] = 0;
}

bool Training(const Json& record, std::int64_t now) {
    // Strictly later: in the very second of "levelUpTime" the training is over, so SpeedUp refuses
    // it and SettleDue completes it.
    return ReadyTime(record) > static_cast<double>(now);
}

}  // namespace

ShopVerdict Buy(const Json& options, const Json& profile, const std::string& crewId, std::int64_t clientNow,
                std::int64_t unixNow) {
    // Two clocks are in play below: VIP status is judged by clientNow, the running discount by
    // unixNow.
    const std::optional<std::int64_t> id = Id(crewId);
    const Json* definition = id ? Definition(options, *id) : nullptr;
    if (!definition || Flag(*definition, "hidden", "isHidden") ||
        Flag(*definition, "comingSoon", "isComingSoon"))
        return Refuse(invalidParameters, "there is no such crew for hire");
    if (FindHired(profile, *id))
        return Refuse(invalidParameters, "the crew is hired already");
    if (Flag(*definition, "vip", "isVip") && !IsVip(profile, clientNow))
        return Refuse(invalidParameters, "the crew is for VIP players only");
    if (Level(profile) < Whole(At(*definition, "availabilityLevel")).value_or(0))
        return Refuse(invalidParameters, "the player's level is below the crew's");
    const Json& price = At(*definition, "price");
    const Json& listed = At(price, "value");
    // A null value means the crew is free, while a value that is there but is not whole is
    // refused.
    const std::optional<std::int64_t> listedCost =
        listed.is_null() ? std::optional<std::int64_t>(0) : Whole(listed);
    if (!listedCost)
        return Refuse(invalidParameters, "the crew's price cannot be read");
    const std::int64_t cost = OfferPrice(At(At(options, "DiscountOfferItems"), "CrewOffers"), *id,
                                         std::max<std::int64_t>(*listedCost, 0), unixNow);
    const std::string currency = Currency(price);
    const std::int64_t balance = Balance(profile, currency);
    if (balance < cost)
        return Refuse(notEnoughMoney, "the player cannot pay " + std::to_string(cost) + " " + currency);
    Json crews = At(profile, "Crews").is_object() ? At(profile, "Crews") : Json::object();
    // The key is written from the parsed number, so it does not depend on how the client spelled
    // the id.
    crews[std::to_string(*id)] = Json{{"crewId", *id},
                                      {"level", 1},
                                      {"awaitedLevel", 0},
                                      {"levelUpTime", 0},
                                      {"ownedDecorations", Json::array()}};
    return ShopVerdict{Json{{"Crews", std::move(crews)}, {currency, balance - cost}}, 0, {}};
}

ShopVerdict BuyLevelUp(const Json& options, const Json& profile, const std::string& crewId,
                       std::int64_t now) {
    const std::optional<std::int64_t> id = Id(crewId);
    const Json* definition = id ? Definition(options, *id) : nullptr;
    std::optional<Hired> hired = definition ? FindHired(profile, *id) : std::nullopt;
    if (!hired)
        return Refuse(invalidParameters, "the player has not hired such a crew");
    Json& record = hired->Record();
    if (Training(record, now))
        return Refuse(invalidParameters, "the crew is in training");
    const std::int64_t next = CrewLevel(record) + 1;
    if (next > MaxCrewLevel(*definition))
        return Refuse(invalidParameters, "the crew has its highest level");
    const Json* price = LevelPrice(*definition, next);
    const Json& times = At(At(Crews(options), "speedupUpgradesPrices"), "inventionTime");
    // Times are indexed by the target level less one, so level 2 takes times[1]. This check has to
    // come before times[next - 1] is read below.
    if (!price || !times.is_array() || static_cast<std::size_t>(next - 1) >= times.size())
        return Refuse(invalidParameters, "the catalogue has no price or time for the next level");
    const std::optional<std::int64_t> value = Whole(At(*price, "value"));
    if (!value)
        return Refuse(invalidParameters, "the level's price cannot be read");
    // The client's arithmetic: the ratio times the price in single precision, cut toward zero.
    const float ratio = BoundedFloat(FiniteNumber(At(*definition, "upgradePriceRatio")));
    // A ratio of 1.5 and a price of 101 make 151.5, which costs 151; a negative product costs 0.
    const std::int64_t cost = std::max<std::int64_t>(
        0, Truncated(static_cast<double>(ratio * static_cast<float>(*value))).value_or(0));
    const std::string currency = Currency(*price);
    const std::int64_t balance = Balance(profile, currency);
    if (balance < cost)
        return Refuse(notEnoughMoney, "the player cannot pay " + std::to_string(cost) + " " + currency);
    const double minutes = std::max(0.0, FiniteNumber(times[next - 1]));
    // The record is touched only after the last refusal, and before hired->crews is moved out,
    // because `record` refers into it. "level" stays as it is until Complete runs.
    record["awaitedLevel"] = next;
    record["levelUpTime"] = static_cast<double>(now) + std::min(minutes, 1e9) * 60;
    return ShopVerdict{Json{{"Crews", std::move(hired->crews)}, {currency, balance - cost}}, 0, {}};
}

ShopVerdict SpeedUp(const Json& options, const Json& profile, const std::string& crewId, std::int64_t now) {
    const std::optional<std::int64_t> id = Id(crewId);
    std::optional<Hired> hired = id ? FindHired(profile, *id) : std::nullopt;
    if (!hired)
        return Refuse(invalidParameters, "the player has not hired such a crew");
    Json& record = hired->Record();
    if (!Training(record, now))
        return Refuse(invalidParameters, "the crew is not in training");
    const double remaining = ReadyTime(record) - static_cast<double>(now);
    // Training held above, so `remaining` is more than 0; 1200 seconds are priced as 20 minutes.
    const std::int64_t price = QuickPrice(options, BoundedFloat(remaining) / 60.0F);
    const std::int64_t gold = Balance(profile, "Gold");
    if (gold < price)
        return Refuse(notEnoughMoney, "the player cannot pay " + std::to_string(price) + " Gold");
    Complete(record);
    return ShopVerdict{Json{{"Crews", std::move(hired->crews)}, {"Gold", gold - price}}, 0, {}};
}

std::optional<Json> SettleDue(const Json& profile, std::int64_t now) {
    const Json& stored = At(profile, "Crews");
    if (!stored.is_object())
        return std::nullopt;
    Json crews = stored;
    bool settled = false;
    for (Json& record : crews) {
        // A time of 0 is what Buy and Complete write for a crew that is not training, so a settled
        // crew is not settled again.
        if (!record.is_object() || ReadyTime(record) <= 0 || Training(record, now))
            continue;
        Complete(record);
        settled = true;
    }
    if (!settled)
        return std::nullopt;
    return Json{{"Crews", std::move(crews)}};
}

}  // namespace gameserver::crew_shop
