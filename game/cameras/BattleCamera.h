#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

class BattleCamera;
class VehicleController;

// One motion of the battle camera, run once a frame by the rig while it is the current state.
class CamState {
public:
    explicit CamState(BattleCamera& camera) : camera(camera) {}
    virtual ~CamState() = default;
    virtual void CamMotion() = 0;

protected:
    BattleCamera& camera;
};

class RegularState final : public CamState {
public:
    using CamState::CamState;
    void CamMotion() override;
};

// The naval title zooms in place; the other titles move into the gun.
class ZoomedState final : public CamState {
public:
    using CamState::CamState;
    void CamMotion() override;
};

class ShowKillerState final : public CamState {
public:
    using CamState::CamState;
    void CamMotion() override;
};

class IdleState final : public CamState {
public:
    using CamState::CamState;
    void CamMotion() override {}
};

// The battle scene's camera rig: follows the own vehicle, zooms, watches the killer after the own
// vehicle's death and goes back to its start pose when there is nothing to follow. Its zoom state is the
// battle's only one. One per scene; a second one reports itself and goes.
class BattleCamera : public engine::Script {
public:
    static constexpr int INIT_PRIORITY = 2;
    static constexpr int VEHICLE_KILLED_PRIORITY = 2;
    static constexpr int SWITCH_PRIORITY = 4;
    static constexpr int EVENTS_PRIORITY = 3;

    static BattleCamera* Instance();
    // The instance's main camera; none without an instance.
    static engine::Camera* Cam();

    // Whether the score table covers the battle, which keeps the zoom key from zooming.
    static inline core::Hook<bool()> statTableOnScreen{"BattleCamera::statTableOnScreen"};
    // The map's particle objects that ride on the battle camera; none when the map has no particle holder
    // or it lists none.
    static inline core::Hook<std::optional<std::vector<engine::GameObject*>>()> cameraParticles{
        "BattleCamera::cameraParticles"};

    // A rig that zooms without the zoomed state tells its own.
    virtual bool IsZoomed() const { return currentState != nullptr && currentState == zoomedState.get(); }
    float DefaultCamFOV() const { return defaultCamFOV; }
    float DefaultCamFOVSL() const { return defaultCamFOV; }
    void SetDefaultCamFOVSL(float value) { defaultCamFOV = value; }
    float ZoomedCamFOV() const { return zoomedCamFOV; }
    float CameraZoomFOVChangeSpeed() const { return cameraZoomFOVChangeSpeed; }
    float TurretIndicationZoomSqrDist() const { return turretIndicationZoomSqrDist; }
    // The field of view the rig moves the camera towards.
    float CamFOV() const { return camFOV; }
    VehicleController* VehicleInView() const { return vehicleInView.get(); }
    VehicleController* Killer() const { return killer.get(); }
    bool IsFollowingKiller() const { return currentState == showKillerState.get(); }
    bool IsIdle() const { return currentState == idleState.get(); }
    // The line of sight from the camera through the middle of the screen while the rig follows the own
    // vehicle; none otherwise.
    std::optional<engine::Ray> ViewRay() const;

    // Event handlers.
    virtual void Init(EventInfo_SimpleEvent& info);
    virtual void SwitchToMyVehicle(EventInfo_SimpleEvent& info);
    virtual void OnVehicleKilled(EventInfo_III& info);
    void OnDeathAnimationDone(EventInfo_SimpleEvent& info);
    void OnVehicleLeft(EventInfo_I& info);
    virtual void OnTargetAimed(EventInfo_IIB& info);
    void ChangeZoomState(EventInfo_SimpleEvent& info);
    virtual void OnBattleEnd(EventInfo_I& info);

    virtual void SwitchToKiller();
    virtual void ResetCameraParams();
    virtual void SetLookPoint(engine::Transform* point);
    virtual void ReturnToStart();
    virtual void OnZoomBtn() = 0;
    virtual void CamRegularMotion() = 0;
    virtual void ShowKillerMotion() = 0;
    virtual void ZoomMotion() = 0;
    // The zoom key's poll, once a frame after the state's motion.
    void CheckJoystickZoomBtn();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Moves the camera towards the own vehicle's shot point, one step a frame.
    engine::Routine CameraToShotPoint();
    engine::Transform* LookPointTransform() const { return lookPointTransform.get(); }

    float defaultCamFOV = 60;
    float zoomedCamFOV = 10;
    float cameraZoomFOVChangeSpeed = 250;
    float cameraZoomMoveSpeed = 500;
    float turretIndicationZoomSqrDist = 2000;

    float camFOV = 60;
    bool targetAimed = false;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> camTransform;
    engine::Ref<VehicleController> myVehicle;
    engine::Ref<VehicleController> killer;
    engine::Ref<VehicleController> vehicleInView;
    engine::Vector3 camStartPos;
    engine::Quaternion camStartRotation;
    std::unique_ptr<CamState> regularState;
    std::unique_ptr<CamState> zoomedState;
    std::unique_ptr<CamState> showKillerState;
    std::unique_ptr<CamState> idleState;
    CamState* currentState = nullptr;

private:
    void Subscribes();
    void Unsubscribes();
    void AttachCameraParticles();

    engine::Ref<engine::Transform> lookPointTransform;
    // Init runs again after every reconnection; the battle events are taken once.
    bool subscribed = false;
};
