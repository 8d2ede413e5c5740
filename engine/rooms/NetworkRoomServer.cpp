#include "engine/rooms/NetworkRoomServer.h"

#include <enet/enet.h>
#include <pthread.h>

#include <ctime>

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

// Lobbies are told their changed room lists at most this often, whatever the changes in between, and less
// often when the lists are long.
constexpr auto RoomListInterval = std::chrono::milliseconds(100);

constexpr int SocketBufferBytes = 4 * 1024 * 1024;
constexpr enet_uint32 RefusalTimeoutMs = 1000;

ENetPacket* NewPacket(const Bytes& bytes, bool reliable) {
    return enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
}

bool Reliable(const Message& message) {
    const auto* event = std::get_if<EventMessage>(&message);
    return event == nullptr || event->reliable;
}

// False when the peer cannot take it, the packet then left to its maker.
bool Queue(ENetPeer* peer, ENetPacket* packet, bool reliable) {
    return enet_peer_send(peer, reliable ? net::ReliableChannel : net::SequencedChannel, packet) == 0;
}

void SendPacket(ENetPeer* peer, const Bytes& bytes, bool reliable) {
    ENetPacket* packet = NewPacket(bytes, reliable);
    if (!Queue(peer, packet, reliable))
        enet_packet_destroy(packet);
}

}  // namespace

// The packets of the messages that go to several peers in one send-out, each encoded once; the network
// library frees one when the last peer is done with it.
class NetworkRoomServer::Packets {
public:
    Packets() = default;
    Packets(const Packets&) = delete;
    Packets& operator=(const Packets&) = delete;
    ~Packets() {
        for (auto& [message, entry] : packets_) {
            if (entry.second->referenceCount == 0)
                enet_packet_destroy(entry.second);
        }
    }

    ENetPacket* Of(const Inbox::Shared& message) {
        auto [it, added] = packets_.try_emplace(message.get(), message, nullptr);
        if (added)
            it->second.second = NewPacket(Wire::EncodeReply(*message), Reliable(*message));
        return it->second.second;
    }

private:
    // The message is held, so that its address is not another's before the send-out ends.
    std::unordered_map<const Message*, std::pair<Inbox::Shared, ENetPacket*>> packets_;
};

std::unique_ptr<NetworkRoomServer> NetworkRoomServer::Start(const Options& options, std::string& error) {
    if (!net::Initialize()) {
        error = "the network library did not start";
        return nullptr;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = options.port;
    std::size_t slots = std::min(options.maxPeers + RefusalSlots, MaxPeerSlots);
    ENetHost* host = enet_host_create(&address, slots, net::ChannelCount, 0, 0);
    if (host == nullptr) {
        error = "cannot listen on UDP port " + std::to_string(options.port);
        return nullptr;
    }
    return std::unique_ptr<NetworkRoomServer>(new NetworkRoomServer(host, options));
}

NetworkRoomServer::NetworkRoomServer(ENetHost* host, const Options& options)
    : host_(host), options_(options), core_(std::make_shared<ServerCore>()) {
    core_->SetRegions({{options.region, 0}});
    core_->SetLimits(options.limits);
    if (options.clock)
        core_->SetClock(options.clock);
    host_->maximumPacketSize = Wire::MaxPacket;
    // Room snapshots and lists need the packet size; the data a peer may keep waiting stays at one such
    // packet, so a thousand peers cannot hold more than a gigabyte between them.
    host_->maximumWaitingData = Wire::MaxPacket;
    host_->intercept = AnswerPing;
    // Room for the datagrams of many peers that arrive while a tick's sends go out, so that a burst of them
    // does not drop another's (the system may grant less).
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, SocketBufferBytes);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, SocketBufferBytes);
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
            case ENET_EVENT_TYPE_CONNECT:
                Admit(event.peer);
                break;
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
    }
    core_->Update();
    auto now = std::chrono::steady_clock::now();
    if (now >= nextRoomLists_) {
        std::size_t bytes = core_->PublishRoomLists([this](int connection) { return Drained(connection); });
        auto sending =
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                static_cast<double>(bytes) /
                static_cast<double>(std::max<std::size_t>(options_.roomListBytesPerSecond, 1))));
        nextRoomLists_ = now + std::max<std::chrono::steady_clock::duration>(RoomListInterval, sending);
    }
    SendOut();
    enet_host_flush(host_);
}

void NetworkRoomServer::Admit(ENetPeer* peer) {
    std::uint32_t address = peer->address.host;
    auto fromAddress = perAddress_.find(address);
    // Told reliably, so that a refusal lost on the way is not taken for a server that does not answer; a peer
    // that does not take it soon gives its slot back.
    std::optional<std::uint32_t> refusal;
    if (peers_.size() >= options_.maxPeers)
        refusal = net::DropServerFull;
    else if (fromAddress != perAddress_.end() && fromAddress->second >= options_.maxPerAddress)
        refusal = net::DropTooManyFromAddress;
    if (refusal) {
        enet_peer_timeout(peer, 0, RefusalTimeoutMs, RefusalTimeoutMs);
        enet_peer_disconnect(peer, *refusal);
        return;
    }
    ++perAddress_[address];
    auto limit = static_cast<enet_uint32>(options_.peerTimeout.count());
    enet_peer_timeout(peer, 0, limit, limit);
    auto inbox = std::make_shared<Inbox>();
    inbox->OnFilled([this, peer] { filled_.push_back(peer); });
    peers_[peer] = Peer{0, std::move(inbox), address};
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
                byConnection_[state.connection] = peer;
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
                core_->RefreshRoomList(state.connection);
                Packets packets;
                SendOut(state, peer, packets);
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
    auto found = byConnection_.find(connection);
    if (found == byConnection_.end())
        return;
    ENetPeer* peer = found->second;
    Forget(peer);
    // Queued after what was sent to it and acknowledged, so that the peer learns why rather than timing out.
    enet_peer_disconnect(peer, net::DropClosedByMaster);
}

void NetworkRoomServer::SendOut() {
    std::vector<ENetPeer*> filled;
    filled.swap(filled_);
    Packets packets;
    for (ENetPeer* peer : filled) {
        auto found = peers_.find(peer);
        if (found != peers_.end())
            SendOut(found->second, peer, packets);
    }
}

void NetworkRoomServer::SendOut(Peer& state, ENetPeer* to, Packets& packets) {
    std::uint64_t end = state.inbox->NextSequence();
    while (Inbox::Shared message = state.inbox->PopSharedBefore(end)) {
        bool reliable = Reliable(*message);
        if (message.use_count() > 1)
            Queue(to, packets.Of(message), reliable);
        else
            SendPacket(to, Wire::EncodeReply(*message), reliable);
    }
}

bool NetworkRoomServer::Drained(int connection) const {
    auto found = byConnection_.find(connection);
    return found != byConnection_.end() && enet_list_empty(&found->second->outgoingCommands);
}

void NetworkRoomServer::Drop(ENetPeer* peer, std::uint32_t reason) {
    Forget(peer);
    enet_peer_disconnect_now(peer, reason);
}

void NetworkRoomServer::Forget(ENetPeer* peer) {
    auto found = peers_.find(peer);
    if (found == peers_.end())
        return;
    if (found->second.connection != 0) {
        core_->Disconnect(found->second.connection);
        byConnection_.erase(found->second.connection);
    }
    auto fromAddress = perAddress_.find(found->second.address);
    if (fromAddress != perAddress_.end() && --fromAddress->second == 0)
        perAddress_.erase(fromAddress);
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

std::chrono::nanoseconds RoomServerThread::CpuTime() {
    clockid_t clock{};
    timespec used{};
    if (pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 || clock_gettime(clock, &used) != 0)
        return {};
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

}  // namespace engine::rooms
