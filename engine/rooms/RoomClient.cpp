/*
 * Keeps one client's view of a room server and turns its calls into requests. A request is checked
 * and encoded here, then handed to the transport, and its method returns without the server's
 * verdict. What the server sends waits in the inbox until Service() passes it to
 * ClientMessageHandler, which updates the client and calls the listeners. Methods that send go
 * through Server() first: it notices a lost link and lets Drop() reset the connection's state,
 * leaving a notice in the inbox for the listeners. In-process, network and offline play share this
 * path and differ in the transport attached.
 */
#include "engine/rooms/RoomClient.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

#include "engine/base/Debug.h"
#include "engine/loop/Engine.h"
#include "engine/rooms/Messages.h"
#include "engine/rooms/RoomServer.h"
#include "engine/rooms/RoomTransport.h"
#include "engine/rooms/ServerCore.h"

namespace engine::rooms {

namespace {

// Round trips kept for the average.
constexpr std::size_t RoundTripSamples = 16;
// The least time between two of the round trip measurements that Service() starts by itself.
constexpr std::int64_t PingIntervalMs = 1000;
// Clock readings beyond this are not a server's clock.
constexpr std::int64_t MaxClockMs = std::int64_t{1} << 52;
// Wall time past which a frame's servicing is logged: what a peer or the server sent may be costly to read.
constexpr std::chrono::milliseconds FrameStallBound{50};

// The latest events whose bytes an in-process server handed several clients, each held with its bytes until
// every other receiver has taken it: a value of no custom object is the same whatever the client's types, so
// the first client that decodes the bytes serves the others. The receivers are handed the event itself, which
// no listener may change, rather than copies of its value, arrays and all.
class SharedDecodes {
public:
    // Finds the event by the address of its bytes, not by their content. A slot holds on to its
    // bytes, so that address cannot be reused while the slot is filled. The bytes must not be
    // null, because an empty slot holds null and would match.
    std::shared_ptr<const EventData> Take(const std::shared_ptr<const Bytes>& bytes) {
        const std::lock_guard<std::mutex> held(lock_);
        for (Kept& kept : kept_) {
            if (kept.bytes != bytes)
                continue;
            std::shared_ptr<const EventData> event = kept.event;
            // The last receiver empties the slot. The event was copied out first, so the caller
            // still owns it after the slot is cleared.
            if (--kept.waiting == 0)
                kept = {};
            return event;
        }
        return nullptr;
    }

    // The slots are reused in turn, even one whose receivers have not all come. Such a receiver
    // finds nothing in Take() and decodes the bytes itself, so an overwritten slot costs time but
    // loses no event.
    void Keep(std::shared_ptr<const Bytes> bytes, std::shared_ptr<const EventData> event, std::size_t waiting) {
        const std::lock_guard<std::mutex> held(lock_);
        kept_[next_] = {std::move(bytes), std::move(event), waiting};
        next_ = (next_ + 1) % kept_.size();
    }

private:
    struct Kept {
        std::shared_ptr<const Bytes> bytes;
        std::shared_ptr<const EventData> event;
        std::size_t waiting = 0;
    };
    std::mutex lock_;
    // Enough for the events of a frame of every client of a battle in one process.
    std::array<Kept, 128> kept_{};
    std::size_t next_ = 0;
};

// One store for the whole process, created at first use. Clients serviced on different threads
// would meet here, which is why the store locks.
SharedDecodes& Shared() {
    static SharedDecodes kept;
    return kept;
}

// Names a message for the stall warning. std::visit needs an overload for every kind of message,
// so a new kind does not compile until it is named here.
struct MessageKind {
    std::string operator()(const JoinedMessage&) const { return "Joined"; }
    std::string operator()(const JoinFailedMessage&) const { return "JoinFailed"; }
    std::string operator()(const PlayerEnteredMessage&) const { return "PlayerEntered"; }
    std::string operator()(const PlayerLeftMessage&) const { return "PlayerLeft"; }
    std::string operator()(const MasterSwitchedMessage&) const { return "MasterSwitched"; }
    std::string operator()(const NickNameMessage&) const { return "NickName"; }
    std::string operator()(const EventMessage& m) const {
        return "Event " + std::to_string(m.code) + " from actor " + std::to_string(m.sender);
    }
    std::string operator()(const RegionsMessage&) const { return "Regions"; }
    std::string operator()(const DisconnectedMessage&) const { return "Disconnected"; }
    std::string operator()(const ConnectedMessage&) const { return "Connected"; }
    std::string operator()(const TimeMessage&) const { return "Time"; }
    std::string operator()(const LobbyJoinedMessage&) const { return "LobbyJoined"; }
    std::string operator()(const RoomListMessage&) const { return "RoomList"; }
    std::string operator()(const RoomPropertiesMessage&) const { return "RoomProperties"; }
    std::string operator()(const PlayerPropertiesMessage&) const { return "PlayerProperties"; }
    std::string operator()(const RoomFlagsMessage&) const { return "RoomFlags"; }
    std::string operator()(const RefusedMessage&) const { return "Refused"; }
};

// Cuts off the fraction: a servicing of 50.9 ms passes the stall bound, yet is logged as 50 ms.
long long Milliseconds(std::chrono::steady_clock::duration time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}

// The message of one servicing that took longest to handle, named only when a stall is logged.
struct SlowestMessage {
    std::chrono::steady_clock::duration took{};
    Inbox::Shared message;

    // Sharing the message keeps it alive after the inbox has let go of it. Of equal times the
    // first message stays.
    void Take(const Inbox::Shared& handled, std::chrono::steady_clock::duration time) {
        if (time <= took)
            return;
        took = time;
        message = handled;
    }

    // "none" means that no message took measurable time, so a stall lies in receiving rather than
    // in handling.
    std::string Kind() const { return message != nullptr ? std::visit(MessageKind{}, *message) : "none"; }
};

// Entries whose value this client cannot read are left out, with an error.
StringTable DecodeProperties(const EncodedProperties& properties, const TypeRegistry& types,
                             std::string_view what) {
    StringTable table;
    for (const EncodedProperty& property : properties) {
        DecodeResult value = Codec::Decode(*property.value, types);
        if (!value.Ok()) {
            Debug::LogError(std::string(what) + " property \"" + property.key + "\" dropped: " + value.error);
            // One unreadable value does not cost the others: the loop goes on, and the table
            // simply lacks that key.
            continue;
        }
        table.Set(property.key, std::move(*value.value));
    }
    return table;
}

// Fails, with the reason, on what the server would not take: too many keys, a long key, a value that cannot
// be written, or more bytes than `maxBytes`.
std::optional<EncodedProperties> EncodeProperties(const StringTable& table, const TypeRegistry& types,
                                                  std::size_t maxBytes, std::string& error) {
    // Counted before anything is encoded, so an oversized table is turned down without the work.
    if (table.Size() > Wire::MaxPropertyKeys) {
        error = std::to_string(table.Size()) + " keys, more than " + std::to_string(Wire::MaxPropertyKeys);
        return std::nullopt;
    }
    EncodedProperties encoded;
    std::size_t bytes = 0;
    for (const auto& [key, value] : table) {
        if (key.size() > Wire::MaxName) {
            error =
                "the key \"" + key.substr(0, 16) + "...\" is longer than " + std::to_string(Wire::MaxName);
            return std::nullopt;
        }
        EncodeResult written = Codec::Encode(value, types);
        if (!written.Ok()) {
            error = "cannot encode \"" + key + "\": " + written.error;
            return std::nullopt;
        }
        // Counts the key's characters and the encoded value, nothing else. FitsAfter must count
        // the same way, or the two would disagree on what fits.
        bytes += key.size() + written.value->size();
        encoded.push_back({key, std::make_shared<const Bytes>(std::move(*written.value))});
    }
    if (bytes > maxBytes) {
        error = std::to_string(bytes) + " bytes, more than " + std::to_string(maxBytes);
        return std::nullopt;
    }
    return encoded;
}

// With deleteNull a null value takes its key out of the table; without it the null is stored like
// any other value.
void ApplyProperties(StringTable& table, const StringTable& changes, bool deleteNull) {
    for (const auto& [key, value] : changes) {
        if (deleteNull && value.IsNull())
            table.Remove(key);
        else
            table.Set(key, value);
    }
}

// The bytes of the table that `changes` would make of `table`, from the bytes `table` measured while it held
// no custom object: each entry the changes replace or remove comes off, each they set goes on. Nothing when
// an entry set would not be written, so that measuring the whole table names the failure as it always has.
std::optional<std::size_t> MeasuredByChanges(const StringTable& table, std::size_t measured,
                                             const StringTable& changes, bool deleteNull,
                                             const TypeRegistry& types, bool& custom) {
    // Say the table measured 7 bytes, all from the key "hp" with a 5-byte value. Changing that
    // value to one of 9 bytes gives 7 - 7 + 11 = 11; removing it gives 0.
    std::size_t bytes = measured;
    for (const auto& [key, value] : changes) {
        if (const Value* before = table.Find(key))
            bytes -= key.size() + *Codec::EncodedSize(*before, types).value;
        if (deleteNull && value.IsNull())
            continue;
        if (key.size() > Wire::MaxName)
            return std::nullopt;
        // Any custom object among the new values is reported through `custom`, so that the caller
        // does not keep a size it could not rely on later.
        bool wroteCustom = false;
        const Result<std::size_t> written = Codec::EncodedSize(value, types, &wroteCustom);
        if (!written.Ok())
            return std::nullopt;
        bytes += key.size() + *written.value;
        custom = custom || wroteCustom;
    }
    return bytes;
}

// What EncodeProperties would say of the table that `changes` would make of `table`, measured without making
// it: a table is copied and thrown away at every change otherwise, and most changes fit. `measured` holds the
// bytes of `table` if known (see SharedProperties::Measured), and takes those of the table made when it fits.
bool FitsAfter(const StringTable& table, const StringTable& changes, bool deleteNull,
               const TypeRegistry& types, std::size_t maxBytes, std::string& error,
               std::optional<std::size_t>& measured) {
    // Counts the keys of the table to be: from {a, b}, the changes {a: null, c: 1} with deleteNull
    // give 2 - 1 + 1 = 2. Removing a key that is not there changes nothing.
    std::size_t keys = table.Size();
    for (const auto& [key, value] : changes) {
        const bool present = table.Contains(key);
        if (deleteNull && value.IsNull())
            keys -= present ? 1 : 0;
        else
            keys += present ? 0 : 1;
    }
    if (keys > Wire::MaxPropertyKeys) {
        error = std::to_string(keys) + " keys, more than " + std::to_string(Wire::MaxPropertyKeys);
        return false;
    }
    bool custom = false;
    std::optional<std::size_t> byChanges;
    if (measured)
        byChanges = MeasuredByChanges(table, *measured, changes, deleteNull, types, custom);
    std::size_t bytes = byChanges.value_or(0);
    // Adds one entry to `bytes`, or fills in `error` and fails. Used only when the whole table has
    // to be measured.
    const auto measure = [&](const std::string& key, const Value& value) {
        if (key.size() > Wire::MaxName) {
            error =
                "the key \"" + key.substr(0, 16) + "...\" is longer than " + std::to_string(Wire::MaxName);
            return false;
        }
        bool wroteCustom = false;
        const Result<std::size_t> written = Codec::EncodedSize(value, types, &wroteCustom);
        if (!written.Ok()) {
            error = "cannot encode \"" + key + "\": " + written.error;
            return false;
        }
        bytes += key.size() + *written.value;
        custom = custom || wroteCustom;
        return true;
    };
    if (!byChanges) {
        // The attempt by changes may have met a custom object before it gave up, so the flag
        // starts afresh along with the count.
        custom = false;
        for (const auto& [key, value] : table) {
            const Value* change = changes.Find(key);
            if (change && deleteNull && change->IsNull())
                continue;
            // Measures the value the key would have afterwards, so a replaced value is counted
            // once, in its new form.
            if (!measure(key, change ? *change : value))
                return false;
        }
        // Only the keys new to the table are left: the loop above already took the replaced ones.
        for (const auto& [key, value] : changes) {
            if ((deleteNull && value.IsNull()) || table.Contains(key))
                continue;
            if (!measure(key, value))
                return false;
        }
    }
    if (bytes > maxBytes) {
        error = std::to_string(bytes) + " bytes, more than " + std::to_string(maxBytes);
        return false;
    }
    // Set only on success, and then for the table as it will be, so the caller has to apply the
    // same changes at once. After a refusal the old size still belongs to the unchanged table.
    // With a custom object the size is forgotten, and the next change measures everything.
    measured = custom ? std::nullopt : std::optional(bytes);
    return true;
}

// A server's changes that would take a table past the bounds the server itself keeps are refused whole, so a
// server cannot grow the client's copy without end.
bool ApplyWithin(StringTable& table, std::optional<std::size_t>& measured, const StringTable& changes,
                 bool deleteNull, const TypeRegistry& types, std::size_t maxBytes, std::string_view what) {
    std::string error;
    if (!FitsAfter(table, changes, deleteNull, types, maxBytes, error, measured)) {
        Debug::LogError(std::string(what) + " properties' change dropped: " + error);
        return false;
    }
    // FitsAfter has already stored the size of the changed table, so nothing may come between the
    // two calls or be left out here.
    ApplyProperties(table, changes, deleteNull);
    return true;
}

}  // namespace

// Service() runs one of these overloads for each message through std::visit. Those that touch the
// room or the lobby first check that the client is still there, because a message may arrive after
// the client has moved on. State is changed before listeners are called, since a listener may call
// straight back into the client.
struct ClientMessageHandler {
    RoomClient& client;

    // A network server is not trusted to send only what fits the client's state.
    void operator()(const JoinedMessage& message) {
        // Only a join still under way is answered. After LeaveRoom() or a disconnect the state
        // differs, and a late answer must not put the client back into a room.
        if (client.state_ != ClientState::Joining)
            return;
        const RoomSnapshot& snapshot = message.room;
        Room room;
        room.name_ = snapshot.name;
        room.maxPlayers_ = snapshot.maxPlayers;
        room.masterClientId_ = snapshot.masterActor;
        room.isOpen_ = snapshot.isOpen;
        room.isVisible_ = snapshot.isVisible;
        room.deleteNullProperties_ = snapshot.deleteNullProperties;
        room.customProperties_ = DecodeProperties(snapshot.properties, client.types_, "Room");
        room.propertiesListedInLobby_ = snapshot.lobbyKeys;
        for (const SnapshotPlayer& entry : snapshot.players) {
            // The local player takes the client's own name rather than the snapshot's, because
            // SetNickName may have changed it after the join was sent.
            bool local = entry.actor == message.actor;
            Player player(entry.actor, local ? client.nickName_ : entry.nickName, local,
                          entry.actor == snapshot.masterActor);
            player.customProperties_ = DecodeProperties(entry.properties, client.types_, "Player");
            if (local)
                client.localProperties_ = player.customProperties_.Get();
            room.players_.push_back(std::move(player));
        }
        // The room is built aside and moved in whole, so the client does not show a half-filled
        // one. The state follows before any listener runs.
        client.room_ = std::move(room);
        client.actorNumber_ = message.actor;
        client.state_ = ClientState::Joined;
        client.LeaveLobbyState();
        if (message.created)
            client.onCreatedRoom_.Invoke();
        // Asked again because a listener to the room's creation may already have left it.
        if (client.InRoom())
            client.onJoinedRoom_.Invoke();
    }

    void operator()(const JoinFailedMessage& message) {
        if (client.state_ != ClientState::Joining)
            return;
        // Back to Connected before the listeners run, so one of them can try another room straight
        // away.
        client.state_ = ClientState::Connected;
        // A failed JoinOrCreate counts as a failed join: creating_ is set only when the mode sent
        // was Create.
        if (client.creating_)
            client.onCreateRoomFailed_.Invoke(message.error, message.message);
        else
            client.onJoinRoomFailed_.Invoke(message.error, message.message);
    }

    void operator()(const PlayerEnteredMessage& message) {
        // A player already listed is left as it is, so a repeated message neither adds a second
        // entry nor calls the listeners again.
        if (!client.room_ || client.room_->GetPlayer(message.actor) != nullptr)
            return;
        std::vector<Player>& players = client.room_->players_;
        int maxPlayers = client.room_->maxPlayers_;
        // A room whose maximum is 0 names no limit of its own, so the protocol's bound on actors
        // holds instead. Either way the list cannot grow past a fixed size.
        std::size_t limit = maxPlayers > 0 ? static_cast<std::size_t>(maxPlayers) : Wire::MaxActors;
        if (players.size() >= limit) {
            Debug::LogError("Player " + std::to_string(message.actor) + " dropped: the room holds " +
                            std::to_string(limit) + " players already");
            return;
        }
        Player player(message.actor, message.nickName, false, false);
        player.customProperties_ = DecodeProperties(message.properties, client.types_, "Player");
        // Finds the first higher actor number, which keeps the list ordered: with 1 and 4 present,
        // actor 3 goes in before 4, and actor 5 at the end.
        auto at = std::find_if(players.begin(), players.end(),
                               [&](const Player& p) { return p.ActorNumber() > message.actor; });
        // The list gets a copy, and the listeners get the local one, which stays valid if one of
        // them leaves the room.
        players.insert(at, player);
        client.onPlayerEnteredRoom_.Invoke(player);
    }

    void operator()(const PlayerLeftMessage& message) {
        if (!client.room_)
            return;
        std::vector<Player>& players = client.room_->players_;
        auto it = std::find_if(players.begin(), players.end(),
                               [&](const Player& p) { return p.ActorNumber() == message.actor; });
        if (it == players.end()) {
            return;
        }
        // Copied before the erase, because the listeners are told about the player once it is gone
        // from the list.
        Player player = *it;
        players.erase(it);
        client.onPlayerLeftRoom_.Invoke(player);
    }

    void operator()(const MasterSwitchedMessage& message) {
        if (!client.room_)
            return;
        client.room_->masterClientId_ = message.actor;
        // The flag is worked out anew for every player, so the former master loses it in the same
        // pass. If the new master is not in the list, nobody holds the flag and the listeners are
        // not called.
        for (Player& player : client.room_->players_) {
            player.isMasterClient_ = player.actorNumber_ == message.actor;
        }
        if (const Player* master = client.room_->GetPlayer(message.actor)) {
            client.onMasterClientSwitched_.Invoke(Player(*master));
        }
    }

    void operator()(const NickNameMessage& message) {
        if (!client.room_)
            return;
        for (Player& player : client.room_->players_) {
            // The listed name changes without any event, so whoever shows names has to read them
            // again.
            if (player.actorNumber_ == message.actor) {
                player.nickName_ = message.nickName;
            }
        }
    }

    void operator()(const EventMessage& message) {
        if (!client.room_)
            return;
        // Sharing pays only when the same bytes go to several clients in this process, which needs
        // both more than one receiver and a transport that shares.
        const bool shared = message.receivers > 1 && message.content != nullptr &&
                            client.transport_ != nullptr && client.transport_->SharesEvents();
        if (shared) {
            // The pointer is held while the listeners run, so the event lives on even if its slot
            // is emptied or reused meanwhile.
            if (const std::shared_ptr<const EventData> event = Shared().Take(message.content)) {
                client.onEvent_.Invoke(*event);
                return;
            }
        }
        bool readCustom = false;
        DecodeResult content = Codec::Decode(*message.content, client.types_, {}, &readCustom);
        if (!content.Ok()) {
            Debug::LogError("Event " + std::to_string(message.code) + " from actor " +
                            std::to_string(message.sender) + " dropped: " + content.error);
            return;
        }
        // A custom object is decoded with this client's own types, so an event holding one is not
        // offered to the others.
        if (shared && !readCustom) {
            auto event = std::make_shared<const EventData>(
                EventData{message.code, std::move(*content.value), message.sender});
            // This client has its event already, so one receiver fewer is awaited: with 4
            // receivers the slot waits for 3. Kept before the listeners run, so that the event is
            // ready for any client serviced from within one.
            Shared().Keep(message.content, event, message.receivers - 1);
            client.onEvent_.Invoke(*event);
            return;
        }
        client.onEvent_.Invoke(EventData{message.code, std::move(*content.value), message.sender});
    }

    void operator()(const RegionsMessage& message) {
        // The list is kept after a plain Connect too; only the choice below needs
        // ConnectToBestRegion.
        client.availableRegions_ = message.regions;
        // An empty list leaves the wish for a region standing, so a later list can still settle
        // it.
        if (!client.toBestRegion_ || message.regions.empty())
            return;
        client.toBestRegion_ = false;
        const auto preferred =
            std::find_if(message.regions.begin(), message.regions.end(),
                         [&](const Region& region) { return client.preferredRegion_ == region.Code; });
        // A preferred region is taken whatever its round trip; the shortest one counts only when
        // the preferred region is unset or not offered.
        if (preferred != message.regions.end()) {
            client.currentRegion_ = preferred->Code;
            return;
        }
        // Of equal round trips, the region the server lists first.
        auto best = std::min_element(message.regions.begin(), message.regions.end(),
                                     [](const Region& a, const Region& b) { return a.Ping < b.Ping; });
        client.currentRegion_ = best->Code;
    }

    // Turns one notice into events. A link that was never established gives only the failure to
    // connect. An established one that is lost gives the connection failure and then the
    // disconnect, while one ended by the client gives the disconnect alone.
    void operator()(const DisconnectedMessage& message) {
        if (!message.established) {
            client.onFailedToConnect_.Invoke(message.cause);
            return;
        }
        if (message.cause != DisconnectCause::ClientRequest)
            client.onConnectionFail_.Invoke(message.cause);
        client.onDisconnected_.Invoke(message.cause);
    }

    void operator()(const ConnectedMessage& message) {
        // From here on a loss is reported as a lost connection instead of a failed attempt, since
        // Drop() copies this flag into its notice.
        client.established_ = true;
        // Taken before the listeners are called, so that they can already read the service's time.
        client.TakeClock(message.clock, true);
        client.onConnectedToMaster_.Invoke();
    }

    void operator()(const TimeMessage& message) {
        // The answer carries the time of its request, which tells a refresh asked for by
        // FetchServerTimestamp from a routine ping. After a request at 5000, the answer for 5000
        // moves the clock, while one for 4000 only adds a round trip.
        bool refresh = client.refreshRequestMs_ == message.clock.requestMs;
        if (refresh)
            client.refreshRequestMs_.reset();
        client.TakeClock(message.clock, refresh);
    }

    void operator()(const LobbyJoinedMessage&) {
        // Leaving the lobby or entering a room clears the flag, so an answer that comes later is
        // dropped.
        if (!client.lobbyJoining_)
            return;
        client.lobbyJoining_ = false;
        client.inLobby_ = true;
        client.onJoinedLobby_.Invoke();
    }

    void operator()(const RoomListMessage& message) {
        if (!client.inLobby_)
            return;
        // Each message replaces the whole list, so a room it does not name disappears.
        client.roomList_.clear();
        for (const ListedRoom& room : message.rooms) {
            client.roomList_.emplace_back(room.name, room.playerCount, room.maxPlayers, room.isOpen, true,
                                          DecodeProperties(room.properties, client.types_, "Listed room"));
        }
        client.onRoomListUpdate_.Invoke(client.roomList_);
    }

    void operator()(const RoomPropertiesMessage& message) {
        if (!client.room_)
            return;
        // Listeners receive the changes as decoded, not the whole table, and a null among them can
        // stand for a removed key.
        StringTable changes = DecodeProperties(message.changes, client.types_, "Room");
        if (!ApplyWithin(client.room_->customProperties_, client.room_->measuredProperties_, changes,
                         client.room_->deleteNullProperties_, client.types_, Wire::MaxRoomPropertyBytes,
                         "Room"))
            return;
        client.onRoomPropertiesUpdate_.Invoke(changes);
    }

    void operator()(const PlayerPropertiesMessage& message) {
        if (!client.room_)
            return;
        auto& players = client.room_->players_;
        auto it = std::find_if(players.begin(), players.end(),
                               [&](const Player& p) { return p.ActorNumber() == message.actor; });
        if (it == players.end())
            return;
        StringTable changes = DecodeProperties(message.changes, client.types_, "Player");
        // A null deletes the key for players whatever the room's setting. Edit() first gives this
        // player a table of its own if a copy handed out earlier still shares it, so those copies
        // keep their old values.
        if (!ApplyWithin(it->customProperties_.Edit(), it->customProperties_.Measured(), changes, true,
                         client.types_, Wire::MaxPlayerPropertyBytes, "Player"))
            return;
        // The client's own copy follows, because it is what the next join sends and what
        // LocalPlayer() shows outside a room.
        if (it->isLocal_)
            client.localProperties_ = it->customProperties_.Get();
        client.onPlayerPropertiesUpdate_.Invoke(Player(*it), changes);
    }

    void operator()(const RoomFlagsMessage& message) {
        if (!client.room_)
            return;
        client.room_->isOpen_ = message.isOpen;
        client.room_->isVisible_ = message.isVisible;
    }

    void operator()(const RefusedMessage& message) {
        // A sending method that returned true has only sent its request, so a later refusal shows
        // up here, in the log, with no change to the client.
        Debug::LogWarning("The room server refused " + message.request + ": " + message.reason);
    }
};

// One inbox serves every connection this client makes. It is shared with the transports and
// outlasts each of them, so a disconnect notice can still be read after its transport is gone.
RoomClient::RoomClient() : inbox_(std::make_shared<Inbox>()) {}

RoomClient::~RoomClient() {
    // The hook calls Service() on this client, so it goes before anything else is taken down. No
    // listener is told of the end.
    frameHook_.Disconnect();
    if (transport_ != nullptr)
        transport_->Disconnect();
}

void RoomClient::ServiceEveryFrame() {
    // Asking twice keeps the first hook; a second one would service the client twice a frame.
    if (frameHook_.Connected())
        return;
    frameHook_ = Engine::Current().AddFrameHook([this] { Service(); });
}

bool RoomClient::ConnectUsingSettings(const ServerSettings& settings) {
    if (settings.Server == nullptr) {
        Debug::LogWarning("ConnectUsingSettings: no server given");
        return false;
    }
    return Connect(settings.AppId, settings.AppVersion, *settings.Server);
}

bool RoomClient::Connect(std::string appId, std::string appVersion, const std::string& address) {
    // Asks Server() rather than the state, so a link that was lost but not yet noticed is dropped
    // here and does not block the new connection.
    if (Server() != nullptr) {
        Debug::LogWarning(OfflineMode() ? "Connect: the client is in offline mode"
                                        : "Connect: already connected");
        return false;
    }
    std::string error;
    std::unique_ptr<RoomTransport> transport = NetworkTransport(
        address, std::move(appId), std::move(appVersion), inbox_, clock_, serverTimeout_, error);
    if (transport == nullptr) {
        Debug::LogWarning("Connect: " + error);
        return false;
    }
    // True means only that the attempt has begun. The connection counts as established when its
    // ConnectedMessage is serviced, and may still fail before that.
    Attach(std::move(transport));
    return true;
}

bool RoomClient::Connect(std::string appId, std::string appVersion, RoomServer& server) {
    if (Server() != nullptr) {
        Debug::LogWarning(OfflineMode() ? "Connect: the client is in offline mode"
                                        : "Connect: already connected");
        return false;
    }
    Attach(InProcessTransport(server.core_, std::move(appId), std::move(appVersion), inbox_, clock_()));
    return true;
}

void RoomClient::SetServerSettings(const ServerSettings& settings) {
    settingsAppId_ = settings.AppId;
    // Held weakly, so these settings do not keep the server alive. The version in the settings is
    // not kept either: ConnectToBestRegion is given its own.
    service_ = settings.Server != nullptr ? settings.Server->core_ : nullptr;
}

void RoomClient::SetServiceAddress(std::string address) {
    serviceAddress_ = std::move(address);
}

std::unique_ptr<RegionPinger> RoomClient::CreateRegionPinger() const {
    // An address takes precedence over an in-process service, as in ConnectToBestRegion, so both
    // speak to the same server.
    if (!serviceAddress_.empty())
        return std::make_unique<NetworkRegionPinger>(serviceAddress_);
    return std::make_unique<InProcessRegionPinger>(service_);
}

bool RoomClient::ConnectToBestRegion(std::string appVersion) {
    // The strong reference keeps the in-process server alive from this check until the transport
    // is attached.
    std::shared_ptr<ServerCore> service = service_.lock();
    if (service == nullptr && serviceAddress_.empty()) {
        Debug::LogWarning("ConnectToBestRegion: no service in the settings");
        return false;
    }
    if (Server() != nullptr) {
        Debug::LogWarning(OfflineMode() ? "ConnectToBestRegion: the client is in offline mode"
                                        : "ConnectToBestRegion: already connected");
        return false;
    }
    if (!serviceAddress_.empty()) {
        if (!Connect(settingsAppId_, std::move(appVersion), serviceAddress_))
            return false;
    } else {
        Attach(InProcessTransport(service, settingsAppId_, std::move(appVersion), inbox_, clock_()));
    }
    // Set last, because the Server() calls above may run Drop(), which clears it, and a failed
    // attempt must not leave it behind. The region itself is chosen when the list is serviced.
    toBestRegion_ = true;
    return true;
}

void RoomClient::Attach(std::unique_ptr<RoomTransport> transport) {
    transport_ = std::move(transport);
    state_ = ClientState::Connected;
    established_ = false;
    // Starts the interval now, so the first routine ping comes a full interval after attaching
    // rather than at once.
    lastPingMs_ = clock_();
}

void RoomClient::Disconnect() {
    if (state_ == ClientState::Disconnected) {
        return;
    }
    // The transport hears of it first, because Drop() destroys it. Listeners are told at the next
    // Service(), not from within this call.
    if (transport_ != nullptr)
        transport_->Disconnect();
    Drop(DisconnectCause::ClientRequest);
}

void RoomClient::SimulateConnectionLoss() {
    if (Server() == nullptr || OfflineMode()) {
        Debug::LogWarning(OfflineMode() ? "SimulateConnectionLoss: offline, there is no link"
                                        : "SimulateConnectionLoss: not connected");
        return;
    }
    // Nothing is reset here. The client stays as it is until Server() finds the transport lost, so
    // the loss takes the usual path.
    transport_->Vanish();
}

void RoomClient::Drop(DisconnectCause cause) {
    // Cleared before the notice is pushed: messages of the old connection must not be handled
    // after it ended, and the notice itself has to remain.
    inbox_->Clear();
    // Ending an attempt before it was established, at the client's own wish, is silent. Any other
    // end leaves a notice, which reads established_ before it is reset below. The nickname, the
    // player's properties and the region list stay for the next connection.
    if (established_ || cause != DisconnectCause::ClientRequest)
        inbox_->Push(DisconnectedMessage{cause, established_});
    established_ = false;
    state_ = ClientState::Disconnected;
    transport_.reset();
    offlineServer_.reset();
    room_.reset();
    actorNumber_ = -1;
    currentRegion_.reset();
    toBestRegion_ = false;
    LeaveLobbyState();
    creating_ = false;
    clockOffset_.reset();
    // The next server's clock may be behind this one's, and an old floor would hold its time
    // still.
    serviceFloorMs_ = 0;
    refreshRequestMs_.reset();
    lastRoundTrip_ = 0;
    roundTrips_.clear();
}

// The way in for methods that send. It may drop the connection, which resets the state and
// destroys the transport, so callers ask it before they look at state_ and do not keep the pointer
// past a Drop(). Null means not connected.
RoomTransport* RoomClient::Server() {
    if (state_ == ClientState::Disconnected) {
        return nullptr;
    }
    if (std::optional<DisconnectCause> cause = transport_->Lost()) {
        Drop(*cause);
        return nullptr;
    }
    return transport_.get();
}

ClientState RoomClient::State() const {
    // A const method cannot drop the connection, so a lost link is merely reported as disconnected
    // until Server() deals with it.
    return state_ != ClientState::Disconnected && transport_->Lost() ? ClientState::Disconnected : state_;
}

bool RoomClient::SetOfflineMode(bool offline) {
    if (offline == OfflineMode()) {
        return true;
    }
    if (!offline) {
        Disconnect();
        return true;
    }
    // An online connection is not ended on the caller's behalf; it has to be disconnected first.
    if (Server() != nullptr) {
        Debug::LogWarning("SetOfflineMode: disconnect before going offline");
        return false;
    }
    // Offline play runs on a server owned by this client, so rooms, events and properties take the
    // same path as online. Drop() destroys the server, which ends the mode.
    offlineServer_ = std::make_unique<RoomServer>();
    Attach(InProcessTransport(offlineServer_->core_, "offline", "", inbox_, clock_()));
    return true;
}

void RoomClient::SetNickName(std::string nickName) {
    nickName_ = std::move(nickName);
    // The client's own entry changes at once, without waiting for the server.
    if (room_) {
        for (Player& player : room_->players_) {
            if (player.isLocal_) {
                player.nickName_ = nickName_;
            }
        }
    }
    // In any other state the server need not be told, since each join carries the name.
    if (state_ == ClientState::Joining || state_ == ClientState::Joined) {
        if (auto server = Server()) {
            server->SetNickName(nickName_);
        }
    }
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    return Join(JoinMode::Create, name, options, "CreateRoom");
}

bool RoomClient::JoinRoom(const std::string& name) {
    return Join(JoinMode::Join, name, {}, "JoinRoom");
}

bool RoomClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options) {
    return Join(JoinMode::JoinOrCreate, name, options, "JoinOrCreateRoom");
}

// Checks everything before it changes anything, so a refusal leaves the client's state as it was
// and a corrected call can follow. The options matter only to modes that may create the room.
bool RoomClient::Join(JoinMode mode, const std::string& name, const RoomOptions& options,
                      std::string_view operation) {
    std::string prefix = std::string(operation) + " \"" + name + "\": ";
    RoomTransport* server = Server();
    if (server == nullptr) {
        Debug::LogWarning(prefix + "not connected");
        return false;
    }
    if (state_ != ClientState::Connected) {
        Debug::LogWarning(prefix + "already in or joining a room");
        return false;
    }
    // Only Create may go without a name; the other modes have to say which room they mean.
    if (name.empty() && mode != JoinMode::Create) {
        Debug::LogWarning(prefix + "a room needs a name");
        return false;
    }
    if (name.size() > Wire::MaxName) {
        Debug::LogWarning(prefix + "the name is longer than " + std::to_string(Wire::MaxName));
        return false;
    }
    RoomSettings settings;
    if (mode != JoinMode::Join) {
        if (options.EmptyRoomTtl < 0 || options.EmptyRoomTtl > Wire::MaxEmptyRoomTtl) {
            Debug::LogWarning(prefix + "the empty room's time to live is not within 0 to " +
                              std::to_string(Wire::MaxEmptyRoomTtl) + " ms");
            return false;
        }
        const std::vector<std::string>& lobbyKeys = options.CustomRoomPropertiesForLobby;
        bool longKey = std::any_of(lobbyKeys.begin(), lobbyKeys.end(),
                                   [](const std::string& key) { return key.size() > Wire::MaxName; });
        if (lobbyKeys.size() > Wire::MaxPropertyKeys || longKey) {
            Debug::LogWarning(prefix + "too many or too long keys listed in the lobby");
            return false;
        }
        StringTable initial;
        // Applied to an empty table so that nulls are dropped here already when the room deletes
        // them, and neither count towards the limits nor travel.
        ApplyProperties(initial, options.CustomRoomProperties, options.DeleteNullProperties);
        std::string error;
        std::optional<EncodedProperties> properties =
            EncodeProperties(initial, types_, Wire::MaxRoomPropertyBytes, error);
        // The part of the properties shown in the lobby, which has a byte limit of its own besides
        // the limit on the whole. A listed key that has no property yet is no error.
        StringTable listed;
        for (const auto& [key, value] : initial) {
            if (std::find(lobbyKeys.begin(), lobbyKeys.end(), key) != lobbyKeys.end())
                listed.Set(key, value);
        }
        if (properties && !EncodeProperties(listed, types_, Wire::MaxListedPropertyBytes, error))
            properties.reset();
        if (!properties) {
            Debug::LogWarning(prefix + "room properties: " + error);
            return false;
        }
        settings = RoomSettings{
            options.MaxPlayers,           options.IsVisible,      options.IsOpen, options.EmptyRoomTtl,
            options.DeleteNullProperties, std::move(*properties), lobbyKeys};
    }
    std::string error;
    // The player's properties go with every join, so they are checked even when the room's are not
    // needed.
    std::optional<EncodedProperties> own =
        EncodeProperties(localProperties_, types_, Wire::MaxPlayerPropertyBytes, error);
    if (!own) {
        Debug::LogWarning(prefix + "player properties: " + error);
        return false;
    }
    // Offline, a named room is entered if it exists and made if not, whichever method was called.
    // This comes before creating_ is set, so a named offline Create that fails is reported as a
    // failed join.
    if (OfflineMode() && !name.empty())
        mode = JoinMode::JoinOrCreate;
    // The answer is accepted only in this state, so it has to be set before the answer can be
    // serviced.
    state_ = ClientState::Joining;
    creating_ = mode == JoinMode::Create;
    server->JoinRoom(mode, name, settings, nickName_, *own);
    return true;
}

bool RoomClient::LeaveRoom() {
    RoomTransport* server = Server();
    // A join that has not been answered yet can be left too.
    if (server == nullptr || (state_ != ClientState::Joining && state_ != ClientState::Joined)) {
        Debug::LogWarning("LeaveRoom: not in a room");
        return false;
    }
    server->LeaveRoom();
    // Messages of the room still waiting must not reach listeners once the client has left, or be
    // taken for those of the next room.
    inbox_->ClearRoom();
    // Does not wait for the server: another join may follow at once. No event is raised for
    // leaving.
    state_ = ClientState::Connected;
    room_.reset();
    actorNumber_ = -1;
    return true;
}

// Gives a copy, so it does not follow later changes. Outside a room it is made up from the stored
// name and properties, with actor number -1.
Player RoomClient::LocalPlayer() const {
    if (InRoom()) {
        if (const Player* player = room_->GetPlayer(actorNumber_)) {
            return *player;
        }
    }
    Player player(-1, nickName_, true, false);
    player.customProperties_ = localProperties_;
    return player;
}

int RoomClient::LocalActorNumber() const {
    // The number counts only while the room lists the player; otherwise it is -1, as outside a
    // room.
    return InRoom() && room_->GetPlayer(actorNumber_) != nullptr ? actorNumber_ : -1;
}

std::optional<Player> RoomClient::MasterClient() const {
    if (!InRoom()) {
        return std::nullopt;
    }
    const Player* master = room_->GetPlayer(room_->MasterClientId());
    // Nothing when the room's master is not among the listed players, which can be so if the
    // server names an actor this client has not seen.
    return master != nullptr ? std::optional<Player>(*master) : std::nullopt;
}

// The same answer as MasterClient() without copying a player, for callers that need only the
// number.
std::optional<int> RoomClient::MasterActorNumber() const {
    if (!InRoom()) {
        return std::nullopt;
    }
    const Player* master = room_->GetPlayer(room_->MasterClientId());
    return master != nullptr ? std::optional<int>(master->ActorNumber()) : std::nullopt;
}

bool RoomClient::IsMasterClient() const {
    return InRoom() && room_->MasterClientId() == actorNumber_;
}

// Sends an event to the players the options select. The content is encoded before the server is
// involved, so a value that cannot be written is refused here and nothing goes out.
bool RoomClient::RaiseEvent(std::uint8_t code, const Value& content, const RaiseEventOptions& options,
                            const SendOptions& sendOptions) {
    // Built only when the event is refused: the line is too long to stay off the heap.
    auto prefix = [code] { return "RaiseEvent " + std::to_string(code) + ": "; };
    RoomTransport* server = Server();
    if (server == nullptr || state_ != ClientState::Joined) {
        Debug::LogWarning(prefix() + (server == nullptr ? "not connected" : "not in a room"));
        return false;
    }
    bool cached = options.CachingOption == EventCaching::AddToRoomCache ||
                  options.CachingOption == EventCaching::AddToRoomCacheGlobal;
    // A late joiner is neither a listed target nor the master, so such an event could never be replayed.
    if (cached && (!options.TargetActors.empty() || options.Receivers == ReceiverGroup::MasterClient)) {
        Debug::LogWarning(prefix() + "only events for the receiver groups Others and All can be cached");
        return false;
    }
    // Encoded once into shared bytes, however many players receive them, and independent of the
    // caller's value from here on.
    EncodeResult bytes = Codec::Encode(content, types_);
    if (!bytes.Ok()) {
        Debug::LogError(prefix() + "cannot encode the content: " + bytes.error);
        return false;
    }
    // Cached events are replayed to late joiners, so they cannot be allowed to go missing.
    server->RaiseEvent(code, std::make_shared<const Bytes>(std::move(*bytes.value)), options,
                       sendOptions.Reliability || cached);
    return true;
}

// Returns false at once without a connection; otherwise the wait and its limit are the transport's
// affair.
bool RoomClient::WaitForServer(std::chrono::milliseconds limit) {
    RoomTransport* server = Server();
    return server != nullptr && server->WaitForServer(limit);
}

// Takes in what has arrived, then handles it, and is where listeners are called. Nothing the
// server sends shows in the client until this runs, so it has to be called regularly, by hand or
// through ServiceEveryFrame.
void RoomClient::Service() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    if (RoomTransport* server = Server()) {
        std::int64_t now = clock_();
        // The round trips are measured all along, so the ping is fresh whenever it is read.
        if (clockOffset_ && now - lastPingMs_ >= PingIntervalMs) {
            // Pings begin once the clock is known and follow at the interval: after one at 4000
            // the next goes out from 5000 on, not at 4999. A late frame sends one ping, not one
            // for each interval missed.
            lastPingMs_ = now;
            server->FetchTime(now);
        }
        server->Receive();
    }
    // Receiving may have shown that the link is lost. Asking again drops it now, so that the
    // notice is queued in time for the loop below.
    Server();
    // Marks the end of what is handled this time. Messages that listeners cause meanwhile wait for
    // the next call; without the mark, a listener answering each event with another could keep the
    // loop going for ever.
    std::uint64_t end = inbox_->NextSequence();
    SlowestMessage slowest;
    // Handled where the inbox holds it: the server shares one message between the clients it goes to.
    while (const Inbox::Shared message = inbox_->PopSharedBefore(end)) {
        const Clock::time_point before = Clock::now();
        std::visit(ClientMessageHandler{*this}, *message);
        slowest.Take(message, Clock::now() - before);
    }
    const Clock::duration took = Clock::now() - start;
    // Counts receiving as well as handling, so the total may be far more than the time of the
    // slowest message.
    if (took > FrameStallBound) {
        Debug::LogWarning("Room: servicing held the frame for " + std::to_string(Milliseconds(took)) +
                          " ms; the slowest message: " + slowest.Kind() + ", " +
                          std::to_string(Milliseconds(slowest.took)) + " ms");
    }
}

// Used on entering a room, on leaving the lobby and on disconnecting. Clearing both flags also
// turns away a list or an answer that is still on its way.
void RoomClient::LeaveLobbyState() {
    lobbyJoining_ = false;
    inLobby_ = false;
    roomList_.clear();
}

bool RoomClient::JoinLobby() {
    RoomTransport* server = Server();
    if (server == nullptr || state_ != ClientState::Connected) {
        Debug::LogWarning(server == nullptr ? "JoinLobby: not connected" : "JoinLobby: in or joining a room");
        return false;
    }
    // Counts a request not yet answered as being in the lobby, so it is not sent twice.
    if (lobbyJoining_ || inLobby_) {
        Debug::LogWarning("JoinLobby: already in the lobby");
        return false;
    }
    lobbyJoining_ = true;
    server->JoinLobby();
    return true;
}

bool RoomClient::LeaveLobby() {
    RoomTransport* server = Server();
    if (server == nullptr || !(lobbyJoining_ || inLobby_)) {
        Debug::LogWarning("LeaveLobby: not in the lobby");
        return false;
    }
    server->LeaveLobby();
    // Done without waiting for the server, and also for a lobby still being joined.
    LeaveLobbyState();
    return true;
}

bool RoomClient::InLobby() const {
    // Goes by State(), so a lost link counts as having left even before the flags are cleared.
    return inLobby_ && State() == ClientState::Connected;
}

bool RoomClient::SetMasterClient(int actorNumber) {
    std::string prefix = "SetMasterClient " + std::to_string(actorNumber) + ": ";
    RoomTransport* server = Server();
    if (server == nullptr || state_ != ClientState::Joined) {
        Debug::LogWarning(prefix + "not in a room");
        return false;
    }
    if (!IsMasterClient()) {
        Debug::LogWarning(prefix + "only the master client hands its role over");
        return false;
    }
    if (room_->GetPlayer(actorNumber) == nullptr || actorNumber == actorNumber_) {
        Debug::LogWarning(prefix + "no other player of the room");
        return false;
    }
    // The role does not move here. The client goes on seeing itself as the master until a
    // MasterSwitchedMessage is serviced.
    server->SetMasterClient(actorNumber);
    return true;
}

bool RoomClient::CloseConnection(int actorNumber) {
    std::string prefix = "CloseConnection " + std::to_string(actorNumber) + ": ";
    RoomTransport* server = Server();
    if (server == nullptr || state_ != ClientState::Joined) {
        Debug::LogWarning(prefix + "not in a room");
        return false;
    }
    if (!IsMasterClient()) {
        Debug::LogWarning(prefix + "only the master client closes connections");
        return false;
    }
    // The player stays in the room's list until the server reports that it left.
    server->CloseConnection(actorNumber);
    return true;
}

// Sends the changes without touching the local room, which follows when the server's message is
// serviced. Reading a property right after this call still gives the old value.
bool RoomClient::SetRoomProperties(const StringTable& changes) {
    RoomTransport* server = Server();
    if (server == nullptr || state_ != ClientState::Joined) {
        Debug::LogWarning("SetRoomProperties: not in a room");
        return false;
    }
    std::string error;
    // An empty set of changes is refused with a reason of its own, since no encoding error exists
    // to explain it.
    std::optional<EncodedProperties> encoded =
        changes.Empty() ? std::nullopt : EncodeProperties(changes, types_, Wire::MaxRoomPropertyBytes, error);
    if (!encoded) {
        Debug::LogWarning("SetRoomProperties: " + (changes.Empty() ? std::string("no changes") : error));
        return false;
    }
    server->SetRoomProperties(*encoded);
    return true;
}

bool RoomClient::SetRoomOpen(bool open) {
    RoomTransport* server = Server();
    if (server == nullptr || state_ != ClientState::Joined) {
        Debug::LogWarning("SetRoomOpen: not in a room");
        return false;
    }
    // IsOpen() keeps its old value until the server's RoomFlagsMessage is serviced; the same goes
    // for visibility below.
    server->SetRoomFlag(RoomFlag::Open, open);
    return true;
}

bool RoomClient::SetRoomVisible(bool visible) {
    RoomTransport* server = Server();
    if (server == nullptr || state_ != ClientState::Joined) {
        Debug::LogWarning("SetRoomVisible: not in a room");
        return false;
    }
    server->SetRoomFlag(RoomFlag::Visible, visible);
    return true;
}

bool RoomClient::SetLocalPlayerProperties(const StringTable& changes) {
    std::string error;
    StringTable next = localProperties_;
    // Works out the whole set on a copy. From {hp: 1}, the changes {hp: null, mp: 2} give {mp: 2},
    // while the null itself is still sent so that the server removes hp too.
    ApplyProperties(next, changes, true);
    std::optional<EncodedProperties> encoded =
        changes.Empty() ? std::nullopt
                        : EncodeProperties(changes, types_, Wire::MaxPlayerPropertyBytes, error);
    // The whole set has to fit too: it travels with every join.
    if (encoded && !EncodeProperties(next, types_, Wire::MaxPlayerPropertyBytes, error))
        encoded.reset();
    if (!encoded) {
        Debug::LogWarning("SetLocalPlayerProperties: " +
                          (changes.Empty() ? std::string("no changes") : error));
        return false;
    }
    // In a room the server's message updates this copy, so it is left alone here. Outside one
    // there is no such message, and the set is stored for the next join.
    if (state_ != ClientState::Joined)
        localProperties_ = std::move(next);
    // While joining, the request already carries the old set, so the changes are stored above and
    // sent after it as well.
    if (state_ == ClientState::Joining || state_ == ClientState::Joined) {
        if (RoomTransport* server = Server())
            server->SetPlayerProperties(*encoded);
    }
    return true;
}

bool RoomClient::SetPlayerProperties(int actorNumber, const StringTable& changes) {
    // Outside a room the local actor number is -1, so a call with -1 still reaches the local
    // player.
    if (actorNumber != LocalActorNumber()) {
        Debug::LogWarning("SetPlayerProperties " + std::to_string(actorNumber) +
                          ": a player's properties are written by that player only");
        return false;
    }
    return SetLocalPlayerProperties(changes);
}

// Takes one reading of the server's clock. Each valid reading adds to the round trips, but only a
// refresh moves the clock, so routine pings do not make the time jump about.
void RoomClient::TakeClock(const ClockSample& clock, bool refresh) {
    auto within = [](std::int64_t ms) { return ms > -MaxClockMs && ms < MaxClockMs; };
    // The bounds leave the sums and differences below far from overflowing, whatever the server
    // sent. An answer received before its request is dropped whole, as its round trip would be
    // negative.
    if (!within(clock.requestMs) || !within(clock.serverMs) || !within(clock.receivedMs) ||
        clock.receivedMs < clock.requestMs) {
        return;
    }
    std::int64_t roundTrip = clock.receivedMs - clock.requestMs;
    // The cap of 60000 ms applies to the reported figures; the clock below is worked out from the
    // full round trip.
    lastRoundTrip_ = static_cast<int>(std::min<std::int64_t>(roundTrip, 60'000));
    // Keeps the newest 16: the 17th pushes out the oldest.
    roundTrips_.push_back(lastRoundTrip_);
    if (roundTrips_.size() > RoundTripSamples)
        roundTrips_.pop_front();
    // The server read its clock about half the round trip before the answer arrived.
    if (refresh)
        clockOffset_ = clock.serverMs + roundTrip / 2 - clock.receivedMs;
}

std::int64_t RoomClient::ServiceMs() const {
    if (!clockOffset_)
        return 0;
    // Keeps the time from running backwards when a refresh lowers the offset. If 50100 was read
    // before and the new sum is 50080, it stays at 50100 until the clock has caught up.
    serviceFloorMs_ = std::max(serviceFloorMs_, clock_() + *clockOffset_);
    return serviceFloorMs_;
}

double RoomClient::ServiceTime() const {
    return clockOffset_ ? static_cast<double>(ServiceMs()) / 1000.0 : 0.0;
}

std::int32_t RoomClient::ServerTimestamp() const {
    if (!clockOffset_)
        return 0;
    // Keeps the low 32 bits, so the value wraps into the negative: 3000000000 ms reads as
    // -1294967296. Two timestamps are therefore to be compared by their wrapped difference, not by
    // size.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ServiceMs()));
}

void RoomClient::FetchServerTimestamp() {
    RoomTransport* server = Server();
    if (server == nullptr) {
        Debug::LogWarning("FetchServerTimestamp: not connected");
        return;
    }
    std::int64_t now = clock_();
    // Remembers which request may move the clock. A second call before the answer replaces it, and
    // the earlier answer then counts only as a round trip.
    refreshRequestMs_ = now;
    // Counts as the routine ping too, so Service() waits a full interval before sending its next.
    lastPingMs_ = now;
    server->FetchTime(now);
}

int RoomClient::LastRoundTripTime() const {
    return lastRoundTrip_;
}

int RoomClient::AverageRoundTripTime() const {
    if (roundTrips_.empty())
        return 0;
    long long sum = 0;
    for (int roundTrip : roundTrips_)
        sum += roundTrip;
    // Whole milliseconds, with the fraction cut off: 10 and 11 average to 10. The empty case
    // returned above, so the divisor is at least 1.
    return static_cast<int>(sum / static_cast<long long>(roundTrips_.size()));
}

}  // namespace engine::rooms
