#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/json/JsonFwd.h"
#include "game/data/League.h"
#include "game/data/LeaguesSettings.h"
#include "game/data/ProfileInfo.h"

// The leagues of players and clans as the options describe them. The server decides who is in which
// league; this answers what a league is worth and which one the boards show.
namespace HV::Models::Leagues {

struct LeagueModel {
    League league = League::None;
    uint64_t minExperience = 0;
    uint64_t maxExperience = 0;
    std::optional<ProfileInfo::Price> award;

    // A league object of the options: "league" (a name in any letter case, or a number), "minExperience",
    // "maxExperience" and "award" ({"value", "currency"}; none unless an object). Unreadable values take
    // their defaults.
    static std::optional<LeagueModel> Create(const core::JsonNode* dictionary);
    // A JSON rendering, for logs.
    std::string ToString() const;
};

bool Enabled();
// None when the options give no list or a list without any league object.
const std::optional<std::vector<LeagueModel>>& PlayerLeagues();
const std::optional<std::vector<LeagueModel>>& ClanLeagues();

// The options' "Leagues" object; null changes nothing. Each load replaces what the last one read.
void Load(const core::JsonNode* section);

// The first of `models` of that league; null when there is none.
const LeagueModel* FirstOf(const std::optional<std::vector<LeagueModel>>& models, League league);

bool PlayerLeagueAwardAvailable();
bool ClanLeagueAwardAvailable();
bool AnyLeagueAwardAvailable();
// The clan's league for a player in a clan, else the player's own.
League CurrentPlayerOrClanLeague();

}  // namespace HV::Models::Leagues
