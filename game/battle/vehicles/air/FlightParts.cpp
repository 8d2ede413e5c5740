/*
 * Gives a flying vehicle its gun heating, its damage intake and its spawn sequence, each as a part
 * that works on the FlightController it was built with. The spawn routine lets the base's routine
 * run first and then narrows step by step, from work done on every copy to work for the local
 * human player only.
 */
#include "game/battle/vehicles/air/FlightParts.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/air/FlightController.h"
#include "game/core/text/Conversions.h"
#include "game/data/GameDataOptions.h"

FlightWeapons::FlightWeapons(FlightController& flight) : VehicleWeapons(flight), flight(flight) {}

float FlightWeapons::GetHeating(GunShellInfo::ShellType shellType) const {
    return shellType == GunShellInfo::ShellType::Usual ? flight.gunHeatPerShot : 0.0F;
}

float FlightWeapons::GetCooling(GunShellInfo::ShellType shellType) const {
    return shellType == GunShellInfo::ShellType::Usual ? flight.coolingSpeed : 0.0F;
}

FlightDamage::FlightDamage(FlightController& flight) : VehicleDamage(flight) {}

int FlightDamage::CalcDamage(int attack, bool /*critHit*/) {
    // A vehicle that has no data yet is treated like an experienced one, with ratio 1.
    const float taken = vehicle.data && vehicle.data->newbie ? GameDataOptions::takenDamageRatio : 1.0F;
    const float damage = static_cast<float>(attack) * taken * GameDataOptions::normDamageRatio;
    // Rounding up keeps a small positive result from vanishing: 0.2 costs 1 point and 10.2 costs
    // 11.
    return core::TruncateToInt32(std::ceil(static_cast<double>(damage)));
}

FlightSpawn::FlightSpawn(FlightController& flight) : VehicleSpawn(flight), flight(flight) {}

engine::Routine FlightSpawn::Routine() {
    co_yield VehicleSpawn::Routine();
    // The vehicle may have been destroyed while the base's routine was being waited for.
    if (flight.IsDestroyed() || flight.gameObject() == nullptr)
        co_return;
    flight.Subscribe(true);
    if (!flight.IsMine() || flight.IsBot())
        co_return;
    flight.SubscribeQuality(true);
    flight.CalcParameters();
    if (engine::Rigidbody* body = flight.CachedRigidbody())
        body->SetMaxAngularVelocity(FlightController::MAX_ANGULAR_VELOCITY);
    flight.StartCoroutine(flight.CheckOutOfMap());
}
