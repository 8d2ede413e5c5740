#pragma once

#include <map>
#include <string>

#include "engine/math/Vector.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"

class BattleConsumable;
class ConsumableInfo;
class VehicleController;
class VehicleControls;

// A vehicle's weapon values (rate of fire, heating and cooling by shell kind) and its consumable and
// super-weapon slots, used by the player's actions or by position in the slot lists. The weapons, items and
// slots themselves are the vehicle's fields; a vehicle kind extends the part where its weapons differ.
class VehicleWeapons {
public:
    explicit VehicleWeapons(VehicleController& vehicle) : vehicle(vehicle) {}
    virtual ~VehicleWeapons() = default;
    VehicleWeapons(const VehicleWeapons&) = delete;
    VehicleWeapons& operator=(const VehicleWeapons&) = delete;

    // Shots per minute; kinds other than Usual, Missile_SACLOS and Flare are refused (std::out_of_range).
    virtual float GetROF(GunShellInfo::ShellType shellType) const;
    // Heat added per shot and removed per second; the base vehicle never heats.
    virtual float GetHeating(GunShellInfo::ShellType shellType) const;
    virtual float GetCooling(GunShellInfo::ShellType shellType) const;
    // A slot per id of the counts (the counts themselves stay in the battle inventory); an id the catalogue
    // lacks is skipped and logged.
    virtual void InitConsumables(const std::map<int, int>& counts);
    BattleConsumable* GetConsumable(int consumableId) const;
    // False without a slot for the id.
    bool UseConsumable(int consumableId);
    // The consumable at that position of the consumable (super-weapon) slot list; false for a position
    // outside the list or a consumable the vehicle has no slot for.
    virtual bool UseConsumableByIndex(int index);
    bool UseSuperWeaponByIndex(int index);
    BattleConsumable* SuperWeaponBC() const;
    // Where a consumable's battle item appears; the vehicle's own position in the base.
    virtual engine::Vector3 GetConsumableInstantiatePosition(const std::string& prefabName,
                                                             const ConsumableInfo& info) const;
    // The consumable and super-weapon actions, tested each frame in this order.
    void UseConsumablesByInput(const VehicleControls& input);

protected:
    VehicleController& vehicle;
};
