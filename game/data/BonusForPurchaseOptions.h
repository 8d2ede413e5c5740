#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/json/fwd.h"

// The server options' settings of bonuses given with purchases; one object for the client, held by the game
// data and read again at every options load.
class BonusForPurchaseOptions {
public:
    int32_t FuelBonusValue() const { return fuelBonusValue; }
    const std::vector<std::string>& ItemsToPurchase() const { return itemsToPurchase; }
    // Of the products whose purchase earns the bonus, the cheapest; none while no listed one is on sale.
    const std::optional<std::string>& MinPurchaseCostItem() const { return minPurchaseCostItem; }
    int32_t TankBonusID() const { return tankBonusID; }
    int32_t CamouflageBonusID() const { return camouflageBonusID; }
    int32_t DecalBonusID() const { return decalBonusID; }
    const std::vector<int32_t>& TankDecorationsID() const { return tankDecorationsIDs; }
    int32_t CrewBonusID() const { return crewBonusID; }
    const std::vector<int32_t>& CrewDecorationsID() const { return crewDecorationsIDs; }

    // Reads "BonusItems" of the options; a missing key logs its parsing error and keeps the earlier value,
    // a missing list reads as empty.
    void ParseOptions(const core::JsonNode& options);

private:
    int32_t fuelBonusValue = 0;
    std::vector<std::string> itemsToPurchase;
    std::optional<std::string> minPurchaseCostItem;
    int32_t tankBonusID = 0;
    int32_t camouflageBonusID = 0;
    int32_t decalBonusID = 0;
    std::vector<int32_t> tankDecorationsIDs;
    int32_t crewBonusID = 0;
    std::vector<int32_t> crewDecorationsIDs;
};
