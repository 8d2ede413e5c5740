#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/rooms/Messages.h"
#include "engine/rooms/Region.h"
#include "engine/rooms/RoomTypes.h"
#include "engine/rooms/Wire.h"

namespace engine::rooms {

// The rooms of one server. Each operation takes effect at once; what it tells clients waits in their inboxes.
class ServerCore {
public:
    // The new connection is told the regions served.
    int Connect(std::string appId, std::string appVersion, std::shared_ptr<Inbox> inbox);
    void Disconnect(int connection);
    void JoinRoom(int connection, JoinMode mode, const std::string& name, const RoomOptions& options,
                  const std::string& nickName);
    void LeaveRoom(int connection);
    void SetNickName(int connection, const std::string& nickName);
    void RaiseEvent(int connection, std::uint8_t code, std::shared_ptr<const Bytes> content,
                    const RaiseEventOptions& options, bool reliable = true);

    const std::vector<Region>& Regions() const { return regions_; }
    void SetRegions(std::vector<Region> regions) { regions_ = std::move(regions); }

private:
    // Rooms of different applications or versions never meet.
    using RoomKey = std::tuple<std::string, std::string, std::string>;

    struct Connection {
        std::string appId;
        std::string appVersion;
        std::shared_ptr<Inbox> inbox;
        std::optional<RoomKey> room;
    };

    struct Member {
        int actor;
        int connection;
        std::string nickName;
    };

    struct CachedEvent {
        int sender;
        std::uint8_t code;
        std::shared_ptr<const Bytes> content;
        bool global;
    };

    struct ServerRoom {
        std::string name;
        int maxPlayers = 0;
        int nextActor = 1;
        int masterActor = 0;
        // In actor order, as actors are numbered in join order.
        std::vector<Member> members;
        std::vector<CachedEvent> cache;
    };

    void Send(const Member& member, Message message);
    ServerRoom* RoomOf(const Connection& connection);
    static Member* MemberOf(ServerRoom& room, int connection);
    static RoomSnapshot Snapshot(const ServerRoom& room);

    std::unordered_map<int, Connection> connections_;
    std::map<RoomKey, ServerRoom> rooms_;
    int nextConnection_ = 1;
    std::vector<Region> regions_{{RegionCode::Eu, 0}};
};

}  // namespace engine::rooms
