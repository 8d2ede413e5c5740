/*
 * Converts vectors, quaternions and spawn calls to and from the room's value types; as written,
 * each conversion to a room type returns an empty one and each conversion back returns nullopt.
 */
#include "game/battle/BattleValues.h"

namespace BattleValues {

engine::rooms::Value FromVector3(engine::Vector3) {
    return {};
}
std::optional<engine::Vector3> ToVector3(const engine::rooms::Value&) {
    return std::nullopt;
}
engine::rooms::Value FromQuaternion(engine::Quaternion) {
    return {};
}
std::optional<engine::Quaternion> ToQuaternion(const engine::rooms::Value&) {
    return std::nullopt;
}

}  // namespace BattleValues

engine::rooms::Array VehicleSpawnCall::ToArgs() const {
    return {};
}
std::optional<VehicleSpawnCall> VehicleSpawnCall::Parse(const engine::rooms::Array&) {
    return std::nullopt;
}
