#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/rooms/Value.h"
#include "engine/rooms/fwd.h"

namespace engine::rooms {

enum class ReceiverGroup : std::uint8_t { Others = 0, All = 1, MasterClient = 2 };

enum class EventCaching : std::uint8_t {
    DoNotCache = 0,
    // Replayed to players who join later; dropped when the sender leaves.
    AddToRoomCache = 1,
    // Replayed to players who join later, as long as the room lives.
    AddToRoomCacheGlobal = 2,
    // Drops the sender's cached events of the same code; nothing is delivered. A content other than null
    // filters: only the cached events of equal content go, and the master's filter also reaches the global
    // cache of every sender.
    RemoveFromRoomCache = 3,
};

struct RaiseEventOptions {
    ReceiverGroup Receivers = ReceiverGroup::Others;
    // When not empty, the event goes to these actors instead of the receiver group (never back to the
    // sender).
    std::vector<int> TargetActors = {};
    EventCaching CachingOption = EventCaching::DoNotCache;
};

struct SendOptions {
    bool Reliability = true;
};

struct RoomOptions {
    // 0: no limit.
    std::uint8_t MaxPlayers = 0;
    // An invisible room is left out of the lobby's room list; it can still be joined by name.
    bool IsVisible = true;
    // A closed room takes nobody new.
    bool IsOpen = true;
    // Milliseconds the room lives after its last player left; 0: it goes at once.
    int EmptyRoomTtl = 0;
    // A null room property deletes the key instead of being stored.
    bool DeleteNullProperties = false;
    StringTable CustomRoomProperties = {};
    // The keys of the room's properties that the lobby's room list carries.
    std::vector<std::string> CustomRoomPropertiesForLobby = {};
};

enum class ClientState : std::uint8_t { Disconnected, Connected, Joining, Joined };

// Timeout: the server or the link stopped answering, or never answered. ClosedByMaster: the room's master had
// the server drop this connection. ServerFull and TooManyConnections: the server refused the connection, as
// it held its most connections in all or of the client's address.
enum class DisconnectCause : std::uint8_t {
    ClientRequest,
    ServerClosed,
    Timeout,
    ClosedByMaster,
    ServerFull,
    TooManyConnections
};

constexpr auto EnumNameTable(DisconnectCause) {
    using enum DisconnectCause;
    return std::to_array<engine::EnumEntry<DisconnectCause>>({
        {ClientRequest, "ClientRequest"},
        {ServerClosed, "ServerClosed"},
        {Timeout, "Timeout"},
        {ClosedByMaster, "ClosedByMaster"},
        {ServerFull, "ServerFull"},
        {TooManyConnections, "TooManyConnections"},
    });
}

// TooManyRooms: a creation the server refused, as it held its most rooms in all or of the creator.
enum class JoinError : std::uint8_t { RoomExists, RoomNotFound, RoomFull, RoomClosed, TooManyRooms };

struct EventData {
    std::uint8_t Code = 0;
    Value Content;
    int Sender = 0;
};

struct ServerSettings {
    std::string AppId;
    std::string AppVersion;
    RoomServer* Server = nullptr;
};

}  // namespace engine::rooms
