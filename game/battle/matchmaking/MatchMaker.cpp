/*
 * Chooses a battle room for the player's vehicle and a team for whoever enters it. SelectNewRoom
 * sorts the suitable listed rooms by level, draws a level from the rule weights, then returns the
 * best room of that level or asks for a new one. Inside a room, GetTeamForNewPlayer weighs team
 * sizes, held places and country entries, and may remove a bot or rewrite the room's country
 * property. The rules sit in shared state and must be loaded before a level can be drawn.
 */
#include "game/battle/matchmaking/MatchMaker.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomInfo.h"
#include "game/battle/base/BattleAnalytics.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/matchmaking/RoomReading.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/ILogger.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace Matchmaking {

// The current rule is a copy, so it stays valid when a new rule list replaces the old one.
struct MatchMaker::State {
    std::vector<MatchmakerRule> matchmakerRules;
    std::optional<MatchmakerRule> currentRule;
};

namespace {

namespace Key = Halvo::Constants::PhotonPropertyKey;
using engine::rooms::RoomInfo;
using engine::rooms::StringTable;
using engine::rooms::Value;

MatchMaker::State& Live() {
    return engine::Live<MatchMaker::State>();
}

// The titles are joined as bit flags so that one IsGame call can ask about both.
constexpr Game titlesWithFullTeamsOpen =
    static_cast<Game>(static_cast<int32_t>(Game::BeastQuarrels) | static_cast<int32_t>(Game::HoverLance));

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The first rule whose limit the current vehicle's battles have not reached, else the last.
const MatchmakerRule& SelectMatchmakerRule() {
    const std::vector<MatchmakerRule>& rules = Live().matchmakerRules;
    const VehicleUpgrades* upgrades = ProfileInfo::InstalledVehicleUpgrades();
    // Without installed upgrades the vehicle counts as having no battles, which leads to the first
    // rule with a positive limit.
    const int battles = upgrades ? upgrades->battlesCount : 0;
    // The limit is exclusive: with limits 10 and 50, a vehicle with 9 battles gets the first rule,
    // and one with 10 gets the second. With 70 battles no limit is left and the last rule applies.
    auto found = std::find_if(rules.begin(), rules.end(),
                              [battles](const MatchmakerRule& rule) { return rule.battlesLimit > battles; });
    // The list must not be empty here, as back() on an empty vector is undefined;
    // GetMatchmakingGroup checks this before it calls.
    return found != rules.end() ? *found : rules.back();
}

// The delta is room level minus vehicle group, so a positive one means a room above the vehicle.
// Levels more than two steps away get weight 0.
int CalcGroupPriority(const MatchmakerRule& rule, int delta) {
    switch (delta) {
        case MatchMaker::CURRENT_GROUP_DELTA:
            return rule.normalChance;
        case MatchMaker::NEXT_GROUP_DELTA:
            return rule.nextChance;
        case MatchMaker::AFTER_NEXT_GROUP_DELTA:
            return rule.afterNextChance;
        case MatchMaker::PREVIOUS_GROUP_DELTA:
            return rule.lastChance;
        case MatchMaker::BEFORE_PREVIOUS_GROUP_DELTA:
            return rule.beforeLastChance;
        default:
            return 0;
    }
}

int HighestVehicleGroup() {
    int highest = 0;
    for (const auto& [id, info] : GameData::vehicleInfos)
        highest = std::max(highest, info.vehicleGroup);
    return highest;
}

// When the rule has no entry for the delta, the priorities set earlier stay in force.
void SetBotPriorities(const MatchmakerRule& rule, int delta) {
    auto found = rule.botTypeChances.find(delta);
    if (found != rule.botTypeChances.end())
        BotDispatcher::botTypePriorities = found->second;
}

// The room's places by places taken, fewest first; ties keep the service's order.
std::vector<std::pair<const RoomInfo*, int>> RoomsByPlacesTaken(const std::vector<RoomInfo>& rooms) {
    std::vector<std::pair<const RoomInfo*, int>> sorted;
    for (const RoomInfo& room : rooms)
        sorted.emplace_back(&room, MatchMaker::TotalPlacesBusyInRoom(room));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return sorted;
}

// Outside team mode the places taken; in team mode how much smaller the team of the country is than the
// largest other team.
int CalcCountryMajorityForRoom(const RoomInfo& room, const std::string& country) {
    if (!GameData::IsTeamMode())
        return MatchMaker::TotalPlacesBusyInRoom(room);
    // Starting from the maximum makes a room without a team for this country rank badly. With 10
    // places, a country team of 3 against 5 gives -2, 5 against 3 gives 2, and no country team
    // against 5 gives 5. The lowest value is preferred.
    int mine = GameDataOptions::maxPlayers;
    int others = 0;
    for (const RoomCountryInfo& info :
         MatchMaker::CountryInfos(room).value_or(std::vector<RoomCountryInfo>{})) {
        if (info.DoesForCountry(country))
            mine = std::min(mine, info.players);
        else
            others = std::max(others, info.players);
    }
    return mine - others;
}

const RoomInfo* GetBestRoomFromMatched(const std::vector<const RoomInfo*>& rooms,
                                       const std::string& country) {
    const RoomInfo* best = nullptr;
    int bestValue = 0;
    for (const RoomInfo* room : rooms) {
        const int value = CalcCountryMajorityForRoom(*room, country);
        // The strict comparison keeps the earlier room on a tie. SelectNewRoom passes rooms with
        // the fewest places taken first, so the emptier one wins.
        if (!best || value < bestValue) {
            best = room;
            bestValue = value;
        }
    }
    return best;
}

}  // namespace

void MatchMaker::Inject(engine::di::Container& container) {
    // The logger may stay null, so GetTeamIdForNewPlayer tests it before writing.
    logger = container.TryResolve<HV::ILogger>("battle");
}

void MatchMaker::SetMatchmakerRules(const core::JsonNode* rules) {
    if (!rules) {
        engine::Debug::LogError("No matchmaker rules loaded!");
        return;
    }
    JsonPrefs list(std::make_shared<const core::JsonNode>(*rules));
    // The rules are read into a local list and swapped in at the end, so an exception while
    // reading leaves the old rules whole. An empty list does replace them, and then no level can
    // be drawn.
    std::vector<MatchmakerRule> read;
    for (const std::string& index : list.ChildGroups()) {
        list.BeginGroup(index);
        read.push_back(MatchmakerRule::FromDictionary(list));
        list.EndGroup();
    }
    Live().matchmakerRules = std::move(read);
}

const std::vector<MatchmakerRule>& MatchMaker::MatchmakerRules() {
    return Live().matchmakerRules;
}

const std::optional<MatchmakerRule>& MatchMaker::CurrentRule() {
    return Live().currentRule;
}

void MatchMaker::SetSpecialCountries(const std::set<std::string>* countries) {
    if (countries)
        GameData::matchmakerSpecialCountries = *countries;
}

const std::set<std::string>& MatchMaker::SpecialCountries() {
    return GameData::matchmakerSpecialCountries;
}

int MatchMaker::MaxPlayersPerTeam() {
    return GameDataOptions::maxPlayers / 2;
}

std::string MatchMaker::GetCorrectCountryForTeam(const std::string& countryCode) {
    if (!GameData::IsTeamMode())
        return {};
    // A special country keeps its own team, while all others share the regular symbol. The code is
    // returned in the case it came in; just the lookup lowers it.
    return IfCountryIsSpecial(countryCode) ? countryCode : REGULAR_TEAM_COUNTRY_SYMBOL;
}

bool MatchMaker::IfCountryIsSpecial(const std::string& countryCode) {
    return SpecialCountries().contains(AsciiLower(countryCode));
}

std::optional<int> MatchMaker::GetMatchmakingGroup(int vehicleGroup) {
    const std::vector<MatchmakerRule>& rules = Live().matchmakerRules;
    if (rules.empty()) {
        engine::Debug::LogError(
            "MatchMaker.GetMatchmakingGroup: no matchmaker rules are loaded, no room level "
            "can be drawn.");
        return std::nullopt;
    }
    // Sets starting priorities from the first rule. They remain for the cheater and sandbox
    // levels, which return before a rule is selected, and for a drawn level whose delta has no
    // entry in the selected rule.
    SetBotPriorities(rules.front(), BEFORE_PREVIOUS_GROUP_DELTA);
    if (ProfileInfo::IsCheater())
        return CHEATER_MATCHMAKING_GROUP;
    if (vehicleGroup == SANDBOX_VEHICLE_GROUP && ProfileInfo::Level() <= GameDataOptions::playerSandboxLevel)
        return SANDBOX_MATCHMAKING_GROUP;

    Live().currentRule = SelectMatchmakerRule();
    const MatchmakerRule& rule = *Live().currentRule;
    // Two levels above the highest group let the top vehicles reach their after-next level: with a
    // highest group of 5 the levels run from 1 to 7.
    const int levels = HighestVehicleGroup() + 2;
    std::vector<int> weights;
    // For vehicle group 3, levels 1 to 5 get the before-last, last, normal, next and after-next
    // chances, and higher levels get 0. For group 1 the two lower chances have no level to go to
    // and drop out.
    for (int level = 1; level <= levels; ++level)
        weights.push_back(CalcGroupPriority(rule, level - vehicleGroup));
    int index = 0;
    try {
        index = MiscTools::GetRandomIndex(weights);
    } catch (const std::out_of_range& e) {
        engine::Debug::LogError(
            std::string("MatchMaker.GetMatchmakingGroup: the rule's room weights cannot be "
                        "drawn from: ") +
            e.what());
        return std::nullopt;
    }
    // Weights start at level 1, so index 0 stands for level 1.
    const int level = index + 1;
    // The sign is opposite to the one used for the weights: a group 3 vehicle in a level 4 room
    // looks up -1 here, though the level was weighted with +1.
    SetBotPriorities(rule, vehicleGroup - level);
    return level;
}

int MatchMaker::GetPlaceReserve(const RoomInfo& room) {
    return IntProperty(room.CustomProperties(), Key::RESERVED_PLACES_COUNT).value_or(0);
}

int MatchMaker::TotalPlacesBusyInRoom(const RoomInfo& room) {
    // With bots enabled the configured minimum is added, whatever the room's own bot count says.
    // Four players, one reserved place and a minimum of 2 make 7 places busy.
    const int bots = GameDataOptions::isBotsEnabled ? GameDataOptions::minBotCount : 0;
    return room.PlayerCount() + GetPlaceReserve(room) + bots;
}

int MatchMaker::TotalBotsInRoom(const RoomInfo& room) {
    return IntProperty(room.CustomProperties(), Key::BOT_COUNT).value_or(0);
}

int MatchMaker::TotalBotsInThisRoom() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    if (!room) {
        engine::Debug::LogError("MatchMaker.TotalBotsInThisRoom: the room is null");
        return -1;
    }
    return IntProperty(room->CustomProperties(), Key::BOT_COUNT).value_or(0);
}

int MatchMaker::TrimmedVehicleCountInRoom(const RoomInfo& room) {
    // Here the room's published bot count is used instead of the minimum. With 10 places, 6
    // players, 1 reserved and 4 bots make 11, which is shown as 9.
    const int vehicles = room.PlayerCount() + GetPlaceReserve(room) + TotalBotsInRoom(room);
    return vehicles >= GameDataOptions::maxPlayers ? GameDataOptions::maxPlayers - 1 : vehicles;
}

std::optional<std::vector<RoomCountryInfo>> MatchMaker::CountryInfos(const RoomInfo& room) {
    return CountryInfosOf(room.CustomProperties());
}

std::optional<std::vector<RoomCountryInfo>> MatchMaker::CurrentRoomCountryInfos() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    if (!room)
        return std::nullopt;
    return CountryInfosOf(room->CustomProperties());
}

bool MatchMaker::CheckRoomCountryInfoArray(const std::vector<RoomCountryInfo>* countryInfos) {
    if (!countryInfos) {
        engine::Debug::LogError("RoomCountryInfo[] is NULL");
        return false;
    }
    // Two entries are the least that lets callers index teams 0 and 1.
    if (countryInfos->size() < 2) {
        engine::Debug::LogError("Incorrect RoomCountryInfo[] length");
        return false;
    }
    return true;
}

bool MatchMaker::EmptyTeamsPresent(const std::vector<RoomCountryInfo>* countryInfos) {
    // A missing or short list is answered as if a team were still empty.
    if (!CheckRoomCountryInfoArray(countryInfos))
        return true;
    return std::any_of(countryInfos->begin(), countryInfos->end(),
                       [](const RoomCountryInfo& info) { return info.IsShared(); });
}

bool MatchMaker::RoomIsOpenForMe(const RoomInfo& room) {
    const std::optional<int> mode = IntProperty(room.CustomProperties(), Key::GAME_MODE);
    // The room's own mode is tested, not the player's current one. A deathmatch room is open
    // without any country entries.
    if (mode == static_cast<int>(GameData::GameMode::Deathmatch))
        return true;
    const std::optional<std::vector<RoomCountryInfo>> countryInfos = CountryInfos(room);
    if (!countryInfos) {
        engine::Debug::LogError("MatchMaker.RoomIsOpenForMe: the room '" + room.Name() +
                                "' has no readable team countries");
        return false;
    }
    const bool fullTeamOpen = GameData::IsGame(titlesWithFullTeamsOpen);
    const std::string& country = ProfileInfo::CountryCode();
    return std::any_of(countryInfos->begin(), countryInfos->end(), [&](const RoomCountryInfo& info) {
        // With 10 places a team of 5 is closed in general, but still open in the titles that admit
        // full teams.
        return info.DoesForCountry(country) &&
               (info.players < MaxPlayersPerTeam() || (fullTeamOpen && info.players == MaxPlayersPerTeam()));
    });
}

bool MatchMaker::CheckRoomInfo(MapId mapId, const RoomInfo& room, int placesBusy) const {
    const StringTable& properties = room.CustomProperties();
    // A missing map or mode property fails the comparison. A platoon's room is refused for having
    // the key at all, whatever its value. The country check stands last because it logs an error
    // for unreadable entries, which rooms already ruled out should not cause.
    return IntProperty(properties, Key::MAP_ID) == static_cast<int>(mapId) && room.IsOpen() &&
           IntProperty(properties, Key::GAME_MODE) == static_cast<int>(GameData::Mode()) &&
           !properties.Contains(std::string(Key::PLATOON_ID)) && placesBusy < GameDataOptions::maxPlayers &&
           RoomIsOpenForMe(room);
}

// The returned name and playersCount are read together. A name comes with the room's trimmed
// count; no name with -1 means the search could not be made, and no name with 0 means no room
// matched, whether or not a new one was requested.
std::optional<std::string> MatchMaker::SelectNewRoom(MapId mapId, bool createIfNeeded, int& playersCount,
                                                     int group) {
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!client || !client->InLobby()) {
        playersCount = -1;
        return std::nullopt;
    }
    // The map holds pointers into the client's room list, so that list must stay unchanged until
    // the chosen name is returned. Rooms enter each level in order of places taken.
    std::map<int, std::vector<const RoomInfo*>> roomsByLevel;
    for (const auto& [room, placesBusy] : RoomsByPlacesTaken(client->RoomList())) {
        const std::optional<int> level = IntProperty(room->CustomProperties(), Key::ROOM_LEVEL);
        if (!level || !HasRoomParameters(room->CustomProperties())) {
            engine::Debug::LogError("MatchMaker.SelectNewRoom: room has invalid parameters. Skipping.");
            continue;
        }
        if (CheckRoomInfo(mapId, *room, placesBusy))
            roomsByLevel[*level].push_back(room);
    }
    // The level is drawn without regard to which levels have rooms, so suitable rooms of another
    // level are not used as a substitute.
    const std::optional<int> level = GetMatchmakingGroup(group);
    // Without a level there is no room to look for or create: the player goes back as with no room at all.
    if (!level) {
        engine::Debug::LogError("MatchMaker.SelectNewRoom: the room choice is abandoned.");
        playersCount = -1;
        return std::nullopt;
    }
    auto matched = roomsByLevel.find(*level);
    if (matched != roomsByLevel.end()) {
        // The best room cannot be null, since a level enters the map just when a room is added to
        // it.
        const RoomInfo* best =
            GetBestRoomFromMatched(matched->second, GetCorrectCountryForTeam(ProfileInfo::CountryCode()));
        playersCount = TrimmedVehicleCountInRoom(*best);
        return best->Name();
    }
    // The battle is reported when the service has taken the request. The new room's name is not
    // known at this point, so none is returned.
    if (createIfNeeded && CreateRoom(mapId, *level))
        BattleAnalytics::ReportJoinedBattle(mapId);
    playersCount = 0;
    return std::nullopt;
}

std::optional<std::string> MatchMaker::SelectExistingRoom(const std::string& selectedRoom) {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!client)
        return std::nullopt;
    for (const RoomInfo& room : client->RoomList()) {
        // This asks for less than CheckRoomInfo: the name, the mode and a free place, but not the
        // map, the platoon key or the team countries.
        if (room.Name() == selectedRoom &&
            IntProperty(room.CustomProperties(), Key::GAME_MODE) == static_cast<int>(GameData::Mode()) &&
            TotalPlacesBusyInRoom(room) < GameDataOptions::maxPlayers)
            return room.Name();
    }
    return std::nullopt;
}

bool MatchMaker::CreateRoom(MapId mapId, int selectedGroup) {
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!client)
        return false;
    return client->CreateRoom("", BattleRoomOptions(client->ServiceTime(), mapId, selectedGroup));
}

MatchMaker::TeamCounts MatchMaker::CountTeamMembers(bool notBots) {
    TeamCounts counts{};
    for (const VehicleController* vehicle : RegisteredVehicles()) {
        // The team check also guards the array index, so vehicles without a team are left out.
        if (IsValidTeam(vehicle->data->teamId) && !(notBots && vehicle->IsBot()))
            ++counts[static_cast<std::size_t>(vehicle->data->teamId)];
    }
    // Held places count even when bots are left out, because their players may come back to them.
    for (const Disconnect::PlayerDisconnectInfo& place : HeldPlacesInCurrentRoom()) {
        if (IsValidTeam(place.TeamId))
            ++counts[static_cast<std::size_t>(place.TeamId)];
    }
    return counts;
}

bool MatchMaker::KickBotFromTeam(int teamId) {
    // The limit is for the whole room, not the team: with a minimum of 4 and 4 bots present, none
    // is removed.
    if (TotalBotsInThisRoom() <= GameDataOptions::minBotCount)
        return false;
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return false;
    for (const auto& [id, vehicle] : *vehicles)
        if (VehicleController* bot = vehicle.get();
            bot && bot->IsBot() && bot->data && bot->data->teamId == teamId) {
            // The search ends right after the removal, which may change the registry being walked.
            BotDispatcher::RemoveBot(*bot, true);
            return true;
        }
    return false;
}

bool MatchMaker::HasPlaceOrRemovableBot(int teamId, const TeamCounts& counts) {
    // A bot is removed just when the team is full, so a true answer can mean that one has already
    // gone. Call this when the place will really be given. The counts passed in are not updated.
    return IsValidTeam(teamId) &&
           (counts[static_cast<std::size_t>(teamId)] < MaxPlayersPerTeam() || KickBotFromTeam(teamId));
}

int MatchMaker::GetTeamForNewPlayer(const TankData& playerData) {
    const int teamId = GetTeamIdForNewPlayer(playerData);
    // With no team found (-1) the room's country entries are left as they are.
    if (IsValidTeam(teamId))
        CreateTeamIfNeeded(GetCorrectCountryForTeam(playerData.country), teamId,
                           BattleRegistry::IsBotId(playerData.playerId));
    return teamId;
}

void MatchMaker::CreateTeamIfNeeded(const std::string& country, int teamId, bool isBot) {
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    std::optional<std::vector<RoomCountryInfo>> countryInfos = CurrentRoomCountryInfos();
    // Without a client, readable entries or an entry for this team there is nothing to update.
    if (!client || !countryInfos || countryInfos->size() <= static_cast<std::size_t>(teamId))
        return;
    RoomCountryInfo& team = (*countryInfos)[static_cast<std::size_t>(teamId)];
    // A team that already has a country keeps it, and a bot does not claim a shared team, which
    // stays free for a human player.
    if (!team.IsShared() || isBot)
        return;
    team = RoomCountryInfo(country, team.players);
    StringTable changes;
    // The entries are stored as one property, so the whole list is sent back with the other team
    // unchanged.
    changes.Set(std::string(Key::COUNTRY_INFO), CountryInfosValue(*countryInfos));
    client->SetRoomProperties(changes);
}

int MatchMaker::GetTeamIdForNewPlayer(const TankData& playerData) {
    // Passes the team id through unchanged and logs the reason, so every decision can be written
    // as one return.
    auto decided = [&](int teamId, std::string_view condition) {
        if (logger)
            logger->Verbose("{0}{1}: выдали команду {2} при условии {3}", ClassName, "GetTeamIdForNewPlayer",
                            teamId, condition);
        return teamId;
    };
    if (!GameData::IsTeamMode())
        return 0;
    // A returning player gets the held team back before sizes or countries are looked at.
    if (const std::optional<Disconnect::PlayerDisconnectInfo> place =
            DisconnectInfoForPlayer(playerData.profileId))
        return decided(place->TeamId, "got disconnect info");
    const std::optional<std::vector<RoomCountryInfo>> countryInfos = CurrentRoomCountryInfos();
    if (!countryInfos)
        return decided(0, "countryInfos == null");

    const bool isBot = BattleRegistry::IsBotId(playerData.playerId);
    // A human is weighed against humans and held places alone, a bot against everyone. With 10
    // places, a team of 3 humans and 2 bots counts as 3 for a human and so still has a place.
    TeamCounts counts = CountTeamMembers(!isBot);
    if (GameData::IsGame(Game::BeastQuarrels))
        BotDispatcher::AddReserveForTeams(counts);
    // The smaller team is preferred and a tie goes to team 0: counts of 3 and 2 give 1, 3 and 3
    // give 0.
    const int supposedTeamId = counts[1] < counts[0] ? 1 : 0;
    if (logger)
        logger->Verbose("{0}.{1}: {2}; supposedTeamId={3}; 0={4} ({5}); 1={6} ({7})", ClassName,
                        "GetTeamIdForNewPlayer", playerData.playerName, supposedTeamId, counts[0],
                        BotDispatcher::GetCountReserveForTeam(0), counts[1],
                        BotDispatcher::GetCountReserveForTeam(1));
    // Bots return before the country checks, so they need no valid entries and push no other bot
    // out.
    if (isBot)
        return decided(supposedTeamId, "бота сразу в нуждающуюся команду");
    if (!CheckRoomCountryInfoArray(&*countryInfos))
        return -1;

    const std::string& country = playerData.country;
    if (IfCountryIsSpecial(country)) {
        // Only the two teams' entries count: a longer list from a peer names no third team.
        for (int teamId = 0; teamId < 2; ++teamId) {
            // The first team that serves the country decides. If it has no place the player is
            // refused, and the other team is not tried.
            if ((*countryInfos)[static_cast<std::size_t>(teamId)].DoesForCountry(country))
                return decided(HasPlaceOrRemovableBot(teamId, counts) ? teamId : -1,
                               "для игрока из спецстраны подошла команда");
        }
        return decided(-1, "для игрока из спецстраны ни одна команда не подходит");
    }
    auto fits = [&](int teamId) {
        const RoomCountryInfo& info = (*countryInfos)[static_cast<std::size_t>(teamId)];
        // The country is tested first, so a bot is not removed from a team the player could not
        // join.
        return (info.IsShared() || info.DoesForCountry(country)) && HasPlaceOrRemovableBot(teamId, counts);
    };
    // The smaller team is tried first. A fit is returned at once, so a bot removed by the check
    // has made room in the very team that is given.
    if (fits(supposedTeamId))
        return decided(supposedTeamId, "для игрока из обычной страны");
    if (fits(1 - supposedTeamId))
        return decided(1 - supposedTeamId, "вторая команда для игрока из обычной страны");
    return decided(-1, "ни одна команда не подошла");
}

}  // namespace Matchmaking
