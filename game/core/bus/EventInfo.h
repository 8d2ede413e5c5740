/*
 * Defines the payload objects that bus events carry, one class per field layout, and ties event
 * ids to them. A sender builds a payload and calls Serialize; a receiver passes the id and the
 * bytes to CommonDeserialize, which creates the class and fills it. The id is linked to a class
 * twice: at compile time through EVENT_ID_LIST, and at run time through the number ranges in
 * CommonDeserialize. For an event to arrive as it was sent, its number must lie in the range of
 * the class the list gives it. The templates at the end turn the same list into a set of distinct
 * classes.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/rooms/Value.h"
#include "game/core/bus/EventId.h"
#include "game/core/bus/VehicleEffect.h"

namespace engine::rooms {
// A forward declaration is enough, since this header handles the registry only through a pointer.
class TypeRegistry;
}

// The payload of a bus event. Locally it travels as an object; to other room members in the
// byte form of its class, which the event id's range picks. Decoders never read past the
// buffer: a short or garbled buffer makes Deserialize fail and the event is dropped.
class EventInfo {
public:
    using Bytes = std::vector<uint8_t>;
    using Buffer = std::span<const uint8_t>;

    // Virtual because payloads are owned and destroyed through the base class, as with the
    // unique_ptr from CommonDeserialize.
    virtual ~EventInfo() = default;

    bool Cancelled() const { return cancelled; }
    // Ends this event's delivery after the current handler.
    void CancelForNextPriority() { cancelled = true; }

    // Empty for a payload without bytes.
    virtual Bytes Serialize() const = 0;
    // Fills the fields from the bytes at startIndex. In the classes here false means that the
    // fields still hold their earlier values. The fixed layouts ignore bytes that follow them, so
    // a longer buffer is not an error.
    virtual bool Deserialize(Buffer buffer, size_t startIndex) = 0;
    // Some classes print their field values, while others return just the class name, so a log
    // line may not show the content.
    virtual std::string ToString() const = 0;

    // The result holds the fields and not the event id. The id has to travel separately, because
    // CommonDeserialize needs it to choose the class.
    static Bytes CommonSerialize(const EventInfo& info) { return info.Serialize(); }
    // The payload for an id, filled from the buffer; none for an unknown id or bytes that do not
    // hold the class's layout.
    static std::unique_ptr<EventInfo> CommonDeserialize(int32_t id, Buffer buffer, size_t startIndex);

    static Bytes SerializeVector3(const engine::Vector3& v);
    // Needs twelve bytes from startIndex and gives no value when fewer are left.
    static std::optional<engine::Vector3> DeserializeVector3(Buffer buffer, size_t startIndex);
    // Writes the UTF-8 byte count (int32 LE) and the bytes at `index`, advancing it; false when
    // the buffer is too small (nothing written).
    static bool SerializeString(const std::string& text, std::span<uint8_t> buffer, size_t& index);
    // The counterpart of SerializeString: index moves past the count and the text on success and
    // stays put on failure.
    static std::optional<std::string> DeserializeString(Buffer buffer, size_t& index);

private:
    // Local state: no Serialize writes it, so a decoded payload starts out not cancelled. No
    // method sets it back to false, so a payload object that is published again would still be
    // cancelled.
    bool cancelled = false;
};

class EventInfo_SimpleEvent final : public EventInfo {
public:
    Bytes Serialize() const override { return {}; }
    // Accepts any buffer without looking at it, since the event id is the whole message.
    bool Deserialize(Buffer, size_t) override { return true; }
    std::string ToString() const override { return "EventInfo_SimpleEvent"; }
};

class EventInfo_I final : public EventInfo {
public:
    // CommonDeserialize needs a default constructor in each payload class: it creates the object
    // first and fills it afterwards.
    EventInfo_I() = default;
    explicit EventInfo_I(int32_t int1) : int1(int1) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override;
    int32_t int1 = 0;
};

class EventInfo_II final : public EventInfo {
public:
    EventInfo_II() = default;
    EventInfo_II(int32_t int1, int32_t int2) : int1(int1), int2(int2) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override;
    int32_t int1 = 0, int2 = 0;
};

class EventInfo_III final : public EventInfo {
public:
    EventInfo_III() = default;
    EventInfo_III(int32_t int1, int32_t int2, int32_t int3) : int1(int1), int2(int2), int3(int3) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override;
    int32_t int1 = 0, int2 = 0, int3 = 0;
};

class EventInfo_IIII final : public EventInfo {
public:
    EventInfo_IIII() = default;
    EventInfo_IIII(int32_t int1, int32_t int2, int32_t int3, int32_t int4)
        : int1(int1), int2(int2), int3(int3), int4(int4) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override;
    int32_t int1 = 0, int2 = 0, int3 = 0, int4 = 0;
};

class EventInfo_B final : public EventInfo {
public:
    EventInfo_B() = default;
    explicit EventInfo_B(bool bool1) : bool1(bool1) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override;
    bool bool1 = false;
};

// Eight bytes on the wire, because the bool is widened to an int32.
class EventInfo_IB final : public EventInfo {
public:
    EventInfo_IB() = default;
    EventInfo_IB(int32_t int1, bool bool1) : int1(int1), bool1(bool1) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override;
    int32_t int1 = 0;
    bool bool1 = false;
};

// Nine bytes on the wire, with the bool as a single byte at offset 8.
class EventInfo_IIB final : public EventInfo {
public:
    EventInfo_IIB() = default;
    EventInfo_IIB(int32_t int1, int32_t int2, bool bool1) : int1(int1), int2(int2), bool1(bool1) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override;
    int32_t int1 = 0, int2 = 0;
    bool bool1 = false;
};

class EventInfo_IID final : public EventInfo {
public:
    EventInfo_IID() = default;
    EventInfo_IID(int32_t int1, int32_t int2, double dbl1) : int1(int1), int2(int2), dbl1(dbl1) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override { return "EventInfo_IID"; }
    int32_t int1 = 0, int2 = 0;
    double dbl1 = 0;
};

class EventInfo_IV final : public EventInfo {
public:
    EventInfo_IV() = default;
    EventInfo_IV(int32_t int1, engine::Vector3 vector) : int1(int1), vector(vector) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override { return "EventInfo_IV"; }
    int32_t int1 = 0;
    engine::Vector3 vector;
};

class EventInfo_IIV final : public EventInfo {
public:
    // Serialized length in bytes, 2 * 4 + 12. It is the buffer size Serialize allocates, so it
    // must change together with the fields.
    static constexpr int SIZE = 20;
    EventInfo_IIV() = default;
    EventInfo_IIV(int32_t int1, int32_t int2, engine::Vector3 vector) : int1(int1), int2(int2), vector(vector) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override { return "EventInfo_IIV"; }
    int32_t int1 = 0, int2 = 0;
    engine::Vector3 vector;
};

class EventInfo_IIIV final : public EventInfo {
public:
    // Serialized length: 3 * 4 + 12.
    static constexpr int SIZE = 24;
    EventInfo_IIIV() = default;
    EventInfo_IIIV(int32_t int1, int32_t int2, int32_t int3, engine::Vector3 vector)
        : int1(int1), int2(int2), int3(int3), vector(vector) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override { return "EventInfo_IIIV"; }
    int32_t int1 = 0, int2 = 0, int3 = 0;
    engine::Vector3 vector;
};

class EventInfo_IIIIV final : public EventInfo {
public:
    // Serialized length: 4 * 4 + 12.
    static constexpr int SIZE = 28;
    EventInfo_IIIIV() = default;
    EventInfo_IIIIV(int32_t int1, int32_t int2, int32_t int3, int32_t int4, engine::Vector3 vector)
        : int1(int1), int2(int2), int3(int3), int4(int4), vector(vector) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override { return "EventInfo_IIIIV"; }
    int32_t int1 = 0, int2 = 0, int3 = 0, int4 = 0;
    engine::Vector3 vector;
};

class EventInfo_BIIII final : public EventInfo {
public:
    // Serialized length: five int32 slots, of which the flag takes the first. sizeof(bool) plays
    // no part in it.
    static constexpr int SIZE = 20;
    EventInfo_BIIII() = default;
    EventInfo_BIIII(bool bool1, int32_t int1, int32_t int2, int32_t int3, int32_t int4)
        : bool1(bool1), int1(int1), int2(int2), int3(int3), int4(int4) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override { return "EventInfo_BIIII"; }
    bool bool1 = false;
    int32_t int1 = 0, int2 = 0, int3 = 0, int4 = 0;
};

// The length varies: a four-byte count and then the text's bytes, so there is no SIZE.
class EventInfo_S final : public EventInfo {
public:
    EventInfo_S() = default;
    explicit EventInfo_S(std::string str1) : str1(std::move(str1)) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override { return "EventInfo_S"; }
    std::string str1;
};

class EventInfo_IE final : public EventInfo {
public:
    // Serialized length with or without an effect, because Serialize fills in default values for a
    // null one.
    static constexpr int SIZE = 31;
    EventInfo_IE() = default;
    EventInfo_IE(int32_t int1, std::shared_ptr<VehicleEffect> effect) : int1(int1), effect(std::move(effect)) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override { return "EventInfo_IE"; }
    int32_t int1 = 0;
    // May be null in a payload built locally. After a successful Deserialize it points to a new
    // object that no one else holds yet.
    std::shared_ptr<VehicleEffect> effect;
};

// An array of room-service values in the service's own byte form (custom types included).
class EventInfo_U final : public EventInfo {
public:
    EventInfo_U() = default;
    explicit EventInfo_U(engine::rooms::Array objects) : objects(std::move(objects)) {}
    Bytes Serialize() const override;
    bool Deserialize(Buffer buffer, size_t startIndex) override;
    std::string ToString() const override { return "EventInfo_U"; }
    engine::rooms::Value& operator[](size_t i) { return objects.at(i); }
    const engine::rooms::Value& operator[](size_t i) const { return objects.at(i); }

    // The custom types the current client's room client knows; the bus sets it when it meets its room
    // client.
    static void SetTypeRegistry(const engine::rooms::TypeRegistry* types);

    engine::rooms::Array objects;
};

// The payload class of each event id, as EVENT_ID_LIST names it.
template <EventId id>
struct EventInfoFor;
// Specializes the template for one id. The primary template is only declared, so asking for an id
// that the list does not name fails to compile.
#define EVENT_INFO_FOR(name, value, Payload) \
    template <>                              \
    struct EventInfoFor<EventId::name> {     \
        using type = Payload;                \
    };
EVENT_ID_LIST(EVENT_INFO_FOR)
#undef EVENT_INFO_FOR

template <EventId id>
using EventInfoOf = typename EventInfoFor<id>::type;

// An empty type that carries a list of classes as template arguments. Code can match on the pack
// without creating any payload.
template <class... Payloads>
struct EventInfoClassList {};

namespace event_info_detail {
// End of the recursion: with no classes left to look at, Seen is the result.
template <class Seen, class... Rest>
struct Unique {
    using type = Seen;
};
// Takes the first remaining class, appends it unless Seen already holds it, and goes on with the
// rest. For A, B, A the list grows from empty to A, then A, B, and stays there at the second A.
// With Seen empty the fold over || is false, so the first class is always added.
template <class... Seen, class First, class... Rest>
struct Unique<EventInfoClassList<Seen...>, First, Rest...>
    : Unique<std::conditional_t<(std::is_same_v<Seen, First> || ...), EventInfoClassList<Seen...>,
                                EventInfoClassList<Seen..., First>>,
             Rest...> {};
// The comma comes first so that the expansion can follow EventInfoClassList<> directly as further
// template arguments. A trailing comma would leave an empty argument at the end.
#define EVENT_INFO_CLASS(name, value, Payload) , Payload
using AllClasses = typename Unique<EventInfoClassList<> EVENT_ID_LIST(EVENT_INFO_CLASS)>::type;
#undef EVENT_INFO_CLASS
}  // namespace event_info_detail

// Every payload class once, in the order the id list first names it.
using EventInfoClasses = event_info_detail::AllClasses;
