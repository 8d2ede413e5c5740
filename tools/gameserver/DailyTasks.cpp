/*
 * Draws a player's set of tasks for the day, moves it on after battles and pays its rewards, all
 * as changes for the caller to store. Settle copies the chosen catalogue records into the
 * profile's "DailyTasks"; AfterBattle and Claim then work from that copy alone, so later catalogue
 * edits leave a drawn set as it is. AfterBattle raises progress through Step, Claim compares it
 * with the amount and marks the reward as taken in the same changes that carry the new balance.
 * The flag and the money must therefore be stored together.
 */
#include "tools/gameserver/DailyTasks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "tools/gameserver/Awards.h"
#include "tools/gameserver/Numbers.h"

namespace gameserver::daily_tasks {
namespace {

using Json = nlohmann::ordered_json;
using shop::At;
using shop::Refuse;
using shop::Whole;

using shop::invalidParameters;
using shop::secondsADay;
constexpr std::int64_t defaultTasksADay = 3;
constexpr std::size_t maxTasksADay = 10;
// Records kept for the draw; countable ones beyond this number are not considered.
constexpr std::size_t maxCatalogue = 64;
constexpr std::int64_t maxAmount = 1'000'000'000;

// Settle offers only these actions. Each one needs its branch in Step, which returns 0 for an
// unknown action and would leave such a task impossible to finish.
constexpr std::array<std::string_view, 9> countable{"Play",           "Kill",  "Win", "Move", "EarnSilver",
                                                    "EarnExperience", "Shoot", "Hit", "Die"};

// A price object as the client reads it, with the server's bounds; none when it pays nothing.
std::optional<Json> Price(const Json& price) {
    if (!price.is_object())
        return std::nullopt;
    // Clamping makes a negative or unreadable value 0, which then counts as paying nothing.
    const std::int64_t value =
        std::clamp<std::int64_t>(WholeNumber(At(price, "value")).value_or(0), 0, maxBalance);
    if (value == 0)
        return std::nullopt;
    return Json{{"value", value}, {"currency", shop::Currency(price)}};
}

// The same numbers for the same player and day, and different ones for the next.
std::uint64_t Mix(std::uint64_t x) {
    // The arithmetic is unsigned, so overflow wraps by definition and the result is the same on
    // every platform.
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

const Json& Set(const Json& profile) {
    return At(profile, "DailyTasks");
}

std::int64_t Progress(const Json& task) {
    return std::max<std::int64_t>(WholeNumber(At(task, "progress")).value_or(0), 0);
}

// 0 stands for an amount that is missing, unreadable or not positive; Settle does not offer such a
// record and Claim does not pay such a task.
std::int64_t Amount(const Json& task) {
    return std::clamp<std::int64_t>(WholeNumber(At(task, "amount")).value_or(0), 0, maxAmount);
}

bool Taken(const Json& task) {
    // Only a JSON true counts; a missing flag or a number 1 leaves the reward untaken.
    return At(task, "isRewardReceived") == Json(true);
}

// What one battle adds to a task of `action`.
std::int64_t Step(const std::string& action, const Json& result, std::int64_t silver,
                  std::int64_t experience) {
    // Statistics that are missing or not whole add 0, so an incomplete result moves nothing by
    // them.
    const Json& stats = At(result, "stats");
    const std::int64_t place = Whole(At(At(result, "result"), "place")).value_or(0);
    if (action == "Play")
        return awards::PlayedToItsEnd(At(At(result, "result"), "place")) ? 1 : 0;
    if (action == "Win")
        return place == 1 ? 1 : 0;
    if (action == "Kill")
        return Whole(At(stats, "frags")).value_or(0);
    if (action == "Die")
        return Whole(At(stats, "deaths")).value_or(0);
    if (action == "Shoot")
        return Whole(At(stats, "shoots")).value_or(0);
    if (action == "Hit")
        return Whole(At(stats, "hits")).value_or(0);
    // The distance is clamped before it is cut to a whole number, so 1234.9 adds 1234 and a
    // negative mileage adds 0.
    if (action == "Move")
        return Truncated(std::clamp(FiniteNumber(At(stats, "mileage")), 0.0, 1e9)).value_or(0);
    if (action == "EarnSilver")
        return silver;
    if (action == "EarnExperience")
        return experience;
    return 0;
}

// `changes` must already hold the set with its flag raised. A price that pays nothing still
// succeeds: the reward is marked as taken and no balance is changed.
ShopVerdict Pay(const Json& profile, const Json& price, Json changes) {
    const std::optional<Json> paid = Price(price);
    if (paid) {
        const std::string currency = (*paid)["currency"].get<std::string>();
        // The new balance is written, not the gain, and it stops at maxBalance.
        changes[currency] =
            std::min(Balance(profile, currency) + (*paid)["value"].get<std::int64_t>(), maxBalance);
    }
    return ShopVerdict{std::move(changes), 0, {}};
}

}  // namespace

bool Countable(const std::string& action) {
    return std::find(countable.begin(), countable.end(), action) != countable.end();
}

std::optional<Json> Settle(const Json& options, const Json& profile, std::int64_t playerId,
                           std::int64_t unixNow) {
    // The next midnight, strictly after unixNow: 1,700,000,000 / 86400 is 19675 whole days, so the
    // end is 19676 x 86400 = 1,700,006,400. At midnight itself the following one is taken, which
    // is what starts a new day.
    const std::int64_t end = (unixNow / secondsADay + 1) * secondsADay;
    // The end of the day doubles as the set's identity. Any other stored value, earlier or later,
    // is replaced by a new set, along with rewards not yet claimed.
    if (Whole(At(Set(profile), "expirationTime")) == end)
        return std::nullopt;
    const Json& section = At(options, "DailyTasks");
    std::vector<const Json*> offered;
    if (const Json& catalogue = At(section, "catalogue"); catalogue.is_array())
        for (const Json& record : catalogue)
            if (offered.size() < maxCatalogue && At(record, "action").is_string() &&
                Countable(At(record, "action").get<std::string>()) && Amount(record) > 0)
                offered.push_back(&record);
    if (offered.empty())
        return std::nullopt;
    // A configured 0 or negative number still gives one task, and a large one gives ten.
    const std::size_t count = static_cast<std::size_t>(
        std::clamp<std::int64_t>(Whole(At(section, "tasksADay")).value_or(defaultTasksADay), 1,
                                 static_cast<std::int64_t>(maxTasksADay)));
    // A shuffle of the catalogue seeded by the player and the day; its first records are the day's tasks.
    std::uint64_t state =
        Mix(static_cast<std::uint64_t>(playerId) * 1'000'003ULL + static_cast<std::uint64_t>(end));
    // A Fisher-Yates shuffle from the back: state % i picks one of the first i records, possibly
    // the last of them itself. Swapping pointers means no record is drawn twice.
    for (std::size_t i = offered.size(); i > 1; --i) {
        state = Mix(state);
        std::swap(offered[i - 1], offered[state % i]);
    }
    Json tasks = Json::array();
    for (std::size_t i = 0; i < std::min(count, offered.size()); ++i) {
        const Json& record = *offered[i];
        // Only kinds that pay something are stored; Claim falls back to "base" when "vip" is
        // absent.
        Json reward = Json::object();
        for (const char* kind : {"base", "vip"})
            if (std::optional<Json> price = Price(At(At(record, "reward"), kind)))
                reward[kind] = std::move(*price);
        tasks.push_back({{"action", At(record, "action")},
                         {"amount", Amount(record)},
                         {"progress", 0},
                         {"expirationTime", end},
                         {"isRewardReceived", false},
                         {"reward", std::move(reward)}});
    }
    const std::optional<Json> reward = Price(At(section, "Reward"));
    return Json{{"DailyTasks",
                 {{"expirationTime", end},
                  {"value", reward ? (*reward)["value"] : Json(0)},
                  {"currency", reward ? (*reward)["currency"] : Json("Silver")},
                  {"isRewardReceived", false},
                  {"tasks", std::move(tasks)}}}};
}

std::optional<Json> AfterBattle(const Json& profile, const Json& result, std::int64_t silver,
                                std::int64_t experience, std::int64_t unixNow) {
    Json set = Set(profile);
    if (!set.is_object() || !At(set, "tasks").is_array())
        return std::nullopt;
    bool moved = false;
    for (Json& task : set["tasks"]) {
        // A task counts as expired from its "expirationTime" second on, the same limit that Claim
        // applies.
        if (!task.is_object() || !At(task, "action").is_string() ||
            Whole(At(task, "expirationTime")).value_or(0) <= unixNow)
            continue;
        const std::int64_t before = Progress(task);
        const std::int64_t step = std::max<std::int64_t>(
            Step(task["action"].get<std::string>(), result, std::max<std::int64_t>(silver, 0),
                 std::max<std::int64_t>(experience, 0)),
            0);
        // With 4 of 5 done, a battle adding 3 stops at 5. If the stored progress already exceeds
        // the amount, `after` comes out lower and the test below leaves the task alone.
        const std::int64_t after = std::min(Amount(task), before + std::min(step, maxAmount));
        if (after > before) {
            task["progress"] = after;
            moved = true;
        }
    }
    if (!moved)
        return std::nullopt;
    return Json{{"DailyTasks", std::move(set)}};
}

ShopVerdict Claim(const Json& profile, const std::string* slot, std::int64_t unixNow) {
    Json set = Set(profile);
    // An empty list is refused here because std::all_of further down is true for no tasks at all,
    // which would pay the set for nothing.
    if (!set.is_object() || !At(set, "tasks").is_array() || At(set, "tasks").empty())
        return Refuse(invalidParameters, "no daily tasks are given");
    Json& tasks = set["tasks"];
    if (slot) {
        const std::optional<std::int64_t> index = ParseWhole(*slot);
        // The range is checked before the index is used, and the refusal quotes at most 16
        // characters of what was sent.
        if (!index || *index < 0 || *index >= static_cast<std::int64_t>(tasks.size()))
            return Refuse(invalidParameters, "no daily task is in slot '" + slot->substr(0, 16) + "'");
        Json& task = tasks[static_cast<std::size_t>(*index)];
        if (Taken(task))
            return Refuse(invalidParameters, "the reward of task " + std::to_string(*index) + " was taken");
        if (Whole(At(task, "expirationTime")).value_or(0) <= unixNow)
            return Refuse(invalidParameters, "task " + std::to_string(*index) + " has expired");
        // An amount of 0 needs its own test, since any progress would reach it.
        if (Amount(task) == 0 || Progress(task) < Amount(task))
            return Refuse(invalidParameters, "task " + std::to_string(*index) + " is not done");
        const Json& reward = At(task, "reward");
        // IsVip is asked in the client's time, so the Unix second is converted first.
        const bool vip = shop::IsVip(profile, shop::ClientNow(unixNow)) && At(reward, "vip").is_object();
        // The price is a copy because `reward` refers into `set`, which is moved into the changes
        // below. The flag is raised before that move for the same reason.
        const Json price = At(reward, vip ? "vip" : "base");
        task["isRewardReceived"] = true;
        return Pay(profile, price, Json{{"DailyTasks", std::move(set)}});
    }
    if (Taken(set))
        return Refuse(invalidParameters, "the day's reward was taken");
    if (Whole(At(set, "expirationTime")).value_or(0) <= unixNow)
        return Refuse(invalidParameters, "the day's tasks have expired");
    // Taken is the test, not progress: a finished task whose reward is still unclaimed holds back
    // the set's reward.
    if (!std::all_of(tasks.begin(), tasks.end(), Taken))
        return Refuse(invalidParameters, "a task's reward is still to take");
    const Json price{{"value", At(set, "value")}, {"currency", At(set, "currency")}};
    set["isRewardReceived"] = true;
    return Pay(profile, price, Json{{"DailyTasks", std::move(set)}});
}

}  // namespace gameserver::daily_tasks
