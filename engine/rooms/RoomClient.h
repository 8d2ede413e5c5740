#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/CallbackList.h"
#include "engine/base/Connection.h"
#include "engine/rooms/Codec.h"
#include "engine/rooms/LocalClock.h"
#include "engine/rooms/Region.h"
#include "engine/rooms/RegionPinger.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomInfo.h"
#include "engine/rooms/RoomTypes.h"
#include "engine/rooms/fwd.h"

namespace engine::rooms {

class Inbox;
class ServerCore;
enum class JoinMode : std::uint8_t;
struct ClientMessageHandler;
struct ClockSample;
class RoomTransport;

// One player's connection to a room server. Operations take effect on the server at once; what they
// cause (joined, events, players entering and leaving) reaches this client in order when it calls Service().
class RoomClient {
public:
    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // Custom types are registered per client: each client reads what it receives with its own registry.
    template <class T>
    bool RegisterType(std::uint8_t code, std::function<Bytes(const T&)> serialize,
                      std::function<std::optional<T>(std::span<const std::uint8_t>)> deserialize) {
        return types_.Register<T>(code, std::move(serialize), std::move(deserialize));
    }
    const TypeRegistry& Types() const { return types_; }

    bool ConnectUsingSettings(const ServerSettings& settings);
    bool Connect(std::string appId, std::string appVersion, RoomServer& server);
    // Connects to the network room server at HOST:PORT; the connection is made in the background, and a
    // server that never answers is reported through OnFailedToConnect with the cause Timeout.
    bool Connect(std::string appId, std::string appVersion, const std::string& address);
    // How long a silent network server is waited for, connecting included, before its connection counts as
    // lost with the cause Timeout; for the connections made after the call.
    static constexpr std::chrono::milliseconds DefaultServerTimeout{5000};
    void SetServerTimeout(std::chrono::milliseconds timeout) { serverTimeout_ = timeout; }
    std::chrono::milliseconds ServerTimeout() const { return serverTimeout_; }
    // The application and the service this client connects to when no server is named, as the project's
    // settings give them.
    void SetServerSettings(const ServerSettings& settings);
    // HOST:PORT of the network room server that ConnectToBestRegion and the region pinger use in place of the
    // settings' server; empty for the settings' server.
    void SetServiceAddress(std::string address);
    // Connects with the settings' application, under the version given, to the region with the shortest
    // round trip of those the service offers; the region is known when the service's region list arrives.
    bool ConnectToBestRegion(std::string appVersion);
    // A connection not yet reported connected ends without a report.
    void Disconnect();
    // The link goes silent as when the device loses its network: the server hears nothing more and drops the
    // connection in its own time, and this client reports the loss with the cause Timeout at its next
    // Service(). Kept to try out the reconnection of the layers above without a real network.
    void SimulateConnectionLoss();
    // The regions of the server, from the list it sends to every connection at the next Service(); none
    // before. The list stays known after a disconnect.
    const std::optional<std::vector<Region>>& AvailableRegions() const { return availableRegions_; }
    // The region connected to by ConnectToBestRegion, once known; none otherwise.
    std::optional<RegionCode> CurrentRegion() const { return IsConnected() ? currentRegion_ : std::nullopt; }
    // Measures round trips to the regions of the settings' service, connected or not.
    std::unique_ptr<RegionPinger> CreateRegionPinger() const;
    bool IsConnected() const { return State() != ClientState::Disconnected; }
    ClientState State() const;

    // Offline, rooms are made locally with this client as their only player and master.
    bool OfflineMode() const { return offlineServer_ != nullptr; }
    bool SetOfflineMode(bool offline);

    const std::string& NickName() const { return nickName_; }
    void SetNickName(std::string nickName);

    // Lobby: the room list of this client's application and version, whole at joining and at every change of
    // a listed room. Joining a room leaves the lobby.
    bool JoinLobby();
    bool LeaveLobby();
    bool InLobby() const;
    const std::vector<RoomInfo>& RoomList() const { return roomList_; }

    // An empty name lets the server choose a unique one.
    bool CreateRoom(const std::string& name, const RoomOptions& options = {});
    bool JoinRoom(const std::string& name);
    bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options = {});
    // Messages of the room not yet serviced are dropped.
    bool LeaveRoom();
    bool InRoom() const { return State() == ClientState::Joined; }
    // Valid until the next Service(), LeaveRoom() or Disconnect(); nullptr outside a room.
    const Room* CurrentRoom() const { return InRoom() ? &*room_ : nullptr; }
    Player LocalPlayer() const;
    // LocalPlayer().ActorNumber() without copying the player: asked at every step of every view.
    int LocalActorNumber() const;
    // LocalActorNumber() == actor, for an actor's number (above 0): the views of every other actor ask, and
    // their number alone tells them no.
    bool IsLocalActor(int actor) const { return actor == actorNumber_ && LocalActorNumber() == actor; }
    std::optional<Player> MasterClient() const;
    // MasterClient()->ActorNumber() without copying the player.
    std::optional<int> MasterActorNumber() const;
    bool IsMasterClient() const;
    // Only the master may hand the role over; everyone is told through OnMasterClientSwitched.
    bool SetMasterClient(int actorNumber);
    // The master has the server end the connection of another member of the room, who is told so with the
    // cause ClosedByMaster while the others see it leave. The server ignores the request unless the sender is
    // still the master and the actor another member of its room.
    bool CloseConnection(int actorNumber);

    // Changes are applied by the server in the order sent, and every member, the sender too, sees them when
    // their notification arrives. A null value deletes a player's key, and a room's when the room was created
    // with DeleteNullProperties.
    bool SetRoomProperties(const StringTable& changes);
    bool SetRoomOpen(bool open);
    bool SetRoomVisible(bool visible);
    // Outside a room the properties are kept and published when a room is joined.
    bool SetLocalPlayerProperties(const StringTable& changes);
    bool SetPlayerProperties(int actorNumber, const StringTable& changes);

    // Seconds on the server's clock, estimated from the round trips.
    double ServiceTime() const;
    // Milliseconds on the server's clock; wraps.
    std::int32_t ServerTimestamp() const;
    // Measures the offset to the server's clock again.
    void FetchServerTimestamp();
    // Milliseconds; 0 in process.
    int LastRoundTripTime() const;
    int AverageRoundTripTime() const;

    // The receiver group MasterClient includes the sender when it is the master. Delivery in process is
    // always reliable, whatever the send options say; over the network an unreliable event may be lost or
    // overtaken by a later one of the same sender, unless it is cached.
    bool RaiseEvent(std::uint8_t code, const Value& content, const RaiseEventOptions& options = {},
                    const SendOptions& sendOptions = {});

    // Waits at most `limit` until the server has acted on everything this client sent and its answers have
    // arrived (still to be delivered by Service()); in process at once. False when the limit passed first or
    // the server is gone.
    bool WaitForServer(std::chrono::milliseconds limit);
    // Delivers what was queued for this client before the call; what the callbacks cause waits for the next.
    void Service();
    // Services the client at the start of every frame of the current engine, as the game's room
    // layer runs it; the hook goes with the client.
    void ServiceEveryFrame();
    // The client's own clock, in milliseconds, against which the service's clock is estimated: the steady
    // clock unless set (a lockstep test runs it with the frames). Set it before connecting.
    void SetClock(LocalClock clock) { clock_ = clock ? std::move(clock) : LocalClock(LocalClockMs); }
    // Seconds the service keeps the connection of an application gone to the background; the game sets it
    // from its options when background connections are allowed.
    float BackgroundTimeout() const { return backgroundTimeout_; }
    void SetBackgroundTimeout(float seconds) { backgroundTimeout_ = seconds; }
    // The protocol of the connections made after the call.
    ConnectionProtocol Protocol() const { return protocol_; }
    void SetProtocol(ConnectionProtocol protocol) { protocol_ = protocol; }
    // ConnectToBestRegion takes this region when the service offers it, whatever the round trips.
    std::optional<RegionCode> PreferredRegion() const { return preferredRegion_; }
    void SetPreferredRegion(std::optional<RegionCode> region) { preferredRegion_ = region; }

    // Each registration gives a connection; the handlers run in Service().

    CallbackList<const EventData&>& OnEvent() { return onEvent_; }
    // After Connect, once the server answered.
    CallbackList<>& OnConnectedToMaster() { return onConnectedToMaster_; }
    CallbackList<>& OnJoinedLobby() { return onJoinedLobby_; }
    CallbackList<const std::vector<RoomInfo>&>& OnRoomListUpdate() { return onRoomListUpdate_; }
    // Runs for the creator before OnJoinedRoom.
    CallbackList<>& OnCreatedRoom() { return onCreatedRoom_; }
    CallbackList<JoinError, const std::string&>& OnCreateRoomFailed() { return onCreateRoomFailed_; }
    // The changed entries.
    CallbackList<const StringTable&>& OnRoomPropertiesUpdate() { return onRoomPropertiesUpdate_; }
    CallbackList<const Player&, const StringTable&>& OnPlayerPropertiesUpdate() {
        return onPlayerPropertiesUpdate_;
    }
    CallbackList<>& OnJoinedRoom() { return onJoinedRoom_; }
    CallbackList<JoinError, const std::string&>& OnJoinRoomFailed() { return onJoinRoomFailed_; }
    CallbackList<const Player&>& OnPlayerEnteredRoom() { return onPlayerEnteredRoom_; }
    CallbackList<const Player&>& OnPlayerLeftRoom() { return onPlayerLeftRoom_; }
    CallbackList<const Player&>& OnMasterClientSwitched() { return onMasterClientSwitched_; }
    // A connection that never got to OnConnectedToMaster: the server never answered (Timeout) or was gone
    // (ServerClosed). Nothing else is reported of it.
    CallbackList<DisconnectCause>& OnFailedToConnect() { return onFailedToConnect_; }
    // An established connection ended without this client asking; runs just before OnDisconnected with the
    // same cause.
    CallbackList<DisconnectCause>& OnConnectionFail() { return onConnectionFail_; }
    // Every end of an established connection, Disconnect() (ClientRequest) included.
    CallbackList<DisconnectCause>& OnDisconnected() { return onDisconnected_; }

private:
    friend struct ClientMessageHandler;

    void Attach(std::unique_ptr<RoomTransport> transport);
    // The transport, or nullptr when disconnected; notices a server that is gone.
    RoomTransport* Server();
    void Drop(DisconnectCause cause);
    bool Join(JoinMode mode, const std::string& name, const RoomOptions& options, std::string_view operation);
    void LeaveLobbyState();
    // Takes the round trip of a reading of the server's clock, and the offset to it when `refresh`.
    void TakeClock(const ClockSample& clock, bool refresh);

    TypeRegistry types_;
    std::shared_ptr<Inbox> inbox_;
    std::unique_ptr<RoomTransport> transport_;
    std::unique_ptr<RoomServer> offlineServer_;
    ClientState state_ = ClientState::Disconnected;
    // The current connection was reported connected.
    bool established_ = false;
    std::chrono::milliseconds serverTimeout_ = DefaultServerTimeout;
    std::string nickName_;
    std::optional<Room> room_;
    int actorNumber_ = -1;
    std::string settingsAppId_;
    std::weak_ptr<ServerCore> service_;
    std::string serviceAddress_;
    std::optional<std::vector<Region>> availableRegions_;
    std::optional<RegionCode> currentRegion_;
    std::optional<RegionCode> preferredRegion_;
    ConnectionProtocol protocol_ = ConnectionProtocol::Udp;
    bool toBestRegion_ = false;
    bool lobbyJoining_ = false;
    bool inLobby_ = false;
    std::vector<RoomInfo> roomList_;
    // The local player's properties as the server last confirmed them in a room, or as set outside one.
    StringTable localProperties_;
    // The pending join is a creation.
    bool creating_ = false;
    // Server's clock minus the client's, once read.
    std::optional<std::int64_t> clockOffset_;
    LocalClock clock_ = LocalClockMs;
    // The latest service time read: a refreshed estimate may lie behind it, and the service's clock,
    // which stamps rooms and times battles, must not run backwards for this client.
    mutable std::int64_t serviceFloorMs_ = 0;
    std::int64_t ServiceMs() const;
    std::optional<std::int64_t> refreshRequestMs_;
    std::int64_t lastPingMs_ = 0;
    int lastRoundTrip_ = 0;
    std::deque<int> roundTrips_;

    CallbackList<const EventData&> onEvent_;
    CallbackList<> onConnectedToMaster_;
    CallbackList<> onJoinedLobby_;
    CallbackList<const std::vector<RoomInfo>&> onRoomListUpdate_;
    CallbackList<> onCreatedRoom_;
    CallbackList<JoinError, const std::string&> onCreateRoomFailed_;
    CallbackList<const StringTable&> onRoomPropertiesUpdate_;
    CallbackList<const Player&, const StringTable&> onPlayerPropertiesUpdate_;
    CallbackList<> onJoinedRoom_;
    CallbackList<JoinError, const std::string&> onJoinRoomFailed_;
    CallbackList<const Player&> onPlayerEnteredRoom_;
    CallbackList<const Player&> onPlayerLeftRoom_;
    CallbackList<const Player&> onMasterClientSwitched_;
    CallbackList<DisconnectCause> onFailedToConnect_;
    CallbackList<DisconnectCause> onConnectionFail_;
    CallbackList<DisconnectCause> onDisconnected_;
    ScopedConnection frameHook_;
    float backgroundTimeout_ = 60.0f;
};

}  // namespace engine::rooms
