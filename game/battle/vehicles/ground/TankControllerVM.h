#pragma once

#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/battle/vehicles/ground/VehicleStateDispatcher.h"

class EventInfo_II;
class EventInfo_U;
class SkidmarksPoint;
class TransmissionControllerVM;

// The modern-tank title's tank: the tank's ground movement fed by control axes smoothed with inertia, engine
// and turning states for the title's sounds and clips, wheels and tracks turned by its transmission, and a
// pooled shell that every copy of the tank fires for each of the owner's shots.
class TankControllerVM : public TankController {
public:
    TankControllerVM();

    // Editor-set: the title's sound controller plays them; collisionSound is also the collision clip.
    engine::Ref<engine::AudioClip> idleSound;
    engine::Ref<engine::AudioClip> trackSound;
    engine::Ref<engine::AudioClip> collisionSound;
    engine::Ref<engine::AudioClip> rotationSound;
    engine::Ref<engine::AudioClip> accelerationSound;
    engine::Ref<engine::AudioClip> reloadingSound;
    engine::Ref<engine::AudioClip> reverseSound;
    // Editor-set: rise a second of the steering and the throttle axes, the factors of their run back to 0 and
    // of a crossing of 0, and the cap of the turn speed while zoomed.
    float xAxisAccelerationStep = 4;
    float yAxisAccelerationStep = 1.5F;
    float xAxisInertion = 1.2F;
    float yAxisInertion = 0.45F;
    float yAxisChangingDirectionInertion = 5;
    float rotationSpeedInZoom = 20;

    // The smoothed axes, -1..1.
    float xAxisAcceleration = 0;
    float yAxisAcceleration = 0;
    // A clone's turn between two physics steps.
    float deltaRotationMagnitude = 0;
    engine::Vector3 deltaRotationAxis;
    engine::Quaternion lastRotation;
    engine::Ref<TransmissionControllerVM> transmissionController;
    // The skid-mark emitters under the tank, found at spawn; their strips were cut after it stopped.
    std::vector<engine::Ref<SkidmarksPoint>> skidmarkPoints;
    bool isChoppedSkidmarks = false;

    // The camera's points, as the template registers them on its vehicle parameters; the aim runs from the
    // first through the second.
    engine::Transform* ForCam() override;
    engine::Transform* LookPoint() override;
    engine::Transform* CameraEndPoint() override;
    float YAxisAcceleration() override { return yAxisAcceleration; }
    float XAxisAcceleration() override { return xAxisAcceleration; }
    // A clone's from its turn between the last two physics steps.
    engine::Vector3 AngularVelocity() const override;

    // `oldSpeed` moved towards `newSpeed` by the step a second, scaled on the way back to 0 and once more
    // across it; the change is told to the state dispatcher.
    float Accelerate(float oldSpeed, float newSpeed, float step, float inertionRatio, bool xAxis);
    float CalcXAxisAcceleration();
    float CalcYAxisAcceleration();
    float RotationSpeed() override;
    float ZoomRotationSpeed() override;
    engine::AudioClip* CollisionSound() override { return collisionSound.get(); }
    bool IsBackwardInverted() const;
    // A velocity with its climb damped: above 30 degrees over the horizontal it keeps 1.5 - sin(elevation)
    // of its vertical part; flatter and downhill motion is kept whole.
    static engine::Vector3 DampClimb(engine::Vector3 velocity);

    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void MovePlayer() override;
    void AnimateClone();
    void StoreCloneRotation();
    // Strips where the wheels touch the ground while the tank moves or turns, cut once when it stands.
    void DrawSkidmarks();
    bool PrimaryFire() override;
    void StartBurst() override;
    void Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) override;
    void PlayExplosionSound() override;
    // The title's sound controller owns the engine and the turret sounds.
    void SetEngineAudio() override {}
    void SetTurretAudio() override {}
    void SetEngineNoise(float /*t*/) override {}

    // Bound to the tank at spawn.
    VehicleStateDispatcher& StateDispatcher() { return stateDispatcher; }
    void Fields(engine::FieldVisitor& f) override;

private:
    class Spawn;

    void DoPrimaryFireAsync();
    void OnStartBurstFire(EventInfo_II& info);
    void OnShellHit(EventInfo_U& info);
    void UnsubscribeShots();

    VehicleStateDispatcher stateDispatcher;
    bool subscribed = false;

protected:
    // The shots and hits of the tank's copies, heard once it spawned.
    void SubscribeShots();
    // The end of the spawn, once the shots are heard; a kind of the tank continues its own spawn here.
    virtual void Spawned() {}
};
