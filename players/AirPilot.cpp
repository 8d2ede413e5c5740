/*
 * Flies the player's own aircraft, helicopter or spaceship by setting the same axes and buttons a
 * player would use. Each frame the pilot script gathers what it sees into an AirSight, and the
 * driver turns that into one set of controls on the hands. Missile locks and threats arrive as
 * events between frames and are kept in fields that the next update reads. The enemy must be
 * looked up before the lesson and the manoeuvres are, as both depend on it, and the hands are
 * stepped last, once the controls are set. Without an available vehicle the controls are let go
 * and the missile state is cleared.
 */
#include "players/AirPilot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Delegate.h"
#include "engine/loop/Time.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/battle/BattleController.h"
#include "game/battle/Map.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/air/FlightController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/hud/buttons/BattleConsumableButton.h"
#include "game/tutorials/core/BattleTutorial.h"
#include "players/HeadlessPlayer.h"
#include "players/ShipPilot.h"

namespace deepreign {
namespace {

constexpr std::string_view TURN = "Turn Left/Right";
constexpr std::string_view CLIMB = "Turn Up/Down";
constexpr std::string_view THROTTLE = "Accelerator";
constexpr std::string_view FORWARD = "Move Forward/Backward";
constexpr std::string_view FIRE = "Fire Primary";
constexpr std::string_view FLARE = "Launch Flare";
constexpr std::string_view TURN_AROUND = "Turn Around";
// Rest clears what these two lists name, so a control newly used by Drive must be added here or it
// stays held.
constexpr std::string_view AXES[] = {TURN, CLIMB, THROTTLE, FORWARD};
constexpr std::string_view BUTTONS[] = {FIRE, FLARE, TURN_AROUND};

// An error of 15 degrees with a full of 30 gives 0.5, and anything from 30 up gives 1. `full` must
// not be zero.
float Proportion(float degrees, float full) {
    return std::clamp(degrees / full, -1.0F, 1.0F);
}

// The degrees to turn right and to climb from the vehicle's heading to face `to`: a target behind turns
// fully, to the right when dead astern.
struct Bearing {
    float turn = 0;
    float climb = 0;
    float distance = 0;
};

// Splits the offset into parts ahead, to the right and above in the vehicle's own frame, so a
// rolled vehicle gets its climb along its own up. A target 100 ahead and 100 to the right gives a
// turn of 45, a climb of 0 and a distance of about 141.
Bearing BearingOf(const AirSight& sight, engine::Vector3 to) {
    const engine::Vector3 d = to - sight.position;
    // The order of the cross product matters: up (0, 1, 0) with forward (0, 0, 1) gives (1, 0, 0),
    // and swapped it would turn the vehicle away from its target.
    const engine::Vector3 right = engine::Vector3::Cross(sight.up, sight.forward).normalized();
    const float ahead = engine::Vector3::Dot(d, sight.forward);
    const float side = engine::Vector3::Dot(d, right);
    const float above = engine::Vector3::Dot(d, sight.up);
    Bearing bearing;
    bearing.distance = d.magnitude();
    bearing.turn = std::atan2(side, ahead) * engine::Mathf::Rad2Deg;
    // Dead astern, a tiny change of sign in `side` would flip the angle between 180 and -180 and
    // swing the stick from one side to the other.
    if (ahead < 0 && std::abs(side) < 1e-3F)
        bearing.turn = 180;
    // The hypotenuse is never negative, so the climb stays within -90 to 90 even for a target
    // behind.
    bearing.climb = std::atan2(above, std::hypot(side, ahead)) * engine::Mathf::Rad2Deg;
    return bearing;
}

// The consumable action whose button holds a flare; the first slot when the row shows none.
std::string_view FlareAction() {
    // The bound leaves the last action of the table out of the search.
    for (std::size_t slot = 0; slot + 1 < std::size(CONSUMABLE_ACTIONS); ++slot) {
        const BattleConsumableButton* button = ConsumableButtonOf(CONSUMABLE_ACTIONS[slot]);
        const ConsumableInfo* info = button ? button->Info() : nullptr;
        if (info && info->Type() == ConsumableType::Flare)
            return CONSUMABLE_ACTIONS[slot];
    }
    return CONSUMABLE_ACTIONS[0];
}

}  // namespace

AirHandsKind AirHandsOfTitle() {
    if (GameData::IsGame(Game::RotorQuarrel | Game::HoverLance))
        return AirHandsKind::Helicopter;
    if (GameData::IsGame(Game::OrbitLynx))
        return AirHandsKind::Spaceship;
    // Any title not matched above flies as an aircraft.
    return AirHandsKind::Aircraft;
}

void AirDriver::Drive(PilotHands& hands, const AirSight& sight) {
    // A negative dot product means the map's centre lies behind the nose. The trip home therefore
    // ends once the nose has come round to within 90 degrees of the centre, even if the vehicle is
    // still outside the box.
    const bool headingOut = engine::Vector3::Dot(sight.forward, sight.mapCentre - sight.position) < 0;
    const bool goHome = sight.outsideWarningBox && headingOut;
    // Going home comes before the enemy, and the enemy before the goal.
    const std::optional<engine::Vector3> target = goHome        ? sight.mapCentre
                                                  : sight.enemy ? sight.enemy
                                                                : sight.goal;
    // FlightManoeuvre isn't called for a helicopter or on the way home, so its break-off state
    // stands still during those frames.
    const Manoeuvre manoeuvre =
        kind_ == AirHandsKind::Helicopter || goHome ? Manoeuvre{} : FlightManoeuvre(sight);
    const std::optional<engine::Vector3> steer = manoeuvre.aim ? manoeuvre.aim : target;
    // With nothing to steer for, the zero bearing centres the stick.
    const Bearing bearing = steer ? BearingOf(sight, *steer) : Bearing{};
    const bool fine = sight.fineAim && sight.enemy && !goHome && !manoeuvre.aim &&
                      std::max(std::abs(bearing.turn), std::abs(bearing.climb)) <= GUN_DEGREES &&
                      bearing.distance <= GUN_RANGE;
    // An error of 3 degrees moves the stick by 0.1 normally and by 0.6 when aiming finely.
    const float full = fine ? FINE_TURN_DEGREES : FULL_TURN_DEGREES;
    hands.SetAxis(TURN, Proportion(bearing.turn, full));
    // The warplane's and the ship's stick pushed forward dives: a climb pulls it back.
    const float climb = Proportion(bearing.climb, full);
    hands.SetAxis(CLIMB, kind_ == AirHandsKind::Helicopter ? climb : -climb);
    // True for an enemy in any direction while not heading home; the angle is tested separately
    // where a weapon needs it.
    const bool enemyAhead = sight.enemy && !goHome;
    // A goal is flown through, not stood off from.
    const bool toGoal = !sight.enemy && sight.goal && !goHome;
    if (kind_ == AirHandsKind::Helicopter) {
        // With an enemy at 350 the helicopter goes forward at full, at 200 it hovers, and at 80 it
        // backs off at half.
        const float forward = !target                          ? 0.0F
                              : goHome || toGoal               ? 1.0F
                              : bearing.distance > HOVER_RANGE ? 1.0F
                              : bearing.distance < BACK_RANGE  ? -0.5F
                                                               : 0.0F;
        hands.SetAxis(FORWARD, forward);
        Hold(hands, FIRE,
             sight.fireAtWill ||
                 (enemyAhead && (sight.missileLocked || std::abs(bearing.turn) <= HELICOPTER_AIM_DEGREES)));
        Tap(hands, FLARE, sight.missileAtMe);
        return;
    }
    const bool closeIn = sight.closeIn && enemyAhead;
    const float nearRange = closeIn ? CLOSE_IN_NEAR_RANGE : NEAR_RANGE;
    const float farRange = closeIn ? CLOSE_IN_FAR_RANGE : FAR_RANGE;
    // Halfway between the two ranges gives 0.625: at 500 normally, at 190 when closing in. While a
    // manoeuvre steers, the bearing is that of its aim point and this value is not used.
    const float chase =
        !enemyAhead && !toGoal ? CRUISE_THROTTLE
        : std::abs(bearing.turn) > TIGHT_TURN_DEGREES
            ? SLOW_THROTTLE
            : std::clamp(SLOW_THROTTLE +
                             (1 - SLOW_THROTTLE) * (bearing.distance - nearRange) / (farRange - nearRange),
                         SLOW_THROTTLE, 1.0F);
    // With a lever on the screen only the difference counts: wanting 0.625 with the lever at 0.5
    // pushes by 0.5, and a gap of 0.25 or more pushes fully. The push fades as the lever gets
    // there, which keeps it from overshooting by much.
    const float throttle = manoeuvre.aim ? manoeuvre.throttle : chase;
    // A lever on the screen is moved by the accelerator, up or down, towards the throttle wanted.
    hands.SetAxis(THROTTLE, sight.throttle
                                ? std::clamp((throttle - *sight.throttle) * LEVER_GAIN, -1.0F, 1.0F)
                                : throttle);
    // The guns go by the enemy's bearing, whatever a manoeuvre steers for.
    const Bearing gun = manoeuvre.aim && sight.enemy ? BearingOf(sight, *sight.enemy) : bearing;
    const float off = std::max(std::abs(gun.turn), std::abs(gun.climb));
    // With no enemy the first test fails, so whatever bearing `gun` then holds has no effect.
    const bool gunOnTarget = enemyAhead && off <= GUN_DEGREES && gun.distance <= GUN_RANGE;
    // The spaceship is done after its gun: the missile, turn-around and flare presses below are
    // the warplane's.
    if (kind_ == AirHandsKind::Spaceship) {
        if (sight.gunTapped)
            Tap(hands, FIRE, gunOnTarget || sight.fireAtWill);
        else
            Hold(hands, FIRE, gunOnTarget || sight.fireAtWill);
        return;
    }
    // The warplane's gun fires while held; its locked missile goes on a press.
    if (gunOnTarget && !(sight.missileFirst && sight.missileLocked))
        Hold(hands, FIRE, true);
    else
        Tap(hands, FIRE, enemyAhead && sight.missileLocked);
    // Pressed again every other frame until the nose has come round and goHome ends.
    Tap(hands, TURN_AROUND, goHome);
    Tap(hands, sight.flareAction, sight.missileAtMe);
}

// Updates the break-off state first and only then picks an aim, so the state keeps up even while
// the ground takes over the steering. Avoiding the ground comes before breaking off, and an empty
// result leaves the chase to Drive.
AirDriver::Manoeuvre AirDriver::FlightManoeuvre(const AirSight& sight) {
    if (!sight.enemy) {
        breakingOff_ = BreakOff::None;
        circlingSince_.reset();
    } else {
        const Bearing enemy = BearingOf(sight, *sight.enemy);
        const float off = std::max(std::abs(enemy.turn), std::abs(enemy.climb));
        const bool abeam = enemy.distance < CLOSE_RANGE && off > GUN_DEGREES;
        // The clock runs only while the enemy stays abeam without a break: one frame with it in
        // the guns' cone or out of close range starts the count again. Abeam from second 10 on,
        // the vehicle breaks off at second 18.
        if (!abeam || breakingOff_ != BreakOff::None)
            circlingSince_.reset();
        else if (!circlingSince_)
            circlingSince_ = sight.time;
        // Must come before the next test, which sets the state again if the enemy is still and too
        // near.
        if (breakingOff_ == BreakOff::Still && !sight.enemyStill)
            breakingOff_ = BreakOff::None;
        if (sight.enemyStill && (enemy.distance < BREAK_OFF_RANGE || abeam))
            breakingOff_ = BreakOff::Still;
        else if (circlingSince_ && sight.time - *circlingSince_ >= CIRCLING_SECONDS) {
            breakingOff_ = BreakOff::Circling;
            // Set once for each break-off: the next call finds the state no longer None and clears
            // circlingSince_, so this branch can't keep renewing the time.
            breakOffAt_ = sight.time;
        } else if (enemy.distance > RUN_IN_RANGE ||
                   // An enemy that follows the run out keeps it near: the run turns back in all the same.
                   (breakingOff_ == BreakOff::Circling && sight.time - breakOffAt_ >= CIRCLING_SECONDS)) {
            // A run out begun within 80 ends only beyond 500, and this wide gap keeps the vehicle
            // from switching back and forth at one distance.
            breakingOff_ = BreakOff::None;
        }
    }
    // Among rocks with no down, off along the face found near.
    if (sight.groundNear && sight.surfaceAway)
        return {sight.position + sight.forward * (MANOEUVRE_REACH / 2) + *sight.surfaceAway * MANOEUVRE_REACH,
                SLOW_THROTTLE};
    // The nose comes up by the stick alone, pulled back (pushed when upside down), however steep the dive.
    if (sight.groundNear) {
        // The aim point lies 100 ahead and 200 along the vehicle's up, about 63 degrees of climb
        // and no turn, which is more than enough for full stick.
        const float pull = sight.up.y < 0 ? -MANOEUVRE_REACH : MANOEUVRE_REACH;
        return {sight.position + sight.forward * (MANOEUVRE_REACH / 2) + sight.up * pull, SLOW_THROTTLE};
    }
    if (breakingOff_ == BreakOff::None)
        return {};
    // The heading flown on, level; with the nose straight up or down, the way the stick's pull turns it.
    engine::Vector3 level(sight.forward.x, 0, sight.forward.z);
    // Below 0.01 the nose is within about 6 degrees of the vertical, and its level part is too
    // short to give a steady direction. For a vehicle that pitched there from heading +z, up
    // points to +z nose down and to -z nose up, so both cases give +z.
    if (level.sqrMagnitude() < 0.01F) {
        const engine::Vector3 pulled = sight.forward.y < 0 ? sight.up : -sight.up;
        level = engine::Vector3(pulled.x, 0, pulled.z);
    }
    level = level.normalized();
    // The enemy is sure to be set here, because without one the state was reset to None and the
    // method has returned. An enemy at height 50 with the vehicle at 20 asks for a rise of 90;
    // larger differences are cut to 100, a slope of about 27 degrees.
    const float rise = std::clamp(sight.enemy->y + RUN_IN_HEIGHT - sight.position.y, -MANOEUVRE_REACH / 2,
                                  MANOEUVRE_REACH / 2);
    return {sight.position + level * MANOEUVRE_REACH + engine::Vector3(0, rise, 0), 1.0F};
}

void AirDriver::Rest(PilotHands& hands) {
    for (std::string_view axis : AXES)
        hands.SetAxis(axis, 0);
    for (std::string_view button : BUTTONS)
        hands.Release(button);
    // All the consumable actions are let go, since the flare may have been pressed on a slot other
    // than the present one.
    for (std::string_view action : CONSUMABLE_ACTIONS)
        hands.Release(action);
}

// While `press` stays true the button goes down on one frame and up on the next, so each press is
// a new one. After a Hold on the same action, the first Tap lets go.
void AirDriver::Tap(PilotHands& hands, std::string_view action, bool press) {
    if (hands.GetButton(action) || !press)
        hands.Release(action);
    else
        hands.Press(action);
}

void AirDriver::Hold(PilotHands& hands, std::string_view action, bool hold) {
    if (hold)
        hands.Press(action);
    else
        hands.Release(action);
}

void AirPilot::OnEnable() {
    Listen(true);
    DriveWithPilotHands(throughScreen_);
}

void AirPilot::SetThroughScreen(bool through) {
    throughScreen_ = through;
    // While disabled only the flag is stored, and OnEnable passes it on later.
    if (isActiveAndEnabled())
        SetPilotHandsThroughScreen(through);
}

// Made on first use. The choice is made again on each call, so a changed throughScreen_ takes
// effect on the next frame.
PilotHands& AirPilot::Hands() {
    if (!hands_)
        hands_.emplace(*gameObject(), HeadlessPlayer::Controls());
    return hands_->Choose(throughScreen_);
}

// The guard lets OnDisable and OnDestroy both stop listening without unsubscribing twice. Each
// subscription added here needs its counterpart below.
void AirPilot::Listen(bool on) {
    if (on == listening_)
        return;
    listening_ = on;
    if (on) {
        Dispatcher::Subscribe<EventId::SACLOSAimed, &AirPilot::OnSACLOSAimed>(this);
        Dispatcher::Subscribe(EventId::SACLOSLaunched,
                              engine::MakeDelegate(this, &AirPilot::OnSACLOSLaunched));
        Dispatcher::Subscribe<EventId::MissileThreat, &AirPilot::OnMissileThreat>(this);
        return;
    }
    Dispatcher::Unsubscribe<EventId::SACLOSAimed, &AirPilot::OnSACLOSAimed>(this);
    Dispatcher::Unsubscribe(EventId::SACLOSLaunched, engine::MakeDelegate(this, &AirPilot::OnSACLOSLaunched));
    Dispatcher::Unsubscribe<EventId::MissileThreat, &AirPilot::OnMissileThreat>(this);
}

void AirPilot::OnSACLOSAimed(EventInfo_IB& info) {
    // The event names the player it concerns, and those of others are ignored.
    if (info.int1 == BattleController::MyPlayerId())
        locked_ = info.bool1;
}

void AirPilot::OnSACLOSLaunched(EventId, EventInfo* payload) {
    const auto* info = dynamic_cast<const EventInfo_IB*>(payload);
    if (info == nullptr || info->int1 != BattleController::MyPlayerId())
        return;
    // Update zeroes the count while the vehicle is unavailable, so the end of an earlier missile
    // can still arrive afterwards. Without the floor the count would drop to -1, and the next
    // launch would bring it only to 0 and go unseen.
    incoming_ = std::max(0, incoming_ + (info->bool1 ? 1 : -1));
}

void AirPilot::OnMissileThreat(EventInfo_B& info) {
    threat_ = info.bool1;
}

void AirPilot::Update() {
    PilotHands& hands = Hands();
    // The kind is read once and kept for the driver's life.
    if (!driver_)
        driver_.emplace(AirHandsOfTitle());
    VehicleController* vehicle = BattleController::MyVehicle();
    if (!vehicle || !vehicle->IsAvailable()) {
        driver_->Rest(hands);
        hands.Step();
        // A lock or a missile belonging to the lost vehicle must not carry over to the next one.
        locked_ = false;
        incoming_ = 0;
        threat_ = false;
        return;
    }
    AirSight sight;
    const engine::Transform* body = vehicle->transform();
    sight.position = body->position();
    sight.forward = body->forward();
    sight.up = body->up();
    const VehicleController* enemy = NearestEnemy(*vehicle);
    // sight.enemy is set exactly when `enemy` is not null, and SeeForManoeuvres relies on this
    // when it reads the position.
    if (enemy)
        sight.enemy = enemy->transform()->position();
    sight.mapCentre = Map::MapCenterPos();
    // On a map without a warning collider the flag stays false and the vehicle is never sent home.
    if (const engine::Collider* warning = Map::OutOfMapWarningCol())
        sight.outsideWarningBox = !warning->bounds().Contains(sight.position);
    if (FlightController::throttleValue)
        sight.throttle = FlightController::throttleValue();
    sight.missileLocked = locked_;
    sight.missileAtMe = incoming_ > 0 || threat_;
    sight.flareAction = FlareAction();
    sight.time = engine::Time::time();
    TakeLesson(sight, *vehicle);
    // Ground, sea and rocks are looked out for in every battle, the rest of the manoeuvres in training.
    SeeObstacles(sight);
    if (BattleTutorial::Instance())
        SeeForManoeuvres(sight, *vehicle, enemy);
    driver_->Drive(hands, sight);
    hands.Step();
}

void AirPilot::TakeLesson(AirSight& sight, const VehicleController& vehicle) {
    const BattleTutorial* tutorial = BattleTutorial::Instance();
    if (!tutorial) {
        bonus_.reset();
        return;
    }
    const BattleTutorial::BattleLessons lesson = tutorial->CurrentBattleLesson();
    sight.missileFirst = true;
    sight.fireAtWill = lesson == BattleTutorial::BattleLessons::fire && !sight.enemy;
    if (lesson == BattleTutorial::BattleLessons::pickUpBonus) {
        // The previous choice is passed back in, so the pick can stay with the same bonus from
        // frame to frame.
        bonus_ = ChosenBonus(sight.position, bonus_);
        sight.goal = bonus_;
    } else if (lesson == BattleTutorial::BattleLessons::move) {
        const engine::Transform* body = vehicle.transform();
        // Worked out anew each frame, the point stays 90 degrees to the right: full stick, and
        // slow throttle because 90 is more than 60.
        sight.goal = sight.position + body->right() * MOVE_LESSON_TURN_RADIUS;
    }
}

void AirPilot::SeeForManoeuvres(AirSight& sight, const VehicleController& vehicle,
                                const VehicleController* enemy) {
    sight.gunTapped = !vehicle.continuousFire;
    const bool spaceship = AirHandsOfTitle() == AirHandsKind::Spaceship;
    sight.fineAim = spaceship;
    sight.closeIn = spaceship;
    const float now = engine::Time::time();
    if (!enemy) {
        enemyTrack_ = {};
        return;
    }
    const int id = enemy->GetInstanceID();
    if (id != enemyTrack_.id) {
        // A new enemy counts as moving until its first sample is complete.
        enemyTrack_ = {id, *sight.enemy, now, false};
    } else if (now - enemyTrack_.time >= STILL_SAMPLE_SECONDS) {
        // Measured against the time that really passed: over 0.5 seconds, less than 2.5 of
        // movement is still. Between samples the last answer stands.
        enemyTrack_.still =
            (*sight.enemy - enemyTrack_.at).magnitude() < STILL_SPEED * (now - enemyTrack_.time);
        enemyTrack_.at = *sight.enemy;
        enemyTrack_.time = now;
    }
    sight.enemyStill = enemyTrack_.still;
}

void AirPilot::SeeObstacles(AirSight& sight) {
    const bool spaceship = AirHandsOfTitle() == AirHandsKind::Spaceship;
    const int ground = engine::LayerMask::GetMask({"Terrain", "Water"});
    engine::RaycastHit hit;
    // The second ray is cast only if the first misses, so `hit` holds the surface that was found,
    // with the one ahead taking precedence.
    sight.groundNear =
        engine::Physics::Raycast(sight.position, sight.forward, hit, GROUND_LOOK_AHEAD, ground) ||
        engine::Physics::Raycast(sight.position, engine::Vector3::down(), hit, GROUND_CLEARANCE, ground);
    if (spaceship) {
        // A rock overhead matters only to the spaceship, and is looked for only when nothing was
        // found ahead or below.
        if (!sight.groundNear)
            sight.groundNear = engine::Physics::Raycast(sight.position, sight.up, hit, GROUND_CLEARANCE, ground);
        if (sight.groundNear)
            sight.surfaceAway = hit.normal;
    }
}

void AirPilot::OnDisable() {
    // Both are empty if no update has run yet. All the hands played are let go, not just the
    // current ones, since a switch of throughScreen_ may have left controls held on the others.
    // The step comes before driving stops, so the releases still go through.
    if (driver_ && hands_)
        for (PilotHands* hands : hands_->Played()) {
            driver_->Rest(*hands);
            hands->Step();
        }
    StopDrivingWithPilotHands();
    Listen(false);
}

void AirPilot::OnDestroy() {
    Listen(false);
}

}  // namespace deepreign
