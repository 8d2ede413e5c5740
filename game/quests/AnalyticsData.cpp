/*
 * Reports quests that ran out unfinished by comparing the set stored in PlayerPrefs with the
 * current one. QuestsSync loads the stored set, sends a report for an entry whose expiry has since
 * moved on, and then stores the current set for the next comparison. Quests with a received reward
 * are not stored, so an entry's presence means that it was unfinished at the last sync.
 */
#include "game/quests/AnalyticsData.h"

#include <charconv>
#include <string_view>

#include "engine/base/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"
#include "game/quests/Quest.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AppMetricaWrapper.h"

namespace {

// Positions count from 0, so this key cannot clash with a quest's.
constexpr int32_t WHOLE_SET = -1;

// Accepts a text only if it is a number from end to end: "12" gives 12, while "12x", an empty text
// or a value too large for T gives nullopt.
template <class T>
std::optional<T> Decimal(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

void AnalyticsData::QuestsSync(const HV::Models::QuestsModel* quests,
                               HVAppMetrica::AppMetricaWrapper* mobile) {
    if (!quests || !quests->Quests)
        return;
    const std::optional<StoredQuests> stored = QuestsLoad();
    if (!stored) {
        QuestsSave(*quests);
        return;
    }
    const std::vector<HV::Models::Quest>& current = *quests->Quests;
    for (size_t position = 0; position < current.size(); ++position) {
        const auto found = stored->find(static_cast<int32_t>(position));
        // A stored expiry of 1000 against a current 2000 means a new quest took the position, so
        // the old one is reported; equal times mean it still runs. Decimal can be dereferenced
        // unchecked because QuestsLoad refuses entries whose first text is no number.
        if (found != stored->end() && *Decimal<int64_t>(found->second[0]) < current[position].ExpirationTime)
            ReportFailed(found->second[1], mobile);
    }
    if (const auto whole = stored->find(WHOLE_SET);
        whole != stored->end() && *Decimal<int64_t>(whole->second[0]) < quests->ExpirationTime)
        ReportFailed(whole->second[1], mobile);
    QuestsSave(*quests);
}

// Works from the stored text, since the quest itself has been replaced by now. The level sent is
// the player's at the time of the report.
void AnalyticsData::ReportFailed(const std::string& text, HVAppMetrica::AppMetricaWrapper* mobile) {
    using namespace AnalyticsEnums;
    engine::Debug::Log("[AnalyticsData] The quest " + text + " ran out unfinished");
    AnalyticsWrapper::LogEvent(AnalyticsEventParameters()
                                   .SetCategory(Category::Quest, Subject::None)
                                   .SetAction(Action::Failed, Subject::Quest, text)
                                   .SetLabel(Subject::PlayerLevel, ProfileInfo::Level()));
    if (mobile)
        mobile->ReportEvent(HVAppMetrica::Events::Completion)
            .Next(HVAppMetrica::ParameterLevel1::Quest)
            .Next(text)
            .Next(Action::Failed)
            .Send();
}

void AnalyticsData::QuestsSave(const HV::Models::QuestsModel& quests) {
    // Positions first and the whole set last, as they were put.
    core::JsonNode stored = core::JsonNode::object();
    if (quests.Quests) {
        int32_t position = 0;
        for (const HV::Models::Quest& quest : *quests.Quests) {
            if (!quest.IsRewardReceived)
                stored[std::to_string(position)] = core::JsonNode::array(
                    {std::to_string(quest.ExpirationTime),
                     core::Format("{0} {1}", std::string(HV::Models::Quest::ActionName(quest.Action)),
                                  quest.Amount)});
            // Counts rewarded quests too, so keys keep matching positions: with the middle one of
            // three rewarded, the keys are 0, 2 and, for an unrewarded set, -1.
            ++position;
        }
    }
    if (!quests.IsRewardReceived)
        stored[std::to_string(WHOLE_SET)] =
            core::JsonNode::array({std::to_string(quests.ExpirationTime), "All"});
    engine::PlayerPrefs::SetString(QUESTS_KEY, core::WriteJson(stored));
    if (!engine::PlayerPrefs::Save())
        engine::Debug::LogError("[AnalyticsData] the stored quests were not saved");
}

// One malformed entry discards the whole record, and QuestsSync then stores afresh without
// reporting. An empty object is valid and gives an empty map.
std::optional<AnalyticsData::StoredQuests> AnalyticsData::QuestsLoad() {
    if (!engine::PlayerPrefs::HasKey(QUESTS_KEY))
        return std::nullopt;
    core::JsonNode document;
    std::string error;
    if (!core::ParseJson(engine::PlayerPrefs::GetString(QUESTS_KEY), document, error) ||
        !document.is_object())
        return std::nullopt;
    StoredQuests stored;
    for (const auto& [name, texts] : document.items()) {
        const std::optional<int32_t> position = Decimal<int32_t>(name);
        // The order matters: type and size are checked before the texts are read.
        if (!position || !texts.is_array() || texts.size() != 2 || !texts[0].is_string() ||
            !texts[1].is_string() || !Decimal<int64_t>(texts[0].get<std::string>()))
            return std::nullopt;
        stored[*position] = {texts[0].get<std::string>(), texts[1].get<std::string>()};
    }
    return stored;
}
