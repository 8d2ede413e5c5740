/*
 * Carries a client's room requests and the server's replies over one ENet connection.
 * NetworkTransport checks the address, opens the socket and queues the greeting; the handshake
 * then completes only while Receive or WaitForServer services the host, and requests made earlier
 * wait in pending_. Replies are decoded and pushed to the shared inbox, except for sync replies,
 * whose tokens show how far the server has got through the requests. Once lost_ is set the
 * transport is finished and does not reconnect. No lock guards the host or the fields, so calls
 * must not overlap.
 */
#include <enet/enet.h>

#include <algorithm>
#include <charconv>
#include <deque>
#include <variant>

#include "engine/base/Debug.h"
#include "engine/rooms/Messages.h"
#include "engine/rooms/NetworkWire.h"
#include "engine/rooms/RoomTransport.h"

namespace engine::rooms {
namespace {

using Clock = std::chrono::steady_clock;

// Bounds of the wait for a silent server.
constexpr std::chrono::milliseconds::rep MinServerTimeoutMs = 1;
constexpr std::chrono::milliseconds::rep MaxServerTimeoutMs = 600'000;

// ENet reports a timeout, and also a connection attempt that got no answer, with 0. Reasons
// without a case of their own, such as DropMalformed and DropShutdown, become ServerClosed.
DisconnectCause Cause(std::uint32_t reason) {
    switch (reason) {
        case 0:
            return DisconnectCause::Timeout;
        case net::DropClosedByMaster:
            return DisconnectCause::ClosedByMaster;
        case net::DropServerFull:
            return DisconnectCause::ServerFull;
        case net::DropTooManyFromAddress:
            return DisconnectCause::TooManyConnections;
        default:
            return DisconnectCause::ServerClosed;
    }
}

// Owns the ENet host; the peer is part of that host and is never freed by itself. peer_ is null
// exactly when lost_ is set, and each path that ends the connection must set both.
class Network : public RoomTransport {
public:
    Network(ENetHost* host, ENetPeer* peer, std::shared_ptr<Inbox> inbox, LocalClock clock)
        : host_(host), peer_(peer), inbox_(std::move(inbox)), clock_(std::move(clock)) {}

    // The notice has to go out before the host is destroyed, because that frees the peer and
    // closes the socket.
    ~Network() override {
        if (peer_ != nullptr)
            enet_peer_disconnect_now(peer_, 0);
        enet_host_destroy(host_);
    }

    std::optional<DisconnectCause> Lost() const override { return lost_; }

    // ENet raises no event for an immediate disconnect, so the loss is recorded here. Called after
    // an earlier loss, it sends nothing but replaces the cause with ClientRequest.
    void Disconnect() override {
        if (peer_ != nullptr && !lost_)
            enet_peer_disconnect_now(peer_, 0);
        peer_ = nullptr;
        lost_ = DisconnectCause::ClientRequest;
    }

    // Called once by NetworkTransport before anyone else has the transport, so the greeting is the
    // first request in pending_.
    void Hello(std::string appId, std::string appVersion, std::int64_t clientMs) {
        Send(HelloRequest{std::move(appId), std::move(appVersion), clientMs}, true);
    }

    void JoinRoom(JoinMode mode, const std::string& name, const RoomSettings& settings,
                  const std::string& nickName, const EncodedProperties& playerProperties) override {
        Send(JoinRequest{mode, name, settings, nickName, playerProperties}, true);
    }

    // What the server sent from the room before it acted on the leave is still on its way.
    void LeaveRoom() override {
        Send(LeaveRequest{}, true);
        // Requests on the reliable channel arrive in order, so the reply to this token shows that
        // the leave was handled. If the last token was 4, room messages are discarded until a
        // reply with token 5 or higher.
        discardUntil_ = Sync();
    }

    void SetNickName(const std::string& nickName) override { Send(NickNameRequest{nickName}, true); }

    // The one request that may go unreliably. The two channels are not ordered against each other,
    // so such an event can overtake a reliable request or fall behind it.
    void RaiseEvent(std::uint8_t code, std::shared_ptr<const Bytes> content, const RaiseEventOptions& options,
                    bool reliable) override {
        Send(RaiseEventRequest{code, std::move(content), options}, reliable);
    }

    void JoinLobby() override { Send(JoinLobbyRequest{}, true); }
    void LeaveLobby() override { Send(LeaveLobbyRequest{}, true); }
    void SetRoomProperties(const EncodedProperties& changes) override {
        Send(RoomPropertiesRequest{changes}, true);
    }
    void SetRoomFlag(RoomFlag flag, bool value) override { Send(RoomFlagRequest{flag, value}, true); }
    void SetPlayerProperties(const EncodedProperties& changes) override {
        Send(PlayerPropertiesRequest{changes}, true);
    }
    void SetMasterClient(int actor) override { Send(SetMasterRequest{actor}, true); }
    void CloseConnection(int actor) override { Send(CloseConnectionRequest{actor}, true); }

    // The peer is reset without the disconnect's notice, so the server hears nothing more from this client.
    void Vanish() override {
        if (peer_ != nullptr && !lost_)
            enet_peer_reset(peer_);
        peer_ = nullptr;
        lost_ = DisconnectCause::Timeout;
    }
    void FetchTime(std::int64_t clientMs) override { Send(TimeRequest{clientMs}, true); }

    // Handles all that has arrived without blocking. Servicing also sends acknowledgements and
    // resends, so a client that stops calling this looks silent to the server.
    void Receive() override {
        ENetEvent event;
        while (!lost_ && enet_host_service(host_, &event, 0) > 0)
            Handle(event);
    }

    // Sends a new sync token and services the host until it is answered; by then the reliable
    // messages sent before the answer have been handled too. False when the limit passes or the
    // connection is lost. With a limit of 0 the token is sent but not waited for.
    bool WaitForServer(std::chrono::milliseconds limit) override {
        if (lost_)
            return false;
        std::int64_t token = Sync();
        Clock::time_point end = Clock::now() + limit;
        ENetEvent event;
        while (!lost_ && synced_ < token) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0)
                return false;
            // A limit of 25 ms with no traffic is waited out as about 10, 10 and 5. The check
            // above keeps a negative remainder from becoming a huge unsigned wait.
            if (enet_host_service(host_, &event, static_cast<enet_uint32>(std::min<long long>(left, 10))) > 0)
                Handle(event);
        }
        return !lost_;
    }

private:
    // Tokens start at 1, which leaves 0 free to mean that nothing is being discarded.
    std::int64_t Sync() {
        Send(SyncRequest{++nextToken_}, true);
        return nextToken_;
    }

    void Send(const Request& request, bool reliable) {
        if (lost_)
            return;
        // Encoded now even if it has to wait, so later changes to the caller's data do not reach
        // the request.
        Bytes bytes = Wire::EncodeRequest(request);
        // ENet refuses packets for a peer that is not connected yet, so they are kept with their
        // choice of channel.
        if (!connected_) {
            pending_.push_back({std::move(bytes), reliable});
            return;
        }
        Put(bytes, reliable);
        enet_host_flush(host_);
    }

    void Put(const Bytes& bytes, bool reliable) {
        ENetPacket* packet =
            enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // ENet takes over the packet only when the send succeeds; otherwise it is still ours to
        // free.
        if (enet_peer_send(peer_, reliable ? net::ReliableChannel : net::SequencedChannel, packet) != 0)
            enet_packet_destroy(packet);
    }

    void Handle(ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected_ = true;
                // Sent in the order they were made, which keeps the greeting ahead of the rest.
                for (const auto& [bytes, reliable] : pending_)
                    Put(bytes, reliable);
                pending_.clear();
                enet_host_flush(host_);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                Result<Reply> reply = Wire::DecodeReply({event.packet->data, event.packet->dataLength});
                // The packet's memory goes here, so the decoded reply must not point into it.
                enet_packet_destroy(event.packet);
                if (!reply.Ok()) {
                    Debug::LogError("Room server sent a malformed packet: " + reply.error);
                    enet_peer_disconnect_now(peer_, 0);
                    peer_ = nullptr;
                    lost_ = DisconnectCause::ServerClosed;
                    return;
                }
                Accept(std::move(*reply.value));
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                // ENet has already reset this peer, and the pointer must not be used for sending
                // or disconnecting again.
                peer_ = nullptr;
                lost_ = Cause(event.data);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    void Accept(Reply reply) {
        if (const SyncReply* sync = std::get_if<SyncReply>(&reply)) {
            synced_ = std::max(synced_, sync->token);
            // With two leaves in quick succession, waiting for tokens 5 and then 6, the reply to 5
            // does not end the discarding; the reply to 6 does.
            if (discardUntil_ != 0 && sync->token >= discardUntil_)
                discardUntil_ = 0;
            return;
        }
        Message& message = std::get<Message>(reply);
        // The end of the connection tells its cause; a server does not get to report it while connected.
        if (std::holds_alternative<DisconnectedMessage>(message))
            return;
        // Only the room's messages are stale after a leave.
        if (discardUntil_ != 0 && !OfConnection(message))
            return;
        if (auto* connected = std::get_if<ConnectedMessage>(&message))
            connected->clock.receivedMs = clock_();
        if (auto* time = std::get_if<TimeMessage>(&message))
            time->clock.receivedMs = clock_();
        inbox_->Push(std::move(message));
    }

    ENetHost* host_;
    ENetPeer* peer_;
    std::shared_ptr<Inbox> inbox_;
    LocalClock clock_;
    // Stays true after a loss; lost_ is what tells whether the connection still stands.
    bool connected_ = false;
    std::optional<DisconnectCause> lost_;
    std::deque<std::pair<Bytes, bool>> pending_;
    std::int64_t nextToken_ = 0;
    // The highest token answered so far.
    std::int64_t synced_ = 0;
    std::int64_t discardUntil_ = 0;
};

}  // namespace

// Returns without waiting for the server: an error here is one found locally or in looking up the
// host, while a server that does not answer shows later through Lost. Looking up a host name can
// block.
std::unique_ptr<RoomTransport> NetworkTransport(const std::string& address, std::string appId,
                                                std::string appVersion, std::shared_ptr<Inbox> inbox,
                                                const LocalClock& clock,
                                                std::chrono::milliseconds serverTimeout, std::string& error) {
    std::size_t colon = address.rfind(':');
    unsigned port = 0;
    // The number must run to the end of the text, which refuses "host:80x". "host:" and a number
    // too large for unsigned both leave port at 0 and are refused by that check, and 70000 by the
    // upper bound.
    if (colon == std::string::npos || colon == 0 ||
        std::from_chars(address.data() + colon + 1, address.data() + address.size(), port).ptr !=
            address.data() + address.size() ||
        port == 0 || port > 65535) {
        error = "\"" + address + "\" is not HOST:PORT";
        return nullptr;
    }
    if (!net::Initialize()) {
        error = "the network library did not start";
        return nullptr;
    }
    ENetAddress target{};
    target.port = static_cast<enet_uint16>(port);
    if (enet_address_set_host(&target, address.substr(0, colon).c_str()) != 0) {
        error = "unknown host in \"" + address + "\"";
        return nullptr;
    }
    ENetHost* host = enet_host_create(nullptr, 1, net::ChannelCount, 0, 0);
    if (host == nullptr) {
        error = "no UDP socket";
        return nullptr;
    }
    // Limits what the server can make this client buffer: one packet's size, and the data received
    // but not yet taken.
    host->maximumPacketSize = Wire::MaxPacket;
    host->maximumWaitingData = 4 * Wire::MaxPacket;
    ENetPeer* peer = enet_host_connect(host, &target, net::ChannelCount, 0);
    if (peer == nullptr) {
        // Nothing owns the host until Network is built below, so it is freed by hand.
        enet_host_destroy(host);
        error = "cannot connect to \"" + address + "\"";
        return nullptr;
    }
    // Clamping keeps the value within enet_uint32 and above 0, which ENet would take as its own
    // default: 0 becomes 1 and an hour becomes 600,000. With the same minimum and maximum, the
    // wait does not depend on the measured round trip.
    auto timeout =
        static_cast<enet_uint32>(std::clamp(serverTimeout.count(), MinServerTimeoutMs, MaxServerTimeoutMs));
    enet_peer_timeout(peer, 0, timeout, timeout);
    auto transport = std::make_unique<Network>(host, peer, std::move(inbox), clock);
    transport->Hello(std::move(appId), std::move(appVersion), clock());
    return transport;
}

}  // namespace engine::rooms
