/*
 * Steers a flying bot straight at one point and decides when it fires. FindingPosition redraws
 * positionToMove on a timer, and Move turns that point into turn, pitch and throttle. While there
 * is a target, Move overwrites the point with the target's aim point and refreshes
 * dirToTargetNormalized, except on the way to a bonus. Both Shooting routines read that direction
 * through TargetIsInFront, so what they see is as old as the last Move that had a target to
 * follow.
 */
#include "game/battle/bots/AircraftBotAI.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/bots/BotBehaviour.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/BotState.h"
#include "game/battle/vehicles/air/AircraftController.h"
#include "game/battle/vehicles/air/FlightController.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

using engine::Vector3;

namespace {

// Without a battle host the result is empty, just as for a host that has no bounds, so callers
// need a single check.
std::optional<engine::Bounds> WarningBox() {
    const BattleHost* battle = BattleRegistry::Host();
    return battle != nullptr ? battle->OutOfMapWarningBounds() : std::nullopt;
}

// A bot never aims outside the playing space.
Vector3 InsideWarningBox(Vector3 point) {
    const std::optional<engine::Bounds> box = WarningBox();
    return box ? box->ClosestPoint(point) : point;
}

// Spreads points evenly: bands of equal height on a sphere have equal area, so an even z followed
// by an even angle does not crowd the poles. For example, z = 0.6 leaves a ring of radius 0.8, and
// 0.36 + 0.64 gives length 1.
Vector3 RandomOnUnitSphere() {
    const float z = static_cast<float>(MiscTools::random->NextDouble() * 2 - 1);
    const float angle = static_cast<float>(MiscTools::random->NextDouble()) * 2 * engine::Mathf::PI;
    const float ring = std::sqrt(1 - z * z);
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

}  // namespace

AircraftBotAI::AircraftBotAI(VehicleController& vehicle)
    : BotAI(vehicle), thisAircraft(dynamic_cast<AircraftController*>(&vehicle)) {}

AircraftController* AircraftBotAI::ThisAircraft() const {
    return thisAircraft.get();
}

// In front means less than 90 degrees off the nose. The direction is the stored one to the aim
// point, so a target dead ahead still fails while its aim point lies behind.
bool AircraftBotAI::TargetIsInFront() const {
    const VehicleController* vehicle = ThisVehicle();
    return Target() != nullptr && vehicle != nullptr &&
           Vector3::Dot(dirToTargetNormalized, vehicle->transform()->forward()) > 0;
}

Vector3 AircraftBotAI::TargetPosition() const {
    const VehicleController* target = Target();
    if (target == nullptr)
        return positionToMove;
    return InsideWarningBox(target->transform()->position() + targetPositionOffset);
}

Vector3 AircraftBotAI::FindRandomPointInsideCollider(const engine::Bounds& box, float accuracy) {
    const Vector3 size = box.size();
    // The cast drops the fraction: a side of 1600 with accuracy 0.66 gives 800 * 0.66, so the draw
    // limits are -528 and 528.
    const auto reach = [accuracy](float extent) { return static_cast<int>(extent * 0.5F * accuracy); };
    const int mx = reach(size.x);
    const int my = reach(size.y);
    const int mz = reach(size.z);
    // Separate statements fix the order of the draws; as arguments of one call, their order would
    // be up to the compiler.
    const float x = Draw(-mx, mx);
    const float y = Draw(-my, my);
    const float z = Draw(-mz, mz);
    return box.ClosestPoint(box.center() + Vector3(x, y, z));
}

Vector3 AircraftBotAI::FindRandomPointNearPosition(Vector3 position, int radius) {
    const float x = Draw(-radius, radius);
    const float y = Draw(-radius, radius);
    const float z = Draw(-radius, radius);
    return InsideWarningBox(position + Vector3(x, y, z));
}

void AircraftBotAI::FireLessonMove() {
    botXAxisControl = 0;
    botYAxisControl = 0;
    botThrottleLevelInputAxis = 0;
}

void AircraftBotAI::Move(bool) {
    const VehicleController* vehicle = ThisVehicle();
    if (vehicle == nullptr)
        return;
    // Comes before anything that touches positionToMove, so the lesson stops the bot without
    // losing its destination.
    if (FlightController::IsFireLesson()) {
        FireLessonMove();
        return;
    }
    const engine::Transform* own = vehicle->transform();
    // The setting is a squared distance, so 100 means within 10 units. Replacing the point before
    // the steering below makes this same step head for the new one.
    if ((positionToMove - own->position()).sqrMagnitude() < Settings().clearWaypointSqrDistance)
        FindPositionToMove();
    // A bot fetching a bonus keeps that destination even with a target, and dirToTargetNormalized
    // then stays as it was.
    if (Target() != nullptr && CurrentState() != TakingBonusState()) {
        positionToMove = TargetPosition();
        dirToTargetNormalized = (positionToMove - own->position()).normalized();
    }
    const Vector3 d = positionToMove - own->position();
    const Vector3 n = d.normalized();
    // Each dot product is the share of the direction along that axis: a point straight to the
    // right gives a turn of 0.5, one straight above a pitch of -0.5. Dead ahead and dead astern
    // both give 0.
    botXAxisControl = TURN_GAIN * Vector3::Dot(n, own->right());
    botYAxisControl = UP_DOWN_GAIN * Vector3::Dot(n, own->up());
    botThrottleLevelInputAxis = std::clamp(d.magnitude() / FULL_THROTTLE_DISTANCE, 0.0F, 1.0F);
}

void AircraftBotAI::FindPositionToMove() {
    const VehicleController* vehicle = ThisVehicle();
    // In these cases the old destination stands, also when the timer in FindingPosition asks for a
    // new one.
    if (vehicle == nullptr || FlightController::IsFireLesson() || CurrentState() == TakingBonusState())
        return;
    if (GameData::IsTeamMode()) {
        positionToMove = FindRandomPointNearPosition(
            vehicle->IsMainsFriend() ? BotDispatcher::EnemiesEpicenter() : BotDispatcher::FriendsEpicenter(),
            EPICENTER_RADIUS);
        return;
    }
    // A map without its warning box keeps the destination.
    if (const std::optional<engine::Bounds> box = WarningBox())
        positionToMove = FindRandomPointInsideCollider(*box, DEATHMATCH_SHARE);
}

void AircraftBotAI::OnTargetChanged(VehicleController* newTarget) {
    if (newTarget == nullptr)
        return;
    targetPositionOffset = RandomOnUnitSphere() * AIM_POINT_DISTANCE;
    // Flipping the sign keeps the length at 300 and puts the offset at a world z of 0 or less,
    // whichever way the target faces.
    targetPositionOffset.z = -std::abs(targetPositionOffset.z);
}

void AircraftBotAI::CheckIfFireNeed() {
    BotAI::CheckIfFireNeed();
    AircraftController* aircraft = thisAircraft.get();
    // The target tested here is the aircraft's own, not the brain's.
    if (aircraft != nullptr && aircraft->IsRequireSecondaryFire() && aircraft->Target() != nullptr)
        aircraft->UseSecondaryWeapon(GunShellInfo::ShellType::Missile_SACLOS);
}

engine::Routine AircraftBotAI::Shooting() {
    if (!thisAircraft)
        co_return;
    while (const VehicleController* vehicle = ThisVehicle()) {
        const VehicleController* target = Target();
        bool fire = false;
        if (target != nullptr && TargetIsInFront() && target->IsAvailable()) {
            const engine::Transform* own = vehicle->transform();
            const Vector3 to = target->transform()->position() - own->position();
            const float reach = vehicle->MaxAimDistance();
            // The cone and the reach are measured to the target itself, while TargetIsInFront
            // looks at the aim point, so both have to lie ahead. Squaring the reach saves a root.
            fire = Vector3::Angle(own->forward(), to) < vehicle->MaxShootAngle() &&
                   to.sqrMagnitude() < reach * reach;
        }
        // Written on every round, so a lost target releases the button at the next look; between
        // looks it holds its value.
        botFireButtonPressed = fire;
        co_yield engine::WaitForSeconds(CurrentBehaviour()->FireDelay());
    }
}

engine::Routine SpaceshipBotAI::Shooting() {
    if (ProfileInfo::IsBattleTutorial())
        co_return;
    while (const VehicleController* vehicle = ThisVehicle()) {
        const VehicleController* target = Target();
        botFireButtonPressed =
            TargetIsInFront() &&
            Vector3::Angle(vehicle->transform()->forward(), dirToTargetNormalized) < MAX_FIRE_ANGLE &&
            target->IsAvailable();
        co_yield nullptr;
    }
}

engine::Routine AircraftBotAI::FindingPosition() {
    while (ThisVehicle() != nullptr) {
        FindPositionToMove();
        co_yield engine::WaitForSeconds(CurrentBehaviour()->FindingPosDelay());
    }
}

engine::Routine AircraftBotAI::PathUpdating() {
    // Hands back a destination loop instead of being a coroutine itself, so updating the path just
    // means redrawing the point.
    return FindingPosition();
}

engine::Routine AircraftBotAI::CheckingIfStuck() {
    // The lone co_return makes this a coroutine that ends without doing anything; the other empty
    // routines below work the same way.
    co_return;
}

engine::Routine AircraftBotAI::StopStateUpdating() {
    co_return;
}

engine::Routine AircraftBotAI::StuckStateUpdating() {
    co_return;
}

engine::Routine AircraftBotAI::Fire() {
    co_return;
}

engine::Routine AircraftBotAI::NormalStateUpdating() {
    // Normal, one-shot and bonus states share this loop; the bonus state differs through the
    // checks in Move and FindPositionToMove.
    return MovingForward();
}

engine::Routine AircraftBotAI::OneShotStateUpdating() {
    return MovingForward();
}

engine::Routine AircraftBotAI::TakingBonusStateUpdating() {
    return MovingForward();
}

engine::Routine AircraftBotAI::RevengeStateUpdating() {
    return RevengingForward();
}
