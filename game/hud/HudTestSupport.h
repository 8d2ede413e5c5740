#pragma once

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/sdk/ServiceRecord.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/services/AnalyticsObjects.h"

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

// A live game-analytics wrapper whose records AnalyticsRecords reads; the record starts empty.
inline void ListenToAnalytics() {
    engine::GameObject::Create("[devtodev]")->AddComponent<DevToDevWrapper>();
    engine::sdk::ServiceRecord::Current().Clear();
}

// The analytics the panel sent, in order: events as "category|action|label|value", purchases as
// "buy id|type|amount|price|currency".
inline std::vector<std::string> AnalyticsRecords() {
    std::vector<std::string> texts;
    for (const auto& call : engine::sdk::ServiceRecord::Current().Calls("game-analytics", "CustomEvent")) {
        if (call.parameters["name"] != "LogEvent")
            continue;
        const auto& p = call.parameters["parameters"];
        texts.push_back(p["eventCategory"].get<std::string>() + "|" + p["eventAction"].get<std::string>() + "|" +
                        p["eventLabel"].get<std::string>() + "|" + std::to_string(p["eventValue"].get<int64_t>()));
    }
    for (const auto& call : engine::sdk::ServiceRecord::Current().Calls("game-analytics", "InAppPurchase")) {
        const auto& p = call.parameters;
        texts.push_back("buy " + p["id"].get<std::string>() + "|" + p["type"].get<std::string>() + "|" +
                        std::to_string(p["amount"].get<int32_t>()) + "|" + std::to_string(p["price"].get<int32_t>()) +
                        "|" + p["currency"].get<std::string>());
    }
    return texts;
}

}  // namespace hud::testing
