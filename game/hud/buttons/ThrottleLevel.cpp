/*
 * Runs an on-screen throttle for a flight vehicle: touches, buttons and an input axis change a
 * stored thumb position, from which the throttle value is derived. Update applies pressed input,
 * moves the thumb's transform, computes the value from it and sizes the filler by the vehicle's
 * speed. The working values sit behind LiveField handles, and Value and AccelerationValue expose
 * two of them. Vehicle events supply the flight controller, drop the touch handlers on death and
 * restore them on respawn. CentredThrottleLevel replaces the scaling, so its value runs from -1 to
 * 1 around a middle position.
 */
#include "game/hud/buttons/ThrottleLevel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/air/FlightController.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/ui/ActivationScript.h"

ENGINE_REGISTER_COMPONENT(ThrottleLevel, "ThrottleLevel");
ENGINE_REGISTER_COMPONENT(CentredThrottleLevel, "CentredThrottleLevel");
ENGINE_REGISTER_COMPONENT(Throttle, "Throttle");

namespace {

// These handles name members of State and not a particular control. Reading one gives the stored
// value and assigning to it stores a new one, so vectors are copied out, changed and assigned back
// as a whole.
constexpr auto value = engine::LiveField{&ThrottleLevel::State::value};
constexpr auto thumbPosition = engine::LiveField{&ThrottleLevel::State::thumbPosition};
constexpr auto fillerSize = engine::LiveField{&ThrottleLevel::State::fillerSize};
constexpr auto fillerCollider = engine::LiveField{&ThrottleLevel::State::fillerCollider};
constexpr auto targetFillerDimensions = engine::LiveField{&ThrottleLevel::State::targetFillerDimensions};
constexpr auto accelerationValue = engine::LiveField{&Throttle::State::accelerationValue};

}  // namespace

float ThrottleLevel::Value() {
    return value;
}

// Does not move the thumb. While Update is running, UpdateValue replaces this value with one
// derived from the thumb's position.
void ThrottleLevel::SetValue(float v) {
    value = v;
}

float Throttle::AccelerationValue() {
    return accelerationValue;
}

// The number is stored as given, without a clamp.
void Throttle::SetAccelerationValue(float v) {
    accelerationValue = v;
}

void ThrottleLevel::Awake() {
    // The components are looked up before BindTouch, which needs both UI items to attach its
    // handlers.
    if (engine::GameObject* t = thumb.get()) {
        thumbSprite = t->GetComponent<engine::ui::Sprite>();
        thumbUIItem = t->GetComponent<engine::ui::UIItem>();
    }
    if (engine::GameObject* f = filler.get()) {
        fillerSprite = f->GetComponent<engine::ui::SlicedSprite>();
        fillerUIItem = f->GetComponent<engine::ui::UIItem>();
        fillerCollider = engine::Ref<engine::BoxCollider>(f->GetComponent<engine::BoxCollider>());
    }
    isOn = true;
    BindTouch(true);
    // State 0 is the placement for platforms with joysticks, state 1 the one for the rest.
    if (ActivationScriptBase* changer = platformSpecificPositionChanger.get())
        changer->SetState(BattleControlsLinks::isTargetPlatformForShowingJoysticks() ? 0 : 1);
    Dispatcher::Subscribe<EventId::MainTankAppeared, &ThrottleLevel::OnMainTankAppeared>(this,
                                                                                         EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::MyTankRespawned, &ThrottleLevel::OnMyTankRespawnedEvent>(this,
                                                                                            EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankKilled, &ThrottleLevel::OnTankKilled>(this, EVENT_PRIORITY);
    // Reported once here, because UpdateValue skips a missing label silently.
    if (!lblThrottlePercent)
        engine::Debug::LogError("No assigned object to lblThrottlePercent");
}

void ThrottleLevel::OnDestroy() {
    BindTouch(false);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &ThrottleLevel::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::MyTankRespawned, &ThrottleLevel::OnMyTankRespawnedEvent>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &ThrottleLevel::OnTankKilled>(this);
}

// Attaches or detaches the press and release handlers of the thumb and the bar. An item that was
// not found is skipped, so a control with only one of them still works.
void ThrottleLevel::BindTouch(bool on) {
    for (engine::ui::UIItem* item : {thumbUIItem.get(), fillerUIItem.get()}) {
        if (item == nullptr)
            continue;
        const bool isThumb = item == thumbUIItem.get();
        auto down = engine::MakeDelegate(
            this, isThumb ? &ThrottleLevel::OnLevelPressed : &ThrottleLevel::OnLevelBarPressed);
        auto up = engine::MakeDelegate(
            this, isThumb ? &ThrottleLevel::OnLevelReleased : &ThrottleLevel::OnLevelBarReleased);
        // Removed first, so a bind after a bind leaves one handler each.
        item->onDown().Remove(down);
        item->onUp().Remove(up);
        if (on) {
            item->onDown().Add(down);
            item->onUp().Add(up);
        }
    }
    // Cleared on both paths: once the release handlers are gone, nothing else would end a touch
    // that was in progress, and Update would keep following it.
    isBarPressed = isThumbPressed = isThumbPressedHigher = isThumbPressedLower = false;
}

// The reset changes only the stored position. The thumb's transform follows in Update, which waits
// until a flight controller is known.
void ThrottleLevel::Start() {
    if (engine::GameObject* w = wrapper.get())
        w->SetActive(true);
    ResetThumbPosition();
    SetupFiller();
    UpdateValue();
}

void ThrottleLevel::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    // The cast gives null for a vehicle that does not fly, and Update then leaves the control
    // idle.
    flightController = dynamic_cast<FlightController*>(BattleController::MyVehicle());
}

void ThrottleLevel::OnMyTankRespawnedEvent(EventInfo_SimpleEvent&) {
    OnMyTankRespawned();
}

// Restores the handlers that OnTankKilled removed. It is harmless when they are still attached,
// since BindTouch removes before it adds.
void ThrottleLevel::OnMyTankRespawned() {
    BindTouch(true);
    ResetThumbPosition();
    UpdateValue();
    UpdateFiller();
}

void ThrottleLevel::OnTankKilled(EventInfo_III& info) {
    const FlightController* mine = flightController.get();
    // The event reports any player's death, so the id is compared with the own vehicle's. Only
    // touch is cut off; Update goes on running.
    if (mine != nullptr && mine->data && info.int1 == mine->data->playerId)
        BindTouch(false);
}

// Lowers the stored position to the bottom stop and keeps its x and z; the transform follows in
// the next active Update.
void ThrottleLevel::ResetThrottle() {
    engine::Vector3 target = thumbPosition;
    target.y = bottomThumbOffset;
    thumbPosition = target;
}

float ThrottleLevel::TrackHeight() const {
    const engine::ui::SlicedSprite* track = sprBackground.get();
    return track ? track->dimensions().y : 0.0F;
}

// This is the thumb's local y position on the track, not the size of its sprite.
float ThrottleLevel::ThumbHeight() const {
    const engine::GameObject* t = thumb.get();
    return t ? t->transform()->localPosition().y : 0.0F;
}

float ThrottleLevel::MaxFillerSize() const {
    return TrackHeight() - maxFillerSizeOffset;
}

// The highest thumb position. The value can reach 1 there only if topThumbOffset plus
// bottomThumbOffset is no more than maxFillerSizeOffset, given the division in UpdateValue.
float ThrottleLevel::MaxThumbPosition() const {
    return TrackHeight() - topThumbOffset;
}

// Gives the place of the current speed between the vehicle's minimum and maximum. With 20 and 100
// as limits, a speed of 60 gives 40 / 80 = 0.5. Speeds above the maximum give 1, and an empty
// range gives 0 instead of dividing by zero.
float ThrottleLevel::AccelerationProgress() const {
    const FlightController* vehicle = flightController.get();
    if (vehicle == nullptr)
        return 0;
    const float maxSpeed = vehicle->MaxSpeed();
    if (vehicle->CurrentSpeed() > maxSpeed)
        return 1;
    const float range = maxSpeed - vehicle->minSpeed;
    return range > 0 ? (vehicle->CurrentSpeed() - vehicle->minSpeed) / range : 0.0F;
}

void ThrottleLevel::SetFillerHeight(float height) {
    if (engine::ui::SlicedSprite* sprite = fillerSprite.get())
        sprite->SetDimensions({sprite->dimensions().x, height});
}

// Turns the touch on an item into a height on the track. It returns false and leaves height
// unchanged when the item, the track or the touch is missing, so callers keep the old thumb
// position.
bool ThrottleLevel::TouchHeight(const engine::ui::UIItem* item, float& height) const {
    const engine::ui::SlicedSprite* track = sprBackground.get();
    if (item == nullptr || track == nullptr)
        return false;
    const std::optional<engine::Vector2> touch = engine::ui::UICamera::TouchPositionOf(item->gameObject());
    if (!touch)
        return false;
    engine::Vector3 world(touch->x, touch->y, 0);
    // Without a camera for this layer, the touch point itself is used as the world point.
    if (const engine::ui::UICamera* camera = BattleControlsLinks::CameraFor(gameObject()->layer()))
        world = camera->ScreenToWorldPoint(world);
    const float local = track->transform()->InverseTransformPoint(world).y;
    // std::clamp needs its upper bound to be no lower than its lower one, which a very short track
    // would break; the max prevents that. With a bottom of 10 and a top of 180, a touch at 250
    // gives 180.
    height = std::clamp(local, bottomThumbOffset, std::max(bottomThumbOffset, MaxThumbPosition()));
    return true;
}

void ThrottleLevel::Update() {
    if (!flightController || !isOn)
        return;
    // Only one of these applies per frame: a finger on the thumb beats the buttons, and higher
    // beats lower.
    if (isThumbPressed)
        CalcThumbPressed();
    else if (isThumbPressedHigher)
        CalcThumbPressedHigher();
    else if (isThumbPressedLower)
        CalcThumbPressedLower();
    // Handled after the thumb and buttons, so a touch on the bar overrides whatever they stored.
    if (isBarPressed) {
        float height = 0;
        if (TouchHeight(fillerUIItem.get(), height)) {
            engine::Vector3 target = thumb ? thumb->transform()->localPosition() : engine::Vector3();
            target.y = height;
            thumbPosition = target;
        }
    }
    // The transform must move before UpdateValue, which reads the thumb's actual position and not
    // the stored one.
    if (engine::GameObject* t = thumb.get())
        t->transform()->SetLocalPosition(thumbPosition);
    UpdateValue();
    UpdateFiller();
    // Its result is only stored, so it becomes visible when the next Update moves the thumb.
    if (!isBarPressed && !isThumbPressed)
        CalcThumbAndBarReleased();
}

void ThrottleLevel::CalcThumbPressed() {
    float height = 0;
    if (!TouchHeight(thumbUIItem.get(), height))
        return;
    engine::Vector3 target = thumbPosition;
    target.y = height;
    thumbPosition = target;
}

// The buttons move the thumb by a physics step's share of its speed in every frame, whatever the frame's
// length.
void ThrottleLevel::CalcThumbPressedHigher() {
    engine::Vector3 target = thumbPosition;
    target.y = engine::Mathf::MoveTowards(target.y, MaxThumbPosition(),
                                          engine::Time::fixedDeltaTime() * THUMB_SLIDING_SPEED);
    thumbPosition = target;
}

// MoveTowards stops exactly at the bottom offset, so no clamp is needed.
void ThrottleLevel::CalcThumbPressedLower() {
    engine::Vector3 target = thumbPosition;
    target.y = engine::Mathf::MoveTowards(target.y, bottomThumbOffset,
                                          engine::Time::fixedDeltaTime() * THUMB_SLIDING_SPEED);
    thumbPosition = target;
}

// Lets the input axis move the thumb while no finger holds it. An axis of 0 leaves the thumb in
// place, so this throttle keeps its setting, unlike the centred one.
void ThrottleLevel::CalcThumbAndBarReleased() {
    FlightController* vehicle = flightController.get();
    if (vehicle == nullptr)
        return;
    engine::Vector3 target = thumbPosition;
    const float moved = target.y + throttleMultiplier * KEY_SLIDING_SPEED * engine::Time::deltaTime() *
                                       vehicle->ThrottleLevelInputAxis();
    target.y = std::clamp(moved, bottomThumbOffset, std::max(bottomThumbOffset, MaxThumbPosition()));
    thumbPosition = target;
}

void ThrottleLevel::UpdateValue() {
    const float maxFiller = MaxFillerSize();
    // With a bottom of 10 and a filler limit of 180, a thumb at 100 gives 90 / 180 = 0.5. A track
    // too short for its offsets gives 0.
    value = maxFiller > 0 ? engine::Mathf::Clamp01((ThumbHeight() - bottomThumbOffset) / maxFiller) : 0.0F;
    if (engine::ui::Label* label = lblThrottlePercent.get()) {
        // Rounds up, so 0.501 shows as 51%, and the lower bound makes a thumb at the bottom read
        // 1% and not 0%.
        const int percent = std::clamp(static_cast<int>(std::ceil(Value() * 100)), 1, 100);
        label->SetText(std::to_string(percent) + "%");
    }
}

void ThrottleLevel::UpdateFiller() {
    // The filler follows speed, not the thumb, so it lags behind the lever while the vehicle
    // accelerates. A limit of 180 at half progress gives 90.
    SetFillerHeight(MaxFillerSize() * AccelerationProgress());
}

// Only records a size in the state; the sprite itself is resized by UpdateFiller.
void ThrottleLevel::SetupFiller() {
    const engine::ui::SlicedSprite* sprite = fillerSprite.get();
    if (sprite != nullptr)
        fillerSize = engine::Vector2(sprite->dimensions().x, ThumbHeight());
}

// Takes x and z from the thumb's transform, so the stored position is valid even before anything
// else has written it.
void ThrottleLevel::ResetThumbPosition() {
    const engine::GameObject* t = thumb.get();
    const engine::Vector3 at = t ? t->transform()->localPosition() : engine::Vector3();
    thumbPosition = engine::Vector3(at.x, bottomThumbOffset, at.z);
}

void ThrottleLevel::OnBtnHigherPressed() {
    isThumbPressedHigher = true;
}

void ThrottleLevel::OnBtnLowerPressed() {
    isThumbPressedLower = true;
}

// One release ends both directions, whichever button was held.
void ThrottleLevel::OnBtnRelease() {
    isThumbPressedHigher = false;
    isThumbPressedLower = false;
}

void ThrottleLevel::OnLevelPressed() {
    isThumbPressed = true;
}

void ThrottleLevel::OnLevelReleased() {
    isThumbPressed = false;
}

void ThrottleLevel::OnLevelBarPressed() {
    isBarPressed = true;
}

void ThrottleLevel::OnLevelBarReleased() {
    isBarPressed = false;
}

// Lists only what the scene provides; the sprite, UI item and collider references are found from
// thumb and filler in Awake.
void ThrottleLevel::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("thumb", thumb);
    f("filler", filler);
    f("sprBackground", sprBackground);
    f("throttleMultiplier", throttleMultiplier);
    f("platformSpecificPositionChanger", platformSpecificPositionChanger);
    f("maxFillerSizeOffset", maxFillerSizeOffset);
    f("topThumbOffset", topThumbOffset);
    f("bottomThumbOffset", bottomThumbOffset);
    f("lblThrottlePercent", lblThrottlePercent);
}

// Serves both as the filler's limit in either direction and as the height of the thumb's rest
// position.
float CentredThrottleLevel::MaxFillerSize() const {
    return TrackHeight() / FACTOR;
}

void CentredThrottleLevel::ResetThumbPosition() {
    const engine::GameObject* t = thumb.get();
    const engine::Vector3 at = t ? t->transform()->localPosition() : engine::Vector3();
    thumbPosition = engine::Vector3(at.x, MaxFillerSize(), at.z);
}

// Measures the thumb from the middle. With half 100 and a minimum position of 0, heights 0, 100
// and 150 give -1, 0 and 0.5. The percentage label is not touched here.
void CentredThrottleLevel::UpdateValue() {
    const float half = MaxFillerSize();
    value = half > 0 ? std::clamp((ThumbHeight() - MinThumbPosition() - half) / half, -1.0F, 1.0F) : 0.0F;
}

// The filler takes half the thumb's height with the sign of the value: at height 120 it is 60 or
// -60, and a value of 0 gives 0.
void CentredThrottleLevel::SetupFiller() {
    const float sign = Value() > 0 ? 1.0F : (Value() < 0 ? -1.0F : 0.0F);
    SetFillerHeight(ThumbHeight() * 0.5F * sign);
}

void CentredThrottleLevel::UpdateFiller() {
    // The cast reads the reference out of its live handle. Without a collider the height counts as
    // 0 and the filler collapses.
    const engine::BoxCollider* collider = static_cast<engine::Ref<engine::BoxCollider>>(fillerCollider).get();
    const float colliderHeight = collider ? collider->size().y : 0.0F;
    targetFillerDimensions = Value() * (colliderHeight / 2);
    const float half = MaxFillerSize();
    // With a collider height of 200, a value of -0.5 gives a target of -50, and half progress
    // makes it -25. The clamp keeps the filler within half the scale in either direction.
    SetFillerHeight(
        std::clamp(static_cast<float>(targetFillerDimensions) * AccelerationProgress(), -half, half));
}

// Slides the released thumb back to the rest position and does not read the input axis, so this
// throttle returns to its middle when let go.
void CentredThrottleLevel::CalcThumbAndBarReleased() {
    engine::Vector3 target = thumbPosition;
    target.y = engine::Mathf::MoveTowards(target.y, MaxFillerSize(),
                                          engine::Time::deltaTime() * THUMB_SLIDING_SPEED);
    thumbPosition = target;
}
