#pragma once

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/services/AnalyticsTestSupport.h"

// What the battle screen's tests build on.
namespace hud::testing {

// The own player's id.
constexpr int ME = 1;

// A new object under `parent`, at the parent's place.
inline engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    return child;
}

// The own ship "Mine" with the record of "Me" under `playerId`, made the local player's as its spawn would.
inline VehicleController* OwnShip(int playerId = ME) {
    VehicleController* mine = engine::GameObject::Create("Mine")->AddComponent<VehicleController>();
    mine->data = battle::testing::Record("Me");
    mine->data->playerId = playerId;
    battle::testing::MakeMainVehicle(mine);
    return mine;
}

using analytics_testing::AnalyticsRecords;
using analytics_testing::ListenToAnalytics;
using analytics_testing::ListenToMobileAnalytics;
using analytics_testing::MobileReports;

}  // namespace hud::testing
