/*
 * Works out the awards for daily battles, levels and kits. The functions store nothing: each reads
 * the profile and returns either the fields to change or, for the ones that take an award, a
 * refusal. AfterBattle makes a day's bonus available and TakeDailyBonus pays it; QueueKitAward and
 * TakeKitAward are paired in the same way over the KitsAwards list. The caller has to store the
 * returned changes before the next call, or the same award could be taken again.
 */
#include "tools/gameserver/Awards.h"

#include <algorithm>
#include <cmath>

#include "tools/gameserver/FuelStation.h"
#include "tools/gameserver/Numbers.h"
#include "tools/gameserver/Prize.h"

namespace gameserver::awards {
namespace {

using Json = nlohmann::ordered_json;
using shop::At;
using shop::Refuse;
using shop::Whole;

using shop::invalidParameters;
using shop::secondsADay;
constexpr std::int64_t maxDays = 366;
constexpr std::int64_t defaultSilverCoefficient = 500;
constexpr double defaultGoldCoefficient = 1;
constexpr double maxGoldCoefficient = 1'000'000;

const Json& Days(const Json& options) {
    return At(At(options, "DailyBattleBonus"), "days");
}

// Zero when the options hold no list of days, in which case AfterBattle grants nothing.
std::int64_t DayCount(const Json& options) {
    const Json& days = Days(options);
    return days.is_array() ? std::min<std::int64_t>(static_cast<std::int64_t>(days.size()), maxDays) : 0;
}

// Matches the record's own "day" field rather than its position, and the first match wins. The
// pointer is good only as long as `options` is.
const Json* DayRecord(const Json& options, std::int64_t day) {
    const Json& days = Days(options);
    if (!days.is_array())
        return nullptr;
    for (const Json& record : days)
        if (Whole(At(record, "day")) == day)
            return &record;
    return nullptr;
}

// The stored award's amount of a known currency, or none.
struct Amount {
    std::string currency;
    std::int64_t value = 0;
};
// The currency later serves as a profile key in TakeKitAward, so only the two known names pass; a
// stored award cannot change some other field.
std::optional<Amount> AwardAmount(const Json& award) {
    const Json& price = At(award, "price");
    const Json& currency = At(price, "currency");
    const std::optional<std::int64_t> value = Whole(At(price, "value"));
    if (!currency.is_string() || (currency != "Gold" && currency != "Silver") || !value || *value <= 0 ||
        *value > maxBalance)
        return std::nullopt;
    return Amount{currency.get<std::string>(), *value};
}

constexpr std::int64_t leftBeforeTheEnd = 99;
constexpr std::int64_t teamLost = 100;

}  // namespace

// Places 1 to 98 and the code 100 count as played to the end; 99, 0, 101 and anything that is not
// a whole number do not.
bool PlayedToItsEnd(const Json& place) {
    const std::optional<std::int64_t> value = Whole(place);
    return value && *value >= 1 && (*value < leftBeforeTheEnd || *value == teamLost);
}

std::optional<Json> SettleDay(const Json& profile, std::int64_t unixNow) {
    // The start of the next UTC day: with 86400 seconds a day, 100000 lies in day 1 and gives
    // 172800. Nothing is returned if the profile already holds that value.
    const std::int64_t next = (unixNow / secondsADay + 1) * secondsADay;
    if (Whole(At(profile, "NextDayServerTime")) == next)
        return std::nullopt;
    return Json{{"NextDayServerTime", next}};
}

// Grants at most one bonus per day number. It replaces the stored bonus, so one left untaken from
// an earlier day is lost.
std::optional<Json> AfterBattle(const Json& options, const Json& profile, std::int64_t unixNow) {
    const std::int64_t today = unixNow / secondsADay;
    const std::optional<std::int64_t> last = Whole(At(profile, "DailyBattleBonusDate"));
    const std::int64_t days = DayCount(options);
    // ">=" also covers a stored date ahead of the clock, which grants nothing until that day has
    // passed.
    if ((last && *last >= today) || days == 0)
        return std::nullopt;
    const Json& bonus = At(profile, "DailyBattleBonus");
    std::int64_t day = 1;
    std::int64_t missed = 0;
    if (last) {
        const std::int64_t previous = std::clamp<std::int64_t>(Whole(At(bonus, "day")).value_or(0), 0, days);
        // Days without a battle add up over the cycle. With the last battle on day 100 and today
        // 103, two more are missed. Both parts are capped at the number of days, as are the stored
        // values.
        missed = std::clamp<std::int64_t>(Whole(At(bonus, "missed")).value_or(0), 0, days) +
                 std::min(today - *last - 1, days);
        day = previous + 1;
        // Each missed day shortens the cycle from its end. With 7 days and 2 missed, day 5 is the
        // last one reachable: day 3 still follows day 2, but day 6 starts again at 1 with nothing
        // missed. After a full cycle, day 8 restarts likewise.
        if (day > days - missed) {
            day = 1;
            missed = 0;
        }
    }
    // DailyBattleBonusDate is a day number while NextDayServerTime is in seconds, the same value
    // SettleDay computes, so SettleDay then finds nothing to change.
    return Json{{"DailyBattleBonus", {{"day", day}, {"missed", missed}, {"isAvailable", true}}},
                {"DailyBattleBonusDate", today},
                {"NextDayServerTime", (today + 1) * secondsADay}};
}

ShopVerdict TakeDailyBonus(const Json& options, const Json& profile, const std::string& playerId,
                           std::int64_t storedPlayerId, std::int64_t unixNow) {
    // An id that is no whole number gives no value, which never equals the stored id.
    if (ParseWhole(playerId) != storedPlayerId)
        return Refuse(invalidParameters, "the bonus is asked for another player");
    Json bonus = At(profile, "DailyBattleBonus");
    if (!bonus.is_object() || At(bonus, "isAvailable") != Json(true))
        return Refuse(invalidParameters, "no daily bonus is available");
    const std::int64_t day = Whole(At(bonus, "day")).value_or(0);
    const Json* record = DayRecord(options, day);
    Json changes = Json::object();
    // Pay fills `changes` itself; if it fails they are dropped with the refusal, and the bonus
    // stays available.
    if (!record || !prize::Pay(options, profile, *record, unixNow, changes))
        return Refuse(invalidParameters, "the bonus of day " + std::to_string(day) + " cannot be paid");
    // Only the flag is cleared; "day" and "missed" stay, since AfterBattle counts on from them.
    bonus["isAvailable"] = false;
    changes["DailyBattleBonus"] = std::move(bonus);
    return ShopVerdict{std::move(changes), 0, {}};
}

// Awards one level per call: a player at level 4 whose last award was 1 needs three calls, for
// levels 2, 3 and 4. A missing or lower stored value counts as 1, so level 1 itself brings
// nothing.
ShopVerdict TakeLevelUpAward(const Json& options, const Json& profile, std::int64_t unixNow) {
    const std::int64_t last = std::max<std::int64_t>(Whole(At(profile, "LastLevelUpAward")).value_or(1), 1);
    if (last >= shop::Level(profile))
        return Refuse(invalidParameters, "no level above " + std::to_string(last) + " is to be awarded");
    const std::int64_t level = last + 1;
    const Json& game = At(options, "GameData");
    const std::int64_t silverCoefficient = std::clamp<std::int64_t>(
        Whole(At(game, "levelUpAwardCoeffSilver")).value_or(defaultSilverCoefficient), 0, maxBalance);
    const double goldCoefficient = std::clamp(
        FiniteNumber(At(game, "levelUpAwardCoeffGold"), defaultGoldCoefficient), 0.0, maxGoldCoefficient);
    const std::int64_t silver = std::min(level * silverCoefficient, maxBalance);
    // Gold is rounded up: level 5 with a coefficient of 0.5 gives 3. The default coefficients give
    // 2500 silver and 5 gold at that level.
    const std::int64_t gold = std::min(
        static_cast<std::int64_t>(std::ceil(static_cast<double>(level) * goldCoefficient)), maxBalance);
    // The award also fills the tank to its present capacity and restarts the fuel clock from now.
    const std::int64_t capacity = fuel_station::Capacity(profile, unixNow);
    return ShopVerdict{Json{{"Silver", std::min(Balance(profile, "Silver") + silver, maxBalance)},
                            {"Gold", std::min(Balance(profile, "Gold") + gold, maxBalance)},
                            {"Fuel", static_cast<double>(capacity)},
                            {"MaxFuel", capacity},
                            {"FuelTime", unixNow},
                            {"LastLevelUpAward", level}},
                       0,
                       {}};
}

ShopVerdict TakeNewbieGoldKitAward(const Json& profile) {
    // Only a stored false means that an award is due; a missing field is refused like one already
    // taken.
    if (At(profile, "GoldKitAwardIsObtained") != Json(false))
        return Refuse(invalidParameters, "no newbie gold kit award is due");
    // A missing or negative amount pays 0, and the award still counts as taken.
    const std::int64_t gold =
        std::clamp<std::int64_t>(Whole(At(profile, "GoldKitAwardVal")).value_or(0), 0, maxBalance);
    return ShopVerdict{Json{{"Gold", std::min(Balance(profile, "Gold") + gold, maxBalance)},
                            {"GoldKitAwardIsObtained", true},
                            {"GoldKitAwardVal", 0}},
                       0,
                       {}};
}

ShopVerdict TakeKitAward(const Json& profile, const std::string& itemId) {
    const Json& queue = At(profile, "KitsAwards");
    if (!queue.is_array())
        return Refuse(invalidParameters, "no kit award is due");
    Json left = Json::array();
    std::optional<Amount> paid;
    for (const Json& award : queue) {
        // Takes out only the first matching award that can be paid. Later matches, and a match
        // whose price AwardAmount refuses, stay in the queue in their order.
        if (!paid && At(award, "itemId") == Json(itemId))
            if ((paid = AwardAmount(award)))
                continue;
        left.push_back(award);
    }
    if (!paid)
        return Refuse(invalidParameters, "no award of kit " + itemId.substr(0, 64) + " is due");
    return ShopVerdict{
        Json{{paid->currency, std::min(Balance(profile, paid->currency) + paid->value, maxBalance)},
             {"KitsAwards", std::move(left)}},
        0,
        {}};
}

// Returns the whole list, old awards included, because the change holds the complete field.
// TakeKitAward pays the entry only if the currency is Gold or Silver and the value lies between 1
// and maxBalance.
Json QueueKitAward(const Json& profile, const std::string& itemId, const std::string& currency,
                   std::int64_t value) {
    Json queue = At(profile, "KitsAwards").is_array() ? At(profile, "KitsAwards") : Json::array();
    queue.push_back(Json{{"itemId", itemId}, {"price", {{"currency", currency}, {"value", value}}}});
    return Json{{"KitsAwards", std::move(queue)}};
}

}  // namespace gameserver::awards
