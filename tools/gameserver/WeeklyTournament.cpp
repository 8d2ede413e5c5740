/*
 * Settles ended weeks: ranks the players by the experience they gained, looks up prizes in the
 * options and returns the profile fields to store. Prepare has to create the tables before
 * DueWeeks can list the weeks that have baselines but no settled mark; Settle then takes those
 * weeks. The state that outlasts a restart is in two tables, weekly_paid for single prizes and
 * tournament_weeks for whole weeks. The entrants' own profiles are not changed; credits add up in
 * working copies.
 */
#include "tools/gameserver/WeeklyTournament.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "tools/gameserver/Database.h"
#include "tools/gameserver/Leaderboards.h"
#include "tools/gameserver/Numbers.h"
#include "tools/gameserver/PlayerLocation.h"
#include "tools/gameserver/ShopRules.h"

namespace gameserver {
namespace {

using Json = WeeklyTournament::Json;

// These names are at once the keys of the prize lists, the `area` column of weekly_paid and the
// keys of "weeklyAwards".
constexpr std::array<const char*, 3> areas{"world", "country", "region"};

// Only a boolean true turns leagues on; a missing "isEnabled" or one of another type leaves them
// off.
bool LeaguesOn(const Json& options) {
    const auto leagues = options.find("Leagues");
    return leagues != options.end() && leagues->is_object() && leagues->value("isEnabled", Json()) == true;
}

// Whatever is missing or no list becomes an empty array, so callers can count on an array.
Json PlayerLeagues(const Json& options) {
    const auto leagues = options.find("Leagues");
    if (leagues == options.end() || !leagues->is_object())
        return Json::array();
    const Json list = leagues->value("playerLeagues", Json::array());
    return list.is_array() ? list : Json::array();
}

// Changes ASCII letters only, whatever the locale, and leaves the bytes of other UTF-8 characters
// alone.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// "bronze" as the client names it, "Bronze".
std::string Capitalised(std::string name) {
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// Clamping turns a negative value into zero, and zero counts as no price: {"value": -5} gives
// none, just as a missing value does.
std::optional<Json> ReadPrice(const Json& price) {
    if (!price.is_object())
        return std::nullopt;
    const std::int64_t value =
        std::clamp<std::int64_t>(WholeNumber(price.value("value", Json(0))).value_or(0), 0, maxBalance);
    if (value == 0)
        return std::nullopt;
    return Json{{"currency", shop::Currency(price)}, {"value", value}};
}

// Fills `found` with each device's experience as recorded for the week beginning at `start`. False
// means the query failed.
bool Experiences(Database& database, std::int64_t start, std::map<std::string, std::int64_t>& found,
                 std::string& error) {
    std::vector<Database::Row> rows;
    if (!database.Run(
            "SELECT device, experience FROM score_baselines WHERE period = 'week' AND periodStart = ?",
            {start}, &rows, error))
        return false;
    for (const Database::Row& row : rows)
        found[TextOf(row.at(0))] = IntegerOf(row.at(1));
    return true;
}

// One row of a week's ranking, for an entrant or a seeded player. Without leagues `league` is
// "none" in every row, which puts all of them into one ranking.
struct Standing {
    std::int64_t id = 0;
    std::int64_t score = 0;
    std::string league;
    std::string countryCode;
    std::string region;
    // Empty for a board-only player, who wins nothing.
    std::string device;
};

}  // namespace

WeeklyTournament::WeeklyTournament(Database& database, const Leaderboards& boards)
    : database_(database), boards_(boards) {}

// Can run at each start, since existing tables are kept. The key of weekly_paid allows one prize
// per week, device and area.
bool WeeklyTournament::Prepare(std::string& error) {
    return database_.Run("CREATE TABLE IF NOT EXISTS tournament_weeks (weekStart INTEGER PRIMARY KEY)", {},
                         error) &&
           database_.Run(
               "CREATE TABLE IF NOT EXISTS weekly_paid (weekStart INTEGER NOT NULL, device TEXT NOT "
               "NULL, area TEXT NOT NULL, PRIMARY KEY (weekStart, device, area))",
               {}, error);
}

// A week is due from the moment weekSeconds have passed since its start, that moment included.
// DISTINCT is needed because the baselines hold a row per device.
std::optional<std::vector<std::int64_t>> WeeklyTournament::DueWeeks(std::int64_t now, std::string& error) {
    std::vector<Database::Row> rows;
    if (!database_.Run("SELECT DISTINCT periodStart FROM score_baselines WHERE period = 'week' AND "
                       "periodStart <= ? AND periodStart NOT IN (SELECT weekStart FROM tournament_weeks) "
                       "ORDER BY periodStart",
                       {now - Leaderboards::weekSeconds}, &rows, error))
        return std::nullopt;
    std::vector<std::int64_t> weeks;
    for (const Database::Row& row : rows)
        weeks.push_back(IntegerOf(row.at(0)));
    return weeks;
}

// Picks the entry with the highest place that is not above the one asked for. With entries for 1
// to 4, place 7 gets entry 4; with an entry for 2 alone, place 1 gets nothing.
std::optional<Json> WeeklyTournament::Prize(const Json& list, std::int64_t place, const std::string& league,
                                            bool leagues) {
    if (!list.is_array() || place < 1 || place > placesPaid)
        return std::nullopt;
    const Json* best = nullptr;
    std::int64_t bestPlace = 0;
    for (const Json& entry : list) {
        const std::optional<std::int64_t> own =
            entry.is_object() ? WholeNumber(entry.value("place", Json())) : std::nullopt;
        // The strict comparison with bestPlace keeps the first of several entries for the same
        // place.
        if (own && *own >= 1 && *own <= place && *own > bestPlace) {
            best = &entry;
            bestPlace = *own;
        }
    }
    if (best == nullptr)
        return std::nullopt;
    // Without leagues an entry's single "price" counts; with them, its "prices" list.
    if (!leagues)
        return ReadPrice(best->value("price", Json()));
    const Json prices = best->value("prices", Json());
    if (!prices.is_array())
        return std::nullopt;
    std::optional<Json> found;
    // Runs to the end, so the last entry naming the league decides, even when its price cannot be
    // read.
    for (const Json& entry : prices) {
        const Json name = entry.is_object() ? entry.value("league", Json()) : Json();
        if (name.is_string() && Lower(name.get<std::string>()) == league)
            found = ReadPrice(entry.value("price", Json()));
    }
    return found;
}

std::optional<std::map<std::string, Json>> WeeklyTournament::Settle(const std::vector<std::int64_t>& weeks,
                                                                    const std::vector<Entrant>& players,
                                                                    const Json& options, std::string& error) {
    const bool leagues = LeaguesOn(options);
    const Json playerLeagues = PlayerLeagues(options);
    const Json prizes = options.value("TournamentAwards", Json::object());
    const PlayerLocation& here = StandInLocation();
    std::map<std::string, Json> profiles;
    std::map<std::string, Json> changes;
    // Working copies, so that a later area or week adds to the balance an earlier one left.
    for (const Entrant& player : players)
        profiles[player.device] = player.profile;
    std::map<std::string, Json> lastAwards;

    for (std::size_t w = 0; w < weeks.size(); ++w) {
        const std::int64_t start = weeks[w];
        std::map<std::string, std::int64_t> first, last;
        // The second set of baselines, those of the following week, tells where this week ended.
        if (!Experiences(database_, start, first, error) ||
            !Experiences(database_, start + Leaderboards::weekSeconds, last, error))
            return std::nullopt;
        std::vector<Standing> standings;
        for (const Entrant& player : players) {
            // Without a baseline for the week there is nothing to measure a gain from, so the
            // player is not ranked.
            const auto base = first.find(player.device);
            if (base == first.end())
                continue;
            // The experience at the next week's first look ends this week; without one, the week ends now.
            const auto end = last.find(player.device);
            const std::int64_t reached =
                end != last.end() ? end->second
                                  : WholeNumber(player.profile.value("Experience", Json(0))).value_or(0);
            // The score is the gain, held at zero should experience have fallen, while the league
            // follows the total reached: from 5000 to 5050 scores 50 in the league of 5050.
            standings.push_back({player.id, std::max<std::int64_t>(0, reached - base->second),
                                 leagues ? Leaderboards::LeagueOf(playerLeagues, reached) : "none",
                                 here.countryCode, here.region, player.device});
        }
        // Seeds() is not told the week, so a seeded player enters each settled week with the score
        // it gives. The empty device keeps these rows from being paid.
        for (const Leaderboards::Seeded& seed : boards_.Seeds())
            standings.push_back({seed.id, seed.week,
                                 leagues ? Leaderboards::LeagueOf(playerLeagues, seed.allTime) : "none",
                                 seed.countryCode, seed.region, ""});
        // Equal scores go by the lower id, which keeps places independent of the order of
        // `players`.
        std::stable_sort(standings.begin(), standings.end(), [](const Standing& a, const Standing& b) {
            return a.score != b.score ? a.score > b.score : a.id < b.id;
        });

        std::map<std::string, Json> awards;
        for (const char* area : areas) {
            const std::string key = area;
            const Json list = prizes.is_object() ? prizes.value(key, Json()) : Json();
            // Starts afresh for each area and counts each league separately, so every league has
            // its own first place.
            std::map<std::string, std::int64_t> placeInLeague;
            for (const Standing& standing : standings) {
                // Entrants were given the location of `here` above, so these tests can drop only
                // seeded players.
                if ((key == "country" && standing.countryCode != here.countryCode) ||
                    (key == "region" && standing.region != here.region))
                    continue;
                // Counted before the skip below, so seeded and idle players still take up places:
                // 400 behind seeded scores of 900 and 500 is third.
                const std::int64_t place = ++placeInLeague[standing.league];
                // Nobody wins a week without playing in it.
                if (standing.device.empty() || standing.score == 0)
                    continue;
                const std::optional<Json> prize = Prize(list, place, standing.league, leagues);
                if (!prize)
                    continue;
                std::vector<Database::Row> paid;
                if (!database_.Run(
                        "SELECT 1 FROM weekly_paid WHERE weekStart = ? AND device = ? AND area = ?",
                        {start, standing.device, key}, &paid, error))
                    return std::nullopt;
                // A prize already paid is left out altogether, from the balance and from the
                // awards.
                if (!paid.empty())
                    continue;
                if (!database_.Run("INSERT INTO weekly_paid (weekStart, device, area) VALUES (?, ?, ?)",
                                   {start, standing.device, key}, error))
                    return std::nullopt;
                Json& profile = profiles[standing.device];
                const std::string currency = (*prize)["currency"].get<std::string>();
                // The part of a prize that would lift the balance over maxBalance is dropped.
                const std::int64_t balance =
                    std::min(Balance(profile, currency) + (*prize)["value"].get<std::int64_t>(), maxBalance);
                // The next prize in this currency starts from here. A balance of 10 with prizes of
                // 333, 500 and 500 goes to 343, 843 and 1343; `changes` holds the new total, not
                // the difference.
                profile[currency] = balance;
                changes[standing.device][currency] = balance;
                Json award{{"place", place}};
                if (key != "world")
                    award["name"] = key == "country" ? here.countryCode : here.region;
                if (leagues)
                    award["prices"] =
                        Json::array({Json{{"league", Capitalised(standing.league)}, {"price", *prize}}});
                else
                    award["price"] = *prize;
                // The first use creates a null value, which push_back turns into an array.
                awards[standing.device][key].push_back(std::move(award));
            }
        }
        // Comes after all the areas, so a week that broke off in between is still due. OR IGNORE
        // accepts a week that already has its mark.
        if (!database_.Run("INSERT OR IGNORE INTO tournament_weeks (weekStart) VALUES (?)", {start}, error))
            return std::nullopt;
        // Earlier weeks still add to the balances, but only the final one supplies awards to show.
        if (w + 1 == weeks.size())
            lastAwards = std::move(awards);
    }
    // Leaves held awards alone when no week was settled; the loop below would otherwise clear
    // them.
    if (weeks.empty())
        return changes;
    for (const Entrant& player : players) {
        const auto won = lastAwards.find(player.device);
        // The empty object is sent only to a player who still holds awards, so others get no
        // needless change.
        const Json held = player.profile.value("weeklyAwards", Json());
        if (won != lastAwards.end())
            changes[player.device]["weeklyAwards"] = won->second;
        else if (held.is_object() && !held.empty())
            changes[player.device]["weeklyAwards"] = Json::object();
    }
    return changes;
}

}  // namespace gameserver
