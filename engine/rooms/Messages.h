#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/rooms/Codec.h"
#include "engine/rooms/Region.h"
#include "engine/rooms/RoomTypes.h"

namespace engine::rooms {

struct RoomSnapshot {
    std::string name;
    int maxPlayers = 0;
    int masterActor = 0;
    std::vector<std::pair<int, std::string>> players;
};

struct JoinedMessage {
    RoomSnapshot room;
    int actor = 0;
};

struct JoinFailedMessage {
    JoinError error;
    std::string message;
};

struct PlayerEnteredMessage {
    int actor = 0;
    std::string nickName;
};

struct PlayerLeftMessage {
    int actor = 0;
};

struct MasterSwitchedMessage {
    int actor = 0;
};

struct NickNameMessage {
    int actor = 0;
    std::string nickName;
};

// The content stays encoded until the receiver reads it with its own type registry.
struct EventMessage {
    std::uint8_t code = 0;
    int sender = 0;
    std::shared_ptr<const Bytes> content;
    // Over the network, an unreliable event travels on the sequenced channel, where a later one overtakes it.
    bool reliable = true;
};

struct RegionsMessage {
    std::vector<Region> regions;
};

struct DisconnectedMessage {
    DisconnectCause cause;
};

using Message =
    std::variant<JoinedMessage, JoinFailedMessage, PlayerEnteredMessage, PlayerLeftMessage,
                 MasterSwitchedMessage, NickNameMessage, EventMessage, RegionsMessage, DisconnectedMessage>;

// What the server and the client itself queue for the client's next Service(), in order.
class Inbox {
public:
    void Push(Message message) { messages_.push_back({nextSequence_++, std::move(message)}); }

    // The oldest message if it was queued before the sequence number `end`.
    std::optional<Message> PopBefore(std::uint64_t end) {
        if (messages_.empty() || messages_.front().sequence >= end) {
            return std::nullopt;
        }
        Message message = std::move(messages_.front().message);
        messages_.pop_front();
        return message;
    }

    std::uint64_t NextSequence() const { return nextSequence_; }
    void Clear() { messages_.clear(); }

private:
    struct Entry {
        std::uint64_t sequence;
        Message message;
    };

    std::deque<Entry> messages_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace engine::rooms
