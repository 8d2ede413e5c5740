#pragma once

#include <cstdint>
#include <optional>

#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"

namespace engine {
class Collider;
struct RaycastHit;
}  // namespace engine

class EventInfo_U;

// The damage side of a vehicle: its aim bounds and crit zone, whether a point on it can be hit, what a hit
// does, and how the owner of a hit vehicle applies the damage and tells the room. A vehicle kind extends it
// where its damage differs.
class VehicleDamage {
public:
    // A TankTakesDamage payload as the vehicles read it: a shell hit's items, its shot id -1 when it carries
    // none.
    using TakenDamage = ShellHitDispatcher::ShellHit;
    // The spread of a hit's damage around its attack.
    static constexpr float RANDOM_DAMAGE_RATIO_LOWER_BOUND = 0.9f;
    static constexpr float RANDOM_DAMAGE_RATIO_UPPER_BOUND = 1.1f;

    explicit VehicleDamage(VehicleController& vehicle) : vehicle(vehicle) {}
    virtual ~VehicleDamage() = default;
    VehicleDamage(const VehicleDamage&) = delete;
    VehicleDamage& operator=(const VehicleDamage&) = delete;

    // The reading of a TankTakesDamage from `senderId` (Dispatcher::Sender): none, with a warning, unless it
    // has six or seven items of their types and comes from this client or from the client that runs the
    // attacker (the attacker itself, or the master for a bot); only this client may heal.
    static std::optional<TakenDamage> ReadTakenDamage(const EventInfo_U& payload, int senderId);
    // The nearest vehicle on the hit's transform or its parents.
    static bool TryGetHitTarget(const engine::RaycastHit& hit, VehicleController*& vehicle);

    // Fills the vehicle's boundColliders and critZonePlace from the body's and the turret's live colliders.
    virtual void CollectBoundColliders();
    BoundsVertZone DetermineColliderPlace(const engine::Collider& collider) const;
    // Whether the point an aim cast hit can be reached from the shot point; fills the aim point.
    virtual bool CheckHitPoint(const engine::RaycastHit& hit, VehicleController::AimPointInfo& aimPoint);
    // The damage one hit of `attack` does to this vehicle, on this client's copy of it.
    virtual int CalcDamage(int attack, bool critHit);
    // The owner's side of a batched hit: a local TankTakesDamage in the victim's world frame.
    virtual void OnShellHit(EventInfo_U& info);
    // Whether that TankTakesDamage ends with the salvo's shot id (a ship's does); then a usual shell's
    // TankDamageApplied carries it too.
    virtual bool ShotIdInTakenDamage() const { return false; }
    // Runs ahead of every other handler of TankTakesDamage: it writes the damage after the taken-damage
    // ratio back into the payload for them.
    void OnVehicleTakesDamage(EventInfo_U& info);
    // A shell's critical hit on a bot turns its brain on the shooter. The brain drives the bot only on the
    // client that runs it, the master's; another shooter's client passes the hit on to that client.
    void TakeCritHit(VehicleController& attacker);
    // Makes the vehicle's view answer the critical hits passed on to it.
    void RegisterCritHitCall();

protected:
    // The damage a TankTakesDamage does after the taken-damage ratio.
    virtual std::int32_t DamageAfterRatio(const TakenDamage& taken) const;
    // Whether hit points run out into TankKilled; the helicopters of their titles end through their crash.
    virtual bool KilledAtNoArmor() const;

    VehicleController& vehicle;

private:
    void TellBrainOfCritHit(VehicleController& attacker);
};
