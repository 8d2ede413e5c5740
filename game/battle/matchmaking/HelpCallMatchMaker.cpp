#include "game/battle/matchmaking/HelpCallMatchMaker.h"

namespace Matchmaking {

int HelpCallMatchMaker::GetTeamForNewPlayer(const TankData& playerData) {
    return MatchMaker::GetTeamForNewPlayer(playerData);
}
bool HelpCallMatchMaker::CheckIfSuitableRoom(const std::string&) {
    return false;
}
int HelpCallMatchMaker::GetPlayersCount(const std::string&, bool) {
    return -1;
}

}  // namespace Matchmaking
