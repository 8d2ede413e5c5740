/*
 * Measures round trips to a single server by sending it small UDP datagrams and timing the
 * answers. A ping leaves a pending entry holding a token; Poll matches answers to entries by that
 * token, stores the milliseconds and completes the operation, or completes it without a value
 * after the timeout. Poll runs from the engine's frame hook when an engine exists at construction,
 * and from Done in any case.
 */
#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>

#include "engine/loop/Engine.h"
#include "engine/rooms/NetworkWire.h"
#include "engine/rooms/RegionPinger.h"

namespace engine::rooms {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto PingTimeout = std::chrono::seconds(1);

}  // namespace

struct NetworkRegionPinger::Pending {
    RegionCode region;
    std::uint64_t token;
    Clock::time_point sent;
    std::shared_ptr<AsyncOperation> operation;
};

NetworkRegionPinger::NetworkRegionPinger(const std::string& address) {
    std::size_t colon = address.rfind(':');
    unsigned port = 0;
    if (colon == std::string::npos || !net::Initialize() ||
        std::from_chars(address.data() + colon + 1, address.data() + address.size(), port).ptr !=
            address.data() + address.size() ||
        port == 0 || port > 65535)
        return;
    ENetAddress target{};
    if (enet_address_set_host(&target, address.substr(0, colon).c_str()) != 0)
        return;
    socket_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket_ == ENET_SOCKET_NULL)
        return;
    enet_socket_set_option(socket_, ENET_SOCKOPT_NONBLOCK, 1);
    host_ = target.host;
    port_ = static_cast<std::uint16_t>(port);
    addressed_ = true;
    if (Engine::Exists())
        frameHook_ = Engine::Current().AddFrameHook([this] { Poll(); });
}

NetworkRegionPinger::~NetworkRegionPinger() {
    // The hook captures this, so it goes before the socket that Poll reads.
    frameHook_.Disconnect();
    if (socket_ != ENET_SOCKET_NULL)
        enet_socket_destroy(socket_);
}

std::shared_ptr<AsyncOperation> NetworkRegionPinger::PingSocket(RegionCode region) {
    auto operation = std::make_shared<AsyncOperation>();
    // Clears the previous result, so LastPing is empty until this ping is answered.
    pings_[region] = std::nullopt;
    if (!addressed_) {
        operation->Complete();
        return operation;
    }
    std::uint64_t token = nextToken_++;
    std::array<std::uint8_t, net::PingSize> ping{};
    std::copy(net::PingMagic.begin(), net::PingMagic.end(), ping.begin());
    // Lowest byte first, as Poll reads it back: token 258 is sent as 2, 1, then six zeros.
    for (int i = 0; i < 8; ++i)
        ping[net::PingMagic.size() + i] = static_cast<std::uint8_t>(token >> (8 * i));
    ENetAddress target{host_, port_};
    ENetBuffer buffer{ping.data(), ping.size()};
    enet_socket_send(socket_, &target, &buffer, 1);
    pending_.push_back({region, token, Clock::now(), operation});
    return operation;
}

bool NetworkRegionPinger::Done() const {
    Poll();
    return pending_.empty();
}

std::optional<int> NetworkRegionPinger::LastPing(RegionCode region) const {
    auto found = pings_.find(region);
    return found == pings_.end() ? std::nullopt : found->second;
}

void NetworkRegionPinger::Poll() const {
    if (!addressed_)
        return;
    // The spare byte makes a datagram one byte too long fail the length check rather than pass as
    // a pong.
    std::array<std::uint8_t, net::PongSize + 1> pong{};
    for (;;) {
        ENetAddress from{};
        ENetBuffer buffer{pong.data(), pong.size()};
        int received = enet_socket_receive(socket_, &from, &buffer, 1);
        if (received <= 0)
            break;
        // Only the server pinged answers, in the exact form of an answer.
        if (from.host != host_ || from.port != port_ || static_cast<std::size_t>(received) != net::PongSize ||
            !std::equal(net::PongMagic.begin(), net::PongMagic.end(), pong.begin()))
            continue;
        auto region = static_cast<RegionCode>(pong[net::PongMagic.size()]);
        std::uint64_t token = 0;
        for (int i = 0; i < 8; ++i)
            token |= static_cast<std::uint64_t>(pong[net::PongMagic.size() + 1 + i]) << (8 * i);
        auto match = std::find_if(pending_.begin(), pending_.end(),
                                  [token](const Pending& p) { return p.token == token; });
        // A repeated answer, or one arriving after its entry timed out, matches nothing.
        if (match == pending_.end())
            continue;
        // An answer naming another region completes the operation but records no time.
        if (match->region == region) {
            // Time runs until this poll, not arrival: an answer arriving at 20 ms but read at 33
            // ms counts as 33.
            auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - match->sent);
            pings_[region] = static_cast<int>(elapsed.count());
        }
        match->operation->Complete();
        pending_.erase(match);
    }
    Clock::time_point now = Clock::now();
    // Runs after the reads, so an answer already waiting in the socket counts even if over a
    // second has passed.
    std::erase_if(pending_, [now](const Pending& p) {
        if (now - p.sent < PingTimeout)
            return false;
        p.operation->Complete();
        return true;
    });
}

}  // namespace engine::rooms
