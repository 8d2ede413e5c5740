#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/hud/gunsights/Module_GunSightTanks.h"

class ProgressBarSectored;

// The space ship's sight: a fixed sight where the guns point from the ship's appearance until it is
// killed, and two rings turning in opposite directions round an aimed target.
class Module_GunSightOL : public Module_GunSightTank {
public:
    enum class States : int32_t { Static = 0, Target = 1 };

    engine::Ref<engine::GameObject> staticGunsight;
    engine::Ref<engine::GameObject> targetGunsight;
    engine::Ref<engine::ui::Sprite> innerSprite;
    engine::Ref<engine::ui::Sprite> outerSprite;
    float innerRotationSpeed = 50;
    float outerRotationSpeed = -50;

    States State() const { return state; }
    void SetState(States value);

    void ShowTargetGunSight(engine::Vector3 position, float distance) override;
    void HideTargetGunSight() override;
    void ShowStaticGunSight(engine::Vector3 position) override;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void Subscribe(bool on) override;
    void FrameStep(VehicleController& mine) override;
    void OnMainTankAppeared(EventInfo_SimpleEvent& info) override;
    void OnMyTankKilled() override;

private:
    void OnTargetAimed(EventInfo_IIB& info);
    void OnMyTankRespawned(EventInfo_SimpleEvent&);

    States state = States::Static;
};

// The warplane's sight: a fixed sight ahead of the aircraft, and a target sight with the missile's lock-on
// ring while a target is aimed.
class Module_GunSightCD : public Module_GunSightTank {
public:
    enum class States : int32_t { Static = 0, Target = 1 };

    engine::Ref<engine::GameObject> staticGunSightWrapper;
    engine::Ref<engine::GameObject> targetGunSightWrapper;
    engine::Ref<ProgressBarSectored> targetLockedBar;

    States State() const { return state; }
    void SetState(States value);

    void ShowTargetGunSight(engine::Vector3 position, float distance) override;
    void HideTargetGunSight() override;
    void ShowStaticGunSight(engine::Vector3 position) override;
    IProgressBar* TargetLockedProgressBar() override;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void Subscribe(bool on) override;
    void OnMyTankKilled() override;

private:
    void OnTargetAimed(EventInfo_IIB& info);

    States state = States::Static;
};

// The helicopter's missile indicator, lit while a launch is wanted and the missile is ready.
struct MissileAimedIndicator {
    engine::Ref<engine::ui::SlicedSprite> sprMissileAimed;
    engine::Color missileAimedActiveColor = engine::Color::white();
    engine::Color missileAimedInactiveColor = engine::Color::white();

    void Dim();
    void OnSACLOSLaunchRequired(const EventInfo_B& info);
    void OnSecondaryWeaponUsedHL(const EventInfo_U& info);
};

// The helicopter's sight: a target sight sized by distance, a fixed sight while nothing is aimed, and the
// missile indicator.
class Module_GunSightRQ : public Module_GunSightTank {
public:
    engine::Ref<engine::ui::Sprite> targetGunSight;
    engine::Ref<engine::GameObject> gunsightWrapper;
    float minGunsightScale = 0.8F;
    float maxGunsightScale = 1;
    MissileAimedIndicator indicator;

    void ShowTargetGunSight(engine::Vector3 position, float distance) override;
    void HideTargetGunSight() override;
    void ShowStaticGunSight(engine::Vector3 position) override;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void Subscribe(bool on) override;
    void OnMainTankAppeared(EventInfo_SimpleEvent&) override {}
    void OnMyTankKilled() override { HideTargetGunSight(); }

private:
    void OnTargetAimed(EventInfo_IIB& info);
    void OnSACLOSLaunchRequired(EventInfo_B& info) { indicator.OnSACLOSLaunchRequired(info); }
    void OnSecondaryWeaponUsedHL(EventInfo_U& info) { indicator.OnSecondaryWeaponUsedHL(info); }
};

// The gunship's fixed sight, dimmed and hidden while the own helicopter has a target aimed.
class StaticGunSightRQL : public engine::Script {
public:
    engine::Ref<engine::ui::Sprite> sprStaticGunSight;
    engine::Color activeColor = engine::Color::white();
    engine::Color inactiveColor = engine::Color::white();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTargetAimed(EventInfo_IIB& info);
};

// The gunship's missile indicator on its own.
class GunSightRQL : public engine::Script {
public:
    MissileAimedIndicator indicator;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnSACLOSLaunchRequired(EventInfo_B& info) { indicator.OnSACLOSLaunchRequired(info); }
    void OnSecondaryWeaponUsedHL(EventInfo_U& info) { indicator.OnSecondaryWeaponUsedHL(info); }
};
