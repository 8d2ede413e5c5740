#pragma once

#include <optional>
#include <string>

#include "game/battle/matchmaking/MatchMaker.h"
#include "game/chat/HelpCall.h"

namespace Matchmaking {

// The matchmaker of a battle joined to answer another player's call for help: the player goes to the team the
// call asks for, else to the other side.
class HelpCallMatchMaker : public MatchMaker {
public:
    int GetTeamForNewPlayer(const TankData& playerData) override;

    // The room is listed, of the current game mode, open for me, and neither empty nor full.
    static bool CheckIfSuitableRoom(const std::string& roomName);
    // The listed room's vehicles (`withBots`) or places taken; -1 when it is not listed.
    static int GetPlayersCount(const std::string& selectedRoom, bool withBots);

    // Set by the help-call map card.
    std::optional<HV::HelpCall::HelpCall> HelpCallThatCreatedThisRoom;
};

}  // namespace Matchmaking
