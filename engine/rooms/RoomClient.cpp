#include "engine/rooms/RoomClient.h"

#include <algorithm>
#include <variant>

#include "engine/base/Debug.h"
#include "engine/loop/Engine.h"
#include "engine/rooms/Messages.h"
#include "engine/rooms/RoomServer.h"
#include "engine/rooms/ServerCore.h"

namespace engine::rooms {

struct ClientMessageHandler {
    RoomClient& client;

    void operator()(const JoinedMessage& message) {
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
        client.state_ = ClientState::Connected;
        client.onJoinRoomFailed_.Invoke(message.error, message.message);
    }

    void operator()(const PlayerEnteredMessage& message) {
        std::vector<Player>& players = client.room_->players_;
        Player player(message.actor, message.nickName, false, false);
        auto at = std::find_if(players.begin(), players.end(),
                               [&](const Player& p) { return p.ActorNumber() > message.actor; });
        players.insert(at, player);
        client.onPlayerEnteredRoom_.Invoke(player);
    }

    void operator()(const PlayerLeftMessage& message) {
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
        client.room_->masterClientId_ = message.actor;
        for (Player& player : client.room_->players_) {
            player.isMasterClient_ = player.actorNumber_ == message.actor;
        }
        if (const Player* master = client.room_->GetPlayer(message.actor)) {
            client.onMasterClientSwitched_.Invoke(Player(*master));
        }
    }

    void operator()(const NickNameMessage& message) {
        for (Player& player : client.room_->players_) {
            if (player.actorNumber_ == message.actor) {
                player.nickName_ = message.nickName;
            }
        }
    }

    void operator()(const EventMessage& message) {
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
    if (auto server = server_.lock()) {
        server->Disconnect(connection_);
    }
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

bool RoomClient::Connect(std::string appId, std::string appVersion, RoomServer& server) {
    if (Server() != nullptr) {
        Debug::LogWarning(OfflineMode() ? "Connect: the client is in offline mode"
                                        : "Connect: already connected");
        return false;
    }
    Attach(std::move(appId), std::move(appVersion), server.core_);
    return true;
}

void RoomClient::SetServerSettings(const ServerSettings& settings) {
    settingsAppId_ = settings.AppId;
    service_ = settings.Server != nullptr ? settings.Server->core_ : nullptr;
}

std::unique_ptr<RegionPinger> RoomClient::CreateRegionPinger() const {
    return std::make_unique<InProcessRegionPinger>(service_);
}

bool RoomClient::ConnectToBestRegion(std::string appVersion) {
    std::shared_ptr<ServerCore> service = service_.lock();
    if (service == nullptr) {
        Debug::LogWarning("ConnectToBestRegion: no service in the settings");
        return false;
    }
    if (Server() != nullptr) {
        Debug::LogWarning(OfflineMode() ? "ConnectToBestRegion: the client is in offline mode"
                                        : "ConnectToBestRegion: already connected");
        return false;
    }
    Attach(settingsAppId_, std::move(appVersion), service);
    toBestRegion_ = true;
    return true;
}

void RoomClient::Attach(std::string appId, std::string appVersion,
                        const std::shared_ptr<ServerCore>& server) {
    server_ = server;
    connection_ = server->Connect(std::move(appId), std::move(appVersion), inbox_);
    state_ = ClientState::Connected;
}

void RoomClient::Disconnect() {
    if (state_ == ClientState::Disconnected) {
        return;
    }
    if (auto server = server_.lock()) {
        server->Disconnect(connection_);
    }
    Drop(DisconnectCause::ClientRequest);
}

void RoomClient::Drop(DisconnectCause cause) {
    inbox_->Clear();
    inbox_->Push(DisconnectedMessage{cause});
    state_ = ClientState::Disconnected;
    server_.reset();
    offlineServer_.reset();
    connection_ = 0;
    room_.reset();
    actorNumber_ = -1;
    currentRegion_.reset();
    toBestRegion_ = false;
}

std::shared_ptr<ServerCore> RoomClient::Server() {
    if (state_ == ClientState::Disconnected) {
        return nullptr;
    }
    std::shared_ptr<ServerCore> server = server_.lock();
    if (server == nullptr) {
        Drop(DisconnectCause::ServerClosed);
    }
    return server;
}

ClientState RoomClient::State() const {
    return state_ != ClientState::Disconnected && server_.expired() ? ClientState::Disconnected : state_;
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
    Attach("offline", "", offlineServer_->core_);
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
            server->SetNickName(connection_, nickName_);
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
    std::shared_ptr<ServerCore> server = Server();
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
    server->JoinRoom(connection_, OfflineMode() ? JoinMode::JoinOrCreate : mode, name, options, nickName_);
    return true;
}

bool RoomClient::LeaveRoom() {
    std::shared_ptr<ServerCore> server = Server();
    if (server == nullptr || (state_ != ClientState::Joining && state_ != ClientState::Joined)) {
        Debug::LogWarning("LeaveRoom: not in a room");
        return false;
    }
    server->LeaveRoom(connection_);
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
                            const SendOptions&) {
    std::string prefix = "RaiseEvent " + std::to_string(code) + ": ";
    std::shared_ptr<ServerCore> server = Server();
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
    server->RaiseEvent(connection_, code, std::make_shared<const Bytes>(std::move(*bytes.value)), options);
    return true;
}

void RoomClient::Service() {
    Server();
    std::uint64_t end = inbox_->NextSequence();
    while (std::optional<Message> message = inbox_->PopBefore(end)) {
        std::visit(ClientMessageHandler{*this}, *message);
    }
}

}  // namespace engine::rooms
