#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

// The rules the server holds over single consumables and super weapons of "TanksData"/"consumables": one
// package ("countToBuy" pieces) is sold for the record's "price" (times the player's price multiplier), and
// each use reported from a battle is spent from the stored "Consumables".
namespace gameserver::consumable_shop {

// Sells one package of the consumable; a hidden, VIP-only or higher-level record, or a price the player
// cannot pay, is refused with its reason.
ShopVerdict Buy(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                const std::string& consumableId, std::int64_t clientNow);

// What a battle's uses leave of the stored pieces.
struct Spending {
    // "Consumables" as the uses leave them; empty when nothing was spent.
    nlohmann::ordered_json changes;
    // A line for each use that spent nothing: a piece not owned, an id the options lack.
    std::vector<std::string> ignored;
};

// Spends one piece for each "/battle/useConsumable" record of `records`; a super weapon is not used up, and
// a use past the pieces owned spends nothing.
Spending SpendUses(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                   const std::vector<nlohmann::ordered_json>& records);

}  // namespace gameserver::consumable_shop
