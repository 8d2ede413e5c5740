/*
 * Steers a helicopter bot by turning a navigation path into control outputs. FindPositionToMove
 * picks a goal, FindPath plans corners to it in Path, and Move(bool) follows them through the
 * current waypoint, writing the turn, push and climb. Routines run beside this: one refreshes the
 * goal, one sets the fire button, and one per state moves, waits or backs out when stuck. They
 * share positionToMove, Path, the current waypoint and the control outputs, so a change of goal
 * takes effect on the flight only once FindPath has run again.
 */
#include "game/battle/bots/HelicopterBotAI.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotBehaviour.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/BotState.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"

using engine::Vector3;

namespace {

// An unknown area gives 0, which adds nothing to a mask when combined by or. Area 3 gives 1 << 3,
// that is 8; the remainder keeps the shift within 0 to 31.
int AreaBit(const char* name) {
    const int area = engine::NavMesh::GetAreaFromName(name);
    return area < 0 ? 0 : 1 << (area % 32);
}

// An even draw of z and of the angle spreads the points evenly over the sphere. The ring is the
// radius left at that height: z = 0.6 gives 0.8, and 0.36 + 0.64 keeps the length at 1.
Vector3 RandomOnUnitSphere() {
    const float z = static_cast<float>(MiscTools::random->NextDouble() * 2 - 1);
    const float angle = static_cast<float>(MiscTools::random->NextDouble()) * 2 * engine::Mathf::PI;
    const float ring = std::sqrt(1 - z * z);
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

// The own cut in the flight surface would hold the start of every path; off for the query.
class ObstacleOff {
public:
    explicit ObstacleOff(VehicleController& vehicle) : obstacle(vehicle.SelfObstacle()) {
        // Remembers whether this object did the switching, so an obstacle that was already off
        // stays off afterwards.
        carving = obstacle != nullptr && obstacle->enabled();
        if (carving)
            obstacle->SetEnabled(false);
    }
    ~ObstacleOff() {
        if (carving)
            obstacle->SetEnabled(true);
    }
    // A copy would switch the obstacle back on when it is destroyed, possibly while the query
    // still needs it off.
    ObstacleOff(const ObstacleOff&) = delete;
    ObstacleOff& operator=(const ObstacleOff&) = delete;

private:
    engine::NavMeshObstacle* obstacle;
    bool carving = false;
};

}  // namespace

HelicopterBotAI::HelicopterBotAI(VehicleController& vehicle)
    : BotAI(vehicle),
      pathFindingMask(AreaBit(WALKABLE_AREA)),
      thisHelicopter(dynamic_cast<HelicopterController*>(&vehicle)) {
    // Goals are sampled with the walkable area alone, while paths may also cross the low priority
    // one, so a bot can pass through that area but does not pick its sampled goals there.
    priorityMask = pathFindingMask | AreaBit(LOW_PRIORITY_AREA);
}

HelicopterController* HelicopterBotAI::ThisHelicopter() const {
    return thisHelicopter.get();
}

bool HelicopterBotAI::Crashing() const {
    const VehicleController* vehicle = ThisVehicle();
    return vehicle != nullptr && vehicle->IsCrashing();
}

// The preference matters just for the Target behaviour; under the others the common check alone
// decides.
bool HelicopterBotAI::BotTargetAimed() const {
    if (!BotAI::BotTargetAimed())
        return false;
    return CurrentBehaviour() != TargetBehaviour() || !CheckIfHumanTargetPreference(ThisVehicle()->Target());
}

// True means the vehicle is ruled out, not preferred. With HumanTargetPreference set, a bot gives
// true and a human false; without it the answers swap. Team mode, no vehicle or no behaviour rules
// nobody out.
bool HelicopterBotAI::CheckIfHumanTargetPreference(const VehicleController* vehicle) const {
    if (GameData::IsTeamMode() || vehicle == nullptr || CurrentBehaviour() == nullptr)
        return false;
    const bool prefersHumans = CurrentBehaviour()->HumanTargetPreference;
    return vehicle->IsBot() ? prefersHumans : !prefersHumans;
}

bool HelicopterBotAI::TargetIsInFront() const {
    VehicleController* target = Target();
    HelicopterController* helicopter = thisHelicopter.get();
    return target != nullptr && helicopter != nullptr && helicopter->CheckTargetAimedForOther(target);
}

Vector3 HelicopterBotAI::TargetPosition() const {
    const VehicleController* target = Target();
    // Without a target the goal of the flight stands in as the point to aim at.
    if (target == nullptr)
        return positionToMove;
    const engine::Transform* at = target->transform();
    return at->position() + at->TransformDirection(targetPositionCorrection);
}

void HelicopterBotAI::OnTargetChanged(VehicleController* newTarget) {
    // Losing the target keeps the old offset; the next real target draws its own.
    if (newTarget == nullptr)
        return;
    targetPositionCorrection = RandomOnUnitSphere() * AIM_POINT_DISTANCE;
    // Forces the offset to the negative z side of the target's frame: a draw of (150, 0, 200)
    // becomes (150, 0, -200), still 250 long.
    targetPositionCorrection.z = -std::abs(targetPositionCorrection.z);
}

void HelicopterBotAI::BrakeAllAxis() {
    botXAxisControl = 0;
    botYAxisControl = 0;
    botYAxisAltControl = 0;
}

void HelicopterBotAI::MyBotUpdate() {
    VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr)
        return;
    if (vehicle->IsAvailable() && !vehicle->IsCrashing()) {
        for (auto& [type, weapon] : vehicle->weapons)
            weapon.UpdateReloadingProgress();
        CheckIfFireNeed();
    }
    CheckBotLifetime();
}

void HelicopterBotAI::CheckIfFireNeed() {
    // The common check runs first and for any vehicle; the missile needs the vehicle to be a
    // helicopter.
    BotAI::CheckIfFireNeed();
    HelicopterController* helicopter = thisHelicopter.get();
    if (helicopter != nullptr && helicopter->IsRequireSecondaryFire())
        helicopter->UseSecondaryWeapon(GunShellInfo::ShellType::Missile_SACLOS, -1);
}

// Draws around the given position but along the bot's own axes: up to the radius ahead, and up to
// the radius to either side. With 50 ahead and -120 aside, the candidate lies 50 forward and 120
// to the left. The nearest mesh point within SAMPLE_DISTANCE is returned, which can lie well
// outside the radius.
Vector3 HelicopterBotAI::FindRandomPointNearPosition(Vector3 position, int radius) {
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
            engine::NavMesh::SamplePosition(candidate, hit, SAMPLE_DISTANCE, pathFindingMask))
            return hit.position;
    }
    // Reached when every attempt failed. A random spawn point of the bot's team is the next
    // choice, and the given position the last.
    engine::Debug::LogError("Point not found");
    SpawnPoints* points = SpawnPoints::Instance();
    const engine::Transform* spawn =
        points && vehicle->data ? points->GetRandomPoint(vehicle->data->teamId) : nullptr;
    return spawn != nullptr ? spawn->position() : position;
}

bool HelicopterBotAI::FindPath() {
    // The old corners and waypoint go first, so a return without a vehicle leaves an empty path,
    // on which Move(bool) brakes.
    Path.ClearCorners();
    SetCurrentWaypoint(0);
    VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr)
        return false;
    const Vector3 from = vehicle->transform()->position();
    // A goal that is not finite cannot be planned to, so a new one is drawn around the target, or
    // around the bot when it has none.
    if (!Finite(positionToMove)) {
        const VehicleController* chosen = Target();
        positionToMove =
            FindRandomPointNearPosition(chosen ? chosen->transform()->position() : from, SEARCH_RADIUS);
    }
    {
        // The inner block ends right after the query, so the obstacle is back on before anything
        // else runs.
        const ObstacleOff off(*vehicle);
        engine::NavMesh::CalculatePath(from, positionToMove, priorityMask, Path);
    }
    // The path begins at the bot's real position rather than at the mesh point the query may have
    // started from.
    if (!Path.corners().empty())
        Path.SetCorner(0, from);
    // False also covers a path that gets only part of the way; its corners stay in Path and can
    // still be flown.
    return Path.status() == engine::NavMeshPathStatus::PathComplete;
}

void HelicopterBotAI::FindPositionToMove() {
    const VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr)
        return;
    const Vector3 own = vehicle->transform()->position();
    // Outside the bonus state the goal is redrawn on each call: around the target, else in team
    // mode around the opposing side's epicentre, else around the bot itself. The path's result is
    // not needed, as a partial path is still followed.
    if (CurrentState() != TakingBonusState()) {
        Vector3 centre = own;
        if (const VehicleController* chosen = Target())
            centre = chosen->transform()->position();
        else if (GameData::IsTeamMode())
            centre = vehicle->IsMainsFriend() ? BotDispatcher::EnemiesEpicenter()
                                              : BotDispatcher::FriendsEpicenter();
        positionToMove = FindRandomPointNearPosition(centre, SEARCH_RADIUS);
        FindPath();
        return;
    }
    // In the bonus state the goal is kept as it stands. Only when no complete path leads there
    // does the bot give up, draw a point near itself, note the bonus as inaccessible and return to
    // the normal state.
    if (FindPath())
        return;
    positionToMove = FindRandomPointNearPosition(own, SEARCH_RADIUS);
    if (BonusItem::BonusItem* bonus = ClosestBonus()) {
        // Looks the bonus up first, so the list holds it once however often it proves out of
        // reach.
        const bool known = std::any_of(inaccessibleBonuses.begin(), inaccessibleBonuses.end(),
                                       [bonus](const auto& entry) { return entry.get() == bonus; });
        if (!known)
            inaccessibleBonuses.emplace_back(bonus);
    }
    SetState(NormalState(), false);
}

void HelicopterBotAI::Move(bool) {
    VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr || vehicle->IsCrashing())
        return;
    const std::vector<Vector3>& corners = Path.corners();
    if (corners.empty()) {
        BrakeAllAxis();
        return;
    }
    // A fighter stops once the vehicle it has aimed at is also its chosen target. The rest of this
    // step still runs and writes the controls once more.
    if (CurrentBehaviour() == FighterBehaviour() && BotTargetAimed() && Target() == vehicle->Target())
        SetState(StopState(), true);
    const int waypoint = CurrentWaypoint();
    // Passing the last corner puts the waypoint out of range, which is how the end of the path
    // shows. The bot then brakes for this step and gets a new goal.
    if (waypoint < 0 || waypoint >= static_cast<int>(corners.size())) {
        SetCurrentWaypoint(0);
        BrakeAllAxis();
        FindPositionToMove();
        // When FindPositionToMove has just given up a bonus it has changed the goal without
        // planning to it, so this call makes the path match the goal.
        FindPath();
        return;
    }
    const engine::Transform* own = vehicle->transform();
    SetCurrentWaypointPos(corners[static_cast<std::size_t>(waypoint)]);
    // The next corner counts from the following step; this one still steers at the corner read
    // above. The distance is compared squared, so the setting must be squared too.
    if ((CurrentWaypointPos() - own->position()).sqrMagnitude() < Settings().clearWaypointSqrDistance)
        SetCurrentWaypoint(waypoint + 1);
    // r is the share of the direction that points to the bot's right, from -1 to 1. At 0.3 the
    // turn is 0.6 and the push 0.7; from 0.5 on the turn is full, and at 1 the push is gone, so
    // the bot slows as it turns harder. Climb grows with the height difference: 4 units up give
    // 0.4, and 10 or more give 1.
    const float r = Vector3::Dot((CurrentWaypointPos() - own->position()).normalized(), own->right());
    const float h = CurrentWaypointPos().y - own->position().y;
    botXAxisControl = std::clamp(TURN_GAIN * r, -1.0F, 1.0F);
    botXAxisAltControl = 0;
    botYAxisControl = std::clamp(1 - std::abs(r), 0.0F, 1.0F);
    botYAxisAltControl = std::clamp(CLIMB_GAIN * h, -1.0F, 1.0F);
}

// Sets push and turn directly, without limiting them; the climb keeps its last value.
void HelicopterBotAI::Move(float speed, float rotSpeed) {
    if (Crashing())
        return;
    botYAxisControl = speed;
    botXAxisControl = rotSpeed;
}

bool HelicopterBotAI::RotateToWaypoint() {
    const VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr)
        return false;
    const engine::Transform* own = vehicle->transform();
    const float r = Vector3::Dot((CurrentWaypointPos() - own->position()).normalized(), own->right());
    // Turns at full rate with no push, so the bot swings round on the spot. It counts as facing
    // the waypoint below 0.1, under 6 degrees to either side.
    botXAxisControl = Sign(r);
    botYAxisControl = 0;
    return std::abs(r) < FACING_TOLERANCE;
}

engine::Routine HelicopterBotAI::Shooting() {
    if (!thisHelicopter)
        co_return;
    while (ThisVehicle() != nullptr) {
        // In the tutorial behaviour this routine leaves the fire button as it is.
        if (CurrentBehaviour() != TutorialBehaviour()) {
            const VehicleController* target = Target();
            // TargetIsInFront comes first because it is false without a target, which keeps the
            // next call off a null pointer.
            botFireButtonPressed = TargetIsInFront() && target->IsAvailable() && !Crashing();
        }
        // The delay is read anew each round, so a changed behaviour sets the pace from the next
        // wait on.
        co_yield engine::WaitForSeconds(CurrentBehaviour()->FireDelay());
    }
}

engine::Routine HelicopterBotAI::PathUpdating() {
    return KeepingAPath(Path, CROWD_RADIUS);
}

engine::Routine HelicopterBotAI::CheckingIfStuck() {
    return WatchingForStuck();
}

engine::Routine HelicopterBotAI::FindingPosition() {
    while (ThisVehicle() != nullptr) {
        // The goal is drawn before the first wait, so the bot has somewhere to fly as soon as the
        // routine starts.
        FindPositionToMove();
        co_yield engine::WaitForSeconds(CurrentBehaviour()->FindingPosDelay());
    }
}

// Ends at once: the fire button is set in Shooting, so this routine has nothing to do.
engine::Routine HelicopterBotAI::Fire() {
    co_return;
}

engine::Routine HelicopterBotAI::NormalStateUpdating() {
    return MovingForward();
}

engine::Routine HelicopterBotAI::OneShotStateUpdating() {
    return MovingForward();
}

engine::Routine HelicopterBotAI::TakingBonusStateUpdating() {
    return MovingForward();
}

engine::Routine HelicopterBotAI::RevengeStateUpdating() {
    return RevengingForward();
}

engine::Routine HelicopterBotAI::StopStateUpdating() {
    // The draw is in tenths of a second: 7 gives a stay of 0.7 s. For that time the bot holds this
    // state even if it loses its aim, which keeps it from flickering between stopping and flying.
    const float stay = Draw(5, 10) * 0.1F;
    for (float elapsed = 0; elapsed < stay;) {
        elapsed += engine::Time::deltaTime();
        if (VehicleController* vehicle = ThisVehicle())
            vehicle->TurretRotation();
        co_yield nullptr;
    }
    // After the minimum stay the state lasts as long as the aim does, with the turret following
    // the target each frame.
    while (VehicleController* vehicle = ThisVehicle()) {
        if (!vehicle->TargetAimed()) {
            SetState(NormalState(), false);
            co_return;
        }
        vehicle->TurretRotation();
        co_yield nullptr;
    }
}

engine::Routine HelicopterBotAI::StuckStateUpdating() {
    const float backUp = Settings().timesToMoveBack.RandWithinRange();
    // The direction is taken once, before the loop, because Move below overwrites botYAxisControl;
    // read inside the loop, the sign would flip from frame to frame. After a push of 0.7 and a
    // drawn speed of 0.5, the bot moves at -0.5.
    const float speed = Sign(botYAxisControl) * Settings().moveBackSpeeds.RandWithinRange();
    const VehicleController* vehicle = ThisVehicle();
    // Turns towards the side the waypoint lies on in the bot's own frame, which shortens the
    // rotation that follows.
    const float turn =
        vehicle != nullptr ? Sign(vehicle->transform()->InverseTransformPoint(CurrentWaypointPos()).x) : 1.0F;
    for (float elapsed = 0; elapsed < backUp;) {
        elapsed += engine::Time::deltaTime();
        Move(-speed, turn);
        co_yield nullptr;
    }
    // Once it has backed off, the bot turns on the spot until it faces the waypoint, and only then
    // flies on in the normal state.
    while (ThisVehicle() != nullptr) {
        if (RotateToWaypoint()) {
            SetState(NormalState(), false);
            co_return;
        }
        co_yield nullptr;
    }
}
