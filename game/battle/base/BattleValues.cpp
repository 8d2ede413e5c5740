/*
 * Converts battle data to and from the loosely typed values that room messages carry. Vectors and
 * quaternions become float lists, and a spawn call becomes a list of eight arguments built on
 * them. Reading is strict: a wrong count, a wrong type or a non-finite float yields none for the
 * whole value, so a caller gets a complete result or nothing. A separate lookup gives the
 * guided-missile lock time.
 */
#include "game/battle/base/BattleValues.h"

#include <array>
#include <cmath>

#include "game/battle/base/TankData.h"
#include "game/data/GameData.h"
#include "game/data/NonConsumableInfo.h"

using engine::rooms::Array;
using engine::rooms::Value;

namespace {

// The size must match N exactly, so for N = 3 a list of two or four floats is refused. The check
// also keeps the indexing below in range.
template <std::size_t N>
std::optional<std::array<float, N>> ReadFloats(const Value& value) {
    const Array* list = value.Get<Array>();
    if (list == nullptr || list->size() != N)
        return std::nullopt;
    std::array<float, N> floats{};
    for (std::size_t i = 0; i < N; ++i) {
        if (!(*list)[i].IsFloat() || !std::isfinite((*list)[i].AsFloat()))
            return std::nullopt;
        floats[i] = (*list)[i].AsFloat();
    }
    return floats;
}

}  // namespace

namespace BattleValues {

Value FromVector3(engine::Vector3 value) {
    return Array{value.x, value.y, value.z};
}

std::optional<engine::Vector3> ToVector3(const Value& value) {
    auto floats = ReadFloats<3>(value);
    if (!floats)
        return std::nullopt;
    return engine::Vector3((*floats)[0], (*floats)[1], (*floats)[2]);
}

Value FromQuaternion(engine::Quaternion value) {
    return Array{value.x, value.y, value.z, value.w};
}

std::optional<engine::Quaternion> ToQuaternion(const Value& value) {
    auto floats = ReadFloats<4>(value);
    if (!floats)
        return std::nullopt;
    return engine::Quaternion((*floats)[0], (*floats)[1], (*floats)[2], (*floats)[3]);
}

}  // namespace BattleValues

// The order here is the message format: Parse reads the same positions 0 to 7, so both must change
// together. Without vehicleData an empty value fills slot 5, which keeps the later slots in place,
// but Parse refuses such a call.
Array VehicleSpawnCall::ToArgs() const {
    return {vehiclePrefabName,
            crewPrefabName,
            BattleValues::FromVector3(spawnPosition),
            BattleValues::FromQuaternion(spawnRotation),
            playerPhotonId,
            vehicleData ? Value::Custom(TankData::TYPE_CODE, *vehicleData) : Value(),
            superWeaponId,
            vehicleId};
}

std::optional<VehicleSpawnCall> VehicleSpawnCall::Parse(const Array& args) {
    if (args.size() != 8 || !args[0].IsString() || !args[1].IsString() || !args[4].IsInt() ||
        !args[6].IsInt() || !args[7].IsInt())
        return std::nullopt;
    auto position = BattleValues::ToVector3(args[2]);
    auto rotation = BattleValues::ToQuaternion(args[3]);
    const engine::rooms::CustomValue* custom = args[5].Get<engine::rooms::CustomValue>();
    const TankData* record =
        custom && custom->code == TankData::TYPE_CODE ? custom->object.Get<TankData>() : nullptr;
    if (!position || !rotation || record == nullptr)
        return std::nullopt;
    VehicleSpawnCall call;
    call.vehiclePrefabName = args[0].AsString();
    call.crewPrefabName = args[1].AsString();
    call.spawnPosition = *position;
    call.spawnRotation = *rotation;
    call.playerPhotonId = args[4].AsInt();
    // The record found above belongs to args, so the call takes its own copy and can outlive the
    // list.
    call.vehicleData = std::make_shared<TankData>(*record);
    call.superWeaponId = args[6].AsInt();
    call.vehicleId = args[7].AsInt();
    return call;
}

float BattleValues::MissileAimingDuration() {
    if (!GameData::IsGame(Game::SkyLancer))
        return MISSILE_AIMING_DURATION;
    const auto& catalogue = GameData::nonConsumableInfos.live();
    if (!catalogue)
        return MISSILE_AIMING_DURATION;
    // With captureTime 2.5 on entry 2 the result is 2.5; without that entry it is 4.
    const auto found = catalogue->find(GUIDED_MISSILE_NON_CONSUMABLE_ID);
    return found != catalogue->end() ? found->second.captureTime : MISSILE_AIMING_DURATION;
}

bool BattleValues::IsFinite(engine::Vector3 value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}
