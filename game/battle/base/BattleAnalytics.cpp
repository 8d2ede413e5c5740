#include "game/battle/base/BattleAnalytics.h"

#include <string>

#include "engine/base/EnumNames.h"
#include "engine/render/QualitySettings.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "game/data/ProfileInfo.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AppMetricaWrapper.h"

namespace BattleAnalytics {

void ReportJoinedBattle(MapId mapId) {
    using namespace AnalyticsEnums;
    const std::string map(engine::EnumName(mapId));
    AnalyticsEventParameters record;
    record.SetCategory(Category::JoinBattle, Subject::None).SetAction(Subject::MapName, map);
    AnalyticsWrapper::LogEvent(
        record.SetLabel(Subject::VehicleID, ProfileInfo::InstalledVehicle()).SetValue(ProfileInfo::Level()));
    AnalyticsWrapper::LogEvent(record.SetLabel(Subject::PlayerLevel, ProfileInfo::Level())
                                   .SetValue(static_cast<int64_t>(ProfileInfo::Fuel())));
    AnalyticsWrapper::LogEvent(
        record.SetLabel(Subject::GameMode, std::string(engine::EnumName(GameData::Mode())))
            .SetValue(ProfileInfo::Level()));
    AnalyticsWrapper::LogEvent(
        record.SetLabel(Subject::QualityLevel).SetValue(engine::QualitySettings::GetQualityLevel()));
    AnalyticsWrapper::LogScreen(Screens::Battle);
    if (HVAppMetrica::AppMetricaWrapper* mobile = HVAppMetrica::AppMetricaWrapper::Live())
        mobile->ReportEvent(HVAppMetrica::Events::BattleEvent)
            .Next(GameData::Mode())
            .Next(HVAppMetrica::ParameterLevel2::JoinBattle)
            .Next(map)
            .Send();
}

}  // namespace BattleAnalytics
