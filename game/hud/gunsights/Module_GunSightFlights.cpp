/*
 * Draws the aiming sights of the flying vehicles: three modules built on Module_GunSightTank and
 * two small scripts that stand alone. TargetAimed events for the own player choose between the
 * free-aim and the target display, while the Show and Hide calls place the sights on the screen
 * from world positions. The modules extend the base's Awake, Subscribe and Fields by calling them
 * first; the scripts manage their own subscriptions. The missile lamp is a shared struct, and its
 * owners forward events to it.
 */
#include "game/hud/gunsights/Module_GunSightFlights.h"

#include <optional>

#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/HudPeers.h"
#include "game/hud/gunsights/ProgressBarSectored.h"

ENGINE_REGISTER_COMPONENT(Module_GunSightOL, "Module_GunSightOL");
ENGINE_REGISTER_COMPONENT(Module_GunSightCD, "Module_GunSightCD");
ENGINE_REGISTER_COMPONENT(Module_GunSightRQ, "Module_GunSightRQ");
ENGINE_REGISTER_COMPONENT(StaticGunSightRQL, "StaticGunSightRQL");
ENGINE_REGISTER_COMPONENT(GunSightRQL, "GunSightRQL");

namespace {

constexpr int EVENT_PRIORITY = 3;

// Events name the player they concern, so handlers use this to ignore those about other ships.
bool IsMine(int playerId) {
    return playerId == BattleController::MyPlayerId();
}

// Accepts null, so a sight that is not wired up in the layout is skipped. The comparison avoids a
// redundant SetActive when callers repeat the same request, and it looks at the object's own flag,
// not at its parents.
void Activate(engine::GameObject* object, bool active) {
    if (object && object->activeSelf() != active)
        object->SetActive(active);
}

// Switches the whole game object of the component, not just the component.
void Activate(engine::Component* part, bool active) {
    if (part)
        Activate(part->gameObject(), active);
}

void Spin(engine::ui::Sprite* sprite, float degrees) {
    // The turn is multiplied onto the current local rotation, so repeated calls add up. A null
    // sprite gives a null transform and nothing happens.
    if (engine::Transform* turned = sprite ? sprite->transform() : nullptr)
        turned->SetLocalRotation(turned->localRotation() * engine::Quaternion::Euler(0, 0, degrees));
}

}  // namespace

// --- OrbitLynx

void Module_GunSightOL::Awake() {
    Module_GunSightTank::Awake();
    // Both sights start hidden: the fixed one here, the target one through SetState. The fixed one
    // waits for the ship to appear.
    Activate(staticGunsight.get(), false);
    SetState(States::Static);
}

void Module_GunSightOL::Subscribe(bool on) {
    using Self = Module_GunSightOL;
    // The base's events follow the same flag, so one call adds or removes the whole set. Each
    // subscription here needs its counterpart in the other branch.
    Module_GunSightTank::Subscribe(on);
    if (on) {
        Dispatcher::Subscribe<EventId::TargetAimed, &Self::OnTargetAimed>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::MyTankRespawned, &Self::OnMyTankRespawned>(this, EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::TargetAimed, &Self::OnTargetAimed>(this);
        Dispatcher::Unsubscribe<EventId::MyTankRespawned, &Self::OnMyTankRespawned>(this);
    }
}

void Module_GunSightOL::SetState(States value) {
    state = value;
    // Only the target sight depends on the state. The fixed sight is left as it is, so it can stay
    // visible while a target is aimed.
    Activate(targetGunsight.get(), state == States::Target);
}

void Module_GunSightOL::OnMainTankAppeared(EventInfo_SimpleEvent& info) {
    Module_GunSightTank::OnMainTankAppeared(info);
    // Also during the battle tutorial, when the module itself may still be hidden.
    Activate(staticGunsight.get(), true);
}

void Module_GunSightOL::OnMyTankRespawned(EventInfo_SimpleEvent&) {
    // Undoes the hiding done in OnMyTankKilled. The target sight is not restored here; it returns
    // with the next TargetAimed that reports a target.
    Activate(staticGunsight.get(), true);
}

void Module_GunSightOL::OnMyTankKilled() {
    // Hides the object without changing state, which may still be Target afterwards.
    Activate(targetGunsight.get(), false);
    Activate(staticGunsight.get(), false);
}

void Module_GunSightOL::OnTargetAimed(EventInfo_IIB& info) {
    if (IsMine(info.int1))
        SetState(info.bool1 ? States::Target : States::Static);
}

void Module_GunSightOL::ShowTargetGunSight(engine::Vector3 position, float) {
    // Moves the sight but does not show it; visibility is decided by SetState. The target sight
    // goes through SmoothMove, whereas the fixed sight is set straight to its point.
    if (engine::GameObject* sight = targetGunsight.get())
        SmoothMove(*sight->transform(), ScreenPoint(position));
}

void Module_GunSightOL::HideTargetGunSight() {
    Activate(targetGunsight.get(), false);
}

void Module_GunSightOL::ShowStaticGunSight(engine::Vector3 position) {
    engine::GameObject* sight = staticGunsight.get();
    // A sight hidden by a death is not moved, and this call does not switch it back on.
    if (sight && sight->activeSelf())
        sight->transform()->SetPosition(ScreenPoint(position));
}

void Module_GunSightOL::FrameStep(VehicleController&) {
    const engine::GameObject* sight = targetGunsight.get();
    // The state alone is not enough, because HideTargetGunSight and a death hide the object while
    // state can remain Target.
    if (state != States::Target || !sight || !sight->activeSelf())
        return;
    const float dt = engine::Time::deltaTime();
    // Speeds are in degrees per second: at the default 50, a frame of 0.02 s turns the inner ring
    // by 1 degree and the outer ring, at -50, by -1.
    Spin(innerSprite.get(), innerRotationSpeed * dt);
    Spin(outerSprite.get(), outerRotationSpeed * dt);
}

void Module_GunSightOL::Fields(engine::FieldVisitor& f) {
    Module_GunSightTank::Fields(f);
    f("staticGunsight", staticGunsight);
    f("targetGunsight", targetGunsight);
    f("innerSprite", innerSprite);
    f("outerSprite", outerSprite);
    f("innerRotationSpeed", innerRotationSpeed);
    f("outerRotationSpeed", outerRotationSpeed);
}

// --- CloudDuelist

void Module_GunSightCD::Awake() {
    Module_GunSightTank::Awake();
    // Hides the target sight from the start; the fixed one keeps whatever the layout gave it.
    SetState(States::Static);
}

void Module_GunSightCD::Subscribe(bool on) {
    Module_GunSightTank::Subscribe(on);
    if (on)
        Dispatcher::Subscribe<EventId::TargetAimed, &Module_GunSightCD::OnTargetAimed>(this, EVENT_PRIORITY);
    else
        Dispatcher::Unsubscribe<EventId::TargetAimed, &Module_GunSightCD::OnTargetAimed>(this);
}

void Module_GunSightCD::SetState(States value) {
    // Nothing in this module but State() reads the stored value; what is visible follows from the
    // Activate call.
    state = value;
    Activate(targetGunSightWrapper.get(), state == States::Target);
}

void Module_GunSightCD::OnTargetAimed(EventInfo_IIB& info) {
    if (IsMine(info.int1))
        SetState(info.bool1 ? States::Target : States::Static);
}

void Module_GunSightCD::OnMyTankKilled() {
    // Lasts until the next ShowStaticGunSight, which switches the wrapper on again by itself.
    Activate(staticGunSightWrapper.get(), false);
}

void Module_GunSightCD::ShowTargetGunSight(engine::Vector3 position, float) {
    if (engine::GameObject* sight = targetGunSightWrapper.get())
        SmoothMove(*sight->transform(), ScreenPoint(position));
}

void Module_GunSightCD::HideTargetGunSight() {
    Activate(targetGunSightWrapper.get(), false);
    // The lock-on ring is told separately, so that it can react to the end of aiming as well as
    // being hidden with its sight.
    if (ProgressBarSectored* ring = targetLockedBar.get())
        ring->OnHideGunSight();
}

void Module_GunSightCD::ShowStaticGunSight(engine::Vector3 position) {
    if (engine::GameObject* sight = staticGunSightWrapper.get()) {
        // Called with every placement, which is cheap because Activate does nothing if the wrapper
        // is already on.
        Activate(sight, true);
        sight->transform()->SetPosition(ScreenPoint(position));
    }
}

IProgressBar* Module_GunSightCD::TargetLockedProgressBar() {
    // Null when the layout has no ring, so callers must check the result.
    return targetLockedBar.get();
}

void Module_GunSightCD::Fields(engine::FieldVisitor& f) {
    Module_GunSightTank::Fields(f);
    f("staticGunSightWrapper", staticGunSightWrapper);
    f("targetGunSightWrapper", targetGunSightWrapper);
    f("targetLockedBar", targetLockedBar);
}

// --- RotorQuarrel

void MissileAimedIndicator::Dim() {
    // Sets the inactive colour only; the sprite stays visible.
    if (engine::ui::SlicedSprite* sprite = sprMissileAimed.get())
        sprite->SetColor(missileAimedInactiveColor);
}

void MissileAimedIndicator::OnSACLOSLaunchRequired(const EventInfo_B& info) {
    engine::ui::SlicedSprite* sprite = sprMissileAimed.get();
    if (!sprite)
        return;
    // Stays false when there is no own vehicle or it carries no such missile, so the lamp is then
    // dark even if a launch is wanted.
    bool ready = false;
    if (VehicleController* mine = BattleController::MyVehicle()) {
        const auto missile = mine->weapons.find(GunShellInfo::ShellType::Missile_SACLOS);
        // The end() test must come first, since the iterator may only be dereferenced when the
        // weapon was found.
        ready = missile != mine->weapons.end() && missile->second.IsReady();
    }
    // Readiness is sampled at the moment of the event. A missile that becomes ready later does not
    // light the lamp until the next SACLOSLaunchRequired.
    sprite->SetColor(info.bool1 && ready ? missileAimedActiveColor : missileAimedInactiveColor);
}

void MissileAimedIndicator::OnSecondaryWeaponUsedHL(const EventInfo_U& info) {
    const std::optional<int32_t> player = hud::IntItem(info, 0);
    const std::optional<int32_t> shell = hud::IntItem(info, 1);
    // Either item may be absent. The player is checked before it is dereferenced, and an empty
    // shell simply compares unequal. Once the own missile is launched the lamp goes dark without
    // waiting for another event.
    if (player && IsMine(*player) && shell == static_cast<int32_t>(GunShellInfo::ShellType::Missile_SACLOS))
        Dim();
}

void Module_GunSightRQ::Awake() {
    Module_GunSightTank::Awake();
    // Gives the lamp a defined colour before the first launch event arrives.
    indicator.Dim();
}

void Module_GunSightRQ::Subscribe(bool on) {
    using Self = Module_GunSightRQ;
    Module_GunSightTank::Subscribe(on);
    if (on) {
        Dispatcher::Subscribe<EventId::TargetAimed, &Self::OnTargetAimed>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::SACLOSLaunchRequired, &Self::OnSACLOSLaunchRequired>(this,
                                                                                            EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::SecondaryWeaponUsedHL, &Self::OnSecondaryWeaponUsedHL>(this,
                                                                                              EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::TargetAimed, &Self::OnTargetAimed>(this);
        Dispatcher::Unsubscribe<EventId::SACLOSLaunchRequired, &Self::OnSACLOSLaunchRequired>(this);
        Dispatcher::Unsubscribe<EventId::SecondaryWeaponUsedHL, &Self::OnSecondaryWeaponUsedHL>(this);
    }
}

void Module_GunSightRQ::OnTargetAimed(EventInfo_IIB& info) {
    if (IsMine(info.int1))
        Activate(gunsightWrapper.get(), !info.bool1);
}

void Module_GunSightRQ::ShowTargetGunSight(engine::Vector3 position, float distance) {
    engine::ui::Sprite* sight = targetGunSight.get();
    if (!sight)
        return;
    // Unlike the other two modules, this one shows its target sight on placement and not on
    // TargetAimed, so it reappears with the next call after HideTargetGunSight.
    Activate(sight, true);
    // The two scale fields are passed as the limits, 0.8 and 1 by default.
    ScaleByDistance(*sight->transform(), distance, minGunsightScale, maxGunsightScale);
    SmoothMove(*sight->transform(), ScreenPoint(position));
}

void Module_GunSightRQ::HideTargetGunSight() {
    Activate(targetGunSight.get(), false);
}

void Module_GunSightRQ::ShowStaticGunSight(engine::Vector3 position) {
    const VehicleController* mine = BattleController::MyVehicle();
    engine::GameObject* sight = gunsightWrapper.get();
    // While a target is aimed the wrapper is left where it was. With no own vehicle there is no
    // target either, so the sight still moves.
    if (sight && !(mine && mine->TargetAimed()))
        sight->transform()->SetPosition(ScreenPoint(position));
}

void Module_GunSightRQ::Fields(engine::FieldVisitor& f) {
    Module_GunSightTank::Fields(f);
    f("targetGunSight", targetGunSight);
    f("gunsightWrapper", gunsightWrapper);
    f("minGunsightScale", minGunsightScale);
    f("maxGunsightScale", maxGunsightScale);
    // The lamp is a plain struct, so its members are listed one by one. GunSightRQL uses the same
    // three names.
    f("sprMissileAimed", indicator.sprMissileAimed);
    f("missileAimedActiveColor", indicator.missileAimedActiveColor);
    f("missileAimedInactiveColor", indicator.missileAimedInactiveColor);
}

void StaticGunSightRQL::Awake() {
    // This script derives straight from engine::Script, so it subscribes by itself, and OnDestroy
    // must remove exactly this handler.
    Dispatcher::Subscribe<EventId::TargetAimed, &StaticGunSightRQL::OnTargetAimed>(this, EVENT_PRIORITY);
}

void StaticGunSightRQL::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TargetAimed, &StaticGunSightRQL::OnTargetAimed>(this);
}

void StaticGunSightRQL::OnTargetAimed(EventInfo_IIB& info) {
    engine::ui::Sprite* sprite = sprStaticGunSight.get();
    if (!sprite || !IsMine(info.int1))
        return;
    // The colour is set before the visibility, so when the target is lost the sprite comes back
    // already in activeColor.
    sprite->SetColor(info.bool1 ? inactiveColor : activeColor);
    Activate(sprite, !info.bool1);
}

void StaticGunSightRQL::Fields(engine::FieldVisitor& f) {
    f("sprStaticGunSight", sprStaticGunSight);
    f("activeColor", activeColor);
    f("inactiveColor", inactiveColor);
}

void GunSightRQL::Awake() {
    Dispatcher::Subscribe<EventId::SecondaryWeaponUsedHL, &GunSightRQL::OnSecondaryWeaponUsedHL>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::SACLOSLaunchRequired, &GunSightRQL::OnSACLOSLaunchRequired>(
        this, EVENT_PRIORITY);
    // Without this the lamp would keep its layout colour until the first event. From then on it
    // changes only through the two handlers subscribed above.
    indicator.Dim();
}

void GunSightRQL::OnDestroy() {
    // Both handlers added in Awake are removed, because the Dispatcher was given a pointer to this
    // object.
    Dispatcher::Unsubscribe<EventId::SecondaryWeaponUsedHL, &GunSightRQL::OnSecondaryWeaponUsedHL>(this);
    Dispatcher::Unsubscribe<EventId::SACLOSLaunchRequired, &GunSightRQL::OnSACLOSLaunchRequired>(this);
}

void GunSightRQL::Fields(engine::FieldVisitor& f) {
    f("sprMissileAimed", indicator.sprMissileAimed);
    f("missileAimedActiveColor", indicator.missileAimedActiveColor);
    f("missileAimedInactiveColor", indicator.missileAimedInactiveColor);
}
