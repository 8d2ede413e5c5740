#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "game/battle/vehicles/aiming/AimingController.h"

class PrimaryRayController;
class RocketRayController;

// The animal title's aiming: the base search while the player aims the primary weapon, and while an aimed
// consumable's arc is out, the enemy near the arc's end. The local player's vehicle owns the two aiming
// rays under its turret addition: the primary weapon's straight ray and the consumable's arc.
class AimingControllerBQ : public AimingController {
public:
    AimingControllerBQ(VehicleController& owner, Setup setup);

    void Aiming() override;
    void StandartAiming();
    void RocketAiming();
    void CollectAimedVehicles() override;
    // Whether the vehicle stands within the owner's sticking radius of the arc's end; its position goes to
    // centerWorldPos.
    virtual bool BoundsInRay(const VehicleController& vehicle, engine::Vector3& centerWorldPos) const;
    void SetVisiblePrimaryRay(bool visibility);
    // The primary ray shows exactly while the arc is put away.
    void SwitchVisiblePrimaryRay();

    PrimaryRayController* GetPrimaryRayController() const { return primaryRayController.get(); }
    RocketRayController* GetRocketRayController() const { return rocketRayController.get(); }
    bool HasPrimaryRayController() const { return hasPrimaryRayController; }
    bool HasRocketRayController() const { return hasRocketRayController; }

    // The masks the owner computed last: this controller lives on through the owner's mask resets.
    void SetMasks(int hit, int enemies);

private:
    bool InRocketMode() const;

    engine::Ref<PrimaryRayController> primaryRayController;
    engine::Ref<RocketRayController> rocketRayController;
    bool hasRocketRayController = false;
    bool hasPrimaryRayController = false;
};
