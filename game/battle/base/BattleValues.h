#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/rooms/Value.h"
#include "game/battle/base/fwd.h"

// Positions and rotations in room messages: a list of three (x, y, z) or four (x, y, z, w) floats.
namespace BattleValues {

// Whether every coordinate of a position a peer sent is a number.
bool IsFinite(engine::Vector3 value);
engine::rooms::Value FromVector3(engine::Vector3 value);
// None unless the value is a list of exactly three finite floats.
std::optional<engine::Vector3> ToVector3(const engine::rooms::Value& value);
engine::rooms::Value FromQuaternion(engine::Quaternion value);
// None unless the value is a list of exactly four finite floats.
std::optional<engine::Quaternion> ToQuaternion(const engine::rooms::Value& value);

// Seconds a player's guided-missile lock takes: the WWII-aircraft title's guided missile (non-consumable 2)
// names its own capture time, every other title takes four seconds.
constexpr float MISSILE_AIMING_DURATION = 4.0F;
constexpr int32_t GUIDED_MISSILE_NON_CONSUMABLE_ID = 2;
float MissileAimingDuration();

}  // namespace BattleValues

// The arguments of the remote call "VehicleSpawn" that the owner of a vehicle sends on the battle
// controller's view to every member, buffered in the room.
struct VehicleSpawnCall {
    static constexpr const char* METHOD = "VehicleSpawn";

    std::string vehiclePrefabName;
    std::string crewPrefabName;
    engine::Vector3 spawnPosition;
    engine::Quaternion spawnRotation;
    // The view id the sender allocated for its vehicle.
    std::int32_t playerPhotonId = 0;
    std::shared_ptr<TankData> vehicleData;
    // 0 or less: none.
    std::int32_t superWeaponId = 0;
    std::int32_t vehicleId = 0;

    engine::rooms::Array ToArgs() const;
    // None when an argument is missing or of another type.
    static std::optional<VehicleSpawnCall> Parse(const engine::rooms::Array& args);
};
