#include "engine/rooms/Messages.h"
#include "engine/rooms/RoomTransport.h"
#include "engine/rooms/ServerCore.h"

namespace engine::rooms {
namespace {

class InProcess : public RoomTransport {
public:
    InProcess(const std::shared_ptr<ServerCore>& server, std::string appId, std::string appVersion,
              std::shared_ptr<Inbox> inbox)
        : server_(server),
          connection_(server->Connect(std::move(appId), std::move(appVersion), std::move(inbox))) {}

    std::optional<DisconnectCause> Lost() const override {
        return server_.expired() ? std::optional(DisconnectCause::ServerClosed) : std::nullopt;
    }

    void Disconnect() override {
        if (auto server = server_.lock())
            server->Disconnect(connection_);
    }

    void JoinRoom(JoinMode mode, const std::string& name, const RoomOptions& options,
                  const std::string& nickName) override {
        if (auto server = server_.lock())
            server->JoinRoom(connection_, mode, name, options, nickName);
    }

    void LeaveRoom() override {
        if (auto server = server_.lock())
            server->LeaveRoom(connection_);
    }

    void SetNickName(const std::string& nickName) override {
        if (auto server = server_.lock())
            server->SetNickName(connection_, nickName);
    }

    // Delivery in process is always reliable.
    void RaiseEvent(std::uint8_t code, std::shared_ptr<const Bytes> content, const RaiseEventOptions& options,
                    bool) override {
        if (auto server = server_.lock())
            server->RaiseEvent(connection_, code, std::move(content), options);
    }

    void Receive() override {}
    bool WaitForServer(std::chrono::milliseconds) override { return !server_.expired(); }

private:
    std::weak_ptr<ServerCore> server_;
    int connection_;
};

}  // namespace

std::unique_ptr<RoomTransport> InProcessTransport(const std::shared_ptr<ServerCore>& server,
                                                  std::string appId, std::string appVersion,
                                                  std::shared_ptr<Inbox> inbox) {
    return std::make_unique<InProcess>(server, std::move(appId), std::move(appVersion), std::move(inbox));
}

}  // namespace engine::rooms
