/*
 * Collects the scene's spawn points and picks one for a vehicle that enters or returns to the
 * battle. Awake keeps the set made for the current mode and sorts its points into lists by team.
 * The random choosers share one search, which starts at a drawn point and takes the first that
 * passes a test for rest time and nearby vehicles. Passing that test also claims the point by
 * stamping its time, so it should be run only for a point about to be used. The forced choosers
 * walk all points in turn instead and ignore both team and rest time.
 */
#include "game/battle/vehicles/SpawnPoints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/debug/DT.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/services/CrashlyticsInit.h"

ENGINE_REGISTER_COMPONENT(SpawnPoints, "SpawnPoints");

// Kept per client through engine::Live, not in a plain static, so clients sharing one process each
// work out their own mask.
struct SpawnPoints::State {
    std::optional<int> otherTanksMask;
};

namespace {
constexpr core::InstanceSlot<SpawnPoints> instance{};

bool IsCheckBounds() {
    return GameData::IsGame(Game::DeepReign);
}

bool EndsWith(const std::string& text, std::string_view suffix) {
    // The length test must come first: for a text shorter than the suffix the subtraction would
    // wrap to a huge position, and compare would throw.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Every vehicle of the room that still exists.
template <class Visit>
bool AnyVehicle(Visit blocks) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    // Without a registry nothing can block, so each point counts as free of vehicles.
    if (vehicles == nullptr)
        return false;
    for (const auto& [id, vehicle] : *vehicles) {
        const VehicleController* v = vehicle.get();
        if (v != nullptr && blocks(*v))
            return true;
    }
    return false;
}
}  // namespace

SpawnPoints* SpawnPoints::Instance() {
    return instance;
}

void SpawnPoints::Awake() {
    const std::string& name = gameObject()->name();
    // A scene may hold a set for each mode. The one whose name has the wrong ending switches
    // itself off before it can take the instance slot.
    const bool active = GameData::IsTeamMode() ? EndsWith(name, "_T") : EndsWith(name, "_D");
    if (!active) {
        gameObject()->SetActive(false);
        return;
    }
    // A second set of the mode's points stays in the scene unused.
    if (instance.Take(this, core::SecondInstance::Yields))
        CollectPoints();
    // Widens the overlap box sideways but not upwards. Since it is added to half sizes, extents of
    // (10, 5, 30) become (60, 5, 80).
    if (IsCheckBounds())
        boundsCorrect = engine::Vector3(50, 0, 50);
}

void SpawnPoints::OnDestroy() {
    // A set that was switched off or that yielded never held the slot, and must not release it for
    // the one in use.
    if (instance != this)
        return;
    instance.Release(this);
    points.clear();
    pointsLastUsingTime.clear();
}

void SpawnPoints::CollectPoints() {
    // Cleared before the parents are checked, so a badly built scene ends with no lists at all and
    // the choosers return null.
    points.clear();
    pointsLastUsingTime.clear();
    engine::Transform* team0 = transform()->Find("0");
    engine::Transform* team1 = transform()->Find("1");
    if (team0 == nullptr || (GameData::IsTeamMode() && team1 == nullptr)) {
        DT::LogError(
            "SpawnPoints Parent not found! The object SpawnPoints must contains object <0> in both modes and "
            "object <1> only in team mode.");
        return;
    }
    for (engine::Transform* parent : {team0, team1}) {
        // Outside team mode object "1" may be missing; the points then form a single list.
        if (parent == nullptr)
            continue;
        std::vector<engine::Ref<engine::Transform>> list;
        for (int i = 0; i < parent->childCount(); ++i)
            list.emplace_back(parent->GetChild(i));
        // The times mirror the points index for index, so both lists must grow together. A time of
        // 0 stands for a point not used yet.
        pointsLastUsingTime.emplace_back(list.size(), 0.0f);
        points.push_back(std::move(list));
    }
}

bool SpawnPoints::IsResting(int teamId, int index) const {
    const float last = pointsLastUsingTime[teamId][index];
    // The second test keeps unused points from resting early in the run: at time 1 a stamp of 0 is
    // only one second old, yet the point is available. A stamp below 0.1 s is likewise read as
    // unused.
    return engine::Time::time() - last < SPAWN_POINT_CD && std::fabs(last) >= 0.1f;
}

bool SpawnPoints::FastCheckPointAccessibility(const engine::Transform& point) {
    const engine::Vector3 position = point.position();
    // Each vehicle brings its own minimum distance, so the same point may be blocked by one and
    // free beside another that is equally far away.
    return !AnyVehicle([&](const VehicleController& vehicle) {
        return engine::Vector3::Distance(position, vehicle.KnownPosition()) <
               vehicle.MinDistanceToVehicleWhenSpawn();
    });
}

bool SpawnPoints::CheckPointAccessibility(int teamId, int index) {
    if (IsResting(teamId, index))
        return false;
    const engine::Transform* point = points[teamId][index].get();
    if (point == nullptr)
        return false;
    // A ship's body mesh box is not kept; its editor-set body box stands in for it.
    const engine::Vector3 position = point->position();
    // The bounds variant keeps twice the diagonal of the other vehicle's box clear. A box of size
    // (3, 0, 4) has a diagonal of 5, so it blocks points less than 10 away.
    const bool free = IsCheckBounds() ? !AnyVehicle([&](const VehicleController& vehicle) {
        return engine::Vector3::Distance(position, vehicle.KnownPosition()) <
               2 * vehicle.boundsBody.size().magnitude();
    })
                                      : FastCheckPointAccessibility(*point);
    if (!free)
        return false;
    // Stamped only on success. A refused point keeps its old time, so failed attempts don't
    // prolong its rest.
    pointsLastUsingTime[teamId][index] = engine::Time::time();
    return true;
}

// Same order as the plain test: rest time first because it is cheap, then the space check, and the
// stamp last, when the point is certain to be used.
bool SpawnPoints::CheckPointAccessibilityByBounds(int teamId, int index, const engine::Bounds& bounds,
                                                  bool isOwnerJoin) {
    if (IsResting(teamId, index))
        return false;
    const engine::Transform* point = points[teamId][index].get();
    if (point == nullptr || !CheckPointByBounds(*point, bounds, isOwnerJoin, boundsCorrect))
        return false;
    pointsLastUsingTime[teamId][index] = engine::Time::time();
    return true;
}

bool SpawnPoints::CheckPointByBounds(const engine::Transform& point, const engine::Bounds& bounds,
                                     bool isOwnerJoin, engine::Vector3 boundsCorrect) {
    const engine::Vector3 position = point.position();
    // A joining owner is checked by distance against known positions, without asking physics. With
    // half lengths of 20 for the newcomer and 15 for the other, the centres must be at least 20 +
    // 10 + 15 = 45 apart.
    if (isOwnerJoin) {
        const float ownRadius = bounds.extents().z + 10;
        return !AnyVehicle([&](const VehicleController& vehicle) {
            return engine::Vector3::Distance(position, vehicle.KnownPosition()) <
                   vehicle.boundsBody.extents().z + ownRadius;
        });
    }
    // Ships out of play are in the parallel world, which the vehicle layers leave out.
    const engine::Vector3 half = bounds.extents() + boundsCorrect;
    return engine::Physics::OverlapBox(position, half, point.rotation(), BattleRegistry::CommonVehicleMask())
        .empty();
}

int SpawnPoints::ListOf(int teamId) const {
    // Without teams a list is drawn at random, so players spread over both sides' points. In team
    // mode, or with fewer than two lists, the id passes through unchanged and the caller must
    // check its range.
    if (!GameData::IsTeamMode() && points.size() > 1)
        return MiscTools::random->Next(0, static_cast<int>(points.size()));
    return teamId;
}

// When no point of the team passes, `noneFree` reports it and the first point tried is taken all the same.
template <class Test, class Report>
engine::Transform* SpawnPoints::Choose(int teamId, Test test, Report noneFree) {
    // The first spawn of a battle tutorial takes the very first point, with no test and no stamp,
    // so that it is the same each time. If that point doesn't exist, the normal search follows.
    if (ProfileInfo::IsBattleTutorial() && !didSpawnForTutorial) {
        didSpawnForTutorial = true;
        if (!points.empty() && !points[0].empty())
            return points[0][0].get();
    }
    teamId = ListOf(teamId);
    if (teamId < 0 || teamId >= static_cast<int>(points.size()) || points[teamId].empty()) {
        engine::Debug::LogWarning(core::Format("[SpawnPoints] Team {0} has no spawn points.", teamId));
        return nullptr;
    }
    const int count = static_cast<int>(points[teamId].size());
    // The random start spreads players out, and the wrap makes sure each point is tried once. With
    // 4 points and a start of 2 the order is 2, 3, 0, 1.
    const int start = MiscTools::random->Next(0, count);
    int index = start;
    do {
        if (test(teamId, index))
            return points[teamId][index].get();
        index = (index + 1) % count;
    } while (index != start);
    // The drawn deathmatch list may be full while another has room: a point anywhere beats a ship put on
    // top of another.
    if (!GameData::IsTeamMode())
        for (int list = 0; list < static_cast<int>(points.size()); ++list)
            for (int other = 0; list != teamId && other < static_cast<int>(points[list].size()); ++other)
                if (test(list, other))
                    return points[list][other].get();
    noneFree();
    // This fallback is not stamped, as no test passed for it.
    return points[teamId][start].get();
}

engine::Transform* SpawnPoints::GetRandomPoint(int teamId) {
    return Choose(
        teamId, [&](int team, int index) { return CheckPointAccessibility(team, index); },
        [] { engine::Debug::LogWarning("There are no available spawn points!"); });
}

engine::Transform* SpawnPoints::GetRandomPointByBounds(int teamId, const engine::Bounds& bounds,
                                                       bool isOwnerJoin) {
    return Choose(
        teamId,
        [&](int team, int index) {
            return CheckPointAccessibilityByBounds(team, index, bounds, isOwnerJoin);
        },
        [] {
            engine::Debug::LogError(
                "<color=yellow>[SpawnPoints] There are no available spawn points!</color>");
            const engine::Scene* scene = engine::SceneManager::GetActiveScene();
            CrashlyticsInit::Log("[SpawnPoints] GetRandomPointByBounds",
                                 " There are no available spawn points! Map=" + (scene ? scene->name() : ""));
        });
}

engine::Transform* SpawnPoints::FindFreePointByBounds(int teamId, const engine::Bounds& bounds,
                                                      bool isOwnerJoin) {
    // Tells a point that passed apart from the fallback, which Choose returns as well. A caller
    // thus gets null when all are taken and can wait or try again, instead of being put on top of
    // another ship.
    bool noneFree = false;
    engine::Transform* point = Choose(
        teamId,
        [&](int team, int index) {
            return CheckPointAccessibilityByBounds(team, index, bounds, isOwnerJoin);
        },
        [&] { noneFree = true; });
    return noneFree ? nullptr : point;
}

bool SpawnPoints::Place(const VehicleController& vehicle, const engine::Transform* point,
                        engine::Vector3& position, engine::Quaternion& rotation) const {
    // On failure position and rotation stay untouched, so the caller's own values survive.
    if (point == nullptr)
        return false;
    position = GetCorrectPosition(vehicle, point);
    rotation = point->rotation();
    return true;
}

bool SpawnPoints::GetRandomPoint(const VehicleController& vehicle, int teamId, engine::Vector3& position,
                                 engine::Quaternion& rotation) {
    const engine::Transform* point =
        IsCheckBounds() ? GetRandomPointByBounds(teamId, vehicle.boundsBody, false) : GetRandomPoint(teamId);
    return Place(vehicle, point, position, rotation);
}

// The team is ignored on purpose of the signature: the forced walk covers the points of all lists.
bool SpawnPoints::GetRandomPointForced(const VehicleController& vehicle, int /*teamId*/,
                                       engine::Vector3& position, engine::Quaternion& rotation) {
    const engine::Transform* point =
        IsCheckBounds() ? GetForcedRespawnPointByBounds(vehicle.boundsBody) : GetForcedRespawnPoint();
    return Place(vehicle, point, position, rotation);
}

engine::Transform* SpawnPoints::GetForcedRespawnPoint() {
    return ChooseForced([](const engine::Transform& point) { return FastCheckPointAccessibility(point); });
}

engine::Transform* SpawnPoints::GetForcedRespawnPointByBounds(const engine::Bounds& bounds) {
    return ChooseForced([&](const engine::Transform& point) {
        return CheckPointByBounds(point, bounds, false, boundsCorrect);
    });
}

// One round of the cursor at most: with every point failing, the point the round began with is taken.
template <class Test>
engine::Transform* SpawnPoints::ChooseForced(Test test) {
    // Rebuilt on each call from the points that still exist. The total can therefore shrink
    // between calls, which is why the cursor is checked against it before use.
    std::vector<engine::Transform*> all;
    for (const auto& list : points)
        for (const auto& point : list)
            if (point)
                all.push_back(point.get());
    if (all.empty())
        return nullptr;
    if (currentDebugPointIndex >= all.size())
        currentDebugPointIndex = 0;
    const std::size_t first = currentDebugPointIndex;
    // Leaves the cursor one past the chosen point, so the next call goes on from there. With 5
    // points and the cursor at 3 the order is 3, 4, 0, 1, 2; if 0 passes, the log shows 1/5 and
    // the cursor becomes 1.
    auto choose = [&](std::size_t at) {
        currentDebugPointIndex = at + 1;
        engine::Debug::Log("Choose spawn point '" + all[at]->gameObject()->name() + "'(" +
                           std::to_string(at + 1) + "/" + std::to_string(all.size()) + ").");
        return all[at];
    };
    for (std::size_t tried = 0; tried < all.size(); ++tried) {
        const std::size_t at = (first + tried) % all.size();
        if (test(*all[at]))
            return choose(at);
        engine::Debug::LogWarning("Spawn point '" + all[at]->gameObject()->name() +
                                  "' hasn't pass availability check. Skipping it...");
    }
    return choose(first);
}

engine::Transform* SpawnPoints::GetNearestFrontPoint(int teamId) {
    teamId = ListOf(teamId);
    if (teamId < 0 || teamId >= static_cast<int>(points.size()) || points[teamId].empty())
        return nullptr;
    const VehicleController* mine = BattleRegistry::MyVehicle();
    // Without an own vehicle all distances are 0 and nothing is ahead, so the stable sort leaves
    // the points in scene order.
    const engine::Transform* from = mine ? mine->transform() : nullptr;
    std::vector<std::pair<float, int>> ahead;
    std::vector<std::pair<float, int>> all;
    for (int i = 0; i < static_cast<int>(points[teamId].size()); ++i) {
        const engine::Transform* point = points[teamId][i].get();
        if (point == nullptr)
            continue;
        const float distance = from ? engine::Vector3::Distance(point->position(), from->position()) : 0;
        all.emplace_back(distance, i);
        // Measured in the vehicle's own space, where z points forward, so "ahead" turns with the
        // vehicle. Points beside or behind it are used only when none lies ahead.
        if (from && from->InverseTransformPoint(point->position()).z > FRONT_DISTANCE)
            ahead.emplace_back(distance, i);
    }
    std::vector<std::pair<float, int>>& candidates = ahead.empty() ? all : ahead;
    if (candidates.empty())
        return nullptr;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, index] : candidates)
        if (CheckPointAccessibility(teamId, index))
            return points[teamId][index].get();
    // None passed, so the farthest candidate is taken, without a stamp.
    return points[teamId][candidates.back().second].get();
}

int SpawnPoints::OtherTanksMask() {
    std::optional<int>& mask = engine::Live<SpawnPoints::State>().otherTanksMask;
    // Worked out on first use and then kept. Clearing the Player bit leaves the other vehicles'
    // layers: 0b1110 without 0b0010 is 0b1100.
    if (!mask)
        mask = BattleRegistry::CommonVehicleMask() & ~engine::LayerMask::GetMask({"Player"});
    return *mask;
}

bool SpawnPoints::CorrectPointForSafeSpawn(engine::Transform& point) {
    constexpr float PROBE_RADIUS = 0.01F;
    constexpr std::size_t MAX_HITS = 16;
    const engine::Vector3 raised = point.position() + engine::Vector3::up() * SAFE_SPAWN_RAISE;
    const VehicleController* own = point.gameObject()->GetComponentInParent<VehicleController>();
    std::array<engine::RaycastHit, MAX_HITS> hits;
    // Both capsule ends coincide, so this sweeps a tiny sphere straight down from the raised
    // position. At most 16 hits are stored.
    const int count = engine::Physics::CapsuleCastNonAlloc(
        raised, raised, PROBE_RADIUS, engine::Vector3::down(), hits, SAFE_SPAWN_PROBE, OtherTanksMask());
    // Only the first count entries were written by the cast. A hit on the vehicle the point
    // belongs to is ignored, or it would lift itself off its own collider.
    const bool occupied =
        std::any_of(hits.begin(), hits.begin() + count, [own](const engine::RaycastHit& hit) {
            const VehicleController* other =
                hit.collider ? hit.collider->gameObject()->GetComponentInParent<VehicleController>()
                             : nullptr;
            return other != nullptr && other != own;
        });
    if (!occupied)
        return false;
    point.SetPosition(raised);
    engine::Debug::LogWarning("Точка спауна уже занята, приподнимаем танк");
    return true;
}

engine::Vector3 SpawnPoints::GetCorrectPosition(const VehicleController& vehicle,
                                                const engine::Transform* point) {
    return (point != nullptr ? point : vehicle.transform())->position();
}
