#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The weekly tournament: when a week of the boards has ended, the best ten of each area ("world", "country",
// "region"; the server keeps no clans of players) and league win the options' "TournamentAwards" prizes.
// Each week is settled once and each prize paid once, whatever the restarts; the player's profile then
// holds the awards of the last tournament in "weeklyAwards" for the client to show.
namespace gameserver {

class Database;
class Leaderboards;

class WeeklyTournament {
public:
    using Json = nlohmann::ordered_json;

    // The places that win; the prize list's last entry stands for the places after its own.
    static constexpr std::int64_t placesPaid = 10;

    struct Entrant {
        std::string device;
        std::int64_t id = 0;
        Json profile;
    };

    WeeklyTournament(Database& database, const Leaderboards& boards);

    bool Prepare(std::string& error);
    // The starts of the weeks ended by `now` that the boards ranked anyone in and nobody settled yet.
    std::optional<std::vector<std::int64_t>> DueWeeks(std::int64_t now, std::string& error);
    // Settles the weeks, oldest first: the changes to store by device (balances credited, "weeklyAwards"
    // of the last week settled, an empty object for a player whose earlier awards are over). None, with
    // nothing marked, when the database fails.
    std::optional<std::map<std::string, Json>> Settle(const std::vector<std::int64_t>& weeks,
                                                      const std::vector<Entrant>& players,
                                                      const Json& options, std::string& error);

    // The prize of `place` in an area's list of the options, for `league` ("bronze", ... in lower case;
    // ignored without leagues): {"currency", "value"}; none for a place not paid or a list without it.
    static std::optional<Json> Prize(const Json& list, std::int64_t place, const std::string& league,
                                     bool leagues);

private:
    Database& database_;
    const Leaderboards& boards_;
};

}  // namespace gameserver
