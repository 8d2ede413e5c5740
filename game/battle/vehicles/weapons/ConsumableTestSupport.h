/*
 * Builds catalogue records for tests from JSON text and registers them in the global GameData
 * catalogue, so a test makes a record with Consumable and then hands it to AddToCatalogue.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/json/Json.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"

namespace battle::testing {

// A catalogue record of the options' form; `extra` adds keys ("prefabName", "effects", "item", ...).
inline std::unique_ptr<ConsumableInfo> Consumable(int id, const std::string& target = "None",
                                                  bool superWeapon = false, const std::string& extra = "") {
    core::JsonNode record;
    std::string error;
    // Id 7 gets the name "item_7". A disabled "item" block is added unless `extra` brings its own,
    // which keeps the key from appearing twice.
    const std::string text =
        R"({"id": )" + std::to_string(id) + R"(, "position": 1, "availabilityLevel": 1,
        "isHidden": false, "isVip": false, "target": ")" +
        target + R"(", "isSuperWeapon": )" + (superWeapon ? "true" : "false") + R"(, "name": "item_)" +
        std::to_string(id) +
        R"(", "countToBuy": 1, "maxInBattle": 3, "firstDelay": 0, "reloadTime": 10,
        "duration": 5, "lifetime": 0, "icon": "cons", "price": {"currency": "Silver", "value": 1})" +
        (extra.find("\"item\"") == std::string::npos ? R"(, "item": {"enabled": false})" : "") +
        (extra.empty() ? "" : ", " + extra) + "}";
    // EXPECT_TRUE marks the test failed but goes on, so a record is still built after a parse
    // error.
    EXPECT_TRUE(core::ParseJson(text, record, error)) << error << "\n" << text;
    return std::make_unique<ConsumableInfo>(record);
}

// Puts the records in the catalogue, which is made when absent.
inline void AddToCatalogue(std::unique_ptr<ConsumableInfo> info) {
    if (!GameData::consumableInfos)
        GameData::consumableInfos.live().emplace();
    // Read before the move, which leaves `info` empty.
    const int id = info->id;
    (*GameData::consumableInfos)[id] = std::move(info);
}

}  // namespace battle::testing
