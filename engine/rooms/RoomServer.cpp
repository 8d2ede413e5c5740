#include "engine/rooms/RoomServer.h"

#include <algorithm>
#include <utility>

#include "engine/rooms/ServerCore.h"

namespace engine::rooms {
namespace {

bool IsCached(EventCaching caching) {
    return caching == EventCaching::AddToRoomCache || caching == EventCaching::AddToRoomCacheGlobal;
}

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
    return false;
}

const Bytes& EncodedNull() {
    static const Bytes null = *Codec::Encode(Value(), TypeRegistry()).value;
    return null;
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

int ServerCore::Connect(std::string appId, std::string appVersion, std::shared_ptr<Inbox> inbox) {
    int id = nextConnection_++;
    connections_.emplace(id, Connection{std::move(appId), std::move(appVersion), inbox, std::nullopt});
    inbox->Push(RegionsMessage{regions_});
    return id;
}

void ServerCore::Disconnect(int connection) {
    LeaveRoom(connection);
    connections_.erase(connection);
}

void ServerCore::JoinRoom(int connection, JoinMode mode, const std::string& name, const RoomOptions& options,
                          const std::string& nickName) {
    auto found = connections_.find(connection);
    if (found == connections_.end()) {
        return;
    }
    Connection& joiner = found->second;
    RoomKey key{joiner.appId, joiner.appVersion, name};
    auto roomIt = rooms_.find(key);
    if (roomIt == rooms_.end()) {
        if (mode == JoinMode::Join) {
            joiner.inbox->Push(
                JoinFailedMessage{JoinError::RoomNotFound, "room \"" + name + "\" does not exist"});
            return;
        }
        ServerRoom created;
        created.name = name;
        created.maxPlayers = options.MaxPlayers;
        roomIt = rooms_.emplace(key, std::move(created)).first;
    } else if (mode == JoinMode::Create) {
        joiner.inbox->Push(JoinFailedMessage{JoinError::RoomExists, "room \"" + name + "\" already exists"});
        return;
    }
    ServerRoom& room = roomIt->second;
    // Without a limit of its own, a room still holds no more players than a room message can list.
    int limit = room.maxPlayers != 0 ? room.maxPlayers : static_cast<int>(Wire::MaxActors);
    if (static_cast<int>(room.members.size()) >= limit) {
        joiner.inbox->Push(JoinFailedMessage{JoinError::RoomFull, "room \"" + name + "\" is full"});
        return;
    }

    Member member{room.nextActor++, connection, nickName};
    if (room.members.empty()) {
        room.masterActor = member.actor;
    }
    for (const Member& other : room.members) {
        Send(other, PlayerEnteredMessage{member.actor, nickName});
    }
    room.members.push_back(member);
    joiner.room = key;
    joiner.inbox->Push(JoinedMessage{Snapshot(room), member.actor});
    for (const CachedEvent& cached : room.cache) {
        joiner.inbox->Push(EventMessage{cached.code, cached.sender, cached.content});
    }
}

void ServerCore::LeaveRoom(int connection) {
    auto found = connections_.find(connection);
    if (found == connections_.end() || !found->second.room) {
        return;
    }
    RoomKey key = *found->second.room;
    found->second.room.reset();
    ServerRoom& room = rooms_.at(key);
    int actor = MemberOf(room, connection)->actor;
    std::erase_if(room.members, [connection](const Member& m) { return m.connection == connection; });
    std::erase_if(room.cache, [actor](const CachedEvent& e) { return e.sender == actor && !e.global; });
    if (room.members.empty()) {
        rooms_.erase(key);
        return;
    }
    for (const Member& other : room.members) {
        Send(other, PlayerLeftMessage{actor});
    }
    if (room.masterActor == actor) {
        room.masterActor = room.members.front().actor;
        for (const Member& other : room.members) {
            Send(other, MasterSwitchedMessage{room.masterActor});
        }
    }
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
    self->nickName = nickName;
    for (const Member& other : room->members) {
        if (other.connection != connection) {
            Send(other, NickNameMessage{self->actor, nickName});
        }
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
        if (content == nullptr || *content == EncodedNull()) {
            std::erase_if(room->cache, [sender, code](const CachedEvent& e) {
                return e.sender == sender && e.code == code;
            });
            return;
        }
        // The global cache outlives its senders, so the master keeps it.
        bool master = sender == room->masterActor;
        std::erase_if(room->cache, [&](const CachedEvent& e) {
            return e.code == code && (e.sender == sender || (e.global && master)) && *e.content == *content;
        });
        return;
    }
    if (IsCached(options.CachingOption)) {
        room->cache.push_back(
            {sender, code, content, options.CachingOption == EventCaching::AddToRoomCacheGlobal});
    }
    EventMessage message{code, sender, std::move(content), reliable};
    for (const Member& member : room->members) {
        if (Receives(member.actor, sender, room->masterActor, options)) {
            Send(member, message);
        }
    }
}

void ServerCore::Send(const Member& member, Message message) {
    connections_.at(member.connection).inbox->Push(std::move(message));
}

ServerCore::ServerRoom* ServerCore::RoomOf(const Connection& connection) {
    if (!connection.room) {
        return nullptr;
    }
    return &rooms_.at(*connection.room);
}

ServerCore::Member* ServerCore::MemberOf(ServerRoom& room, int connection) {
    auto it = std::find_if(room.members.begin(), room.members.end(),
                           [connection](const Member& m) { return m.connection == connection; });
    return it == room.members.end() ? nullptr : &*it;
}

RoomSnapshot ServerCore::Snapshot(const ServerRoom& room) {
    RoomSnapshot snapshot{room.name, room.maxPlayers, room.masterActor, {}};
    for (const Member& member : room.members) {
        snapshot.players.emplace_back(member.actor, member.nickName);
    }
    return snapshot;
}

}  // namespace engine::rooms
