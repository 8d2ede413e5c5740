#include <algorithm>
#include <utility>

#include "engine/rooms/ServerCore.h"

namespace engine::rooms {
namespace {

std::size_t SizeOf(const EncodedProperty& property) {
    return property.key.size() + property.value->size();
}

bool Listed(const std::vector<std::string>& listedKeys, const std::string& key) {
    return std::find(listedKeys.begin(), listedKeys.end(), key) != listedKeys.end();
}

}  // namespace

ServerCore::ServerRoom ServerCore::NewRoom(std::string name, const RoomSettings& settings) {
    ServerRoom room;
    room.name = std::move(name);
    room.maxPlayers = std::clamp(settings.maxPlayers, 0, static_cast<int>(Wire::MaxActors));
    room.isVisible = settings.isVisible;
    room.isOpen = settings.isOpen;
    room.emptyRoomTtl = std::clamp(settings.emptyRoomTtl, 0, Wire::MaxEmptyRoomTtl);
    room.deleteNullProperties = settings.deleteNullProperties;
    for (const std::string& key : settings.lobbyKeys) {
        if (room.lobbyKeys.size() < Wire::MaxPropertyKeys && key.size() <= Wire::MaxName &&
            !Listed(room.lobbyKeys, key))
            room.lobbyKeys.push_back(key);
    }
    for (const EncodedProperty& property : settings.properties)
        ApplyWithin(room.properties, {property}, room.deleteNullProperties, Wire::MaxRoomPropertyBytes,
                    room.lobbyKeys);
    return room;
}

bool ServerCore::ApplyWithin(EncodedProperties& table, const EncodedProperties& changes, bool deleteNull,
                             std::size_t maxBytes, const std::vector<std::string>& listedKeys) {
    EncodedProperties next = table;
    for (const EncodedProperty& change : changes) {
        if (change.value == nullptr || change.value->empty() || change.key.size() > Wire::MaxName)
            return false;
        auto it = std::find_if(next.begin(), next.end(),
                               [&](const EncodedProperty& property) { return property.key == change.key; });
        if (deleteNull && IsEncodedNull(change)) {
            if (it != next.end())
                next.erase(it);
        } else if (it != next.end()) {
            it->value = change.value;
        } else {
            next.push_back(change);
        }
    }
    std::size_t bytes = 0;
    std::size_t listedBytes = 0;
    for (const EncodedProperty& property : next) {
        bytes += SizeOf(property);
        if (Listed(listedKeys, property.key))
            listedBytes += SizeOf(property);
    }
    if (next.size() > Wire::MaxPropertyKeys || bytes > maxBytes || listedBytes > Wire::MaxListedPropertyBytes)
        return false;
    table = std::move(next);
    return true;
}

std::pair<ServerCore::ServerRoom*, ServerCore::Member*> ServerCore::Membership(int connection) {
    auto found = connections_.find(connection);
    if (found == connections_.end())
        return {nullptr, nullptr};
    ServerRoom* room = RoomOf(found->second);
    if (room == nullptr)
        return {nullptr, nullptr};
    return {room, MemberOf(*room, connection)};
}

void ServerCore::SendAll(const ServerRoom& room, const Message& message) {
    for (const Member& member : room.members)
        Send(member, message);
}

std::string ServerCore::FreeRoomName(const std::string& appId, const std::string& appVersion) {
    std::string name;
    do {
        name = "room-" + std::to_string(nextRoomName_++);
    } while (rooms_.contains({appId, appVersion, name}));
    return name;
}

RoomListMessage ServerCore::RoomList(const std::string& appId, const std::string& appVersion) const {
    RoomListMessage list;
    for (auto it = rooms_.lower_bound({appId, appVersion, std::string()});
         it != rooms_.end() && std::get<0>(it->first) == appId && std::get<1>(it->first) == appVersion &&
         list.rooms.size() < Wire::MaxListedRooms;
         ++it) {
        const ServerRoom& room = it->second;
        if (!room.isVisible)
            continue;
        ListedRoom listed{room.name, static_cast<int>(room.members.size()), room.maxPlayers, room.isOpen, {}};
        for (const EncodedProperty& property : room.properties) {
            if (Listed(room.lobbyKeys, property.key))
                listed.properties.push_back(property);
        }
        list.rooms.push_back(std::move(listed));
    }
    return list;
}

void ServerCore::PublishRoomList(const RoomKey& key) {
    const auto& [appId, appVersion, name] = key;
    std::optional<RoomListMessage> list;
    for (auto& [id, connection] : connections_) {
        if (!connection.inLobby || connection.appId != appId || connection.appVersion != appVersion)
            continue;
        if (!list)
            list = RoomList(appId, appVersion);
        connection.inbox->Push(*list);
    }
}

void ServerCore::JoinLobby(int connection) {
    Update();
    auto found = connections_.find(connection);
    if (found == connections_.end() || found->second.room)
        return;
    Connection& joiner = found->second;
    joiner.inLobby = true;
    joiner.inbox->Push(LobbyJoinedMessage{});
    joiner.inbox->Push(RoomList(joiner.appId, joiner.appVersion));
}

void ServerCore::LeaveLobby(int connection) {
    auto found = connections_.find(connection);
    if (found != connections_.end())
        found->second.inLobby = false;
}

void ServerCore::SetRoomProperties(int connection, const EncodedProperties& changes) {
    auto [room, member] = Membership(connection);
    if (room == nullptr || changes.empty())
        return;
    if (!ApplyWithin(room->properties, changes, room->deleteNullProperties, Wire::MaxRoomPropertyBytes,
                     room->lobbyKeys))
        return;
    SendAll(*room, RoomPropertiesMessage{changes});
    const std::vector<std::string>& lobbyKeys = room->lobbyKeys;
    bool listedChange = std::any_of(changes.begin(), changes.end(), [&](const EncodedProperty& change) {
        return Listed(lobbyKeys, change.key);
    });
    if (room->isVisible && listedChange)
        PublishRoomList(*connections_.at(connection).room);
}

void ServerCore::SetRoomFlag(int connection, RoomFlag flag, bool value) {
    auto [room, member] = Membership(connection);
    if (room == nullptr)
        return;
    bool& target = flag == RoomFlag::Open ? room->isOpen : room->isVisible;
    if (target == value)
        return;
    target = value;
    SendAll(*room, RoomFlagsMessage{room->isOpen, room->isVisible});
    if (room->isVisible || flag == RoomFlag::Visible)
        PublishRoomList(*connections_.at(connection).room);
}

void ServerCore::SetPlayerProperties(int connection, const EncodedProperties& changes) {
    auto [room, member] = Membership(connection);
    if (room == nullptr || changes.empty())
        return;
    if (!ApplyWithin(member->properties, changes, true, Wire::MaxPlayerPropertyBytes, {}))
        return;
    SendAll(*room, PlayerPropertiesMessage{member->actor, changes});
}

void ServerCore::SetMasterClient(int connection, int actor) {
    auto [room, member] = Membership(connection);
    if (room == nullptr || room->masterActor != member->actor || actor == member->actor)
        return;
    bool present = std::any_of(room->members.begin(), room->members.end(),
                               [actor](const Member& other) { return other.actor == actor; });
    if (!present)
        return;
    room->masterActor = actor;
    SendAll(*room, MasterSwitchedMessage{actor});
}

void ServerCore::Time(int connection, std::int64_t clientMs) {
    auto found = connections_.find(connection);
    if (found != connections_.end())
        found->second.inbox->Push(TimeMessage{{clientMs, Now(), clientMs}});
}

void ServerCore::Update() {
    std::int64_t now = Now();
    for (auto it = emptyRooms_.begin(); it != emptyRooms_.end();) {
        RoomKey key = *it;
        const ServerRoom& room = rooms_.at(key);
        if (now - room.emptySince < room.emptyRoomTtl) {
            ++it;
            continue;
        }
        bool listed = room.isVisible;
        rooms_.erase(key);
        it = emptyRooms_.erase(it);
        if (listed)
            PublishRoomList(key);
    }
}

}  // namespace engine::rooms
