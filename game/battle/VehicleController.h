#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "game/battle/aiming/AimingController.h"
#include "game/battle/fwd.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/bus/fwd.h"

namespace engine {
class Collider;
}
namespace engine::rooms {
class NetworkView;
struct MessageInfo;
}  // namespace engine::rooms

// A vehicle in battle, in its first form: its battle record, the live values the room's properties set,
// its ownership, its active effects and its place in the battle controller's registry. Each client
// creates every vehicle itself; only the owner (the spawning player, or the master for bots) acts for it.
class VehicleController : public engine::Script {
public:
    // The battle record; shared with the controller's registry once the vehicle spawned.
    std::shared_ptr<TankData> data;

    // Editor-set: the body's bounding box, where a crew sits and the turret (either may be missing).
    engine::Bounds boundsBody;
    engine::Ref<engine::Transform> crewPoint;
    engine::Ref<engine::Transform> turret;

    int PlayerId() const;
    int Armor() const { return armor; }
    void SetArmor(int value) { armor = value; }
    int MaxArmor() const { return maxArmor; }
    void SetMaxArmor(int value) { maxArmor = value; }
    float MaxSpeedPure() const { return maxSpeedPure; }
    void SetMaxSpeedPure(float value) { maxSpeedPure = value; }
    float ROF() const { return rof; }
    void SetROF(float value) { rof = value; }
    float FlareROF() const { return flareRof; }
    void SetFlareROF(float value) { flareRof = value; }
    int Regeneration() const { return regeneration; }
    void SetRegeneration(int value) { regeneration = value; }
    int Shield() const { return shield; }
    void SetShield(int value) { shield = value; }
    float TakenDamageRatio() const { return takenDamageRatio; }
    void SetTakenDamageRatio(float value) { takenDamageRatio = value; }

    bool IsBot() const { return isBot; }
    // This client owns the vehicle: the player that spawned it, or the master for bots.
    bool IsMine() const;
    // The local player's own vehicle.
    bool IsMain() const { return IsMine() && !isBot; }
    bool IsAvailable() const { return isAvailable; }
    // False makes the vehicle unavailable and invisible.
    void SetAvailable(bool value);
    engine::rooms::NetworkView* PhotonView() const;
    // The room actor that owns the vehicle: the view's owner, or the current master for a room's view.
    int OwnerActorNr() const;

    // Parses the view's instantiation data, registers the vehicle and its record under its player id and
    // starts it; false (nothing registered) when the data does not hold a vehicle's record.
    bool OnPhotonInstantiate(const engine::rooms::MessageInfo& info);
    void Explode();
    void MakeRespawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife);

    // Asks the owner to start the effect (it stamps and announces it to every member).
    void ApplyEffect(const VehicleEffect& effect);
    // Records an announced effect; false when it has no parameter or is already recorded.
    bool FixateEffect(const VehicleEffect& effect);
    void TakeEffectAway(int effectId);
    const std::map<int, VehicleEffect>& Effects() const { return effects; }
    // Acts only on the client that owns the vehicle; true when it did.
    bool TakeBonus(BonusItem::BonusType type, int amount);

    static bool AreFriends(const VehicleController* first, const VehicleController* second);
    static bool AreClanmates(const VehicleController* first, const VehicleController* second);

    // The property keys of the vehicle's values: the player key for a human, "bt" + key + id for a bot.
    void SetPropertyKeys();
    const std::string& KeyForHealth() const { return keyForHealth; }
    const std::string& KeyForScore() const { return keyForScore; }
    const std::string& KeyForKills() const { return keyForKills; }
    const std::string& KeyForDeaths() const { return keyForDeaths; }

    // Where a crew is placed: the crew point, else the turret; null when the vehicle has neither.
    engine::Transform* CrewParent() const;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

    // Aiming.
    // Where the guns are laid and on whom.
    struct AimPointInfo {
        engine::Vector3 point;
        engine::RaycastHit hit;
        engine::Ref<VehicleController> target;
        bool critZone = false;

        AimPointInfo() = default;
        AimPointInfo(engine::Vector3 point, VehicleController* target) : point(point), target(target) {}
        bool IsEmpty() const { return !target; }
    };
    // Set at spawn: the colliders the aim bounds enclose, and where the crit-zone collider lies among them.
    std::vector<engine::Ref<engine::Collider>> boundColliders;
    BoundsVertZone critZonePlace = BoundsVertZone::None;

    // This title's vehicles aim only through a controller; without one there is nothing to aim with.
    virtual void Aiming();
    AimingController* GetAimingController() const { return aimingController.get(); }
    // Destroys the controller it replaces.
    void SetAimingController(std::unique_ptr<AimingController> controller);
    // The controller's target when there is a controller; writing sets the vehicle's own.
    VehicleController* Target() const;
    void SetTarget(VehicleController* value) { target = value; }
    bool TargetAimed() const { return Target() != nullptr; }
    // -1 without a target.
    int TargetId() const;
    engine::Vector3 TargetPosition() const;
    void SetTargetPosition(engine::Vector3 value) { targetPosition = value; }
    // Asked only while there is a target.
    virtual engine::Vector3 AimPointLocalToTarget() const;
    const AimPointInfo& AimPoint() const { return aimPointInfo; }
    void SetAimPoint(const AimPointInfo& value) { aimPointInfo = value; }
    // Moves the aim mark from the old aim point's vehicle to the new one's.
    void SetNewAimPointInfo(const AimPointInfo& info);
    // The box enclosing every live aim collider; none for a vehicle without them.
    std::optional<engine::Bounds> GetEntireAimBounds() const;
    virtual engine::Vector3 TargetPoint() const;
    virtual float MaxAimDistance() const { return 500; }
    float MaxShootAngleCos() const { return maxShootAngleCos; }
    void SetMaxShootAngleCos(float value) { maxShootAngleCos = value; }
    bool TurretCentering() const { return turretCentering; }
    void SetTurretCentering(bool value) { turretCentering = value; }
    // Degrees a second.
    virtual float TurretRotationSpeed() const;
    virtual float TurretRotationSpeedQualifier() const;
    // Slower without a target and for far targets, never below a fifth.
    float TurretRotationZoomSpeedQualifier() const;
    // Turns the local player's turret by the player's input, or back to straight ahead while centring.
    virtual void TurretRotation();
    // Drops the target and announces it; a controller keeps its own target.
    virtual void ResetGunsight();
    virtual bool CheckTargetAimedForOther(VehicleController* /*target*/) { return true; }
    virtual void OnTargetAimed(EventInfo_IIB& /*info*/) {}

private:
    void TakeRecordValues();

    engine::Ref<engine::rooms::NetworkView> photonView;
    std::shared_ptr<InstantiationDataPlayer> instantiationData;
    bool isBot = false;
    bool isAvailable = false;
    int armor = 0;
    int maxArmor = 0;
    float maxSpeedPure = 0;
    float rof = 0;
    float flareRof = 0;
    int regeneration = 0;
    int shield = 0;
    float takenDamageRatio = 0;
    std::map<int, VehicleEffect> effects;
    std::string keyForHealth;
    std::string keyForScore;
    std::string keyForKills;
    std::string keyForDeaths;

    // Aiming.
    std::unique_ptr<AimingController> aimingController;
    AimPointInfo aimPointInfo;
    engine::Ref<VehicleController> target;
    engine::Vector3 targetPosition;
    float maxShootAngleCos = 0;
    bool turretCentering = false;
    float lastTurretLocalRotationY = 0;
    bool isTurretIdleFrameBefore = false;
    float turretRotationSpeedQualifier = 0.03F;
};
