#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "engine/rooms/Codec.h"
#include "engine/rooms/Messages.h"
#include "engine/rooms/RoomTypes.h"

namespace engine::rooms {

enum class JoinMode : std::uint8_t { Create, Join, JoinOrCreate };

// What a network client asks of the server; the server, not the request, names the sender.
struct HelloRequest {
    std::string appId;
    std::string appVersion;
    // The client's clock, echoed in the greeting.
    std::int64_t clientMs = 0;
};

// An empty name lets the server choose one when it creates the room.
struct JoinRequest {
    JoinMode mode = JoinMode::JoinOrCreate;
    std::string name;
    RoomSettings options;
    std::string nickName;
    // The joiner's own properties, published with its arrival.
    EncodedProperties playerProperties = {};
};

struct LeaveRequest {};

struct NickNameRequest {
    std::string nickName;
};

struct RaiseEventRequest {
    std::uint8_t code = 0;
    std::shared_ptr<const Bytes> content;
    RaiseEventOptions options;
};

struct JoinLobbyRequest {};

struct LeaveLobbyRequest {};

struct RoomPropertiesRequest {
    EncodedProperties changes;
};

// Always of the sender's own player.
struct PlayerPropertiesRequest {
    EncodedProperties changes;
};

enum class RoomFlag : std::uint8_t { Open, Visible };

struct RoomFlagRequest {
    RoomFlag flag = RoomFlag::Open;
    bool value = true;
};

struct SetMasterRequest {
    int actor = 0;
};

// Of another member of the sender's room, by the room's master.
struct CloseConnectionRequest {
    int actor = 0;
};

struct TimeRequest {
    std::int64_t clientMs = 0;
};

// Answered once everything the client sent before it has been acted on.
struct SyncRequest {
    std::int64_t token = 0;
};

using Request =
    std::variant<HelloRequest, JoinRequest, LeaveRequest, NickNameRequest, RaiseEventRequest, SyncRequest,
                 JoinLobbyRequest, LeaveLobbyRequest, RoomPropertiesRequest, PlayerPropertiesRequest,
                 RoomFlagRequest, SetMasterRequest, TimeRequest, CloseConnectionRequest>;

struct SyncReply {
    std::int64_t token = 0;
};

using Reply = std::variant<Message, SyncReply>;

// Requests and replies as packets: one codec value each, an array led by the kind's byte. Reading is
// bounded in packet size, string lengths and counts, besides the codec's own nesting bound.
struct Wire {
    static constexpr std::size_t MaxPacket = 1024 * 1024;
    static constexpr std::size_t MaxName = 128;
    static constexpr std::size_t MaxActors = 255;
    static constexpr std::size_t MaxRegions = 16;
    // Keys of one property table, and of a room's lobby list.
    static constexpr std::size_t MaxPropertyKeys = 256;
    // Encoded bytes of keys and values: a room's properties, its lobby-listed part and one player's. They
    // keep a room's snapshot and the room list within a packet.
    static constexpr std::size_t MaxRoomPropertyBytes = 64 * 1024;
    static constexpr std::size_t MaxListedPropertyBytes = 2 * 1024;
    static constexpr std::size_t MaxPlayerPropertyBytes = 2 * 1024;
    static constexpr std::size_t MaxListedRooms = 256;
    static constexpr int MaxEmptyRoomTtl = 300'000;

    static Bytes EncodeRequest(const Request& request);
    static Result<Request> DecodeRequest(std::span<const std::uint8_t> bytes);
    static Bytes EncodeReply(const Reply& reply);
    static Result<Reply> DecodeReply(std::span<const std::uint8_t> bytes);
};

}  // namespace engine::rooms
