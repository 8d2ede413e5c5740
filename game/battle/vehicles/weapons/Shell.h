#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/physics/Physics.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"

namespace engine {
class AudioClip;
class GameObject;
class Transform;
}  // namespace engine
class PrefabsCollectionData;
class SoundsCollectionData;
class VehicleController;

// The flying projectile of every gun, taken from a pool and given back to it. Every client flies its own
// copy of every shot; only the copy on the shooter's client (the master's for a bot) decides damage and
// reports it to the hit batch, the others show the flight and the explosion.
namespace HV::DecalSystem {
class Decal;
}

class Shell : public engine::Script {
protected:
    // What every frame's flight reads and writes, first: beside the script's place in the update list,
    // which the frame asks too, in as few cache lines as they fit.
    float deltaPos = 0;
    // The heading the last cast looked along: the shell's, unchanged until it moves on.
    engine::Vector3 castHeading;
    float flightDistance = 0;
    float ownerSpeed = 0;
    engine::RaycastHit hit;

public:
    // This client's share of the owner registry.
    struct State;

    // Radius of the hit test's sphere, metres.
    static constexpr float SHELL_RADIUS = 0.05F;
    // A shell that breaks a piece of scenery flies on from this far past the hit point.
    static constexpr float CRASH_PASS_DISTANCE = 0.01F;

    // The template's name, the key of its pool.
    std::string shellName;
    // Template-set: the shell lists itself under its owner while it flies.
    bool trackingOwnersEnabled = false;
    // Template-set, metres per second and metres.
    float speed = 1000;
    float maxDistance = 1500;
    engine::Ref<engine::AudioClip> shotSound;
    std::vector<engine::Ref<engine::AudioClip>> shotSounds;
    engine::Ref<engine::AudioClip> blowSound;
    std::vector<engine::Ref<engine::AudioClip>> blowSounds;
    // Template-set: the hit sounds by kind; without it the blow clip plays.
    engine::Ref<SoundsCollectionData> soundsCD;
    // Template-set: shown where the shell hits a vehicle or the scenery, unless the effect collection has
    // the hit's effect.
    engine::Ref<engine::GameObject> vehicleHitEffect;
    engine::Ref<engine::GameObject> sceneryHitEffect;
    // Template-set: the hit effects by kind (Hit, Explosion, WaterExplosion).
    engine::Ref<PrefabsCollectionData> prefabsCD;
    // Template-set, may be absent: marks where the shell hits anything but a vehicle.
    engine::Ref<HV::DecalSystem::Decal> hitDecal;

    bool IsMain() const;
    bool BotOwns() const;
    // The copy that decides damage.
    bool IsLocal() const;
    int Damage() const { return damage; }
    void SetDamage(int value) { damage = value; }
    float OwnerSpeed() const { return ownerSpeed; }
    void SetOwnerSpeed(float value) { ownerSpeed = value; }
    int OwnerId() const { return ownerId; }
    int HitMask() const { return hitMask; }
    GunShellInfo::ShellType ShellType() const { return shellType; }
    VehicleController* Target() const;
    float FlightDistance() const { return flightDistance; }
    bool IsExploded() const { return isExploded; }
    // The victim side shows a reported hit with a shell that may have exploded in an earlier flight.
    void SetExploded(bool value) { isExploded = value; }
    bool IsInited() const { return isInited; }
    engine::AudioClip* ShotSound() const;
    engine::AudioClip* BlowSound() const;
    const SoundsCollectionData* SoundsCD() const;
    const PrefabsCollectionData* PrefabsCD() const;
    // A vehicle hit's effect follows the victim's body: only in the flying titles.
    virtual bool UseEffectMover() const;

    virtual void Activate(VehicleController& owner, int damage, int hitMask, int victimId,
                          GunShellInfo::ShellType shellType);
    // Ends the flight and gives the shell back to its pool.
    virtual void Disactivate();
    virtual void InitByConsumableID(int consId);
    void SetPositionAndRotation(engine::Vector3 position, engine::Quaternion rotation);
    void SetAimPoint(engine::Vector3 aimPointLocalToTarget) {
        this->aimPointLocalToTarget = aimPointLocalToTarget;
    }
    // This frame's hit test over the distance the shell moves; fills the hit.
    virtual bool CheckIfHitSomething();
    // Where the shell points: its transform's forward.
    virtual engine::Vector3 Heading() const;
    // At the last hit, or where the shell is for a vehicle; then withdraws the shell.
    void Explosion(bool hitsVehicle, VehicleController* victim);
    void Explosion(engine::Vector3 position, bool hitsVehicle, VehicleController* victim);
    virtual void PlayExplosionSound(engine::Vector3 position, bool hitsVehicle);
    virtual void PlayEffect(bool hitsVehicle, engine::Vector3 position, engine::Quaternion rotation,
                            VehicleController* victim);

    // The first flying shell of kind T of an owner that tracks its shells; null when none.
    template <class T>
    static T* SelectFirstShellOrDefault(int ownerId) {
        const std::vector<engine::Ref<Shell>>* shells = ActiveShellsOf(ownerId);
        if (shells == nullptr)
            return nullptr;
        for (const engine::Ref<Shell>& shell : *shells)
            if (auto* typed = dynamic_cast<T*>(shell.get()))
                return typed;
        return nullptr;
    }
    // The owner's list of flying shells; null for an owner that never had one.
    static const std::vector<engine::Ref<Shell>>* ActiveShellsOf(int ownerId);

    std::string ToString() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // The battle's vehicle of a player id; null when it has none.
    static VehicleController* VehicleOf(int playerId);
    // A collider on the crit-zone layer counts only when its vehicle's own layer is one the shot may hit.
    static bool CheckHit(int layerMask, const engine::RaycastHit& hit);
    // Breaks the scenery the hit object belongs to (a crash trigger beside it): true when there was one.
    bool CrashScenery(const engine::RaycastHit& hit);
    // The shot's owner, damage (cut for a newbie's shots), mask, victim and kind.
    void TakeShot(const VehicleController& owner, int damage, int hitMask, int victimId,
                  GunShellInfo::ShellType shellType);
    // The authoritative copy's hit: reported to the hit batch, and on a victim another client owns shown at
    // once as damage and health when ShowsLocalDamage allows it.
    void ApplyHit(VehicleController& victim, VehicleController& shooter);
    virtual bool ShowsLocalDamage(const VehicleController& /*victim*/) const { return true; }
    // Another client's copy turns after the target it was fired at, every frame.
    virtual void FollowTarget(const VehicleController& homing);

    engine::Transform* cachedTransform = nullptr;
    engine::Ref<VehicleController> target;
    GunShellInfo::ShellType shellType = GunShellInfo::ShellType::Usual;
    int id = 0;
    int victimId = -1;
    engine::Vector3 aimPointLocalToTarget;
    bool isInited = false;
    int damage = 0;
    int ownerId = 0;
    int hitMask = 0;
    bool isExploded = false;
    // The mark builder is there and the quality level keeps marks.
    bool setDecalOnHit = false;

private:
    friend class ShellPool;

    void MarkHit();
    void Unlist();

    // In its pool's queue; a second return of the same shell is not queued again.
    bool pooled = false;
};
