/*
 * Drives the battle gauges for the player's own vehicle: armor and reload bars, a bar that circles
 * to point at a tagged marker, and speed and altitude pointers with labels. Armor is refreshed
 * when an event arrives, while reload is polled in Update. The helicopter and SL variants feed the
 * same SetReloadBar from other sources. The speed and altitude gauge first needs its limits from
 * Calibrate and its aircraft from Init, after which LateUpdate passes live values to Show. Without
 * a vehicle the updates return early and leave the gauges as they were.
 */
#include "game/hud/buttons/Instruments.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/air/FlightController.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/core/bus/Dispatcher.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/buttons/SuperWeaponSwitch.h"
#include "game/ui/ProgressBar.h"

ENGINE_REGISTER_COMPONENT(SelfTankProgressBars, "SelfTankProgressBars");
ENGINE_REGISTER_COMPONENT(IndicatorsOfSpeedNAltitude, "IndicatorsOfSpeedNAltitude");
ENGINE_REGISTER_COMPONENT(SelfHelicopterProgressBars, "SelfHelicopterProgressBars");
ENGINE_REGISTER_COMPONENT(SelfTankProgressBarsSL, "SelfTankProgressBarsSL");
ENGINE_REGISTER_COMPONENT(RoundBarSL, "RoundBarSL");

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr int RESPAWN_PRIORITY = 1;

// A vehicle without a usual weapon reads as 1, so the bar looks fully loaded instead of empty.
float ReloadProgress(const VehicleController& vehicle) {
    const auto usual = vehicle.weapons.find(GunShellInfo::ShellType::Usual);
    return usual == vehicle.weapons.end() ? 1.0F : usual->second.ReloadingProgress();
}

// Highest pointer position on a bar: its scaled height less the offset. A bar 200 high at scale 1
// with an offset of 10 gives 190. A missing bar gives 0.
float ScaleTop(const engine::ui::SlicedSprite* bar, float topOffset) {
    return bar ? bar->dimensions().y * bar->scale().y - topOffset : 0;
}

// Keeps the pointer's x and sets its z to 0, so only the height follows the value.
void SetPointerY(engine::Transform* pointer, float y) {
    if (pointer)
        pointer->SetLocalPosition({pointer->localPosition().x, y, 0});
}

// Rounds up, so 12.1 is shown as 13 and a small positive value does not appear as 0.
void SetCeiling(engine::ui::Label* label, float value) {
    if (label)
        label->SetText(std::to_string(static_cast<long long>(std::ceil(value))));
}

}  // namespace

// The casts avoid integer division, which would turn 50 of 200 into 0 instead of 0.25. A maximum
// of zero or less gives 0 and so avoids dividing by zero.
float SelfTankProgressBars::ArmorFraction(int armor, int maxArmor) {
    return maxArmor > 0 ? static_cast<float>(armor) / static_cast<float>(maxArmor) : 0.0F;
}

// Each subscription here has its counterpart in OnDestroy. A handler added to one must be added to
// the other, or the dispatcher would keep an entry for a destroyed object.
void SelfTankProgressBars::Awake() {
    Dispatcher::Subscribe<EventId::MainTankAppeared, &SelfTankProgressBars::OnMainTankAppeared>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankHealthChanged, &SelfTankProgressBars::OnTankHealthChanged>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankRespawned, &SelfTankProgressBars::OnTankRespawned>(this,
                                                                                          RESPAWN_PRIORITY);
}

void SelfTankProgressBars::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &SelfTankProgressBars::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::TankHealthChanged, &SelfTankProgressBars::OnTankHealthChanged>(this);
    Dispatcher::Unsubscribe<EventId::TankRespawned, &SelfTankProgressBars::OnTankRespawned>(this);
}

void SelfTankProgressBars::RefreshArmor() {
    const VehicleController* mine = BattleController::MyVehicle();
    ProgressBar* bar = armorProgressBar.get();
    if (!mine || !bar)
        return;
    const TankData* record = mine->data.get();
    // A vehicle without its data record counts as having a maximum of 0, which empties the bar.
    bar->SetPercentage(ArmorFraction(mine->Armor(), record ? record->maxArmor : 0));
}

void SelfTankProgressBars::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    RefreshArmor();
}

// The event is raised with a player id in int1, and those for other players are ignored. The new
// value is not taken from the event; RefreshArmor reads it from the vehicle.
void SelfTankProgressBars::OnTankHealthChanged(EventInfo_II& info) {
    if (info.int1 == BattleController::MyPlayerId())
        RefreshArmor();
}

void SelfTankProgressBars::OnTankRespawned(EventInfo_I& info) {
    if (info.int1 == BattleController::MyPlayerId())
        RefreshArmor();
}

void SelfTankProgressBars::Update() {
    if (const VehicleController* mine = BattleController::MyVehicle())
        SetReloadBar(ReloadProgress(*mine));
}

void SelfTankProgressBars::SetReloadBar(float value) {
    if (ProgressBar* bar = weaponReloadProgressBar.get())
        bar->SetPercentage(value);
}

// A super weapon takes over the bar completely. If its info is present but its consumable is not,
// the bar keeps its last value and does not fall back to the missile. Without a super weapon the
// guided missile is shown, or a full bar if the vehicle carries none.
void SelfHelicopterProgressBars::Update() {
    const VehicleController* mine = BattleController::MyVehicle();
    if (mine == nullptr)
        return;
    if (mine->SuperWeaponInfo() != nullptr) {
        if (const BattleConsumable* super = mine->SuperWeaponBC())
            SetReloadBar(super->ReloadProgress());
        return;
    }
    const auto missile = mine->weapons.find(GunShellInfo::ShellType::Missile_SACLOS);
    SetReloadBar(missile == mine->weapons.end() ? 1.0F : missile->second.ReloadingProgress());
}

// Picks one of four source bars by weapon kind and by touch or non-touch controls. The choice is
// made once, and Update then only reads from it. With no switcher present the rocket bars are
// used.
void SelfTankProgressBarsSL::Start() {
    const FireButtonSwitcherToSuperWeapon* switcher = FireButtonSwitcherToSuperWeapon::Instance();
    isSuperWeaponUse = switcher != nullptr && switcher->IsSuperWeaponUse();
    const bool touch = BattleGUI::IsTargetPlatformForShowingJoysticks();
    if (isSuperWeaponUse)
        currentProgressBar = touch ? superWeaponBarSourceTouch : superWeaponBarSourceNonTouch;
    else
        currentProgressBar = touch ? rocketBarSourceTouch : rocketBarSourceNonTouch;
    // Hides the cue until Update finds a value that reaches the threshold.
    if (engine::ui::Sprite* cue = mGunSprite.get())
        cue->SetAlpha(0);
}

void SelfTankProgressBarsSL::Update() {
    VehicleController* mine = BattleController::MyVehicle();
    if (mine == nullptr)
        return;
    if (const ProgressBar* source = currentProgressBar.get()) {
        // The source bars are empty once ready; this one is then full.
        const float progress = source->Percentage();
        // Only an exact 0 is turned into 1; a source at 0.4 is passed on as 0.4.
        SetReloadBar(progress == 0 ? 1.0F : progress);
    }
    if (engine::ui::Sprite* cue = mGunSprite.get()) {
        const float heat = mine->WeaponReloadingProgress();
        // Below the threshold the cue is invisible, and from the threshold up its alpha equals the
        // value. With a threshold of 0.5, a value of 0.4 gives 0 and 0.6 gives 0.6.
        cue->SetAlpha(heat >= minValueToStartBlinking ? heat : 0.0F);
    }
}

void SelfTankProgressBarsSL::Fields(engine::FieldVisitor& f) {
    SelfTankProgressBars::Fields(f);
    f("rocketBarSourceTouch", rocketBarSourceTouch);
    f("rocketBarSourceNonTouch", rocketBarSourceNonTouch);
    f("superWeaponBarSourceTouch", superWeaponBarSourceTouch);
    f("superWeaponBarSourceNonTouch", superWeaponBarSourceNonTouch);
    f("mGunSprite", mGunSprite);
    f("minValueToStartBlinking", minValueToStartBlinking);
}

void RoundBarSL::Start() {
    goForAltitudeFromSeaLevel = engine::GameObject::FindWithTag("ForAltitudeFromSeaLevel");
}

// Places the bar on a circle of RADIUS, in the direction of the marker as seen from the vehicle.
void RoundBarSL::Update() {
    const VehicleController* mine = BattleController::MyVehicle();
    const engine::GameObject* marker = goForAltitudeFromSeaLevel.get();
    if (mine == nullptr || marker == nullptr)
        return;
    // Going into the vehicle's own space makes the bar react to its roll and pitch, not just to
    // its position.
    const engine::Vector3 p = mine->transform()->InverseTransformPoint(marker->transform()->position());
    // Dropping z leaves the direction across the vehicle's sideways and upward axes. A marker at
    // (0, -50, 30) gives (0, -1, 0), so the bar sits at the bottom of the circle.
    const engine::Vector3 d = engine::Vector3(p.x, p.y, 0).normalized();
    transform()->SetLocalPosition(d * RADIUS);
    // Turns the bar so that its up axis points outwards along the same direction.
    transform()->SetRotation(engine::Quaternion::FromToRotation(engine::Vector3::up(), d));
}

void SelfTankProgressBars::Fields(engine::FieldVisitor& f) {
    f("armorProgressBar", armorProgressBar);
    f("weaponReloadProgressBar", weaponReloadProgressBar);
}

// Maps a value linearly onto 0 to top, then clamps it between bottom and top. With top 190, bottom
// 10 and a range of 0 to 100, a value of 50 gives 95, while 0 gives 0 and is raised to 10. An
// empty range gives bottom and avoids a division by zero.
float IndicatorsOfSpeedNAltitude::PointerY(float top, float bottom, float value, float min, float max) {
    const float range = max - min;
    const float y = range != 0 ? top * (value - min) / range : bottom;
    // std::clamp needs its lower bound first, and the offsets may put bottom above top, hence the
    // min and max.
    return std::clamp(y, std::min(bottom, top), std::max(bottom, top));
}

void IndicatorsOfSpeedNAltitude::Awake() {
    Dispatcher::Subscribe<EventId::MainTankAppeared, &IndicatorsOfSpeedNAltitude::Init>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::MyTankRespawned, &IndicatorsOfSpeedNAltitude::OnMyTankRespawned>(
        this, EVENT_PRIORITY);
}

void IndicatorsOfSpeedNAltitude::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &IndicatorsOfSpeedNAltitude::Init>(this);
    Dispatcher::Unsubscribe<EventId::MyTankRespawned, &IndicatorsOfSpeedNAltitude::OnMyTankRespawned>(this);
}

// The cast gives null for a vehicle that does not fly, and LateUpdate then leaves the gauge alone.
void IndicatorsOfSpeedNAltitude::Init(EventInfo_SimpleEvent&) {
    flightController = dynamic_cast<FlightController*>(BattleController::MyVehicle());
}

void IndicatorsOfSpeedNAltitude::Start() {
    Calibrate();
}

void IndicatorsOfSpeedNAltitude::LateUpdate() {
    const FlightController* vehicle = flightController.get();
    if (vehicle != nullptr)
        Show(vehicle->CurrentSpeed(), vehicle->minSpeed, vehicle->MaxSpeed(),
             vehicle->transform()->position().y);
}

// Takes the altitude limits from the capsule that bounds the map: its centre height plus and minus
// its radius. With a centre at 100 and a radius of 500 the limits are 600 and -400. If the object
// or its capsule is missing, the limits keep their earlier values.
void IndicatorsOfSpeedNAltitude::Calibrate() {
    const engine::GameObject* bounds = engine::GameObject::FindWithTag("outOfMapCol");
    const auto* capsule = bounds ? bounds->GetComponent<engine::CapsuleCollider>() : nullptr;
    if (!capsule)
        return;
    const float centre = magicOffset + bounds->transform()->position().y + capsule->center().y;
    maxAltitudeY = centre + capsule->radius();
    minAltitudeY = centre - capsule->radius();
    // Stores the distance from the upper limit to the sea-level marker, which Show needs to turn a
    // world height into a reading above that marker.
    if (const engine::GameObject* seaLevel = engine::GameObject::FindWithTag("ForAltitudeFromSeaLevel"))
        reductionRatioOfAltitude = std::abs(maxAltitudeY - seaLevel->transform()->position().y);
}

// The label shows twice the speed, so 40.2 reads as 81, while the pointer uses the plain speed
// because its limits are not doubled.
void IndicatorsOfSpeedNAltitude::Show(float speed, float minSpeed, float maxSpeed, float worldY) {
    SetCeiling(lblSpeedSL.get(), 2 * speed);
    const float speedTop = ScaleTop(spriteSpeedBar.get(), maxSpeedPointerPositionOffset);
    SetPointerY(speedPointer.get(),
                PointerY(speedTop, minSpeedPointerPositionOffset, speed, minSpeed, maxSpeed));
    const float altitudeTop = ScaleTop(spriteAltitudeBar.get(), maxAltitudePointerPositionOffset);
    SetPointerY(altitudePointer.get(),
                PointerY(altitudeTop, minAltitudePointerPositionOffset, worldY, minAltitudeY, maxAltitudeY));
    // With an upper limit of 600 and the marker at 0, the stored distance is 600. A craft at 150
    // is 450 below the limit, so the label reads 600 - 450 = 150.
    SetCeiling(lblAltitudeSL.get(), reductionRatioOfAltitude - std::abs(maxAltitudeY - worldY));
}

// The altitude limits and the sea-level distance are not listed, as Calibrate works them out from
// the scene.
void IndicatorsOfSpeedNAltitude::Fields(engine::FieldVisitor& f) {
    f("spriteSpeedBar", spriteSpeedBar);
    f("spriteAltitudeBar", spriteAltitudeBar);
    f("lblSpeedSL", lblSpeedSL);
    f("lblAltitudeSL", lblAltitudeSL);
    f("speedPointer", speedPointer);
    f("altitudePointer", altitudePointer);
    f("maxSpeedPointerPositionOffset", maxSpeedPointerPositionOffset);
    f("minSpeedPointerPositionOffset", minSpeedPointerPositionOffset);
    f("maxAltitudePointerPositionOffset", maxAltitudePointerPositionOffset);
    f("minAltitudePointerPositionOffset", minAltitudePointerPositionOffset);
    f("magicOffset", magicOffset);
}
