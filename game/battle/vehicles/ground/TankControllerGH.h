#pragma once

#include <cmath>

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/battle/vehicles/ground/AxleInfo.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/battle/vehicles/ground/VehicleStateDispatcher.h"

namespace engine::rooms {
class TransformView;
}
class BattleItem;
class EventInfo_II;
class EventInfo_III;
class EventInfo_U;
class SkidmarksPoint;
class TankStreamGH;

// The wheeled-tank title's armoured car: it drives through the physics wheel colliders of its axles (engine
// torque on the driven ones, steering with backlash, brakes, turning on the spot), held down and upright by
// downforce and an anti-roll torque, its torque fading out near top speed. It fires pooled shells, its
// battle items from muzzles of their own, and keeps a small state stream beside the room's transform
// synchronisation.
class TankControllerGH : public TankController {
public:
    TankControllerGH();

    // Editor-set.
    std::string shellPrefabName = "Shell_1";
    engine::Ref<engine::AudioClip> collisionSound;
    // The title's sound controller plays them.
    engine::Ref<engine::AudioClip> reloadingSound;
    engine::Ref<engine::AudioClip> machinegunReloadingSound;
    engine::Ref<engine::AudioClip> agsReloadingSound;
    engine::Ref<engine::AudioClip> atgwReloadingSound;
    std::vector<AxleInfo> axleInfos;
    float engineTorque = 600;
    float brakingPower = 300;
    float steeringSensitivity = 20;
    float suspSpring = 35000;
    float suspDamping = 1200;
    float suspTarget = 0.5F;
    float downForce = 3;
    // Below this forward speed (m/s) the vehicle stands.
    float stopSpeed = 0.4F;
    float stability = 0.3F;
    float stabilitySpeed = 2;
    float returnToUpTorque = 400;
    // Degrees the steering moves a physics step.
    float steeringBacklash = 3;

    // The downforce of the last physics step.
    float force = 0;
    // Signed forward speed, m/s and km/h.
    float speed = 0;
    float speedKmH = 0;
    // The speed limits, cut to a tenth while turning on the spot.
    float dragMaxVelocity = 0;
    float sqrDragStartVelocity = 0;
    float sqrDragVelocityRange = 0;
    float sqrMaxVelocity = 0;
    bool isBrake = false;
    bool isStopped = false;
    bool isYControl = false;
    bool isXControl = false;
    // A clone's turn between two frames.
    float deltaRotationMagnitude = 0;
    engine::Vector3 deltaRotationAxis;
    engine::Quaternion lastRotation;
    std::vector<engine::Ref<SkidmarksPoint>> skidmarkPoints;
    bool isChoppedSkidmarks = false;
    // The next anti-tank missile leaves from the left muzzle.
    bool useLeftATGWShotPoint = true;
    // The steering the owner's stream last gave, and what a clone's wheels show of it.
    float correctSteering = 0;
    float cloneSteer = 0;
    engine::Ref<engine::rooms::TransformView> transformView;
    // Torque and steering angles of the physics step.
    float motor = 0;
    float steering = 0;
    float steeringHandle = 0;
    float vSqr = 0;
    float stopCoeff = 0;
    bool m_prepareTeleport = false;

    float MaxVelocity() const { return MaxSpeed() / 3.6F; }
    float DragStartVelocity() const { return 0.8F * MaxVelocity(); }
    bool IsBackwardInverted() const;
    bool IsRotateOnPlace() const { return isRotateOnPlace; }
    // A change recomputes the speed limits.
    void SetIsRotateOnPlace(bool value);
    void ComputeSpeedLimits();
    void OnMaxSpeedChanged() override { ComputeSpeedLimits(); }

    std::string_view BodyMeshPath() const override { return "Body/Mesh_Body"; }
    // Km/h.
    float CurrentSpeed() const override { return speedKmH; }
    engine::Vector3 AngularVelocity() const override;
    engine::AudioClip* CollisionSound() override { return collisionSound.get(); }
    float TurretAxisControl() override;

    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // One physics step of the owner's copy through the wheel colliders.
    void MovePlayer() override;
    // The frame update's part for the owner's copy, from its controls.
    void UpdateControls();
    void StoreCloneRotation();
    bool PrimaryFire() override;
    // The car's own forward speed: the tank base's wanted speed stays 0 on wheels.
    float ShellOwnerSpeed() const override { return std::fabs(speed); }
    void StartBurst() override;
    void Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) override;
    void PlayExplosionSound() override;
    // The title's sound controller owns the engine and the turret sounds.
    void SetEngineAudio() override {}
    void SetTurretAudio() override {}
    void SetEngineNoise(float /*t*/) override {}

    // The machine gun, the grenade launcher and the anti-tank missiles (left and right in turn) have
    // muzzles of their own.
    engine::Transform* GetShotPoint(const BattleItem& item) override;
    engine::Transform* ShotPointMachineGun();
    engine::Transform* ShotPointAGS();
    engine::Transform* ShotPointATGW();

    // Still, with every wheel's torques and steering at 0.
    void StopWheels();
    TankStreamGH& Stream();
    VehicleStateDispatcher& StateDispatcher() { return stateDispatcher; }
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void DoPrimaryFireAsync();
    // A pooled shell from the shot point, towards the aimed target when `aimed`, else as the shot point
    // looks.
    void FireShell(bool aimed);
    // The end of the spawn, for the bot's own part of it.
    virtual void Spawned() {}
    void OnStartBurstFire(EventInfo_II& info);
    void OnShellHit(EventInfo_U& info);
    void OnTankKilledForMain(EventInfo_III& info) override;
    // Called by the spawn once the base's is done.
    void SubscribeShots();

private:
    class Spawn;

    void ApplyAxles();
    void ApplyDownforceAndAntiRoll(engine::Rigidbody& body);
    void DrawSkidmarks();
    void UnsubscribeShots();

    bool isRotateOnPlace = false;
    bool subscribed = false;
    VehicleStateDispatcher stateDispatcher;
    engine::Ref<engine::Transform> shotPointMachineGun;
    engine::Ref<engine::Transform> shotPointAGS;
    engine::Ref<engine::Transform> shotPointATGWLeft;
    engine::Ref<engine::Transform> shotPointATGWRight;
};
