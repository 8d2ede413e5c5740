#pragma once

#include "game/data/fwd.h"

namespace BattleAnalytics {

// A battle room joined or created: the join's four records on the map, the battle screen and, with mobile
// analytics, its battle report.
void ReportJoinedBattle(MapId map);

}  // namespace BattleAnalytics
