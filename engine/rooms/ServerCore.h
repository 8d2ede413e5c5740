#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/rooms/Messages.h"
#include "engine/rooms/Region.h"
#include "engine/rooms/RoomTypes.h"
#include "engine/rooms/ServerLimits.h"
#include "engine/rooms/Wire.h"

namespace engine::rooms {

// The rooms of one server. Each operation takes effect at once; what it tells clients waits in their inboxes.
class ServerCore {
public:
    // Milliseconds of the server's clock.
    using Clock = std::function<std::int64_t()>;

    // The clock counts from the core's creation unless set.
    ServerCore();
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    std::int64_t Now() const { return clock_(); }
    void SetLimits(const ServerLimits& limits) { limits_ = limits; }

    // The new connection is told the regions served and then that it is connected, with the server's clock
    // against the client's `clientMs`.
    int Connect(std::string appId, std::string appVersion, std::shared_ptr<Inbox> inbox,
                std::int64_t clientMs = 0);
    // Also forgets why the server ended the connection.
    void Disconnect(int connection);
    // The room's master has the server end the connection of another member of its room, which its room sees
    // leave; the connection ended, if any.
    std::optional<int> CloseConnection(int connection, int actor);
    // Why the server ended the connection, until the connection is disconnected; none while it is open.
    std::optional<DisconnectCause> Closed(int connection) const;
    // Requests of a connection that is unknown, or not where the request applies, are ignored.
    void JoinRoom(int connection, JoinMode mode, const std::string& name, const RoomSettings& settings,
                  const std::string& nickName, const EncodedProperties& playerProperties = {});
    void LeaveRoom(int connection);
    void SetNickName(int connection, const std::string& nickName);
    void JoinLobby(int connection);
    void LeaveLobby(int connection);
    // Any member may change its room; a change that would take the room past its bounds is refused whole.
    void SetRoomProperties(int connection, const EncodedProperties& changes);
    void SetRoomFlag(int connection, RoomFlag flag, bool value);
    // Of the connection's own player.
    void SetPlayerProperties(int connection, const EncodedProperties& changes);
    // Only the master may hand its role to another member.
    void SetMasterClient(int connection, int actor);
    void Time(int connection, std::int64_t clientMs);
    // Removes the empty rooms whose time to live has passed.
    void Update();
    // Tells the lobbies whose room list changed since they were last told their new list, one list for all
    // the members of a lobby; a member for which `ready` is false is told later. The lists of many changes
    // in between are one list. The bytes of the lists told, once for each member told.
    std::size_t PublishRoomLists(const std::function<bool(int connection)>& ready = {});
    // Tells a member of a lobby whose list changed its new list now, as its own fan-out, so that it hears of
    // what was done before it asked; none when that is past its fan-out bounds.
    void RefreshRoomList(int connection);
    void RaiseEvent(int connection, std::uint8_t code, std::shared_ptr<const Bytes> content,
                    const RaiseEventOptions& options, bool reliable = true);

    const std::vector<Region>& Regions() const { return regions_; }
    void SetRegions(std::vector<Region> regions) { regions_ = std::move(regions); }

private:
    // The version of no list, held by a member of a lobby that was not told the list.
    static constexpr std::uint64_t StaleList = ~std::uint64_t{0};

    // Rooms of different applications or versions never meet.
    using RoomKey = std::tuple<std::string, std::string, std::string>;
    // The application and version of a lobby.
    using LobbyKey = std::pair<std::string, std::string>;

    struct Connection {
        std::string appId;
        std::string appVersion;
        std::shared_ptr<Inbox> inbox;
        std::optional<RoomKey> room;
        bool inLobby = false;
        // The version of its lobby's list that it was told.
        std::uint64_t listVersion = 0;
        std::size_t roomsMade = 0;
        // What the connection may still have sent on to others, and when that was reckoned.
        double fanOutBytes = 0;
        std::int64_t fanOutAt = 0;
    };

    struct Member {
        int actor;
        int connection;
        std::string nickName;
        EncodedProperties properties;
    };

    struct CachedEvent {
        int sender;
        std::uint8_t code;
        std::shared_ptr<const Bytes> content;
        bool global;
    };

    struct ServerRoom {
        std::string name;
        // The connection that made it.
        int creator = 0;
        int maxPlayers = 0;
        bool isOpen = true;
        bool isVisible = true;
        int emptyRoomTtl = 0;
        bool deleteNullProperties = false;
        EncodedProperties properties;
        std::vector<std::string> lobbyKeys;
        // When the room goes once its last player left, on the server's clock.
        std::int64_t emptyUntil = 0;
        int nextActor = 1;
        int masterActor = 0;
        // In actor order, as actors are numbered in join order.
        std::vector<Member> members;
        std::vector<CachedEvent> cache;
    };

    // A room made with the settings, bounded: properties beyond its bounds are left out.
    static ServerRoom NewRoom(std::string name, const RoomSettings& settings);
    // Applies the changes in order, all or none: none when the table would pass its bounds (keys, bytes, and
    // bytes of the listed keys).
    static bool ApplyWithin(EncodedProperties& table, const EncodedProperties& changes, bool deleteNull,
                            std::size_t maxBytes, const std::vector<std::string>& listedKeys);
    void SendAll(const ServerRoom& room, Message message);
    // Tells the connection that its request was not acted on, and why.
    static void Refuse(const Connection& connection, std::string request, std::string reason);
    // Takes `bytes` from the connection's fan-out budget; false, and nothing taken, when it does not hold
    // them.
    bool Spend(Connection& connection, std::size_t bytes);
    // Why a request past the fan-out budget was refused.
    std::string FanOutBound() const;
    // The room's cache has room for one more event of `bytes`.
    bool Caches(const ServerRoom& room, std::size_t bytes) const;
    // Removes the room, which its maker may then make again.
    void EraseRoom(const RoomKey& key);
    ServerRoom* RoomOf(const Connection& connection);
    static Member* MemberOf(ServerRoom& room, int connection);
    static RoomSnapshot Snapshot(const ServerRoom& room);
    std::string FreeRoomName(const std::string& appId, const std::string& appVersion);
    RoomListMessage RoomList(const std::string& appId, const std::string& appVersion) const;
    bool HasRooms(const LobbyKey& lobby) const;
    // The lobby of the room's application and version has a new room list to be told.
    void PublishRoomList(const RoomKey& key);
    // The member's room and the member, when the connection is in a room.
    std::pair<ServerRoom*, Member*> Membership(int connection);

    Clock clock_;
    ServerLimits limits_;
    std::unordered_map<int, Connection> connections_;
    // The connections closed by a room's master, with their inboxes, which are told why while it stands.
    struct ClosedConnection {
        DisconnectCause cause;
        std::shared_ptr<Inbox> inbox;
    };
    std::unordered_map<int, ClosedConnection> closed_;
    std::map<RoomKey, ServerRoom> rooms_;
    // The rooms kept for their time to live after their last player left, by the time they go.
    std::set<std::pair<std::int64_t, RoomKey>> emptyRooms_;
    // The version of each lobby's list, new at every change and never used again, and the lobbies with
    // members not yet told. A lobby with no rooms left is forgotten once told.
    std::map<LobbyKey, std::uint64_t> listVersions_;
    std::uint64_t lastListVersion_ = 0;
    std::set<LobbyKey> changedLists_;
    int nextConnection_ = 1;
    std::uint64_t nextRoomName_ = 1;
    std::vector<Region> regions_{{RegionCode::Eu, 0}};
};

}  // namespace engine::rooms
