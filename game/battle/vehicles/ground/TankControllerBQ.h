#pragma once

#include <optional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/battle/base/InnerTransformEnum.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/core/time/Timer.h"

class AimingControllerBQ;
class BattleItem;
class EventInfo_III;
class EventInfo_U;
class NonConsumableInfo;
class RocketRayController;
class TankWeaponsBQ;
class TransmissionController;

// The animal title's vehicle, seen from above: it turns to face the movement stick and runs once it does,
// turns its turret to the aiming stick or to the nearest enemy, and fires a shell as the fire button is let
// go. Every copy fires its own shell for the owner's shot, once its turret points the owner's way.
class TankControllerBQ : public TankController {
public:
    TankControllerBQ();

    // The turn the body makes for; set from the body at spawn and respawn.
    float vehicleAngle = 90;
    // The world yaw the turret is driven to.
    float turretAngle = 0;
    // The owner's pending shot: the turret's world yaw when it fired (on a copy, the yaw the owner told).
    std::optional<float> anglePrimaryFire;
    Halvo::Timer::Timer timerImmortal{0};
    // 1 while the movement stick is over, else 0.
    float powerMoving = 0;
    // The last fire input was the auto-aiming one.
    bool autoShoot = false;
    // The auto-aim target is for a consumable attack.
    bool autoConsumableAttack = false;
    engine::Ref<TransmissionController> transmissionController;
    AudioPlayer3d player3dCollision{2};
    // An effect started (true) or ended on the vehicle.
    engine::Event<VehicleEffect, bool> VehicleEffectChanges;

    bool InvisibilityEffect() const { return invisibilityEffect; }
    void SetInvisibilityEffect(bool value) { invisibilityEffect = value; }
    bool InZoneInvisible() const { return inZoneInvisible; }
    void SetInZoneInvisible(bool value) { inZoneInvisible = value; }
    bool IsImmortal() const { return timerImmortal.IsTicked(); }

    TankControllerBQ* TargetAutoAim() const { return targetAutoAim.get(); }
    // Clearing it also ends the auto fire and the auto consumable attack.
    void SetTargetAutoAim(TankControllerBQ* value);
    bool HasTargetAutoAim() const { return hasTargetAutoAim; }
    float PowerMoving() const { return powerMoving; }
    engine::Vector2 VehicleAxis() { return {XAxisControl(), YAxisControl()}; }

    // The aiming controller when it is the title's own, else none.
    AimingControllerBQ* GetAimingControllerBQ() const;
    // The aiming arc of ray-aimed consumables, which the title's aiming controller owns; none without it.
    RocketRayController* GetRocketRayController() const;
    bool HasAimingControllerBQ() const { return hasAimingControllerBQ; }
    bool HasRocketRayController() const { return hasRocketRayController; }

    // Tuning of the template.
    float RatioSpeed() const;
    float AngleToMove() const;
    float MinDeltaAngleToRot() const;
    float DistanceAutoShot() const;
    float MinDeltaAngleFromAutoShoot() const;
    engine::Vector3 CenterOfMassTuning() const;

    // Transforms by kind from the template's registry.
    engine::Transform* Turret() const override;
    engine::Transform* ShotPoint() const override;
    engine::Transform* CannonEnd() const override;
    engine::Transform* LookPoint() override;
    void SetLookPoint(engine::Transform* value) override;
    engine::Transform* CameraEndPoint() override;
    void SetCameraEndPoint(engine::Transform* value) override;
    engine::Transform* TurretAddition() const;
    engine::Transform* RocketCannon() const;

    // Degrees of turn a physics step at most.
    float RotationSpeed() const;
    // Degrees of turret turn this frame (with an auto-aim target), else the fraction of the way.
    float TurretRotationSpeed() const override;
    // The catalogue's flight of the title's shell (non-consumable 1); none when the catalogue lacks it.
    static const NonConsumableInfo* ShellFlight();
    float MaxAimDistance() const override;

    // Fires on the release of the fire buttons, not on their press.
    bool FireButtonPressed() override;
    // The same, for the battle screen's reload bar.
    bool FireButtonPressedPublic() { return FireButtonPressed(); }
    float TurretAxisControl() override;
    float TurretAxisYControl();
    virtual engine::Vector2 TurretAxis();
    // The stick's screen direction as a world yaw: from the screen's up, turned by the camera's yaw when
    // asked; power is the stick's length, or 1 for any deflection when normalised.
    float CalculateAngle(engine::Vector2 axis, bool isAddCamAngle, float& power,
                         bool isNormalizedPower) const;
    engine::Vector2 GetAxisByTarget(engine::Vector3 position) const;

    // The engine's sound insert follows the movement power; the title has no other engine sound.
    void SetEngineNoise(float t) override;
    // The pick-up's sounds on the local player's animal and its analytics report, without the battle screen's
    // notice; health and the gold rush are not taken through it.
    bool TakeBonus(BonusItem::BonusType type, int amount) override;
    // The animal's own explosion effect and sound kit.
    void PlayExplosionEffect() override;
    void PlayExplosionSound() override;

    // Of two vehicles colliding only the one of the lower catalogue id plays the collision kit, at most once
    // in two seconds; a vehicle-layer object without a vehicle, or one of the same model, plays nothing.
    void OnCollisionEnter(const engine::Collision& collision) override;
    void PlayCollisionSound(const engine::Collision& collision);
    // The local player's own death ends its auto-aim and puts the aiming arc away.
    void OnTankKilledForMain(EventInfo_III& info) override;

    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void MovePlayer() override;
    // Degrees from upright the body leans at most, and its lean's change a physics step at most.
    static constexpr float MAX_TILT = 45;
    static constexpr float TILT_STEP = 3;
    // The body's rotation with the heading `yaw`, leaning towards the ground its legs stand on.
    engine::Quaternion GroundPose(float yaw) const;
    void AnimateClone();
    void Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) override;
    // The bot start: the brain's handlers, delayed start and routines, and no heavier body than the
    // template's.
    void ReanimateBot() override;

    // Who is an enemy and what the vehicle's shots hit; the others recompute theirs a frame later, outside
    // deathmatch, unless only this vehicle's are asked for.
    void ResetMasks(bool onlyForThis) override;

    // Aiming: only the title's own aiming controller aims.
    void Aiming() override;
    void TurretRotation() override;
    bool AutoAim(bool isAuto);
    // The vehicles whose colliders of the mask (the enemies' for 0) touch the sphere, nearest first, each
    // once; false (and none) when no vehicle is left.
    bool OverlapSphere(engine::Vector3 center, float radius, bool excludeInvisible,
                       bool filterInZoneInvisible, int mask, std::vector<TankControllerBQ*>& vehicles) const;
    bool CheckAngelTurret(float angle) const;
    void SetAngelTurret(float angle, float speed);

    // Fire.
    bool PrimaryFire() override;
    bool FinalPrimaryFire();
    void StartBurst() override;
    void DrawShoot() override;
    void OnStartBurstFire(EventInfo_U& info);
    // The title's rockets leave from the rocket cannon when the animal has one; other items from the
    // cannon end.
    engine::Transform* GetShotPoint(const BattleItem& item) override;
    // Consumable attacks of the local player's vehicle, each frame: the aimed one with its arc on the aim
    // button, the auto-aimed one on the attack button.
    void ConsumableAttack();

    void Fields(engine::FieldVisitor& f) override;

private:
    class Spawn;
    class Health;
    class Stream;

    void DoPrimaryFireAsync();
    void UnsubscribeShots();
    engine::Transform* Registered(InnerTransformEnum kind) const;
    float Tuning(VariablesCollectionFloatEnum key, float defaultValue) const;

    bool hasTargetAutoAim = false;
    engine::Ref<TankControllerBQ> targetAutoAim;
    bool hasAimingControllerBQ = false;
    bool hasRocketRayController = false;
    bool invisibilityEffect = false;
    bool inZoneInvisible = false;
    bool subscribed = false;
    TankWeaponsBQ* weaponsBQ = nullptr;

protected:
    // The copies' shots, heard once the vehicle spawned.
    void SubscribeShots();
    // The end of the spawn, once the vehicle is set up and immortal.
    virtual void Spawned() {}
};
