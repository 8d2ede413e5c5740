/*
 * Turns event payloads into bytes and back, and chooses the payload class for a received id.
 * CommonDeserialize maps the id's range to a class, creates it with default values and lets its
 * Deserialize fill it from the buffer. A fixed layout is written through Written and read through
 * a ByteReader into optionals, which are stored in the fields once they are all present. Each
 * Serialize must match its Deserialize in field order, width and byte order, and both sides of a
 * connection must agree on them. EventInfo_U differs: it hands its array to the room codec, along
 * with the type registry kept for the current client.
 */
#include "game/core/bus/EventInfo.h"

#include <bit>

#include "engine/base/ClientState.h"
#include "engine/rooms/Codec.h"
#include "game/core/bus/ByteStream.h"
#include "game/core/debug/DT.h"
#include "game/core/text/StringFormat.h"

namespace {

// Each client's events carry the custom types of its own room client.
struct RoomTypes {
    // Not owned here: SetTypeRegistry stores the bare pointer, so the registry has to outlive its
    // use. Null means that none has been set.
    const engine::rooms::TypeRegistry* types = nullptr;
};

// Gives the codec a registry in every case. While the current client has none set, the shared
// empty one stands in; it is static so that the returned reference stays valid.
const engine::rooms::TypeRegistry& CurrentTypes() {
    static const engine::rooms::TypeRegistry none;
    const engine::rooms::TypeRegistry* types = engine::Live<RoomTypes>().types;
    return types ? *types : none;
}

using core::ByteReader;
using core::ByteWriter;

// Builds a buffer of exactly N bytes and lets the callback fill it from the start. N must equal
// the summed widths of what the callback writes: two int32 and a one-byte bool need 9, as in
// EventInfo_IIB. The buffer starts zeroed, so too large an N would leave trailing zeros on the
// wire.
template <size_t N, class Write>
EventInfo::Bytes Written(Write write) {
    EventInfo::Bytes bytes(N);
    ByteWriter w(bytes);
    write(w);
    return bytes;
}

// Reads the eight bytes as an integer and reinterprets the bit pattern, so no numeric conversion
// takes place and the value comes back bit for bit, NaN included.
std::optional<double> ReadDoubleLE(ByteReader& r) {
    auto bits = r.ReadInt64LE();
    if (!bits) return std::nullopt;
    return std::bit_cast<double>(*bits);
}

// The double's bits go out lowest byte first: 1.0 is 0x3FF0000000000000 and becomes six zero
// bytes, then F0 3F.
void WriteDoubleLE(ByteWriter& w, double value) { w.WriteInt64LE(std::bit_cast<int64_t>(value)); }

bool ReadVector(ByteReader& r, engine::Vector3& out) {
    // Declarators in one declaration are evaluated left to right, so the reads follow the wire
    // order. The multi-read declarations below rely on this too. As arguments of a single function
    // call the same reads would have no fixed order.
    auto x = r.ReadFloatLE(), y = r.ReadFloatLE(), z = r.ReadFloatLE();
    if (!x || !y || !z) return false;
    // Assigned only after all three reads have succeeded, so a failure leaves the caller's vector
    // untouched.
    out = {*x, *y, *z};
    return true;
}

void WriteVector(ByteWriter& w, const engine::Vector3& v) {
    w.WriteFloatLE(v.x);
    w.WriteFloatLE(v.y);
    w.WriteFloatLE(v.z);
}

// Reads every value or none: a short buffer leaves the payload as it was.
template <class... Opt>
bool All(const Opt&... values) {
    return (values.has_value() && ...);
}

}  // namespace

// The branches test upper bounds only, so they must stay in ascending order: 1650 fails every test
// up to 1500 and then matches the one for 1700, giving EventInfo_U. Ids below 10 share EventInfo_I
// with 100 to 199, because the first test takes just 10 to 99. Moving a bound changes how both
// sides read the ids near it.
std::unique_ptr<EventInfo> EventInfo::CommonDeserialize(int32_t id, Buffer buffer, size_t startIndex) {
    std::unique_ptr<EventInfo> info;
    if (id >= 10 && id <= 99) {
        // Returns before the buffer check below, so neither startIndex nor the buffer's content
        // matters for these ids.
        return std::make_unique<EventInfo_SimpleEvent>();
    } else if (id < 200) {
        info = std::make_unique<EventInfo_I>();
    } else if (id < 300) {
        info = std::make_unique<EventInfo_II>();
    } else if (id < 400) {
        info = std::make_unique<EventInfo_IIV>();
    } else if (id < 500) {
        info = std::make_unique<EventInfo_IV>();
    } else if (id < 600) {
        info = std::make_unique<EventInfo_III>();
    } else if (id < 700) {
        info = std::make_unique<EventInfo_IIIV>();
    } else if (id < 800) {
        info = std::make_unique<EventInfo_S>();
    } else if (id < 900) {
        info = std::make_unique<EventInfo_IIII>();
    } else if (id < 1000) {
        info = std::make_unique<EventInfo_B>();
    } else if (id < 1100) {
        info = std::make_unique<EventInfo_IID>();
    } else if (id < 1200) {
        info = std::make_unique<EventInfo_IE>();
    } else if (id < 1300) {
        info = std::make_unique<EventInfo_IB>();
    } else if (id < 1400) {
        info = std::make_unique<EventInfo_IIIIV>();
    } else if (id < 1500) {
        info = std::make_unique<EventInfo_BIIII>();
    } else if (id < 1700) {
        info = std::make_unique<EventInfo_U>();
    } else if (id < 1800) {
        info = std::make_unique<EventInfo_IIB>();
    } else {
        DT::LogError("Dispatcher: unknown event id ({0})", id);
        return nullptr;
    }
    // The start index is tested first because EventInfo_U calls subspan(startIndex), which is
    // undefined beyond the end of a span. An index equal to the size passes here, and a class that
    // needs bytes then fails by itself. On failure the half-made payload is destroyed with info.
    if (startIndex > buffer.size() || !info->Deserialize(buffer, startIndex)) {
        DT::LogError("Dispatcher: malformed payload of event ({0})", id);
        return nullptr;
    }
    return info;
}

// Twelve bytes: x, y and z as little-endian floats, the same form the classes with a vector field
// embed.
EventInfo::Bytes EventInfo::SerializeVector3(const engine::Vector3& v) {
    return Written<12>([&](ByteWriter& w) { WriteVector(w, v); });
}

std::optional<engine::Vector3> EventInfo::DeserializeVector3(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    engine::Vector3 v;
    if (!ReadVector(r, v)) return std::nullopt;
    return v;
}

bool EventInfo::SerializeString(const std::string& text, std::span<uint8_t> buffer, size_t& index) {
    // Index is compared with the size first, since the unsigned subtraction would otherwise wrap
    // to a huge number. For a buffer of 10, index 4 and a two-byte text, 6 bytes are left and 4 +
    // 2 are needed, so it just fits.
    if (index > buffer.size() || buffer.size() - index < 4 + text.size()) return false;
    ByteWriter w(buffer, index);
    // The prefix counts bytes, not characters: a single letter that takes two bytes in UTF-8 is
    // written with a count of 2.
    w.WriteInt32LE(static_cast<int32_t>(text.size()));
    w.WriteBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    index = w.Position();
    return true;
}

// Reads the count and then that many bytes. The index moves past the text only on success, so
// after a failure it still points at the count.
std::optional<std::string> EventInfo::DeserializeString(Buffer buffer, size_t& index) {
    ByteReader r(buffer, index);
    auto count = r.ReadInt32LE();
    if (!count) return std::nullopt;
    auto text = r.ReadUtf8(*count);
    if (!text) return std::nullopt;
    index = r.Position();
    return text;
}

EventInfo::Bytes EventInfo_I::Serialize() const {
    // Little-endian, unlike the classes with two, three or four plain integers below. 1 is sent as
    // 01 00 00 00.
    return Written<4>([&](ByteWriter& w) { w.WriteInt32LE(int1); });
}
bool EventInfo_I::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    auto a = r.ReadInt32LE();
    if (!a) return false;
    int1 = *a;
    return true;
}
std::string EventInfo_I::ToString() const { return core::Format("EventInfo_I: int1 = {0}", int1); }

EventInfo::Bytes EventInfo_II::Serialize() const {
    return Written<8>([&](ByteWriter& w) {
        // Big-endian: the pair 1, 2 is sent as 00 00 00 01 00 00 00 02. Changing the order here
        // alone would make Deserialize read 1 as 16777216.
        w.WriteInt32BE(int1);
        w.WriteInt32BE(int2);
    });
}
bool EventInfo_II::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    auto a = r.ReadInt32BE(), b = r.ReadInt32BE();
    // All reads have been attempted by now, and the fields change only if each one gave a value.
    // With seven bytes the first integer is read, the second is missing, and int1 keeps its old
    // value.
    if (!All(a, b)) return false;
    int1 = *a;
    int2 = *b;
    return true;
}
std::string EventInfo_II::ToString() const {
    return core::Format("EventInfo_II: int1 = {0}, int2 = {1}", int1, int2);
}

EventInfo::Bytes EventInfo_III::Serialize() const {
    return Written<12>([&](ByteWriter& w) {
        w.WriteInt32BE(int1);
        w.WriteInt32BE(int2);
        w.WriteInt32BE(int3);
    });
}
bool EventInfo_III::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    auto a = r.ReadInt32BE(), b = r.ReadInt32BE(), c = r.ReadInt32BE();
    if (!All(a, b, c)) return false;
    int1 = *a;
    int2 = *b;
    int3 = *c;
    return true;
}
std::string EventInfo_III::ToString() const {
    // The space at the end belongs to the text; the LogTexts test compares the string exactly.
    return core::Format("EventInfo_III: int1 = {0}, int2 = {1}, int3 = {2} ", int1, int2, int3);
}

EventInfo::Bytes EventInfo_IIII::Serialize() const {
    return Written<16>([&](ByteWriter& w) {
        w.WriteInt32BE(int1);
        w.WriteInt32BE(int2);
        w.WriteInt32BE(int3);
        w.WriteInt32BE(int4);
    });
}
bool EventInfo_IIII::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    auto a = r.ReadInt32BE(), b = r.ReadInt32BE(), c = r.ReadInt32BE(), d = r.ReadInt32BE();
    if (!All(a, b, c, d)) return false;
    int1 = *a;
    int2 = *b;
    int3 = *c;
    int4 = *d;
    return true;
}
std::string EventInfo_IIII::ToString() const {
    return core::Format("EventInfo_IIII: int1 = {0}, int2 = {1}, int3 = {2}, int4 = {3}", int1, int2, int3, int4);
}

EventInfo::Bytes EventInfo_B::Serialize() const {
    return Written<1>([&](ByteWriter& w) { w.WriteBool(bool1); });
}
bool EventInfo_B::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    // One byte, and any non-zero value reads as true.
    auto a = r.ReadBool();
    if (!a) return false;
    bool1 = *a;
    return true;
}
std::string EventInfo_B::ToString() const { return core::Format("EventInfo_B: bool1 = {0}", bool1); }

EventInfo::Bytes EventInfo_IB::Serialize() const {
    return Written<8>([&](ByteWriter& w) {
        w.WriteInt32BE(int1);
        // The flag takes a whole big-endian int32 here, while EventInfo_IIB spends a single byte
        // on it. The two forms are not interchangeable, although both carry integers followed by a
        // bool.
        w.WriteInt32BE(bool1 ? 1 : 0);
    });
}
bool EventInfo_IB::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    auto a = r.ReadInt32BE(), b = r.ReadInt32BE();
    if (!All(a, b)) return false;
    int1 = *a;
    // The writer sends 0 or 1, but any non-zero integer is accepted as true.
    bool1 = *b != 0;
    return true;
}
std::string EventInfo_IB::ToString() const {
    return core::Format("EventInfo_IB: int1 = {0}, bool1 = {1}", int1, bool1);
}

EventInfo::Bytes EventInfo_IIB::Serialize() const {
    return Written<9>([&](ByteWriter& w) {
        w.WriteInt32BE(int1);
        w.WriteInt32BE(int2);
        // A single byte after two int32, which makes the total 9 and leaves no padding.
        w.WriteBool(bool1);
    });
}
bool EventInfo_IIB::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    auto a = r.ReadInt32BE(), b = r.ReadInt32BE();
    auto c = r.ReadBool();
    if (!All(a, b, c)) return false;
    int1 = *a;
    int2 = *b;
    bool1 = *c;
    return true;
}
std::string EventInfo_IIB::ToString() const {
    return core::Format("EventInfo_IIB: int1 = {0}, int2 = {1}, bool1 = {2}", int1, int2, bool1);
}

EventInfo::Bytes EventInfo_IID::Serialize() const {
    return Written<16>([&](ByteWriter& w) {
        w.WriteInt32BE(int1);
        w.WriteInt32BE(int2);
        // Byte order is mixed within this layout: the integers are big-endian, the double
        // little-endian. Deserialize has to keep the same mix.
        WriteDoubleLE(w, dbl1);
    });
}
bool EventInfo_IID::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    auto a = r.ReadInt32BE(), b = r.ReadInt32BE();
    auto d = ReadDoubleLE(r);
    if (!All(a, b, d)) return false;
    int1 = *a;
    int2 = *b;
    dbl1 = *d;
    return true;
}

EventInfo::Bytes EventInfo_IV::Serialize() const {
    // 16 bytes: a little-endian int32 and three floats of four bytes each.
    return Written<16>([&](ByteWriter& w) {
        w.WriteInt32LE(int1);
        WriteVector(w, vector);
    });
}
bool EventInfo_IV::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    auto a = r.ReadInt32LE();
    engine::Vector3 v;
    // The vector is read into a local first, so a buffer that ends inside it changes neither int1
    // nor the stored vector.
    if (!a || !ReadVector(r, v)) return false;
    int1 = *a;
    vector = v;
    return true;
}

EventInfo::Bytes EventInfo_IIV::Serialize() const {
    // SIZE has to follow any change to the fields written here, because it sets the buffer's
    // length: two int32 and a vector give 8 + 12 = 20.
    return Written<SIZE>([&](ByteWriter& w) {
        w.WriteInt32LE(int1);
        w.WriteInt32LE(int2);
        WriteVector(w, vector);
    });
}
bool EventInfo_IIV::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    auto a = r.ReadInt32LE(), b = r.ReadInt32LE();
    engine::Vector3 v;
    if (!All(a, b) || !ReadVector(r, v)) return false;
    int1 = *a;
    int2 = *b;
    vector = v;
    return true;
}

EventInfo::Bytes EventInfo_IIIV::Serialize() const {
    return Written<SIZE>([&](ByteWriter& w) {
        w.WriteInt32LE(int1);
        w.WriteInt32LE(int2);
        w.WriteInt32LE(int3);
        WriteVector(w, vector);
    });
}
bool EventInfo_IIIV::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    auto a = r.ReadInt32LE(), b = r.ReadInt32LE(), c = r.ReadInt32LE();
    engine::Vector3 v;
    if (!All(a, b, c) || !ReadVector(r, v)) return false;
    int1 = *a;
    int2 = *b;
    int3 = *c;
    vector = v;
    return true;
}

EventInfo::Bytes EventInfo_IIIIV::Serialize() const {
    // Four int32 and a vector: 16 + 12 = 28 bytes, all little-endian.
    return Written<SIZE>([&](ByteWriter& w) {
        w.WriteInt32LE(int1);
        w.WriteInt32LE(int2);
        w.WriteInt32LE(int3);
        w.WriteInt32LE(int4);
        WriteVector(w, vector);
    });
}
bool EventInfo_IIIIV::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    auto a = r.ReadInt32LE(), b = r.ReadInt32LE(), c = r.ReadInt32LE(), d = r.ReadInt32LE();
    engine::Vector3 v;
    if (!All(a, b, c, d) || !ReadVector(r, v)) return false;
    int1 = *a;
    int2 = *b;
    int3 = *c;
    int4 = *d;
    vector = v;
    return true;
}

EventInfo::Bytes EventInfo_BIIII::Serialize() const {
    return Written<SIZE>([&](ByteWriter& w) {
        // The flag comes first and is widened to a little-endian int32, so the layout is five
        // equal slots of four bytes, 20 in total.
        w.WriteInt32LE(bool1 ? 1 : 0);
        w.WriteInt32LE(int1);
        w.WriteInt32LE(int2);
        w.WriteInt32LE(int3);
        w.WriteInt32LE(int4);
    });
}
bool EventInfo_BIIII::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    auto f = r.ReadInt32LE(), a = r.ReadInt32LE(), b = r.ReadInt32LE(), c = r.ReadInt32LE(), d = r.ReadInt32LE();
    if (!All(f, a, b, c, d)) return false;
    bool1 = *f != 0;
    int1 = *a;
    int2 = *b;
    int3 = *c;
    int4 = *d;
    return true;
}

EventInfo::Bytes EventInfo_S::Serialize() const {
    // Sized to the exact need of SerializeString, the four-byte count plus the text, so its room
    // check passes from index 0. An empty text still gives four zero bytes.
    Bytes bytes(4 + str1.size());
    size_t index = 0;
    SerializeString(str1, bytes, index);
    return bytes;
}
bool EventInfo_S::Deserialize(Buffer buffer, size_t startIndex) {
    // startIndex is this method's own copy, so the advance made by DeserializeString does not
    // reach the caller.
    auto text = DeserializeString(buffer, startIndex);
    if (!text) return false;
    str1 = std::move(*text);
    return true;
}

EventInfo::Bytes EventInfo_IE::Serialize() const {
    const VehicleEffect none;
    // A missing effect is sent as a default-constructed one, so the layout keeps its full length.
    // The receiver then gets an effect object rather than null. The local none must live as long
    // as e, which may refer to it.
    const VehicleEffect& e = effect ? *effect : none;
    // The widths add up to 31: int1 4, id 4, two type bytes, two floats 8, start time 8, source 1,
    // consumable id 4. The source byte therefore sits at offset 26.
    return Written<SIZE>([&](ByteWriter& w) {
        w.WriteInt32LE(int1);
        w.WriteInt32LE(e.Id());
        w.WriteByte(static_cast<uint8_t>(e.Type()));
        w.WriteByte(static_cast<uint8_t>(e.ModType()));
        w.WriteFloatLE(e.ModValue());
        w.WriteFloatLE(e.Duration());
        WriteDoubleLE(w, e.StartTime());
        w.WriteByte(static_cast<uint8_t>(e.Source()));
        w.WriteInt32LE(e.ConsumableId());
    });
}
bool EventInfo_IE::Deserialize(Buffer buffer, size_t startIndex) {
    ByteReader r(buffer, startIndex);
    auto player = r.ReadInt32LE(), id = r.ReadInt32LE();
    auto type = r.ReadByte(), modType = r.ReadByte();
    auto modValue = r.ReadFloatLE(), duration = r.ReadFloatLE();
    auto start = ReadDoubleLE(r);
    auto source = r.ReadByte();
    auto consumable = r.ReadInt32LE();
    if (!All(player, id, type, modType, modValue, duration, start, source, consumable)) return false;
    int1 = *player;
    // Creates a new effect instead of changing the current one, so other holders of the old
    // pointer see no change. The icon is not part of the layout and is set to None.
    effect = std::make_shared<VehicleEffect>(
        *id, static_cast<VehicleEffect::ParameterType>(*type), static_cast<VehicleEffect::ModifierType>(*modType),
        *modValue, *duration, *start, static_cast<BonusItem::BonusType>(*source), IECellIcons::IEIcon::None, *consumable);
    return true;
}

void EventInfo_U::SetTypeRegistry(const engine::rooms::TypeRegistry* types) {
    engine::Live<RoomTypes>().types = types;
}

EventInfo::Bytes EventInfo_U::Serialize() const {
    // The objects are copied into the Value, so this payload keeps its array and can be serialized
    // again.
    auto encoded = engine::rooms::Codec::Encode(engine::rooms::Value(objects), CurrentTypes());
    if (!encoded.Ok()) {
        DT::LogError("EventInfo_U: cannot encode its objects: {0}", encoded.error);
        // A failed encode is logged and gives an empty buffer instead of a partial one.
        return {};
    }
    return std::move(*encoded.value);
}
bool EventInfo_U::Deserialize(Buffer buffer, size_t startIndex) {
    // Relies on startIndex being no larger than the buffer, which CommonDeserialize checks before
    // it calls. A direct caller has to ensure the same.
    auto decoded = engine::rooms::Codec::Decode(buffer.subspan(startIndex), CurrentTypes());
    auto* array = decoded.Ok() ? decoded.value->Get<engine::rooms::Array>() : nullptr;
    // Covers both a failed decode and a decoded value that is not an array; objects keeps its
    // previous content in either case.
    if (!array) return false;
    objects = std::move(*array);
    return true;
}
