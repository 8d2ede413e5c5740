#include "engine/rooms/Wire.h"

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace engine::rooms {
namespace {

enum class RequestKind : std::uint8_t { Hello, Join, Leave, NickName, RaiseEvent, Sync };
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
    Sync
};

// The custom types of a packet are only ever inside event contents, which stay encoded.
const TypeRegistry& NoTypes() {
    static const TypeRegistry types;
    return types;
}

Bytes Pack(Array items) {
    EncodeResult bytes = Codec::Encode(Value(std::move(items)), NoTypes());
    return bytes.Ok() ? std::move(*bytes.value) : Bytes{};
}

Value Content(const std::shared_ptr<const Bytes>& content) {
    return Value(content != nullptr ? *content : ByteArray{});
}

// Reads the fields of one packet in order; the first misfit fails the whole packet.
class Fields {
public:
    explicit Fields(Array items) : items_(std::move(items)) {}

    bool Ok() const { return ok_; }
    bool AtEnd() const { return next_ == items_.size(); }

    std::string String(std::size_t maxLength = Wire::MaxName) {
        const Value* value = Next();
        if (value == nullptr || !value->IsString() || value->AsString().size() > maxLength)
            return Fail<std::string>();
        return value->AsString();
    }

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

    const Array* List(std::size_t maxCount) {
        const Value* value = Next();
        if (value == nullptr || !value->IsArray() || value->Get<Array>()->size() > maxCount) {
            ok_ = false;
            return nullptr;
        }
        return value->Get<Array>();
    }

private:
    const Value* Next() {
        if (!ok_ || next_ >= items_.size()) {
            ok_ = false;
            return nullptr;
        }
        return &items_[next_++];
    }

    template <class T>
    T Fail() {
        ok_ = false;
        return T{};
    }

    Array items_;
    std::size_t next_ = 0;
    bool ok_ = true;
};

// The packet's array and its kind byte, or nothing.
std::optional<std::pair<Value, std::uint8_t>> Open(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() > Wire::MaxPacket) {
        error = "packet of " + std::to_string(bytes.size()) + " bytes";
        return std::nullopt;
    }
    DecodeResult value = Codec::Decode(bytes, NoTypes());
    if (!value.Ok()) {
        error = value.error;
        return std::nullopt;
    }
    const Array* items = value.value->Get<Array>();
    if (items == nullptr || items->empty() || !(*items)[0].IsByte()) {
        error = "not a packet";
        return std::nullopt;
    }
    std::uint8_t kind = (*items)[0].AsByte();
    return std::make_pair(std::move(*value.value), kind);
}

template <class T>
Result<T> Finish(Fields& fields, T packet, std::uint8_t kind) {
    if (!fields.Ok() || !fields.AtEnd())
        return Result<T>::Failure("malformed packet of kind " + std::to_string(kind));
    return Result<T>::Success(std::move(packet));
}

constexpr int MaxActor = std::numeric_limits<std::int32_t>::max();

struct ReplyEncoder {
    Array operator()(const JoinedMessage& m) const {
        Array players;
        for (const auto& [actor, nickName] : m.room.players)
            players.emplace_back(Array{Value(actor), Value(nickName)});
        return {Value(static_cast<std::uint8_t>(ReplyKind::Joined)),
                Value(m.room.name),
                Value(m.room.maxPlayers),
                Value(m.room.masterActor),
                Value(std::move(players)),
                Value(m.actor)};
    }
    Array operator()(const JoinFailedMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::JoinFailed)),
                Value(static_cast<std::uint8_t>(m.error)), Value(m.message)};
    }
    Array operator()(const PlayerEnteredMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::PlayerEntered)), Value(m.actor),
                Value(m.nickName)};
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
    Array operator()(const EventMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::Event)), Value(m.code), Value(m.sender),
                Content(m.content)};
    }
    Array operator()(const RegionsMessage& m) const {
        Array regions;
        for (const Region& region : m.regions)
            regions.emplace_back(Array{Value(static_cast<std::uint8_t>(region.Code)), Value(region.Ping)});
        return {Value(static_cast<std::uint8_t>(ReplyKind::Regions)), Value(std::move(regions))};
    }
    Array operator()(const DisconnectedMessage& m) const {
        return {Value(static_cast<std::uint8_t>(ReplyKind::Disconnected)),
                Value(static_cast<std::uint8_t>(m.cause))};
    }
};

}  // namespace

Bytes Wire::EncodeRequest(const Request& request) {
    struct Encoder {
        Array operator()(const HelloRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::Hello)), Value(r.appId),
                    Value(r.appVersion)};
        }
        Array operator()(const JoinRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::Join)),
                    Value(static_cast<std::uint8_t>(r.mode)), Value(r.name), Value(r.options.MaxPlayers),
                    Value(r.nickName)};
        }
        Array operator()(const LeaveRequest&) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::Leave))};
        }
        Array operator()(const NickNameRequest& r) const {
            return {Value(static_cast<std::uint8_t>(RequestKind::NickName)), Value(r.nickName)};
        }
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
    };
    return Pack(std::visit(Encoder{}, request));
}

Result<Request> Wire::DecodeRequest(std::span<const std::uint8_t> bytes) {
    std::string error;
    auto packet = Open(bytes, error);
    if (!packet)
        return Result<Request>::Failure(error);
    const Array& items = *packet->first.Get<Array>();
    Fields fields(Array(items.begin() + 1, items.end()));
    std::uint8_t kind = packet->second;
    switch (static_cast<RequestKind>(kind)) {
        case RequestKind::Hello: {
            HelloRequest r;
            r.appId = fields.String();
            r.appVersion = fields.String();
            return Finish<Request>(fields, std::move(r), kind);
        }
        case RequestKind::Join: {
            JoinRequest r;
            r.mode = static_cast<JoinMode>(fields.Byte(static_cast<std::uint8_t>(JoinMode::JoinOrCreate)));
            r.name = fields.String();
            r.options.MaxPlayers = fields.Byte();
            r.nickName = fields.String();
            return Finish<Request>(fields, std::move(r), kind);
        }
        case RequestKind::Leave:
            return Finish<Request>(fields, LeaveRequest{}, kind);
        case RequestKind::NickName: {
            NickNameRequest r{fields.String()};
            return Finish<Request>(fields, std::move(r), kind);
        }
        case RequestKind::RaiseEvent: {
            RaiseEventRequest r;
            r.code = fields.Byte();
            r.content = fields.Bytes_();
            r.options.Receivers = static_cast<ReceiverGroup>(
                fields.Byte(static_cast<std::uint8_t>(ReceiverGroup::MasterClient)));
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
    }
    return Result<Request>::Failure("unknown request kind " + std::to_string(kind));
}

Bytes Wire::EncodeReply(const Reply& reply) {
    if (const SyncReply* sync = std::get_if<SyncReply>(&reply))
        return Pack({Value(static_cast<std::uint8_t>(ReplyKind::Sync)), Value(sync->token)});
    return Pack(std::visit(ReplyEncoder{}, std::get<Message>(reply)));
}

Result<Reply> Wire::DecodeReply(std::span<const std::uint8_t> bytes) {
    std::string error;
    auto packet = Open(bytes, error);
    if (!packet)
        return Result<Reply>::Failure(error);
    const Array& items = *packet->first.Get<Array>();
    Fields fields(Array(items.begin() + 1, items.end()));
    std::uint8_t kind = packet->second;
    auto message = [&](Message m) { return Finish<Reply>(fields, Reply(std::move(m)), kind); };
    switch (static_cast<ReplyKind>(kind)) {
        case ReplyKind::Joined: {
            JoinedMessage m;
            m.room.name = fields.String();
            m.room.maxPlayers = fields.Int(0, 255);
            m.room.masterActor = fields.Int(0, MaxActor);
            if (const Array* players = fields.List(MaxActors)) {
                for (const Value& player : *players) {
                    const Array* pair = player.Get<Array>();
                    if (pair == nullptr) {
                        return Result<Reply>::Failure("malformed player list");
                    }
                    Fields entry(*pair);
                    int actor = entry.Int(1, MaxActor);
                    std::string nickName = entry.String();
                    if (!entry.Ok() || !entry.AtEnd())
                        return Result<Reply>::Failure("malformed player list");
                    m.room.players.emplace_back(actor, std::move(nickName));
                }
            }
            m.actor = fields.Int(1, MaxActor);
            return message(std::move(m));
        }
        case ReplyKind::JoinFailed: {
            JoinFailedMessage m;
            m.error = static_cast<JoinError>(fields.Byte(static_cast<std::uint8_t>(JoinError::RoomFull)));
            m.message = fields.String(4 * MaxName);
            return message(std::move(m));
        }
        case ReplyKind::PlayerEntered: {
            PlayerEnteredMessage m;
            m.actor = fields.Int(1, MaxActor);
            m.nickName = fields.String();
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
            auto cause = static_cast<DisconnectCause>(
                fields.Byte(static_cast<std::uint8_t>(DisconnectCause::Timeout)));
            return message(DisconnectedMessage{cause});
        }
        case ReplyKind::Sync: {
            SyncReply r{fields.Long()};
            return Finish<Reply>(fields, Reply(r), kind);
        }
    }
    return Result<Reply>::Failure("unknown reply kind " + std::to_string(kind));
}

}  // namespace engine::rooms
