// Battle records from peers that must be refused, or read without passing the end of their bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "game/battle/base/TankData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::LogType;
using engine::testing::LogCapture;

// Overwrites four bytes in place, high byte first as the record stores its integers, so the record
// keeps its length: 1000 becomes 0, 0, 3, 232.
void PutInt(Bytes& bytes, std::size_t offset, std::int32_t value) {
    for (int k = 0; k < 4; ++k)
        bytes[offset + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (24 - 8 * k));
}

// Offsets of the counts in a record with four empty strings.
constexpr std::size_t nameCount = 8, countryCount = 12, socialCount = 64, clanCount = 92, decorCount = 96;

// Offset 108 is the crew block's decoration count: the block starts at 100 when the vehicle has no
// decorations, and two four-byte integers precede the count.
TEST(TankDataInvalidInputTest, NegativeStringOrDecorationCountsRejectTheRecord) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t count;
        bool crews;
    };
    const std::vector<Case> cases{
        {"name", nameCount, -1, false},
        {"country", countryCount, -2, false},
        {"social id", socialCount, INT32_MIN, false},
        {"clan", clanCount, -100, false},
        {"decorations", decorCount, -1, false},
        {"decorations of a record with crews", decorCount, INT32_MIN, true},
        {"crew decorations", 108, -3, true},
    };
    TankData crewRecord;
    crewRecord.crewData = CrewData{2, 2, {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = TankData::Serialize(crewRecord, c.crews);
        // The untouched record must read first, so that the refusal below can come only from the
        // changed count.
        ASSERT_TRUE(TankData::Deserialize(bytes, c.crews));
        PutInt(bytes, c.offset, c.count);
        EXPECT_EQ(TankData::Deserialize(bytes, c.crews), std::nullopt);
    }
}

// The record is 108 bytes, and each prefix of 0 to 107 must fail. A cut inside "Nick" or "Clan"
// makes that string read as empty, but leaves at most three bytes, too few for the count that
// follows. A longer string would break this: its leftover bytes could be taken for that count.
TEST(TankDataInvalidInputTest, EveryCutBeforeTheDecorationCountEndsRejectsTheRecord) {
    TankData data;
    data.playerName = "Nick";
    data.clanName = "Clan";
    const Bytes bytes = TankData::Serialize(data, false);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        LogCapture log;
        EXPECT_EQ(TankData::Deserialize(std::span(bytes).first(size), false), std::nullopt) << size;
    }
}

// A bad decoration block costs only the decorations, not the record. Two pairs take 16 bytes: a
// count of 3 needs 24, and cutting one byte leaves 15 for the two. INT32_MAX pairs of eight bytes
// would overflow a 32-bit size.
TEST(TankDataInvalidInputTest, DecorationsThatDoNotFitAreNotRead) {
    TankData data;
    DecorData decor;
    decor.Set(DecorationsData::DecorationsType::Flag, 5);
    decor.Set(DecorationsData::DecorationsType::Decal, 6);
    data.SetDecorData(decor);
    Bytes bytes = TankData::Serialize(data, false);
    struct Case {
        const char* what;
        std::int32_t count;
        std::size_t cut;
    };
    const std::vector<Case> cases{
        {"count larger than the pairs", 3, 0},
        {"huge count", INT32_MAX, 0},
        {"pairs cut short", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes changed(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(c.cut));
        PutInt(changed, decorCount, c.count);
        std::optional<TankData> read = TankData::Deserialize(changed, false);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->decorData, std::nullopt);
    }
}

// The level lies before the broken name and the country right after it, so both sides of the
// damage are checked.
TEST(TankDataInvalidInputTest, AStringRunningPastTheEndIsLoggedReadEmptyAndReadingGoesOn) {
    TankData data;
    data.country = "de";
    data.playerLevel = 4;
    Bytes broken = TankData::Serialize(data, false);
    // The (empty) name claims more bytes than there are: its count is skipped and the country read next.
    PutInt(broken, nameCount, 1000);

    LogCapture log;
    std::optional<TankData> read = TankData::Deserialize(broken, false);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->playerName, "");
    EXPECT_EQ(read->country, "de");
    EXPECT_EQ(read->playerLevel, 4);
    EXPECT_TRUE(log.Contains(LogType::Error, "Exception: ")) << log.Text();
}

}  // namespace
