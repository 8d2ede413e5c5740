#pragma once

// Test support: the same room scenarios run on the in-process and the network transport.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/rooms/NetworkRoomServer.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"

namespace engine::rooms::testing_support {

enum class Transport { InProcess, Network };

// A room server of the transport under test.
class TestServer {
public:
    explicit TestServer(Transport transport) {
        if (transport == Transport::InProcess) {
            local_ = std::make_unique<RoomServer>();
            return;
        }
        std::string error;
        auto server = NetworkRoomServer::Start({}, error);
        EXPECT_NE(server, nullptr) << error;
        if (server != nullptr)
            remote_ = std::make_unique<RoomServerThread>(std::move(server));
    }

    bool Connect(RoomClient& client, const std::string& version = "1.0") {
        if (local_ != nullptr)
            return client.Connect("app", version, *local_);
        return remote_ != nullptr && client.Connect("app", version, remote_->Address());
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
