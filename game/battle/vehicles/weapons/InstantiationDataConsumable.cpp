/*
 * Turns spawn records into flat value arrays and back, where an element's meaning is given by its
 * index alone. Create fills a record and stamps it with the room's time, GetObjectArray writes it
 * out, and Parse reads it on the receiving side, checking the type of each element it takes. Older
 * elements come first and the tail may be missing, so each Parse decides which lengths it accepts
 * and what the absent fields become. A writer and its reader must therefore change together.
 */
#include "game/battle/vehicles/weapons/InstantiationDataConsumable.h"

#include "engine/rooms/RoomClient.h"
#include "game/battle/base/BattleValues.h"
#include "game/core/bus/Dispatcher.h"

using engine::rooms::Array;
using engine::rooms::Value;

namespace {

// Checks bounds before type and writes out only on success, so a missing or mistyped element
// leaves the field as it was.
bool ReadInt(const Array& data, std::size_t index, std::int32_t& out) {
    if (index >= data.size() || !data[index].IsInt())
        return false;
    out = data[index].AsInt();
    return true;
}

// The value must be a double: a time sent as an integer is refused, not converted.
bool ReadTime(const Array& data, std::size_t index, double& out) {
    if (index >= data.size() || !data[index].IsDouble())
        return false;
    out = data[index].AsDouble();
    return true;
}

}  // namespace

// A client that exists but is not connected also gives 0, so such a stamp does not tell the real
// time.
double InstantiationDataConsumable::RoomTimeNow() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    return client && client->IsConnected() ? client->ServiceTime() : 0.0;
}

std::shared_ptr<InstantiationDataConsumable> InstantiationDataConsumable::Create(std::int32_t ownerId,
                                                                                 std::int32_t consumableId,
                                                                                 std::int32_t teamId) {
    auto record = std::make_shared<InstantiationDataConsumable>();
    record->OwnerId = ownerId;
    record->ConsumableId = consumableId;
    record->TeamId = teamId;
    record->InitTime = RoomTimeNow();
    return record;
}

Array InstantiationDataConsumable::GetObjectArray() const {
    return {Value(OwnerId), Value(ConsumableId), Value(TeamId), Value(InitTime)};
}

// Two elements give owner and consumable, three add the team, four add the time; elements past the
// fourth are ignored. Fields are filled as they are read, so after false the record may be partly
// changed and should not be used.
bool InstantiationDataConsumable::Parse(const Array& rawData) {
    if (!ReadInt(rawData, 0, OwnerId) || !ReadInt(rawData, 1, ConsumableId))
        return false;
    // Reset first, so that a record parsed a second time from a shorter array does not keep its
    // earlier team and time.
    TeamId = -1;
    InitTime = -1;
    if (rawData.size() < 3)
        return true;
    if (!ReadInt(rawData, 2, TeamId))
        return false;
    return rawData.size() < 4 || ReadTime(rawData, 3, InitTime);
}

InstantiationDataSuperWeapon* InstantiationDataConsumable::AsSuperWeapon() {
    return dynamic_cast<InstantiationDataSuperWeapon*>(this);
}

// The super weapon record derives from this class, so it passes this cast too; ask AsSuperWeapon
// first where the two must be told apart.
InstantiationDataConsumableWeapon* InstantiationDataConsumable::AsConsumableWeapon() {
    return dynamic_cast<InstantiationDataConsumableWeapon*>(this);
}

namespace {

// Both weapon records start the same way, stamped with the room's time.
template <class Record>
std::shared_ptr<Record> NewWeaponRecord(std::int32_t ownerId, std::int32_t consumableId,
                                        std::int32_t targetId, engine::Vector3 aimPointLocalToTarget,
                                        std::int32_t teamId) {
    // The concrete class matters even though the fields are the same, because the casts above and
    // the choice of Parse depend on it.
    auto record = std::make_shared<Record>();
    record->OwnerId = ownerId;
    record->ConsumableId = consumableId;
    record->TargetId = targetId;
    record->AimPointLocalToTarget = aimPointLocalToTarget;
    record->TeamId = teamId;
    record->InitTime = InstantiationDataConsumable::RoomTimeNow();
    return record;
}

}  // namespace

std::shared_ptr<InstantiationDataConsumableWeapon> InstantiationDataConsumableWeapon::Create(
    std::int32_t ownerId, std::int32_t consumableId, std::int32_t targetId,
    engine::Vector3 aimPointLocalToTarget, std::int32_t teamId) {
    return NewWeaponRecord<InstantiationDataConsumableWeapon>(ownerId, consumableId, targetId,
                                                              aimPointLocalToTarget, teamId);
}

// The target and aim point sit before the team here, so the team is at index 4, not at 2 as in the
// plain record.
Array InstantiationDataConsumableWeapon::GetObjectArray() const {
    return {Value(OwnerId),  Value(ConsumableId),
            Value(TargetId), BattleValues::FromVector3(AimPointLocalToTarget),
            Value(TeamId),   Value(InitTime)};
}

// Expects the caller to have read indexes 0 and 1. Four elements leave team and time at -1, five
// set the team, six set both.
bool InstantiationDataConsumableWeapon::ParseWeaponTail(const Array& rawData) {
    // The size is tested before the element is touched, and a short array and an undecodable aim
    // point both end as an empty optional.
    auto aim = rawData.size() > 3 ? BattleValues::ToVector3(rawData[3]) : std::nullopt;
    if (!ReadInt(rawData, 2, TargetId) || !aim)
        return false;
    AimPointLocalToTarget = *aim;
    // This also replaces the zeros a super weapon record starts with: with four elements its team
    // is -1, with two it stays 0.
    TeamId = -1;
    InitTime = -1;
    if (rawData.size() < 5)
        return true;
    if (!ReadInt(rawData, 4, TeamId))
        return false;
    return rawData.size() < 6 || ReadTime(rawData, 5, InitTime);
}

bool InstantiationDataConsumableWeapon::Parse(const Array& rawData) {
    if (rawData.size() < 4)
        return false;
    return ReadInt(rawData, 0, OwnerId) && ReadInt(rawData, 1, ConsumableId) && ParseWeaponTail(rawData);
}

std::shared_ptr<InstantiationDataSuperWeapon> InstantiationDataSuperWeapon::Create(
    std::int32_t ownerId, std::int32_t consumableId, std::int32_t targetId,
    engine::Vector3 aimPointLocalToTarget, std::int32_t teamId) {
    return NewWeaponRecord<InstantiationDataSuperWeapon>(ownerId, consumableId, targetId,
                                                         aimPointLocalToTarget, teamId);
}

bool InstantiationDataSuperWeapon::Parse(const Array& rawData) {
    if (!ReadInt(rawData, 0, OwnerId) || !ReadInt(rawData, 1, ConsumableId))
        return false;
    // The two-element form returns before the tail is read, so a fresh record keeps its
    // constructor's zeros.
    if (rawData.size() < 3)
        return true;
    // A target without its aim point is another layout.
    return rawData.size() >= 4 && ParseWeaponTail(rawData);
}
