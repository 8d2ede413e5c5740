/*
 * Places players in a battle joined through a help call, and tells whether a listed room can be
 * joined and how full it is. Team choice falls back to the random-battle rules when there is no
 * call. Otherwise it tries a held place, then the requested team, then the side opposite the call.
 * The room queries share one lookup by name and game mode.
 */
#include "game/battle/matchmaking/HelpCallMatchMaker.h"

#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomInfo.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/base/TankData.h"
#include "game/battle/matchmaking/RoomReading.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"

namespace Matchmaking {
namespace {

using engine::rooms::RoomInfo;

// The last listed room of that name in the current game mode.
const RoomInfo* ListedRoomOfMode(const std::string& roomName) {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!client)
        return nullptr;
    // A room without a readable game mode is passed over, since an empty optional equals no
    // number.
    const RoomInfo* found = nullptr;
    for (const RoomInfo& room : client->RoomList()) {
        if (room.Name() == roomName &&
            IntProperty(room.CustomProperties(), Halvo::Constants::PhotonPropertyKey::GAME_MODE) ==
                static_cast<int>(GameData::Mode()))
            found = &room;
    }
    return found;
}

}  // namespace

int HelpCallMatchMaker::GetTeamForNewPlayer(const TankData& playerData) {
    // Without a call to answer, the card that gave this matchmaker was a plain map card, and its battle
    // places players as a random battle does.
    if (playerData.teamId == -1 || !HelpCallThatCreatedThisRoom)
        return MatchMaker::GetTeamForNewPlayer(playerData);
    if (!GameData::IsTeamMode())
        return 0;
    if (const std::optional<Disconnect::PlayerDisconnectInfo> place =
            DisconnectInfoForPlayer(playerData.profileId))
        return place->TeamId;
    // Bots are counted too, so a team filled by bots reads as full and a bot must leave before the
    // player fits.
    const TeamCounts counts = CountTeamMembers(false);
    // A bot goes to the smaller team and a tie goes to team 0: counts of 4 and 3 give 1, 3 and 3
    // give 0.
    if (BattleRegistry::IsBotId(playerData.playerId))
        return counts[1] < counts[0] ? 1 : 0;
    if (HasPlaceOrRemovableBot(playerData.teamId, counts))
        return playerData.teamId;
    // The opposite side is taken from the call's team, not the player's: a call from team 0 gives
    // 1. If that side has no place either, the answer is -1.
    const int otherSide = 1 - HelpCallThatCreatedThisRoom->TeamId;
    return HasPlaceOrRemovableBot(otherSide, counts) ? otherSide : -1;
}

bool HelpCallMatchMaker::CheckIfSuitableRoom(const std::string& roomName) {
    const RoomInfo* room = ListedRoomOfMode(roomName);
    if (!room || !RoomIsOpenForMe(*room))
        return false;
    const int placesBusy = TotalPlacesBusyInRoom(*room);
    return placesBusy > 0 && placesBusy < GameDataOptions::maxPlayers;
}

int HelpCallMatchMaker::GetPlayersCount(const std::string& selectedRoom, bool withBots) {
    const RoomInfo* room = ListedRoomOfMode(selectedRoom);
    if (!room)
        return -1;
    // The count with bots stops one short of the maximum, while the count of places taken is not
    // trimmed.
    return withBots ? TrimmedVehicleCountInRoom(*room) : TotalPlacesBusyInRoom(*room);
}

}  // namespace Matchmaking
