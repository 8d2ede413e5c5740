/*
 * Drives a car-like bot along the path its base class plans, with throttle levels taken from its
 * own settings. Move picks throttle and steering from the corner's direction, the slope and an
 * obstacle ray, and WaypointCorrection may push a nearby corner further ahead. ReverseApply
 * answers a collision by writing a detour into the path and setting the axes itself. Two flags tie
 * these together: one makes Move leave the axes alone during a detour, the other limits the
 * correction, and reaching a corner clears both.
 */
#include "game/battle/bots/TankBotAIGH.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/battle/bots/BotSettingsGH.h"

using engine::Vector3;

TankBotAIGH::TankBotAIGH(VehicleController& vehicle)
    : TankBotAI(vehicle), botSettings(BotSettings::GetInstanceOfType<BotSettingsGH>()) {}

bool TankBotAIGH::Init(BotBehaviours botBehaviour) {
    // Move needs these settings too and does nothing without them, so the brain refuses to start.
    if (!botSettings) {
        engine::Debug::LogError("BotSettingsGH wasn't loaded! The bot has no brain.");
        return false;
    }
    return TankBotAI::Init(botBehaviour);
}

void TankBotAIGH::MyBotUpdate() {
    // The car's own frame update reloads its guns, also for a bot: a second advance here would reload the
    // bot twice as fast.
    CheckIfFireNeed();
    CheckBotLifetime();
}

bool TankBotAIGH::IsWaypointReached() const {
    const VehicleController* vehicle = ThisVehicle();
    // Compares squared distances: a setting of 9 means within 3 units.
    return vehicle != nullptr && (vehicle->transform()->position() - CurrentWaypointPos()).sqrMagnitude() <
                                     Settings().clearWaypointSqrDistance;
}

void TankBotAIGH::Move(bool /*forwards*/) {
    VehicleController* vehicle = ThisVehicle();
    const BotSettingsGH* tunables = botSettings.get();
    if (vehicle == nullptr || tunables == nullptr || Path.corners().empty())
        return;
    if (CurrentBehaviour() == FighterBehaviour() && BotTargetAimed() && Target() == vehicle->Target())
        SetState(StopState(), true);
    const int waypoint = CurrentWaypoint();
    if (waypoint < 0 || waypoint >= static_cast<int>(Path.corners().size())) {
        SetCurrentWaypoint(0);
        FindPositionToMove();
        FindPath();
        return;
    }
    SetCurrentWaypointPos(Path.corners()[static_cast<std::size_t>(waypoint)]);
    // Arrival ends a detour and lets the next corner have a correction of its own.
    if (IsWaypointReached()) {
        SetCurrentWaypoint(waypoint + 1);
        isReverseMoved = false;
        isWaypointCorrection = false;
        WaypointCorrection();
    } else if (!isReverseMoved) {
        // Skipped during a detour, whose corner has to stay where ReverseApply put it.
        WaypointCorrection();
    }

    const engine::Transform* own = vehicle->transform();
    const Vector3 n = (CurrentWaypointPos() - own->position()).normalized();
    const float r = Vector3::Dot(n, own->right());
    const float f = Vector3::Dot(n, own->forward());
    const Vector3 level = Vector3::ProjectOnPlane(own->forward(), Vector3::up());
    // The angle between the nose and its level projection, positive with the nose up, so driving
    // downhill never counts as a climb.
    const float climb = Vector3::SignedAngle(own->forward(), level, own->right());
    engine::RaycastHit hit;
    const bool obstacle =
        engine::Physics::Raycast(own->position() + Vector3::up() * OBSTACLE_RAY_LIFT, own->forward(), hit,
                                 OBSTACLE_RAY_LENGTH, vehicle->HitMask());
    // Full throttle up a steep enough climb, wherever the corner lies.
    float y = 1;
    if (climb < tunables->groundAngleMax && f > 0) {
        // The far test must come first, or a corner past both thresholds would get the close
        // throttle. Below both, full throttle remains.
        if (std::abs(r) > tunables->dotProdRightFar)
            y = tunables->yAxisControlWaypointFarX;
        else if (std::abs(r) > tunables->dotProdRightClose)
            y = tunables->yAxisControlWaypointCloseX;
    } else if (climb < tunables->groundAngleMax) {
        y = obstacle ? tunables->yAxisControlObstacle : tunables->yAxisControlWaypointBack;
    }
    // With a multiplier of 3, r = 0.2 steers at 0.6 and r = 0.4 is cut from 1.2 to 1.
    const float x = std::clamp(r * tunables->xAxisControlMultiplier, -1.0F, 1.0F);
    // The axes set by ReverseApply hold until the detour corner is reached; only the waypoint work
    // above goes on.
    if (isReverseMoved)
        return;
    botXAxisControl = x;
    botYAxisControl = y;
}

// Acts only on a corner inside a box around the car, measured in the car's own space, and once
// until the next arrival. Without that limit each frame would push the corner further away.
void TankBotAIGH::WaypointCorrection() {
    const VehicleController* vehicle = ThisVehicle();
    const int waypoint = CurrentWaypoint();
    if (vehicle == nullptr || isWaypointCorrection || Path.corners().empty() || waypoint < 0 ||
        waypoint >= static_cast<int>(Path.corners().size()))
        return;
    const engine::Transform* own = vehicle->transform();
    const Vector3 corner = Path.corners()[static_cast<std::size_t>(waypoint)];
    const Vector3 p = own->InverseTransformPoint(corner);
    if (IsWaypointReached() || p.x < -CORRECTION_SIDE || p.x > CORRECTION_SIDE || p.z < CORRECTION_BEHIND ||
        p.z > CORRECTION_AHEAD)
        return;
    Path.SetCorner(static_cast<std::size_t>(waypoint), corner + own->forward() * CORRECTION_SHIFT);
    isWaypointCorrection = true;
}

bool TankBotAIGH::ReverseApply(const engine::Collision& collision) {
    const VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr || collision.contacts.empty())
        return false;
    const engine::Transform* own = vehicle->transform();
    const Vector3 c = own->InverseTransformPoint(collision.contacts.front().point);
    // Straight above or below the centre the angle is undefined: no side to back away from.
    const float angle = std::acos(c.x / std::hypot(c.x, c.z)) * engine::Mathf::Rad2Deg;
    // Measured from the car's right: 0 is a hit on the right, 180 on the left, and 90 straight
    // ahead or behind. The negated form also rejects the undefined angle, which fails both
    // comparisons; testing for outside the range would let it through.
    if (!(angle >= REVERSE_MIN_ANGLE && angle <= REVERSE_MAX_ANGLE))
        return false;
    const int waypoint = CurrentWaypoint();
    if (Path.corners().empty() || waypoint < 0 || waypoint >= static_cast<int>(Path.corners().size()))
        return false;
    // Read before the path is changed, because at waypoint 0 the detour overwrites this very
    // corner.
    const float w = own->InverseTransformPoint(Path.corners()[static_cast<std::size_t>(waypoint)]).x;
    // A hit in front backs the car up, one behind sends it forwards. The detour below uses this
    // sign, so it must be set first.
    botYAxisControl = c.z >= 0 ? -REVERSE_AXIS : REVERSE_AXIS;
    const Vector3 detour = own->TransformPoint(
        c + Vector3(w > 0 ? -DETOUR_SIDE : DETOUR_SIDE, 0, botYAxisControl * DETOUR_LENGTH));
    // The detour takes the place of the corner already passed: at waypoint 3 it is written to
    // corner 2, and reaching it leads back to 3.
    const int corner = waypoint > 0 ? waypoint - 1 : waypoint;
    SetCurrentWaypoint(corner);
    Path.SetCorner(static_cast<std::size_t>(corner), detour);
    botXAxisControl = w > 0 ? -REVERSE_AXIS : REVERSE_AXIS;
    isReverseMoved = true;
    return true;
}
