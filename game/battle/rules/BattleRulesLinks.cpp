#include "game/battle/rules/BattleRulesLinks.h"

#include <algorithm>

std::vector<std::int32_t> BattleRulesLinks::OneRowPerPlayer(const std::vector<std::int32_t>& playerIds) {
    std::vector<std::int32_t> rows;
    for (const std::int32_t id : playerIds)
        if (std::find(rows.begin(), rows.end(), id) == rows.end())
            rows.push_back(id);
    return rows;
}
