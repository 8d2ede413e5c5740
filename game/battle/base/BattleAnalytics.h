#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/debug/AnalyticsEnums.h"
#include "game/data/fwd.h"
#include "game/services/AppMetricaWrapper.h"

namespace BattleAnalytics {

// A battle room joined or created: the join's four records on the map, the battle screen and, with mobile
// analytics, its battle report.
void ReportJoinedBattle(MapId map);

// A bonus the player's own ship picked up on `map`: the event of its type and the one of the ship and, with
// mobile analytics, its battle report.
void ReportPickedUpBonus(const std::string& bonusType, MapId map);

// A gold purchase made inside a battle (hasten, respawn bonus, prolongation): the event on the map, the
// purchase record of what was paid and, with mobile analytics, its buying report. A bonus type, when given,
// is sent as its own event before the one that names the vehicle.
void ReportBattlePurchase(AnalyticsEnums::Category category, HVAppMetrica::ParameterLevel2 mobileKind, MapId map,
                          int32_t goldPaid, const std::optional<std::string>& bonusType = std::nullopt);

}  // namespace BattleAnalytics
