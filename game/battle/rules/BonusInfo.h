#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/battle/base/InstantiationData.h"

namespace BonusItem {

// The record of one pick-up that the master's spawn event carries: room custom type 66.
struct BonusInfo {
    static constexpr std::uint8_t TYPE_CODE = 66;
    static constexpr std::size_t SHORT_SIZE = 16;
    static constexpr std::size_t LONG_SIZE = 20;

    std::int32_t amount = 0;
    // Room-service seconds at which the master created the bonus.
    double appearanceTime = 0;
    std::int32_t pointIndex = 0;
    std::int32_t ownerId = 0;

    // 16 bytes, or 20 with a point number above 0.
    static std::vector<std::uint8_t> Serialize(const BonusInfo& info);
    // None for a length other than 16 or 20 bytes.
    static std::optional<BonusInfo> Deserialize(std::span<const std::uint8_t> bytes);

    bool operator==(const BonusInfo&) const = default;
};

}  // namespace BonusItem

// A pick-up's spawn payload: [record (custom type 66)].
class InstantiationDataBonus : public InstantiationDataBase {
public:
    static std::shared_ptr<InstantiationDataBonus> Create(const BonusItem::BonusInfo& bonusInfo);

    engine::rooms::Array GetObjectArray() const override;
    bool Parse(const engine::rooms::Array& rawData) override;
    using InstantiationDataBase::Parse;

    const BonusItem::BonusInfo& BonusInfo() const { return info; }

private:
    BonusItem::BonusInfo info;
};
