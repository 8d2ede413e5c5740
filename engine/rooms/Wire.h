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
};

struct JoinRequest {
    JoinMode mode = JoinMode::JoinOrCreate;
    std::string name;
    RoomOptions options;
    std::string nickName;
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

// Answered once everything the client sent before it has been acted on.
struct SyncRequest {
    std::int64_t token = 0;
};

using Request =
    std::variant<HelloRequest, JoinRequest, LeaveRequest, NickNameRequest, RaiseEventRequest, SyncRequest>;

struct SyncReply {
    std::int64_t token = 0;
};

using Reply = std::variant<Message, SyncReply>;

// Requests and replies as packets: one codec value each, an array led by the kind's byte. Reading is
// bounded in packet size, string lengths and counts, besides the codec's own nesting bound.
struct Wire {
    static constexpr std::size_t MaxPacket = 256 * 1024;
    static constexpr std::size_t MaxName = 128;
    static constexpr std::size_t MaxActors = 255;
    static constexpr std::size_t MaxRegions = 16;

    static Bytes EncodeRequest(const Request& request);
    static Result<Request> DecodeRequest(std::span<const std::uint8_t> bytes);
    static Bytes EncodeReply(const Reply& reply);
    static Result<Reply> DecodeReply(std::span<const std::uint8_t> bytes);
};

}  // namespace engine::rooms
