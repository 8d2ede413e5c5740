/*
 * Keeps a HUD marker over a drone: drone events update the bar and visibility, and LateUpdate
 * places and scales the marker each frame. Add copies a prefab, wakes it and hands it to Init,
 * which subscribes to the drone and shows its current values. Hiding acts on the wrapper rather
 * than on the marker's own object, so the script goes on running. The marker ends either when the
 * drone is destroyed or when its own object is, and both paths drop the subscriptions.
 */
#include "game/hud/markers/DroneIndicator.h"

#include <algorithm>

#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/UICamera.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/Drone.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/BattleGUI.h"
#include "game/ui/ProgressBar.h"

namespace Drone {

namespace {
constexpr int EVENT_PRIORITY = 3;
// Depth at which the unclamped scale would reach 0.
constexpr float DEPTH_OF_SMALLEST = 180;
const engine::Vector3 OFF_SCREEN_DISTANCE{0, 0, -10000};
}  // namespace

DroneIndicator* DroneIndicator::Add(const engine::GameObject& prefab, engine::Transform& parent, Drone& drone) {
    engine::GameObject* copy = engine::Instantiate(&prefab, &parent);
    // Activated before Init, because Awake hides the wrapper and Init then shows it if the drone
    // is active; in the reverse order an active drone's marker would end up hidden.
    copy->SetActive(true);
    DroneIndicator* marker = copy->GetComponent<DroneIndicator>();
    if (marker != nullptr)
        marker->Init(drone, &parent);
    return marker;
}

float DroneIndicator::ScaleFor(float viewportDepth, float minScaleRatio) {
    // With a minimum of 0.5, depth 45 gives 0.75, and from depth 90 on the result stays at 0.5.
    // The minimum must not exceed 1, as std::clamp needs ordered bounds.
    return std::clamp(1 - viewportDepth / DEPTH_OF_SMALLEST, minScaleRatio, 1.0F);
}

void DroneIndicator::Awake() {
    if (engine::GameObject* shown = wrapper.get())
        shown->SetActive(false);
    cachedCamera = engine::Camera::main();
    if (BattleController::MyVehicle() == nullptr) {
        // Remembered so that OnDestroy unsubscribes only if this subscription was made.
        waitsForMainTank = true;
        Dispatcher::Subscribe<EventId::MainTankAppeared, &DroneIndicator::OnMainTankAppeared>(this,
                                                                                             EVENT_PRIORITY);
    }
}

// Call it once per marker, since it adds subscriptions without dropping earlier ones. The events
// report only changes, so the current armour and activity are applied by hand.
void DroneIndicator::Init(Drone& shown, engine::Transform* parent) {
    if (parent)
        transform()->SetParent(parent, false);
    drone = &shown;
    Subscribe(shown, true);
    ArmorChanges(shown.Armor(), shown.MaxArmor());
    if (engine::GameObject* marks = wrapper.get())
        marks->SetActive(shown.Active());
    Colour();
}

const Drone* DroneIndicator::ShownDrone() const {
    return drone.get();
}

// Both directions build the delegates from the same object and methods, so that removal matches
// what was added.
void DroneIndicator::Subscribe(Drone& shown, bool on) {
    const auto armor = engine::MakeDelegate(this, &DroneIndicator::ArmorChanges);
    const auto activity = engine::MakeDelegate(this, &DroneIndicator::ActivityChanges);
    const auto gone = engine::MakeDelegate(this, &DroneIndicator::DroneDestroy);
    if (on) {
        shown.ArmorChangesEvent += armor;
        shown.ActivityChangesEvent += activity;
        shown.DestroyEvent += gone;
    } else {
        shown.ArmorChangesEvent -= armor;
        shown.ActivityChangesEvent -= activity;
        shown.DestroyEvent -= gone;
    }
}

// Friend or foe depends on the own vehicle, so this runs in Init and again once the main tank
// appears.
void DroneIndicator::Colour() {
    const Drone* shown = drone.get();
    if (ProgressBar* bar = armorProgressBar.get(); bar && shown)
        bar->SetBarColor(shown->IsFriend() ? friendProgressbarFillerColor : enemyProgressbarFillerColor);
}

void DroneIndicator::ArmorChanges(int armor, int maxArmor) {
    // The casts avoid integer division: 45 of 60 gives 0.75 rather than 0. A maximum of 0 shows an
    // empty bar.
    if (ProgressBar* bar = armorProgressBar.get())
        bar->SetPercentage(maxArmor > 0 ? static_cast<float>(armor) / static_cast<float>(maxArmor) : 0);
}

void DroneIndicator::ActivityChanges(bool value) {
    if (engine::GameObject* marks = wrapper.get())
        marks->SetActive(value);
}

void DroneIndicator::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    Colour();
}

void DroneIndicator::LateUpdate() {
    engine::GameObject* marks = wrapper.get();
    const VehicleController* mine = BattleController::MyVehicle();
    const Drone* shown = drone.get();
    if (marks == nullptr || !marks->activeSelf() || mine == nullptr || shown == nullptr)
        return;
    // The camera may have been missing at Awake or replaced since, so it is looked up again when
    // the reference is empty.
    if (!cachedCamera)
        cachedCamera = engine::Camera::main();
    const engine::Camera* camera = cachedCamera.get();
    const BattleGUI* hud = BattleGUI::Instance();
    const engine::ui::UICamera* hudCamera = hud ? hud->GuiCamera() : nullptr;
    if (camera == nullptr || hudCamera == nullptr)
        return;
    const engine::Vector3 p = shown->IndicatorPoint();
    const engine::Vector3 v = camera->WorldToViewportPoint(p);
    // A point level with or behind the camera has no usable projection. The marker is moved far
    // away instead of hiding the wrapper, because the guard above returns on an inactive wrapper
    // and nothing here would show it again.
    if (v.z <= 0) {
        transform()->SetPosition(transform()->rotation() * OFF_SCREEN_DISTANCE);
        return;
    }
    const float s = ScaleFor(v.z, minScaleRatio);
    marks->transform()->SetLocalScale({s, s, s});
    const float d = engine::Vector3::Distance(mine->transform()->position(), p);
    // The viewport point goes through screen space into the HUD camera's world, as the two cameras
    // do not share a view.
    engine::Vector3 at = hudCamera->ScreenToWorldPoint(camera->ViewportToScreenPoint(v));
    // The lift grows with distance from the own vehicle: at 400 units with the default 5 it adds
    // 400 * 5 * 0.001 = 2.
    at.y += d * pixelsIndicatorUpToPer1000M * 0.001F;
    transform()->SetPosition(at);
}

void DroneIndicator::DroneDestroy() {
    if (destroyed)
        return;
    if (engine::GameObject* marks = wrapper.get())
        marks->SetActive(false);
    if (Drone* shown = drone.get())
        Subscribe(*shown, false);
    // Cleared after unsubscribing, so OnDestroy finds no drone and does not unsubscribe a second
    // time.
    drone = nullptr;
    destroyed = true;
    engine::Object::Destroy(gameObject());
}

void DroneIndicator::OnDestroy() {
    // Makes a later DroneDestroy return at once, for the case where the marker goes before its
    // drone.
    destroyed = true;
    if (waitsForMainTank)
        Dispatcher::Unsubscribe<EventId::MainTankAppeared, &DroneIndicator::OnMainTankAppeared>(this);
    if (Drone* shown = drone.get())
        Subscribe(*shown, false);
}

void DroneIndicator::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("armorProgressBar", armorProgressBar);
    f("friendProgressbarFillerColor", friendProgressbarFillerColor);
    f("enemyProgressbarFillerColor", enemyProgressbarFillerColor);
    f("minScaleRatio", minScaleRatio);
    f("pixelsIndicatorUpToPer1000M", pixelsIndicatorUpToPer1000M);
}

}  // namespace Drone

ENGINE_REGISTER_COMPONENT(Drone::DroneIndicator, "DroneIndicator");
