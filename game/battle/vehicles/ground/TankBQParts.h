#pragma once

#include <string>

#include "engine/math/Vector.h"
#include "game/battle/vehicles/VehicleDamage.h"
#include "game/battle/vehicles/VehicleEffects.h"
#include "game/battle/vehicles/VehicleWeapons.h"

class ConsumableInfo;
class EventInfo_U;
class TankControllerBQ;

// The animal's consumables: a speed boost only while moving, ray-aimed ones bound to the aiming arc rather
// than used, and landmines laid beside another one rather than on it.
class TankWeaponsBQ : public VehicleWeapons {
public:
    explicit TankWeaponsBQ(TankControllerBQ& tank);

    bool UseConsumableByIndex(int index) override;
    // The base's use, without the title's conditions.
    bool UseConsumableByIndexUnchecked(int index) { return VehicleWeapons::UseConsumableByIndex(index); }
    engine::Vector3 GetConsumableInstantiatePosition(const std::string& prefabName,
                                                     const ConsumableInfo& info) const override;
    // Any collider of the layer "Trap", triggers included, within the radius of the point.
    static bool HasOtherLandmine(engine::Vector3 position, float radius);

private:
    TankControllerBQ& tank;
};

// A hit on the immortal animal still bursts but does no damage.
class TankDamageBQ : public VehicleDamage {
public:
    explicit TankDamageBQ(TankControllerBQ& tank);
    void OnShellHit(EventInfo_U& info) override;

private:
    TankControllerBQ& tank;
};

// Tells the title's effect controller of every effect started or ended on the animal.
class TankEffectsBQ : public VehicleEffects {
public:
    explicit TankEffectsBQ(TankControllerBQ& tank);
    void EffectItself(const VehicleEffect& effect, bool inverted) override;

private:
    TankControllerBQ& tank;
};
