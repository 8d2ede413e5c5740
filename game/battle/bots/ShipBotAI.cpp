/*
 * Chooses goals on the navigation mesh, turns the path to them into helm and throttle, and reacts
 * to collisions. FindPositionToMove sets positionToMove, FindPath fills Path from it, and Move
 * steers for the current corner, asking for a new goal once the corners run out. The state
 * routines call Move and turn the turret frame by frame, while separate routines renew the goal
 * and the path. They share the two axis fields, the waypoint index and the ship's own mesh
 * obstacle, which has to be off while a path is calculated.
 */
#include "game/battle/bots/ShipBotAI.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/loop/Time.h"
#include "engine/math/Bounds.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/object/ComponentCast.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/bots/BotBehaviour.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/BotState.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"

using engine::Vector3;

ShipBotAI::ShipBotAI(VehicleController& vehicle) : BotAI(vehicle) {
    const int area = engine::NavMesh::GetAreaFromName(WALKABLE_AREA);
    // A mask has one bit per area: area 0 gives 1, area 3 gives 8. An unknown area name gives the
    // mask 0, which allows no area at all, so goals then come from the spawn points.
    walkableMask = area < 0 ? 0 : 1 << (area % 32);
    thisVehicleTransform = vehicle.transform();
}

ShipController* ShipBotAI::Ship() const {
    return engine::ComponentCast<ShipController>(ThisVehicle());
}

engine::Bounds ShipBotAI::Body() const {
    const VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr)
        return {};
    // The bounds in the vehicle's parameters come first, and its own boundsBody stands in when it
    // has none. Without a vehicle the bounds are empty.
    const ::VehicleParameters* parameters = vehicle->VehicleParameters();
    return parameters != nullptr ? parameters->boundsBody : vehicle->boundsBody;
}

Vector3 ShipBotAI::Bow() const {
    // The caller must have made sure that the transform still exists, as Move does. The result is
    // in world space: with a half length of 40, the point lies 40 ahead of the body's centre.
    const engine::Transform* own = thisVehicleTransform.get();
    const engine::Bounds body = Body();
    return own->TransformPoint(body.center()) + own->forward() * body.extents().z;
}

void ShipBotAI::SetState(BotState* newState, bool) {
    // A request counts only on the master client and while this client has a vehicle of its own.
    // Otherwise the present state simply goes on, so callers cannot assume that the change took
    // place.
    if (newState == nullptr || BattleRegistry::MyVehicle() == nullptr || !BattleRegistry::IsMasterClient())
        return;
    EnterState(newState);
}

Vector3 ShipBotAI::FindRandomPointNearPosition(Vector3 position, int radius) {
    const engine::Transform* own = thisVehicleTransform.get();
    if (own != nullptr && radius > 0) {
        for (int attempt = 0; attempt < SAMPLE_ATTEMPTS; ++attempt) {
            // The draw covers the half of the square that lies ahead in the ship's own heading,
            // even when the centre is another vehicle. Heading north with a radius of 1000, the
            // offsets run from 0 to 1000 north and from -1000 to 1000 east.
            const Vector3 candidate =
                position + own->forward() * Draw(0, radius) + own->right() * Draw(-radius, radius);
            if (!Finite(candidate))
                continue;
            engine::NavMeshHit hit;
            if (engine::NavMesh::SamplePosition(candidate, hit, SAMPLE_DISTANCE, walkableMask))
                return hit.position;
        }
    }
    // Reached when all ten attempts fail, or at once with a radius of 0 or less. A spawn point of
    // the bot's team replaces the goal, and without one the given position comes back unchanged.
    const VehicleController* vehicle = ThisVehicle();
    SpawnPoints* points = SpawnPoints::Instance();
    const engine::Transform* spawn =
        vehicle && vehicle->data && points
            ? points->GetRandomPointByBounds(vehicle->data->teamId, Body(), false)
            : nullptr;
    return spawn != nullptr ? spawn->position() : position;
}

bool ShipBotAI::FindPath() {
    // The old path is dropped before anything can fail, so an early return leaves no corners and
    // Move stands idle instead of following a stale route.
    Path.ClearCorners();
    SetCurrentWaypoint(0);
    const engine::Transform* own = thisVehicleTransform.get();
    if (own == nullptr)
        return false;
    // A goal that is not finite counts as no goal. One is drawn round the target, or round the
    // ship itself when it has no target.
    if (!Finite(positionToMove)) {
        const VehicleController* chosen = Target();
        positionToMove = FindRandomPointNearPosition(
            chosen ? chosen->transform()->position() : own->position(), TARGET_RADIUS);
    }
    // From inside the ship's own hole in the mesh no path leads anywhere.
    engine::NavMeshObstacle* obstacle = ThisVehicle() ? ThisVehicle()->SelfObstacle() : nullptr;
    // The obstacle is switched back on only if it was on before. PathUpdating relies on this: it
    // has the obstacle off already and wants it to stay off after this call.
    const bool carving = obstacle != nullptr && obstacle->enabled();
    if (carving)
        obstacle->SetEnabled(false);
    engine::NavMesh::CalculatePath(own->position(), positionToMove, walkableMask, Path);
    if (carving)
        obstacle->SetEnabled(true);
    // Only a complete path counts as success, so a partial one answers false as well.
    return Path.status() == engine::NavMeshPathStatus::PathComplete;
}

void ShipBotAI::FindPositionToMove() {
    const VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr)
        return;
    // Outside the bonus state each call draws a fresh goal. With a target it lies round that
    // target. Without one, a deathmatch bot roams within 2000 of itself, and in a team battle the
    // bot makes for the side opposing its own.
    if (CurrentState() != TakingBonusState()) {
        Vector3 centre = vehicle->transform()->position();
        int radius = TARGET_RADIUS;
        if (const VehicleController* chosen = Target())
            centre = chosen->transform()->position();
        else if (!GameData::IsTeamMode())
            radius = DEATHMATCH_RADIUS;
        else
            centre = vehicle->IsMainsFriend() ? BotDispatcher::EnemiesEpicenter()
                                              : BotDispatcher::FriendsEpicenter();
        positionToMove = FindRandomPointNearPosition(centre, radius);
        FindPath();
        return;
    }
    // In the bonus state the goal already set is kept as long as a complete path leads to it.
    if (FindPath())
        return;
    positionToMove = FindRandomPointNearPosition(vehicle->transform()->position(), TARGET_RADIUS);
    if (BonusItem::BonusItem* bonus = ClosestBonus()) {
        // The bonus that cannot be reached is remembered, and only once, before the ship gives it
        // up for a goal nearby and returns to the normal state.
        const bool known = std::any_of(inaccessibleBonuses.begin(), inaccessibleBonuses.end(),
                                       [bonus](const auto& entry) { return entry.get() == bonus; });
        if (!known)
            inaccessibleBonuses.emplace_back(bonus);
    }
    SetState(NormalState(), false);
}

void ShipBotAI::Move(bool forwards) {
    const engine::Transform* own = thisVehicleTransform.get();
    VehicleController* vehicle = ThisVehicle();
    if (own == nullptr || vehicle == nullptr || Path.corners().empty())
        return;
    // A Fighter stops to shoot only when the brain and the vehicle agree on the target that is in
    // the sights.
    if (CurrentBehaviour() == FighterBehaviour() && BotTargetAimed() && Target() == vehicle->Target())
        SetState(StopState(), true);
    const std::vector<Vector3>& corners = Path.corners();
    const int waypoint = CurrentWaypoint();
    // Past the last corner the path is used up. This call only looks for a new goal and leaves the
    // axes as they were; steering resumes with the next one.
    if (waypoint < 0 || waypoint >= static_cast<int>(corners.size())) {
        SetCurrentWaypoint(0);
        FindPositionToMove();
        FindPath();
        return;
    }
    SetCurrentWaypointPos(corners[static_cast<std::size_t>(waypoint)]);
    // The setting is a squared distance, so 100 would mean that a corner is passed within 10
    // units.
    if ((CurrentWaypointPos() - own->position()).sqrMagnitude() < Settings().clearWaypointSqrDistance)
        SetCurrentWaypoint(waypoint + 1);

    const Vector3 d = (CurrentWaypointPos() - own->position()).normalized();
    const float s = Vector3::Dot(d, own->right());
    const float f = Vector3::Dot(d, own->forward());
    // For a corner ahead, s is its sideways part. With s at 0.2 the helm is 0.4 and the throttle
    // 0.8, and from 0.5 on the helm is hard over while the throttle keeps falling. A corner abeam
    // or astern gets full helm and full throttle, and one dead astern, where s is 0, turns the
    // ship to the left.
    if (f > 0) {
        botXAxisControl = std::clamp(s * 2, -1.0F, 1.0F);
        botYAxisControl = std::clamp(1 - std::abs(s), 0.0F, 1.0F);
    } else {
        botXAxisControl = s > 0 ? 1.0F : -1.0F;
        botYAxisControl = 1;
    }
    if (!forwards) {
        botXAxisControl = -botXAxisControl;
        botYAxisControl = -botYAxisControl;
    }

    const engine::Bounds body = Body();
    const float halfWidth = body.extents().x;
    const float halfLength = body.extents().z;
    const Vector3 bow = Bow();
    const int others = vehicle->OthersLayerMask();
    engine::RaycastHit hit;
    // The side is read from the helm after the flip for going backwards, and a helm of exactly 0
    // counts as left. The ray starts at the bow and is half the width plus half the length long,
    // 50 for half measures of 10 and 40.
    const Vector3 side = botXAxisControl > 0 ? own->right() : -own->right();
    if (engine::Physics::Raycast(bow, side, hit, halfWidth + halfLength, others))
        botXAxisControl = 1;
    if (engine::Physics::SphereCast(bow, halfWidth, own->forward(), hit, halfLength, others))
        botYAxisControl = 1;
}

void ShipBotAI::Move(float speed, float rotSpeed) {
    botYAxisControl = speed;
    botXAxisControl = rotSpeed;
}

bool ShipBotAI::RotateToWaypoint() {
    const engine::Transform* own = thisVehicleTransform.get();
    if (own == nullptr)
        return false;
    const Vector3 d = (CurrentWaypointPos() - own->position()).normalized();
    const float s = Vector3::Dot(d, own->right());
    botXAxisControl = Sign(s);
    botYAxisControl = 1;
    // The limit of 0.1 is the sine of about 5.7 degrees off the keel line.
    return std::abs(s) < 0.1F;
}

void ShipBotAI::MyBotUpdate() {
    BotAI::MyBotUpdate();
    if (ShipController* ship = Ship())
        ship->MovePlayer();
}

void ShipBotAI::OnStateChange() {
    // Lets go of the trigger whatever point the pulse in Fire has reached.
    botFireButtonPressed = false;
}

void ShipBotAI::OnCollision(const engine::Collision& collision) {
    const engine::Transform* own = thisVehicleTransform.get();
    if (own == nullptr || collision.gameObject == nullptr)
        return;
    const float halfLength = Body().extents().z;
    const auto anyAhead = [&](float z) {
        return std::any_of(collision.contacts.begin(), collision.contacts.end(),
                           [&](const engine::ContactPoint& contact) {
                               // Contacts are compared in the ship's own frame, so ahead means
                               // towards the bow whatever the heading.
                               return own->InverseTransformPoint(contact.point).z > z;
                           });
    };
    const bool vehicle = collision.gameObject->GetComponentInParent<VehicleController>() != nullptr;
    // With a half length of 40, a contact with another vehicle counts from 30 ahead, so only a
    // touch by the bow stops the ship. A ship that is backing off can still be stopped this way,
    // as this check comes before the one for the stuck state.
    if (CurrentState() != StopState() && vehicle && anyAhead(halfLength - BOW_CONTACT_MARGIN)) {
        SetState(StopState(), false);
        return;
    }
    if (CurrentState() == StuckState())
        return;
    const int layer = collision.gameObject->layer();
    const bool scenery = layer == engine::LayerMask::NameToLayer("Default") ||
                         layer == engine::LayerMask::NameToLayer("IgnoreShoot");
    // Scenery counts over a longer stretch than a vehicle does, from 10 ahead of the ship's
    // position. While the ship is already stuck, more such contacts do not restart the manoeuvre.
    if (scenery && anyAhead(BOW_CONTACT_MARGIN))
        SetState(StuckState(), false);
}

engine::Routine ShipBotAI::CheckingIfStuck() {
    // Idles for ever on purpose: OnCollision is what puts the ship into the stuck state.
    while (true)
        co_yield nullptr;
}

engine::Routine ShipBotAI::FindingPosition() {
    while (ThisVehicle() != nullptr) {
        FindPositionToMove();
        // The delay is asked for on every round, so a change of personality takes effect from the
        // next wait.
        co_yield engine::WaitForSeconds(CurrentBehaviour()->FindingPosDelay());
    }
}

engine::Routine ShipBotAI::PathUpdating() {
    // Drawn once, so this bot keeps the same rhythm for as long as the routine runs.
    const float period = Settings().pathUpdateDelays.RandWithinRange();
    while (VehicleController* vehicle = ThisVehicle()) {
        // A path that still has corners is left alone; only an empty one is calculated anew.
        if (!Path.corners().empty()) {
            co_yield engine::WaitForSeconds(period);
            continue;
        }
        // The ship's own hole in the mesh would hold its start.
        if (engine::NavMeshObstacle* obstacle = vehicle->SelfObstacle())
            obstacle->SetEnabled(false);
        co_yield nullptr;
        co_yield nullptr;
        FindPath();
        co_yield nullptr;
        co_yield nullptr;
        // Frames have passed since the loop's test, so the vehicle is fetched again. Its obstacle
        // comes back only if the vehicle is available.
        if (VehicleController* again = ThisVehicle(); again != nullptr && again->IsAvailable())
            if (engine::NavMeshObstacle* obstacle = again->SelfObstacle())
                obstacle->SetEnabled(true);
        // The waits add up: with a period of 3, the next look comes 4 seconds after the obstacle's
        // return.
        co_yield engine::WaitForSeconds(1);
        co_yield engine::WaitForSeconds(period);
    }
}

engine::Routine ShipBotAI::Fire() {
    co_yield engine::WaitForSeconds(CurrentBehaviour()->FireDelay());
    botFireButtonPressed = true;
    // The button stays down over two frames, so code that reads it once a frame finds it pressed.
    co_yield nullptr;
    co_yield nullptr;
    botFireButtonPressed = false;
}

void ShipBotAI::TurretStep() {
    if (VehicleController* vehicle = ThisVehicle())
        vehicle->TurretRotation();
}

engine::Routine ShipBotAI::Sailing() {
    while (ThisVehicle() != nullptr) {
        Move(true);
        TurretStep();
        co_yield nullptr;
    }
}

engine::Routine ShipBotAI::NormalStateUpdating() {
    // The normal, one-shot and bonus states sail alike. What sets the bonus state apart is the
    // goal, which FindPositionToMove chooses by the current state.
    return Sailing();
}

engine::Routine ShipBotAI::OneShotStateUpdating() {
    return Sailing();
}

engine::Routine ShipBotAI::TakingBonusStateUpdating() {
    return Sailing();
}

engine::Routine ShipBotAI::RevengeStateUpdating() {
    // The axes are not touched during this delay, so the ship keeps its last helm and throttle
    // until the timed part begins.
    co_yield engine::WaitForSeconds(Settings().revengeDelays.RandWithinRange());
    const float duration = Settings().revengeTimes.RandWithinRange();
    for (float elapsed = 0; elapsed < duration; elapsed += engine::Time::deltaTime()) {
        Move(true);
        TurretStep();
        co_yield nullptr;
    }
    // The target is dropped before the state changes, so the normal state starts without it and
    // the next goal is not drawn round it.
    SetTarget(nullptr);
    SetState(NormalState(), false);
}

engine::Routine ShipBotAI::StopStateUpdating() {
    // A slight throttle astern takes the way off the ship. The helm is not set here and keeps its
    // last value for the 8 to 10 seconds of the stay.
    botYAxisControl = STOP_THROTTLE;
    const float stay = Draw(8, 10);
    for (float elapsed = 0; elapsed < stay; elapsed += engine::Time::deltaTime()) {
        TurretStep();
        co_yield nullptr;
    }
    // A target still in the sights holds the stop, watched frame by frame, until it leaves them.
    while (VehicleController* vehicle = ThisVehicle()) {
        if (!vehicle->TargetAimed())
            break;
        TurretStep();
        co_yield nullptr;
    }
    SetState(NormalState(), false);
    co_yield nullptr;
}

engine::Routine ShipBotAI::StuckStateUpdating() {
    const float backUp = Settings().timesToMoveBack.RandWithinRange();
    // The throttle's sign on entry decides the way out, which is the opposite one. With a throttle
    // of 1 and a drawn speed of 0.6 the ship backs at -0.6; had it been going astern, it would
    // move ahead at 0.6.
    const float speed = Sign(botYAxisControl) * Settings().moveBackSpeeds.RandWithinRange();
    const engine::Transform* own = thisVehicleTransform.get();
    // The helm goes to the side on which the current corner lies. It is fixed before the manoeuvre
    // starts and held to its end.
    const float turn = own != nullptr ? Sign(own->InverseTransformPoint(CurrentWaypointPos()).x) : 1.0F;
    for (float elapsed = 0; elapsed < backUp; elapsed += engine::Time::deltaTime()) {
        // This overload writes the two axes directly, with no regard to corners or to the probes
        // ahead and to the side.
        Move(-speed, turn);
        TurretStep();
        co_yield nullptr;
    }
    // The ship has moved away from where its path began, so the way to the same goal is worked out
    // again before it sails on.
    FindPath();
    SetState(NormalState(), false);
}
