/*
 * Drives a bot by direction: the two outputs hold the x and z of a world vector to where it should
 * go, not a throttle and a turn. A goal is chosen from the target, a bonus or a map zone, FindPath
 * turns it into the corner list in path, and Move steers along that list each frame. Routines
 * running beside this look for targets, bonuses and signs of being stuck, and damage reports can
 * start a revenge. All of them meet in SetState and SetTarget, which hold a bot in revenge until
 * its target is dropped and keep a tutorial bot to two states. Numbers come from shared or
 * personal collections, with a fallback for each.
 */
#include "game/battle/bots/TankBotAiBQ.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/bots/BotBehaviour.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/BotState.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/core/tasks/CoroutineController.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/NonConsumableInfo.h"
#include "game/data/VariablesCollectionData.h"

using engine::Vector3;

// The bot and the tutorial's other readers share the tutorial's lesson numbers.
static_assert(TankBotAiBQ::LESSON_USE_SUPER_WEAPON == VehicleLinks::LESSON_USE_SUPER_WEAPON_BQ);
static_assert(TankBotAiBQ::LESSON_MOVE_TO_MAP_ZONE == VehicleLinks::LESSON_MOVE_TO_MAP_ZONE_BQ);

namespace {

// Squared, which spares the root, so a limit compared with it has to be squared too: 5 apart gives
// 25.
float SqrDistance(const VehicleController& a, const VehicleController& b) {
    return (a.transform()->position() - b.transform()->position()).sqrMagnitude();
}

bool Invisible(const VehicleController& vehicle) {
    // A vehicle of another class has no such effect and counts as visible.
    const auto* animal = dynamic_cast<const TankControllerBQ*>(&vehicle);
    return animal != nullptr && animal->InvisibilityEffect();
}

// A whole number from 1 to 99.
int Percent() {
    // A chance passes when it is at least the draw, so 0 never passes and 99 or more always does.
    return MiscTools::random->Next(1, 100);
}

}  // namespace

// The transform is taken once here. The methods that use it fetch it through get() and give up
// when that is null.
TankBotAiBQ::TankBotAiBQ(VehicleController& vehicle)
    : TankBotAI(vehicle), cachedTransform(vehicle.transform()) {}

bool TankBotAiBQ::IsSuperWeaponLesson() {
    return VehicleLinks::battleTutorialLessonBQ() == LESSON_USE_SUPER_WEAPON;
}

bool TankBotAiBQ::IsMoveToMapZoneLesson() {
    return VehicleLinks::battleTutorialLessonBQ() == LESSON_MOVE_TO_MAP_ZONE;
}

float TankBotAiBQ::SharedFloat(VariablesCollectionFloatEnum key, float fallback) {
    const VariablesCollectionData* shared = BotSettings::AllBotVCD();
    return shared != nullptr ? shared->Item(key, fallback) : fallback;
}

float TankBotAiBQ::SharedDraw(VariablesCollectionRangeEnum key, float fallback) {
    const VariablesCollectionData* shared = BotSettings::AllBotVCD();
    // The fallback is wrapped as a range with equal ends, so a draw from it can give nothing but
    // the fallback.
    return shared != nullptr ? shared->Item(key, Halvo::Range::Range(fallback, fallback)).Random() : fallback;
}

// A bot without a personality, and a personality without a collection, both end in the default, so
// callers need no check of their own.
float TankBotAiBQ::PersonalityFloat(VariablesCollectionFloatEnum key, float defaultValue) const {
    const BotBehaviour* personality = CurrentBehaviour();
    const VariablesCollectionData* variables = personality ? personality->VariablesCD() : nullptr;
    return variables != nullptr ? variables->Item(key, defaultValue) : defaultValue;
}

bool TankBotAiBQ::PersonalityBool(VariablesCollectionBoolEnum key, bool defaultValue) const {
    const BotBehaviour* personality = CurrentBehaviour();
    const VariablesCollectionData* variables = personality ? personality->VariablesCD() : nullptr;
    return variables != nullptr ? variables->Item(key, defaultValue) : defaultValue;
}

// Null stands for an id that is not in the battle, and also for a battle without a registry.
VehicleController* TankBotAiBQ::VehicleInBattle(int playerId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return nullptr;
    const auto found = vehicles->find(playerId);
    return found == vehicles->end() ? nullptr : found->second.get();
}

bool TankBotAiBQ::Init(BotBehaviours botBehaviour) {
    // This comes first because the fallbacks below read the tunables. If it fails, nothing is
    // drawn.
    if (!BotAI::Init(botBehaviour))
        return false;
    // The tunables' values stand in for a collection that is missing.
    SetStopSqrDistanceToOtherVehicles(SharedDraw(
        VariablesCollectionRangeEnum::BotStopSqrDistanceToOtherVehicles, StopSqrDistanceToOtherVehicles()));
    // Drawn once and kept for the bot's life, so bots differ in patience but each one stays the
    // same.
    stuckTime = SharedDraw(VariablesCollectionRangeEnum::BotTimesToStuck, stuckTime);
    pathUpdatePeriod = SharedDraw(VariablesCollectionRangeEnum::BotPathUpdateDelays,
                                  Settings().pathUpdateDelays.RandWithinRange());
    return true;
}

// The new value is stored before the state is changed, since SetState refuses to leave a revenge
// while a target is set. Dropping the target is therefore the way out of a revenge. The damage
// count starts again only for a different target, so setting the same one twice loses nothing.
void TankBotAiBQ::SetTarget(VehicleController* value) {
    const bool changed = Target() != value;
    StoreTarget(value);
    if (IsRevengeState() && value == nullptr)
        SetState(NormalState(), false);
    if (changed)
        damageByTarget = 0;
}

void TankBotAiBQ::SetState(BotState* newState, bool saveCurrentState) {
    if (newState == nullptr)
        return;
    // A tutorial bot can only drive or stand; a request for any other state is dropped without a
    // word.
    if (IsTutorBehaviour() && newState != StopState() && newState != NormalState())
        return;
    // While a revenge has its target every change is refused, even one to the revenge itself. A
    // caller that needs to get out must drop the target first.
    if (IsRevengeState() && Target() != nullptr)
        return;
    BotAI::SetState(newState, saveCurrentState);
}

void TankBotAiBQ::SetOutputs(float x, float z) {
    botXAxisControl = x;
    botYAxisControl = z;
}

void TankBotAiBQ::SetAxisControl(Vector3 direction, bool checkMagnitude) {
    // Closer than 1 the direction would swing about, so the outputs of the frame before are kept.
    // A longer one is written as it is: (3, 0, 4) gives 3 and 4, not a unit vector.
    if (checkMagnitude && direction.magnitude() < 1)
        return;
    SetOutputs(direction.x, direction.z);
}

// Drives straight when there is no path to follow. True means the step is done, also when the
// transform is gone, and the caller must return; false means that a path exists and should be
// followed.
bool TankBotAiBQ::MoveWithoutPath() {
    if (!path.empty())
        return false;
    const engine::Transform* own = cachedTransform.get();
    if (own == nullptr)
        return true;
    // In a revenge the bot makes straight for its target and does not slow down when near.
    if (const VehicleController* target = Target(); IsRevengeState() && target != nullptr) {
        const Vector3 d = target->transform()->position() - own->position();
        SetOutputs(d.x, d.z);
        return true;
    }
    const Vector3 d = positionToMove - own->position();
    // More than 1 away the bot goes at FREE_DRIVE_POWER whatever the distance; nearer than that it
    // stops, so it does not shake about the goal.
    if (d.sqrMagnitude() > 1) {
        const Vector3 slow = d.normalized() * FREE_DRIVE_POWER;
        SetOutputs(slow.x, slow.z);
    } else {
        SetOutputs(0, 0);
    }
    return true;
}

// One step of driving, in order of preference: straight to the goal while paths are held off,
// straight as well when there is no path, otherwise to the current corner. The direction is kept
// in lastDirection, except in the steps that MoveWithoutPath takes.
void TankBotAiBQ::Move(bool /*forwards*/) {
    VehicleController* vehicle = ThisVehicle();
    const engine::Transform* own = cachedTransform.get();
    if (vehicle == nullptr || own == nullptr)
        return;
    if (HoldsOffPaths()) {
        const Vector3 d = positionToMove - own->position();
        lastDirection = d;
        if (MapZones::Contains(vehicle->gameObject(), {MapZoneEnum::Tutorial})) {
            // In the zone lesson the bot first backs out of the zone it reached.
            const float sign = IsMoveToMapZoneLesson() ? -1.0F : 1.0F;
            // A tutorial bot keeps these outputs for TUTORIAL_STOP_DELAY after the stop begins,
            // because StopStateUpdating sets them to 0 only then. That is how it gets clear of the
            // zone.
            SetOutputs(d.x * sign, d.z * sign);
            SetState(StopState(), true);
        } else {
            SetOutputs(d.x, d.z);
        }
        return;
    }
    if (MoveWithoutPath())
        return;
    // The index runs past the end once the last corner is reached, so this is where a finished
    // path leads to a new goal. The index goes back to 0 first, which keeps it valid for whatever
    // path is there afterwards.
    if (CurrentWaypoint() < 0 || CurrentWaypoint() >= static_cast<int>(path.size())) {
        SetCurrentWaypoint(0);
        FindPositionToMove();
        FindPath();
        if (MoveWithoutPath())
            return;
    }
    // The index is in range here: either it passed the check above, or it is 0 and the path is not
    // empty.
    SetCurrentWaypointPos(path[static_cast<std::size_t>(CurrentWaypoint())]);
    const float reached = SharedFloat(VariablesCollectionFloatEnum::BotClearWaypointSqrDistance,
                                      Settings().clearWaypointSqrDistance);
    // Only the index moves on. This step still steers to the corner just reached, and the next
    // corner takes effect a frame later.
    if ((CurrentWaypointPos() - own->position()).sqrMagnitude() < reached)
        SetCurrentWaypoint(CurrentWaypoint() + 1);
    lastDirection = CurrentWaypointPos() - own->position();
    SetAxisControl(lastDirection, true);
}

void TankBotAiBQ::Move(float speed, float /*rotSpeed*/) {
    const engine::Transform* own = cachedTransform.get();
    if (own == nullptr)
        return;
    // Only the sign of the speed counts: above 0 is forward, 0 or less is back, each with a vector
    // of length 1.
    const Vector3 forward = speed > 0 ? own->forward() : -own->forward();
    SetOutputs(forward.x, forward.z);
}

// Plans from the bot to positionToMove and returns whether the way is complete. A partial way
// returns false but is still stored and driven. While paths are held off it plans nothing and
// reports success, so callers do not go looking for another goal.
bool TankBotAiBQ::FindPath() {
    if (HoldsOffPaths())
        return true;
    Path.ClearCorners();
    VehicleController* vehicle = ThisVehicle();
    const engine::Transform* own = cachedTransform.get();
    if (vehicle == nullptr || own == nullptr)
        return false;
    if (!Finite(positionToMove))
        FindPositionToMove();
    const Vector3 position = own->position();
    // Planning starts a little ahead of the bot, so the first corner does not pull it backwards.
    // With no shared value the distance is 0 and the start is the bot's own place.
    const Vector3 ahead =
        own->forward() * SharedFloat(VariablesCollectionFloatEnum::BotDistanceForBeginPath, 0);
    engine::NavMeshObstacle* obstacle = vehicle->SelfObstacle();
    // The bot's own obstacle cuts a hole in the mesh where it stands, and a path could not start
    // there. It is switched off for the search and back on only if it was on before.
    const bool carving = obstacle != nullptr && obstacle->enabled();
    if (carving)
        obstacle->SetEnabled(false);
    engine::NavMesh::CalculatePath(position + ahead, positionToMove, walkableMask, Path);
    // If the point ahead gives no complete way, perhaps because it lies in a wall, the same
    // distance behind is tried. The second result replaces the first.
    if (Path.status() != engine::NavMeshPathStatus::PathComplete)
        engine::NavMesh::CalculatePath(position - ahead, positionToMove, walkableMask, Path);
    if (carving)
        obstacle->SetEnabled(true);
    // The bot's exact place goes in front of the corners, so corners A and B become place, A, B,
    // and the first step passes the place at once. When no corner is found the old list and index
    // stay, and the bot keeps to its earlier way.
    if (!Path.corners().empty()) {
        SetCurrentWaypoint(0);
        path.clear();
        path.push_back(position);
        path.insert(path.end(), Path.corners().begin(), Path.corners().end());
    }
    return Path.status() == engine::NavMeshPathStatus::PathComplete;
}

MapZoneEnum TankBotAiBQ::ChooseZone(int draw) const {
    if (!GameData::IsTeamMode())
        return MapZoneEnum::Center;
    // The draw is the caller's, already compared with the chance of going for the target, so the
    // two chances share one number.
    if (PersonalityBool(VariablesCollectionBoolEnum::BotUseInvisibleZone, false) &&
        static_cast<int>(PersonalityFloat(VariablesCollectionFloatEnum::BotUseInvisibleZoneChance, 0)) >=
            draw)
        return MapZoneEnum::Invisible;
    const VehicleController* vehicle = ThisVehicle();
    // The side zones are for a bot that is already in the centre; from elsewhere it goes to the
    // centre first. Both side zones must exist, or the centre remains the goal.
    if (vehicle == nullptr || !MapZones::HasAllMapZones({MapZoneEnum::Team0, MapZoneEnum::Team1}) ||
        !MapZones::GetZoneBounds(MapZoneEnum::Center).Contains(vehicle->transform()->position()))
        return MapZoneEnum::Center;
    // The side the bot fights against.
    const bool mainsFriend = vehicle->IsMainsFriend();
    // With the player in team 1, his friends head for Team0 and his opponents for Team1. With the
    // player in team 0 it is the other way round.
    if (BattleRegistry::MyPlayerTeamId() != 0)
        return mainsFriend ? MapZoneEnum::Team0 : MapZoneEnum::Team1;
    return mainsFriend ? MapZoneEnum::Team1 : MapZoneEnum::Team0;
}

void TankBotAiBQ::FindPositionToMove() {
    const engine::Transform* own = cachedTransform.get();
    if (ThisVehicle() == nullptr || own == nullptr)
        return;
    // The goal is already the bonus here, so all that is asked is whether a complete way leads to
    // it. If not, the bot takes a random goal nearby, remembers the bonus as out of reach and
    // leaves the state.
    if (CurrentState() == TakingBonusState()) {
        if (FindPath())
            return;
        positionToMove = FindRandomPointNearPosition(own->position(), BONUS_LOST_RADIUS);
        if (BonusItem::BonusItem* bonus = ClosestBonus()) {
            // The same bonus can fail more than once, and this keeps it from being listed again.
            const bool known = std::any_of(inaccessibleBonuses.begin(), inaccessibleBonuses.end(),
                                           [bonus](const auto& entry) { return entry.get() == bonus; });
            if (!known)
                inaccessibleBonuses.emplace_back(bonus);
        }
        SetState(NormalState(), false);
        return;
    }
    // One draw serves both choices. With a target, a target chance of 30 and an invisible zone
    // chance of 50, draws 1 to 30 go for the target, 31 to 50 for the invisible zone and the rest
    // for another zone. In a revenge the target is taken whatever the draw.
    const int draw = Percent();
    if (Target() != nullptr &&
        (IsRevengeState() || PersonalityFloat(VariablesCollectionFloatEnum::BotMoveToTargetChance, 0) >=
                                 static_cast<float>(draw)))
        GetDirectionsToTarget();
    else
        SetPositionToMoveByZone(ChooseZone(draw));
    FindPath();
}

void TankBotAiBQ::SetPositionToMoveByZone(MapZoneEnum zoneType) {
    const engine::Transform* own = cachedTransform.get();
    if (own == nullptr)
        return;
    const Vector3 position = own->position();
    Vector3 point;
    // The search takes a point of the mesh within this radius of the chosen one. For the tutorial
    // zone it is 0, since the centre itself is meant.
    int radius = 1;
    switch (zoneType) {
        case MapZoneEnum::Center:
            // A tutorial bot gets its point from the far zone bounds, any other bot from the
            // closest ones.
            point = IsTutorBehaviour() ? MapZones::GetRandomPointFarZoneBounds(position, zoneType)
                                       : MapZones::GetRandomPointClosestZoneBounds(position, zoneType);
            break;
        case MapZoneEnum::Tutorial:
            point = MapZones::GetClosestZoneBounds(position, zoneType).center();
            radius = 0;
            break;
        case MapZoneEnum::Invisible:
            point = MapZones::GetRandomPointClosestZoneBounds(position, zoneType);
            break;
        default:
            point = MapZones::GetRandomPointZoneBounds(zoneType);
            break;
    }
    positionToMove = FindRandomPointNearPosition(point, radius);
}

void TankBotAiBQ::GetDirectionsToTarget() {
    const VehicleController* target = Target();
    if (target == nullptr)
        return;
    // Within the shell's reach of the target, a little short of it.
    const NonConsumableInfo* flight = TankControllerBQ::ShellFlight();
    // The fraction is cut off before the 2 is taken away: a flight of 20.7 gives a radius of 18. A
    // flight under 2 gives 0, the target's own place.
    const int radius =
        flight != nullptr ? std::max(0, static_cast<int>(flight->flightDistance) - 2) : DIRECTIONS_RADIUS;
    positionToMove = FindRandomPointNearPosition(target->transform()->position(), radius);
    FindPath();
}

// True means that only human players are looked for, false that only bots are. It draws anew at
// each call, so a search must ask once and keep the answer.
bool TankBotAiBQ::DrawHumanTargets() const {
    const BotBehaviour* personality = CurrentBehaviour();
    return personality != nullptr && personality->PlayerTargetChance >= Percent();
}

VehicleController* TankBotAiBQ::GetClosestEnemyVehicle() {
    const VehicleController* own = ThisVehicle();
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (own == nullptr || vehicles == nullptr)
        return nullptr;
    const bool humans = DrawHumanTargets();
    VehicleController* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& [id, entry] : *vehicles) {
        VehicleController* vehicle = entry.get();
        // IsBot equal to the wish for humans is the wrong kind: with humans wanted it skips bots,
        // without it skips humans. Vehicles that cannot be seen are passed over too.
        if (vehicle == nullptr || vehicle == own || VehicleController::AreFriends(own, vehicle) ||
            !vehicle->IsAvailable() || vehicle->IsBot() == humans || Invisible(*vehicle))
            continue;
        if (const float distance = SqrDistance(*own, *vehicle); distance < best) {
            best = distance;
            nearest = vehicle;
        }
    }
    // The range is checked last, on the nearest one only. If that is too far, so are all the
    // others, and there is no target.
    return nearest != nullptr && best <= StopSqrDistanceToOtherVehicles() ? nearest : nullptr;
}

VehicleController* TankBotAiBQ::FindWeakestEnemyVehicle() {
    const VehicleController* own = ThisVehicle();
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (own == nullptr || vehicles == nullptr)
        return nullptr;
    const bool humans = DrawHumanTargets();
    VehicleController* weakest = nullptr;
    for (const auto& [id, entry] : *vehicles) {
        VehicleController* vehicle = entry.get();
        if (IsExcludedCandidate(vehicle) || !vehicle->IsAvailable() || vehicle->IsBot() == humans)
            continue;
        // Strictly less, so of two with equal armour the first one met is kept. Distance plays no
        // part in this search.
        if (weakest == nullptr || vehicle->Armor() < weakest->Armor())
            weakest = vehicle;
    }
    return weakest;
}

// Adds up the damage this bot deals, so reports of other attackers are ignored. With a target only
// hits on that target count; without one, hits on anyone do. In a revenge, enough damage ends it.
void TankBotAiBQ::TargetTakesDamage(int victimId, int attackerId, float damage) {
    const VehicleController* own = ThisVehicle();
    if (own == nullptr || attackerId != own->PlayerId())
        return;
    const VehicleController* target = Target();
    if (target != nullptr && target->PlayerId() != victimId)
        return;
    damageByTarget += damage;
    if (!IsRevengeState() || target == nullptr || target->MaxArmor() <= 0)
        return;
    // Without a value of its own the limit is so high that damage alone does not end the revenge.
    const float ratio = PersonalityFloat(VariablesCollectionFloatEnum::BotRatioDamageRevengeStop,
                                         std::numeric_limits<float>::max());
    // The share is of the full armour: with a ratio of 0.5 and a full armour of 200, the revenge
    // ends at 100 damage. Dropping the target also leaves the state and clears the count.
    if (ratio <= damageByTarget / static_cast<float>(target->MaxArmor()))
        SetTarget(nullptr);
}

// Helps a friend under fire, but only when the bot has no target of its own and the attacker is
// near. The help is a revenge that goes towards the attacker.
void TankBotAiBQ::TeammateTakesDamage(int victimId, int attackerId) {
    const VehicleController* own = ThisVehicle();
    if (own == nullptr || Target() != nullptr)
        return;
    const VehicleController* victim = VehicleInBattle(victimId);
    const VehicleController* attacker = VehicleInBattle(attackerId);
    if (victim == nullptr || !VehicleController::AreFriends(own, victim) || attacker == nullptr ||
        SqrDistance(*own, *attacker) >= HELP_SQR_DISTANCE)
        return;
    RevengeStateApply(attackerId, false);
}

void TankBotAiBQ::RevengeStateApply(int attackerId, bool runAway) {
    VehicleController* attacker = VehicleInBattle(attackerId);
    VehicleController* own = ThisVehicle();
    if (attacker == nullptr || own == nullptr || attacker == own)
        return;
    if (IsRevengeState()) {
        // Without a target (a change was refused meanwhile) the attacker is the one to go for.
        const VehicleController* target = Target();
        // A new attacker takes over only when nearer than the present target, so a bot hit from
        // two sides does not keep turning between them.
        if (attacker != target &&
            (target == nullptr || SqrDistance(*own, *attacker) < SqrDistance(*own, *target)))
            SetTarget(attacker);
    } else {
        // The state is not saved on entering. A tutorial bot refuses this change, but the attacker
        // still becomes its target.
        SetState(RevengeState(), false);
        SetTarget(attacker);
    }
    if (!runAway) {
        GetDirectionsToTarget();
        return;
    }
    SpawnPoints* points = SpawnPoints::Instance();
    // Null without spawn points or vehicle data. The goal then stays as it was, and a path to it
    // is planned all the same.
    const engine::Transform* spawn =
        points != nullptr && own->data ? points->GetRandomPoint(own->data->teamId) : nullptr;
    if (spawn != nullptr)
        positionToMove = spawn->position();
    FindPath();
}

engine::Routine TankBotAiBQ::GettingClosestBonus() {
    co_yield nullptr;
    while (ThisVehicle() != nullptr) {
        if (PersonalityBool(VariablesCollectionBoolEnum::BotTakingBonus, false)) {
            // In a revenge or while stuck no new bonus is looked for, and the one found before is
            // kept.
            if (CurrentState() != RevengeState() && CurrentState() != StuckState())
                SetClosestBonus(GetClosestBonus());
            // Asked for in each round; SetState turns it down while a revenge has its target.
            if (ClosestBonus() != nullptr)
                SetState(TakingBonusState(), true);
        }
        co_yield engine::WaitForSeconds(Settings().seekingBonusDelays.RandWithinRange());
    }
}

// Looks from time to time for a vehicle whose armour is below this bot's attack. The first one
// found becomes the target, the state changes and the routine ends, so it must be started again
// for another search.
engine::Routine TankBotAiBQ::FindingOneShotEnemyVehicle() {
    const float reach = SharedFloat(VariablesCollectionFloatEnum::BotOneShotTargetCheckSqrDistance,
                                    Settings().oneShotTargetCheckDistance);
    co_yield nullptr;
    while (VehicleController* own = ThisVehicle()) {
        const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
        if (vehicles != nullptr && own->data &&
            !engine::Physics::OverlapSphere(own->transform()->position(), reach,
                                            engine::Physics::DefaultRaycastLayers)
                 .empty()) {
            for (const auto& [id, entry] : *vehicles) {
                VehicleController* vehicle = entry.get();
                if (IsExcludedCandidate(vehicle))
                    continue;
                if (SqrDistance(*own, *vehicle) <= reach && vehicle->IsAvailable() &&
                    vehicle->Armor() < own->data->attack) {
                    SetTarget(vehicle);
                    // The stuck state is not saved, or the bot would fall back into it after the
                    // kill.
                    SetState(OneShotKillState(), CurrentState() != StuckState());
                    co_return;
                }
            }
        }
        co_yield engine::WaitForSeconds(LongSearchDelay());
    }
}

engine::Routine TankBotAiBQ::FindingTarget() {
    while (ThisVehicle() != nullptr) {
        if (IsTutorBehaviour())
            co_return;
        // Who becomes the target, and how long to wait before the next search, are both left to
        // the current personality. It is asked anew each round, so a change of personality takes
        // effect at the next one.
        CurrentBehaviour()->FindTarget();
        co_yield engine::WaitForSeconds(CurrentBehaviour()->FindingTargetDelay());
    }
}

engine::Routine TankBotAiBQ::FindingPosition() {
    while (VehicleController* own = ThisVehicle()) {
        // A tutorial bot needs goals of its own only in the super weapon lesson; in the others
        // this routine ends.
        if (IsTutorBehaviour() && !IsSuperWeaponLesson())
            co_return;
        // A moving target makes a path old, so a revenge plans on a fixed delay and not on the
        // personality's.
        if (const VehicleController* target = Target(); IsRevengeState() && target != nullptr) {
            // Near the target the path it has stays.
            if (SqrDistance(*own, *target) >= REVENGE_REPLAN_SQR_DISTANCE)
                FindPositionToMove();
            co_yield engine::WaitForSeconds(REVENGE_REPLAN_DELAY);
            continue;
        }
        FindPositionToMove();
        co_yield engine::WaitForSeconds(CurrentBehaviour()->FindingPosDelay());
    }
}

// Takes the place and the heading, waits for stuckTime and compares. The bot is stuck only if both
// have hardly changed, so one that turns on the spot is left alone.
engine::Routine TankBotAiBQ::CheckingIfStuck() {
    co_yield nullptr;
    while (VehicleController* vehicle = ThisVehicle()) {
        if (IsTutorBehaviour())
            co_return;
        const Vector3 position = vehicle->transform()->position();
        const engine::Quaternion rotation = vehicle->transform()->rotation();
        co_yield engine::WaitForSeconds(stuckTime);
        // The vehicle may have gone during the wait, so the pointer from before it is not used
        // again.
        vehicle = ThisVehicle();
        if (vehicle == nullptr)
            co_return;
        const engine::Transform* now = vehicle->transform();
        const float still = SharedFloat(VariablesCollectionFloatEnum::BotStuckVelocitySqrMagnitude,
                                        Settings().stuckVelocitySqrMagnitude);
        const float turned = SharedFloat(VariablesCollectionFloatEnum::BotStuckAngle, Settings().stuckAngle);
        if ((now->position() - position).sqrMagnitude() < still &&
            engine::Quaternion::Angle(rotation, now->rotation()) < turned)
            SetState(StuckState(), CurrentState() != StuckState());
    }
}

engine::Routine TankBotAiBQ::NormalStateUpdating() {
    while (ThisVehicle() != nullptr) {
        // Move itself can bring on the stop state, and a further step would then write over the
        // outputs the stop depends on.
        if (CurrentState() != StopState())
            Move(true);
        TurretStep();
        co_yield nullptr;
    }
}

engine::Routine TankBotAiBQ::RevengeStateUpdating() {
    co_yield engine::WaitForSeconds(SharedDraw(VariablesCollectionRangeEnum::BotRevengeDelays,
                                               Settings().revengeDelays.RandWithinRange()));
    const float duration =
        SharedDraw(VariablesCollectionRangeEnum::BotRevengeTimes, Settings().revengeTimes.RandWithinRange());
    // The loop ends with the time or with the target, whichever comes first; enough damage dealt
    // can drop the target early.
    for (float elapsed = 0; elapsed < duration && Target() != nullptr;) {
        elapsed += engine::Time::deltaTime();
        Move(true);
        TurretStep();
        co_yield nullptr;
    }
    // Dropping the target already ends the revenge; a second entry would pop one more saved state.
    SetTarget(nullptr);
    if (CurrentState() == RevengeState())
        SetState(NormalState(), false);
}

engine::Routine TankBotAiBQ::StopStateUpdating() {
    // In tenths of a second: a draw of 7 gives 0.7.
    const float stay = Draw(5, 10) * 0.1F;
    // A tutorial bot drives on with its last outputs for this long, which lets it get clear of a
    // zone before it stands.
    if (IsTutorBehaviour())
        co_yield engine::WaitForSeconds(TUTORIAL_STOP_DELAY);
    SetOutputs(0, 0);
    for (float elapsed = 0; elapsed < stay;) {
        elapsed += engine::Time::deltaTime();
        TurretStep();
        co_yield nullptr;
    }
    // A tutorial bot stays; another one goes on once it has nothing aimed, rather than standing for good.
    while (const VehicleController* vehicle = ThisVehicle()) {
        if (!IsTutorBehaviour() && !vehicle->TargetAimed()) {
            SetState(NormalState(), false);
            co_return;
        }
        TurretStep();
        co_yield nullptr;
    }
}

engine::Routine TankBotAiBQ::StuckStateUpdating() {
    const float backUp = SharedDraw(VariablesCollectionRangeEnum::BotTimesToMoveBack,
                                    Settings().timesToMoveBack.RandWithinRange());
    Vector3 obstacle;
    if (const VehicleController* vehicle = ThisVehicle()) {
        const engine::Transform* own = vehicle->transform();
        // Its own colliders are not what it is stuck on.
        const int ownLayer = vehicle->gameObject()->layer();
        // Takes the bit of its own layer out of the mask: for layer 9, bit 9. The check of the
        // range matters because a shift by a negative number or by 32 and more is undefined.
        const int mask =
            engine::Physics::DefaultRaycastLayers & ~(ownLayer >= 0 && ownLayer < 32 ? 1 << ownLayer : 0);
        engine::RaycastHit hit;
        if (engine::Physics::SphereCast(own->position(), STUCK_BOX_HALF_SIZE, own->forward(), hit,
                                        engine::Physics::Infinity, mask))
            obstacle = hit.point;
    }
    for (float elapsed = 0; elapsed < backUp;) {
        const engine::Transform* own = cachedTransform.get();
        if (own == nullptr)
            co_return;
        elapsed += engine::Time::deltaTime();
        // Points from the obstacle to the bot and is worked out again each frame, so the push
        // follows the bot as it moves and grows with the distance gained.
        const Vector3 away = (own->position() - obstacle) * STUCK_PUSH;
        SetOutputs(away.x, away.z);
        TurretStep();
        co_yield nullptr;
    }
    SetState(NormalState(), false);
}

engine::Routine TankBotAiBQ::PathUpdating() {
    const float delay = pathUpdatePeriod;
    while (VehicleController* vehicle = ThisVehicle()) {
        // With more than three corners still to come the plan is fresh enough to wait one delay
        // more: for 8 corners that holds up to index 4. The size is made an int first, since an
        // unsigned 2 - 3 would wrap to a huge number.
        if (CurrentWaypoint() < static_cast<int>(path.size()) - 3) {
            co_yield engine::WaitForSeconds(delay);
            vehicle = ThisVehicle();
            if (vehicle == nullptr)
                co_return;
        }
        // Others close by may have closed the way since it was planned, so they are a reason to
        // plan again, as an empty path is.
        const bool crowded = !engine::Physics::OverlapSphere(vehicle->transform()->position(), CROWD_RADIUS,
                                                             vehicle->OthersLayerMask())
                                  .empty();
        if (crowded || path.empty())
            FindPath();
        if (HoldsOffPaths() && !path.empty())
            if (CoroutineController* own = Controller(RoutineSlot::PathUpdating))
                own->Pause();
        co_yield engine::WaitForSeconds(delay);
    }
}
