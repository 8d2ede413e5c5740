#include "game/battle/matchmaking/MatchMaker.h"

#include "engine/base/ClientState.h"

namespace Matchmaking {

struct MatchMaker::State {
    std::vector<MatchmakerRule> matchmakerRules;
    std::optional<MatchmakerRule> currentRule;
    std::set<std::string> specialCountries;
};

namespace {
MatchMaker::State& Live() {
    return engine::LiveState<MatchMaker::State>::live;
}
const bool stateRegistered = engine::RegisterClientState<MatchMaker::State>();
}  // namespace

void MatchMaker::Inject(engine::di::Container&) {}
int MatchMaker::GetTeamForNewPlayer(const TankData&) {
    return 0;
}
std::optional<std::string> MatchMaker::SelectExistingRoom(const std::string&) {
    return std::nullopt;
}
std::optional<std::string> MatchMaker::SelectNewRoom(MapId, bool, int& playersCount, int) {
    playersCount = -1;
    return std::nullopt;
}
void MatchMaker::SetMatchmakerRules(const core::JsonNode*) {}
const std::vector<MatchmakerRule>& MatchMaker::MatchmakerRules() {
    return Live().matchmakerRules;
}
const std::optional<MatchmakerRule>& MatchMaker::CurrentRule() {
    return Live().currentRule;
}
void MatchMaker::SetSpecialCountries(const std::set<std::string>*) {}
const std::set<std::string>& MatchMaker::SpecialCountries() {
    return Live().specialCountries;
}
bool MatchMaker::CreateRoom(MapId, int) {
    return false;
}
MatchMaker::TeamCounts MatchMaker::CountTeamMembers(bool) {
    return {};
}
bool MatchMaker::KickBotFromTeam(int) {
    return false;
}
int MatchMaker::MaxPlayersPerTeam() {
    return 0;
}
int MatchMaker::GetPlaceReserve(const engine::rooms::RoomInfo&) {
    return 0;
}
int MatchMaker::TotalPlacesBusyInRoom(const engine::rooms::RoomInfo&) {
    return 0;
}
int MatchMaker::TrimmedVehicleCountInRoom(const engine::rooms::RoomInfo&) {
    return 0;
}
bool MatchMaker::RoomIsOpenForMe(const engine::rooms::RoomInfo&) {
    return false;
}
int MatchMaker::TotalBotsInRoom(const engine::rooms::RoomInfo&) {
    return 0;
}
int MatchMaker::TotalBotsInThisRoom() {
    return -1;
}
std::optional<std::vector<RoomCountryInfo>> MatchMaker::CountryInfos(const engine::rooms::RoomInfo&) {
    return std::nullopt;
}
std::optional<std::vector<RoomCountryInfo>> MatchMaker::CurrentRoomCountryInfos() {
    return std::nullopt;
}
bool MatchMaker::CheckRoomCountryInfoArray(const std::vector<RoomCountryInfo>*) {
    return false;
}
bool MatchMaker::EmptyTeamsPresent(const std::vector<RoomCountryInfo>*) {
    return true;
}
std::string MatchMaker::GetCorrectCountryForTeam(const std::string&) {
    return {};
}
bool MatchMaker::IfCountryIsSpecial(const std::string&) {
    return false;
}
std::optional<int> MatchMaker::GetMatchmakingGroup(int) {
    return std::nullopt;
}
int MatchMaker::GetTeamIdForNewPlayer(const TankData&) {
    return 0;
}
bool MatchMaker::CheckRoomInfo(MapId, const engine::rooms::RoomInfo&, int) const {
    return false;
}
void MatchMaker::CreateTeamIfNeeded(const std::string&, int, bool) {}
bool MatchMaker::HasPlaceOrRemovableBot(int, const TeamCounts&) {
    return false;
}

}  // namespace Matchmaking
