/*
 * Sends a NetworkRoomServer hundreds of connection requests before it is serviced once, and checks
 * how many it admits before a retry could help. The server and the crowd of ENet clients share one
 * thread, so the test must service them by turns for the handshakes to finish.
 */
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/rooms/NetworkRoomServer.h"
#include "engine/rooms/NetworkWire.h"

namespace engine::rooms {
namespace {

using namespace std::chrono_literals;

// More at once than the network library takes in at one service, and than the free slots it is shown.
constexpr int Burst = 400;
// The network library asks again for a connection left unanswered only after half a second.
constexpr auto BeforeAnyRetry = 400ms;

// Owns one ENet host, with its own socket, for each client, so copying is ruled out: a copy would
// destroy the hosts a second time.
struct Crowd {
    explicit Crowd(std::uint16_t port) {
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        for (int i = 0; i < Burst; ++i) {
            ENetHost* host = enet_host_create(nullptr, 1, net::ChannelCount, 0, 0);
            if (host == nullptr)
                continue;
            hosts.push_back(host);
            enet_host_connect(host, &address, net::ChannelCount, 0);
            // Sends the request at once instead of at the host's next service, so the whole burst
            // is waiting when the server first looks.
            enet_host_flush(host);
        }
    }
    ~Crowd() {
        for (ENetHost* host : hosts)
            enet_host_destroy(host);
    }
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    void Service() {
        ENetEvent event;
        for (ENetHost* host : hosts) {
            // A timeout of 0 only polls. Servicing also sends the client's part of the handshake,
            // and a received packet belongs to the caller, who must destroy it.
            while (enet_host_service(host, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
            }
        }
    }

    std::vector<ENetHost*> hosts;
};

TEST(NetworkRoomServerBurst, ABurstOfConnectionsIsTakenInAtOnceAndTheBoundStillRefusesBeyondIt) {
    struct Case {
        const char* name;
        std::size_t maxPeers;
        int admitted;
    };
    const Case cases[] = {
        {"room for all", 1000, Burst},
        {"room for some", 300, 300},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        NetworkRoomServer::Options options;
        options.maxPeers = test.maxPeers;
        // The clients all come from the loopback address, so the bound per address must be as high
        // as the total or it would refuse them first.
        options.maxPerAddress = test.maxPeers;
        std::string error;
        std::unique_ptr<NetworkRoomServer> server = NetworkRoomServer::Start(options, error);
        ASSERT_NE(server, nullptr) << error;
        Crowd crowd(server->Port());
        // The constructor skips a host it could not create; a smaller crowd would make the counts
        // below meaningless.
        ASSERT_EQ(crowd.hosts.size(), static_cast<std::size_t>(Burst));
        auto end = std::chrono::steady_clock::now() + BeforeAnyRetry;
        while (server->PeerCount() < test.admitted && std::chrono::steady_clock::now() < end) {
            server->Service(0ms);
            crowd.Service();
        }
        EXPECT_EQ(server->PeerCount(), test.admitted);
    }
}

}  // namespace
}  // namespace engine::rooms
