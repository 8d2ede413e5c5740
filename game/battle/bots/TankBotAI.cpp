/*
 * Turns a goal in the world into two numbers, a turn axis and a throttle, which the tank's physics
 * reads. FindPositionToMove picks a destination, FindPath plans corners to it, and Move steers at
 * the current corner and advances the waypoint index. The state routines decide frame by frame
 * whether to drive, stand or back out, and they hand over to each other through SetState. Path,
 * the waypoint index and positionToMove are shared by all of these, so whoever replaces the path
 * must also reset the index, as FindPath does.
 */
#include "game/battle/bots/TankBotAI.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotBehaviour.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/BotState.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"

using engine::Vector3;

TankBotAI::TankBotAI(VehicleController& vehicle) : BotAI(vehicle) {
    const int area = engine::NavMesh::GetAreaFromName(WALKABLE_AREA);
    // An unknown area gives an empty mask; area 3 gives 1 << 3 = 8. The remainder keeps the shift
    // below 32.
    walkableMask = area < 0 ? 0 : 1 << (area % 32);
}

TankBotAI::Front TankBotAI::FrontOfBody() const {
    VehicleController* vehicle = ThisVehicle();
    const engine::Transform* own = vehicle->transform();
    engine::Bounds box = vehicle->boundsBody;
    const engine::Transform* space = own;
    if (const engine::Transform* mesh = vehicle->BodyMeshTransform())
        if (const auto* renderer = mesh->gameObject()->GetComponent<engine::MeshRenderer>()) {
            // The box and the space it is measured in must change together; without a renderer
            // both stay the vehicle's own.
            box = renderer->meshBounds();
            space = mesh;
        }
    const Vector3 extents = box.extents();
    return {space->TransformPoint(box.center()) + own->forward() * extents.z, extents};
}

void TankBotAI::TurretStep() {
    if (VehicleController* vehicle = ThisVehicle())
        vehicle->TurretRotation();
}

void TankBotAI::MyBotUpdate() {
    // The tank's physics step drives from the outputs; moving it here as well would add its airborne push
    // once more in every frame, so that a run cut into other frames would end elsewhere.
    BotAI::MyBotUpdate();
}

void TankBotAI::OnStateChange() {
    // A Fire routine cut off between press and release would otherwise leave the button down.
    botFireButtonPressed = false;
}

// Draws from the half of the square that lies ahead of this tank, even when the position is
// another vehicle's: radius 25 gives 0 to 25 ahead and up to 25 to either side. The mesh is
// searched up to SAMPLE_DISTANCE from the candidate, so the result can lie outside the radius.
Vector3 TankBotAI::FindRandomPointNearPosition(Vector3 position, int radius) {
    const VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr)
        return position;
    const engine::Transform* own = vehicle->transform();
    for (int attempt = 0; attempt < SAMPLE_ATTEMPTS; ++attempt) {
        const float ahead = Draw(0, radius);
        const float aside = Draw(-radius, radius);
        const Vector3 candidate = position + own->forward() * ahead + own->right() * aside;
        engine::NavMeshHit hit;
        if (Finite(candidate) &&
            engine::NavMesh::SamplePosition(candidate, hit, SAMPLE_DISTANCE, walkableMask))
            return hit.position;
    }
    // When every attempt fails, a spawn point of the bot's team serves, and failing that the given
    // position, so the caller gets a point in any case.
    SpawnPoints* points = SpawnPoints::Instance();
    const engine::Transform* spawn =
        points && vehicle->data ? points->GetRandomPoint(vehicle->data->teamId) : nullptr;
    return spawn != nullptr ? spawn->position() : position;
}

// True only for a complete path. A partial one still leaves its corners for Move to follow, while
// an empty one makes Move do nothing.
bool TankBotAI::FindPath() {
    Path.ClearCorners();
    SetCurrentWaypoint(0);
    VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr)
        return false;
    const Vector3 from = vehicle->transform()->position();
    // A destination that is not finite stands for none chosen yet.
    if (!Finite(positionToMove)) {
        const VehicleController* chosen = Target();
        positionToMove = FindRandomPointNearPosition(chosen ? chosen->transform()->position() : from,
                                                     NO_DESTINATION_RADIUS);
    }
    // From inside the tank's own hole in the mesh no path leads anywhere.
    engine::NavMeshObstacle* obstacle = vehicle->SelfObstacle();
    // Remembered so that an obstacle that was already off is not switched on afterwards.
    const bool carving = obstacle != nullptr && obstacle->enabled();
    if (carving)
        obstacle->SetEnabled(false);
    engine::NavMesh::CalculatePath(from, positionToMove, walkableMask, Path);
    if (carving)
        obstacle->SetEnabled(true);
    // Corner 0 becomes the tank's own position, so Move clears it at once and goes on to corner 1.
    if (!Path.corners().empty())
        Path.SetCorner(0, from);
    return Path.status() == engine::NavMeshPathStatus::PathComplete;
}

void TankBotAI::FindPositionToMove() {
    const VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr)
        return;
    const Vector3 own = vehicle->transform()->position();
    // Outside the bonus state a new destination is drawn on each call: around the target if there
    // is one, else around the opposing team's centre in a team mode, else around the tank itself.
    if (CurrentState() != TakingBonusState()) {
        Vector3 centre = own;
        int radius = DEATHMATCH_RADIUS;
        if (const VehicleController* chosen = Target()) {
            centre = chosen->transform()->position();
            radius = TARGET_RADIUS;
        } else if (GameData::IsTeamMode()) {
            centre = vehicle->IsMainsFriend() ? BotDispatcher::EnemiesEpicenter()
                                              : BotDispatcher::FriendsEpicenter();
            radius = EPICENTER_RADIUS;
        }
        positionToMove = FindRandomPointNearPosition(centre, radius);
        FindPath();
        return;
    }
    // In the bonus state the destination is already set and is kept as long as a complete path
    // leads to it.
    if (FindPath())
        return;
    positionToMove = FindRandomPointNearPosition(own, UNREACHABLE_BONUS_RADIUS);
    if (BonusItem::BonusItem* bonus = ClosestBonus()) {
        // Keeps the list free of duplicates, since the same bonus can fail more than once.
        const bool known = std::any_of(inaccessibleBonuses.begin(), inaccessibleBonuses.end(),
                                       [bonus](const auto& entry) { return entry.get() == bonus; });
        if (!known)
            inaccessibleBonuses.emplace_back(bonus);
    }
    SetState(NormalState(), false);
}

void TankBotAI::Move(bool forwards) {
    VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr || Path.corners().empty())
        return;
    // Brain and vehicle must agree on the target, or the bot would stop for a vehicle it did not
    // choose.
    if (CurrentBehaviour() == FighterBehaviour() && BotTargetAimed() && Target() == vehicle->Target())
        SetState(StopState(), true);
    const std::vector<Vector3>& corners = Path.corners();
    const int waypoint = CurrentWaypoint();
    // An index past the last corner means the path is used up: with 3 corners, index 3 asks for a
    // new destination.
    if (waypoint < 0 || waypoint >= static_cast<int>(corners.size())) {
        SetCurrentWaypoint(0);
        FindPositionToMove();
        // FindPositionToMove can leave the bonus state with a new destination but no path to it,
        // so the path is planned here.
        FindPath();
        return;
    }
    const engine::Transform* own = vehicle->transform();
    SetCurrentWaypointPos(corners[static_cast<std::size_t>(waypoint)]);
    // The new index counts from the next frame; this one still steers at the corner just cleared.
    if ((CurrentWaypointPos() - own->position()).sqrMagnitude() < Settings().clearWaypointSqrDistance)
        SetCurrentWaypoint(waypoint + 1);

    const Vector3 n = (CurrentWaypointPos() - own->position()).normalized();
    const float r = Vector3::Dot(n, own->right());
    const float f = Vector3::Dot(n, own->forward());
    float x = 0;
    float y = 0;
    // Both products are parts of a unit vector. With r = 0.3 the tank turns at 0.6 and drives at
    // 0.7; from r = 0.5 on the turn is full. A corner behind gives a full turn on the spot, also
    // when r is exactly 0.
    if (f > 0) {
        x = std::clamp(2 * r, -1.0F, 1.0F);
        y = std::clamp(1 - std::abs(r), 0.0F, 1.0F);
    } else {
        x = r > 0 ? 1.0F : -1.0F;
    }
    if (!forwards) {
        x = -x;
        y = -y;
    }

    const Front front = FrontOfBody();
    const int others = vehicle->OthersLayerMask();
    engine::RaycastHit hit;
    const Vector3 side = x > 0 ? own->right() : -own->right();
    // Starts at the nose and reaches half the width plus half the length: extents of 1.5 and 3
    // probe 4.5 to the turning side.
    if (engine::Physics::Raycast(front.point, side, hit, front.extents.x + front.extents.z, others))
        x = 0;
    if (engine::Physics::SphereCast(front.point, front.extents.x, own->forward(), hit, front.extents.z,
                                    others))
        y = 0;
    botXAxisControl = x;
    botYAxisControl = y;
}

void TankBotAI::Move(float speed, float rotSpeed) {
    botYAxisControl = speed;
    botXAxisControl = rotSpeed;
}

bool TankBotAI::RotateToWaypoint() {
    const VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr)
        return false;
    const engine::Transform* own = vehicle->transform();
    const float r = Vector3::Dot((CurrentWaypointPos() - own->position()).normalized(), own->right());
    botXAxisControl = Sign(r);
    botYAxisControl = 0;
    // On level ground 0.1 is the sine of about 5.7 degrees.
    return std::abs(r) < FACING_TOLERANCE;
}

engine::Routine TankBotAI::PathUpdating() {
    return KeepingAPath(Path, CROWD_RADIUS);
}

engine::Routine TankBotAI::CheckingIfStuck() {
    return WatchingForStuck();
}

engine::Routine TankBotAI::FindingPosition() {
    while (ThisVehicle() != nullptr) {
        FindPositionToMove();
        // The delay is read anew each round, so a changed behaviour takes effect from the next
        // wait.
        co_yield engine::WaitForSeconds(CurrentBehaviour()->FindingPosDelay());
    }
}

engine::Routine TankBotAI::Fire() {
    co_yield engine::WaitForSeconds(CurrentBehaviour()->FireDelay());
    botFireButtonPressed = true;
    // The press spans two yields, so code that polls the button once a frame can see it whichever
    // runs first.
    for (int frame = 0; frame < FIRE_HOLD_FRAMES; ++frame)
        co_yield nullptr;
    botFireButtonPressed = false;
}

engine::Routine TankBotAI::Driving() {
    while (ThisVehicle() != nullptr) {
        Move(true);
        TurretStep();
        co_yield nullptr;
    }
}

engine::Routine TankBotAI::NormalStateUpdating() {
    return Driving();
}

engine::Routine TankBotAI::OneShotStateUpdating() {
    return Driving();
}

engine::Routine TankBotAI::TakingBonusStateUpdating() {
    return Driving();
}

engine::Routine TankBotAI::RevengeStateUpdating() {
    co_yield engine::WaitForSeconds(Settings().revengeDelays.RandWithinRange());
    const float duration = Settings().revengeTimes.RandWithinRange();
    // Time is added before the step: a duration of 1 second at 0.25 a frame gives 4 steps.
    for (float elapsed = 0; elapsed < duration;) {
        elapsed += engine::Time::deltaTime();
        Move(true);
        TurretStep();
        co_yield nullptr;
    }
    // Cleared before the state changes, because FindPositionToMove would go on centring on this
    // target.
    SetTarget(nullptr);
    SetState(NormalState(), false);
}

engine::Routine TankBotAI::StopStateUpdating() {
    // Tenths of a second: a draw of 7 keeps the bot here for 0.7 seconds, even if the aim is lost
    // meanwhile.
    const float stay = Draw(5, 10) * 0.1F;
    for (float elapsed = 0; elapsed < stay;) {
        elapsed += engine::Time::deltaTime();
        TurretStep();
        co_yield nullptr;
    }
    while (const VehicleController* vehicle = ThisVehicle()) {
        if (!vehicle->TargetAimed()) {
            SetState(NormalState(), false);
            co_return;
        }
        TurretStep();
        co_yield nullptr;
    }
}

engine::Routine TankBotAI::StuckStateUpdating() {
    const float backUp = Settings().timesToMoveBack.RandWithinRange();
    // Read once before the loop, since Move overwrites the throttle: taking the sign again each
    // frame would flip the direction. A throttle of 0.7 and a drawn speed of 0.8 give an output of
    // -0.8.
    const float speed = Sign(botYAxisControl) * Settings().moveBackSpeeds.RandWithinRange();
    const VehicleController* vehicle = ThisVehicle();
    const float turn =
        vehicle != nullptr ? Sign(vehicle->transform()->InverseTransformPoint(CurrentWaypointPos()).x) : 1.0F;
    for (float elapsed = 0; elapsed < backUp;) {
        elapsed += engine::Time::deltaTime();
        Move(-speed, turn);
        TurretStep();
        co_yield nullptr;
    }
    // Second stage: turn on the spot until the corner is in line, then drive normally again.
    while (ThisVehicle() != nullptr) {
        if (RotateToWaypoint()) {
            SetState(NormalState(), false);
            co_return;
        }
        co_yield nullptr;
    }
}
