#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/hud/IGunSight.h"
#include "game/hud/InterfaceModuleBase.h"

namespace engine {
class Transform;
}

// The naval gunsight: it stays where the layout puts it and shows the main guns' state. Its indicators
// are white while the turret still turns to the aim, green when it points within 1° and may fire, red
// when it may not; after a main-gun shot they go grey and change colour one quarter of the reload at a
// time. A marker slides sideways with the turn the turret still has to make.
class Module_GunSightDR : public InterfaceModuleBase, public IGunSight {
public:
    static constexpr float READY_ANGLE = 1.0F;

    engine::Ref<engine::Transform> indicatorRotationTurret;
    float ratioMoveIndicator = 3;
    // At least four; the first four show the reload steps.
    std::vector<engine::Ref<engine::ui::Sprite>> indicators;
    engine::Color colorDefault = engine::Color::white();
    engine::Color colorNotShot{1, 0, 0, 1};
    engine::Color colorReadyShot{0, 1, 0, 1};
    engine::Color colorReloading{0.5F, 0.5F, 0.5F, 1};
    engine::Color colorReloaded{0.5F, 0.5F, 0.5F, 1};
    engine::Ref<engine::ui::Label> reloadText;

    bool IsWeaponReady() const { return isWeaponReady; }
    bool IsCanShot() const { return isCanShot; }
    bool IsReloading() const { return isReloading; }

    // The naval sight neither moves nor hides for the aiming.
    void ShowTargetGunSight(engine::Vector3, float) override {}
    void HideTargetGunSight() override {}
    void ShowStaticGunSight(engine::Vector3) override {}
    void HideStaticGunSight() override {}
    IProgressBar* TargetLockedProgressBar() override { return nullptr; }
    void MoveIndicatorRotationTurret(float deltaAngle) override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Subscribe(bool on);
    void ApplyColor();
    void PaintAll(engine::Color color);
    void StopReloading();
    void OnMainTankAppeared(EventInfo_SimpleEvent&);
    void OnBattleEnd(EventInfo_I&);
    void OnTankKilled(EventInfo_III& info);
    void OnTankRespawned(EventInfo_I& info);
    void OnCanUseWeapon(EventInfo_B& info);
    void OnWeaponReloaded(EventInfo_I& info);
    void OnMyTankShots(EventInfo_I& info);

    bool wasGunSightEnabledForTutorialLesson = false;
    bool isWeaponReady = false;
    bool isCanShot = true;
    bool isReloading = false;
};
