/*
 * Plays the client's own ship by pressing and releasing named buttons on the scripted controls, as
 * a person would. Each Update first settles whether the ship is alive, starting a new life or
 * letting go of everything, then shifts gears, steers and fires. The target is the nearest enemy,
 * or a point fixed at the start of the life when there is none. Taps span several frames, so their
 * progress is kept in fields between updates.
 */
#include "game/app/ShipPilot.h"

#include <limits>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/Transform.h"
#include "game/app/ClientRoot.h"
#include "game/app/HeadlessPlayer.h"
#include "game/battle/BattleController.h"
#include "game/battle/VehicleController.h"
#include "game/battle/VehicleControls.h"
#include "game/core/text/StringFormat.h"

namespace deepreign {

namespace {

// An action pressed anywhere in this file must also be in the list that OnDisable releases, or it
// stays held after the ship is lost.
constexpr const char* UPSHIFT = "Upshift";
constexpr const char* LEFT = "Steering Left";
constexpr const char* RIGHT = "Steering Right";
constexpr const char* FIRE = "Fire Primary";

// Drops the height, so that headings are compared in the horizontal plane.
engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

// Returns null without a registry or an available enemy. The search starts from infinity, so the
// first candidate is accepted at any finite distance, and at equal distances the one met first
// stays.
VehicleController* NearestEnemy(const VehicleController& ship) {
    const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    if (!vehicles)
        return nullptr;
    VehicleController* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    const engine::Vector3 from = ship.transform()->position();
    for (const auto& [id, ref] : *vehicles) {
        VehicleController* other = ref.get();
        if (!other || other == &ship || !other->IsAvailable() || VehicleController::AreFriends(&ship, other))
            continue;
        const float distance = engine::Vector3::Distance(from, other->transform()->position());
        if (distance < nearestDistance) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void ShipPilot::Update() {
    ScriptedControls& hands = HeadlessPlayer::Controls();
    VehicleController* ship = BattleController::MyVehicle();
    if (!ship || !ship->IsAvailable()) {
        // The controls are released once, on the frame the loss is noticed, and not again while
        // waiting for the next ship.
        if (alive_)
            OnDisable();
        return;
    }
    if (!alive_)
        StartLife(*ship);
    ShiftGears(hands);
    const VehicleController* enemy = NearestEnemy(*ship);
    Steer(hands, *ship, enemy ? enemy->transform()->position() : openWaterGoal_);
    Fire(hands, *ship);
}

// Lets go of every control, as a player does whose ship is gone.
void ShipPilot::OnDisable() {
    ScriptedControls& hands = HeadlessPlayer::Controls();
    for (const char* action : {UPSHIFT, LEFT, RIGHT, FIRE})
        hands.Release(action);
    alive_ = false;
    firePressedAt_.reset();
}

void ShipPilot::StartLife(const VehicleController& ship) {
    alive_ = true;
    upshiftsLeft_ = ClientRoot::Script().upshifts;
    // Set to the present moment, so the first press comes in this same update.
    nextTapAt_ = engine::Time::time();
    // Across the map's middle, which is where the far side lies from any start.
    const engine::Vector3 start = Flat(ship.transform()->position());
    // A start at (300, 0, -400) gives the goal (-300, 0, 400). Within 1 unit of the middle the
    // mirrored point would be almost under the ship, so a point straight ahead is used.
    openWaterGoal_ = start.magnitude() > 1 ? start * -1.0F
                                           : start + Flat(ship.transform()->forward()) * OPEN_WATER_DISTANCE;
    if (++lives_ > 1)
        engine::Debug::Log("The player's ship comes back into the battle.");
    engine::Debug::Log(
        core::Format("The player shifts up {0} gears and steers towards the nearest enemy ship, firing when "
                     "the guns are ready.",
                     upshiftsLeft_));
}

void ShipPilot::ShiftGears(ScriptedControls& hands) {
    if (upshiftsLeft_ == 0 || engine::Time::time() < nextTapAt_)
        return;
    nextTapAt_ = engine::Time::time() + TAP_SECONDS;
    // Press and release alternate, TAP_SECONDS apart, and only a release counts a gear: two
    // upshifts take four steps.
    if (hands.GetButton(UPSHIFT)) {
        hands.Release(UPSHIFT);
        --upshiftsLeft_;
    } else {
        hands.Press(UPSHIFT);
    }
}

void ShipPilot::Steer(ScriptedControls& hands, const VehicleController& ship, engine::Vector3 goal) {
    const engine::Vector3 toGoal = Flat(goal - ship.transform()->position());
    // A goal within 1 unit gives no useful direction, so the angle counts as 0 and the rudder is
    // let go. A positive angle means the goal lies to the right.
    const float angle =
        toGoal.sqrMagnitude() > 1
            ? engine::Vector3::SignedAngle(Flat(ship.transform()->forward()), toGoal, engine::Vector3::up())
            : 0.0F;
    if (angle > HEADING_TOLERANCE) {
        // The opposite side is released first, so both are never held together.
        hands.Release(LEFT);
        hands.Press(RIGHT);
    } else if (angle < -HEADING_TOLERANCE) {
        hands.Release(RIGHT);
        hands.Press(LEFT);
    } else {
        hands.Release(LEFT);
        hands.Release(RIGHT);
    }
}

// A tap: the press is read in the next frame, so it is let go the frame after.
void ShipPilot::Fire(ScriptedControls& hands, VehicleController& ship) {
    const int frame = engine::Time::frameCount();
    if (firePressedAt_) {
        // Pressed in frame 100, the button is let go in frame 102, and the return below puts the
        // next press in frame 103 at the earliest.
        if (frame >= *firePressedAt_ + 2) {
            hands.Release(FIRE);
            firePressedAt_.reset();
        }
        return;
    }
    // Reloaded, as the gunsight shows it: asking about overheat would announce it, and the guns ask that
    // themselves before they fire.
    auto weapon = ship.weapons.find(GunShellInfo::ShellType::Usual);
    // A ship without the usual shells never fires.
    if (weapon == ship.weapons.end() || !weapon->second.IsReloaded())
        return;
    hands.Press(FIRE);
    firePressedAt_ = frame;
}

}  // namespace deepreign
