/*
 * Pins down the byte layout of a held place, its round trip and the refusal of other lengths.
 */
#include "game/battle/base/PlayerDisconnectInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Disconnect::PlayerDisconnectInfo;

TEST(PlayerDisconnectInfoTest, AHeldPlaceIsTwelveBigEndianBytesAndReadsBack) {
    const PlayerDisconnectInfo place(1, 2.0f, 1);
    const std::vector<std::uint8_t> bytes = PlayerDisconnectInfo::Serialize(place);
    // As an IEEE 754 float, 2.0 is 0x40000000, hence the lone 0x40 opening the second group of
    // four.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 0, 1, 0x40, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(PlayerDisconnectInfo::Deserialize(bytes), place);

    const PlayerDisconnectInfo negative(-5, -1.5f, -1);
    EXPECT_EQ(PlayerDisconnectInfo::Deserialize(PlayerDisconnectInfo::Serialize(negative)), negative);
}

TEST(PlayerDisconnectInfoTest, BytesOfAnotherLengthAreNoHeldPlace) {
    const std::vector<std::uint8_t> whole = PlayerDisconnectInfo::Serialize({7, 3.0f, 0});
    // 11 and 13 sit on either side of the right length, and 24 is exactly two records.
    for (std::size_t size : {0u, 4u, 11u, 13u, 24u}) {
        std::vector<std::uint8_t> bytes(whole);
        bytes.resize(size);
        EXPECT_FALSE(PlayerDisconnectInfo::Deserialize(bytes)) << size;
    }
}

}  // namespace
