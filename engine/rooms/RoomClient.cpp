#include "engine/rooms/RoomClient.h"

#include <algorithm>
#include <variant>

#include "engine/base/Debug.h"
#include "engine/loop/Engine.h"
#include "engine/rooms/Messages.h"
#include "engine/rooms/RoomServer.h"
#include "engine/rooms/RoomTransport.h"
#include "engine/rooms/ServerCore.h"

namespace engine::rooms {

struct ClientMessageHandler {
    RoomClient& client;

    // A network server is not trusted to send only what fits the client's state.
    void operator()(const JoinedMessage& message) {
        if (client.state_ != ClientState::Joining)
            return;
        Room room;
        room.name_ = message.room.name;
        room.maxPlayers_ = message.room.maxPlayers;
        room.masterClientId_ = message.room.masterActor;
        for (const auto& [actor, nickName] : message.room.players) {
            bool local = actor == message.actor;
            room.players_.emplace_back(actor, local ? client.nickName_ : nickName, local,
                                       actor == message.room.masterActor);
        }
        client.room_ = std::move(room);
        client.actorNumber_ = message.actor;
        client.state_ = ClientState::Joined;
        client.onJoinedRoom_.Invoke();
    }

    void operator()(const JoinFailedMessage& message) {
        if (client.state_ != ClientState::Joining)
            return;
        client.state_ = ClientState::Connected;
        client.onJoinRoomFailed_.Invoke(message.error, message.message);
    }

    void operator()(const PlayerEnteredMessage& message) {
        if (!client.room_ || client.room_->GetPlayer(message.actor) != nullptr)
            return;
        std::vector<Player>& players = client.room_->players_;
        Player player(message.actor, message.nickName, false, false);
        auto at = std::find_if(players.begin(), players.end(),
                               [&](const Player& p) { return p.ActorNumber() > message.actor; });
        players.insert(at, player);
        client.onPlayerEnteredRoom_.Invoke(player);
    }

    void operator()(const PlayerLeftMessage& message) {
        if (!client.room_)
            return;
        std::vector<Player>& players = client.room_->players_;
        auto it = std::find_if(players.begin(), players.end(),
                               [&](const Player& p) { return p.ActorNumber() == message.actor; });
        if (it == players.end()) {
            return;
        }
        Player player = *it;
        players.erase(it);
        client.onPlayerLeftRoom_.Invoke(player);
    }

    void operator()(const MasterSwitchedMessage& message) {
        if (!client.room_)
            return;
        client.room_->masterClientId_ = message.actor;
        for (Player& player : client.room_->players_) {
            player.isMasterClient_ = player.actorNumber_ == message.actor;
        }
        if (const Player* master = client.room_->GetPlayer(message.actor)) {
            client.onMasterClientSwitched_.Invoke(Player(*master));
        }
    }

    void operator()(const NickNameMessage& message) {
        if (!client.room_)
            return;
        for (Player& player : client.room_->players_) {
            if (player.actorNumber_ == message.actor) {
                player.nickName_ = message.nickName;
            }
        }
    }

    void operator()(const EventMessage& message) {
        if (!client.room_)
            return;
        DecodeResult content = Codec::Decode(*message.content, client.types_);
        if (!content.Ok()) {
            Debug::LogError("Event " + std::to_string(message.code) + " from actor " +
                            std::to_string(message.sender) + " dropped: " + content.error);
            return;
        }
        client.onEvent_.Invoke(EventData{message.code, std::move(*content.value), message.sender});
    }

    void operator()(const RegionsMessage& message) {
        client.availableRegions_ = message.regions;
        if (!client.toBestRegion_ || message.regions.empty())
            return;
        client.toBestRegion_ = false;
        // Of equal round trips, the region the server lists first.
        auto best = std::min_element(message.regions.begin(), message.regions.end(),
                                     [](const Region& a, const Region& b) { return a.Ping < b.Ping; });
        client.currentRegion_ = best->Code;
    }

    void operator()(const DisconnectedMessage& message) { client.onDisconnected_.Invoke(message.cause); }
};

RoomClient::RoomClient() : inbox_(std::make_shared<Inbox>()) {}

RoomClient::~RoomClient() {
    frameHook_.Disconnect();
    if (transport_ != nullptr)
        transport_->Disconnect();
}

void RoomClient::ServiceEveryFrame() {
    if (frameHook_.Connected())
        return;
    frameHook_ = Engine::Current().AddFrameHook([this] { Service(); });
}

bool RoomClient::ConnectUsingSettings(const ServerSettings& settings) {
    if (settings.Server == nullptr) {
        Debug::LogWarning("ConnectUsingSettings: no server given");
        return false;
    }
    return Connect(settings.AppId, settings.AppVersion, *settings.Server);
}

bool RoomClient::Connect(std::string appId, std::string appVersion, const std::string& address) {
    if (Server() != nullptr) {
        Debug::LogWarning(OfflineMode() ? "Connect: the client is in offline mode"
                                        : "Connect: already connected");
        return false;
    }
    std::string error;
    std::unique_ptr<RoomTransport> transport =
        NetworkTransport(address, std::move(appId), std::move(appVersion), inbox_, error);
    if (transport == nullptr) {
        Debug::LogWarning("Connect: " + error);
        return false;
    }
    Attach(std::move(transport));
    return true;
}

bool RoomClient::Connect(std::string appId, std::string appVersion, RoomServer& server) {
    if (Server() != nullptr) {
        Debug::LogWarning(OfflineMode() ? "Connect: the client is in offline mode"
                                        : "Connect: already connected");
        return false;
    }
    Attach(InProcessTransport(server.core_, std::move(appId), std::move(appVersion), inbox_));
    return true;
}

void RoomClient::SetServerSettings(const ServerSettings& settings) {
    settingsAppId_ = settings.AppId;
    service_ = settings.Server != nullptr ? settings.Server->core_ : nullptr;
}

void RoomClient::SetServiceAddress(std::string address) {
    serviceAddress_ = std::move(address);
}

std::unique_ptr<RegionPinger> RoomClient::CreateRegionPinger() const {
    if (!serviceAddress_.empty())
        return std::make_unique<NetworkRegionPinger>(serviceAddress_);
    return std::make_unique<InProcessRegionPinger>(service_);
}

bool RoomClient::ConnectToBestRegion(std::string appVersion) {
    std::shared_ptr<ServerCore> service = service_.lock();
    if (service == nullptr && serviceAddress_.empty()) {
        Debug::LogWarning("ConnectToBestRegion: no service in the settings");
        return false;
    }
    if (Server() != nullptr) {
        Debug::LogWarning(OfflineMode() ? "ConnectToBestRegion: the client is in offline mode"
                                        : "ConnectToBestRegion: already connected");
        return false;
    }
    if (!serviceAddress_.empty()) {
        if (!Connect(settingsAppId_, std::move(appVersion), serviceAddress_))
            return false;
    } else {
        Attach(InProcessTransport(service, settingsAppId_, std::move(appVersion), inbox_));
    }
    toBestRegion_ = true;
    return true;
}

void RoomClient::Attach(std::unique_ptr<RoomTransport> transport) {
    transport_ = std::move(transport);
    state_ = ClientState::Connected;
}

void RoomClient::Disconnect() {
    if (state_ == ClientState::Disconnected) {
        return;
    }
    if (transport_ != nullptr)
        transport_->Disconnect();
    Drop(DisconnectCause::ClientRequest);
}

void RoomClient::Drop(DisconnectCause cause) {
    inbox_->Clear();
    inbox_->Push(DisconnectedMessage{cause});
    state_ = ClientState::Disconnected;
    transport_.reset();
    offlineServer_.reset();
    room_.reset();
    actorNumber_ = -1;
    currentRegion_.reset();
    toBestRegion_ = false;
}

RoomTransport* RoomClient::Server() {
    if (state_ == ClientState::Disconnected) {
        return nullptr;
    }
    if (std::optional<DisconnectCause> cause = transport_->Lost()) {
        Drop(*cause);
        return nullptr;
    }
    return transport_.get();
}

ClientState RoomClient::State() const {
    return state_ != ClientState::Disconnected && transport_->Lost() ? ClientState::Disconnected : state_;
}

bool RoomClient::SetOfflineMode(bool offline) {
    if (offline == OfflineMode()) {
        return true;
    }
    if (!offline) {
        Disconnect();
        return true;
    }
    if (Server() != nullptr) {
        Debug::LogWarning("SetOfflineMode: disconnect before going offline");
        return false;
    }
    offlineServer_ = std::make_unique<RoomServer>();
    Attach(InProcessTransport(offlineServer_->core_, "offline", "", inbox_));
    return true;
}

void RoomClient::SetNickName(std::string nickName) {
    nickName_ = std::move(nickName);
    if (room_) {
        for (Player& player : room_->players_) {
            if (player.isLocal_) {
                player.nickName_ = nickName_;
            }
        }
    }
    if (state_ == ClientState::Joining || state_ == ClientState::Joined) {
        if (auto server = Server()) {
            server->SetNickName(nickName_);
        }
    }
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    return Join(JoinMode::Create, name, options, "CreateRoom");
}

bool RoomClient::JoinRoom(const std::string& name) {
    return Join(JoinMode::Join, name, {}, "JoinRoom");
}

bool RoomClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options) {
    return Join(JoinMode::JoinOrCreate, name, options, "JoinOrCreateRoom");
}

bool RoomClient::Join(JoinMode mode, const std::string& name, const RoomOptions& options,
                      std::string_view operation) {
    std::string prefix = std::string(operation) + " \"" + name + "\": ";
    RoomTransport* server = Server();
    if (server == nullptr) {
        Debug::LogWarning(prefix + "not connected");
        return false;
    }
    if (state_ != ClientState::Connected) {
        Debug::LogWarning(prefix + "already in or joining a room");
        return false;
    }
    if (name.empty()) {
        Debug::LogWarning(prefix + "a room needs a name");
        return false;
    }
    state_ = ClientState::Joining;
    server->JoinRoom(OfflineMode() ? JoinMode::JoinOrCreate : mode, name, options, nickName_);
    return true;
}

bool RoomClient::LeaveRoom() {
    RoomTransport* server = Server();
    if (server == nullptr || (state_ != ClientState::Joining && state_ != ClientState::Joined)) {
        Debug::LogWarning("LeaveRoom: not in a room");
        return false;
    }
    server->LeaveRoom();
    inbox_->Clear();
    state_ = ClientState::Connected;
    room_.reset();
    actorNumber_ = -1;
    return true;
}

Player RoomClient::LocalPlayer() const {
    if (InRoom()) {
        if (const Player* player = room_->GetPlayer(actorNumber_)) {
            return *player;
        }
    }
    return Player(-1, nickName_, true, false);
}

std::optional<Player> RoomClient::MasterClient() const {
    if (!InRoom()) {
        return std::nullopt;
    }
    const Player* master = room_->GetPlayer(room_->MasterClientId());
    return master != nullptr ? std::optional<Player>(*master) : std::nullopt;
}

bool RoomClient::IsMasterClient() const {
    return InRoom() && room_->MasterClientId() == actorNumber_;
}

bool RoomClient::RaiseEvent(std::uint8_t code, const Value& content, const RaiseEventOptions& options,
                            const SendOptions& sendOptions) {
    std::string prefix = "RaiseEvent " + std::to_string(code) + ": ";
    RoomTransport* server = Server();
    if (server == nullptr || state_ != ClientState::Joined) {
        Debug::LogWarning(prefix + (server == nullptr ? "not connected" : "not in a room"));
        return false;
    }
    bool cached = options.CachingOption == EventCaching::AddToRoomCache ||
                  options.CachingOption == EventCaching::AddToRoomCacheGlobal;
    // A late joiner is neither a listed target nor the master, so such an event could never be replayed.
    if (cached && (!options.TargetActors.empty() || options.Receivers == ReceiverGroup::MasterClient)) {
        Debug::LogWarning(prefix + "only events for the receiver groups Others and All can be cached");
        return false;
    }
    EncodeResult bytes = Codec::Encode(content, types_);
    if (!bytes.Ok()) {
        Debug::LogError(prefix + "cannot encode the content: " + bytes.error);
        return false;
    }
    // Cached events are replayed to late joiners, so they cannot be allowed to go missing.
    server->RaiseEvent(code, std::make_shared<const Bytes>(std::move(*bytes.value)), options,
                       sendOptions.Reliability || cached);
    return true;
}

bool RoomClient::WaitForServer(std::chrono::milliseconds limit) {
    RoomTransport* server = Server();
    return server != nullptr && server->WaitForServer(limit);
}

void RoomClient::Service() {
    if (RoomTransport* server = Server())
        server->Receive();
    Server();
    std::uint64_t end = inbox_->NextSequence();
    while (std::optional<Message> message = inbox_->PopBefore(end)) {
        std::visit(ClientMessageHandler{*this}, *message);
    }
}

bool RoomClient::JoinLobby() {
    return false;
}

bool RoomClient::LeaveLobby() {
    return false;
}

bool RoomClient::InLobby() const {
    return false;
}

bool RoomClient::SetMasterClient(int) {
    return false;
}

bool RoomClient::SetRoomProperties(const StringTable&) {
    return false;
}

bool RoomClient::SetRoomOpen(bool) {
    return false;
}

bool RoomClient::SetRoomVisible(bool) {
    return false;
}

bool RoomClient::SetLocalPlayerProperties(const StringTable&) {
    return false;
}

bool RoomClient::SetPlayerProperties(int, const StringTable&) {
    return false;
}

double RoomClient::ServiceTime() const {
    return 0;
}

std::int32_t RoomClient::ServerTimestamp() const {
    return 0;
}

void RoomClient::FetchServerTimestamp() {}

int RoomClient::LastRoundTripTime() const {
    return 0;
}

int RoomClient::AverageRoundTripTime() const {
    return 0;
}

}  // namespace engine::rooms
