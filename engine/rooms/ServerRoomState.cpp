/*
 * Builds rooms, changes their state at their members' requests, ends those left empty too long and
 * keeps the lobbies' room lists current. A change of properties is tried on a copy, charged to its
 * sender by Spend, and then stored and sent to the members. A change the lobby can see gives that
 * lobby a new number in listVersions_ and a place in changedLists_; the list goes out later, from
 * PublishRoomLists or, for one connection, RefreshRoomList. Both compare the number with the
 * connection's listVersion to skip whoever is up to date.
 */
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

std::size_t SizeOf(const EncodedProperties& properties) {
    std::size_t bytes = 0;
    for (const EncodedProperty& property : properties)
        bytes += SizeOf(property);
    return bytes;
}

std::size_t SizeOf(const RoomListMessage& list) {
    std::size_t bytes = 0;
    for (const ListedRoom& room : list.rooms)
        bytes += room.name.size() + SizeOf(room.properties);
    return bytes;
}

std::string RoomBounds() {
    return "the room's properties would pass their bounds (" + std::to_string(Wire::MaxPropertyKeys) +
           " keys, " + std::to_string(Wire::MaxRoomPropertyBytes) + " bytes, " +
           std::to_string(Wire::MaxListedPropertyBytes) + " of them listed in the lobby)";
}

std::string PlayerBounds() {
    return "the player's properties would pass their bounds (" + std::to_string(Wire::MaxPropertyKeys) +
           " keys, " + std::to_string(Wire::MaxPlayerPropertyBytes) + " bytes)";
}

}  // namespace

// Settings out of range are trimmed, not refused: a maxPlayers of -1 becomes 0 and an over-long
// lobby key is dropped. The room is not yet in rooms_, nor counted for its creator.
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
    // One property at a time, after the lobby keys that ApplyWithin measures by, so that one that
    // breaks a bound is left out alone; applied together, it would take the others with it.
    for (const EncodedProperty& property : settings.properties)
        ApplyWithin(room.properties, {property}, room.deleteNullProperties, Wire::MaxRoomPropertyBytes,
                    room.lobbyKeys);
    return room;
}

// All or nothing: on false the table is as before. The end result is what gets measured, so a
// table with the most keys can take a new one when the same changes delete an old one.
bool ServerCore::ApplyWithin(EncodedProperties& table, const EncodedProperties& changes, bool deleteNull,
                             std::size_t maxBytes, const std::vector<std::string>& listedKeys) {
    EncodedProperties next = table;
    for (const EncodedProperty& change : changes) {
        // A missing value is caught here, before SizeOf reads through its pointer.
        if (change.value == nullptr || change.value->empty() || change.key.size() > Wire::MaxName)
            return false;
        auto it = std::find_if(next.begin(), next.end(),
                               [&](const EncodedProperty& property) { return property.key == change.key; });
        // With deleteNull, a null for an absent key does nothing; without it, a null is stored
        // like any other value and counts towards the bounds.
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

// Gives two nulls for an unknown connection or one in no room. Callers test the room alone and
// then use the member, so a connection's room must have it among its members.
std::pair<ServerCore::ServerRoom*, ServerCore::Member*> ServerCore::Membership(int connection) {
    auto found = connections_.find(connection);
    if (found == connections_.end())
        return {nullptr, nullptr};
    ServerRoom* room = RoomOf(found->second);
    if (room == nullptr)
        return {nullptr, nullptr};
    return {room, MemberOf(*room, connection)};
}

// The sender gets the message too. at() throws for a member without a connection, so a connection
// must not be erased while a room still lists it.
void ServerCore::SendAll(const ServerRoom& room, Message message) {
    auto shared = std::make_shared<const Message>(std::move(message));
    for (const Member& member : room.members)
        connections_.at(member.connection).inbox->Push(shared);
}

void ServerCore::Refuse(const Connection& connection, std::string request, std::string reason) {
    connection.inbox->Push(RefusedMessage{std::move(request), std::move(reason)});
}

// A budget that refills with time. Now() counts milliseconds, so at the default 524288 bytes a
// second, 100 ms earn 52428.8 bytes, up to the burst of 2097152. A refused request keeps what was
// earned and takes nothing.
bool ServerCore::Spend(Connection& connection, std::size_t bytes) {
    std::int64_t now = Now();
    double earned = static_cast<double>(std::max<std::int64_t>(now - connection.fanOutAt, 0)) *
                    static_cast<double>(limits_.fanOutBytesPerSecond) / 1000.0;
    connection.fanOutBytes =
        std::min(static_cast<double>(limits_.fanOutBurstBytes), connection.fanOutBytes + earned);
    connection.fanOutAt = now;
    if (static_cast<double>(bytes) > connection.fanOutBytes)
        return false;
    connection.fanOutBytes -= static_cast<double>(bytes);
    return true;
}

std::string ServerCore::FanOutBound() const {
    return "it would pass the bytes one sender may have passed on to others (" +
           std::to_string(limits_.fanOutBurstBytes) + " at once, " +
           std::to_string(limits_.fanOutBytesPerSecond) + " a second)";
}

void ServerCore::EraseRoom(const RoomKey& key) {
    auto found = rooms_.find(key);
    if (found == rooms_.end())
        return;
    auto creator = connections_.find(found->second.creator);
    if (creator != connections_.end() && creator->second.roomsMade > 0)
        --creator->second.roomsMade;
    // Done before the room goes, as the entry is found by the emptyUntil stored in the room.
    emptyRooms_.erase({found->second.emptyUntil, key});
    rooms_.erase(found);
}

// The counter is shared by the apps and moves past each name it tries; a name that a room of this
// app and version already bears is skipped.
std::string ServerCore::FreeRoomName(const std::string& appId, const std::string& appVersion) {
    std::string name;
    do {
        name = "room-" + std::to_string(nextRoomName_++);
    } while (rooms_.contains({appId, appVersion, name}));
    return name;
}

RoomListMessage ServerCore::RoomList(const std::string& appId, const std::string& appVersion) const {
    RoomListMessage list;
    // rooms_ sorts by app, version and name, so a lobby's rooms lie side by side: the walk starts
    // at the first and stops at another lobby or at a full list.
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

// Sends nothing, so several changes before the next PublishRoomLists cost one list. One counter
// numbers the lobbies together, so a lobby that was forgotten and returns does not repeat a number
// some connection still holds.
void ServerCore::PublishRoomList(const RoomKey& key) {
    LobbyKey lobby{std::get<0>(key), std::get<1>(key)};
    listVersions_[lobby] = ++lastListVersion_;
    changedLists_.insert(std::move(lobby));
}

// Returns the bytes sent, a shared list counted once for each receiver. A connection that is not
// ready keeps its lobby queued for the next call, where those already served are skipped by their
// version.
std::size_t ServerCore::PublishRoomLists(const std::function<bool(int connection)>& ready) {
    std::size_t sent = 0;
    for (auto lobby = changedLists_.begin(); lobby != changedLists_.end();) {
        const auto& [appId, appVersion] = *lobby;
        std::uint64_t version = listVersions_[*lobby];
        Inbox::Shared list;
        bool waiting = false;
        for (auto& [id, connection] : connections_) {
            if (!connection.inLobby || connection.listVersion == version || connection.appId != appId ||
                connection.appVersion != appVersion)
                continue;
            if (ready && !ready(id)) {
                waiting = true;
                continue;
            }
            if (list == nullptr)
                list = std::make_shared<const Message>(RoomList(appId, appVersion));
            connection.inbox->Push(list);
            connection.listVersion = version;
            sent += SizeOf(std::get<RoomListMessage>(*list));
        }
        if (waiting) {
            ++lobby;
            continue;
        }
        // The number of a lobby without rooms is dropped, so that listVersions_ does not grow with
        // lobbies long gone.
        if (!HasRooms(*lobby))
            listVersions_.erase(*lobby);
        lobby = changedLists_.erase(lobby);
    }
    return sent;
}

bool ServerCore::HasRooms(const LobbyKey& lobby) const {
    auto next = rooms_.lower_bound({lobby.first, lobby.second, std::string()});
    return next != rooms_.end() && std::get<0>(next->first) == lobby.first &&
           std::get<1>(next->first) == lobby.second;
}

// Brings one connection up to date ahead of PublishRoomLists, at the expense of its own budget. If
// it cannot pay, its version stays as it was and it still counts as behind.
void ServerCore::RefreshRoomList(int connection) {
    auto found = connections_.find(connection);
    if (found == connections_.end() || !found->second.inLobby)
        return;
    Connection& member = found->second;
    auto version = listVersions_.find({member.appId, member.appVersion});
    if (version == listVersions_.end() || member.listVersion == version->second)
        return;
    RoomListMessage list = RoomList(member.appId, member.appVersion);
    if (!Spend(member, SizeOf(list)))
        return;
    member.inbox->Push(std::move(list));
    member.listVersion = version->second;
}

void ServerCore::JoinLobby(int connection) {
    // Run first, so that rooms past their time are not in the list.
    Update();
    auto found = connections_.find(connection);
    if (found == connections_.end() || found->second.room)
        return;
    Connection& joiner = found->second;
    LobbyKey lobby{joiner.appId, joiner.appVersion};
    joiner.inLobby = true;
    joiner.inbox->Push(LobbyJoinedMessage{});
    RoomListMessage list = RoomList(joiner.appId, joiner.appVersion);
    // Past its fan-out, the joiner waits for the lobby's next list.
    if (!Spend(joiner, SizeOf(list))) {
        // The version marks the joiner as behind, and the lobby is queued even though no room
        // changed, since PublishRoomLists visits queued lobbies alone.
        joiner.listVersion = StaleList;
        changedLists_.insert(std::move(lobby));
        return;
    }
    auto version = listVersions_.find(lobby);
    joiner.listVersion = version != listVersions_.end() ? version->second : 0;
    joiner.inbox->Push(std::move(list));
}

void ServerCore::LeaveLobby(int connection) {
    auto found = connections_.find(connection);
    if (found != connections_.end())
        found->second.inLobby = false;
}

// The bounds are checked before the budget is charged, so changes past them cost nothing, and
// changes the sender cannot pay for leave the room as it was.
void ServerCore::SetRoomProperties(int connection, const EncodedProperties& changes) {
    auto [room, member] = Membership(connection);
    if (room == nullptr || changes.empty())
        return;
    Connection& sender = connections_.at(connection);
    EncodedProperties next = room->properties;
    if (!ApplyWithin(next, changes, room->deleteNullProperties, Wire::MaxRoomPropertyBytes,
                     room->lobbyKeys)) {
        Refuse(sender, "SetRoomProperties", RoomBounds());
        return;
    }
    // The members include the sender: 200 bytes of changes in a room of 10 cost 2000.
    if (!Spend(sender, SizeOf(changes) * room->members.size())) {
        Refuse(sender, "SetRoomProperties", FanOutBound());
        return;
    }
    room->properties = std::move(next);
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
    // Hiding a room must be published too, or it would stay in the lobby's list; opening or
    // closing a hidden room changes nothing there.
    if (room->isVisible || flag == RoomFlag::Visible)
        PublishRoomList(*connections_.at(connection).room);
}

void ServerCore::SetPlayerProperties(int connection, const EncodedProperties& changes) {
    auto [room, member] = Membership(connection);
    if (room == nullptr || changes.empty())
        return;
    Connection& sender = connections_.at(connection);
    EncodedProperties next = member->properties;
    // A null deletes its key here whatever the room's deleteNullProperties says, and no key counts
    // as listed.
    if (!ApplyWithin(next, changes, true, Wire::MaxPlayerPropertyBytes, {})) {
        Refuse(sender, "SetPlayerProperties", PlayerBounds());
        return;
    }
    if (!Spend(sender, SizeOf(changes) * room->members.size())) {
        Refuse(sender, "SetPlayerProperties", FanOutBound());
        return;
    }
    member->properties = std::move(next);
    SendAll(*room, PlayerPropertiesMessage{member->actor, changes});
}

void ServerCore::SetMasterClient(int connection, int actor) {
    auto [room, member] = Membership(connection);
    // A request from anyone but the present master is dropped without an answer.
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
    // emptyRooms_ sorts by the time a room runs out, so the loop can stop at the first that is not
    // yet due.
    while (!emptyRooms_.empty() && emptyRooms_.begin()->first <= now) {
        // A copy, as EraseRoom removes the entry that holds the key, which is still needed after
        // it.
        RoomKey key = emptyRooms_.begin()->second;
        bool listed = rooms_.at(key).isVisible;
        EraseRoom(key);
        if (listed)
            PublishRoomList(key);
    }
}

}  // namespace engine::rooms
