/*
 * Turns a prize record into changed profile members. Pay works on a copy of `changes`, hands it to
 * the one branch that fits the record's type and moves the copy back only on success, so a refused
 * payment leaves no trace. Each branch reads the member it changes through Current, which prefers
 * `changes` to the profile; that way several prizes paid in a row add up instead of overwriting
 * each other.
 */
#include "tools/gameserver/Prize.h"

#include <algorithm>
#include <string>

#include "tools/gameserver/ConsumableKitShop.h"
#include "tools/gameserver/Numbers.h"
#include "tools/gameserver/ShopRules.h"

namespace gameserver::prize {
namespace {

using Json = nlohmann::ordered_json;
using shop::At;
using shop::FindById;
using shop::Whole;

// Expiries stay within the client's 32-bit seconds.
constexpr std::int64_t maxExpiry = 2'147'483'647;
// One prize runs for at most 366 days, 31,622,400 seconds; a longer one is refused rather than cut
// short.
constexpr std::int64_t maxLifetime = 366LL * 24 * 60 * 60;

// Where one kind of rental is found: the record's member, the list under the options' "TanksData"
// and the list on the owned vehicle.
struct Rental {
    const char* member;
    const char* catalogue;
    const char* owned;
};

// Null for a type that is no rental, which lets Pay and Payable go on to the next type.
const Rental* RentalOf(const Json& type) {
    static const Rental camouflage{"camouflage", "patterns", "ownedCamouflages"};
    static const Rental decal{"decal", "decals", "ownedDecals"};
    if (type == "cam")
        return &camouflage;
    if (type == "decal")
        return &decal;
    return nullptr;
}

// The member as earlier payments left it.
const Json& Current(const Json& profile, const Json& changes, const char* name) {
    const Json& changed = At(changes, name);
    return changed.is_null() ? At(profile, name) : changed;
}

// A VIP amount counts only when it is a whole number, and then even when it is 0. With "amount" 2
// and "vipAmount" 5 a VIP gets 5 and others 2; a VIP whose record has no "vipAmount" also gets 2.
std::int64_t Amount(const Json& object, const char* plain, const char* vip, bool isVip) {
    const std::optional<std::int64_t> vipAmount = isVip ? Whole(At(object, vip)) : std::nullopt;
    return vipAmount.value_or(Whole(At(object, plain)).value_or(0));
}

bool PayMoney(const Json& profile, const Json& money, Json& changes) {
    const std::int64_t value = Whole(At(money, "value")).value_or(0);
    if (value < 1 || value > maxBalance)
        return false;
    const std::string currency = shop::Currency(money);
    // A balance that is missing or not whole counts as 0. The sum stops at maxBalance, and the
    // prize counts as paid even if part of it did not fit.
    const std::int64_t balance = std::clamp<std::int64_t>(
        Whole(Current(profile, changes, currency.c_str())).value_or(0), 0, maxBalance);
    changes[currency] = std::min(balance + value, maxBalance);
    return true;
}

bool PayRental(const Json& options, const Json& profile, const Rental& rental, const Json& record, bool isVip,
               std::int64_t clientNow, Json& changes) {
    const Json& kit = At(record, rental.member);
    const std::optional<std::int64_t> id = Whole(At(kit, "id"));
    const std::int64_t seconds = Amount(kit, "lifetime", "vipLifeTime", isVip);
    if (!id || !FindById(At(At(options, "TanksData"), rental.catalogue), *id) || seconds < 1 ||
        seconds > maxLifetime)
        return false;
    Json tanks = Current(profile, changes, "Tanks");
    const std::optional<std::int64_t> current = Whole(At(profile, "CurrentTank"));
    const std::string key = current ? std::to_string(*current) : std::string();
    // The installed vehicle has to be among the owned ones before it is indexed: operator[] below
    // would otherwise create an entry for it.
    if (!tanks.is_object() || !current || !At(tanks, key.c_str()).is_object())
        return false;
    // A vehicle without the list gets a null member here, which the next step turns into an empty
    // array.
    Json& owned = tanks[key][rental.owned];
    if (!owned.is_array())
        owned = Json::array();
    auto held = std::find_if(owned.begin(), owned.end(),
                             [&](const Json& entry) { return Whole(At(entry, "id")) == id; });
    // A running rental is extended from its end, a lapsed or new one starts now. With clientNow
    // 1000 and 3600 seconds, a deathTime of 1500 becomes 5100, and one of 400 becomes 4600.
    const double deathTime = held == owned.end() ? 0.0 : FiniteNumber(At(*held, "deathTime"));
    const double from = std::max(deathTime, static_cast<double>(clientNow));
    // "lifetime" is kept in hours, so 7200 seconds are written as 2.0, and it covers this prize
    // alone, not the time left over from before. The entry replaces the held one whole.
    Json entry{{"id", *id},
               {"lifetime", static_cast<double>(seconds) / (60 * 60)},
               {"deathTime", std::min(from + static_cast<double>(seconds), static_cast<double>(maxExpiry))}};
    if (held == owned.end())
        owned.push_back(std::move(entry));
    else
        *held = std::move(entry);
    changes["Tanks"] = std::move(tanks);
    return true;
}

bool PayVip(const Json& profile, const Json& record, std::int64_t unixNow, Json& changes) {
    const std::int64_t seconds = Whole(At(At(record, "vip"), "lifetime")).value_or(0);
    if (seconds < 1 || seconds > maxLifetime)
        return false;
    const std::int64_t expiry =
        std::clamp<std::int64_t>(Whole(Current(profile, changes, "VipExpiration")).value_or(0), 0, maxExpiry);
    // Counted in unix time, unlike the rentals, which run on the client's clock. Time left is
    // kept: at 1000 with an expiry of 1600, 300 seconds give 1900; without an expiry they give
    // 1300.
    changes["VipExpiration"] = std::min(std::max(unixNow, expiry) + seconds, maxExpiry);
    changes["IsPlayerVip"] = true;
    return true;
}

}  // namespace

// Looks at the record and the catalogues only. Pay may still refuse a rental to a player who has
// no installed vehicle.
bool Payable(const Json& options, const Json& record) {
    const Json& type = At(record, "type");
    if (type == "money")
        return Whole(At(At(record, "money"), "value")).value_or(0) >= 1;
    if (type == "consumable") {
        const std::optional<std::int64_t> id = Whole(At(At(record, "consumable"), "id"));
        return id && FindById(At(At(options, "TanksData"), "consumables"), *id);
    }
    if (const Rental* rental = RentalOf(type)) {
        const std::optional<std::int64_t> id = Whole(At(At(record, rental->member), "id"));
        return id && FindById(At(At(options, "TanksData"), rental->catalogue), *id);
    }
    if (type == "vip")
        return Whole(At(At(record, "vip"), "lifetime")).value_or(0) >= 1;
    return false;
}

bool Pay(const Json& options, const Json& profile, const Json& record, std::int64_t unixNow, Json& changes) {
    const bool isVip = shop::IsVip(profile, shop::ClientNow(unixNow));
    const Json& type = At(record, "type");
    Json paid = changes;
    bool done = false;
    if (type == "money") {
        // "vipMoney" replaces "money" as a whole, currency included; if its value cannot be paid,
        // there is no falling back to "money".
        const Json& vipMoney = At(record, "vipMoney");
        done = PayMoney(profile, isVip && vipMoney.is_object() ? vipMoney : At(record, "money"), paid);
    } else if (type == "consumable") {
        const Json& consumable = At(record, "consumable");
        const Json award{{"id", At(consumable, "id")},
                         {"amount", Amount(consumable, "amount", "vipAmount", isVip)}};
        Json consumables = Current(profile, paid, "Consumables");
        if (!consumables.is_object())
            consumables = Json::object();
        done = kit_shop::CreditConsumable(options, award, shop::ClientNow(unixNow), consumables);
        if (done)
            paid["Consumables"] = std::move(consumables);
    } else if (const Rental* rental = RentalOf(type)) {
        done = PayRental(options, profile, *rental, record, isVip, shop::ClientNow(unixNow), paid);
    } else if (type == "vip") {
        done = PayVip(profile, record, unixNow, paid);
    }
    if (done)
        changes = std::move(paid);
    return done;
}

}  // namespace gameserver::prize
