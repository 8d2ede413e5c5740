/*
 * Turns requests and replies into packets and back. A packet is one encoded array whose first item
 * is the kind as a byte and whose other items are the fields in a fixed order. Encoding picks the
 * field list by the type held in the variant and hands it to the codec. Decoding first checks
 * size, header and kind on the raw bytes, then decodes the array, reads the fields in order
 * through a reader that remembers its first failure, and accepts the result only if no field
 * failed and none is left over. Encoder and decoder share no description of the fields, so the
 * order, type and range of each must be changed on both sides together.
 */
#include "engine/rooms/Wire.h"

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace engine::rooms {
namespace {

// The numbers go over the wire and follow from the order here, so Hello is 0 and CloseConnection
// 13. Inserting or moving an entry renumbers those after it and breaks peers built with the old
// order; a new kind belongs at the end and also in IsRequestKind and DecodeRequest.
enum class RequestKind : std::uint8_t {
    Hello,
    Join,
    Leave,
    NickName,
    RaiseEvent,
    Sync,
    JoinLobby,
    LeaveLobby,
    RoomProperties,
    PlayerProperties,
    RoomFlag,
    SetMaster,
    Time,
    CloseConnection
};
// Numbered by position like RequestKind and independent of it: NickName is 3 in a request and 5 in
// a reply. Which function reads the packet decides which list applies.
enum class ReplyKind : std::uint8_t {
    Joined,
    JoinFailed,
    PlayerEntered,
    PlayerLeft,
    MasterSwitched,
    NickName,
    Event,
    Regions,
    Disconnected,
    Sync,
    Connected,
    Time,
    LobbyJoined,
    RoomList,
    RoomProperties,
    PlayerProperties,
    RoomFlags,
    Refused
};

// The custom types of a packet are only ever inside event contents, which stay encoded.
const TypeRegistry& NoTypes() {
    // Built at the first call and shared by all later ones; it stays empty because it is const.
    static const TypeRegistry types;
    return types;
}

// Gives empty bytes when encoding fails, for instance for a name that is not UTF-8. No real packet
// is empty, since the header alone takes 7 bytes, so callers can tell failure by that.
Bytes Pack(Array items) {
    EncodeResult bytes = Codec::Encode(Value(std::move(items)), NoTypes());
    return bytes.Ok() ? std::move(*bytes.value) : Bytes{};
}

// A null pointer travels as an empty byte array. For an event the reader hands that back as a
// pointer to empty bytes, not as null.
Value Content(const std::shared_ptr<const Bytes>& content) {
    return Value(content != nullptr ? *content : ByteArray{});
}

// Writes a list of [key, encoded value] pairs instead of a table, because packets are decoded with
// a table limit of 0. The reader refuses a pair whose value has no bytes; even an encoded null
// value has one, its type byte.
Value Properties(const EncodedProperties& properties) {
    Array entries;
    entries.reserve(properties.size());
    for (const EncodedProperty& property : properties)
        entries.emplace_back(Array{Value(property.key), Content(property.value)});
    return Value(std::move(entries));
}

Value Strings(const std::vector<std::string>& strings) {
    Array entries(strings.begin(), strings.end());
    return Value(std::move(entries));
}

// Sends two of the sample's times as longs, in the order Fields::Clock reads them.
Value Clock(const ClockSample& clock) {
    return Value(Array{Value(clock.requestMs), Value(clock.serverMs)});
}

// Reads the fields of one packet in order; the first misfit fails the whole packet.
class Fields {
public:
    // Takes its own copy of the items. Pointers handed out by List point into it and are valid
    // only as long as this object lives.
    explicit Fields(Array items) : items_(std::move(items)) {}

    bool Ok() const { return ok_; }
    // Also part of the check, not just Ok: a packet with extra fields reads without failure and is
    // told apart only here.
    bool AtEnd() const { return next_ == items_.size(); }

    // The limit counts bytes of UTF-8, not characters, so a two-byte letter such as ü uses up two.
    std::string String(std::size_t maxLength = Wire::MaxName) {
        const Value* value = Next();
        if (value == nullptr || !value->IsString() || value->AsString().size() > maxLength)
            return Fail<std::string>();
        return value->AsString();
    }

    // Both bounds are allowed values. A byte or a long is not accepted in place of an int. A
    // failed read gives 0 even where min is 1, so the result means something only once Ok has been
    // checked.
    int Int(int min, int max) {
        const Value* value = Next();
        if (value == nullptr || !value->IsInt() || value->AsInt() < min || value->AsInt() > max)
            return Fail<int>();
        return value->AsInt();
    }

    std::int64_t Long() {
        const Value* value = Next();
        if (value == nullptr || !value->IsLong())
            return Fail<std::int64_t>();
        return value->AsLong();
    }

    // Callers reading an enum pass its highest accepted value as max, so the cast that follows
    // never sees a larger number. An enumerator added behind that one is refused until the
    // caller's bound is raised.
    std::uint8_t Byte(std::uint8_t max = std::numeric_limits<std::uint8_t>::max()) {
        const Value* value = Next();
        if (value == nullptr || !value->IsByte() || value->AsByte() > max)
            return Fail<std::uint8_t>();
        return value->AsByte();
    }

    bool Bool() {
        const Value* value = Next();
        if (value == nullptr || !value->IsBool())
            return Fail<bool>();
        return value->AsBool();
    }

    // Gives null on failure, but a pointer to empty bytes for an empty array, so check Ok before
    // using the result. The underscore keeps the method from hiding the type Bytes inside the
    // class.
    std::shared_ptr<const Bytes> Bytes_() {
        const Value* value = Next();
        if (value == nullptr || !value->IsByteArray())
            return Fail<std::shared_ptr<const Bytes>>();
        return std::make_shared<const Bytes>(*value->Get<ByteArray>());
    }

    IntArray Ints(std::size_t maxCount) {
        const Value* value = Next();
        if (value == nullptr || !value->IsIntArray() || value->Get<IntArray>()->size() > maxCount)
            return Fail<IntArray>();
        return *value->Get<IntArray>();
    }

    // Null means failure, while an empty list comes back as a valid pointer. Callers skip their
    // loop on null and leave the refusal to the final check, because the failure is already
    // recorded.
    const Array* List(std::size_t maxCount) {
        const Value* value = Next();
        if (value == nullptr || !value->IsArray() || value->Get<Array>()->size() > maxCount) {
            ok_ = false;
            return nullptr;
        }
        return value->Get<Array>();
    }

    // Reads what the free function Properties writes. One bad pair fails the whole packet and
    // drops the pairs read before it.
    EncodedProperties Properties() {
        EncodedProperties properties;
        const Array* entries = List(Wire::MaxPropertyKeys);
        if (entries == nullptr)
            return properties;
        for (const Value& entry : *entries) {
            const Array* pair = entry.Get<Array>();
            if (pair == nullptr)
                return Fail<EncodedProperties>();
            // Each pair gets a reader of its own, so its end can be checked too: [key] and [key,
            // value, extra] are both refused. A failure in it does not reach the outer reader by
            // itself, hence the Fail calls.
            Fields fields(*pair);
            std::string key = fields.String();
            std::shared_ptr<const Bytes> value = fields.Bytes_();
            // The order matters: value is null if reading failed, and testing Ok first keeps the
            // last condition from following it.
            if (!fields.Ok() || !fields.AtEnd() || value->empty())
                return Fail<EncodedProperties>();
            properties.push_back({std::move(key), std::move(value)});
        }
        return properties;
    }

    std::vector<std::string> Strings(std::size_t maxCount) {
        std::vector<std::string> strings;
        const Array* entries = List(maxCount);
        if (entries == nullptr)
            return strings;
        for (const Value& entry : *entries) {
            // The entries are bare strings, not arrays, so they are checked directly with the same
            // byte limit that String uses by default.
            if (!entry.IsString() || entry.AsString().size() > Wire::MaxName)
                return Fail<std::vector<std::string>>();
            strings.push_back(entry.AsString());
        }
        return strings;
    }

    // The client's clock at the request and the server's; the arrival is the receiver's to stamp.
    ClockSample Clock() {
        // The 2 only bounds the list from above; a list of one or none is caught below, when the
        // second or first Long runs out of items.
        const Array* pair = List(2);
        if (pair == nullptr)
            return {};
        Fields fields(*pair);
        ClockSample clock;
        clock.requestMs = fields.Long();
        clock.serverMs = fields.Long();
        if (!fields.Ok() || !fields.AtEnd())
            return Fail<ClockSample>();
        return clock;
    }

private:
    // The single way to an item. A failure sticks: after it every call gives null, so callers can
    // read all fields in a row and check once at the end. Running out of items counts as a failure
    // as well, the same as a wrong type.
    const Value* Next() {
        if (!ok_ || next_ >= items_.size()) {
            ok_ = false;
            return nullptr;
        }
        return &items_[next_++];
    }

    // Records the failure and gives a default value to return: 0, false, null or an empty
    // container, depending on T.
    template <class T>
    T Fail() {
        ok_ = false;
        return T{};
    }

    Array items_;
    std::size_t next_ = 0;
    bool ok_ = true;
};

// Any byte may be cast, since the enum has a fixed underlying type, and unlisted numbers fall
// through to false. There is no default label, so a compiler that checks enum switches can report
// a kind that was forgotten here. Open refuses whatever is not listed.
bool IsRequestKind(std::uint8_t kind) {
    switch (static_cast<RequestKind>(kind)) {
        case RequestKind::Hello:
        case RequestKind::Join:
        case RequestKind::Leave:
        case RequestKind::NickName:
        case RequestKind::RaiseEvent:
        case RequestKind::Sync:
        case RequestKind::JoinLobby:
        case RequestKind::LeaveLobby:
        case RequestKind::RoomProperties:
        case RequestKind::PlayerProperties:
        case RequestKind::RoomFlag:
        case RequestKind::SetMaster:
        case RequestKind::Time:
        case RequestKind::CloseConnection:
            return true;
    }
    return false;
}

// The counterpart for replies, under the same rule: a kind missing here is refused before its
// fields are looked at.
bool IsReplyKind(std::uint8_t kind) {
    switch (static_cast<ReplyKind>(kind)) {
        case ReplyKind::Joined:
        case ReplyKind::JoinFailed:
        case ReplyKind::PlayerEntered:
        case ReplyKind::PlayerLeft:
        case ReplyKind::MasterSwitched:
        case ReplyKind::NickName:
        case ReplyKind::Event:
        case ReplyKind::Regions:
        case ReplyKind::Disconnected:
        case ReplyKind::Sync:
        case ReplyKind::Connected:
        case ReplyKind::Time:
        case ReplyKind::LobbyJoined:
        case ReplyKind::RoomList:
        case ReplyKind::RoomProperties:
        case ReplyKind::PlayerProperties:
        case ReplyKind::RoomFlags:
        case ReplyKind::Refused:
            return true;
    }
    return false;
}

// A request holds at most a join's three lists of 256 entries; a reply, whose room snapshots and lists only
// the packet size bounds, at most the values of a packet full of property entries (three in 16 bytes).
// Packets hold no tables.
constexpr DecodeLimits RequestLimits{.maxValues = 8 * 1024, .maxTableEntries = 0};
// The smallest property entry shows the ratio: 5 bytes of array header, 5 for an empty key and 6
// for a value of one byte make 16 bytes for three values.
constexpr DecodeLimits ReplyLimits{.maxValues = 256 * 1024, .maxTableEntries = 0};

// What a packet starts with: the array's type byte and count, then its kind as a byte value.
constexpr std::size_t HeaderSize = 7;

// The packet's array and its kind byte, or nothing. The kind is read and checked first, so a packet of
// an unknown kind costs nothing to refuse whatever follows it.
std::optional<std::pair<Value, std::uint8_t>> Open(std::span<const std::uint8_t> bytes,
                                                   bool (*known)(std::uint8_t), const DecodeLimits& limits,
                                                   std::string_view what, std::string& error) {
    // Comes before everything else, so no work is spent on bytes beyond the limit.
    if (bytes.size() > Wire::MaxPacket) {
        error = "packet of " + std::to_string(bytes.size()) + " bytes";
        return std::nullopt;
    }
    // The length is tested first because the terms after it index the bytes. A count of 0 must be
    // refused here: bytes 5 and 6 would then lie outside the array and not be its kind. The
    // smallest packet is 7 bytes, such as 11 0 0 0 1 2 2 for a leave request.
    bool counted = bytes.size() >= HeaderSize && (bytes[1] | bytes[2] | bytes[3] | bytes[4]) != 0;
    if (!counted || bytes[0] != static_cast<std::uint8_t>(Value::Type::Array) ||
        bytes[5] != static_cast<std::uint8_t>(Value::Type::Byte)) {
        error = "not a packet";
        return std::nullopt;
    }
    std::uint8_t kind = bytes[6];
    if (!known(kind)) {
        error = "unknown " + std::string(what) + " kind " + std::to_string(kind);
        return std::nullopt;
    }
    // Decodes again from the first byte, so the kind is also item 0 of the result and the callers
    // skip it. On success the array therefore has at least one item.
    DecodeResult value = Codec::Decode(bytes, NoTypes(), limits);
    if (!value.Ok()) {
        error = value.error;
        return std::nullopt;
    }
    return std::make_pair(std::move(*value.value), kind);
}

// The last step of decoding a kind. The packet was filled before this check and may hold defaults
// from failed reads, so it is handed on only if every field was read and none is left. Since
// surplus fields are refused, adding one to a kind breaks peers that do not know it.
template <class T>
Result<T> Finish(Fields& fields, T packet, std::uint8_t kind) {
    if (!fields.Ok() || !fields.AtEnd())
        return Result<T>::Failure("malformed packet of kind " + std::to_string(kind));
    return Result<T>::Success(std::move(packet));
}

// The highest actor number accepted. Single actor fields are read from 1 up, except the master of
// a joined room, which may be 0.
constexpr int MaxActor = std::numeric_limits<std::int32_t>::max();

// Lists the fields for each message type; std::visit needs an overload for every one, so a new
// type without its own does not compile. Enums are cast to bytes because the reader asks for a
// byte and would refuse an int.
struct ReplyEncoder {
    // Each player is a nested [actor, name, properties] array. The room is open first and visible
    // second here, while a join request has them the other way round. Both are bools, so a swap
    // would pass every check in the reader and just exchange their meaning.
    Array operator()(const JoinedMessage& m) const {
        Array players;
        for (const SnapshotPlayer& player : m.room.players)
            players.emplace_back(
                Array{Value(player.actor), Value(player.nickName), Properties(player.properties)});
        return {Value(static_cast<std::uint8_t>(ReplyKind::Joined)),
                Value(m.room.name),
                Value(m.room.maxPlayers),
                Value(m.room.masterActor),
                Value(std::move(players)),
                Value(m.actor),
                Value(m.room.isOpen),
                Value(m.room.isVisible),
                Value(m.room.deleteNullProperties),
                Properties(m.room.properties),
                Strings(m.room.lobbyKeys),
                Value(m.created)};
    }
    Array operator()(const JoinFailedMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::JoinFailed)),
                Value(static_cast<std::uint8_t>(m.error)), Value(m.message)};
    }
    Array operator()(const PlayerEnteredMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::PlayerEntered)), Value(m.actor), Value(m.nickName),
                Properties(m.properties)};
    }
    Array operator()(const PlayerLeftMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::PlayerLeft)), Value(m.actor)};
    }
    Array operator()(const MasterSwitchedMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::MasterSwitched)), Value(m.actor)};
    }
    Array operator()(const NickNameMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::NickName)), Value(m.actor), Value(m.nickName)};
    }
    // The content goes in as it is, already encoded, so neither side needs to know the custom
    // types in it to pass the event on.
    Array operator()(const EventMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::Event)), Value(m.code), Value(m.sender),
                Content(m.content)};
    }
    // Each region is a pair of a code byte and an int, and the reader refuses a ping outside 0 to
    // 60000.
    Array operator()(const RegionsMessage& m) const {
        Array regions;
        for (const Region& region : m.regions)
            regions.emplace_back(Array{Value(static_cast<std::uint8_t>(region.Code)), Value(region.Ping)});
        return {Value(static_cast<std::uint8_t>(ReplyKind::Regions)), Value(std::move(regions))};
    }
    Array operator()(const DisconnectedMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::Disconnected)),
                Value(static_cast<std::uint8_t>(m.cause)), Value(m.established)};
    }
    Array operator()(const ConnectedMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::Connected)), Clock(m.clock)};
    }
    Array operator()(const TimeMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::Time)), Clock(m.clock)};
    }
    // No fields besides the kind, so the packet is just the 7 header bytes, ending in 12.
    Array operator()(const LobbyJoinedMessage&) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::LobbyJoined))};
    }
    // Five items for each room, in the order the RoomList case reads them.
    Array operator()(const RoomListMessage& m) const {
        Array rooms;
        for (const ListedRoom& room : m.rooms)
            rooms.emplace_back(Array{Value(room.name), Value(room.playerCount), Value(room.maxPlayers),
                                     Value(room.isOpen), Properties(room.properties)});
        return {Value(static_cast<std::uint8_t>(ReplyKind::RoomList)), Value(std::move(rooms))};
    }
    Array operator()(const RoomPropertiesMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::RoomProperties)), Properties(m.changes)};
    }
    Array operator()(const PlayerPropertiesMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::PlayerProperties)), Value(m.actor),
                Properties(m.changes)};
    }
    Array operator()(const RoomFlagsMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::RoomFlags)), Value(m.isOpen), Value(m.isVisible)};
    }
    Array operator()(const RefusedMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::Refused)), Value(m.request), Value(m.reason)};
    }
};

}  // namespace

// Picks the field list by the request's type and packs it. The result is empty if the codec
// refuses a field, as Pack explains.
Bytes Wire::EncodeRequest(const Request& request) {
    struct Encoder {
        Array operator()(const HelloRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::Hello)), Value(r.appId), Value(r.appVersion),
                    Value(r.clientMs)};
        }
        // Twelve items counting the kind. Visible comes before open, and the nickname stands
        // between the room's options and the player's properties; the Join case below reads in
        // that same order.
        Array operator()(const JoinRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::Join)),
                    Value(static_cast<std::uint8_t>(r.mode)),
                    Value(r.name),
                    Value(r.options.maxPlayers),
                    Value(r.options.isVisible),
                    Value(r.options.isOpen),
                    Value(r.options.emptyRoomTtl),
                    Value(r.options.deleteNullProperties),
                    Properties(r.options.properties),
                    Strings(r.options.lobbyKeys),
                    Value(r.nickName),
                    Properties(r.playerProperties)};
        }
        Array operator()(const LeaveRequest&) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::Leave))};
        }
        Array operator()(const NickNameRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::NickName)), Value(r.nickName)};
        }
        // The targets are copied into an int array, a single value however many there are. An
        // empty list is sent as an empty array, not left out, so the fields behind it keep their
        // places.
        Array operator()(const RaiseEventRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::RaiseEvent)),
                    Value(r.code),
                    Content(r.content),
                    Value(static_cast<std::uint8_t>(r.options.Receivers)),
                    Value(IntArray(r.options.TargetActors.begin(), r.options.TargetActors.end())),
                    Value(static_cast<std::uint8_t>(r.options.CachingOption))};
        }
        Array operator()(const SyncRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::Sync)), Value(r.token)};
        }
        Array operator()(const JoinLobbyRequest&) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::JoinLobby))};
        }
        Array operator()(const LeaveLobbyRequest&) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::LeaveLobby))};
        }
        Array operator()(const RoomPropertiesRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::RoomProperties)), Properties(r.changes)};
        }
        Array operator()(const PlayerPropertiesRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::PlayerProperties)), Properties(r.changes)};
        }
        Array operator()(const RoomFlagRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::RoomFlag)),
                    Value(static_cast<std::uint8_t>(r.flag)), Value(r.value)};
        }
        Array operator()(const SetMasterRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::SetMaster)), Value(r.actor)};
        }
        Array operator()(const TimeRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::Time)), Value(r.clientMs)};
        }
        Array operator()(const CloseConnectionRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::CloseConnection)), Value(r.actor)};
        }
    };
    return Pack(std::visit(Encoder{}, request));
}

// Refuses with an error text instead of throwing for a malformed packet. Each case reads all its
// fields without looking at single results, and Finish decides at the end.
Result<Request> Wire::DecodeRequest(std::span<const std::uint8_t> bytes) {
    std::string error;
    auto packet = Open(bytes, IsRequestKind, RequestLimits, "request", error);
    if (!packet)
        return Result<Request>::Failure(error);
    // Refers into packet, which has to stay alive while items is used.
    const Array& items = *packet->first.Get<Array>();
    // Drops the kind, which Open has already checked. The array is never empty at this point, so
    // begin() + 1 is valid.
    Fields fields(Array(items.begin() + 1, items.end()));
    std::uint8_t kind = packet->second;
    switch (static_cast<RequestKind>(kind)) {
        case RequestKind::Hello: {
            HelloRequest r;
            r.appId = fields.String();
            r.appVersion = fields.String();
            r.clientMs = fields.Long();
            return Finish<Request>(fields, std::move(r), kind);
        }
        case RequestKind::Join: {
            JoinRequest r;
            // JoinOrCreate is the highest mode accepted; a larger number fails the packet before
            // it can become an enum value outside the list.
            r.mode = static_cast<JoinMode>(fields.Byte(static_cast<std::uint8_t>(JoinMode::JoinOrCreate)));
            r.name = fields.String();
            // From 0 up to and including MaxActors. A room's size out of range is refused, not
            // clamped.
            r.options.maxPlayers = fields.Int(0, static_cast<int>(MaxActors));
            r.options.isVisible = fields.Bool();
            r.options.isOpen = fields.Bool();
            r.options.emptyRoomTtl = fields.Int(0, MaxEmptyRoomTtl);
            r.options.deleteNullProperties = fields.Bool();
            r.options.properties = fields.Properties();
            r.options.lobbyKeys = fields.Strings(MaxPropertyKeys);
            r.nickName = fields.String();
            r.playerProperties = fields.Properties();
            return Finish<Request>(fields, std::move(r), kind);
        }
        // There is nothing to read, but Finish still refuses a leave request that carries extra
        // fields.
        case RequestKind::Leave:
            return Finish<Request>(fields, LeaveRequest{}, kind);
        case RequestKind::NickName: {
            NickNameRequest r{fields.String()};
            return Finish<Request>(fields, std::move(r), kind);
        }
        case RequestKind::RaiseEvent: {
            RaiseEventRequest r;
            r.code = fields.Byte();
            // May be empty but is not null once Finish accepts the packet, so an event without
            // content is allowed where a property without a value is not.
            r.content = fields.Bytes_();
            r.options.Receivers = static_cast<ReceiverGroup>(
                fields.Byte(static_cast<std::uint8_t>(ReceiverGroup::MasterClient)));
            // Read into the codec's own int array type first and then copied to the options; more
            // than MaxActors targets fail the packet.
            IntArray targets = fields.Ints(MaxActors);
            r.options.TargetActors.assign(targets.begin(), targets.end());
            r.options.CachingOption = static_cast<EventCaching>(
                fields.Byte(static_cast<std::uint8_t>(EventCaching::RemoveFromRoomCache)));
            return Finish<Request>(fields, std::move(r), kind);
        }
        case RequestKind::Sync: {
            SyncRequest r{fields.Long()};
            return Finish<Request>(fields, r, kind);
        }
        case RequestKind::JoinLobby:
            return Finish<Request>(fields, JoinLobbyRequest{}, kind);
        case RequestKind::LeaveLobby:
            return Finish<Request>(fields, LeaveLobbyRequest{}, kind);
        case RequestKind::RoomProperties: {
            RoomPropertiesRequest r{fields.Properties()};
            return Finish<Request>(fields, std::move(r), kind);
        }
        case RequestKind::PlayerProperties: {
            PlayerPropertiesRequest r{fields.Properties()};
            return Finish<Request>(fields, std::move(r), kind);
        }
        case RequestKind::RoomFlag: {
            RoomFlagRequest r;
            r.flag = static_cast<RoomFlag>(fields.Byte(static_cast<std::uint8_t>(RoomFlag::Visible)));
            r.value = fields.Bool();
            return Finish<Request>(fields, r, kind);
        }
        case RequestKind::SetMaster: {
            // Actor 0 and negative numbers are refused here, so whoever handles the request need
            // not test for them. The failed read itself leaves 0 in r, which Finish then discards.
            SetMasterRequest r{fields.Int(1, MaxActor)};
            return Finish<Request>(fields, r, kind);
        }
        case RequestKind::Time: {
            TimeRequest r{fields.Long()};
            return Finish<Request>(fields, r, kind);
        }
        case RequestKind::CloseConnection: {
            CloseConnectionRequest r{fields.Int(1, MaxActor)};
            return Finish<Request>(fields, r, kind);
        }
    }
    // Every case returns, so this is reached only by a kind that IsRequestKind knows but the
    // switch does not handle.
    return Result<Request>::Failure("unknown request kind " + std::to_string(kind));
}

Bytes Wire::EncodeReply(const Reply& reply) {
    // A sync reply is an alternative of Reply beside Message, not one of the messages, so
    // ReplyEncoder has no overload for it and it is packed here.
    if (const SyncReply* sync = std::get_if<SyncReply>(&reply))
        return Pack({Value(static_cast<std::uint8_t>(ReplyKind::Sync)), Value(sync->token)});
    return Pack(std::visit(ReplyEncoder{}, std::get<Message>(reply)));
}

// Works like DecodeRequest, with the larger value limit for replies. Lists of players, rooms and
// regions have readers for each entry and error texts of their own.
Result<Reply> Wire::DecodeReply(std::span<const std::uint8_t> bytes) {
    std::string error;
    auto packet = Open(bytes, IsReplyKind, ReplyLimits, "reply", error);
    if (!packet)
        return Result<Reply>::Failure(error);
    const Array& items = *packet->first.Get<Array>();
    Fields fields(Array(items.begin() + 1, items.end()));
    std::uint8_t kind = packet->second;
    // Wraps a message as a Reply and runs the final check. Fields read inside the argument are
    // read before the body starts, so the check sees their failures too.
    auto message = [&](Message m) { return Finish<Reply>(fields, Reply(std::move(m)), kind); };
    switch (static_cast<ReplyKind>(kind)) {
        case ReplyKind::Joined: {
            JoinedMessage m;
            m.room.name = fields.String();
            m.room.maxPlayers = fields.Int(0, 255);
            // The one actor field where 0 is accepted; the player's own number further down must
            // be at least 1.
            m.room.masterActor = fields.Int(0, MaxActor);
            // If this is no list or too long, the loop is skipped, the later reads fail at once
            // and the final check refuses the packet.
            if (const Array* players = fields.List(MaxActors)) {
                for (const Value& player : *players) {
                    const Array* triple = player.Get<Array>();
                    if (triple == nullptr) {
                        return Result<Reply>::Failure("malformed player list");
                    }
                    Fields entry(*triple);
                    SnapshotPlayer read;
                    read.actor = entry.Int(1, MaxActor);
                    read.nickName = entry.String();
                    read.properties = entry.Properties();
                    // Must be checked for each player: entry keeps its own failure state, and the
                    // outer fields would still count as good.
                    if (!entry.Ok() || !entry.AtEnd())
                        return Result<Reply>::Failure("malformed player list");
                    m.room.players.push_back(std::move(read));
                }
            }
            m.actor = fields.Int(1, MaxActor);
            m.room.isOpen = fields.Bool();
            m.room.isVisible = fields.Bool();
            m.room.deleteNullProperties = fields.Bool();
            m.room.properties = fields.Properties();
            m.room.lobbyKeys = fields.Strings(MaxPropertyKeys);
            m.created = fields.Bool();
            return message(std::move(m));
        }
        case ReplyKind::JoinFailed: {
            JoinFailedMessage m;
            m.error = static_cast<JoinError>(fields.Byte(static_cast<std::uint8_t>(JoinError::TooManyRooms)));
            // Free text may take four times the bytes of a name. A longer one makes the whole
            // reply unreadable, not just shortened.
            m.message = fields.String(4 * MaxName);
            return message(std::move(m));
        }
        case ReplyKind::PlayerEntered: {
            PlayerEnteredMessage m;
            m.actor = fields.Int(1, MaxActor);
            m.nickName = fields.String();
            m.properties = fields.Properties();
            return message(std::move(m));
        }
        case ReplyKind::PlayerLeft:
            return message(PlayerLeftMessage{fields.Int(1, MaxActor)});
        case ReplyKind::MasterSwitched:
            return message(MasterSwitchedMessage{fields.Int(1, MaxActor)});
        case ReplyKind::NickName: {
            NickNameMessage m;
            m.actor = fields.Int(1, MaxActor);
            m.nickName = fields.String();
            return message(std::move(m));
        }
        case ReplyKind::Event: {
            EventMessage m;
            m.code = fields.Byte();
            m.sender = fields.Int(1, MaxActor);
            m.content = fields.Bytes_();
            return message(std::move(m));
        }
        case ReplyKind::Regions: {
            RegionsMessage m;
            if (const Array* regions = fields.List(MaxRegions)) {
                for (const Value& region : *regions) {
                    const Array* pair = region.Get<Array>();
                    if (pair == nullptr)
                        return Result<Reply>::Failure("malformed region list");
                    Fields entry(*pair);
                    // Ru is the highest region code accepted, so a region added after it needs
                    // this bound raised.
                    auto code =
                        static_cast<RegionCode>(entry.Byte(static_cast<std::uint8_t>(RegionCode::Ru)));
                    int ping = entry.Int(0, 60'000);
                    if (!entry.Ok() || !entry.AtEnd())
                        return Result<Reply>::Failure("malformed region list");
                    m.regions.push_back({code, ping});
                }
            }
            return message(std::move(m));
        }
        case ReplyKind::Disconnected: {
            // Cause and flag are read in separate statements, which fixes their order to the one
            // DisconnectedMessage is encoded in.
            auto cause = static_cast<DisconnectCause>(
                fields.Byte(static_cast<std::uint8_t>(DisconnectCause::ClosedByMaster)));
            bool established = fields.Bool();
            return message(DisconnectedMessage{cause, established});
        }
        case ReplyKind::Sync: {
            // Goes to Finish directly, because the lambda takes only a Message and a sync reply is
            // none.
            SyncReply r{fields.Long()};
            return Finish<Reply>(fields, Reply(r), kind);
        }
        case ReplyKind::Connected:
            return message(ConnectedMessage{fields.Clock()});
        case ReplyKind::Time:
            return message(TimeMessage{fields.Clock()});
        case ReplyKind::LobbyJoined:
            return message(LobbyJoinedMessage{});
        case ReplyKind::RoomList: {
            RoomListMessage m;
            if (const Array* rooms = fields.List(MaxListedRooms)) {
                for (const Value& room : *rooms) {
                    const Array* entry = room.Get<Array>();
                    if (entry == nullptr)
                        return Result<Reply>::Failure("malformed room list");
                    // A reader for each room, so a room with four or six items is refused even if
                    // the items around it would make up the count.
                    Fields item(*entry);
                    ListedRoom read;
                    read.name = item.String();
                    read.playerCount = item.Int(0, static_cast<int>(MaxActors));
                    read.maxPlayers = item.Int(0, static_cast<int>(MaxActors));
                    read.isOpen = item.Bool();
                    read.properties = item.Properties();
                    // One malformed room refuses the whole list; the rooms read before it are
                    // dropped and not shown as a shorter list.
                    if (!item.Ok() || !item.AtEnd())
                        return Result<Reply>::Failure("malformed room list");
                    m.rooms.push_back(std::move(read));
                }
            }
            return message(std::move(m));
        }
        case ReplyKind::RoomProperties:
            return message(RoomPropertiesMessage{fields.Properties()});
        case ReplyKind::PlayerProperties: {
            PlayerPropertiesMessage m;
            m.actor = fields.Int(1, MaxActor);
            m.changes = fields.Properties();
            return message(std::move(m));
        }
        case ReplyKind::RoomFlags: {
            RoomFlagsMessage m;
            // Open before visible, in the order RoomFlagsMessage is encoded; with two bools no
            // check would notice a swap.
            m.isOpen = fields.Bool();
            m.isVisible = fields.Bool();
            return message(m);
        }
        case ReplyKind::Refused: {
            RefusedMessage m;
            // Both texts have the wider limit of four names, the same as the message of a failed
            // join.
            m.request = fields.String(4 * MaxName);
            m.reason = fields.String(4 * MaxName);
            return message(std::move(m));
        }
    }
    // Reached only when IsReplyKind lists a kind that has no case above, so the two must be
    // extended together.
    return Result<Reply>::Failure("unknown reply kind " + std::to_string(kind));
}

}  // namespace engine::rooms
