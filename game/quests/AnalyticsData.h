#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace HV::Models {
class QuestsModel;
}
namespace HVAppMetrica {
class AppMetricaWrapper;
}

// Reports the daily quests that ended without their reward taken. It finds them after the fact: the open
// quests of the last look are kept in the stored settings, and a quest since replaced by one with a later
// expiry has failed.
class AnalyticsData {
public:
    static constexpr const char* QUESTS_KEY = "AnalyticsQuestsKey";

    // By position in the quest list (-1 for the whole set): the expiry in decimal and the quest's text.
    using StoredQuests = std::map<int32_t, std::array<std::string, 2>>;

    // Reports the failed quests to the analytics and, when given, the mobile analytics, then stores the set.
    static void QuestsSync(const HV::Models::QuestsModel* quests, HVAppMetrica::AppMetricaWrapper* mobile);
    static void QuestsSave(const HV::Models::QuestsModel& quests);
    // None when nothing is stored or what is stored does not read as a stored list.
    static std::optional<StoredQuests> QuestsLoad();

private:
    static void ReportFailed(const std::string& text, HVAppMetrica::AppMetricaWrapper* mobile);
};
