/*
 * Fills the vehicle's list of bound colliders and holds a ship's damage at zero while a sparing
 * tutorial lesson runs. CalcDamage and DamageAfterRatio are separate ways to a damage figure, so
 * both ask InSparingLesson. That check reads the tutorial state afresh on each call, so a change
 * of lesson takes effect with the next hit.
 */
#include "game/battle/vehicles/ship/ShipDamage.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/data/ProfileInfo.h"
#include "game/tutorials/core/BattleTutorial.h"

namespace {

// Room for the hull parts of the ship templates.
constexpr std::size_t BOUND_COLLIDERS_CAPACITY = 8;

}  // namespace

void ShipDamage::CollectBoundColliders() {
    std::vector<engine::Ref<engine::Collider>> found;
    found.reserve(BOUND_COLLIDERS_CAPACITY);
    // With no "Cols" child the list stays empty and still replaces the old one below, so no
    // collider from an earlier collection lingers.
    if (engine::Transform* cols = vehicle.transform()->Find("Cols")) {
        for (engine::Collider* collider :
             cols->gameObject()->GetComponentsInChildren<engine::Collider>(true)) {
            if (!collider->enabled() || !collider->gameObject()->activeInHierarchy())
                continue;
            const bool seen = std::any_of(found.begin(), found.end(),
                                          [collider](const auto& entry) { return entry.get() == collider; });
            if (!seen)
                found.emplace_back(collider);
        }
    }
    vehicle.boundColliders = std::move(found);
}

int ShipDamage::CalcDamage(int attack, bool critHit) {
    // The base rule runs even when a lesson then discards its result, whereas DamageAfterRatio
    // skips the base call.
    const int damage = VehicleDamage::CalcDamage(attack, critHit);
    return InSparingLesson() ? 0 : damage;
}

std::int32_t ShipDamage::DamageAfterRatio(const TakenDamage& taken) const {
    return InSparingLesson() ? 0 : VehicleDamage::DamageAfterRatio(taken);
}

bool ShipDamage::InSparingLesson() {
    // A finished tutorial and a missing instance both end as null, which means ships take damage
    // as usual.
    const BattleTutorial* tutorial = ProfileInfo::IsBattleTutorial() ? BattleTutorial::Instance() : nullptr;
    if (tutorial == nullptr)
        return false;
    const BattleTutorial::BattleLessons lesson = tutorial->CurrentBattleLesson();
    return lesson == BattleTutorial::BattleLessons::fireOnTarget ||
           lesson == BattleTutorial::BattleLessons::useSuperWeapon;
}
