/*
 * Pins down the byte form of a team's country entry, how it refuses bad input, and which players a
 * team takes. Some tests call Serialize and Deserialize directly, while others register the type
 * with a RoomClient and go through the codec, as room properties do. The last test depends on
 * global game data, since the country match follows the current mode.
 */
#include "game/battle/matchmaking/RoomCountryInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rooms/Codec.h"
#include "engine/rooms/RoomClient.h"
#include "game/battle/BattleRoomTypes.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Matchmaking::RoomCountryInfo;

TEST(RoomCountryInfoTest, SerialisesToTenBytesWithTheNameLengthLittleEndian) {
    struct Case {
        RoomCountryInfo info;
        Bytes bytes;
    };
    // 258 is 0x0102, so the count's bytes 0, 0, 1, 2 show it is big-endian, while the length 2 is
    // written 2, 0, 0, 0. The count is signed and -1 survives the round trip. The accented letter
    // takes two bytes and just fits.
    const std::vector<Case> cases{
        {{"**", 3}, {0, 0, 0, 3, 2, 0, 0, 0, 0x2A, 0x2A}},
        {{}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{"ru", 258}, {0, 0, 1, 2, 2, 0, 0, 0, 'r', 'u'}},
        {{"x", -1}, {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'x', 0}},
        {{"\xC3\xA9", 7}, {0, 0, 0, 7, 2, 0, 0, 0, 0xC3, 0xA9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info.ToString());
        EXPECT_EQ(RoomCountryInfo::Serialize(c.info), c.bytes);
        EXPECT_EQ(RoomCountryInfo::Deserialize(c.bytes), c.info);
    }
}

// The limit is on bytes, not characters: the last name is a single character of three bytes and is
// refused as well.
TEST(RoomCountryInfoTest, ANameLongerThanTwoBytesIsRefusedAtWriting) {
    for (std::string name : {"abc", "\xC3\xA9x", "\xE2\x82\xAC"})
        EXPECT_EQ(RoomCountryInfo::Serialize({name, 1}), std::nullopt) << name;

    // Through the room codec the refusal fails the whole message instead of sending a cut name.
    engine::rooms::RoomClient client;
    BattleRoomTypes::RegisterRoomCountryInfo(client);
    // The first entry is valid, so the failure shows that one bad entry is enough to reject the
    // whole array.
    engine::rooms::Value entries = engine::rooms::Array{
        engine::rooms::Value::Custom(RoomCountryInfo::TYPE_CODE, RoomCountryInfo{"ru", 1}),
        engine::rooms::Value::Custom(RoomCountryInfo::TYPE_CODE, RoomCountryInfo{"rus", 1})};
    auto encoded = engine::rooms::Codec::Encode(entries, client.Types());
    EXPECT_FALSE(encoded.Ok());
    EXPECT_NE(encoded.error.find("longer than two bytes"), std::string::npos) << encoded.error;
}

TEST(RoomCountryInfoTest, PeerBytesWithABadLengthOrTooShortAreRefused) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Length 2 in the wrong byte order reads as 0x02000000 and fails the range check, as do 3,
    // 0x7FFFFFFF and -1. The lone 0xC3 passes that check, but its replacement character takes
    // three bytes in UTF-8, which is over the name limit.
    const std::vector<Case> cases{
        {"empty", {}},
        {"no length", {0, 0, 0, 3}},
        {"cut length", {0, 0, 0, 3, 2, 0, 0}},
        {"length 3", {0, 0, 0, 3, 3, 0, 0, 0, 'a', 'b', 'c'}},
        {"length above the item", {0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'}},
        {"negative length", {0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}},
        {"big-endian length 2", {0, 0, 0, 3, 0, 0, 0, 2, 'a', 'b'}},
        {"name cut", {0, 0, 0, 3, 2, 0, 0, 0, 'a'}},
        {"name not UTF-8", {0, 0, 0, 3, 2, 0, 0, 0, 0xFF, 0xFE}},
        {"name of half a character", {0, 0, 0, 3, 1, 0, 0, 0, 0xC3, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoomCountryInfo::Deserialize(c.bytes), std::nullopt) << c.what;
}

// The name's length decides where reading stops, so the padding need not be zero. Eight bytes are
// enough when the length is 0, although Serialize always writes ten.
TEST(RoomCountryInfoTest, ReadingIgnoresWhatFollowsTheName) {
    EXPECT_EQ(RoomCountryInfo::Deserialize(Bytes{0, 0, 0, 5, 0, 0, 0, 0, 'z', 'z'}),
              (RoomCountryInfo{"", 5}));
    EXPECT_EQ(RoomCountryInfo::Deserialize(Bytes{0, 0, 0, 5, 1, 0, 0, 0, 'a', 'b', 'c'}),
              (RoomCountryInfo{"a", 5}));
    EXPECT_EQ(RoomCountryInfo::Deserialize(Bytes{0, 0, 0, 5, 0, 0, 0, 0}), (RoomCountryInfo{"", 5}));
}

TEST(RoomCountryInfoTest, SharedEntriesCopiesWithADeltaAndText) {
    const RoomCountryInfo shared;
    EXPECT_TRUE(shared.IsShared());
    EXPECT_EQ(shared.players, 0);
    const RoomCountryInfo team("**", 3);
    EXPECT_FALSE(team.IsShared());
    // The delta constructor keeps the country and adds to the count, 3 - 2 = 1; it leaves the
    // source entry as it was.
    EXPECT_EQ(RoomCountryInfo(team, -2), (RoomCountryInfo{"**", 1}));
    EXPECT_EQ(RoomCountryInfo(team, 4).ToString(), "RoomCountryInfo (country='**', players=7)");
}

TEST(RoomCountryInfoTest, TheCountryListTravelsAsAnArrayOfCustomValues) {
    engine::rooms::RoomClient client;
    // The codec needs the type registered on the client whose type table it is given, both for
    // encoding and for decoding.
    BattleRoomTypes::RegisterRoomCountryInfo(client);
    engine::rooms::Value list = engine::rooms::Array{
        engine::rooms::Value::Custom(RoomCountryInfo::TYPE_CODE, RoomCountryInfo{"**", 3}),
        engine::rooms::Value::Custom(RoomCountryInfo::TYPE_CODE, RoomCountryInfo{})};
    auto encoded = engine::rooms::Codec::Encode(list, client.Types());
    ASSERT_TRUE(encoded.Ok()) << encoded.error;
    auto decoded = engine::rooms::Codec::Decode(*encoded.value, client.Types());
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    const auto* entries = decoded.value->Get<engine::rooms::Array>();
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ(*(*entries)[0].GetCustom<RoomCountryInfo>(), (RoomCountryInfo{"**", 3}));
    // The default entry must come back shared: its empty name travels as length 0.
    EXPECT_TRUE((*entries)[1].GetCustom<RoomCountryInfo>()->IsShared());
}

// In team mode a team is formed for a special country's players or for all the regular countries'; outside
// team mode every team is shared.
TEST(RoomCountryInfoTest, AFormedTeamTakesThePlayersItIsFormedFor) {
    // Only "de" is special here, so "ru" and "fr" both count as regular countries.
    GameData::matchmakerSpecialCountries = {"de"};
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
    struct Case {
        RoomCountryInfo team;
        const char* country;
        bool teamMode;
        bool takes;
    };
    // A team named "fr" refuses even a French player, because a regular country is looked up as
    // "**" and never under its own code. In the last case the mode is not the team mode, so "ru"
    // no longer maps to "**" and the formed team refuses it.
    const Case cases[] = {
        {RoomCountryInfo(), "ru", true, true},         {RoomCountryInfo(), "de", true, true},
        {RoomCountryInfo("**", 3), "ru", true, true},  {RoomCountryInfo("**", 3), "de", true, false},
        {RoomCountryInfo("de", 3), "de", true, true},  {RoomCountryInfo("de", 3), "ru", true, false},
        {RoomCountryInfo("fr", 3), "fr", true, false}, {RoomCountryInfo("**", 3), "ru", false, false},
    };
    for (const Case& c : cases) {
        // The mode is global and read during the match, so it has to be set before each check.
        GameData::SetMode(c.teamMode ? GameData::GameMode::Team : GameData::GameMode::Deathmatch);
        EXPECT_EQ(c.team.DoesForCountry(c.country), c.takes) << c.team.ToString() << " " << c.country;
    }
}

}  // namespace
