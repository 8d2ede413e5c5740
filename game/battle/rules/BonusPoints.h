#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

namespace engine {
class Transform;
}

// The map's bonus points, the children of one scene object, each known by the number in its name, and
// which of them a map bonus occupies. Any number, 0 included, may be occupied.
class BonusPoints : public engine::Script {
public:
    // This client's share of the statics below.
    struct State;
    using PointMap = std::map<int, engine::Ref<engine::Transform>>;

    static BonusPoints* Instance();
    // Empty while no registry lives.
    static const PointMap& Points();
    const std::vector<int>& Occupied() const { return occupied; }

    // The number in a point's name: from its first digit to the end, 0 when that is not a whole number;
    // none without a digit.
    static std::optional<int> PointNumber(std::string_view name);

    // A free point drawn evenly among the free ones; -1 and the zero vector when none is free.
    static engine::Vector3 GetRandomPoint(int& number);
    // The nearest free point ahead of the local player's ship, else the nearest free one; on failure
    // point 0.
    static engine::Vector3 GetNearestFrontPoint(int& number);
    static void LockPoint(int number);
    static void UnlockPoint(int number);

    void Awake() override;
    void OnDestroy() override;

private:
    void CollectPoints();

    std::vector<int> occupied;
};
