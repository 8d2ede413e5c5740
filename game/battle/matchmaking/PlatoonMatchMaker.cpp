/*
 * Finds, creates and fills battle rooms that belong to a platoon. SelectNewRoom walks the lobby's
 * rooms from the least busy one, passes them through CheckRoomInfo and RoomIsOpenForMe, and turns
 * to CreateRoom when nothing fits and creation is allowed. PlatoonThatCreatedThisRoom ties these
 * steps together: it has to be set before a search, as without it no room passes and none is
 * created. Once players are in the room, GetTeamForNewPlayer uses the same platoon to keep its
 * members on one team. The controller and the logger may both be absent, and the code checks for
 * that before using them.
 */
#include "game/battle/matchmaking/PlatoonMatchMaker.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomInfo.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/base/TankData.h"
#include "game/battle/matchmaking/MatchMaker.h"
#include "game/battle/matchmaking/RoomReading.h"
#include "game/chat/PlatoonsController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/ILogger.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"

namespace Matchmaking {
namespace {

namespace Key = Halvo::Constants::PhotonPropertyKey;
using engine::rooms::RoomInfo;
using engine::rooms::StringTable;
using engine::rooms::Value;

constexpr const char* ClassName = "PlatoonMatchMaker";

// The platoon ids of a player's "pl" property, a JSON list of ints; empty when it has none. The master's own
// property reaches its room copy only with the server's echo, after its own team request: its ids are its
// own platoons.
std::vector<int> PlayerPlatoons(int actorNumber, const HV::Platoons::PlatoonsController* platoonsController) {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (client && client->InRoom() && client->LocalActorNumber() == actorNumber && platoonsController)
        return platoonsController->MyPlatoonIdList();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    const engine::rooms::Player* player = room ? room->GetPlayer(actorNumber) : nullptr;
    const Value* list = player ? player->CustomProperties().Find(std::string(Key::PLATOON_ID)) : nullptr;
    // A missing, non-text or unreadable property ends as an empty list, so the caller treats that
    // player as being outside the platoon.
    if (!list || !list->IsString())
        return {};
    return HV::Platoons::PlatoonsController::DeserializePlatoonIds(list->AsString()).value_or(std::vector<int>{});
}

// Gives text such as "{lv=3, cntr=array of 2}". A value of a type not handled here leaves just
// "key=".
std::string PropertiesText(const StringTable& properties) {
    std::string text = "{";
    for (const auto& [key, value] : properties) {
        // Longer than the opening brace means that a property has already been written, so a comma
        // is due.
        if (text.size() > 1)
            text += ", ";
        text += key + "=";
        if (value.IsInt())
            text += std::to_string(value.AsInt());
        else if (value.IsDouble())
            text += std::to_string(value.AsDouble());
        else if (value.IsBool())
            text += value.AsBool() ? "True" : "False";
        else if (value.IsString())
            text += value.AsString();
        else if (const engine::rooms::Array* array = value.Get<engine::rooms::Array>())
            text += "array of " + std::to_string(array->size());
    }
    return text + "}";
}

}  // namespace

void PlatoonMatchMaker::Inject(engine::di::Container& container) {
    platoonsController = container.TryResolve<HV::Platoons::PlatoonsController>();
    logger = container.TryResolve<HV::ILogger>("battle");
}

// Members and outsiders are measured against different teams. A member needs the platoon's count
// below the team size; an outsider needs the remaining players below it. With teams of five, 6
// players of whom 1 is a member leave 5 others, so an outsider is refused while a member may
// enter. A missing member count reads as 0. Bots and held places are not considered here.
bool PlatoonMatchMaker::RoomIsOpenForMe(const RoomInfo& room) const {
    if (logger)
        logger->Verbose(std::string("PlatoonMatchMaker.RoomIsOpenForMe roomInfo: ") + room.ToString());
    const StringTable& properties = room.CustomProperties();
    const int platoonMembers = IntProperty(properties, Key::PLATOON_MEMBERS_COUNT).value_or(0);
    const std::optional<int> roomPlatoon = IntProperty(properties, Key::PLATOON_ID);
    const std::vector<HV::Platoons::Models::Platoon>* myPlatoons =
        platoonsController ? platoonsController->MyPlatoons() : nullptr;
    // Stays false without a controller, without a platoon list or when the room has no platoon id;
    // the room is then judged as by an outsider.
    const bool mine =
        roomPlatoon && myPlatoons &&
        std::any_of(myPlatoons->begin(), myPlatoons->end(),
                    [&](const HV::Platoons::Models::Platoon& platoon) { return platoon.ID == *roomPlatoon; });
    auto verdict = [&](bool open, std::string_view text) {
        if (logger)
            logger->Verbose(std::string("PlatoonMatchMaker.RoomIsOpenForMe: ") + std::string(text));
        return open;
    };
    if (mine) {
        if (platoonMembers < MatchMaker::MaxPlayersPerTeam())
            return verdict(true, "есть место в команде моего взвода");
        return verdict(false, "пропускаем комнату, команда моего взвода полна");
    }
    if (room.PlayerCount() - platoonMembers < MatchMaker::MaxPlayersPerTeam())
        return verdict(true, "взводная комната доступна для игрока не её взвода");
    return verdict(false, "в комнате нет места");
}

// The platoon is tested first because a later condition reads its ID. A missing mode or platoon
// property compares unequal to any number, so such a room is refused. Map and level are not
// compared: SelectNewRoom checks the map itself, and a room's level does not matter to its
// platoon.
bool PlatoonMatchMaker::CheckRoomInfo(const RoomInfo& room) const {
    const StringTable& properties = room.CustomProperties();
    return PlatoonThatCreatedThisRoom && room.IsOpen() &&
           IntProperty(properties, Key::GAME_MODE) == static_cast<int>(GameData::Mode()) &&
           IntProperty(properties, Key::PLATOON_ID) == PlatoonThatCreatedThisRoom->ID &&
           RoomIsOpenForMe(room);
}

// Runs the full check again on the room of that name, since it may have closed or filled up after
// it was chosen. It does not ask for the lobby or compare the map.
std::optional<std::string> PlatoonMatchMaker::SelectExistingRoom(const std::string& selectedRoom) {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!client)
        return std::nullopt;
    for (const RoomInfo& room : client->RoomList()) {
        if (room.Name() == selectedRoom && CheckRoomInfo(room))
            return room.Name();
    }
    return std::nullopt;
}

// An empty result has three meanings that playersCount only partly separates: -1 means outside the
// lobby, and 0 means nothing was found, whether or not a room is being created. With a room it is
// the trimmed number of vehicles. The last parameter is ignored, because a new room takes the
// platoon's own level.
std::optional<std::string> PlatoonMatchMaker::SelectNewRoom(MapId mapId, bool createIfNeeded,
                                                            int& playersCount, int) {
    playersCount = 0;
    if (logger)
        logger->Verbose("{0}.{1} mapId: {2}, Platoon: {3}", ClassName, "SelectNewRoom",
                        engine::EnumName(mapId),
                        PlatoonThatCreatedThisRoom ? std::to_string(PlatoonThatCreatedThisRoom->ID) : "null");
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!client || !client->InLobby()) {
        engine::Debug::LogError("SelectNewRoom: not inside lobby, returning");
        playersCount = -1;
        return std::nullopt;
    }
    // These pointers lead into the client's room list, so that list must not change until the loop
    // below is finished.
    std::vector<const RoomInfo*> rooms;
    for (const RoomInfo& room : client->RoomList())
        rooms.push_back(&room);
    // A stable sort keeps rooms with equally many places taken in the order of the list, which
    // makes the choice repeatable.
    std::stable_sort(rooms.begin(), rooms.end(), [](const RoomInfo* a, const RoomInfo* b) {
        return MatchMaker::TotalPlacesBusyInRoom(*a) < MatchMaker::TotalPlacesBusyInRoom(*b);
    });
    for (const RoomInfo* room : rooms) {
        // Comes before the map and platoon checks, so a malformed room is reported in the log and
        // not silently passed over as a mismatch.
        if (!HasRoomParameters(room->CustomProperties())) {
            engine::Debug::LogError("SelectNewRoom: room has invalid parameters. Skipping.\n" +
                                    room->ToString());
            continue;
        }
        if (IntProperty(room->CustomProperties(), Key::MAP_ID) != static_cast<int>(mapId))
            continue;
        const bool passed = CheckRoomInfo(*room);
        if (logger)
            logger->Verbose(std::string("PlatoonMatchMaker.SelectNewRoom CheckRoomInfo ") +
                            (passed ? "PASSED" : "FAILED") + " for room: " + room->ToString());
        if (passed) {
            playersCount = MatchMaker::TrimmedVehicleCountInRoom(*room);
            return room->Name();
        }
    }
    // Creation is just requested here and its outcome is not passed on; the caller sees it when
    // the client enters the room.
    if (createIfNeeded) {
        if (PlatoonThatCreatedThisRoom)
            CreateRoom(mapId, PlatoonThatCreatedThisRoom->RoomLevel, *PlatoonThatCreatedThisRoom);
        else
            engine::Debug::LogError("PlatoonMatchMaker.SelectNewRoom: no platoon to create a room for");
    }
    return std::nullopt;
}

// Extends the usual battle room options with the platoon's id and a member count that starts at 0.
// Returns false without a client, otherwise what the client answers to the request.
bool PlatoonMatchMaker::CreateRoom(MapId mapId, int selectedGroup,
                                   const HV::Platoons::Models::Platoon& platoon) {
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!client)
        return false;
    engine::rooms::RoomOptions options = BattleRoomOptions(client->ServiceTime(), mapId, selectedGroup);
    options.CustomRoomProperties.Set(std::string(Key::PLATOON_ID), Value(std::int32_t{platoon.ID}));
    options.CustomRoomProperties.Set(std::string(Key::PLATOON_MEMBERS_COUNT), Value(std::int32_t{0}));
    // Both keys must also be listed for the lobby. The search reads them from the room list, so
    // without them the platoon's other members would not recognise the room.
    options.CustomRoomPropertiesForLobby.emplace_back(Key::PLATOON_ID);
    options.CustomRoomPropertiesForLobby.emplace_back(Key::PLATOON_MEMBERS_COUNT);
    if (logger)
        logger->Verbose(std::string("PlatoonMatchMaker.CreateRoom: ") +
                        PropertiesText(options.CustomRoomProperties));
    return client->CreateRoom("", options);
}

// A returning player gets the team of the place held for them, before any counting. Others are
// placed by kind: bots by team size, players by platoon. The result is -1 when the player's team
// is full and no bot can make way.
int PlatoonMatchMaker::GetTeamForNewPlayer(const TankData& playerData) {
    if (const std::optional<Disconnect::PlayerDisconnectInfo> place =
            DisconnectInfoForPlayer(playerData.profileId))
        return place->TeamId;
    const MatchMaker::TeamCounts counts = MatchMaker::CountTeamMembers(false);
    if (BattleRegistry::IsBotId(playerData.playerId)) {
        // Bots join the smaller team, and a tie goes to team 0: counts of 3 and 2 give team 1,
        // counts of 2 and 2 give team 0.
        const int teamId = counts[1] < counts[0] ? 1 : 0;
        if (logger)
            logger->Verbose("PlatoonMatchMaker.GetTeamForNewPlayer: setting bot team to: " +
                            std::to_string(teamId));
        return teamId;
    }
    if (logger)
        logger->Verbose(
            std::string("PlatoonMatchMaker.GetTeamForNewPlayer: Injected platoonThatCreatedThisRoom: ") +
            (PlatoonThatCreatedThisRoom ? std::to_string(PlatoonThatCreatedThisRoom->ID) : "null"));
    const std::vector<int> platoons = PlayerPlatoons(playerData.playerId, platoonsController);
    if (logger)
        logger->Verbose("{0}.{1}: player {2} platoons: {3}", ClassName, "GetTeamForNewPlayer",
                        playerData.playerName,
                        HV::Platoons::PlatoonsController::SerializePlatoonIds(&platoons).value_or("[]"));
    const bool inRoomPlatoon =
        PlatoonThatCreatedThisRoom &&
        std::find(platoons.begin(), platoons.end(), PlatoonThatCreatedThisRoom->ID) != platoons.end();
    // Teams are numbered 0 and 1, so subtracting from 1 gives the opposing team. Players from
    // outside the platoon go there.
    const int teamId = inRoomPlatoon ? MY_PLATOON_TEAM : 1 - MY_PLATOON_TEAM;
    if (logger) {
        if (inRoomPlatoon)
            logger->Verbose("{0}.{1}: This is player's PLATOON room. Trying to set team = {2}", ClassName,
                            "GetTeamForNewPlayer", teamId);
        else
            logger->Verbose("{0}.{1}: This is NOT player's PLATOON room. Trying to set team = {2}", ClassName,
                            "GetTeamForNewPlayer", teamId);
    }
    // The order matters: KickBotFromTeam acts on the room, so it may run only once the team is
    // known to be full. A player is not moved to the other team even if that one has places, as
    // this would mix the platoon with its opponents.
    if (counts[static_cast<std::size_t>(teamId)] < MatchMaker::MaxPlayersPerTeam() ||
        MatchMaker::KickBotFromTeam(teamId))
        return teamId;
    if (logger)
        logger->Log("{0}.{1}: no room for player {2}, profileId: {3}", ClassName, "GetTeamForNewPlayer",
                    playerData.playerName, playerData.profileId);
    return -1;
}

}  // namespace Matchmaking
