/*
 * Ranks players and clans by experience over a day, a week and all time, and decides league rises
 * and their awards. Prepare must create the baseline table before Stats runs, since Stats gets
 * real players' day and week scores by subtracting baselines that it stores there itself. Seed
 * checks and keeps invented players and clans, which Stats mixes into the boards and FindClan
 * looks up. LeagueChanges and TakeLeagueUpAward work together through the profile's "League" and
 * "LastLeague": an award is due while the second is below the first.
 */
#include "tools/gameserver/Leaderboards.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string_view>
#include <utility>

#include "tools/gameserver/Avatars.h"
#include "tools/gameserver/Database.h"
#include "tools/gameserver/Numbers.h"
#include "tools/gameserver/PlayerLocation.h"

namespace gameserver {
namespace {

using Json = Leaderboards::Json;

using shop::secondsADay;
// A Monday, 00:00 UTC.
constexpr std::int64_t mondayAnchor = 1830556800;
// The score arrays in Stats follow this order. The first two periods need a stored baseline, so
// they must stay in front, matching the two entries of starts.
constexpr std::array<const char*, 3> periods{"day", "week", "allTime"};
// From the highest, as the boards list them.
constexpr std::array<const char*, 4> leagueNames{"gold", "silver", "bronze", "none"};

// Rounds down where C++ division rounds toward zero: for -1 and 7 the quotient 0 becomes -1.
// WeekEnd needs this for times before its anchor. The divisor must not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The limit counts bytes, so 14 bytes hold only 7 letters of two UTF-8 bytes each. Null fails as a
// non-string, which lets callers pass a null default for a missing member.
bool PlainText(const Json& value, std::size_t maxBytes) {
    if (!value.is_string())
        return false;
    const std::string& text = value.get_ref<const std::string&>();
    return !text.empty() && text.size() <= maxBytes && std::none_of(text.begin(), text.end(), [](char c) {
        // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, and they
        // would count as control characters.
        return static_cast<unsigned char>(c) < 0x20;
    });
}

// A missing key gives low, but a present value that is null, fractional, a string or out of range
// gives nullopt. With the range 0 to 1000, no membersCount reads as 0 and 1001 is refused.
std::optional<std::int64_t> Bounded(const Json& object, const char* key, std::int64_t low,
                                    std::int64_t high) {
    const auto found = object.find(key);
    if (found == object.end())
        return low;
    if (!found->is_number_integer())
        return std::nullopt;
    const std::optional<std::int64_t> value = WholeNumber(*found);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

// The outputs are written only once all three scores are valid; a missing period counts as 0,
// while a missing "scores" object fails.
bool ReadScores(const Json& entry, std::int64_t& day, std::int64_t& week, std::int64_t& allTime) {
    const auto scores = entry.find("scores");
    if (scores == entry.end() || !scores->is_object())
        return false;
    const auto d = Bounded(*scores, "day", 0, maxBalance);
    const auto w = Bounded(*scores, "week", 0, maxBalance);
    const auto a = Bounded(*scores, "allTime", 0, maxBalance);
    if (!d || !w || !a)
        return false;
    day = *d;
    week = *w;
    allTime = *a;
    return true;
}

// Returns a reference into options or to the static empty list, never a copy, so options must
// outlive the result. Callers can loop over it without checking that the leagues exist.
const Json& LeagueList(const Json& options, const char* key) {
    static const Json none = Json::array();
    const Json* leagues = nullptr;
    if (const auto found = options.find("Leagues"); found != options.end() && found->is_object())
        leagues = &*found;
    if (leagues == nullptr)
        return none;
    const auto list = leagues->find(key);
    return list != leagues->end() && list->is_array() ? *list : none;
}

// Only the JSON value true switches leagues on; 1 or "true" does not.
bool LeaguesOn(const Json& options) {
    const auto leagues = options.find("Leagues");
    return leagues != options.end() && leagues->is_object() && leagues->value("isEnabled", Json()) == true;
}

// One row of a board before its place is known.
struct Row {
    std::int64_t id = 0;
    std::int64_t score = 0;
    std::string league;
    // Keeps the row on the board even when its place is beyond rowsPerBoard.
    bool asking = false;
    Json record;
};

// The rows in ranking order with their places: the best score first, ties by the lower id.
Json Board(std::vector<Row> rows) {
    // The id decides between equal scores, so places don't change from one request to the next
    // with the order the rows were gathered in.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.score != b.score ? a.score > b.score : a.id < b.id;
    });
    Json list = Json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Skips rather than stops, because the asking player's row may still come further down.
        if (static_cast<int>(i) >= Leaderboards::rowsPerBoard && !rows[i].asking)
            continue;
        Json record = rows[i].record;
        record["score"] = rows[i].score;
        // The place comes from the full ranking, not from the list built so far: with a limit of
        // 100, an asking player ranked 240th is the 101st row but keeps place 240.
        record["place"] = static_cast<std::int64_t>(i + 1);
        list.push_back(std::move(record));
    }
    return list;
}

}  // namespace

Leaderboards::Leaderboards(Database& database) : database_(database) {}

// May run at each start, as an existing table is left alone. The primary key is what lets
// Baseline's INSERT OR IGNORE keep the first value of a period.
bool Leaderboards::Prepare(std::string& error) {
    return database_.Run(
        "CREATE TABLE IF NOT EXISTS score_baselines (device TEXT NOT NULL, period TEXT NOT NULL, "
        "periodStart INTEGER NOT NULL, experience INTEGER NOT NULL, PRIMARY KEY (device, period, "
        "periodStart))",
        {}, error);
}

// Everything is read into local lists and moved into the members only at the end, so a bad entry
// leaves the earlier seed in place. A good seed replaces the earlier one and does not add to it.
bool Leaderboards::Seed(const Json& seed, std::string& error) {
    if (!seed.is_object()) {
        error = "the seed is not an object";
        return false;
    }
    const Json players = seed.value("players", Json::array());
    const Json clans = seed.value("clans", Json::array());
    // The limit applies to players and clans together; a missing list counts as empty.
    if (!players.is_array() || !clans.is_array() || players.size() + clans.size() > maxSeedEntries) {
        error =
            "the seed's \"players\" and \"clans\" are not lists of at most " + std::to_string(maxSeedEntries);
        return false;
    }
    std::vector<Seeded> readPlayers;
    std::vector<SeededClan> readClans;
    std::set<std::int64_t> ids;
    std::set<std::int64_t> clanIds;
    for (const Json& entry : clans) {
        SeededClan clan;
        // An entry that is not an object gets no id, so the condition below stops at its first
        // test and never calls entry.value, which throws on other types.
        const auto id = entry.is_object() ? Bounded(entry, "id", 0, maxBalance) : std::nullopt;
        const auto members = entry.is_object() ? Bounded(entry, "membersCount", 0, 1000) : std::nullopt;
        // The insert doubles as the check for duplicates. Clans and players have separate sets, so
        // a clan may share a player's id.
        if (!id || *id < firstSeedId || !clanIds.insert(*id).second ||
            !PlainText(entry.value("name", Json()), 32) || !members ||
            !ReadScores(entry, clan.day, clan.week, clan.allTime)) {
            error = "a seeded clan is not {id from " + std::to_string(firstSeedId) +
                    ", unique; name; membersCount; scores}: " + entry.dump();
            return false;
        }
        clan.id = *id;
        clan.name = entry["name"].get<std::string>();
        // An image that is no string or is over 64 bytes becomes empty instead of failing the
        // seed.
        const Json image = entry.value("image", Json(""));
        clan.image = image.is_string() && image.get_ref<const std::string&>().size() <= 64
                         ? image.get<std::string>()
                         : "";
        clan.membersCount = *members;
        readClans.push_back(std::move(clan));
    }
    for (const Json& entry : players) {
        Seeded player;
        const auto id = entry.is_object() ? Bounded(entry, "id", 0, maxBalance) : std::nullopt;
        // The upper bound of 2^40 seconds is far beyond real dates; a missing time reads as 0.
        const auto active = entry.is_object() ? Bounded(entry, "lastActiveTime", 0, 1LL << 40) : std::nullopt;
        const Json country = entry.is_object() ? entry.value("countryCode", Json()) : Json();
        // The order matters: PlainText must confirm that the country is a string before get_ref,
        // which throws on other types. Together the two tests demand exactly two bytes.
        if (!id || *id < firstSeedId || !ids.insert(*id).second || !active ||
            !PlainText(entry.value("nickName", Json()), 14) || !PlainText(country, 2) ||
            country.get_ref<const std::string&>().size() != 2 ||
            !PlainText(entry.value("region", Json()), 32) ||
            !ReadScores(entry, player.day, player.week, player.allTime)) {
            error = "a seeded player is not {id from " + std::to_string(firstSeedId) +
                    ", unique; nickName; countryCode; region; scores}: " + entry.dump();
            return false;
        }
        player.id = *id;
        player.nickName = entry["nickName"].get<std::string>();
        player.countryCode = country.get<std::string>();
        player.region = entry["region"].get<std::string>();
        const Json city = entry.value("city", Json());
        player.city = PlainText(city, 32) ? city.get<std::string>() : StandInLocation().city;
        player.isVip = entry.value("isVip", Json(false)) == true;
        player.lastActiveTime = *active;
        // A seeded player may show a picture of the social networks' stand-in: a uid of digits only.
        for (const char* key : {"vkontakte", "odnoklassniki", "facebook"}) {
            const Json uid = entry.value(key, Json());
            // A value that is no string is passed over and the next network tried. The first
            // string decides: digits are kept and end the search, anything else refuses the whole
            // seed.
            if (!uid.is_string())
                continue;
            const auto& text = uid.get_ref<const std::string&>();
            if (!avatars::IsUid(text)) {
                error = "a seeded player's " + std::string(key) + " uid is not 1 to " +
                        std::to_string(avatars::maxUidDigits) + " digits: " + entry.dump();
                return false;
            }
            player.socialKey = key;
            player.socialUid = text;
            break;
        }
        readPlayers.push_back(std::move(player));
    }
    // From here nothing can be refused, so both lists change together.
    seededPlayers_ = std::move(readPlayers);
    seededClans_ = std::move(readClans);
    return true;
}

// Gives the experience the device had when first seen in the period. If the day's first call comes
// at 500, 500 is stored and the score is 0; a later call at 620 leaves the row alone, reads 500
// back, and the score is 120.
bool Leaderboards::Baseline(const std::string& device, const std::string& period, std::int64_t start,
                            std::int64_t experience, std::int64_t& baseline, std::string& error) {
    if (!database_.Run("INSERT OR IGNORE INTO score_baselines (device, period, periodStart, experience) "
                       "VALUES (?, ?, ?, ?)",
                       {device, period, start, experience}, error))
        return false;
    std::vector<Database::Row> rows;
    if (!database_.Run(
            "SELECT experience FROM score_baselines WHERE device = ? AND period = ? AND periodStart = ?",
            {device, period, start}, &rows, error))
        return false;
    // Should the row not be found, the current experience stands in, which makes the score 0.
    baseline = rows.empty() ? experience : IntegerOf(rows.front().at(0));
    return true;
}

// Gives the first week boundary strictly after now, counted in whole weeks from the anchor, which
// may lie in the past or the future. Ten seconds before the anchor the floor is -1 and the result
// is the anchor itself; exactly at the anchor it is one week later.
std::int64_t Leaderboards::WeekEnd(const Json& options, std::int64_t now) {
    std::int64_t anchor = mondayAnchor;
    if (const auto awards = options.find("TournamentAwards");
        awards != options.end() && awards->is_object()) {
        const std::optional<std::int64_t> end = WholeNumber(awards->value("endTime", Json()));
        // Within the years a clock can show, so the steps below cannot overflow.
        if (end && *end > -(1LL << 40) && *end < (1LL << 40))
            anchor = *end;
    }
    return anchor + (FloorDiv(now - anchor, weekSeconds) + 1) * weekSeconds;
}

// Both ends of a league's range belong to it, and where ranges overlap the highest league wins
// whatever the list's order. Experience outside all ranges gives "none".
std::string Leaderboards::LeagueOf(const Json& leagues, std::int64_t experience) {
    std::string found = "none";
    int best = 0;
    for (const Json& league : leagues) {
        if (!league.is_object())
            continue;
        // A missing bound counts as 0, so an entry without "maxExperience" matches no experience
        // above 0.
        const std::optional<std::int64_t> low = WholeNumber(league.value("minExperience", Json(0)));
        const std::optional<std::int64_t> high = WholeNumber(league.value("maxExperience", Json(0)));
        const Json name = league.value("league", Json());
        // A league may be given by name or by number. The clamp keeps 3 - number inside
        // leagueNames: 3 gives index 0, "gold", and 1 gives index 2, "bronze".
        const int number =
            name.is_string() ? LeagueNumber(name.get<std::string>())
            : name.is_number_integer()
                ? static_cast<int>(std::clamp<std::int64_t>(WholeNumber(name).value_or(0), 0, 3))
                : 0;
        // As best starts at 0, an entry with an unknown name, numbered 0, can never win.
        if (low && high && *low <= experience && experience <= *high && number > best) {
            best = number;
            found = leagueNames[3 - number];
        }
    }
    return found;
}

// Maps gold, silver and bronze to 3, 2 and 1 in any mix of ASCII case, and other text, "none"
// included, to 0. LeagueOf undoes this with 3 - number, so the order of leagueNames and this
// formula must change together.
int Leaderboards::LeagueNumber(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    for (int i = 0; i < 3; ++i)
        if (lower == leagueNames[i])
            return 3 - i;
    return 0;
}

std::optional<Json> Leaderboards::LeagueChanges(const Json& options, const Json& profile) {
    if (!LeaguesOn(options))
        return std::nullopt;
    const std::int64_t experience = WholeNumber(profile.value("Experience", Json(0))).value_or(0);
    const int league = LeagueNumber(LeagueOf(LeagueList(options, "playerLeagues"), experience));
    const std::optional<std::int64_t> held = WholeNumber(profile.value("League", Json()));
    // A profile without a league starts with both members equal, so its first placing earns no
    // award.
    if (!held)
        return Json{{"League", league}, {"LastLeague", league}};
    // A league is never lowered, even when experience or the ranges change; nullopt means there is
    // nothing to store.
    if (*held >= league)
        return std::nullopt;
    Json changes{{"League", league}};
    // An existing "LastLeague" stays as it is, since it marks the last league whose award was
    // settled. A profile at 1 that reaches 2 gets "League" 2 beside "LastLeague" 1, and that gap
    // is what TakeLeagueUpAward looks for.
    if (!WholeNumber(profile.value("LastLeague", Json())))
        changes["LastLeague"] = *held;
    return changes;
}

// Pays the award of the league now held and sets "LastLeague" to it in the same changes, so once
// they are stored a second call is refused. It only returns the changes; storing them is up to the
// caller.
ShopVerdict Leaderboards::TakeLeagueUpAward(const Json& options, const Json& profile) {
    using shop::invalidParameters;
    const std::optional<std::int64_t> league = WholeNumber(profile.value("League", Json()));
    const std::optional<std::int64_t> last = WholeNumber(profile.value("LastLeague", Json()));
    if (!LeaguesOn(options) || !league || !last || *last >= *league)
        return shop::Refuse(invalidParameters, "no league award is due");
    for (const Json& entry : LeagueList(options, "playerLeagues")) {
        if (!entry.is_object())
            continue;
        const Json name = entry.value("league", Json());
        const std::int64_t number =
            name.is_string() ? LeagueNumber(name.get<std::string>()) : WholeNumber(name).value_or(0);
        if (number != *league)
            continue;
        const Json award = entry.value("award", Json());
        // An award that is missing, negative or not an object counts as 0 and ends in the refusal
        // below, leaving "LastLeague" untouched.
        const std::int64_t value =
            award.is_object() ? std::clamp<std::int64_t>(
                                    WholeNumber(award.value("value", Json(0))).value_or(0), 0, maxBalance)
                              : 0;
        if (value == 0)
            break;
        const std::string currency = shop::Currency(award);
        // The new balance stops at maxBalance, so part of an award may be lost near the limit.
        return ShopVerdict{Json{{currency, std::min(Balance(profile, currency) + value, maxBalance)},
                                {"LastLeague", *league}},
                           0,
                           {}};
    }
    return shop::Refuse(invalidParameters, "league " + std::to_string(*league) + " has no award");
}

// Gives boards by league, period and area, or by period and area when leagues are off. It also
// writes: each real player's baseline is stored on the first call of a period. A database failure
// returns nullopt with error set.
std::optional<Json> Leaderboards::Stats(const Contender& asking, const std::vector<Contender>& players,
                                        const Json& options, std::int64_t now, std::string& error) {
    // The second remainder keeps the offset from midnight positive for times before 1970. For
    // 200'000 it is 27'200, so the day started at 172'800.
    const std::array<std::int64_t, 2> starts{now - (((now % secondsADay) + secondsADay) % secondsADay),
                                             WeekEnd(options, now) - weekSeconds};
    const bool leagues = LeaguesOn(options);
    const Json& playerLeagues = LeagueList(options, "playerLeagues");
    const Json& clanLeagues = LeagueList(options, "clanLeagues");
    const PlayerLocation& here = StandInLocation();

    // One player, real or seeded, gathered once and then filtered for each board. Region, city and
    // league only pick the boards; record is what the reply shows.
    struct Entry {
        std::int64_t id;
        std::array<std::int64_t, 3> scores;
        std::string region, city, league;
        bool asking;
        Json record;
    };
    std::vector<Entry> entries;
    for (const Contender& player : players) {
        // The all-time score is the experience itself; the loop fills only the day and week
        // places.
        std::array<std::int64_t, 3> scores{0, 0, player.experience};
        for (std::size_t p = 0; p < starts.size(); ++p) {
            std::int64_t baseline = 0;
            if (!Baseline(player.device, periods[p], starts[p], player.experience, baseline, error))
                return std::nullopt;
            // Experience that has dropped below its baseline, say from 500 to 300, scores 0 and
            // not -200.
            scores[p] = std::max<std::int64_t>(0, player.experience - baseline);
        }
        entries.push_back({player.id, scores, here.region, here.city,
                           leagues ? LeagueOf(playerLeagues, player.experience) : "none",
                           player.device == asking.device,
                           Json{{"id", player.id},
                                {"nickName", player.nickName},
                                {"countryCode", here.countryCode},
                                {"isVip", player.isVip},
                                {"lastActiveTime", player.lastActiveTime}}});
    }
    // Seeded scores are shown as given and need no baseline; these rows are never the asking
    // player's.
    for (const Seeded& player : seededPlayers_) {
        Json record{{"id", player.id},
                    {"nickName", player.nickName},
                    {"countryCode", player.countryCode},
                    {"isVip", player.isVip},
                    {"lastActiveTime", player.lastActiveTime}};
        if (!player.socialKey.empty())
            record[player.socialKey] = player.socialUid;
        entries.push_back({player.id,
                           {player.day, player.week, player.allTime},
                           player.region,
                           player.city,
                           leagues ? LeagueOf(playerLeagues, player.allTime) : "none",
                           false,
                           std::move(record)});
    }

    Json stats = Json::object();
    const auto put = [&](const std::string& league, const char* period, const char* area, Json board,
                         const std::optional<std::string>& name) {
        Json areaObject{{"leaderBoard", std::move(board)}};
        if (name)
            areaObject["name"] = *name;
        // Indexing creates the league and period objects as needed, so the reply holds only those
        // with at least one board.
        Json& periodObject = leagues ? stats[league][period] : stats[period];
        periodObject[area] = std::move(areaObject);
    };
    const std::array<const char*, 3> areas{"world", "region", "city"};
    for (std::size_t p = 0; p < periods.size(); ++p) {
        for (const char* area : areas) {
            // The view makes the comparisons below compare text; two const char pointers would
            // compare addresses.
            const std::string_view key = area;
            const std::optional<std::string> name = key == "region" ? std::optional(here.region)
                                                    : key == "city" ? std::optional(here.city)
                                                                    : std::nullopt;
            for (const char* league : leagueNames) {
                // With leagues off, only the pass for "none" runs, and the league filter below is
                // skipped so that it takes in all players.
                if (!leagues && league != std::string_view("none"))
                    continue;
                std::vector<Row> rows;
                for (const Entry& entry : entries) {
                    if ((key == "region" && entry.region != here.region) ||
                        (key == "city" && entry.city != here.city) || (leagues && entry.league != league))
                        continue;
                    // The record is copied, as the same entry can go on the world, region and city
                    // boards of three periods.
                    rows.push_back({entry.id, entry.scores[p], entry.league, entry.asking, entry.record});
                }
                if (!rows.empty())
                    put(league, periods[p], area, Board(std::move(rows)), name);
            }
        }
        // Clans have no location, so they get one board per period beside the three areas.
        for (const char* league : leagueNames) {
            if (!leagues && league != std::string_view("none"))
                continue;
            std::vector<Row> rows;
            for (const SeededClan& clan : seededClans_) {
                // A clan's league comes from its all-time score and the clans' own ranges, not the
                // players'.
                const std::string clanLeague = leagues ? LeagueOf(clanLeagues, clan.allTime) : "none";
                if (leagues && clanLeague != league)
                    continue;
                const std::array<std::int64_t, 3> scores{clan.day, clan.week, clan.allTime};
                const int number = LeagueNumber(clanLeague);
                // Both league members carry the same number, so a clan's row never shows a rise.
                rows.push_back({clan.id, scores[p], clanLeague, false,
                                Json{{"id", clan.id},
                                     {"name", clan.name},
                                     {"image", clan.image},
                                     {"membersCount", clan.membersCount},
                                     {"league", number},
                                     {"lastLeague", number}}});
            }
            if (!rows.empty())
                put(league, periods[p], "clans", Board(std::move(rows)), std::nullopt);
        }
    }
    return stats;
}

// Ranks the asking player among the given friends, without a row limit. With no friends the list
// is just the asking player in place 1.
Leaderboards::Json Leaderboards::FriendRows(const Contender& asking, const std::vector<Json>& friends) {
    constexpr int acceptedStatus = 1;
    std::vector<Json> rows{Json{{"id", asking.id},
                                {"nickName", asking.nickName},
                                {"score", asking.experience},
                                {"place", 1},
                                {"countryCode", StandInLocation().countryCode},
                                {"isVip", asking.isVip},
                                {"lastActiveTime", asking.lastActiveTime},
                                {"status", acceptedStatus}}};
    rows.insert(rows.end(), friends.begin(), friends.end());
    // The asking row was put in first and the sort is stable, so it stays ahead of friends with an
    // equal score. A row without a score counts as 0.
    std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
        return a.value("score", std::int64_t{0}) > b.value("score", std::int64_t{0});
    });
    Json list = Json::array();
    for (Json& row : rows) {
        // Overwrites the place a row came with; the list's size before the push is the number of
        // rows ahead.
        row["place"] = static_cast<std::int64_t>(list.size()) + 1;
        list.push_back(std::move(row));
    }
    return list;
}

// Finds seeded clans only. Seed refuses duplicate ids, so the first match is the only one; before
// a seed is read the answer is nullopt.
std::optional<Leaderboards::ClanCard> Leaderboards::FindClan(std::int64_t id) const {
    for (const SeededClan& clan : seededClans_)
        if (clan.id == id)
            return ClanCard{clan.id, clan.name, clan.image, clan.membersCount};
    return std::nullopt;
}

}  // namespace gameserver
