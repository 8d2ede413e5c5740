#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/rooms/Codec.h"
#include "engine/rooms/LocalClock.h"
#include "engine/rooms/RoomTypes.h"
#include "engine/rooms/Wire.h"

namespace engine::rooms {

class Inbox;
class ServerCore;

// How a client reaches its room core: what the server answers lands in the client's inbox. The client's clock
// at connecting is `clientMs`, echoed with the greeting.
class RoomTransport {
public:
    virtual ~RoomTransport() = default;

    // Why the server is gone; none while it is there.
    virtual std::optional<DisconnectCause> Lost() const = 0;
    // Whether the events' bytes that reach the inbox are those every client of the server is handed.
    virtual bool SharesEvents() const { return false; }
    virtual void Disconnect() = 0;
    virtual void JoinRoom(JoinMode mode, const std::string& name, const RoomSettings& settings,
                          const std::string& nickName, const EncodedProperties& playerProperties) = 0;
    // Nothing of the room left reaches the inbox afterwards.
    virtual void LeaveRoom() = 0;
    virtual void SetNickName(const std::string& nickName) = 0;
    virtual void RaiseEvent(std::uint8_t code, std::shared_ptr<const Bytes> content,
                            const RaiseEventOptions& options, bool reliable) = 0;
    virtual void JoinLobby() = 0;
    virtual void LeaveLobby() = 0;
    virtual void SetRoomProperties(const EncodedProperties& changes) = 0;
    virtual void SetRoomFlag(RoomFlag flag, bool value) = 0;
    virtual void SetPlayerProperties(const EncodedProperties& changes) = 0;
    virtual void SetMasterClient(int actor) = 0;
    virtual void CloseConnection(int actor) = 0;
    // The link goes silent without a word to the server, which learns of it as of a device gone from the
    // network; lost with the cause Timeout from now on.
    virtual void Vanish() = 0;
    // Asks for the server's clock; `clientMs` is the client's, echoed with the answer.
    virtual void FetchTime(std::int64_t clientMs) = 0;
    // Moves what has arrived into the inbox, without waiting.
    virtual void Receive() = 0;
    // Waits at most `limit` until the server has acted on everything sent so far and its answers are in the
    // inbox; false when the limit passed first or the server is gone.
    virtual bool WaitForServer(std::chrono::milliseconds limit) = 0;
};

std::unique_ptr<RoomTransport> InProcessTransport(const std::shared_ptr<ServerCore>& server,
                                                  std::string appId, std::string appVersion,
                                                  std::shared_ptr<Inbox> inbox, std::int64_t clientMs);
// Answers are stamped with `clock`. Nullptr, with the reason in `error`, when the address is not HOST:PORT or the host is unknown; the
// connection itself is made in the background and its loss reported by Lost(). A server silent for
// `serverTimeout`, connecting included, is lost.
std::unique_ptr<RoomTransport> NetworkTransport(const std::string& address, std::string appId,
                                                std::string appVersion, std::shared_ptr<Inbox> inbox,
                                                const LocalClock& clock,
                                                std::chrono::milliseconds serverTimeout, std::string& error);

}  // namespace engine::rooms
