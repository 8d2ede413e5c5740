/*
 * Turns turret angles and battle events into the colours of the naval sight's indicators. Three
 * flags hold the state: isReloading, isWeaponReady (turret on target) and isCanShot. The handlers
 * and MoveIndicatorRotationTurret update a flag and then call ApplyColor, which stays silent
 * during a reload; in that time Update lights the steps from the weapon's progress. StopReloading
 * hands the indicators back to ApplyColor, so changes stored meanwhile appear then.
 */
#include "game/hud/gunsights/Module_GunSightDR.h"

#include <array>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"

ENGINE_REGISTER_COMPONENT(Module_GunSightDR, "Module_GunSightDR");

namespace {

constexpr int EVENT_PRIORITY = 3;
// Each reload step lights when the reload passes the middle of its quarter.
constexpr std::array<float, 4> RELOAD_STEPS{0.125F, 0.375F, 0.625F, 0.875F};

// Shot and reload events carry the shell type in int1. Filtering on Usual keeps a missile launch
// or its reload from touching the main gun's display.
bool IsMainGun(const EventInfo_I& info) {
    return info.int1 == static_cast<int>(GunShellInfo::ShellType::Usual);
}

void SetLabelShown(engine::ui::Label* label, bool shown) {
    if (label)
        label->gameObject()->SetActive(shown);
}

}  // namespace

void Module_GunSightDR::Awake() {
    InterfaceModuleBase::Awake();
    Subscribe(true);
    isReloading = false;
    SetLabelShown(reloadText.get(), false);
}

// Subscriptions last from Awake to here and not just while the sight is visible, so a sight hidden
// by a death can still hear the respawn.
void Module_GunSightDR::OnDestroy() {
    Subscribe(false);
    InterfaceModuleBase::OnDestroy();
}

// Both branches must list the same events and handlers; one missing below would leave the
// Dispatcher with a handler on a destroyed object.
void Module_GunSightDR::Subscribe(bool on) {
    using Self = Module_GunSightDR;
    if (on) {
        Dispatcher::Subscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::BattleEnd, &Self::OnBattleEnd>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankKilled, &Self::OnTankKilled>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankRespawned, &Self::OnTankRespawned>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::CanUseWeapon, &Self::OnCanUseWeapon>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::WeaponReloaded, &Self::OnWeaponReloaded>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::MyTankShots, &Self::OnMyTankShots>(this, EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this);
        Dispatcher::Unsubscribe<EventId::BattleEnd, &Self::OnBattleEnd>(this);
        Dispatcher::Unsubscribe<EventId::TankKilled, &Self::OnTankKilled>(this);
        Dispatcher::Unsubscribe<EventId::TankRespawned, &Self::OnTankRespawned>(this);
        Dispatcher::Unsubscribe<EventId::CanUseWeapon, &Self::OnCanUseWeapon>(this);
        Dispatcher::Unsubscribe<EventId::WeaponReloaded, &Self::OnWeaponReloaded>(this);
        Dispatcher::Unsubscribe<EventId::MyTankShots, &Self::OnMyTankShots>(this);
    }
}

void Module_GunSightDR::PaintAll(engine::Color color) {
    for (engine::ui::Sprite* sprite : indicators)
        if (sprite)
            sprite->SetColor(color);
}

void Module_GunSightDR::ApplyColor() {
    // The reload has precedence: painting here would wipe out the grey and the steps already lit.
    if (isReloading)
        return;
    // Pointing is tested before permission, so a turret 30 degrees off shows colorDefault even
    // when firing is forbidden.
    if (!isWeaponReady)
        PaintAll(colorDefault);
    else
        PaintAll(isCanShot ? colorReadyShot : colorNotShot);
}

void Module_GunSightDR::MoveIndicatorRotationTurret(float deltaAngle) {
    if (engine::Transform* marker = indicatorRotationTurret.get()) {
        engine::Vector3 local = marker->localPosition();
        // Only x is replaced, so the layout keeps y and z. With the default ratio of 3, an angle
        // of -0.5 gives x = -1.5.
        local.x = ratioMoveIndicator * deltaAngle;
        marker->SetLocalPosition(local);
    }
    const bool ready = std::abs(deltaAngle) < READY_ANGLE;
    // The marker has moved by now; repainting is needed only when the turret crosses the limit.
    if (ready == isWeaponReady)
        return;
    // Stored even during a reload, when ApplyColor returns at once, so that StopReloading later
    // paints the current state.
    isWeaponReady = ready;
    ApplyColor();
}

void Module_GunSightDR::Update() {
    const VehicleController* mine = BattleController::MyVehicle();
    if (!mine)
        return;
    if (isReloading) {
        const float progress = mine->WeaponReloadingProgress();
        // Steps are only ever lit here, and turning them grey again is left to the next shot. At
        // progress 0.7 the first three are lit; both bounds matter, as indicators may hold more or
        // fewer entries than there are steps.
        for (size_t i = 0; i < RELOAD_STEPS.size() && i < indicators.size(); ++i)
            if (engine::ui::Sprite* sprite = indicators[i].get(); sprite && progress > RELOAD_STEPS[i])
                sprite->SetColor(colorReloaded);
    }
    // During the tutorial the sight waits until primary fire is switched on. The flag makes this
    // happen once, so a later hide is not undone on the next frame.
    if (!ProfileInfo::IsBattleTutorialCompleted() && !wasGunSightEnabledForTutorialLesson &&
        mine->PrimaryFireIsOn()) {
        wasGunSightEnabledForTutorialLesson = true;
        SetActive(true);
    }
}

void Module_GunSightDR::StopReloading() {
    // Must be cleared before ApplyColor, which would otherwise return early and leave the reload
    // colours in place.
    isReloading = false;
    SetLabelShown(reloadText.get(), false);
    ApplyColor();
}

void Module_GunSightDR::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    if (ProfileInfo::IsBattleTutorialCompleted())
        SetActive(true);
}

void Module_GunSightDR::OnBattleEnd(EventInfo_I&) {
    SetActive(false);
}

void Module_GunSightDR::OnTankKilled(EventInfo_III& info) {
    if (info.int1 == BattleController::MyPlayerId())
        SetActive(false);
}

void Module_GunSightDR::OnTankRespawned(EventInfo_I& info) {
    if (info.int1 != BattleController::MyPlayerId())
        return;
    // The respawned ship's guns start loaded and no reload-end follows a reload the death cut short, so
    // the grey steps of that reload would stay for good.
    if (isReloading)
        StopReloading();
    SetActive(true);
}

void Module_GunSightDR::OnCanUseWeapon(EventInfo_B& info) {
    // A repeated value changes nothing, so the indicators are not repainted.
    if (info.bool1 == isCanShot)
        return;
    isCanShot = info.bool1;
    ApplyColor();
}

void Module_GunSightDR::OnWeaponReloaded(EventInfo_I& info) {
    if (IsMainGun(info))
        StopReloading();
}

void Module_GunSightDR::OnMyTankShots(EventInfo_I& info) {
    if (!IsMainGun(info))
        return;
    isReloading = true;
    SetLabelShown(reloadText.get(), true);
    // Painted directly because ApplyColor does nothing once isReloading is set. Every indicator
    // goes grey, including steps lit by an earlier reload.
    PaintAll(colorReloading);
}

void Module_GunSightDR::Fields(engine::FieldVisitor& f) {
    // The base fields come first. The state flags are not listed, so they start from their
    // initializers in the class.
    InterfaceModuleBase::Fields(f);
    f("indicatorRotationTurret", indicatorRotationTurret);
    f("ratioMoveIndicator", ratioMoveIndicator);
    f("indicators", indicators);
    f("colorDefault", colorDefault);
    f("colorNotShot", colorNotShot);
    f("colorReadyShot", colorReadyShot);
    f("colorReloading", colorReloading);
    f("colorReloaded", colorReloaded);
    f("reloadText", reloadText);
}
