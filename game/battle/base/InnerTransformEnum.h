#pragma once

#include <cstdint>

// Kinds of the named transforms a vehicle or drone template registers. The 1100 range is the ships',
// the 1300 range the ground vehicles'.
enum class InnerTransformEnum : int32_t {
    None = -1,
    LookPoint = 0,
    ForCam = 1,
    CameraEndPoint = 2,
    ShotPoint = 3,
    CannonEnd = 4,
    ShotEffectPoint = 5,
    Review = 6,
    CrewPoint = 20,
    WeaponTurret = 1100,
    WeaponCannon = 1101,
    ShipCannonEnd = 1102,
    RocketTurret = 1103,
    RocketCannon = 1104,
    ShipRocketCannonEnd = 1105,
    WaterEffectSplash = 1110,
    WaterEffectTrail = 1111,
    DustEffectLeft = 1300,
    DustEffectRight = 1301,
    TurretWithMesh = 1302,
    TurretAddition = 1303,
};
