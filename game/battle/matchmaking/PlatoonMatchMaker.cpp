#include "game/battle/matchmaking/PlatoonMatchMaker.h"

namespace Matchmaking {

void PlatoonMatchMaker::Inject(engine::di::Container&) {}
int PlatoonMatchMaker::GetTeamForNewPlayer(const TankData&) {
    return -1;
}
std::optional<std::string> PlatoonMatchMaker::SelectExistingRoom(const std::string&) {
    return std::nullopt;
}
std::optional<std::string> PlatoonMatchMaker::SelectNewRoom(MapId, bool, int& playersCount, int) {
    playersCount = -1;
    return std::nullopt;
}
bool PlatoonMatchMaker::CreateRoom(MapId, int, const HV::Platoons::Models::Platoon&) {
    return false;
}
bool PlatoonMatchMaker::CheckRoomInfo(const engine::rooms::RoomInfo&) const {
    return false;
}
bool PlatoonMatchMaker::RoomIsOpenForMe(const engine::rooms::RoomInfo&) const {
    return false;
}

}  // namespace Matchmaking
