/*
 * Pins the byte form of a battle record, its round trip through Serialize and Deserialize, and the
 * values the constructor and SetInitData fill in. Expected bytes are spelled out with Layout,
 * apart from the serializer, so a changed order or width shows even when writing and reading still
 * agree with each other. Sample gives the filled record that SampleFixedPart mirrors field by
 * field, and the two must be changed together. Most tests pass the crew switch as an argument; the
 * last one sets the shared option instead.
 */
#include "game/battle/base/TankData.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "game/data/GameDataOptions.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::LogType;
using engine::testing::LogCapture;
using Parameter = VehicleInfo::VehicleParameter;
using Type = DecorationsData::DecorationsType;

// Builds expected bytes by chained calls, each of which appends and returns the same object.
struct Layout {
    Bytes bytes;
    // The unsigned cast sends a negative number as its two's complement bits: -905 gives 255, 255,
    // 252, 119, and 1500 gives 0, 0, 5, 220.
    Layout& Int(std::int32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
        return *this;
    }
    // A float travels as its raw IEEE 754 bits in the same byte order, not as a converted number:
    // 0.75 gives 63, 64, 0, 0.
    Layout& Float(float value) { return Int(std::bit_cast<std::int32_t>(value)); }
    // The byte count goes first and no terminator follows, so "Ab" takes six bytes and an empty
    // string four.
    Layout& Text(std::string_view text) {
        Int(static_cast<std::int32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
};

// Neighbouring numbers differ, such as maxArmor and armor, so that swapped fields show up in the
// comparison.
TankData Sample() {
    TankData data;
    data.playerId = 7;
    data.playerName = "Ab";
    data.playerLevel = 12;
    data.newbie = true;
    data.socialPlatform = SocialPlatform::Mail;
    data.socialUID = "u1";
    data.country = "ru";
    data.patternId = 21;
    data.decalId = 22;
    data.maxArmor = 1500;
    data.armor = 1400;
    data.attack = 300;
    data.rocketAttack = 450;
    data.speed = 12.5f;
    data.rof = 0.75f;
    data.flareRof = 2.0f;
    data.teamId = 1;
    data.hideMyFlag = false;
    data.profileId = -905;
    data.vip = true;
    data.clanName = "C";
    data.regeneration = 5;
    data.takenDamageRatio = 0.9f;
    data.shield = 40;
    // Must come after the fighting values are set, since it copies them. Reading fills the initial
    // values the same way, and without this call a record read back would not equal the sample.
    data.SetInitData();
    return data;
}

// The sample's fields 1 to 24, in wire order.
Layout SampleFixedPart() {
    Layout layout;
    layout.Int(7).Int(12).Text("Ab").Text("ru").Int(1500).Int(1400).Int(300).Int(450);
    // After the three floats come newbie, the platform (Mail is 4), regeneration, shield and the
    // damage ratio.
    layout.Float(12.5f).Float(0.75f).Float(2.0f).Int(1).Int(4).Int(5).Int(40).Float(0.9f);
    // The 1 after the pattern is the team, the 0 after the decal is hideMyFlag, and the 1 after
    // the profile id is vip.
    layout.Text("u1").Int(21).Int(1).Int(22).Int(0).Int(-905).Int(1).Text("C");
    return layout;
}

// The order on the wire is not the order of the members in the class, so a new member's place
// there has to be chosen on its own.
TEST(TankDataTest, FieldsGoInWireOrderBigEndianWithTheDecorationBlockLast) {
    TankData data = Sample();
    DecorData decor;
    decor.Set(Type::Camouflage, 3);
    decor.Set(Type::Flag, 9);
    data.SetDecorData(decor);

    // The decoration block is a count and then pairs of type and value: two pairs, Camouflage (1)
    // with 3 and Flag (3) with 9. The bytes are copied out before the temporary layout ends with
    // the statement.
    Bytes expected = SampleFixedPart().Int(2).Int(1).Int(3).Int(3).Int(9).bytes;
    EXPECT_EQ(TankData::Serialize(data, false), expected);
    EXPECT_EQ(TankData::Deserialize(expected, false), data);

    CrewData crew{4, 6, {}};
    crew.decorations.emplace().Set(Type::Decal, 77);
    data.crewData = crew;
    Bytes withCrew = expected;
    Layout crewBlock;
    // The crew block follows the vehicle's decorations: its two numbers, then a decoration block
    // of its own with one pair, Decal (2) with 77.
    crewBlock.Int(4).Int(6).Int(1).Int(2).Int(77);
    withCrew.insert(withCrew.end(), crewBlock.bytes.begin(), crewBlock.bytes.end());
    EXPECT_EQ(TankData::Serialize(data, true), withCrew);
    EXPECT_EQ(TankData::Deserialize(withCrew, true), data);
}

// The crew block adds 12 bytes even when the record has no crew: 1, 1 and a decoration count of 0.
// The absence of a crew therefore does not survive a round trip with crews enabled.
TEST(TankDataTest, SizesOfAnEmptyRecordWithAndWithoutCrews) {
    const TankData empty;
    EXPECT_EQ(TankData::Serialize(empty, false).size(), TankData::FIXED_SIZE);
    EXPECT_EQ(TankData::Serialize(empty, false), Bytes(100, 0));

    const Bytes withCrews = TankData::Serialize(empty, true);
    ASSERT_EQ(withCrews.size(), 112u);
    EXPECT_EQ(Bytes(withCrews.end() - 12, withCrews.end()), (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}));
    // Read back, the default crew block is a crew of its own.
    EXPECT_EQ(TankData::Deserialize(withCrews, true)->crewData, (CrewData{1, 1, {}}));
    // With crews off the last 12 bytes are left unread and the record is still accepted, so
    // surplus bytes at the end are no error.
    EXPECT_EQ(TankData::Deserialize(withCrews, false)->crewData, std::nullopt);
}

// Each pair takes eight bytes, so three decorations make 100 + 24 = 124. With a crew of three
// decorations the size is 100 + 24 + 12 + 24 = 160. A count of zero reads back as no decorations
// at all, not as an empty set.
TEST(TankDataTest, DecorationsAndCrewsRoundTrip) {
    struct Case {
        const char* what;
        std::optional<DecorData> decor;
        std::optional<CrewData> crew;
        bool crews;
        std::size_t size;
    };
    DecorData three;
    three.Set(Type::Camouflage, 10);
    three.Set(Type::Decal, 20);
    three.Set(Type::Flag, 30);
    CrewData crew{3, 9, three};
    const std::vector<Case> cases{
        {"three vehicle decorations", three, std::nullopt, false, 124},
        {"no decorations, crews off", std::nullopt, std::nullopt, false, 100},
        {"crew with decorations", three, crew, true, 100 + 24 + 12 + 24},
        {"crew without decorations", std::nullopt, CrewData{2, 5, {}}, true, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TankData data = Sample();
        // Emptied strings bring the fixed part down to exactly 100 bytes, on which the sizes in
        // the table rest.
        data.playerName.clear();
        data.country.clear();
        data.socialUID.clear();
        data.clanName.clear();
        data.decorData = c.decor;
        data.crewData = c.crew;
        const Bytes bytes = TankData::Serialize(data, c.crews);
        EXPECT_EQ(bytes.size(), c.size);
        std::optional<TankData> read = TankData::Deserialize(bytes, c.crews);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->decorData, c.decor);
        EXPECT_EQ(read->crewData, c.crew);
    }
}

// A flag takes a whole four-byte integer, and only the value 1 means true.
TEST(TankDataTest, FlagsAreOneOrZeroAndOnlyOneReadsAsTrue) {
    TankData data;
    data.newbie = true;
    data.vip = true;
    Bytes bytes = TankData::Serialize(data, false);
    // These offsets hold only while the name, country and social id are empty, as each of their
    // bytes would push the flags further on.
    const std::size_t newbie = 44, hideMyFlag = 80, vip = 88;
    EXPECT_EQ(Bytes(bytes.begin() + newbie, bytes.begin() + newbie + 4), (Bytes{0, 0, 0, 1}));
    EXPECT_EQ(Bytes(bytes.begin() + hideMyFlag, bytes.begin() + hideMyFlag + 4), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Bytes(bytes.begin() + vip, bytes.begin() + vip + 4), (Bytes{0, 0, 0, 1}));

    bytes[newbie + 3] = 2;
    bytes[hideMyFlag + 3] = 1;
    // Sets the high byte while the low one stays 1, which makes 16777217. A reader that looked at
    // the last byte alone would wrongly take it for true.
    bytes[vip] = 1;
    std::optional<TankData> read = TankData::Deserialize(bytes, false);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->newbie);
    EXPECT_TRUE(read->hideMyFlag);
    EXPECT_FALSE(read->vip);
}

// The count must be 8, not 4: counting letters would halve the name and shift every field after
// it.
TEST(TankDataTest, NamesAreCountedInBytes) {
    TankData data;
    data.playerName = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD";  // four Cyrillic letters, eight bytes
    const Bytes bytes = TankData::Serialize(data, false);
    EXPECT_EQ(bytes.size(), 108u);
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 12), (Bytes{0, 0, 0, 8}));
    EXPECT_EQ(TankData::Deserialize(bytes, false)->playerName, data.playerName);
}

// The initial values are not sent. The 1 to 4 set here are lost, and the reader starts from the
// current armor, attack, speed and rate of fire.
TEST(TankDataTest, ReadingTakesTheInitialValuesFromTheCurrentOnes) {
    TankData data = Sample();
    data.initMaxArmor = 1;
    data.initAttack = 2;
    data.initSpeed = 3;
    data.initRof = 4;
    std::optional<TankData> read = TankData::Deserialize(TankData::Serialize(data, false), false);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->initMaxArmor, 1500);
    EXPECT_EQ(read->initAttack, 300);
    EXPECT_EQ(read->initSpeed, 12.5f);
    EXPECT_EQ(read->initRof, 0.75f);
}

// The values tell truncation from the alternatives: 149.9 would round to 150, and -20.7 would
// floor to -21.
TEST(TankDataTest, TheConstructorTakesTheHangarParametersTruncated) {
    std::map<Parameter, float> parameters{
        {Parameter::Armor, 149.9f}, {Parameter::Damage, -20.7f}, {Parameter::RocketDamage, 99.99f},
        {Parameter::Speed, 11.25f}, {Parameter::RoF, 1.5f},      {Parameter::IRCMRoF, 0.25f}};
    TankData data("Nick", 9, "de", true, SocialPlatform::Facebook, "fb", parameters, 3, 4, 1, true, 55, true,
                  "Clan", 6, 70, 0.8f);
    EXPECT_EQ(data.maxArmor, 149);
    EXPECT_EQ(data.armor, 149);
    EXPECT_EQ(data.attack, -20);
    EXPECT_EQ(data.rocketAttack, 99);
    EXPECT_EQ(data.speed, 11.25f);
    EXPECT_EQ(data.rof, 1.5f);
    EXPECT_EQ(data.flareRof, 0.25f);
    EXPECT_EQ(data.initMaxArmor, 149);
    EXPECT_EQ(data.initAttack, -20);
    EXPECT_EQ(data.initSpeed, 11.25f);
    EXPECT_EQ(data.initRof, 1.5f);
    // The constructor takes no player id, decorations or crew, so these keep their defaults until
    // set separately.
    EXPECT_EQ(data.playerId, 0);
    EXPECT_EQ(data.decorData, std::nullopt);
    EXPECT_EQ(data.crewData, std::nullopt);
    EXPECT_EQ(data.regeneration, 6);
    EXPECT_EQ(data.shield, 70);
    EXPECT_EQ(data.takenDamageRatio, 0.8f);

    // The initial values are copies, not links: a later change reaches them only through another
    // SetInitData call.
    data.maxArmor = 200;
    data.SetInitData();
    EXPECT_EQ(data.initMaxArmor, 200);

    // One missing parameter is enough to throw, even with the other five present.
    parameters.erase(Parameter::IRCMRoF);
    EXPECT_THROW(TankData("N", 1, "", false, SocialPlatform::Undefined, "", parameters, 0, 0, 0, false, 0,
                          false, "", 0, 0, 1.0f),
                 std::out_of_range);
}

TEST(TankDataTest, TextFormShowsIdNameAndLevel) {
    EXPECT_EQ(Sample().ToString(), "TankData { id=7; name=\"Ab\"; level=12; }");
}

// The overloads without a flag consult the option at each call, so one record gives 112 and then
// 100 bytes. The option is shared by the whole process and stays false after this test.
TEST(TankDataTest, CrewsFollowTheServerOptions) {
    const TankData data;
    GameDataOptions::isCrewsEnabled = true;
    EXPECT_EQ(TankData::Serialize(data).size(), 112u);
    GameDataOptions::isCrewsEnabled = false;
    EXPECT_EQ(TankData::Serialize(data).size(), 100u);
}

}  // namespace
