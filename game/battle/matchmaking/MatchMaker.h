#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "game/battle/matchmaking/RoomCountryInfo.h"
#include "game/battle/base/fwd.h"
#include "game/battle/base/IMatchMaker.h"
#include "game/battle/matchmaking/MatchmakerRule.h"
#include "game/core/debug/fwd.h"
#include "game/core/json/fwd.h"

namespace engine::rooms {
class RoomInfo;
}

namespace Matchmaking {

// The matchmaker of random battles. The rules and the special countries come with the server options and are
// shared by every instance; an instance keeps the room its map card found in the hangar.
class MatchMaker : public IMatchMaker, public engine::di::Injectable {
public:
    struct State;

    static constexpr const char* ClassName = "MatchMaker";
    static constexpr int SANDBOX_MATCHMAKING_GROUP = 100;
    static constexpr int CHEATER_MATCHMAKING_GROUP = 999;
    static constexpr int SANDBOX_VEHICLE_GROUP = 1;
    static constexpr int BEFORE_PREVIOUS_GROUP_DELTA = -2;
    static constexpr int PREVIOUS_GROUP_DELTA = -1;
    static constexpr int CURRENT_GROUP_DELTA = 0;
    static constexpr int NEXT_GROUP_DELTA = 1;
    static constexpr int AFTER_NEXT_GROUP_DELTA = 2;
    static constexpr const char* REGULAR_TEAM_COUNTRY_SYMBOL = "**";

    // Team id to its member count.
    using TeamCounts = std::array<int, 2>;

    void Inject(engine::di::Container& container) override;

    const std::optional<std::string>& PreviousRoom() const override { return previousRoom; }
    void SetPreviousRoom(std::optional<std::string> room) override { previousRoom = std::move(room); }
    int GetTeamForNewPlayer(const TankData& playerData) override;
    std::optional<std::string> SelectExistingRoom(const std::string& selectedRoom) override;
    std::optional<std::string> SelectNewRoom(MapId mapId, bool createIfNeeded, int& playersCount,
                                             int group) override;

    // The options' rule list, in order; none keeps the rules as they are, with an error.
    static void SetMatchmakerRules(const core::JsonNode* rules);
    static const std::vector<MatchmakerRule>& MatchmakerRules();
    // The rule the last level draw used; none before.
    static const std::optional<MatchmakerRule>& CurrentRule();
    // Lower-case codes; none is ignored.
    static void SetSpecialCountries(const std::set<std::string>* countries);
    static const std::set<std::string>& SpecialCountries();

    // Asks the service for a closed, visible room with a name of its choice and the battle's initial
    // properties; whether the service took the request.
    static bool CreateRoom(MapId mapId, int selectedGroup);
    // Registered vehicles of team 0 and 1 (bots too unless `notBots`), and the places held for players who
    // lost their link.
    static TeamCounts CountTeamMembers(bool notBots);
    // Removes a bot of the team while the room has more bots than the options' minimum; whether one went.
    static bool KickBotFromTeam(int teamId);

    static int MaxPlayersPerTeam();
    static int GetPlaceReserve(const engine::rooms::RoomInfo& room);
    static int TotalPlacesBusyInRoom(const engine::rooms::RoomInfo& room);
    // Never the full count: a full room reads as one place short of full.
    static int TrimmedVehicleCountInRoom(const engine::rooms::RoomInfo& room);
    static bool RoomIsOpenForMe(const engine::rooms::RoomInfo& room);
    static int TotalBotsInRoom(const engine::rooms::RoomInfo& room);
    // -1 outside a room.
    static int TotalBotsInThisRoom();
    static bool IsValidTeam(int teamId) { return teamId == 0 || teamId == 1; }
    // The "cntr" entries; none when absent or unreadable.
    static std::optional<std::vector<RoomCountryInfo>> CountryInfos(const engine::rooms::RoomInfo& room);
    static std::optional<std::vector<RoomCountryInfo>> CurrentRoomCountryInfos();
    static bool CheckRoomCountryInfoArray(const std::vector<RoomCountryInfo>* countryInfos);
    static bool EmptyTeamsPresent(const std::vector<RoomCountryInfo>* countryInfos);
    // The country a team is formed for when a player of `countryCode` joins it.
    static std::string GetCorrectCountryForTeam(const std::string& countryCode);
    static bool IfCountryIsSpecial(const std::string& countryCode);
    // Draws the room level for a vehicle of `vehicleGroup`; none, with an error, when no rule is loaded.
    static std::optional<int> GetMatchmakingGroup(int vehicleGroup);

protected:
    virtual int GetTeamIdForNewPlayer(const TankData& playerData);

    // The room is of the map and mode, open, no platoon's, not full and open for me.
    bool CheckRoomInfo(MapId mapId, const engine::rooms::RoomInfo& room, int placesBusy) const;
    // In team mode, makes a shared team the player's country's team.
    static void CreateTeamIfNeeded(const std::string& country, int teamId, bool isBot);
    static bool HasPlaceOrRemovableBot(int teamId, const TeamCounts& counts);

    std::optional<std::string> previousRoom;
    const HV::ILogger* logger = nullptr;
};

}  // namespace Matchmaking
