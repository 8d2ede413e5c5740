/*
 * Gathers the numbered children of one scene object into a map from number to transform and gives
 * out free points from it. The map lives in the client's state, while the list of occupied numbers
 * belongs to the registry component in the instance slot. Awake fills the map, LockPoint and
 * UnlockPoint edit the list, and both ways of choosing a point work out the free numbers afresh on
 * every call. Choosing a point does not lock it, so two calls without a LockPoint between them can
 * return the same one.
 */
#include "game/battle/rules/BonusPoints.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/debug/DT.h"
#include "game/core/math/Random.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(BonusPoints, "BonusPoints");

struct BonusPoints::State {
    PointMap points;
};

namespace {

constexpr core::InstanceSlot<BonusPoints> instance{};
BonusPoints::State& state() {
    return engine::Live<BonusPoints::State>();
}

// Numbers come out in ascending order, since the map is sorted. A point whose transform is gone is
// left out even when nobody locked it.
std::vector<int> FreeNumbers() {
    std::vector<int> free;
    const BonusPoints* registry = instance;
    for (const auto& [number, point] : state().points) {
        const bool taken = registry && std::find(registry->Occupied().begin(), registry->Occupied().end(),
                                                 number) != registry->Occupied().end();
        if (!taken && point)
            free.push_back(number);
    }
    return free;
}

engine::Vector3 PositionOf(int number) {
    // An unknown number and a transform that is gone both give the zero vector, so the position
    // alone does not tell whether the point exists.
    auto found = state().points.find(number);
    return found != state().points.end() && found->second ? found->second->position() : engine::Vector3();
}
}  // namespace

BonusPoints* BonusPoints::Instance() {
    return instance;
}

const BonusPoints::PointMap& BonusPoints::Points() {
    return state().points;
}

std::optional<int> BonusPoints::PointNumber(std::string_view name) {
    const std::size_t digit = name.find_first_of("0123456789");
    if (digit == std::string_view::npos)
        return std::nullopt;
    int number = 0;
    const char* end = name.data() + name.size();
    // The parse has to reach the very end without an error. "Point12b" stops at the b and
    // "Point99999999999" overflows an int, so both give 0, while "BonusPoint01" gives 1. A minus
    // sign before the digits is skipped with the rest of the prefix.
    if (std::from_chars(name.data() + digit, end, number) != std::from_chars_result{end, std::errc{}})
        return 0;
    return number;
}

void BonusPoints::Awake() {
    instance.Take(this);
    occupied.clear();
    CollectPoints();
}

void BonusPoints::OnDestroy() {
    // A registry that no longer holds the slot must leave the map alone, or its late destruction
    // would empty the points its successor collected.
    if (instance != this)
        return;
    instance.Reset();
    state().points.clear();
}

void BonusPoints::CollectPoints() {
    state().points.clear();
    engine::Transform* root = transform();
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        std::optional<int> number = PointNumber(child->gameObject()->name());
        if (!number) {
            engine::Debug::LogWarning(core::Format("[BonusPoints] '{0}' holds no number; not a bonus point.",
                                                   child->gameObject()->name()));
            continue;
        }
        // The first child with a number keeps it. Names whose number cannot be read count as 0
        // here, so they compete with a real point 0.
        if (state().points.contains(*number)) {
            DT::LogError(gameObject(), "Invalid bonus point number ({0})", *number);
            continue;
        }
        state().points.emplace(*number, engine::Ref<engine::Transform>(child));
    }
}

void BonusPoints::LockPoint(int number) {
    BonusPoints* registry = instance;
    if (registry == nullptr)
        return;
    // A number is listed at most once, so locks do not add up: one UnlockPoint frees a point
    // however often it was locked.
    if (std::find(registry->occupied.begin(), registry->occupied.end(), number) == registry->occupied.end())
        registry->occupied.push_back(number);
}

void BonusPoints::UnlockPoint(int number) {
    if (BonusPoints* registry = instance)
        std::erase(registry->occupied, number);
}

engine::Vector3 BonusPoints::GetRandomPoint(int& number) {
    const std::vector<int> free = FreeNumbers();
    if (free.empty()) {
        const BonusPoints* registry = instance;
        engine::Debug::LogError(core::Format(
            "<color=yellow>[{0}][{1}] Error! All points is occupied! (points/occupied: {2}/{3})</color>",
            "BonusPoints", "GetRandomPoint", state().points.size(),
            registry ? registry->occupied.size() : std::size_t{0}));
        // No point can have the number -1, because names are read from their first digit on and so
        // give no negative number.
        number = -1;
        return engine::Vector3();
    }
    number = free[static_cast<std::size_t>(MiscTools::random->Next(0, static_cast<int>(free.size())))];
    return PositionOf(number);
}

engine::Vector3 BonusPoints::GetNearestFrontPoint(int& number) {
    const VehicleController* mine = BattleRegistry::MyVehicle();
    const std::vector<int> free = FreeNumbers();
    if (mine == nullptr || free.empty()) {
        engine::Debug::LogError(core::Format("[BonusPoints] GetNearestFrontPoint: {0}",
                                             mine == nullptr ? "no local vehicle" : "no free point"));
        // Point 0 is returned here even if it is occupied, and the zero vector if the map has no
        // such point.
        number = 0;
        return PositionOf(0);
    }
    const engine::Transform* ship = mine->transform();
    // In the ship's own space a positive z lies ahead, so points exactly abeam count as not ahead.
    // The strict comparison leaves a tie to the lower number, and -1 means that no candidate
    // passed.
    auto nearest = [&](bool aheadOnly) {
        int best = -1;
        float bestDistance = std::numeric_limits<float>::max();
        for (int candidate : free) {
            const engine::Vector3 at = PositionOf(candidate);
            if (aheadOnly && ship->InverseTransformPoint(at).z <= 0)
                continue;
            const float distance = (at - ship->position()).magnitude();
            if (distance < bestDistance) {
                bestDistance = distance;
                best = candidate;
            }
        }
        return best;
    };
    number = nearest(true);
    if (number < 0)
        number = nearest(false);
    return PositionOf(number);
}
