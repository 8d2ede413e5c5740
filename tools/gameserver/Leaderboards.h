#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

// The boards the server ranks its players on: per period ("day", "week", "allTime") and area ("world",
// "region", "city", "clans"), split by league when the options' "Leagues" are in force. A player's score on
// a period is the experience the server itself credited in it: the experience held when the server first
// looked at the player in that period is kept as the period's baseline. Board-only players and clans from
// a seed file fill the boards beside the real players.
namespace gameserver {

class Database;

class Leaderboards {
public:
    using Json = nlohmann::ordered_json;

    static constexpr int rowsPerBoard = 50;
    static constexpr std::int64_t weekSeconds = 7 * 24 * 3600;
    // What a seed file may hold.
    static constexpr std::size_t maxSeedBytes = 256 * 1024;
    static constexpr std::size_t maxSeedEntries = 1000;
    static constexpr std::int64_t firstSeedId = 1'000'000;

    // A stored player as the boards see it.
    struct Contender {
        std::string device;
        std::int64_t id = 0;
        std::string nickName;
        std::int64_t experience = 0;
        bool isVip = false;
        std::int64_t lastActiveTime = 0;
    };

    explicit Leaderboards(Database& database);

    // Makes the baselines' table where it is missing.
    bool Prepare(std::string& error);
    // {"players": [{"id", "nickName", "countryCode", "region", "city", "isVip", "lastActiveTime", "clan",
    // "scores": {"day", "week", "allTime"}}], "clans": [{"id", "name", "image", "membersCount", "scores"}]};
    // ids from `firstSeedId` on. Refused whole (nothing taken) when it is not of that form.
    bool Seed(const Json& seed, std::string& error);
    std::size_t SeededPlayers() const { return seededPlayers_.size(); }

    // A board-only player of the seed file.
    struct Seeded {
        std::int64_t id = 0;
        std::string nickName;
        std::string countryCode;
        std::string region;
        std::string city;
        bool isVip = false;
        std::int64_t lastActiveTime = 0;
        std::int64_t day = 0, week = 0, allTime = 0;
        // The player's network ("vkontakte", "odnoklassniki" or "facebook") and uid there; none when empty.
        std::string socialKey;
        std::string socialUid;
    };
    const std::vector<Seeded>& Seeds() const { return seededPlayers_; }

    // The "stats" document answered to `asking`, one of `players`, under the options' "Leagues" and the
    // running week (see WeekEnd). Records the missing baselines of the periods now running.
    std::optional<Json> Stats(const Contender& asking, const std::vector<Contender>& players,
                              const Json& options, std::int64_t now, std::string& error);

    // The friend list answered to `asking`: the own row and the rows of `friends` (board rows with their
    // "status"), placed by score.
    static Json FriendRows(const Contender& asking, const std::vector<Json>& friends = {});

    // A seeded clan as a join request needs it; none for an id the seed does not hold.
    struct ClanCard {
        std::int64_t id = 0;
        std::string name;
        std::string image;
        std::int64_t membersCount = 0;
    };
    std::optional<ClanCard> FindClan(std::int64_t id) const;

    // The end of the running week: the options' "TournamentAwards"/"endTime" stepped by whole weeks to the
    // first end after now (a Monday 00:00 UTC when the options give none).
    static std::int64_t WeekEnd(const Json& options, std::int64_t now);
    // The league of an experience by the list's ranges: its lower-case name, "none" when no range holds it.
    static std::string LeagueOf(const Json& leagues, std::int64_t experience);
    // The league number of a league name in any case; 0 for none.
    static int LeagueNumber(const std::string& name);
    // The profile's "League" and "LastLeague" as changes when the experience has moved the player up; a
    // player seen for the first time starts in its league with nothing to collect. None when unchanged or
    // leagues are off.
    static std::optional<Json> LeagueChanges(const Json& options, const Json& profile);
    // The award of the league the player has reached since "LastLeague", paid once: "LastLeague" becomes
    // "League" with it. Refused when no league is reached since or the options give it no award.
    static ShopVerdict TakeLeagueUpAward(const Json& options, const Json& profile);

private:
    struct SeededClan {
        std::int64_t id = 0;
        std::string name;
        std::string image;
        std::int64_t membersCount = 0;
        std::int64_t day = 0, week = 0, allTime = 0;
    };

    // The experience at the period's start, recorded now when missing.
    bool Baseline(const std::string& device, const std::string& period, std::int64_t start,
                  std::int64_t experience, std::int64_t& baseline, std::string& error);

    Database& database_;
    std::vector<Seeded> seededPlayers_;
    std::vector<SeededClan> seededClans_;
};

}  // namespace gameserver
