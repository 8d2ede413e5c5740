#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "game/battle/vehicles/weapons/BattleItem.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/bus/fwd.h"
#include "game/core/time/Range.h"

class PrefabsCollectionData;
class ShipController;
class SoundsCollectionData;
enum class SoundsCollectionEnum : int32_t;

// An item that flies at a vehicle: the guided missiles on SuperWeapon, the torpedo on ConsumableWeapon.
// Every client launches and flies its own copy from the same spawn record; only the owner's client sends
// the damage and removes the item from the room, at the victim's acknowledgement of the damage or
// DESTROY_DURATION after the explosion.
template <class ItemBase>
class GuidedItem : public ItemBase {
public:
    static constexpr float DESTROY_DURATION = 10;
    static constexpr int DAMAGE_APPLIED_PRIORITY = 3;

    // Template-set: the straight launch run.
    float accelerationDistance = 2.5F;

    void Awake() override;
    void OnDestroy() override;

    // The aim point in the world, kept once the target is gone.
    virtual engine::Vector3 TargetPosition();
    virtual void SetTargetPosition();
    // One flight step.
    virtual void Move() = 0;
    void SendDamage(VehicleController& victim);
    // True without an owner; with `destroy` the item is then removed at once.
    bool IsInvalidOwner(bool destroy);
    // Once: hides the visuals, shows the blast and, on the owner's client, schedules the removal.
    void Explode();
    void OnTankDamageApplied(EventInfo_U& info);
    void DelayedNetworkDestroying();

    bool IsExploded() const { return isExploded; }
    float FlightDistance() const { return flightDistance; }
    float FlightProgress() const { return flightProgress; }
    VehicleController* Victim() const { return victim.get(); }
    engine::Vector3 InitialPosition() const { return initialPosition; }

protected:
    virtual GunShellInfo::ShellType ShellType() const = 0;
    // Puts the item at its launch point and keeps it in initialPosition.
    virtual void SetPosition() = 0;
    // Explode's effects and sound.
    virtual void PlayExplosion() = 0;
    // Whether an acknowledgement of this shell type and owner ends this item.
    virtual bool TakesDamageAcknowledgement() const { return isExploded; }
    // The turn rate (degrees/s) and speed (m/s) at the current flightProgress.
    virtual float TurnRate() const = 0;
    virtual float Speed() const = 0;

    // The base's reading of the spawn record; false when the item is not set up.
    bool BeginLaunch(double timestamp);
    // Subscribes the acknowledgement, places the item and takes its aim, then the owner's id and hit mask;
    // false when the owner is gone (the item is then removed).
    bool ArmLaunch();
    // MyTankShots when the owner is the player's own vehicle.
    void AnnounceShot();
    // A frame's start: whether the item flies this frame. Without its owner nobody is left to send the
    // removal, so every client ends its own copy.
    bool FliesThisFrame();
    // Turns toward the aim point (snapping to it after a launch closer than `minDistanceToTarget` while the
    // target lives) and moves on; `headingOnly` keeps the turn about the vertical axis.
    void Steer(float minDistanceToTarget, bool headingOnly);
    // Attaches to `point` at the local pose with unit scale, detaches keeping the world pose and keeps the
    // launch point.
    void PlaceAt(engine::Transform* point, engine::Vector3 localPosition, engine::Quaternion localRotation);

    engine::Transform* cachedTransform = nullptr;
    bool launched = false;
    bool isExploded = false;
    int ownerId = -1;
    int hitMask = 0;
    float flightDistance = 0;
    float flightProgress = 0;
    engine::Vector3 lastTargetPosition;
    engine::Vector3 initialPosition;
    engine::Vector3 initialTargetPosition;
    engine::Ref<engine::Transform> shotPoint;
    engine::Ref<VehicleController> victim;
    // What the owner's client sent, for its log line.
    engine::Ref<VehicleController> damaged;
    std::int32_t damageSent = 0;

private:
    bool subscribed = false;
};

// A guided item of the ship title: launched by a ship, with its speed and range from the consumable's
// record and its effects and sounds from the content's collections.
template <class ItemBase>
class ShipGuidedItem : public GuidedItem<ItemBase> {
public:
    // The range without the consumable's record.
    static constexpr float DEFAULT_RANGE = 1500;

    // Template-set.
    engine::Ref<PrefabsCollectionData> prefabsCD;
    engine::Ref<SoundsCollectionData> soundsCD;
    Halvo::Range::Range speedRange{0, 0};
    Halvo::Range::Range speedRotationRange{0, 0};
    bool isUseServerData = true;

    void Fields(engine::FieldVisitor& f) override;

protected:
    float TurnRate() const override;
    float Speed() const override;
    float FlightRange() const;
    // Takes the owner as a ship, a bot aiming at the target's origin; without one the item explodes and
    // false stops the launch.
    bool TakeShipOwner();
    // The collection's kit of the kind, played at the item's position.
    void PlaySoundHere(SoundsCollectionEnum kind) const;
    // Forgets a target that has exploded; true when it did.
    bool ForgetExplodedTarget();
    // On the owner's client: the line the run shows for what the item did, `outcome` naming its contact.
    void LogOutcome(std::string_view outcome) const;

    engine::Ref<ShipController> ownerShip;
};

extern template class GuidedItem<SuperWeapon>;
extern template class GuidedItem<ConsumableWeapon>;
extern template class ShipGuidedItem<SuperWeapon>;
extern template class ShipGuidedItem<ConsumableWeapon>;
