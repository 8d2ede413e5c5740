#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "game/battle/weapons/BattleItem.h"
#include "game/battle/weapons/GunShellInfo.h"
#include "game/core/bus/fwd.h"
#include "game/core/time/Range.h"
#include "game/core/tools/Hook.h"

class PrefabsCollectionData;
class ShipController;
class SoundsCollectionData;

// The ship's torpedo: it leaves the ship's side at running depth, turns only about the vertical axis
// toward the ship it was aimed at and strikes what the sphere around it touches, the sea excepted. Every
// client runs its own copy; the owner's client alone sends the damage, explodes every copy through
// "ExplodePhoton" when the torpedo strikes anything but a ship, and removes it from the room.
class TorpedoDR : public ConsumableWeapon {
public:
    enum class HitObject : int32_t { None = 0, Target = 1, Ship = 2, Other = 3 };

    static constexpr float HITTING_DISTANCE = 1.0F;
    static constexpr float OUT_OF_MAP_DISTANCE = 6000;
    static constexpr float MIN_DISTANCE_TO_TARGET = 30;
    static constexpr float DESTROY_DURATION = 10;
    static constexpr GunShellInfo::ShellType SHELL_TYPE = GunShellInfo::ShellType::Missile_SACLOS;
    static constexpr float DEFAULT_RANGE = 1500;
    static constexpr int DAMAGE_APPLIED_PRIORITY = 3;
    static constexpr const char* EXPLODE_METHOD = "ExplodePhoton";
    // Metres to the ship's right where the torpedo leaves it, and its heading off the ship's.
    static constexpr float SIDE_OFFSET = 2;
    static constexpr float LAUNCH_YAW = 30;

    // The battle screen's proximity alarm counts the torpedo as a source running at the target. Absent:
    // there is no alarm module, nothing sounds.
    static inline core::Hook<void(engine::Transform& source, engine::Transform& target)> alarmAdd{
        "TorpedoDR::alarmAdd", [](engine::Transform&, engine::Transform&) {}};
    // The torpedo leaves the alarm's sources. Absent: there is no alarm module.
    static inline core::Hook<void(engine::Transform& source)> alarmRemove{"TorpedoDR::alarmRemove",
                                                                          [](engine::Transform&) {}};

    // Template-set.
    engine::Ref<PrefabsCollectionData> prefabsCD;
    engine::Ref<SoundsCollectionData> soundsCD;
    // World axes.
    engine::Vector3 offsetSphereDetonation;
    // The running depth: the local height under the ship at launch and the aim point's world height.
    float offsetYPos = -1;
    Halvo::Range::Range speedRange{0, 0};
    Halvo::Range::Range speedRotationRange{0, 0};
    float accelerationDistance = 2.5F;
    bool isUseServerData = true;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
    void OnInstantiate(double timestamp) override;
    const char* ClassName() const override { return "TorpedoDR"; }

    engine::Vector3 TargetPosition();
    engine::Vector3 SphereDetonationPosition() const;
    bool IsInvalidOwner(bool destroy);
    void SetPosition();
    void SetTargetPosition();
    void Move();
    HitObject CheckHitting();
    void SendDamage(VehicleController& victim);
    void Explode();
    void PlayExplosionEffects();
    void PlayExplosionSound();
    void OnTankDamageApplied(EventInfo_U& info);
    void DelayedNetworkDestroying();
    // The remote call's receiver: the owner's client alone may explode the torpedo everywhere.
    void OnExplodePhoton(int sender);

    bool IsExploded() const { return isExploded; }
    HitObject LastHitObject() const { return hitObject; }
    float FlightDistance() const { return flightDistance; }
    VehicleController* Victim() const { return victim.get(); }
    engine::Vector3 InitialPosition() const { return initialPosition; }

private:
    float FlightSpeed() const;
    float FlightRange() const;
    void LeaveAlarm();
    void LogOutcome() const;

    bool launched = false;
    int ownerId = -1;
    engine::Ref<ShipController> ownerShip;
    engine::Transform* cachedTransform = nullptr;
    bool isExploded = false;
    int hitMask = 0;
    float flightDistance = 0;
    float flightProgress = 0;
    engine::Vector3 lastTargetPosition;
    engine::Vector3 initialPosition;
    engine::Vector3 initialTargetPosition;
    engine::Ref<engine::Transform> shotPoint;
    engine::Ref<VehicleController> victim;
    HitObject hitObject = HitObject::None;
    bool subscribed = false;
    bool inAlarm = false;
    engine::Ref<VehicleController> damaged;
    std::int32_t damageSent = 0;
};

constexpr auto EnumNameTable(TorpedoDR::HitObject) {
    using enum TorpedoDR::HitObject;
    return std::to_array<engine::EnumEntry<TorpedoDR::HitObject>>(
        {{None, "None"}, {Target, "Target"}, {Ship, "Ship"}, {Other, "Other"}});
}
