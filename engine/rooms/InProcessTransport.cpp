/*
 * Connects a client to a server in the same process by turning transport calls into direct calls
 * on ServerCore. Each call passes the number that Connect gave this connection, and the server's
 * answers come back through the shared Inbox rather than as return values. The server is held
 * weakly: requests made after it is gone are dropped, and the client learns of the end from
 * Lost(). The client's own Receive() is what drives the server's time.
 */
#include "engine/rooms/Messages.h"
#include "engine/rooms/RoomTransport.h"
#include "engine/rooms/ServerCore.h"

namespace engine::rooms {
namespace {

class InProcess : public RoomTransport {
public:
    // The server must not be null, as it is called at once. The inbox is copied into inbox_ before
    // it is moved into Connect, which relies on inbox_ being declared ahead of connection_.
    InProcess(const std::shared_ptr<ServerCore>& server, std::string appId, std::string appVersion,
              std::shared_ptr<Inbox> inbox, std::int64_t clientMs)
        : server_(server),
          inbox_(inbox),
          connection_(server->Connect(std::move(appId), std::move(appVersion), std::move(inbox), clientMs)) {}

    // A connection the server ended is forgotten with the transport.
    ~InProcess() override {
        if (auto server = server_.lock())
            server->Disconnect(connection_);
    }

    bool SharesEvents() const override { return true; }
    std::optional<DisconnectCause> Lost() const override {
        // Asked at nearly every turn of a client's scripts: the server tells the inbox when it closes the
        // connection, so that no ask takes hold of the server.
        if (vanished_)
            return DisconnectCause::Timeout;
        // An empty result means the connection still stands. Once the server is destroyed it can
        // no longer write to the inbox, so its absence is read from the weak pointer.
        return server_.expired() ? std::optional(DisconnectCause::ServerClosed) : inbox_->Closed();
    }

    void Disconnect() override {
        // connection_ keeps its number afterwards, so the destructor passes the same one again.
        // ServerCore::Disconnect therefore has to accept a connection that has already ended.
        if (auto server = server_.lock())
            server->Disconnect(connection_);
    }

    void JoinRoom(JoinMode mode, const std::string& name, const RoomSettings& settings,
                  const std::string& nickName, const EncodedProperties& playerProperties) override {
        if (auto server = server_.lock())
            server->JoinRoom(connection_, mode, name, settings, nickName, playerProperties);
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

    void JoinLobby() override {
        if (auto server = server_.lock())
            server->JoinLobby(connection_);
    }

    void LeaveLobby() override {
        if (auto server = server_.lock())
            server->LeaveLobby(connection_);
    }

    void SetRoomProperties(const EncodedProperties& changes) override {
        if (auto server = server_.lock())
            server->SetRoomProperties(connection_, changes);
    }

    void SetRoomFlag(RoomFlag flag, bool value) override {
        if (auto server = server_.lock())
            server->SetRoomFlag(connection_, flag, value);
    }

    void SetPlayerProperties(const EncodedProperties& changes) override {
        if (auto server = server_.lock())
            server->SetPlayerProperties(connection_, changes);
    }

    void SetMasterClient(int actor) override {
        if (auto server = server_.lock())
            server->SetMasterClient(connection_, actor);
    }

    void CloseConnection(int actor) override {
        if (auto server = server_.lock())
            server->CloseConnection(connection_, actor);
    }

    // In process the silence is noticed at once.
    void Vanish() override {
        if (auto server = server_.lock())
            server->Disconnect(connection_);
        // Set even if the server is already gone, and never cleared: a transport that has vanished
        // reports a timeout for the rest of its life.
        vanished_ = true;
    }

    void FetchTime(std::int64_t clientMs) override {
        if (auto server = server_.lock())
            server->Time(connection_, clientMs);
    }

    // The server has no thread of its own in process: its clients' frames let its time pass.
    void Receive() override {
        if (auto server = server_.lock()) {
            // Update comes first so that the room lists published in the same turn can reflect
            // what it changed.
            server->Update();
            server->PublishRoomLists();
        }
    }
    // There is nothing to wait for in process, so the timeout is ignored and the answer is simply
    // whether the server exists.
    bool WaitForServer(std::chrono::milliseconds) override { return !server_.expired(); }

private:
    // Owning the server here would keep it alive as long as a client is connected, and Lost()
    // could then never report that it closed.
    std::weak_ptr<ServerCore> server_;
    // Shared with the server, which writes the messages and the closing cause that the client
    // reads.
    std::shared_ptr<Inbox> inbox_;
    int connection_;
    bool vanished_ = false;
};

}  // namespace

// The class is private to this source, so this is how the rest of the program gets one. The server
// has to be alive at the call, though the transport doesn't prolong its life.
std::unique_ptr<RoomTransport> InProcessTransport(const std::shared_ptr<ServerCore>& server,
                                                  std::string appId, std::string appVersion,
                                                  std::shared_ptr<Inbox> inbox, std::int64_t clientMs) {
    return std::make_unique<InProcess>(server, std::move(appId), std::move(appVersion), std::move(inbox),
                                       clientMs);
}

}  // namespace engine::rooms
