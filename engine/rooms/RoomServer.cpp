/*
 * Keeps the rooms of a server and passes messages between their members: RoomServer hands its
 * calls to a shared ServerCore, whose handling of connections, joining, leaving, nicknames and
 * events is defined here. A request names its connection, from which the core finds the room and
 * the member, so a sender is never taken from the request's content. Checks and budgets come
 * before any change, so a refused request leaves the room as it was. Results go out as messages
 * pushed to the members' inboxes. A connection has to leave its room before its entry is erased,
 * since sending looks up every member's connection.
 */
#include "engine/rooms/RoomServer.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <utility>

#include "engine/rooms/ServerCore.h"

namespace engine::rooms {
namespace {

// Names the options that add an event to the cache; removing is a caching option too, but is
// handled on its own.
bool IsCached(EventCaching caching) {
    return caching == EventCaching::AddToRoomCache || caching == EventCaching::AddToRoomCacheGlobal;
}

// A list of targets overrides the receiver group, and the sender is left out even if it is listed:
// with sender 1 and targets {1, 3}, only 3 receives. Of the groups, All includes the sender, and
// MasterClient does when the sender is the master.
bool Receives(int actor, int sender, int masterActor, const RaiseEventOptions& options) {
    if (!options.TargetActors.empty()) {
        return actor != sender && std::find(options.TargetActors.begin(), options.TargetActors.end(),
                                            actor) != options.TargetActors.end();
    }
    switch (options.Receivers) {
        case ReceiverGroup::Others:
            return actor != sender;
        case ReceiverGroup::All:
            return true;
        case ReceiverGroup::MasterClient:
            return actor == masterActor;
    }
    // Reached when the group matches none of the cases; such an event goes to nobody.
    return false;
}

// Encoded once and kept, so that content can be recognised as null by comparing bytes, without
// decoding it.
const Bytes& EncodedNull() {
    static const Bytes null = *Codec::Encode(Value(), TypeRegistry()).value;
    return null;
}

// The server knows no client's custom types: it keeps each one's bytes, so that a table holding one can
// still be matched by its other entries. A registry takes one type per code.
template <std::size_t Code>
struct OpaqueCustom {
    Bytes bytes;
    // Lets two decoded values of one code be compared by their raw bytes, which is all the server
    // can do with a type it does not know.
    friend bool operator==(const OpaqueCustom&, const OpaqueCustom&) = default;
};

// Expands to one Register call per code. The decoder accepts any bytes, so an unknown custom type
// does not make the table around it unreadable.
template <std::size_t... Codes>
void RegisterOpaque(TypeRegistry& registry, std::index_sequence<Codes...>) {
    (registry.Register<OpaqueCustom<Codes>>(
         static_cast<std::uint8_t>(Codes), [](const OpaqueCustom<Codes>& custom) { return custom.bytes; },
         [](std::span<const std::uint8_t> bytes) {
             return std::optional<OpaqueCustom<Codes>>(OpaqueCustom<Codes>{Bytes(bytes.begin(), bytes.end())});
         }),
     ...);
}

// Built on first use and then shared, as filling in all 256 one-byte codes for each decode would
// be wasteful.
const TypeRegistry& OpaqueTypes() {
    static const TypeRegistry types = [] {
        TypeRegistry registry;
        RegisterOpaque(registry, std::make_index_sequence<256>());
        return registry;
    }();
    return types;
}

// A table filter takes the cached tables holding each of its entries (an item's spawn goes by its view id
// alone); any other filter, or content the server cannot read, takes equal bytes only.
bool CachedContentMatches(const Bytes& cached, const Bytes& filter, const StringTable* filterTable) {
    // Equal bytes settle it without decoding, and this is the one way to match content that is not
    // a table. For tables, a filter {id 7} takes {id 7, hp 3} but not {id 8}. An empty filter
    // table takes any cached table, since it has no entry that could fail.
    if (cached == filter)
        return true;
    if (filterTable == nullptr)
        return false;
    // The table pointer below points into this result, which must live until the comparison is
    // done.
    DecodeResult held = Codec::Decode(cached, OpaqueTypes());
    const StringTable* table = held.Ok() ? held.value->Get<StringTable>() : nullptr;
    if (table == nullptr)
        return false;
    return std::all_of(filterTable->begin(), filterTable->end(), [table](const auto& entry) {
        const Value* value = table->Find(entry.first);
        // The key has to be present: a filter entry of null matches a stored null, not a missing
        // key.
        return value != nullptr && *value == entry.second;
    });
}

}  // namespace

RoomServer::RoomServer() : core_(std::make_shared<ServerCore>()) {}

RoomServer::~RoomServer() = default;

const std::vector<Region>& RoomServer::Regions() const {
    return core_->Regions();
}

void RoomServer::SetRegions(std::vector<Region> regions) {
    core_->SetRegions(std::move(regions));
}

void RoomServer::SetClock(std::function<std::int64_t()> clock) {
    core_->SetClock(std::move(clock));
}

// Until another clock is set, time is counted in milliseconds from the making of the core. A
// steady clock keeps it from jumping when the machine's time is changed.
ServerCore::ServerCore() {
    auto start = std::chrono::steady_clock::now();
    clock_ = [start] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    };
}

// The inbox must not be null, as it is pushed to right away. It is copied into the connection, not
// moved, for the same reason.
int ServerCore::Connect(std::string appId, std::string appVersion, std::shared_ptr<Inbox> inbox,
                        std::int64_t clientMs) {
    int id = nextConnection_++;
    Connection connection{std::move(appId), std::move(appVersion), inbox, std::nullopt};
    // A new connection starts with its full burst to spend, counted from now.
    connection.fanOutBytes = static_cast<double>(limits_.fanOutBurstBytes);
    connection.fanOutAt = Now();
    connections_.emplace(id, std::move(connection));
    // The regions go first, so they are already there when the client learns that it is connected.
    // The second message returns the client's own stamp beside the server's time.
    inbox->Push(RegionsMessage{regions_});
    inbox->Push(ConnectedMessage{{clientMs, Now(), clientMs}});
    return id;
}

void ServerCore::Disconnect(int connection) {
    // Has to come before the erase: LeaveRoom finds the room through the connection's entry, and
    // without it the member would stay behind in the room.
    LeaveRoom(connection);
    connections_.erase(connection);
    // A connection closed by the master has no entry left, so the two calls above do nothing for
    // it, and just this record remains to be dropped.
    if (auto found = closed_.find(connection); found != closed_.end()) {
        if (found->second.inbox)
            found->second.inbox->SetClosed(std::nullopt);
        closed_.erase(found);
    }
}

// Returns the connection that was closed, or nothing if the caller is in no room, is not the
// master, names itself or names a number not in the room.
std::optional<int> ServerCore::CloseConnection(int connection, int actor) {
    auto [room, member] = Membership(connection);
    if (room == nullptr || room->masterActor != member->actor || actor == member->actor)
        return std::nullopt;
    auto target = std::find_if(room->members.begin(), room->members.end(),
                               [actor](const Member& other) { return other.actor == actor; });
    if (target == room->members.end())
        return std::nullopt;
    // Copied out first, because LeaveRoom removes the member and leaves target dangling.
    int closed = target->connection;
    LeaveRoom(closed);
    std::shared_ptr<Inbox> inbox;
    if (auto found = connections_.find(closed); found != connections_.end()) {
        // Taken out before the entry is erased, so that the inbox can still be marked with the
        // cause and kept in closed_ until the connection's own Disconnect.
        inbox = std::move(found->second.inbox);
        connections_.erase(found);
    }
    if (inbox)
        inbox->SetClosed(DisconnectCause::ClosedByMaster);
    closed_[closed] = {DisconnectCause::ClosedByMaster, std::move(inbox)};
    return closed;
}

// Empty for a live or unknown connection, and again once Disconnect has dropped the record.
std::optional<DisconnectCause> ServerCore::Closed(int connection) const {
    auto found = closed_.find(connection);
    return found != closed_.end() ? std::optional(found->second.cause) : std::nullopt;
}

void ServerCore::JoinRoom(int connection, JoinMode mode, const std::string& name,
                          const RoomSettings& settings, const std::string& nickName,
                          const EncodedProperties& playerProperties) {
    Update();
    auto found = connections_.find(connection);
    // A member of one room never joins another: its first membership would be left behind.
    if (found == connections_.end() || found->second.room) {
        return;
    }
    Connection& joiner = found->second;
    // An empty name is an error only for a plain join; the other modes get a free name chosen for
    // them.
    if (name.empty() && mode == JoinMode::Join) {
        joiner.inbox->Push(JoinFailedMessage{JoinError::RoomNotFound, "a room to join needs a name"});
        return;
    }
    std::string roomName = name.empty() ? FreeRoomName(joiner.appId, joiner.appVersion) : name;
    // The app id and version are part of the key, so clients of different apps or versions can use
    // the same room name without meeting.
    RoomKey key{joiner.appId, joiner.appVersion, roomName};
    auto roomIt = rooms_.find(key);
    // The mode decides what a hit or a miss means: Join fails on a missing room, Create fails on
    // an existing one, and any other mode goes on with either.
    bool created = roomIt == rooms_.end();
    if (created) {
        if (mode == JoinMode::Join) {
            joiner.inbox->Push(
                JoinFailedMessage{JoinError::RoomNotFound, "room \"" + roomName + "\" does not exist"});
            return;
        }
        if (rooms_.size() >= limits_.maxRooms) {
            joiner.inbox->Push(JoinFailedMessage{
                JoinError::TooManyRooms,
                "the server holds its most rooms (" + std::to_string(limits_.maxRooms) + ")"});
            return;
        }
        // Counts the rooms this connection made that still stand, so one client cannot use up the
        // server's whole allowance.
        if (joiner.roomsMade >= limits_.maxRoomsPerConnection) {
            joiner.inbox->Push(JoinFailedMessage{JoinError::TooManyRooms,
                                                 "this connection made its most rooms that still stand (" +
                                                     std::to_string(limits_.maxRoomsPerConnection) + ")"});
            return;
        }
        roomIt = rooms_.emplace(key, NewRoom(roomName, settings)).first;
        roomIt->second.creator = connection;
        ++joiner.roomsMade;
    } else if (mode == JoinMode::Create) {
        joiner.inbox->Push(
            JoinFailedMessage{JoinError::RoomExists, "room \"" + roomName + "\" already exists"});
        return;
    }
    ServerRoom& room = roomIt->second;
    // A room is made closed for its creator to open when it is ready.
    if (!created && !room.isOpen) {
        joiner.inbox->Push(JoinFailedMessage{JoinError::RoomClosed, "room \"" + roomName + "\" is closed"});
        return;
    }
    // Without a limit of its own, a room still holds no more players than a room message can list.
    int limit = room.maxPlayers != 0 ? room.maxPlayers : static_cast<int>(Wire::MaxActors);
    // With a limit of 4, a room of 3 takes one more and a room of 4 refuses.
    if (static_cast<int>(room.members.size()) >= limit) {
        joiner.inbox->Push(JoinFailedMessage{JoinError::RoomFull, "room \"" + roomName + "\" is full"});
        return;
    }

    // The number is drawn after the last refusal, so failed joins use none up. It only counts
    // upward: one who leaves as 2 and comes back to a room that has reached 3 becomes 4.
    Member member{room.nextActor++, connection, nickName, {}};
    // Applied one at a time, so that a property past the player's bound need not cost the joiner
    // the others.
    for (const EncodedProperty& property : playerProperties)
        ApplyWithin(member.properties, {property}, true, Wire::MaxPlayerPropertyBytes, {});
    // Holds for a new room and also for one that stood empty and is entered again before its time
    // ran out.
    if (room.members.empty()) {
        room.masterActor = member.actor;
    }
    // Sent before the joiner is added, so it goes to the others alone. The joiner is added before
    // the snapshot is taken, so it finds itself among the players there.
    SendAll(room, PlayerEnteredMessage{member.actor, nickName, member.properties});
    room.members.push_back(member);
    // Entries are found by time and key together, so emptyUntil must still be the value used on
    // insertion. For a room that was not waiting empty this does nothing.
    emptyRooms_.erase({room.emptyUntil, key});
    joiner.room = key;
    joiner.inLobby = false;
    // Must precede the cached events, which the client can place only once it knows the room. They
    // follow in the order in which they were raised.
    joiner.inbox->Push(JoinedMessage{Snapshot(room), member.actor, created});
    for (const CachedEvent& cached : room.cache) {
        joiner.inbox->Push(EventMessage{cached.code, cached.sender, cached.content});
    }
    if (room.isVisible)
        PublishRoomList(key);
}

void ServerCore::LeaveRoom(int connection) {
    auto found = connections_.find(connection);
    if (found == connections_.end() || !found->second.room) {
        return;
    }
    // A copy, as the reset on the next line destroys the original.
    RoomKey key = *found->second.room;
    found->second.room.reset();
    ServerRoom& room = rooms_.at(key);
    // Read now, because the room may be erased before the list is published.
    bool listed = room.isVisible;
    int actor = MemberOf(room, connection)->actor;
    std::erase_if(room.members, [connection](const Member& m) { return m.connection == connection; });
    // Events cached for the whole room stay after their sender; its other ones go, so later
    // joiners do not get them.
    std::erase_if(room.cache, [actor](const CachedEvent& e) { return e.sender == actor && !e.global; });
    if (room.members.empty()) {
        if (room.emptyRoomTtl <= 0) {
            EraseRoom(key);
        } else {
            // With a time to live of 5000, a room emptied at 1,000,000 stands until 1,005,000.
            // Without one it is erased at once.
            room.emptyUntil = Now() + room.emptyRoomTtl;
            emptyRooms_.insert({room.emptyUntil, key});
        }
    } else {
        // The leaver is already out of the list and hears neither message. The others learn of the
        // departure before the new master.
        SendAll(room, PlayerLeftMessage{actor});
        if (room.masterActor == actor) {
            // Members are kept in order of joining, so the role falls to the one who has been
            // there longest: of 1, 2 and 3, when 1 leaves, to 2.
            room.masterActor = room.members.front().actor;
            SendAll(room, MasterSwitchedMessage{room.masterActor});
        }
    }
    // Published even when the room was just erased, so that the lobby can drop it.
    if (listed)
        PublishRoomList(key);
}

void ServerCore::SetNickName(int connection, const std::string& nickName) {
    auto found = connections_.find(connection);
    if (found == connections_.end()) {
        return;
    }
    ServerRoom* room = RoomOf(found->second);
    if (room == nullptr) {
        return;
    }
    Member* self = MemberOf(*room, connection);
    // Charged for every member, the setter included: a name of 10 bytes in a room of 4 costs 40.
    // If the budget does not cover it, the old name stays and nobody is told.
    if (!Spend(found->second, nickName.size() * room->members.size())) {
        Refuse(found->second, "SetNickName", FanOutBound());
        return;
    }
    self->nickName = nickName;
    // One message shared by all receivers, so the name is not copied per member.
    auto message = std::make_shared<const Message>(NickNameMessage{self->actor, nickName});
    for (const Member& other : room->members) {
        if (other.connection != connection)
            connections_.at(other.connection).inbox->Push(message);
    }
}

void ServerCore::RaiseEvent(int connection, std::uint8_t code, std::shared_ptr<const Bytes> content,
                            const RaiseEventOptions& options, bool reliable) {
    auto found = connections_.find(connection);
    if (found == connections_.end()) {
        return;
    }
    ServerRoom* room = RoomOf(found->second);
    if (room == nullptr) {
        return;
    }
    int sender = MemberOf(*room, connection)->actor;
    if (options.CachingOption == EventCaching::RemoveFromRoomCache) {
        // With no filter, all events of this code that the sender raised are removed, global ones
        // included. Those of others stay, even if the master asks.
        if (content == nullptr || *content == EncodedNull()) {
            std::erase_if(room->cache, [sender, code](const CachedEvent& e) {
                return e.sender == sender && e.code == code;
            });
            return;
        }
        // The global cache outlives its senders, so the master keeps it.
        bool master = sender == room->masterActor;
        // filterTable points into filter, which therefore has to outlive the removal below. It
        // stays null for content that does not decode to a table, and then equal bytes decide.
        DecodeResult filter = Codec::Decode(*content, TypeRegistry());
        const StringTable* filterTable = filter.Ok() ? filter.value->Get<StringTable>() : nullptr;
        const auto removable = [&](const CachedEvent& e) {
            return e.code == code && (e.sender == sender || (e.global && master));
        };
        if (filterTable != nullptr) {
            // Reading the cached tables costs the server what their bytes cost, so the sender pays for them
            // from its fan-out budget: a stream of small removals cannot keep the server decoding.
            std::size_t decoded = 0;
            for (const CachedEvent& e : room->cache)
                if (removable(e) && *e.content != *content)
                    decoded += e.content->size();
            if (decoded > 0 && !Spend(found->second, decoded)) {
                Refuse(found->second, "RaiseEvent " + std::to_string(code) + " (a removal from the cache)",
                       FanOutBound());
                return;
            }
        }
        std::erase_if(room->cache, [&](const CachedEvent& e) {
            return removable(e) && CachedContentMatches(*e.content, *content, filterTable);
        });
        return;
    }
    std::string request = "RaiseEvent " + std::to_string(code);
    std::size_t size = content != nullptr ? content->size() : 0;
    // Checked before the budget is touched, so an event refused for the cache costs the sender
    // nothing. It is not sent either, or present members would have seen what later ones cannot
    // get.
    if (IsCached(options.CachingOption) && !Caches(*room, size)) {
        Refuse(found->second, request,
               "the room's cache would pass its bounds (" + std::to_string(limits_.maxCachedEvents) +
                   " events, " + std::to_string(limits_.maxCachedBytes) + " bytes)");
        return;
    }
    // Gathered before sending, since the cost depends on their number: 200 bytes to 5 receivers
    // cost 1000.
    std::vector<int> receivers;
    receivers.reserve(room->members.size());
    for (const Member& member : room->members) {
        if (Receives(member.actor, sender, room->masterActor, options))
            receivers.push_back(member.connection);
    }
    if (!Spend(found->second, size * receivers.size())) {
        Refuse(found->second, request, FanOutBound());
        return;
    }
    // Done even when nobody receives the event now, as later joiners will. The content is shared
    // with the cache here, before the message below takes the pointer over.
    if (IsCached(options.CachingOption)) {
        room->cache.push_back(
            {sender, code, content, options.CachingOption == EventCaching::AddToRoomCacheGlobal});
    }
    auto message = std::make_shared<const Message>(
        EventMessage{code, sender, std::move(content), reliable, receivers.size()});
    for (int receiver : receivers)
        connections_.at(receiver).inbox->Push(message);
}

// Tells whether one more event of this size fits. Reaching the byte bound exactly is allowed: with
// 900 of 1000 held, 100 fit and 101 do not.
bool ServerCore::Caches(const ServerRoom& room, std::size_t bytes) const {
    if (room.cache.size() >= limits_.maxCachedEvents)
        return false;
    for (const CachedEvent& cached : room.cache)
        bytes += cached.content != nullptr ? cached.content->size() : 0;
    return bytes <= limits_.maxCachedBytes;
}

// Null when the connection is in no room. A key that is set must name a standing room, as at()
// throws otherwise.
ServerCore::ServerRoom* ServerCore::RoomOf(const Connection& connection) {
    if (!connection.room) {
        return nullptr;
    }
    return &rooms_.at(*connection.room);
}

// The pointer leads into the member list, so a join or a leave makes it invalid.
ServerCore::Member* ServerCore::MemberOf(ServerRoom& room, int connection) {
    auto it = std::find_if(room.members.begin(), room.members.end(),
                           [connection](const Member& m) { return m.connection == connection; });
    return it == room.members.end() ? nullptr : &*it;
}

RoomSnapshot ServerCore::Snapshot(const ServerRoom& room) {
    // The values are given by position and must follow the field order of RoomSnapshot. The empty
    // braces stand for the players, filled in below in order of joining.
    RoomSnapshot snapshot{room.name,     room.maxPlayers, room.masterActor,          {},
                          room.isOpen,   room.isVisible,  room.deleteNullProperties, room.properties,
                          room.lobbyKeys};
    for (const Member& member : room.members) {
        snapshot.players.push_back({member.actor, member.nickName, member.properties});
    }
    return snapshot;
}

}  // namespace engine::rooms
