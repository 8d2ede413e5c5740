/*
 * Turns a bought kit into the profile members it changes, and later pays out the days that a
 * rewarding kit still owes. Credit finds the kit in the options by product id, checks that it is
 * on offer and builds the changes by the kit's entity. For a reward lasting several days it also
 * leaves an entry in KitPayouts, which SettlePayouts then works down by day number. Neither
 * function writes to the profile: both return top-level members rebuilt from their current values,
 * so an early refusal leaves nothing half done.
 */
#include "tools/gameserver/KitCredit.h"

#include <algorithm>
#include <limits>

#include "tools/gameserver/Awards.h"
#include "tools/gameserver/Numbers.h"

namespace gameserver::kit_credit {
namespace {

using Json = nlohmann::ordered_json;

using shop::invalidParameters;
using shop::clientClockOffset;
constexpr std::int64_t maxExpiry = std::numeric_limits<std::int32_t>::max();
// In hours: 876,000, a hundred years of 365 days. It keeps an absurd catalogue lifetime from
// pushing deathTime out of a sensible range.
constexpr double maxLifetimeHours = 24.0 * 365 * 100;
// Also bounds the loop in SettlePayouts that queues one award per day due.
constexpr std::int64_t maxDays = 3650;

using shop::At;
using shop::FindById;
using shop::Refuse;
using shop::secondsADay;
using shop::Whole;

// The kit pointer refers into the options given to FindKit, so it is usable only while they live
// unchanged. Null means that no kit matched.
struct Found {
    const Json* kit = nullptr;
    std::string type;
    std::string entity;
};

// The first match wins, so a product id listed under both types is taken as Newbie.
Found FindKit(const Json& options, const std::string& productId) {
    for (const char* type : {"Newbie", "Pro"}) {
        const Json& kits = At(At(options, "Kits"), type);
        if (!kits.is_object())
            continue;
        for (const auto& [entity, kit] : kits.items())
            if (At(kit, "itemId").is_string() && At(kit, "itemId").get<std::string>() == productId)
                return Found{&kit, type, entity};
    }
    return {};
}

// Ids may be written as numbers or as strings of digits. An empty result makes VehicleChanges
// refuse the kit for Vehicle, but skip the step for Pattern or Decal.
std::optional<std::int64_t> ContentId(const Json& content, const char* member) {
    const Json& value = At(content, member);
    return value.is_string() ? ParseWhole(value.get<std::string>()) : Whole(value);
}

// Rents the pattern or decal on the vehicle for the catalogue's lifetime from now, and puts it on.
bool Rent(const Json& options, Json& vehicle, const char* catalogue, const char* owned, const char* installed,
          std::int64_t id, std::int64_t clientNow) {
    const Json* definition = FindById(At(At(options, "TanksData"), catalogue), id);
    if (!definition)
        return false;
    const double lifetime = std::clamp(FiniteNumber(At(*definition, "lifetime")), 0.0, maxLifetimeHours);
    // An older rental of the same id is left out, so renting again replaces it and its remaining
    // time is not added: with 10 hours left, a new 24-hour rental ends 24 hours from now.
    Json rentals = Json::array();
    for (const Json& rental : At(vehicle, owned))
        if (rental.is_object() && Whole(At(rental, "id")) != id)
            rentals.push_back(rental);
    rentals.push_back(Json{{"id", id},
                           {"lifetime", lifetime},
                           {"deathTime", static_cast<double>(clientNow) + lifetime * 60 * 60}});
    vehicle[owned] = std::move(rentals);
    vehicle[installed] = id;
    return true;
}

// Works on a copy of Tanks, so a vehicle kit is given whole or not at all: an unknown id found
// late discards what was already rented in the copy.
std::optional<Json> VehicleChanges(const Json& options, const Json& profile, const Json& content,
                                   std::int64_t unixNow) {
    const std::optional<std::int64_t> vehicleId = ContentId(content, "Vehicle");
    if (!vehicleId || !FindById(At(At(options, "TanksData"), "tanks"), *vehicleId))
        return std::nullopt;
    // deathTime is kept on the client's clock, which differs from the server's by this offset.
    const std::int64_t clientNow = unixNow - clientClockOffset;
    Json tanks = At(profile, "Tanks").is_object() ? At(profile, "Tanks") : Json::object();
    // Creates the entry when the profile has none for this vehicle; the new value is null until it
    // is made an object below.
    Json& vehicle = tanks[std::to_string(*vehicleId)];
    if (!vehicle.is_object())
        vehicle = Json::object();
    vehicle["tankId"] = *vehicleId;
    if (const std::optional<std::int64_t> pattern = ContentId(content, "Pattern"))
        if (!Rent(options, vehicle, "patterns", "ownedCamouflages", "camouflageId", *pattern, clientNow))
            return std::nullopt;
    if (const std::optional<std::int64_t> decal = ContentId(content, "Decal"))
        if (!Rent(options, vehicle, "decals", "ownedDecals", "decalId", *decal, clientNow))
            return std::nullopt;
    if (const Json& decorations = At(content, "Decorations"); decorations.is_array()) {
        Json owned =
            At(vehicle, "ownedDecorations").is_array() ? At(vehicle, "ownedDecorations") : Json::array();
        for (const Json& element : decorations) {
            const std::optional<std::int64_t> id =
                element.is_string() ? ParseWhole(element.get<std::string>()) : Whole(element);
            if (!id || !FindById(At(At(options, "TanksData"), "decorations"), *id))
                return std::nullopt;
            // The search covers entries pushed in this loop too, so an id listed twice is added
            // once. Unlike a pattern or decal, a decoration has no end time and is not put on.
            if (!FindById(owned, *id))
                owned.push_back(Json{{"id", *id}, {"current", false}});
        }
        vehicle["ownedDecorations"] = std::move(owned);
    }
    return Json{{"Tanks", std::move(tanks)}};
}

}  // namespace

// The product must carry a string id, since get throws on any other type.
ShopVerdict Credit(const Json& options, const Json& profile, const Json& product, std::int64_t unixNow) {
    const std::string productId = At(product, "id").get<std::string>();
    const Found found = FindKit(options, productId);
    if (!found.kit)
        return Refuse(invalidParameters, "the kit " + productId + " has no contents the server gives");
    const Json& kit = *found.kit;
    // The offer includes availableFrom and excludes availableTo. A missing end reads as 0, so such
    // a kit is not on offer.
    if (Whole(At(kit, "availableFrom")).value_or(0) > unixNow ||
        Whole(At(kit, "availableTo")).value_or(0) <= unixNow)
        return Refuse(invalidParameters, "the kit " + productId + " is not on offer now");

    // Stays empty when no branch knows the entity or an amount is out of range, which becomes a
    // refusal below. A Newbie silver kit ends there too.
    std::optional<Json> changes;
    const std::string& entity = found.entity;
    if (entity == "halvo.vip_kit") {
        const std::int64_t seconds = Whole(At(product, "vipSeconds")).value_or(0);
        const std::int64_t expiry =
            std::clamp<std::int64_t>(Whole(At(profile, "VipExpiration")).value_or(0), 0, maxExpiry);
        // Time is added to a VIP period still running: with 100 seconds left, buying 86,400 gives
        // 86,500 from now. A lapsed period counts from now.
        if (seconds > 0 && seconds <= maxExpiry)
            changes = Json{{"VipExpiration", std::min(std::max(unixNow, expiry) + seconds, maxExpiry)},
                           {"IsPlayerVip", true}};
    } else if (entity == "halvo.gold_kit" || (entity == "halvo.silver_kit" && found.type == "Pro")) {
        const std::string currency = entity == "halvo.gold_kit" ? "Gold" : "Silver";
        const std::int64_t amount = Whole(At(kit, "displayedAmount")).value_or(0);
        if (amount > 0 && amount <= maxBalance)
            changes = Json{{currency, std::min(Balance(profile, currency) + amount, maxBalance)}};
        // The kit's day's reward waits for the player in the level-up window.
        const std::int64_t reward = Whole(At(kit, "dailyReward")).value_or(0);
        if (changes && reward > 0 && reward <= maxBalance) {
            const bool newbie = found.type == "Newbie";
            if (newbie)
                changes->update(Json{{"GoldKitAwardIsObtained", false}, {"GoldKitAwardVal", reward}});
            else
                changes->update(awards::QueueKitAward(profile, productId, currency, reward));
            const std::int64_t days =
                std::clamp<std::int64_t>(Whole(At(kit, "duration")).value_or(1), 1, maxDays);
            // Today's reward is given above, so a duration of 7 stores 6 days left, with today as
            // the last day paid.
            if (days > 1) {
                Json payouts =
                    At(profile, "KitPayouts").is_array() ? At(profile, "KitPayouts") : Json::array();
                payouts.push_back(Json{{"itemId", productId},
                                       {"currency", currency},
                                       {"value", reward},
                                       {"newbie", newbie},
                                       {"daysLeft", days - 1},
                                       {"lastDay", unixNow / secondsADay}});
                (*changes)["KitPayouts"] = std::move(payouts);
            }
        }
    } else if (entity == "halvo.vehicle_kit" || entity == "halvo.vehicle_next_kit" ||
               entity == "halvo.vehicle_after_next_kit") {
        changes = VehicleChanges(options, profile, At(kit, "content"), unixNow);
    }
    if (!changes)
        return Refuse(invalidParameters, "the kit " + productId + " has no contents the server gives");

    // A kit is sold once: the player is offered it no longer.
    Json offered = At(profile, "Kits").is_object() ? At(profile, "Kits") : Json::object();
    if (offered.contains(found.type) && offered[found.type].is_object())
        offered[found.type].erase(entity);
    (*changes)["Kits"] = std::move(offered);
    return ShopVerdict{std::move(*changes), 0, {}};
}

// Can be called repeatedly: days already paid are not due again, and an empty result means that
// the profile needs no change.
std::optional<Json> SettlePayouts(const Json& profile, std::int64_t unixNow) {
    const Json& running = At(profile, "KitPayouts");
    if (!running.is_array() || running.empty())
        return std::nullopt;
    const std::int64_t today = unixNow / secondsADay;
    Json changes = Json::object();
    Json left = Json::array();
    bool newbieWaiting = At(profile, "GoldKitAwardIsObtained") == Json(false);
    // A copy, because the entry is edited and moved while the original list is still needed for
    // the comparison at the end.
    for (Json payout : running) {
        const std::optional<std::int64_t> lastDay = Whole(At(payout, "lastDay"));
        std::int64_t daysLeft =
            std::clamp<std::int64_t>(Whole(At(payout, "daysLeft")).value_or(0), 0, maxDays);
        const std::int64_t value = Whole(At(payout, "value")).value_or(0);
        const Json& currency = At(payout, "currency");
        // A finished or malformed entry is not carried into the new list, which removes it from
        // the profile.
        if (!lastDay || daysLeft == 0 || value <= 0 || value > maxBalance ||
            (currency != Json("Gold") && currency != Json("Silver")) || !At(payout, "itemId").is_string())
            continue;
        // With lastDay 100, today 103 and 2 days left, 2 are due. A lastDay in the future gives 0.
        std::int64_t due = std::clamp<std::int64_t>(today - *lastDay, 0, daysLeft);
        if (At(payout, "newbie") == Json(true)) {
            // One pair of members holds the newbie kit's award: a day waits until the last one is taken.
            if (due > 0 && !newbieWaiting) {
                changes.update(Json{{"GoldKitAwardIsObtained", false}, {"GoldKitAwardVal", value}});
                newbieWaiting = true;
                // One day is paid however many are due, and lastDay moves by one, so the others
                // stay due for later calls. Setting the flag also makes a second newbie payout in
                // this pass wait.
                due = 1;
            } else {
                due = 0;
            }
        } else {
            // The queue as the payouts before this one left it.
            Json queue{{"KitsAwards", changes.contains("KitsAwards") ? changes["KitsAwards"]
                                                                      : At(profile, "KitsAwards")}};
            for (std::int64_t day = 0; day < due; ++day)
                queue = awards::QueueKitAward(queue, payout["itemId"].get<std::string>(),
                                              currency.get<std::string>(), value);
            // Written only when something was queued, so that an idle pass leaves the changes
            // empty.
            if (due > 0)
                changes["KitsAwards"] = std::move(queue["KitsAwards"]);
        }
        daysLeft -= due;
        payout["daysLeft"] = daysLeft;
        // Advances by the days paid rather than to today, otherwise newbie days still waiting
        // would be lost.
        payout["lastDay"] = *lastDay + due;
        if (daysLeft > 0)
            left.push_back(std::move(payout));
    }
    // Both tests count: dropping a bad entry changes the list without adding any award, and must
    // still be returned.
    if (left == running && changes.empty())
        return std::nullopt;
    changes["KitPayouts"] = std::move(left);
    return changes;
}

}  // namespace gameserver::kit_credit
