#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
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

// One custom property with its value as the setter encoded it: the server reads no more of it than whether it
// is null, as only the clients know their custom types.
struct EncodedProperty {
    std::string key;
    std::shared_ptr<const Bytes> value;

    friend bool operator==(const EncodedProperty& a, const EncodedProperty& b) {
        return a.key == b.key && (a.value == b.value || (a.value && b.value && *a.value == *b.value));
    }
};

using EncodedProperties = std::vector<EncodedProperty>;

// The codec's form of null, the value that deletes a key.
inline bool IsEncodedNull(const EncodedProperty& property) {
    return property.value != nullptr && property.value->size() == 1 && (*property.value)[0] == 0;
}

// What a new room is made with.
struct RoomSettings {
    int maxPlayers = 0;
    bool isVisible = true;
    bool isOpen = true;
    int emptyRoomTtl = 0;
    bool deleteNullProperties = false;
    EncodedProperties properties = {};
    std::vector<std::string> lobbyKeys = {};
};

struct SnapshotPlayer {
    int actor = 0;
    std::string nickName;
    EncodedProperties properties = {};

    friend bool operator==(const SnapshotPlayer&, const SnapshotPlayer&) = default;
};

struct RoomSnapshot {
    std::string name;
    int maxPlayers = 0;
    int masterActor = 0;
    std::vector<SnapshotPlayer> players = {};
    bool isOpen = true;
    bool isVisible = true;
    bool deleteNullProperties = false;
    EncodedProperties properties = {};
    std::vector<std::string> lobbyKeys = {};
};

struct JoinedMessage {
    RoomSnapshot room;
    int actor = 0;
    // The joiner made the room.
    bool created = false;
};

struct JoinFailedMessage {
    JoinError error;
    std::string message;
};

struct PlayerEnteredMessage {
    int actor = 0;
    std::string nickName;
    EncodedProperties properties = {};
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
    // How many clients the server handed these bytes to at once.
    std::size_t receivers = 1;
};

struct RegionsMessage {
    std::vector<Region> regions;
};

// Queued by the client itself when its connection ends.
struct DisconnectedMessage {
    DisconnectCause cause;
    // The client had been told it was connected; otherwise the connection never got going.
    bool established = true;
};

// A reading of the server's clock against the client's: the client's clock when it asked and when the answer
// arrived, both in milliseconds.
struct ClockSample {
    std::int64_t requestMs = 0;
    std::int64_t serverMs = 0;
    std::int64_t receivedMs = 0;
};

// The server has greeted the connection.
struct ConnectedMessage {
    ClockSample clock;
};

struct TimeMessage {
    ClockSample clock;
};

struct LobbyJoinedMessage {};

// One visible room of the lobby with its lobby-listed properties.
struct ListedRoom {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
    bool isOpen = true;
    EncodedProperties properties = {};
};

struct RoomListMessage {
    std::vector<ListedRoom> rooms;
};

// The changes as the server applied them, in the order of their keys in the request.
struct RoomPropertiesMessage {
    EncodedProperties changes = {};
};

struct PlayerPropertiesMessage {
    int actor = 0;
    EncodedProperties changes = {};
};

struct RoomFlagsMessage {
    bool isOpen = true;
    bool isVisible = true;
};

// A request of this connection that the server did not act on, and why: it would have passed one of the
// server's bounds.
struct RefusedMessage {
    std::string request;
    std::string reason;
};

using Message =
    std::variant<JoinedMessage, JoinFailedMessage, PlayerEnteredMessage, PlayerLeftMessage,
                 MasterSwitchedMessage, NickNameMessage, EventMessage, RegionsMessage, DisconnectedMessage,
                 ConnectedMessage, TimeMessage, LobbyJoinedMessage, RoomListMessage, RoomPropertiesMessage,
                 PlayerPropertiesMessage, RoomFlagsMessage, RefusedMessage>;

// Of the connection rather than of a room: a leave of the room does not make them stale.
inline bool OfConnection(const Message& message) {
    return std::holds_alternative<RegionsMessage>(message) ||
           std::holds_alternative<ConnectedMessage>(message) ||
           std::holds_alternative<TimeMessage>(message) ||
           std::holds_alternative<DisconnectedMessage>(message) ||
           std::holds_alternative<RefusedMessage>(message);
}

// What the server and the client itself queue for the client's next Service(), in order.
class Inbox {
public:
    // One message for many inboxes is kept once, so that a transport can encode it once.
    using Shared = std::shared_ptr<const Message>;

    void Push(Message message) { Push(std::make_shared<const Message>(std::move(message))); }
    void Push(Shared message) {
        messages_.push_back({nextSequence_++, std::move(message)});
        if (messages_.size() == 1 && filled_)
            filled_();
    }

    // The oldest message if it was queued before the sequence number `end`.
    std::optional<Message> PopBefore(std::uint64_t end) {
        Shared message = PopSharedBefore(end);
        return message != nullptr ? std::optional<Message>(*message) : std::nullopt;
    }
    Shared PopSharedBefore(std::uint64_t end) {
        if (messages_.empty() || messages_.front().sequence >= end) {
            return nullptr;
        }
        Shared message = std::move(messages_.front().message);
        messages_.pop_front();
        return message;
    }

    // Called whenever a message arrives in the empty inbox, so that a server need look only at the inboxes
    // that have something to send.
    void OnFilled(std::function<void()> filled) { filled_ = std::move(filled); }
    std::uint64_t NextSequence() const { return nextSequence_; }
    void Clear() { messages_.clear(); }
    // Why the server closed the connection, while the server still knows it: a transport in the process reads
    // it here at every ask of its state, rather than asking the server.
    std::optional<DisconnectCause> Closed() const { return closed_; }
    void SetClosed(std::optional<DisconnectCause> cause) { closed_ = cause; }
    // Drops what is queued of the room, keeping the connection's own notices.
    void ClearRoom() {
        std::erase_if(messages_, [](const Entry& entry) { return !OfConnection(*entry.message); });
    }

private:
    struct Entry {
        std::uint64_t sequence;
        Shared message;
    };

    std::deque<Entry> messages_;
    std::uint64_t nextSequence_ = 0;
    std::function<void()> filled_;
    std::optional<DisconnectCause> closed_;
};

}  // namespace engine::rooms
