/*
 * Shows the player where damage on the own vehicle comes from and how heavy it is, through screen
 * tints and direction arrows. Damage events from the Dispatcher pass through ReadOwnHit, which
 * drops those that are not hits on the own vehicle, and the surviving hit updates a component's
 * state. That state is then played out over the following frames by a coroutine or by Update. The
 * tints share a base that owns the subscription and the sprite, while derived classes decide how
 * damage gathers and fades. The arrows with numbers do not listen for hits themselves: a manager
 * picks one and calls Indicate on it.
 */
#include "game/hud/panels/DamageScreens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/loop/Time.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/cameras/BattleCamera.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/hud/HudPeers.h"

// DamageTintScreen is not registered because its pure virtual functions make it impossible to
// create on its own.
ENGINE_REGISTER_COMPONENT(DamageEffectScreen, "DamageEffectScreen");
ENGINE_REGISTER_COMPONENT(DamageEffectScreenAlt, "DamageEffectScreenAlt");
ENGINE_REGISTER_COMPONENT(DamageEffectScreenAltFixed, "DamageEffectScreenAltFixed");
ENGINE_REGISTER_COMPONENT(AttackDirectionIndicator, "AttackDirectionIndicator");
ENGINE_REGISTER_COMPONENT(AttackDirectionIndicatorMulti, "AttackDirectionIndicatorMulti");
ENGINE_REGISTER_COMPONENT(AttackDirectionIndicatorMultiManager, "AttackDirectionIndicatorMultiManager");

namespace {

constexpr int EVENT_PRIORITY = 3;
// Serves both as the tolerance when comparing fade speeds and as the opacity below which an arrow
// counts as invisible.
constexpr float SPEED_EPSILON = 0.000001F;
// The tank titles and GrimHammer weigh a hit against the attacker's gun, the others against its rockets.
constexpr Game GUN_ATTACK_TITLES = static_cast<Game>(407);

// The position is optional because not every event has to carry one; a missing shell type reads as
// 0.
struct OwnHit {
    int damage = 0;
    int attackerId = 0;
    int shellType = 0;
    std::optional<engine::Vector3> position;
};

// A hit on the own vehicle, told by the own client, which applies its damage.
std::optional<OwnHit> ReadOwnHit(const EventInfo_U& info) {
    // Items 0 to 2 (victim, damage, attacker) are required, and a missing one rejects the event.
    // Items 3 and 4 may be absent without losing the hit.
    const std::optional<int32_t> victim = hud::IntItem(info, 0);
    const std::optional<int32_t> damage = hud::IntItem(info, 1);
    const std::optional<int32_t> attacker = hud::IntItem(info, 2);
    if (!victim || !damage || !attacker || *victim != BattleController::MyPlayerId() ||
        !hud::FromOwnerOf(*victim))
        return std::nullopt;
    return OwnHit{*damage, *attacker, hud::IntItem(info, 3).value_or(0), hud::Vector3Item(info, 4)};
}

using hud::ShipOf;

// Accepts a null component, so callers can pass an unset reference straight in, and calls
// SetActive only when the state really changes.
void Activate(engine::Component* component, bool active) {
    if (component && component->gameObject()->activeSelf() != active)
        component->gameObject()->SetActive(active);
}

// Screen up is straight ahead of `space`: the point's local x and z become the arrow's x and y.
engine::Vector3 FlatDirection(const engine::Transform& space, engine::Vector3 point) {
    // Working in local space makes the result relative to where `space` faces. The local height is
    // dropped, so an attacker far above or below still gives a plain compass direction.
    const engine::Vector3 local = space.InverseTransformPoint(point);
    return {local.x, local.z, 0};
}

// A zero direction has no heading, so the arrow keeps the rotation it had.
void PointUp(engine::Transform* arrow, engine::Vector3 direction) {
    if (!arrow || (direction.x == 0 && direction.y == 0))
        return;
    // The angle is counted from screen up, with x negated because positive angles turn
    // anticlockwise. A target to the right, (1, 0), gives atan2(-1, 0) = -90 degrees, a quarter
    // turn clockwise; one straight ahead, (0, 1), gives 0.
    const float angle = std::atan2(-direction.x, direction.y) * engine::Mathf::Rad2Deg;
    arrow->SetRotation(engine::Quaternion::Euler(0, 0, angle));
}

// How far along `direction` from the arrow's middle an upright box of half-size `number` first leaves the
// arrow's upright box of half-size `arrow`: clear along either axis is clear.
float ClearingDistance(engine::Vector3 direction, engine::Vector3 arrow, engine::Vector3 number) {
    // Starts at infinity so that an axis with no movement never limits the result. With direction
    // (0.6, 0.8), arrow half-size (30, 40) and number half-size (20, 10), x clears at 50 / 0.6 =
    // 83.3 and y at 50 / 0.8 = 62.5, so the answer is 62.5.
    float distance = INFINITY;
    if (direction.x != 0)
        distance = std::min(distance, (arrow.x + number.x) / std::abs(direction.x));
    if (direction.y != 0)
        distance = std::min(distance, (arrow.y + number.y) / std::abs(direction.y));
    return distance;
}

// The number stays where it was laid out unless the turned arrow's box reaches it there; turned towards a
// diagonal that box widens both ways, so the number moves out along the arrow's line just far enough.
void KeepClear(engine::ui::Label& number, const engine::ui::Sprite& arrow, engine::Vector3 direction) {
    const engine::Bounds arrowBox = arrow.WorldBounds();
    const engine::Bounds numberBox = number.WorldBounds();
    // Projects the number's offset onto the arrow's line, which gives a length comparable with the
    // clearing distance. If the number sits at 50 and has to be at 62.5, it moves 12.5 further
    // along the direction; at 70 it stays put. Both boxes must be read after the arrow has turned
    // and the number is back at its laid-out place.
    const float placed = engine::Vector3::Dot(numberBox.center() - arrowBox.center(), direction);
    const float clear = ClearingDistance(direction, arrowBox.extents(), numberBox.extents());
    if (placed < clear)
        number.transform()->SetPosition(number.transform()->position() + direction * (clear - placed));
}

}  // namespace

// Damage of 150 against a normaliser of 300 gives 0.5. The check also keeps a zero normaliser out
// of the division.
float DamageEffectScreen::DamageRatio(int damage, int normaliser) {
    return normaliser > 0 ? static_cast<float>(damage) / static_cast<float>(normaliser) : 1.0F;
}

void DamageEffectScreen::Fields(engine::FieldVisitor& f) {
    f("sprDamageEffectScreen", sprDamageEffectScreen);
    f("startColor", startColor);
    f("minEndColor", minEndColor);
    f("maxEndColor", maxEndColor);
    f("fadingInSpeedRatio", fadingInSpeedRatio);
    f("minFadingOutSpeedRatio", minFadingOutSpeedRatio);
    f("maxFadingOutSpeedRatio", maxFadingOutSpeedRatio);
    f("damageProgressDecreasingSpeed", damageProgressDecreasingSpeed);
}

void DamageEffectScreen::Awake() {
    Dispatcher::Subscribe<EventId::TankDamageApplied, &DamageEffectScreen::OnTankDamageApplied>(
        this, EVENT_PRIORITY);
}

// Names the same event, method and object as the subscription in Awake, so the two must be changed
// together.
void DamageEffectScreen::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankDamageApplied, &DamageEffectScreen::OnTankDamageApplied>(this);
}

// A hit during a running fade does not start a second coroutine. It only changes damageProgress
// and endColor, which the running one reads again each frame.
void DamageEffectScreen::OnTankDamageApplied(EventInfo_U& info) {
    const std::optional<OwnHit> hit = ReadOwnHit(info);
    if (!hit)
        return;
    Activate(sprDamageEffectScreen.get(), true);
    const VehicleController* attacker = ShipOf(hit->attackerId);
    if (!attacker || !attacker->data)
        return;
    float normaliser = static_cast<float>(
        GameData::IsGame(GUN_ATTACK_TITLES) ? attacker->data->attack : attacker->data->rocketAttack);
    const VehicleController* mine = BattleController::MyVehicle();
    if (mine && mine->data && mine->data->newbie && GameDataOptions::takenDamageRatio > 0)
        normaliser /= GameDataOptions::takenDamageRatio;
    const float r = DamageRatio(hit->damage, static_cast<int>(std::lround(normaliser)));
    // The gathered progress sums over hits and governs the fade-out speed, while the end colour
    // depends on the latest hit alone.
    damageProgress += r;
    endColor = engine::Color::Lerp(minEndColor, maxEndColor, r);
    if (!isFading)
        StartCoroutine(Fade());
}

// Reads endColor at the moment of painting, so a new hit recolours a fade already under way.
void DamageEffectScreen::Paint(float progress) {
    if (engine::ui::SlicedSprite* sprite = sprDamageEffectScreen.get())
        sprite->SetColor(engine::Color::Lerp(startColor, endColor, progress));
}

engine::Routine DamageEffectScreen::Fade() {
    isFading = true;
    float progress = 0;
    // The step is not cut off at 1. At the default speed of 40 and a frame of 0.02 s, progress
    // goes 0.8, then 1.6, and the fade-out counts down from there.
    while (progress < 1) {
        progress += fadingInSpeedRatio * engine::Time::deltaTime();
        Paint(progress);
        co_yield nullptr;
    }
    while (true) {
        if (progress <= 0) {
            isFading = false;
            // Starts the waiting time after which Update may hide the sprite.
            lastFadingTime = engine::Time::time();
            co_return;
        }
        // The bounds are passed with the maximum first, so more gathered damage means a slower
        // fade. With the defaults, progress 0 gives speed 10, 0.5 gives 5.3 and 1 gives 0.6.
        const float speed =
            engine::Mathf::Lerp(maxFadingOutSpeedRatio, minFadingOutSpeedRatio, damageProgress);
        if (std::abs(speed - minFadingOutSpeedRatio) < SPEED_EPSILON)
            damageProgress = 0;
        progress -= speed * engine::Time::deltaTime();
        Paint(progress);
        co_yield nullptr;
    }
}

// Gathered damage drains even while no fade runs, so hits spaced far apart do not add up. The
// sprite is switched off only after DISACTIVATION_TIME has passed since the last fade, not as soon
// as the fade ends.
void DamageEffectScreen::Update() {
    if (damageProgress > 0)
        damageProgress -= damageProgressDecreasingSpeed * engine::Time::deltaTime();
    engine::ui::SlicedSprite* sprite = sprDamageEffectScreen.get();
    if (!isFading && engine::Time::time() - lastFadingTime > DISACTIVATION_TIME && sprite &&
        sprite->gameObject()->activeSelf())
        sprite->gameObject()->SetActive(false);
}

void DamageTintScreen::Fields(engine::FieldVisitor& f) {
    f("sprDamageEffectScreen", sprDamageEffectScreen);
    f("startColor", startColor);
    f("endColor", endColor);
}

void DamageTintScreen::Awake() {
    Dispatcher::Subscribe<EventId::TankDamageApplied, &DamageTintScreen::OnTankDamageApplied>(this,
                                                                                              EVENT_PRIORITY);
}

void DamageTintScreen::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankDamageApplied, &DamageTintScreen::OnTankDamageApplied>(this);
}

// Gather runs only for a hit on the own vehicle, and its refusal leaves both the sprite and
// isFading untouched. A hit during a fade just adds to the derived class's state, which the next
// FadeStep picks up.
void DamageTintScreen::OnTankDamageApplied(EventInfo_U& info) {
    const std::optional<OwnHit> hit = ReadOwnHit(info);
    if (!hit || !Gather(hit->damage))
        return;
    Activate(sprDamageEffectScreen.get(), true);
    isFading = true;
}

// Calls FadeStep once per frame while fading. An empty result ends the fade and hides the sprite;
// a value sets the colour for this frame.
void DamageTintScreen::Update() {
    if (!isFading)
        return;
    const std::optional<float> strength = FadeStep();
    if (!strength) {
        isFading = false;
        Activate(sprDamageEffectScreen.get(), false);
        return;
    }
    if (engine::ui::SlicedSprite* sprite = sprDamageEffectScreen.get())
        sprite->SetColor(engine::Color::Lerp(startColor, endColor, *strength));
}

void DamageEffectScreenAlt::Fields(engine::FieldVisitor& f) {
    // The base call adds the sprite and the two colours; without it they would not be visited for
    // this class.
    DamageTintScreen::Fields(f);
    f("maxDamageToArmorRatio", maxDamageToArmorRatio);
    f("damageDecreasingSpeed", damageDecreasingSpeed);
}

// Recomputes the full-strength limit on every hit, so a changed maximum armour takes effect with
// the next one. With the default share of 0.5 and a maximum armour of 1000, the limit is 500.
// Without the own vehicle's data there is nothing to measure against, and the hit is refused.
bool DamageEffectScreenAlt::Gather(int damage) {
    const VehicleController* mine = BattleController::MyVehicle();
    if (!mine || !mine->data)
        return false;
    maxAccumulatedDamage = maxDamageToArmorRatio * static_cast<float>(mine->data->maxArmor);
    accumulatedDamage += static_cast<float>(damage);
    return true;
}

std::optional<float> DamageEffectScreenAlt::FadeStep() {
    // The end is tested before the step, so a step that crosses zero still returns its value and
    // the following call ends the fade. Resetting to 0 keeps a negative remainder from being taken
    // off the next hit.
    if (accumulatedDamage <= 0) {
        accumulatedDamage = 0;
        return std::nullopt;
    }
    // With 200 gathered, a limit of 500, the default speed of 100 and a frame of 0.02 s, 198
    // remains and the strength is 0.396.
    accumulatedDamage -= damageDecreasingSpeed * engine::Time::deltaTime();
    // A vehicle without a maximum armour shows every hit at full strength.
    return maxAccumulatedDamage > 0 ? accumulatedDamage / maxAccumulatedDamage : 1.0F;
}

void DamageEffectScreenAltFixed::Fields(engine::FieldVisitor& f) {
    DamageTintScreen::Fields(f);
    f("duration", duration);
}

// Hides the sprite first because the base does so only when a fade ends. The base call is still
// needed, as it makes the subscription.
void DamageEffectScreenAltFixed::Awake() {
    Activate(sprDamageEffectScreen.get(), false);
    DamageTintScreen::Awake();
}

// Sets the ratio instead of adding to it, so the size and number of hits make no difference: each
// one restarts the full fade.
bool DamageEffectScreenAltFixed::Gather(int) {
    accumulatedDamageRatio = 1;
    return true;
}

std::optional<float> DamageEffectScreenAltFixed::FadeStep() {
    if (accumulatedDamageRatio <= 0) {
        accumulatedDamageRatio = 0;
        return std::nullopt;
    }
    // With the default duration of 2 and a frame of 0.02 s, the ratio drops by 0.01 a frame. A
    // duration of zero or less takes away the whole ratio in one step and avoids the division.
    accumulatedDamageRatio -= duration > 0 ? engine::Time::deltaTime() / duration : 1.0F;
    return accumulatedDamageRatio;
}

void AttackDirectionIndicator::Fields(engine::FieldVisitor& f) {
    f("indicator", indicator);
    f("wrapper", wrapper);
    f("fadeOutSpeed", fadeOutSpeed);
}

// Keeps the arrow's authored colour; the fade later overwrites only its alpha.
void AttackDirectionIndicator::Awake() {
    if (engine::ui::Sprite* arrow = indicator.get())
        indicatorColor = arrow->color();
    Dispatcher::Subscribe<EventId::TankDamageApplied, &AttackDirectionIndicator::OnTankDamageApplied>(
        this, EVENT_PRIORITY);
}

void AttackDirectionIndicator::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankDamageApplied, &AttackDirectionIndicator::OnTankDamageApplied>(this);
}

void AttackDirectionIndicator::OnTankDamageApplied(EventInfo_U& info) {
    const std::optional<OwnHit> hit = ReadOwnHit(info);
    VehicleController* from = hit ? ShipOf(hit->attackerId) : nullptr;
    const BattleCamera* camera = BattleCamera::Instance();
    if (!from || !BattleController::MyVehicle() || !camera)
        return;
    attacker = from;
    // The direction is taken relative to the camera once, at the moment of the hit; the arrow does
    // not follow later movement of either vehicle.
    PointUp(wrapper.get(), FlatDirection(*camera->transform(), from->transform()->position()));
    StartCoroutine(FadeOut());
}

engine::Routine AttackDirectionIndicator::FadeOut() {
    float opacity = 1;
    while (opacity > 0) {
        co_yield engine::WaitForEndOfFrame();
        // Each pass removes a share of what is left, so opacity shrinks ever more slowly. With
        // speed 1.5 and a fixed step of 0.02 s the share is 0.03, giving 1, 0.97, 0.9409. The
        // cutoff below turns a tiny remainder into 0, which ends the loop.
        opacity = engine::Mathf::Lerp(opacity, 0, fadeOutSpeed * engine::Time::fixedDeltaTime());
        if (opacity < SPEED_EPSILON)
            opacity = 0;
        indicatorColor.a = opacity;
        if (engine::ui::Sprite* arrow = indicator.get())
            arrow->SetColor(indicatorColor);
    }
}

void AttackDirectionIndicatorMulti::Fields(engine::FieldVisitor& f) {
    f("sprIndicator", sprIndicator);
    f("lblDamage", lblDamage);
    f("wrapper", wrapper);
    f("duration", duration);
    f("fadeOutDuration", fadeOutDuration);
}

// Records the authored colours and the number's place before anything changes them, since SetAlpha
// and SetValues start from these copies. Both parts begin hidden and are shown by FadeRoutine.
void AttackDirectionIndicatorMulti::Awake() {
    if (engine::ui::Sprite* arrow = sprIndicator.get())
        indicatorColor = arrow->color();
    if (engine::ui::Label* label = lblDamage.get()) {
        labelColor = label->color();
        labelPlace = label->transform()->localPosition();
    }
    Activate(sprIndicator.get(), false);
    Activate(lblDamage.get(), false);
    Dispatcher::Subscribe<EventId::BeforeReconnecting, &AttackDirectionIndicatorMulti::OnBeforeReconnecting>(
        this, EVENT_PRIORITY);
}

void AttackDirectionIndicatorMulti::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::BeforeReconnecting,
                            &AttackDirectionIndicatorMulti::OnBeforeReconnecting>(this);
}

VehicleController* AttackDirectionIndicatorMulti::Attacker() const {
    return attacker.get();
}

// An arrow is free when it holds no attacker, and it also accepts a further hit from the attacker
// it already shows.
bool AttackDirectionIndicatorMulti::CheckAvailability(const VehicleController* candidate) const {
    return !attacker || attacker.get() == candidate;
}

// Damage, attacker and position are stored first because SetValues reads all three. The new damage
// replaces the number shown; it is not added to it.
void AttackDirectionIndicatorMulti::Indicate(VehicleController* from, int value,
                                             std::optional<engine::Vector3> position) {
    damage = value;
    attacker = from;
    customPosition = position;
    SetValues();
    StartCoroutine(FadeRoutine());
}

// Runs on each hit and again every frame from Update, so it must give the same result when
// repeated.
void AttackDirectionIndicatorMulti::SetValues() {
    const VehicleController* mine = BattleController::MyVehicle();
    const VehicleController* from = attacker.get();
    if (!mine || (!from && !customPosition))
        return;
    const engine::Transform* turret = mine->Turret();
    // Directions are relative to the turret where there is one, so the arrow turns as the turret
    // does, and relative to the hull otherwise.
    const engine::Transform& space = turret ? *turret : *mine->transform();
    engine::Vector3 target;
    // A given position wins over the attacker's own. For self-inflicted damage the target is a
    // point straight ahead, which makes the arrow point up; the vehicle's own position would give
    // no useful direction.
    if (customPosition)
        target = *customPosition;
    else if (from == mine)
        target = space.position() + space.forward();
    else
        target = from->transform()->position();
    // The wrapper has to turn before KeepClear measures the arrow, because the size of its upright
    // box depends on the angle.
    PointUp(wrapper.get(), FlatDirection(space, target));
    if (engine::ui::Label* label = lblDamage.get()) {
        // The text comes first since the number's box depends on it. Resetting the rotation keeps
        // the digits upright, and returning to the laid-out place stops the shifts of earlier
        // frames from adding up.
        label->SetText(std::to_string(damage));
        label->transform()->SetRotation(engine::Quaternion::identity());
        label->transform()->SetLocalPosition(labelPlace);
        if (const engine::ui::Sprite* arrow = sprIndicator.get(); arrow && wrapper)
            KeepClear(*label, *arrow, wrapper->up());
    }
}

// Replaces only the alpha and takes the rest from the colours saved in Awake.
void AttackDirectionIndicatorMulti::SetAlpha(float value) {
    if (engine::ui::Sprite* arrow = sprIndicator.get())
        arrow->SetColor({indicatorColor.r, indicatorColor.g, indicatorColor.b, value});
    if (engine::ui::Label* label = lblDamage.get())
        label->SetColor({labelColor.r, labelColor.g, labelColor.b, value});
}

// With the defaults the arrow stays at full opacity for 1.5 s and then fades for 0.5 s, about 2 s
// in all.
engine::Routine AttackDirectionIndicatorMulti::FadeRoutine() {
    Activate(sprIndicator.get(), true);
    Activate(lblDamage.get(), true);
    float opacity = 1;
    SetAlpha(opacity);
    float hold = duration;
    while (hold > 0) {
        hold -= engine::Time::deltaTime();
        co_yield nullptr;
    }
    while (opacity > 0) {
        // A fade duration of zero or less gives a step of 1, which finishes the fade in a single
        // pass.
        opacity = engine::Mathf::MoveTowards(
            opacity, 0, fadeOutDuration > 0 ? engine::Time::deltaTime() / fadeOutDuration : 1);
        SetAlpha(opacity);
        co_yield nullptr;
    }
    // Letting go of the attacker marks the arrow as free for CheckAvailability and stops Update
    // from aiming it.
    attacker = nullptr;
    customPosition.reset();
    Activate(sprIndicator.get(), false);
    Activate(lblDamage.get(), false);
}

// Keeps the arrow aimed while the attacker or the own turret moves. With no attacker held, the
// last direction stays.
void AttackDirectionIndicatorMulti::Update() {
    if (attacker)
        SetValues();
}

// Drops the attacker so that Update no longer aims at it. A running fade is not stopped here and
// still hides the arrow when it ends.
void AttackDirectionIndicatorMulti::OnBeforeReconnecting(EventInfo_SimpleEvent&) {
    attacker = nullptr;
    customPosition.reset();
}

void AttackDirectionIndicatorMultiManager::Fields(engine::FieldVisitor& f) {
    f("indicators", indicators);
}

void AttackDirectionIndicatorMultiManager::Awake() {
    Dispatcher::Subscribe<EventId::TankDamageApplied,
                          &AttackDirectionIndicatorMultiManager::OnTankDamageApplied>(this, EVENT_PRIORITY);
}

void AttackDirectionIndicatorMultiManager::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankDamageApplied,
                            &AttackDirectionIndicatorMultiManager::OnTankDamageApplied>(this);
}

// Without an own vehicle or a known attacker there is no direction to show, so the hit is dropped
// before an arrow is chosen.
void AttackDirectionIndicatorMultiManager::OnTankDamageApplied(EventInfo_U& info) {
    if (!BattleController::MyVehicle())
        return;
    const std::optional<OwnHit> hit = ReadOwnHit(info);
    VehicleController* from = hit ? ShipOf(hit->attackerId) : nullptr;
    if (!from)
        return;
    const bool drone = hit->shellType == static_cast<int>(GunShellInfo::ShellType::Drone);
    // The arrow that shows the attacker already takes its hit before a free one: an arrow freed earlier in
    // the list would otherwise show the same attacker a second time, on top of its first arrow.
    AttackDirectionIndicatorMulti* chosen = nullptr;
    for (const engine::Ref<AttackDirectionIndicatorMulti>& arrow : indicators) {
        AttackDirectionIndicatorMulti* candidate = arrow.get();
        if (candidate != nullptr && candidate->Attacker() == from) {
            chosen = candidate;
            break;
        }
        // Remembers only the first free arrow and keeps searching, because a later entry may
        // already hold this attacker. If the first arrow is free and the second shows the
        // attacker, the first is noted, then the second replaces it and ends the loop. Empty
        // references are skipped.
        if (candidate != nullptr && chosen == nullptr && candidate->CheckAvailability(from))
            chosen = candidate;
    }
    // When other attackers hold every arrow, the hit is not shown. The event's position is passed
    // on for drone hits only; with other shells the arrow aims at the attacker even if the event
    // carries a position.
    if (chosen != nullptr)
        chosen->Indicate(from, hit->damage, drone ? hit->position : std::nullopt);
}
