/*
 * Checks the exact bytes of a bonus record, the lengths it refuses and its trip through the spawn
 * payload. The byte layout is spelled out by hand, so a change made alike to writer and reader
 * still fails here.
 */
#include "game/battle/rules/BonusInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using BonusItem::BonusInfo;

TEST(BonusInfoTest, WritesAmountAndOwnerBigEndianTheTimeLittleEndianAndAPointOnlyAboveZero) {
    BonusInfo info{300, 1.5, 0, 7};
    // 300 is 1 * 256 + 44, hence 0, 0, 1, 44. The double 1.5 has the bits 0x3FF8000000000000, so
    // its low-byte-first form ends in F8, 3F. The owner 7 comes last here, although the struct
    // declares it after the point.
    const std::vector<std::uint8_t> shortForm{0, 0, 1, 44, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 7};
    EXPECT_EQ(BonusInfo::Serialize(info), shortForm);
    info.pointIndex = 3;
    std::vector<std::uint8_t> longForm = shortForm;
    longForm.insert(longForm.end(), {0, 0, 0, 3});
    EXPECT_EQ(BonusInfo::Serialize(info), longForm);
    EXPECT_EQ(BonusInfo::Deserialize(longForm), info);
    EXPECT_EQ(BonusInfo::Deserialize(shortForm)->pointIndex, 0);
}

TEST(BonusInfoTest, RefusesEveryOtherLength) {
    for (std::size_t size : {0u, 12u, 15u, 17u, 19u, 21u, 64u})
        EXPECT_FALSE(BonusInfo::Deserialize(std::vector<std::uint8_t>(size))) << size;
}

TEST(BonusInfoTest, TheBonusInstantiationRecordCarriesTheRecordAndRefusesAnotherElement) {
    const BonusInfo info{1, 20.25, 4, 0};
    auto record = InstantiationDataBase::Parse<InstantiationDataBonus>(
        InstantiationDataBonus::Create(info)->GetObjectArray());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->BonusInfo(), info);
    // An empty payload and a plain integer fail at different checks in Parse: the first has no
    // element, the second has one that is no custom value.
    EXPECT_FALSE(InstantiationDataBase::Parse<InstantiationDataBonus>({}));
    EXPECT_FALSE(
        InstantiationDataBase::Parse<InstantiationDataBonus>({engine::rooms::Value(std::int32_t{1})}));
}

}  // namespace
