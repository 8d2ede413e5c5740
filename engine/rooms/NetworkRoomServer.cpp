#include "engine/rooms/NetworkRoomServer.h"

#include <enet/enet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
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

// The slots that the first datagram read puts back, while a service's walk before its read is kept from them.
thread_local std::size_t slotsOnArrival = 0;

int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent* event) {
    if (slotsOnArrival != 0)
        host->peerCount = std::exchange(slotsOnArrival, 0);
    return AnswerPing(host, event);
}

// Lobbies are told their changed room lists at most this often, whatever the changes in between, and less
// often when the lists are long.
constexpr auto RoomListInterval = std::chrono::milliseconds(100);

constexpr int SocketBufferBytes = 4 * 1024 * 1024;
constexpr enet_uint32 RefusalTimeoutMs = 1000;
// The network library reads at most this many datagrams at one service, and so takes in at most this many
// connections; it stops early at a connection or disconnection, which it hands over at once.
constexpr std::size_t DatagramsPerService = 256;
// Services of the network library in one tick, so that a burst of connections is taken in quickly and a
// flood of datagrams still lets the tick end.
constexpr int ServicesPerTick = 16;
// How long the server's own threads wait for packets before they see to the network library's timers.
constexpr auto WorkerWait = std::chrono::milliseconds(10);
// A host acts at most this often: what arrives within a tick is handled together, and what it tells a peer
// leaves in one flush. A tick's own cost (its walks over the slots, its sleep) is tens of microseconds with a
// thousand peers, so serving each datagram as it arrives would take a whole core; this tick keeps a message's
// wait for the server within half a millisecond for a few percent of one.
constexpr auto TickInterval = std::chrono::microseconds(500);

// A socket closed when the server ends.
struct OwnedSocket {
    explicit OwnedSocket(int fd = -1) : fd(fd) {}
    OwnedSocket(OwnedSocket&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    OwnedSocket& operator=(OwnedSocket&& other) noexcept {
        std::swap(fd, other.fd);
        return *this;
    }
    ~OwnedSocket() {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
};

std::string InUse(std::uint16_t port) {
    return "port " + std::to_string(port) + " is in use";
}

// Sockets that share a port let any later process of the same user share it too, and split the clients
// with it. So the port is first bound alone, which fails while anyone holds it, and then a lock named after
// it is taken for the server's life, so that a second server starting in the moment before the shared
// sockets are bound is refused too. The port taken (a free one for 0), or none with `error`.
std::optional<std::uint16_t> TakePortAlone(std::uint16_t port, OwnedSocket& lock, std::string& error) {
    OwnedSocket alone(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    if (alone.fd < 0 || ::bind(alone.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        error = errno == EADDRINUSE ? InUse(port) : "cannot listen on UDP port " + std::to_string(port);
        return std::nullopt;
    }
    if (::getsockname(alone.fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = "cannot listen on UDP port " + std::to_string(port);
        return std::nullopt;
    }
    const std::uint16_t taken = ntohs(address.sin_port);
    lock = OwnedSocket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    // An abstract name: nothing on disk, and gone with the process however it ends.
    const std::string text = "deepreign-roomserver-udp-" + std::to_string(taken);
    std::copy(text.begin(), text.end(), name.sun_path + 1);
    const auto nameLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
    if (lock.fd < 0 || ::bind(lock.fd, reinterpret_cast<sockaddr*>(&name), nameLength) != 0) {
        error = InUse(taken);
        return std::nullopt;
    }
    return taken;
}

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

// The packets of the messages that go to several peers in one send-out, each encoded once; the network
// library frees one when the last peer is done with it.
class Packets {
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

}  // namespace

// What the hosts share, under the mutex.
struct NetworkRoomServer::Shared {
    std::mutex mutex;
    ServerCore core;
    std::size_t peers = 0;
    std::unordered_map<std::uint32_t, std::size_t> perAddress;
    // The host of each greeted connection.
    std::unordered_map<int, Host*> hostOf;
    // The hosts that the thread holding the lock has given work, to be woken once it lets go of the lock.
    std::vector<Host*> toWake;
    // Held while the server lives, when its hosts share the port.
    OwnedSocket portLock;
};

class NetworkRoomServer::Host {
public:
    Host(ENetHost* host, const Options& options, Shared& shared);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    std::uint16_t Port() const { return host_->address.port; }
    void Service(std::chrono::milliseconds wait);
    // Cuts short the wait of the host's thread.
    void Wake();

private:
    struct Peer {
        int connection = 0;
        std::shared_ptr<Inbox> inbox;
        std::uint32_t address = 0;
    };
    // What leaves for a peer, in order: a message of its inbox, or a reply of the host's own.
    struct Outgoing {
        ENetPeer* peer;
        Inbox::Shared message;
        Bytes reply;
    };

    // An event of the network library, with the request of a packet decoded before the lock is taken.
    struct Received {
        ENetEvent event;
        std::optional<Request> request;
    };

    // Until a packet arrives, another thread wakes the host, or `wait` passes.
    void Await(std::chrono::milliseconds wait);
    // Then until a tick has passed since the previous one.
    void Pace();
    // The network library walks every slot of its host at each service and flush. It fills the lowest free
    // slot first, so it is shown the slots up to the highest one in use and enough free ones above for the
    // connections of one service; the host's own bound counts all its slots.
    void FitSlots();
    // A service of the network library that does not take its walk before the read: since the last flush
    // nothing new waits to be sent, and the walk after the read sees to the timers. A service that reads
    // nothing is done again in full, so that the timers still run when nothing arrives, and so is one in which
    // the library's once-a-second bandwidth pass over the slots is due.
    int ServiceReceived(ENetEvent& event);
    void Handle(Received& received);
    // Takes the new peer in, unless it is past a bound.
    void Admit(ENetPeer* peer);
    void Receive(ENetPeer* peer, std::uint8_t channel, std::optional<Request>& request);
    void Drop(ENetPeer* peer, std::uint32_t reason);
    void Forget(ENetPeer* peer);
    // Ends the connection that the room's master closed, on the host that holds it.
    void Close(int connection);
    // Takes what the peers' inboxes got since they were last taken, to be sent out of the lock.
    void TakeOut();
    void TakeOut(Peer& peer, ENetPeer* to);
    void SendOut();
    // The connection's peer has sent everything queued for it, so that a new room list is not stacked on
    // lists it has not yet taken.
    bool Drained(int connection) const;

    ENetHost* host_;
    std::size_t slots_;
    Options options_;
    Shared& shared_;
    int wake_;
    std::unordered_map<ENetPeer*, Peer> peers_;
    std::unordered_map<int, ENetPeer*> byConnection_;
    // Under the lock: the peers whose inboxes got something since they were last taken (some may be gone),
    // and the connections of this host that masters on other hosts closed.
    std::vector<ENetPeer*> filled_;
    std::vector<int> closeAsked_;
    // This host's thread holds the lock, and needs no waking for what it does itself.
    bool handling_ = false;
    // Taken under the lock, sent out of it, closed after.
    std::vector<Outgoing> outgoing_;
    std::vector<ENetPeer*> closing_;
    std::vector<Received> received_;
    std::chrono::steady_clock::time_point nextRoomLists_;
    std::chrono::steady_clock::time_point lastTick_;
};

std::unique_ptr<NetworkRoomServer> NetworkRoomServer::Start(const Options& options, std::string& error) {
    if (!net::Initialize()) {
        error = "the network library did not start";
        return nullptr;
    }
    if (options.threads < 1 || options.threads > MaxThreads) {
        error = "the threads must be 1 to " + std::to_string(MaxThreads);
        return nullptr;
    }
    std::size_t slots = std::min(options.maxPeers + RefusalSlots, MaxPeerSlots);
    std::vector<ENetHost*> hosts;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = options.port;
    // The hosts of one server share its port; one host alone keeps it to itself.
    const int sharePort = options.threads > 1 ? 1 : 0;
    OwnedSocket portLock;
    if (sharePort != 0) {
        const std::optional<std::uint16_t> taken = TakePortAlone(options.port, portLock, error);
        if (!taken)
            return nullptr;
        address.port = *taken;
    }
    while (hosts.size() < options.threads) {
        ENetHost* host = enet_host_create(nullptr, slots, net::ChannelCount, 0, 0);
        if (host != nullptr)
            hosts.push_back(host);
        if (host == nullptr ||
            setsockopt(host->socket, SOL_SOCKET, SO_REUSEPORT, &sharePort, sizeof sharePort) != 0 ||
            enet_socket_bind(host->socket, &address) != 0 ||
            enet_socket_get_address(host->socket, &host->address) != 0) {
            const bool inUse = errno == EADDRINUSE;
            for (ENetHost* made : hosts)
                enet_host_destroy(made);
            error = inUse ? InUse(address.port) : "cannot listen on UDP port " + std::to_string(address.port);
            return nullptr;
        }
        address.port = host->address.port;
    }
    std::unique_ptr<NetworkRoomServer> server(new NetworkRoomServer(std::move(hosts), options));
    server->shared_->portLock = std::move(portLock);
    return server;
}

NetworkRoomServer::NetworkRoomServer(std::vector<ENetHost*> hosts, const Options& options)
    : shared_(std::make_unique<Shared>()) {
    shared_->core.SetRegions({{options.region, 0}});
    shared_->core.SetLimits(options.limits);
    if (options.clock)
        shared_->core.SetClock(options.clock);
    Options each = options;
    each.roomListBytesPerSecond = std::max<std::size_t>(options.roomListBytesPerSecond / hosts.size(), 1);
    for (ENetHost* host : hosts)
        hosts_.push_back(std::make_unique<Host>(host, each, *shared_));
    for (std::size_t i = 1; i < hosts_.size(); ++i) {
        workers_.emplace_back([host = hosts_[i].get()](std::stop_token stop) {
            while (!stop.stop_requested())
                host->Service(WorkerWait);
        });
    }
}

NetworkRoomServer::~NetworkRoomServer() {
    for (std::size_t i = 0; i < workers_.size(); ++i) {
        workers_[i].request_stop();
        hosts_[i + 1]->Wake();
    }
    workers_.clear();
}

std::uint16_t NetworkRoomServer::Port() const {
    return hosts_.front()->Port();
}

void NetworkRoomServer::Service(std::chrono::milliseconds wait) {
    hosts_.front()->Service(wait);
}

int NetworkRoomServer::PeerCount() const {
    std::lock_guard lock(shared_->mutex);
    return static_cast<int>(shared_->peers);
}

std::chrono::nanoseconds NetworkRoomServer::WorkerCpuTime() {
    std::chrono::nanoseconds used{};
    for (std::jthread& worker : workers_) {
        clockid_t clock{};
        timespec cpu{};
        if (pthread_getcpuclockid(worker.native_handle(), &clock) == 0 && clock_gettime(clock, &cpu) == 0)
            used += std::chrono::seconds(cpu.tv_sec) + std::chrono::nanoseconds(cpu.tv_nsec);
    }
    return used;
}

NetworkRoomServer::Host::Host(ENetHost* host, const Options& options, Shared& shared)
    : host_(host),
      slots_(host->peerCount),
      options_(options),
      shared_(shared),
      wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    host_->maximumPacketSize = Wire::MaxPacket;
    // Room snapshots and lists need the packet size; the data a peer may keep waiting stays at one such
    // packet, so a thousand peers cannot hold more than a gigabyte between them.
    host_->maximumWaitingData = Wire::MaxPacket;
    host_->intercept = Intercept;
    // Room for the datagrams of many peers that arrive while a tick's sends go out, so that a burst of them
    // does not drop another's (the system may grant less).
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, SocketBufferBytes);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, SocketBufferBytes);
}

NetworkRoomServer::Host::~Host() {
    for (auto& [peer, state] : peers_)
        enet_peer_disconnect_now(peer, net::DropShutdown);
    enet_host_flush(host_);
    host_->peerCount = slots_;
    enet_host_destroy(host_);
    if (wake_ >= 0)
        close(wake_);
}

void NetworkRoomServer::Host::Wake() {
    if (wake_ >= 0)
        eventfd_write(wake_, 1);
}

void NetworkRoomServer::Host::Await(std::chrono::milliseconds wait) {
    pollfd ready[2] = {{host_->socket, POLLIN, 0}, {wake_, POLLIN, 0}};
    auto timeout = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, 60'000));
    if (poll(ready, wake_ >= 0 ? 2 : 1, timeout) > 0 && (ready[1].revents & POLLIN) != 0) {
        eventfd_t woken = 0;
        eventfd_read(wake_, &woken);
    }
}

void NetworkRoomServer::Host::Pace() {
    auto due = lastTick_ + TickInterval;
    auto now = std::chrono::steady_clock::now();
    if (now < due) {
        std::this_thread::sleep_until(due);
        now = std::chrono::steady_clock::now();
    }
    lastTick_ = now;
}

void NetworkRoomServer::Host::FitSlots() {
    std::size_t used = host_->peerCount;
    while (used > 0 && host_->peers[used - 1].state == ENET_PEER_STATE_DISCONNECTED)
        --used;
    host_->peerCount = std::min(slots_, used + DatagramsPerService + RefusalSlots);
}

int NetworkRoomServer::Host::ServiceReceived(ENetEvent& event) {
    const enet_uint32 sinceBandwidthPass = enet_time_get() - host_->bandwidthThrottleEpoch;
    if (sinceBandwidthPass + 1 >= ENET_HOST_BANDWIDTH_THROTTLE_INTERVAL)
        return enet_host_service(host_, &event, 0);
    slotsOnArrival = host_->peerCount;
    host_->peerCount = 0;
    int result = enet_host_service(host_, &event, 0);
    if (slotsOnArrival == 0)
        return result;
    host_->peerCount = std::exchange(slotsOnArrival, 0);
    return result != 0 ? result : enet_host_service(host_, &event, 0);
}

void NetworkRoomServer::Host::Service(std::chrono::milliseconds wait) {
    servingRegion = options_.region;
    Await(wait);
    Pace();
    received_.clear();
    ENetEvent event;
    bool more = true;
    for (int round = 0; more && round < ServicesPerTick; ++round) {
        FitSlots();
        enet_uint32 read = host_->totalReceivedPackets;
        more = false;
        bool freed = false;
        for (int result = ServiceReceived(event); result > 0;
             result = enet_host_check_events(host_, &event)) {
            Received& received = received_.emplace_back(Received{event, std::nullopt});
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                Result<Request> request = Wire::DecodeRequest({event.packet->data, event.packet->dataLength});
                if (request.Ok())
                    received.request = std::move(*request.value);
            } else if (event.type == ENET_EVENT_TYPE_CONNECT) {
                more = true;
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                freed = true;
            }
        }
        // The slot of a disconnection is not given to another connection within the tick, whose events
        // still name that slot.
        more = !freed && (more || host_->totalReceivedPackets - read >= DatagramsPerService);
    }
    std::vector<Host*> waking;
    {
        std::lock_guard lock(shared_.mutex);
        handling_ = true;
        std::vector<int> asked;
        asked.swap(closeAsked_);
        for (int connection : asked)
            Close(connection);
        for (Received& received : received_)
            Handle(received);
        shared_.core.Update();
        auto now = std::chrono::steady_clock::now();
        if (now >= nextRoomLists_) {
            std::size_t bytes =
                shared_.core.PublishRoomLists([this](int connection) { return Drained(connection); });
            auto sending =
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                    static_cast<double>(bytes) / static_cast<double>(options_.roomListBytesPerSecond)));
            nextRoomLists_ = now + std::max<std::chrono::steady_clock::duration>(RoomListInterval, sending);
        }
        TakeOut();
        handling_ = false;
        waking.swap(shared_.toWake);
    }
    for (Host* host : waking)
        host->Wake();
    for (Received& received : received_) {
        if (received.event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(received.event.packet);
    }
    received_.clear();
    SendOut();
    enet_host_flush(host_);
}

void NetworkRoomServer::Host::Handle(Received& received) {
    const ENetEvent& event = received.event;
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            Admit(event.peer);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            Receive(event.peer, event.channelID, received.request);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            Forget(event.peer);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void NetworkRoomServer::Host::Admit(ENetPeer* peer) {
    std::uint32_t address = peer->address.host;
    auto fromAddress = shared_.perAddress.find(address);
    // Told reliably, so that a refusal lost on the way is not taken for a server that does not answer; a peer
    // that does not take it soon gives its slot back.
    std::optional<std::uint32_t> refusal;
    // This host's own slots count too: the system spreads peers over the hosts by their addresses, not by
    // load, and the slots kept for refusing must stay free to refuse.
    if (shared_.peers >= options_.maxPeers || peers_.size() + RefusalSlots >= slots_)
        refusal = net::DropServerFull;
    else if (fromAddress != shared_.perAddress.end() && fromAddress->second >= options_.maxPerAddress)
        refusal = net::DropTooManyFromAddress;
    if (refusal) {
        enet_peer_timeout(peer, 0, RefusalTimeoutMs, RefusalTimeoutMs);
        enet_peer_disconnect(peer, *refusal);
        return;
    }
    ++shared_.perAddress[address];
    ++shared_.peers;
    auto limit = static_cast<enet_uint32>(options_.peerTimeout.count());
    enet_peer_timeout(peer, 0, limit, limit);
    auto inbox = std::make_shared<Inbox>();
    // Filled under the lock, by this host's thread or another's.
    inbox->OnFilled([this, peer] {
        bool wake = filled_.empty() && !handling_;
        filled_.push_back(peer);
        if (wake)
            shared_.toWake.push_back(this);
    });
    peers_[peer] = Peer{0, std::move(inbox), address};
}

void NetworkRoomServer::Host::Receive(ENetPeer* peer, std::uint8_t channel, std::optional<Request>& request) {
    auto found = peers_.find(peer);
    if (found == peers_.end())
        return;
    Peer& state = found->second;
    ServerCore& core = shared_.core;
    // What the server's clock has ended comes before anything asked after it.
    core.Update();
    if (!request) {
        Drop(peer, net::DropMalformed);
        return;
    }
    bool hello = std::holds_alternative<HelloRequest>(*request);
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
                state.connection = core.Connect(r.appId, r.appVersion, state.inbox, r.clientMs);
                byConnection_[state.connection] = peer;
                shared_.hostOf[state.connection] = this;
            } else if constexpr (std::is_same_v<T, JoinRequest>) {
                // A join names its room; only a creation leaves the name to the server.
                if (r.name.empty() && r.mode == JoinMode::Join)
                    return false;
                core.JoinRoom(state.connection, r.mode, r.name, r.options, r.nickName, r.playerProperties);
            } else if constexpr (std::is_same_v<T, LeaveRequest>) {
                core.LeaveRoom(state.connection);
            } else if constexpr (std::is_same_v<T, NickNameRequest>) {
                core.SetNickName(state.connection, r.nickName);
            } else if constexpr (std::is_same_v<T, RaiseEventRequest>) {
                core.RaiseEvent(state.connection, r.code, std::move(r.content), r.options,
                                channel == net::ReliableChannel);
            } else if constexpr (std::is_same_v<T, JoinLobbyRequest>) {
                core.JoinLobby(state.connection);
            } else if constexpr (std::is_same_v<T, LeaveLobbyRequest>) {
                core.LeaveLobby(state.connection);
            } else if constexpr (std::is_same_v<T, RoomPropertiesRequest>) {
                core.SetRoomProperties(state.connection, r.changes);
            } else if constexpr (std::is_same_v<T, PlayerPropertiesRequest>) {
                core.SetPlayerProperties(state.connection, r.changes);
            } else if constexpr (std::is_same_v<T, RoomFlagRequest>) {
                core.SetRoomFlag(state.connection, r.flag, r.value);
            } else if constexpr (std::is_same_v<T, SetMasterRequest>) {
                core.SetMasterClient(state.connection, r.actor);
            } else if constexpr (std::is_same_v<T, CloseConnectionRequest>) {
                closed = core.CloseConnection(state.connection, r.actor);
            } else if constexpr (std::is_same_v<T, TimeRequest>) {
                core.Time(state.connection, r.clientMs);
            } else if constexpr (std::is_same_v<T, SyncRequest>) {
                core.RefreshRoomList(state.connection);
                TakeOut(state, peer);
                outgoing_.push_back({peer, nullptr, Wire::EncodeReply(SyncReply{r.token})});
            }
            return true;
        },
        *request);
    if (!valid)
        Drop(peer, net::DropMalformed);
    if (closed)
        Close(*closed);
}

void NetworkRoomServer::Host::Close(int connection) {
    auto owner = shared_.hostOf.find(connection);
    if (owner == shared_.hostOf.end())
        return;
    if (owner->second != this) {
        Host& other = *owner->second;
        other.closeAsked_.push_back(connection);
        shared_.toWake.push_back(&other);
        return;
    }
    ENetPeer* peer = byConnection_.at(connection);
    Forget(peer);
    closing_.push_back(peer);
}

void NetworkRoomServer::Host::TakeOut() {
    std::vector<ENetPeer*> filled;
    filled.swap(filled_);
    for (ENetPeer* peer : filled) {
        auto found = peers_.find(peer);
        if (found != peers_.end())
            TakeOut(found->second, peer);
    }
}

void NetworkRoomServer::Host::TakeOut(Peer& state, ENetPeer* to) {
    std::uint64_t end = state.inbox->NextSequence();
    while (Inbox::Shared message = state.inbox->PopSharedBefore(end))
        outgoing_.push_back({to, std::move(message), {}});
}

void NetworkRoomServer::Host::SendOut() {
    {
        Packets packets;
        for (const Outgoing& out : outgoing_) {
            if (out.message == nullptr) {
                SendPacket(out.peer, out.reply, true);
                continue;
            }
            bool reliable = Reliable(*out.message);
            if (out.message.use_count() > 1)
                Queue(out.peer, packets.Of(out.message), reliable);
            else
                SendPacket(out.peer, Wire::EncodeReply(*out.message), reliable);
        }
    }
    outgoing_.clear();
    // Queued after what was sent to it and acknowledged, so that the peer learns why rather than timing out.
    for (ENetPeer* peer : closing_)
        enet_peer_disconnect(peer, net::DropClosedByMaster);
    closing_.clear();
}

bool NetworkRoomServer::Host::Drained(int connection) const {
    auto found = byConnection_.find(connection);
    return found != byConnection_.end() && enet_list_empty(&found->second->outgoingCommands);
}

void NetworkRoomServer::Host::Drop(ENetPeer* peer, std::uint32_t reason) {
    Forget(peer);
    enet_peer_disconnect_now(peer, reason);
}

void NetworkRoomServer::Host::Forget(ENetPeer* peer) {
    auto found = peers_.find(peer);
    if (found == peers_.end())
        return;
    if (found->second.connection != 0) {
        shared_.core.Disconnect(found->second.connection);
        byConnection_.erase(found->second.connection);
        shared_.hostOf.erase(found->second.connection);
    }
    auto fromAddress = shared_.perAddress.find(found->second.address);
    if (fromAddress != shared_.perAddress.end() && --fromAddress->second == 0)
        shared_.perAddress.erase(fromAddress);
    --shared_.peers;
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
        return server_->WorkerCpuTime();
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec) +
           server_->WorkerCpuTime();
}

}  // namespace engine::rooms
