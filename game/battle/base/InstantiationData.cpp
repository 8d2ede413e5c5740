/*
 * Packs a spawned vehicle's data into an ordered list of values and rebuilds it from such a list.
 * GetObjectArray and Parse of each class are a pair bound by position and value type, so a change
 * to one needs the same change in the other. The bot's list puts its behaviour and kick time
 * between the record and the two ids, so the two layouts are not interchangeable.
 */
#include "game/battle/base/InstantiationData.h"

using engine::rooms::Array;
using engine::rooms::Value;

std::shared_ptr<InstantiationDataPlayer> InstantiationDataPlayer::Create(
    std::shared_ptr<TankData> vehicleData, std::int32_t superWeaponId, std::int32_t vehicleId) {
    auto record = std::make_shared<InstantiationDataPlayer>();
    record->vehicleData_ = std::move(vehicleData);
    record->superWeaponId_ = superWeaponId;
    record->vehicleId_ = vehicleId;
    return record;
}

// A missing record becomes an empty value and still takes its place, so the positions after it do
// not shift; Parse later refuses such a list.
Value InstantiationDataPlayer::RecordValue(const std::shared_ptr<TankData>& data) {
    return data ? Value::Custom(TankData::TYPE_CODE, *data) : Value();
}

// Returns null for an empty value, another type or another custom code. Otherwise it makes a new
// record, so the reader's object is separate from the one inside the list.
std::shared_ptr<TankData> InstantiationDataPlayer::ReadRecord(const Value& value) {
    const engine::rooms::CustomValue* custom = value.Get<engine::rooms::CustomValue>();
    if (custom == nullptr || custom->code != TankData::TYPE_CODE)
        return nullptr;
    const TankData* data = custom->object.Get<TankData>();
    return data ? std::make_shared<TankData>(*data) : nullptr;
}

Array InstantiationDataPlayer::GetObjectArray() const {
    return {RecordValue(vehicleData_), superWeaponId_, vehicleId_};
}

bool InstantiationDataPlayer::Parse(const Array& rawData) {
    // The size is tested first because the other tests index the list. Extra elements are ignored,
    // yet a bot's list still fails here: its third element is a double.
    if (rawData.size() < 3 || !rawData[1].IsInt() || !rawData[2].IsInt())
        return false;
    vehicleData_ = ReadRecord(rawData[0]);
    superWeaponId_ = rawData[1].AsInt();
    vehicleId_ = rawData[2].AsInt();
    // The ids are already overwritten when a missing record makes this false.
    return vehicleData_ != nullptr;
}

InstantiationDataBot* InstantiationDataPlayer::AsBot() {
    // The cast looks at the object's real type, so it also works on a bot held through a player
    // pointer.
    return dynamic_cast<InstantiationDataBot*>(this);
}

std::shared_ptr<InstantiationDataBot> InstantiationDataBot::Create(std::shared_ptr<TankData> vehicleData,
                                                                   BotBehaviours behaviour, double kickTime,
                                                                   std::int32_t superWeaponId,
                                                                   std::int32_t vehicleId) {
    auto record = std::make_shared<InstantiationDataBot>();
    record->vehicleData_ = std::move(vehicleData);
    record->behaviour_ = behaviour;
    record->kickTime_ = kickTime;
    record->superWeaponId_ = superWeaponId;
    record->vehicleId_ = vehicleId;
    return record;
}

Array InstantiationDataBot::GetObjectArray() const {
    return {RecordValue(vehicleData_), static_cast<std::int32_t>(behaviour_), kickTime_, superWeaponId_,
            vehicleId_};
}

bool InstantiationDataBot::Parse(const Array& rawData) {
    if (rawData.size() < 5 || !rawData[1].IsInt() || !rawData[2].IsDouble() || !rawData[3].IsInt() ||
        !rawData[4].IsInt())
        return false;
    const std::int32_t behaviour = rawData[1].AsInt();
    // The range is checked before the cast, and before any field changes. It relies on the
    // behaviours being consecutive from Target (0) to Tutorial (3), so -1 and 4 are refused; a new
    // last behaviour must move the upper bound.
    if (behaviour < static_cast<std::int32_t>(BotBehaviours::Target) ||
        behaviour > static_cast<std::int32_t>(BotBehaviours::Tutorial))
        return false;
    vehicleData_ = ReadRecord(rawData[0]);
    behaviour_ = static_cast<BotBehaviours>(behaviour);
    kickTime_ = rawData[2].AsDouble();
    superWeaponId_ = rawData[3].AsInt();
    vehicleId_ = rawData[4].AsInt();
    return vehicleData_ != nullptr;
}
