/*
 * Fills a timing record through chained setters and checks it before sending: Validate hands back
 * the record itself, or null when it cannot be used.
 */
#include "game/core/debug/AnalyticsTimingParameters.h"

#include "engine/base/Debug.h"

namespace {

// An empty text counts as given, so it can clear a category set earlier and make Validate refuse
// the record.
void SetIfGiven(std::string& field, const std::optional<std::string>& value) {
    if (value)
        field = *value;
}

}  // namespace

AnalyticsTimingParameters& AnalyticsTimingParameters::SetTimingCategory(const std::optional<std::string>& value) {
    SetIfGiven(timingCategory, value);
    return *this;
}

AnalyticsTimingParameters& AnalyticsTimingParameters::SetTimingName(const std::optional<std::string>& value) {
    SetIfGiven(timingName, value);
    return *this;
}

AnalyticsTimingParameters& AnalyticsTimingParameters::SetTimingLabel(const std::optional<std::string>& value) {
    SetIfGiven(timingLabel, value);
    return *this;
}

AnalyticsTimingParameters& AnalyticsTimingParameters::SetTimingInterval(int64_t value) {
    timingInterval = value;
    return *this;
}

// The result points at this record, not a copy, so it lasts only as long as the record does.
AnalyticsTimingParameters* AnalyticsTimingParameters::Validate() {
    if (timingCategory.empty()) {
        engine::Debug::LogError("No timing category provided - Timing hit cannot be sent");
        return nullptr;
    }
    if (timingInterval == 0)
        engine::Debug::Log("Interval in timing hit is 0.");
    return this;
}
