/*
 * Shows readiness by switching whole objects on and off and by filling a reload bar. Presses,
 * shots, reloads and CanUseWeapon messages all end in SetColor, which derives the icons and the
 * overlay from the base class's state. The bar is separate: Update copies the vehicle's progress
 * into it each frame, but only while the button is reloading.
 */
#include "game/hud/buttons/FireButtonDR.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/ui/ProgressBar.h"

ENGINE_REGISTER_COMPONENT(FireButtonDR, "FireButtonDR");

namespace {

constexpr int EVENT_PRIORITY = 3;

void SetObjectActive(engine::Component* part, bool active) {
    if (part)
        part->gameObject()->SetActive(active);
}

}  // namespace

void FireButtonDR::Awake() {
    FireButtonBase::Awake();
    // The bar runs from 0 to 1, and a gun that has not fired yet shows it full.
    if (ProgressBar* bar = reloadBar.get())
        bar->SetPercentage(1);
    Dispatcher::Subscribe<EventId::CanUseWeapon, &FireButtonDR::OnCanUseWeapon>(this, EVENT_PRIORITY);
}

void FireButtonDR::OnDestroy() {
    FireButtonBase::OnDestroy();
    Dispatcher::Unsubscribe<EventId::CanUseWeapon, &FireButtonDR::OnCanUseWeapon>(this);
}

void FireButtonDR::Update() {
    // Outside a reload the bar is left alone, so the 1 written by Awake or OnReloaded stays.
    if (!IsReloading())
        return;
    ProgressBar* bar = reloadBar.get();
    const VehicleController* mine = BattleController::MyVehicle();
    if (bar && mine)
        bar->SetPercentage(mine->WeaponReloadingProgress());
}

// Exactly one of the two icons is active after this call, provided both are set. The overlay
// depends on the touch alone, so it can show over either icon.
void FireButtonDR::SetColor() {
    SetObjectActive(sprIconOff.get(), IsReloading());
    SetObjectActive(sprIconOn.get(), !IsReloading());
    if (engine::GameObject* down = objDown.get())
        down->SetActive(IsPressed());
}

void FireButtonDR::FireButton_Down() {
    SetColor();
}

void FireButtonDR::FireButton_Up() {
    SetColor();
}

void FireButtonDR::SimulateReloading() {
    // The flag has to be set before SetColor reads it, or the on icon would stay.
    FireButtonBase::SimulateReloading();
    SetColor();
}

void FireButtonDR::OnReloaded(EventInfo_I& info) {
    // Full for every weapon's reload; a button still reloading gets its progress back next frame.
    if (ProgressBar* bar = reloadBar.get())
        bar->SetPercentage(1);
    // Clears the reloading flag if the message is for this shell kind; SetColor must follow it to
    // show the result.
    FireButtonBase::OnReloaded(info);
    SetColor();
}

void FireButtonDR::OnCanUseWeapon(EventInfo_B& info) {
    engine::Debug::Log("Can use weapon");
    canUseWeapon = info.bool1;
    SetColor();
}

void FireButtonDR::Fields(engine::FieldVisitor& f) {
    FireButtonBase::Fields(f);
    f("sprIconOn", sprIconOn);
    f("sprIconOff", sprIconOff);
    f("objDown", objDown);
    f("reloadBar", reloadBar);
    f("canUseWeapon", canUseWeapon);
}
