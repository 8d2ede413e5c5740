/*
 * Checks the decoration record and the crew record around it by comparing exact bytes, text and
 * reader positions. The fixture fills the global catalogue with four decorations for the tests
 * that resolve owned ids; the other tests build their records or bytes by hand. Reader positions
 * matter as much as results, since a refused record must leave the reader at a known place.
 */
#include "game/battle/base/DecorData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "game/battle/base/CrewData.h"
#include "game/core/bus/ByteStream.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Type = DecorationsData::DecorationsType;

TEST(DecorDataTest, AFreshRecordHasEveryTypeUninstalledInTypeOrder) {
    DecorData record = DecorData::Create();
    // Setting the middle type shows that an existing entry is changed in place; an appended one
    // would come last in the text and the bytes.
    record.Set(Type::Decal, 12);
    EXPECT_EQ(record.ToString(), "Camouflage=-1; Decal=12; Flag=-1");
    Bytes bytes;
    DecorData::Serialize(record, bytes);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 3,                             // count
                            0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF,     // Camouflage, none
                            0, 0, 0, 2, 0,    0,    0,    12,       // Decal 12
                            0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF}));  // Flag, none
    // A default record has no entries at all, unlike one from Create, which lists each type with
    // -1.
    EXPECT_EQ(DecorData().ToString(), "");
}

// Decal 12, flags 30 and 31 and camouflage 40 for vehicles in the catalogue.
class InstalledDecorationsTest : public ::testing::Test {
protected:
    InstalledDecorationsTest() {
        // The catalogue is global, so it is reset before filling and again in the destructor;
        // otherwise entries would leak between tests.
        GameData::ResetForTests();
        for (const auto& [id, type] : {std::pair{12, "Decal"}, std::pair{30, "Flag"}, std::pair{31, "Flag"},
                                       std::pair{40, "Camouflage"}}) {
            // Starts as true so that the check below passes only if the constructor itself cleared
            // it.
            bool parseError = true;
            GameData::decorationInfos->try_emplace(
                id, DecorationsData(
                        JsonPrefs(R"({"id": )" + std::to_string(id) + R"(, "target": "Tank", "type": ")" +
                                  type + R"(", "rarity": "Usual", "special": false, "targetId": ""})"),
                        parseError));
            EXPECT_FALSE(parseError) << id;
        }
    }
    ~InstalledDecorationsTest() override { GameData::ResetForTests(); }

    // The map sorts by id, so the order in which a test lists its decorations has no effect on
    // which one wins.
    static std::map<std::int32_t, PurchasedDecoration> Owned(
        std::initializer_list<std::pair<std::int32_t, bool>> decorations) {
        std::map<std::int32_t, PurchasedDecoration> owned;
        for (const auto& [id, current] : decorations)
            owned.insert_or_assign(id, PurchasedDecoration(id, current));
        return owned;
    }
};

TEST_F(InstalledDecorationsTest, OnlyInstalledDecorationsOfTheCatalogueFillTheirTypes) {
    // No owned map gives no record, while an empty map gives a full record with nothing installed.
    EXPECT_EQ(DecorData::GetDecorData(std::nullopt), std::nullopt);
    EXPECT_EQ(DecorData::GetDecorData(Owned({}))->ToString(), "Camouflage=-1; Decal=-1; Flag=-1");

    Bytes bytes;
    // Decoration 40 is in the catalogue but not current, so the camouflage entry stays at -1.
    DecorData::Serialize(DecorData::GetDecorData(Owned({{12, true}, {40, false}})), bytes);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 3, 0, 0,  0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0,    0,
                            0, 2, 0, 0, 0, 12, 0, 0, 0,    3,    0xFF, 0xFF, 0xFF, 0xFF}));

    // Both are flags. The map yields 30 first, then 31 replaces it in the same entry.
    EXPECT_EQ(DecorData::GetDecorData(Owned({{30, true}, {31, true}}))->ToString(),
              "Camouflage=-1; Decal=-1; Flag=31")
        << "the later of two installed flags";

    // The capture has to exist before the call whose error it is to hold. Id 7 is missing from the
    // catalogue, and 40 after it must still be taken.
    engine::testing::LogCapture log;
    EXPECT_EQ(DecorData::GetDecorData(Owned({{7, true}, {40, true}}))->ToString(),
              "Camouflage=40; Decal=-1; Flag=-1");
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "DecorData.GetDecorData: decorationInfos don't contain purchasedDecoration 7. "
                             "Skipping it."));
}

TEST_F(InstalledDecorationsTest, TheCrewRecordCarriesTheCrewsInstalledDecorations) {
    CrewUpgrades crew(5);
    crew.SetLevel(3);
    crew.ownedDecorations = Owned({{30, true}});
    const CrewData record(crew);
    EXPECT_EQ(record, CrewData(5, 3, DecorData::GetDecorData(crew.ownedDecorations)));
    Bytes bytes;
    CrewData::Serialize(record, bytes, true);
    // Id 4, level 4 and count 4 make 12 bytes, and three decoration entries of 8 add 24.
    EXPECT_EQ(bytes.size(), 36u);
    EXPECT_EQ(CrewData(CrewUpgrades(5)).decorations, std::nullopt);
}

TEST(DecorDataTest, EntriesReadIntoARecordChangeOnlyTheirTypes) {
    std::optional<DecorData> record = DecorData();
    record->Set(Type::Camouflage, 5);
    record->Set(Type::Flag, 6);
    // One entry: count 1, type 3 (Flag), id 9. Camouflage is not mentioned and must keep its 5.
    const Bytes bytes{0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 9};
    core::ByteReader reader(bytes);
    ASSERT_TRUE(DecorData::Deserialize(record, reader));
    EXPECT_EQ(record->ToString(), "Camouflage=5; Flag=9");
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(DecorDataTest, ACountPastTheBufferReadsNoEntryAndNoByteAfterIt) {
    // The count asks for three entries, 24 bytes, but 20 follow it: two whole entries and half of
    // a third. Even the two whole ones must stay unread.
    const Bytes bytes{0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 3};
    for (std::optional<DecorData> given : {std::optional<DecorData>(), std::optional(DecorData::Create())}) {
        const std::optional<DecorData> before = given;
        core::ByteReader reader(bytes);
        EXPECT_TRUE(DecorData::Deserialize(given, reader));
        EXPECT_EQ(given, before);
        EXPECT_EQ(reader.Position(), 4u);
    }
    // A count whose entries' size wraps 32 bits must not pass the room check.
    const Bytes wrapping{0x20, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 7};
    // 0x20000001 entries of 8 bytes make 0x100000008, whose low 32 bits are 8, exactly the number
    // of bytes that follow the count here.
    std::optional<DecorData> none;
    core::ByteReader reader(wrapping);
    EXPECT_TRUE(DecorData::Deserialize(none, reader));
    EXPECT_FALSE(none);
    EXPECT_EQ(reader.Position(), 4u);
}

TEST(DecorDataTest, TheCrewRecordNeedsItsTwelveBytesBeforeReadingAny) {
    // Eleven bytes, one short of id, level and decoration count. The reader must stay at 0, so not
    // even the complete id is consumed.
    const Bytes shortRecord{0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0};
    std::optional<CrewData> crew;
    core::ByteReader reader(shortRecord);
    EXPECT_TRUE(CrewData::Deserialize(crew, reader, true));
    EXPECT_FALSE(crew);
    EXPECT_EQ(reader.Position(), 0u);

    Bytes bytes;
    CrewData::Serialize(std::nullopt, bytes, true);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}));
    // The buffer still holds the 12 bytes from the call before, so an unchanged size proves that
    // nothing was appended.
    CrewData::Serialize(CrewData(4, 2, std::nullopt), bytes, false);
    EXPECT_EQ(bytes.size(), 12u) << "nothing while crews are off";
}

}  // namespace
