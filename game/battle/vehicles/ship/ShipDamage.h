#pragma once

#include <cstdint>

#include "game/battle/vehicles/VehicleDamage.h"

// The ship's damage: its aim bounds are the hull parts under "Cols", its TankTakesDamage carries the
// salvo's shot id, and the battle tutorial's lessons of firing on a target and of the super weapon spare
// every ship.
class ShipDamage : public VehicleDamage {
public:
    using VehicleDamage::VehicleDamage;

    // Every live collider under "Cols", once each.
    void CollectBoundColliders() override;
    bool ShotIdInTakenDamage() const override { return true; }
    // None during the two sparing lessons.
    int CalcDamage(int attack, bool critHit) override;
    // The two training lessons in which no ship takes damage.
    static bool InSparingLesson();

protected:
    // Battle items do not ask the victim's damage rule, so the lessons that spare the ships spare them here.
    std::int32_t DamageAfterRatio(const TakenDamage& taken) const override;
    // A ship sinks in every title.
    bool KilledAtNoArmor() const override { return true; }
};
