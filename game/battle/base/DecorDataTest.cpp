#include "game/battle/base/DecorData.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/battle/base/CrewData.h"
#include "game/core/bus/ByteStream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Type = DecorationsData::DecorationsType;

TEST(DecorDataTest, AFreshRecordHasEveryTypeUninstalledInTypeOrder) {
    DecorData record = DecorData::Create();
    record.Set(Type::Decal, 12);
    EXPECT_EQ(record.ToString(), "Camouflage=-1; Decal=12; Flag=-1");
    Bytes bytes;
    DecorData::Serialize(record, bytes);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 3,                                  // count
                            0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF,           // Camouflage, none
                            0, 0, 0, 2, 0, 0, 0, 12,                      // Decal 12
                            0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF}));        // Flag, none
    EXPECT_EQ(DecorData().ToString(), "");
}

TEST(DecorDataTest, EntriesReadIntoARecordChangeOnlyTheirTypes) {
    std::optional<DecorData> record = DecorData();
    record->Set(Type::Camouflage, 5);
    record->Set(Type::Flag, 6);
    const Bytes bytes{0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 9};
    core::ByteReader reader(bytes);
    ASSERT_TRUE(DecorData::Deserialize(record, reader));
    EXPECT_EQ(record->ToString(), "Camouflage=5; Flag=9");
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(DecorDataTest, ACountPastTheBufferReadsNoEntryAndNoByteAfterIt) {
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
    std::optional<DecorData> none;
    core::ByteReader reader(wrapping);
    EXPECT_TRUE(DecorData::Deserialize(none, reader));
    EXPECT_FALSE(none);
    EXPECT_EQ(reader.Position(), 4u);
}

TEST(DecorDataTest, TheCrewRecordNeedsItsTwelveBytesBeforeReadingAny) {
    const Bytes shortRecord{0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0};
    std::optional<CrewData> crew;
    core::ByteReader reader(shortRecord);
    EXPECT_TRUE(CrewData::Deserialize(crew, reader, true));
    EXPECT_FALSE(crew);
    EXPECT_EQ(reader.Position(), 0u);

    Bytes bytes;
    CrewData::Serialize(std::nullopt, bytes, true);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}));
    CrewData::Serialize(CrewData(4, 2, std::nullopt), bytes, false);
    EXPECT_EQ(bytes.size(), 12u) << "nothing while crews are off";
}

}  // namespace
