#include "engine/rooms/NetworkRoomServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <optional>
#include <variant>

#include "engine/rooms/Messages.h"
#include "engine/rooms/NetworkWire.h"
#include "engine/rooms/ServerCore.h"
#include "engine/rooms/Wire.h"

namespace engine::rooms {

bool net::Initialize() {
    static const bool initialized = enet_initialize() == 0;
    return initialized;
}

namespace {

// The region of the server whose host is being serviced on this thread: ENet's intercept gets no context.
thread_local RegionCode servingRegion = RegionCode::Eu;

// Answers region pings on the game socket, so the round trip measured is the one the game will have.
int ENET_CALLBACK AnswerPing(ENetHost* host, ENetEvent*) {
    if (host->receivedDataLength != net::PingSize ||
        !std::equal(net::PingMagic.begin(), net::PingMagic.end(), host->receivedData)) {
        return 0;
    }
    auto region = static_cast<std::uint8_t>(servingRegion);
    std::array<std::uint8_t, net::PongSize> pong{};
    std::copy(net::PongMagic.begin(), net::PongMagic.end(), pong.begin());
    pong[net::PongMagic.size()] = region;
    std::copy_n(host->receivedData + net::PingMagic.size(), 8, pong.begin() + net::PongMagic.size() + 1);
    ENetBuffer buffer{pong.data(), pong.size()};
    enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
    return 1;
}

void SendPacket(ENetPeer* peer, const Bytes& bytes, bool reliable) {
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(peer, reliable ? net::ReliableChannel : net::SequencedChannel, packet) != 0)
        enet_packet_destroy(packet);
}

}  // namespace

std::unique_ptr<NetworkRoomServer> NetworkRoomServer::Start(const Options& options, std::string& error) {
    if (!net::Initialize()) {
        error = "the network library did not start";
        return nullptr;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = options.port;
    ENetHost* host = enet_host_create(&address, options.maxPeers, net::ChannelCount, 0, 0);
    if (host == nullptr) {
        error = "cannot listen on UDP port " + std::to_string(options.port);
        return nullptr;
    }
    return std::unique_ptr<NetworkRoomServer>(new NetworkRoomServer(host, options));
}

NetworkRoomServer::NetworkRoomServer(ENetHost* host, const Options& options)
    : host_(host), options_(options), core_(std::make_shared<ServerCore>()) {
    core_->SetRegions({{options.region, 0}});
    if (options.clock)
        core_->SetClock(options.clock);
    host_->maximumPacketSize = Wire::MaxPacket;
    // Room snapshots and lists need the packet size; the data a peer may keep waiting stays at one such
    // packet, so a thousand peers cannot hold more than a gigabyte between them.
    host_->maximumWaitingData = Wire::MaxPacket;
    host_->intercept = AnswerPing;
}

NetworkRoomServer::~NetworkRoomServer() {
    for (auto& [peer, state] : peers_)
        enet_peer_disconnect_now(peer, net::DropShutdown);
    enet_host_flush(host_);
    enet_host_destroy(host_);
}

std::uint16_t NetworkRoomServer::Port() const {
    return host_->address.port;
}

void NetworkRoomServer::Service(std::chrono::milliseconds wait) {
    servingRegion = options_.region;
    ENetEvent event;
    auto timeout = static_cast<enet_uint32>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
    for (int result = enet_host_service(host_, &event, timeout); result > 0;
         result = enet_host_check_events(host_, &event)) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                auto limit = static_cast<enet_uint32>(options_.peerTimeout.count());
                enet_peer_timeout(event.peer, 0, limit, limit);
                peers_[event.peer] = Peer{0, std::make_shared<Inbox>()};
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                Receive(event.peer, event.channelID, {event.packet->data, event.packet->dataLength});
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                Forget(event.peer);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        for (auto& [peer, state] : peers_)
            SendOut(state, peer);
    }
    core_->Update();
    for (auto& [peer, state] : peers_)
        SendOut(state, peer);
    enet_host_flush(host_);
}

void NetworkRoomServer::Receive(ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    auto found = peers_.find(peer);
    if (found == peers_.end())
        return;
    Peer& state = found->second;
    // What the server's clock has ended comes before anything asked after it.
    core_->Update();
    Result<Request> request = Wire::DecodeRequest(bytes);
    if (!request.Ok()) {
        Drop(peer, net::DropMalformed);
        return;
    }
    bool hello = std::holds_alternative<HelloRequest>(*request.value);
    // The greeting comes first and once: until it, the peer has no connection to act for.
    if (hello == (state.connection != 0)) {
        Drop(peer, net::DropMalformed);
        return;
    }
    std::optional<int> closed;
    bool valid = std::visit(
        [&](auto& r) -> bool {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, HelloRequest>) {
                state.connection = core_->Connect(r.appId, r.appVersion, state.inbox, r.clientMs);
            } else if constexpr (std::is_same_v<T, JoinRequest>) {
                // A join names its room; only a creation leaves the name to the server.
                if (r.name.empty() && r.mode == JoinMode::Join)
                    return false;
                core_->JoinRoom(state.connection, r.mode, r.name, r.options, r.nickName, r.playerProperties);
            } else if constexpr (std::is_same_v<T, LeaveRequest>) {
                core_->LeaveRoom(state.connection);
            } else if constexpr (std::is_same_v<T, NickNameRequest>) {
                core_->SetNickName(state.connection, r.nickName);
            } else if constexpr (std::is_same_v<T, RaiseEventRequest>) {
                core_->RaiseEvent(state.connection, r.code, std::move(r.content), r.options,
                                  channel == net::ReliableChannel);
            } else if constexpr (std::is_same_v<T, JoinLobbyRequest>) {
                core_->JoinLobby(state.connection);
            } else if constexpr (std::is_same_v<T, LeaveLobbyRequest>) {
                core_->LeaveLobby(state.connection);
            } else if constexpr (std::is_same_v<T, RoomPropertiesRequest>) {
                core_->SetRoomProperties(state.connection, r.changes);
            } else if constexpr (std::is_same_v<T, PlayerPropertiesRequest>) {
                core_->SetPlayerProperties(state.connection, r.changes);
            } else if constexpr (std::is_same_v<T, RoomFlagRequest>) {
                core_->SetRoomFlag(state.connection, r.flag, r.value);
            } else if constexpr (std::is_same_v<T, SetMasterRequest>) {
                core_->SetMasterClient(state.connection, r.actor);
            } else if constexpr (std::is_same_v<T, CloseConnectionRequest>) {
                closed = core_->CloseConnection(state.connection, r.actor);
            } else if constexpr (std::is_same_v<T, TimeRequest>) {
                core_->Time(state.connection, r.clientMs);
            } else if constexpr (std::is_same_v<T, SyncRequest>) {
                SendOut(state, peer);
                SendPacket(peer, Wire::EncodeReply(SyncReply{r.token}), true);
            }
            return true;
        },
        *request.value);
    if (!valid)
        Drop(peer, net::DropMalformed);
    if (closed)
        Close(*closed);
}

void NetworkRoomServer::Close(int connection) {
    auto found = std::find_if(peers_.begin(), peers_.end(), [connection](const auto& entry) {
        return entry.second.connection == connection;
    });
    if (found == peers_.end())
        return;
    ENetPeer* peer = found->first;
    Forget(peer);
    // Queued after what was sent to it and acknowledged, so that the peer learns why rather than timing out.
    enet_peer_disconnect(peer, net::DropClosedByMaster);
}

void NetworkRoomServer::SendOut(Peer& state, ENetPeer* to) {
    std::uint64_t end = state.inbox->NextSequence();
    while (std::optional<Message> message = state.inbox->PopBefore(end)) {
        const auto* event = std::get_if<EventMessage>(&*message);
        SendPacket(to, Wire::EncodeReply(*message), event == nullptr || event->reliable);
    }
}

void NetworkRoomServer::Drop(ENetPeer* peer, std::uint32_t reason) {
    Forget(peer);
    enet_peer_disconnect_now(peer, reason);
}

void NetworkRoomServer::Forget(ENetPeer* peer) {
    auto found = peers_.find(peer);
    if (found == peers_.end())
        return;
    if (found->second.connection != 0)
        core_->Disconnect(found->second.connection);
    peers_.erase(found);
}

RoomServerThread::RoomServerThread(std::unique_ptr<NetworkRoomServer> server)
    : server_(std::move(server)), port_(server_->Port()), thread_([this](std::stop_token stop) {
          while (!stop.stop_requested())
              server_->Service(std::chrono::milliseconds(5));
      }) {}

RoomServerThread::~RoomServerThread() {
    thread_.request_stop();
    thread_.join();
}

std::string RoomServerThread::Address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

}  // namespace engine::rooms
