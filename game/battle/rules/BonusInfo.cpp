/*
 * Turns a pick-up's record into bytes and back, and wraps it as the single element of a spawn
 * payload. Serialize and Deserialize must keep the same field order and widths, since nothing in
 * the bytes names a field; only the length tells whether a point number follows the owner.
 */
#include "game/battle/rules/BonusInfo.h"

#include <bit>
#include <cstring>

#include "game/core/bus/ByteStream.h"

namespace BonusItem {

std::vector<std::uint8_t> BonusInfo::Serialize(const BonusInfo& info) {
    // Amount, time and owner take 4 + 8 + 4 = 16 bytes, and a point number adds 4 to make 20. A
    // point of 0 or below is left out and reads back as 0.
    std::vector<std::uint8_t> bytes(info.pointIndex > 0 ? LONG_SIZE : SHORT_SIZE);
    core::ByteWriter w(bytes);
    w.WriteInt32BE(info.amount);
    // The time goes in the device's order, which every client of the title has as little-endian.
    w.WriteInt64LE(std::bit_cast<std::int64_t>(info.appearanceTime));
    w.WriteInt32BE(info.ownerId);
    if (info.pointIndex > 0)
        w.WriteInt32BE(info.pointIndex);
    return bytes;
}

std::optional<BonusInfo> BonusInfo::Deserialize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != SHORT_SIZE && bytes.size() != LONG_SIZE)
        return std::nullopt;
    core::ByteReader r(bytes);
    auto amount = r.ReadInt32BE();
    auto time = r.ReadInt64LE();
    auto ownerId = r.ReadInt32BE();
    if (!amount || !time || !ownerId)
        return std::nullopt;
    BonusInfo info;
    info.amount = *amount;
    info.appearanceTime = std::bit_cast<double>(*time);
    info.ownerId = *ownerId;
    // The point was written last, so the first three reads are the same for both lengths.
    if (bytes.size() == LONG_SIZE) {
        auto point = r.ReadInt32BE();
        if (!point)
            return std::nullopt;
        info.pointIndex = *point;
    }
    return info;
}

}  // namespace BonusItem

std::shared_ptr<InstantiationDataBonus> InstantiationDataBonus::Create(
    const BonusItem::BonusInfo& bonusInfo) {
    auto record = std::make_shared<InstantiationDataBonus>();
    record->info = bonusInfo;
    return record;
}

engine::rooms::Array InstantiationDataBonus::GetObjectArray() const {
    return {engine::rooms::Value::Custom(BonusItem::BonusInfo::TYPE_CODE, info)};
}

bool InstantiationDataBonus::Parse(const engine::rooms::Array& rawData) {
    const engine::rooms::CustomValue* custom =
        rawData.empty() ? nullptr : rawData[0].Get<engine::rooms::CustomValue>();
    const BonusItem::BonusInfo* record = custom && custom->code == BonusItem::BonusInfo::TYPE_CODE
                                             ? custom->object.Get<BonusItem::BonusInfo>()
                                             : nullptr;
    // A null record stands for an empty array, a first element of another kind or a different type
    // code. In each case info keeps what it held before.
    if (record == nullptr)
        return false;
    info = *record;
    return true;
}
