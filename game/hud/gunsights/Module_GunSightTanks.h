#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/hud/IGunSight.h"
#include "game/hud/InterfaceModuleBase.h"

namespace engine {
class Camera;
}
class VehicleController;

// What the other titles' gunsights share: they place their sights on the screen, a target sight chasing
// the aimed point and jumping when it is far off, sized by the aim's distance.
class Module_GunSightTank : public InterfaceModuleBase, public IGunSight {
public:
    // Squared GUI units beyond which a sight jumps instead of gliding.
    static constexpr float JUMP_DISTANCE_SQUARED = 40000;
    static constexpr float GLIDE = 0.1F;

    bool wasGunSightEnabledForTutorialLesson = false;

    void ShowTargetGunSight(engine::Vector3, float) override {}
    void HideTargetGunSight() override {}
    void ShowStaticGunSight(engine::Vector3) override {}
    void HideStaticGunSight() override {}
    IProgressBar* TargetLockedProgressBar() override { return nullptr; }

    // The world point's place on the GUI camera's plane, through `camera` (the main camera when none).
    static engine::Vector3 ScreenPoint(engine::Vector3 world, const engine::Camera* camera = nullptr);
    // Glides a tenth of the way to the point, or jumps there when it is more than 200 units off.
    static void SmoothMove(engine::Transform& sight, engine::Vector3 point);
    static void SmoothMove(engine::Transform& sight, engine::Vector3 from, engine::Vector3 point);
    // Twice the factor 25 / distance, clamped to the range.
    static void ScaleByDistance(engine::Transform& sight, float distance, float minScale, float maxScale);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    virtual void Subscribe(bool on);
    // Each frame while the local vehicle exists.
    virtual void FrameStep(VehicleController& /*mine*/) {}
    virtual void OnMainTankAppeared(EventInfo_SimpleEvent&);
    virtual void OnMyTankKilled() {}
    static void SetObjectActive(engine::GameObject* object, bool active);

private:
    void OnBattleEnd(EventInfo_I&);
    void OnTankKilled(EventInfo_III& info);
};

// The first tank title's sight: a target sight whose look follows the zoom.
class Module_GunSightCV : public Module_GunSightTank {
public:
    enum class States : int32_t { Standart = 0, Zoomed = 1 };

    engine::Ref<engine::ui::Sprite> targetGunSight;
    float minGunsightScale = 0.8F;
    float maxGunsightScale = 1;

    States State() const { return state; }
    void SetState(States value);

    void ShowTargetGunSight(engine::Vector3 position, float distance) override;
    void HideTargetGunSight() override;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void Subscribe(bool on) override;
    void OnMyTankKilled() override { HideTargetGunSight(); }

private:
    void OnZoomStateChanged(EventInfo_B& info);

    States state = States::Standart;
};

// The second tank title's sight: a target sight alone.
class Module_GunSightNR : public Module_GunSightTank {
public:
    engine::Ref<engine::ui::Sprite> targetGunSight;
    float minGunsightScale = 0.8F;
    float maxGunsightScale = 1;

    void ShowTargetGunSight(engine::Vector3 position, float distance) override;
    void HideTargetGunSight() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnMyTankKilled() override { HideTargetGunSight(); }
};

// The cartoon tank title's sight: a target sight placed through the scene's main camera.
class Module_GunSightJG : public Module_GunSightTank {
public:
    engine::Ref<engine::ui::Sprite> gunsightWrapper;
    float minGunsightScale = 0.8F;
    float maxGunsightScale = 1;
    engine::Ref<engine::Camera> mainCamera;

    void ShowTargetGunSight(engine::Vector3 position, float distance) override;
    void HideTargetGunSight() override;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnMyTankKilled() override { HideTargetGunSight(); }
};

// The wheeled title's sight: one sight that shows where the gun points until the aiming takes a target,
// braces that spread after a shot and close in with the reload, and a frame round a locked target.
class Module_GunSightGH : public Module_GunSightTank {
public:
    enum class States : int32_t { Static = 0, Target = 1 };

    engine::Ref<engine::GameObject> gunsightWrapper;
    engine::Ref<engine::ui::Sprite> leftBrace;
    engine::Ref<engine::ui::Sprite> rightBrace;
    engine::Ref<engine::ui::Sprite> sprCrosshair;
    float additiveX = 0;
    engine::Ref<engine::GameObject> targetLockGunsightWrapper;
    engine::Ref<engine::ui::SlicedSprite> targetLockGunsight;
    engine::Vector2 minTargetLockGunsightSize;

    States State() const { return state; }
    void SetState(States value);
    VehicleController* LockedTarget() const { return lockedTarget.get(); }
    float CurPos() const { return curPos; }

    void ShowTargetGunSight(engine::Vector3 position, float distance) override;
    void HideTargetGunSight() override;
    void ShowStaticGunSight(engine::Vector3 position) override;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void Subscribe(bool on) override;
    void FrameStep(VehicleController& mine) override;

private:
    void OnTargetAimed(EventInfo_IIB& info);
    void OnTargetLockChanged(EventInfo_IB& info);
    void PlaceLockFrame();

    float initialPos = 0;
    float maxPos = 0;
    float curPos = 0;
    engine::Ref<VehicleController> lockedTarget;
    std::vector<engine::Vector3> targetBoundPoints;
    States state = States::Static;
};

// The modern tank title's sight: one wrapper that follows the gun's line while no target is aimed and the
// target while one is.
class Module_GunSightVM : public Module_GunSightTank {
public:
    enum class States : int32_t { Static = 0, Target = 1 };

    engine::Ref<engine::GameObject> gunsightWrapper;
    float staticSpeed = 5;

    States State() const { return state; }
    void SetState(States value);

    void ShowTargetGunSight(engine::Vector3 position, float distance) override;
    void HideStaticGunSight() override;

    void Awake() override;
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void Subscribe(bool on) override;
    void OnMainTankAppeared(EventInfo_SimpleEvent& info) override;
    void OnMyTankKilled() override;

private:
    void OnTargetAimed(EventInfo_IIB& info);
    void OnTankRespawned(EventInfo_I& info);
    void OnStatTableChangeVisibility(EventInfo_B& info);

    States state = States::Static;
    bool instantlySetPosition = false;
};
