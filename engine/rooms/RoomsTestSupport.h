#pragma once

// Test support: the same room scenarios run on the in-process and the network transport.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/rooms/NetworkRoomServer.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"

namespace engine::rooms {

inline void PrintTo(const RoomInfo& room, std::ostream* out) {
    *out << room.ToString() << " with " << room.CustomProperties().Size() << " properties";
}

}  // namespace engine::rooms

namespace engine::rooms::testing_support {

enum class Transport { InProcess, Network };

// A server clock that moves only when told; the network server reads it on its own thread.
class ManualClock {
public:
    explicit ManualClock(std::int64_t startMs = 0) : ms_(startMs) {}
    void Advance(std::int64_t ms) { ms_ += ms; }
    std::function<std::int64_t()> Reader() {
        return [this] { return ms_.load(); };
    }

private:
    std::atomic<std::int64_t> ms_;
};

// A room server of the transport under test, on its own clock unless one is given. Over the network, a peer
// silent for `peerTimeout` is dropped.
class TestServer {
public:
    explicit TestServer(Transport transport, ManualClock* clock = nullptr,
                        std::chrono::milliseconds peerTimeout = NetworkRoomServer::Options().peerTimeout) {
        if (transport == Transport::InProcess) {
            local_ = std::make_unique<RoomServer>();
            if (clock != nullptr)
                local_->SetClock(clock->Reader());
            return;
        }
        NetworkRoomServer::Options options;
        options.peerTimeout = peerTimeout;
        if (clock != nullptr)
            options.clock = clock->Reader();
        std::string error;
        auto server = NetworkRoomServer::Start(options, error);
        EXPECT_NE(server, nullptr) << error;
        if (server != nullptr)
            remote_ = std::make_unique<RoomServerThread>(std::move(server));
    }

    bool Connect(RoomClient& client, const std::string& version = "1.0") {
        if (local_ != nullptr)
            return client.Connect("app", version, *local_);
        return remote_ != nullptr && client.Connect("app", version, remote_->Address());
    }

    // Through the client's settings, as the program connects.
    bool ConnectToBestRegion(RoomClient& client, const std::string& version = "1.0") {
        client.SetServerSettings({"app", version, local_.get()});
        if (remote_ != nullptr)
            client.SetServiceAddress(remote_->Address());
        return client.ConnectToBestRegion(version);
    }

private:
    std::unique_ptr<RoomServer> local_;
    std::unique_ptr<RoomServerThread> remote_;
};

// Over the network, what others sent reaches a client's inbox once the server has answered it.
inline void Service(RoomClient& client) {
    client.WaitForServer(std::chrono::seconds(5));
    client.Service();
}

// Waits until everything this client sent has been acted on by the server.
inline void Settle(RoomClient& client) {
    ASSERT_TRUE(client.WaitForServer(std::chrono::seconds(5)));
}

inline std::string TransportName(const ::testing::TestParamInfo<Transport>& info) {
    return info.param == Transport::InProcess ? "InProcess" : "Network";
}

}  // namespace engine::rooms::testing_support
