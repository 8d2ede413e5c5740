/*
 * Pins the wire format and the decoding rules of the event payloads. Expected bytes are written
 * out by hand instead of being produced by a round trip, so a change made to both Serialize and
 * Deserialize still fails. Other tests check the id ranges, the rejection of unknown ids and short
 * buffers, the fields of a transmitted effect, and the log texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/rooms/Codec.h"
#include "engine/testing/LogCapture.h"
#include "game/core/bus/EventInfo.h"

namespace {

using Bytes = std::vector<uint8_t>;
using engine::LogType;

// Covers the places where layouts differ: byte order, the width of a flag, and the string count in
// bytes. In the IV case 1.0f is 0x3F800000, hence 00 00 80 3F.
TEST(EventInfo, ByteFormsAreExact) {
    const struct {
        const char* name;
        std::shared_ptr<EventInfo> info;
        Bytes bytes;
    } cases[] = {
        {"simple", std::make_shared<EventInfo_SimpleEvent>(), {}},
        {"I little-endian", std::make_shared<EventInfo_I>(1), {1, 0, 0, 0}},
        {"II big-endian", std::make_shared<EventInfo_II>(1, 2), {0, 0, 0, 1, 0, 0, 0, 2}},
        {"III", std::make_shared<EventInfo_III>(1, -1, 256), {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0}},
        {"B", std::make_shared<EventInfo_B>(true), {1}},
        {"IB flag as int32 BE", std::make_shared<EventInfo_IB>(2, true), {0, 0, 0, 2, 0, 0, 0, 1}},
        {"IIB flag as a byte", std::make_shared<EventInfo_IIB>(1, 2, true), {0, 0, 0, 1, 0, 0, 0, 2, 1}},
        {"BIIII flag as int32 LE", std::make_shared<EventInfo_BIIII>(true, 1, 2, 3, 4),
         {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {"S empty", std::make_shared<EventInfo_S>(""), {0, 0, 0, 0}},
        {"S two-byte letter", std::make_shared<EventInfo_S>("\xC3\xA9"), {2, 0, 0, 0, 0xC3, 0xA9}},
        {"IID ints BE, double LE", std::make_shared<EventInfo_IID>(1, 2, 1.0),
         {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"IV", std::make_shared<EventInfo_IV>(3, engine::Vector3(1, 0, 0)),
         {3, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The case name is added to the failure message, since the loop would otherwise not show
        // which layout broke.
        EXPECT_EQ(c.info->Serialize(), c.bytes) << c.name;
    }
    // For these classes just the length is checked, which catches a SIZE that no longer fits the
    // expected layout only where the class is compared with a literal.
    EXPECT_EQ(EventInfo_IIV(1, 2, {}).Serialize().size(), size_t(EventInfo_IIV::SIZE));
    EXPECT_EQ(EventInfo_IIIV().Serialize().size(), size_t(EventInfo_IIIV::SIZE));
    EXPECT_EQ(EventInfo_IIIIV().Serialize().size(), size_t(EventInfo_IIIIV::SIZE));
    // This payload has no effect, so the line also shows that a null effect still gives the full
    // length.
    EXPECT_EQ(EventInfo_IE().Serialize().size(), 31u);
}

TEST(EventInfo, IdRangePicksTheClassAndDecodesTheLayout) {
    const Bytes ii = {0, 0, 0, 7, 0, 0, 0, 9};
    auto info = EventInfo::CommonDeserialize(204, ii, 0);
    auto* decoded = dynamic_cast<EventInfo_II*>(info.get());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->int1, 7);
    EXPECT_EQ(decoded->int2, 9);

    // Decoding starts at index 1, so 0xAA is skipped and 05 00 00 00 is read as a little-endian 5.
    const Bytes padding = {0xAA, 5, 0, 0, 0};
    auto one = EventInfo::CommonDeserialize(5, padding, 1);
    ASSERT_NE(dynamic_cast<EventInfo_I*>(one.get()), nullptr);
    EXPECT_EQ(static_cast<EventInfo_I*>(one.get())->int1, 5);

    EXPECT_NE(dynamic_cast<EventInfo_SimpleEvent*>(EventInfo::CommonDeserialize(19, padding, 0).get()), nullptr)
        << "ids 10 to 99 read nothing even when bytes follow";
    // The last byte is 7 rather than 1, to show that the flag is tested against zero.
    const Bytes flag = {0, 0, 0, 1, 0, 0, 0, 2, 7};
    auto iib = EventInfo::CommonDeserialize(1750, flag, 0);
    ASSERT_NE(dynamic_cast<EventInfo_IIB*>(iib.get()), nullptr);
    EXPECT_TRUE(static_cast<EventInfo_IIB*>(iib.get())->bool1) << "any non-zero byte reads as true";

    // An integer and a string need no custom types, so an empty registry is enough to encode them.
    engine::rooms::TypeRegistry none;
    auto array = engine::rooms::Codec::Encode(engine::rooms::Value(engine::rooms::Array{1, std::string("x")}), none);
    ASSERT_TRUE(array.Ok());
    auto u = EventInfo::CommonDeserialize(1650, *array.value, 0);
    ASSERT_NE(dynamic_cast<EventInfo_U*>(u.get()), nullptr);
    EXPECT_EQ((*static_cast<EventInfo_U*>(u.get()))[1].AsString(), "x");
}

TEST(EventInfo, UnknownIdsAndShortBuffersAreDroppedWithALine) {
    engine::testing::LogCapture log;
    const Bytes eight(8, 0);
    // 1800 is the first id past the last range, which ends at 1799.
    EXPECT_EQ(EventInfo::CommonDeserialize(1800, eight, 0), nullptr);
    EXPECT_EQ(EventInfo::CommonDeserialize(10002, eight, 0), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Dispatcher: unknown event id (10002)"));

    // Each case breaks one condition. Three bytes are too few for an int32, and starting at 4
    // leaves half of an II. One string promises five bytes but has one, another has a count of -1.
    // 30 and 19 bytes are one short of IE and BIIII, and start 9 lies beyond an eight-byte buffer.
    const struct {
        int32_t id;
        Bytes bytes;
        size_t start;
    } shortCases[] = {
        {100, {1, 2, 3}, 0},        {204, {0, 0, 0, 1, 0, 0, 0}, 0}, {204, eight, 4},
        {700, {5, 0, 0, 0, 'a'}, 0}, {700, {0xFF, 0xFF, 0xFF, 0xFF}, 0}, {1100, Bytes(30, 0), 0},
        {1500, {0xEE, 1, 2}, 0},     {1400, Bytes(19, 0), 0},         {100, eight, 9},
    };
    for (const auto& c : shortCases) {
        EXPECT_EQ(EventInfo::CommonDeserialize(c.id, c.bytes, c.start), nullptr) << c.id;
    }
}

// Sends a fully set effect through the bytes and compares what arrives.
TEST(EventInfo, EffectTravelsWithoutItsIcon) {
    auto effect = std::make_shared<VehicleEffect>(7, VehicleEffect::ParameterType::RoF, VehicleEffect::ModifierType::Product,
                                                  1.5f, 10.0f, 100.25, BonusItem::BonusType::Consumable,
                                                  IECellIcons::IEIcon::Boost, 42);
    EventInfo_IE sent(3, effect);
    Bytes bytes = sent.Serialize();
    ASSERT_EQ(bytes.size(), 31u);
    // Offset 8 follows int1 and the effect id and holds the parameter type.
    EXPECT_EQ(bytes[8], 5);
    // The source byte: 4 + 4 + 1 + 1 + 4 + 4 + 8 = 26. A value of 200 also shows that the byte is
    // treated as unsigned.
    EXPECT_EQ(bytes[26], 200);
    auto received = EventInfo::CommonDeserialize(1100, bytes, 0);
    auto* ie = dynamic_cast<EventInfo_IE*>(received.get());
    ASSERT_NE(ie, nullptr);
    EXPECT_EQ(ie->int1, 3);
    ASSERT_TRUE(ie->effect);
    EXPECT_EQ(ie->effect->Id(), 7);
    // The effect was built with Boost, but the layout has no place for an icon, so None comes
    // back.
    EXPECT_EQ(ie->effect->Icon(), IECellIcons::IEIcon::None);
    // The end follows from the transmitted start and duration, 100.25 + 10. Both are exact in
    // binary, so rounding does not blur the check.
    EXPECT_DOUBLE_EQ(ie->effect->EndTime(), 110.25);
    EXPECT_EQ(ie->effect->UI_Id(), 1042);
}

// Fixes the exact texts, including True and False with a capital letter and the space that ends
// the EventInfo_III line. EventInfo_S gives its class name without the string it holds.
TEST(EventInfo, LogTexts) {
    EXPECT_EQ(EventInfo_B(true).ToString(), "EventInfo_B: bool1 = True");
    EXPECT_EQ(EventInfo_IB(1, false).ToString(), "EventInfo_IB: int1 = 1, bool1 = False");
    EXPECT_EQ(EventInfo_III(1, 2, 3).ToString(), "EventInfo_III: int1 = 1, int2 = 2, int3 = 3 ");
    EXPECT_EQ(EventInfo_IIII(1, 2, 3, 4).ToString(), "EventInfo_IIII: int1 = 1, int2 = 2, int3 = 3, int4 = 4");
    EXPECT_EQ(EventInfo_S("x").ToString(), "EventInfo_S");
}

}  // namespace
