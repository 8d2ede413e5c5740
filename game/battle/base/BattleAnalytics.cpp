/*
 * Turns three battle moments, joining, picking up a bonus and paying gold, into analytics records.
 * Each function fills one event record step by step and logs it more than once where there is more
 * to tell, changing the label and value between sends, so the order of setters and sends decides
 * what an event holds. The same moment then goes to the mobile analytics wrapper as a chained
 * report, but only when a live wrapper exists.
 */
#include "game/battle/base/BattleAnalytics.h"

#include <string>

#include "engine/base/EnumNames.h"
#include "engine/render/QualitySettings.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/data/AnalyticsBuyingParameters.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "game/data/ProfileInfo.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AppMetricaWrapper.h"

namespace BattleAnalytics {

void ReportJoinedBattle(MapId mapId) {
    using namespace AnalyticsEnums;
    const std::string map(engine::EnumName(mapId));
    // Category and action are set once and stay on the record, so the four events below share them
    // and differ in label and value.
    AnalyticsEventParameters record;
    record.SetCategory(Category::JoinBattle, Subject::None).SetAction(Subject::MapName, map);
    AnalyticsWrapper::LogEvent(
        record.SetLabel(Subject::VehicleID, ProfileInfo::InstalledVehicle()).SetValue(ProfileInfo::Level()));
    AnalyticsWrapper::LogEvent(record.SetLabel(Subject::PlayerLevel, ProfileInfo::Level())
                                   .SetValue(static_cast<int64_t>(ProfileInfo::Fuel())));
    // The level has to be set again here because the event before left the fuel in the value.
    AnalyticsWrapper::LogEvent(
        record.SetLabel(Subject::GameMode, std::string(engine::EnumName(GameData::Mode())))
            .SetValue(ProfileInfo::Level()));
    // The quality level travels as the number in the value; the label only names the subject.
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

void ReportPickedUpBonus(const std::string& bonusType, MapId map) {
    using namespace AnalyticsEnums;
    // Unlike in the join report, the value is the player's level for both events, so it is set
    // once together with the category and map.
    AnalyticsEventParameters record;
    record.SetCategory(Category::PickedUpBonus, Subject::None)
        .SetAction(Subject::MapName, std::string(engine::EnumName(map)))
        .SetValue(ProfileInfo::Level());
    AnalyticsWrapper::LogEvent(record.SetLabel(Subject::BonusType, bonusType));
    AnalyticsWrapper::LogEvent(record.SetLabel(Subject::VehicleID, ProfileInfo::InstalledVehicle()));
    if (HVAppMetrica::AppMetricaWrapper* mobile = HVAppMetrica::AppMetricaWrapper::Live())
        mobile->ReportEvent(HVAppMetrica::Events::BattleEvent)
            .Next(GameData::Mode())
            .Next(HVAppMetrica::ParameterLevel2::PickedUpBonus)
            .Next(bonusType)
            .Send();
}

void ReportBattlePurchase(AnalyticsEnums::Category category, HVAppMetrica::ParameterLevel2 mobileKind, MapId map,
                          int32_t goldPaid, const std::optional<std::string>& bonusType) {
    using namespace AnalyticsEnums;
    AnalyticsEventParameters record;
    record.SetCategory(category, Subject::None)
        .SetAction(Subject::MapName, std::string(engine::EnumName(map)))
        .SetValue(ProfileInfo::Level());
    if (bonusType)
        AnalyticsWrapper::LogEvent(record.SetLabel(Subject::BonusType, *bonusType));
    AnalyticsWrapper::LogEvent(record.SetLabel(Subject::VehicleID, ProfileInfo::InstalledVehicle()));
    AnalyticsBuyingParameters purchase;
    // The price exists only in this purchase record: neither the events above nor the mobile
    // report below carry goldPaid. One call counts as one item, whatever the price.
    AnalyticsWrapper::LogBuying(purchase.SetId(0).SetType(category).SetAmount(1).SetCurrencyAndPrice(
        ProfileInfo::Price::Gold(goldPaid)));
    if (HVAppMetrica::AppMetricaWrapper* mobile = HVAppMetrica::AppMetricaWrapper::Live())
        mobile->ReportEvent(HVAppMetrica::Events::Buying)
            .Next(HVAppMetrica::ParameterLevel1::InGame)
            .Next(mobileKind)
            .AddLevelInValue()
            .Send();
}

}  // namespace BattleAnalytics
