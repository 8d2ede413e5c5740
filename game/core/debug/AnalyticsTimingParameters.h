#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A measured duration for the analytics services. Setters chain; a missing text keeps the previous one.
class AnalyticsTimingParameters {
public:
    AnalyticsTimingParameters& SetTimingCategory(const std::optional<std::string>& value);
    AnalyticsTimingParameters& SetTimingName(const std::optional<std::string>& value);
    AnalyticsTimingParameters& SetTimingLabel(const std::optional<std::string>& value);
    AnalyticsTimingParameters& SetTimingInterval(int64_t value);

    const std::string& GetTimingCategory() const { return timingCategory; }
    int64_t GetTimingInterval() const { return timingInterval; }
    const std::string& GetTimingName() const { return timingName; }
    const std::string& GetTimingLabel() const { return timingLabel; }
    AnalyticsTimingParameters& GetThis() { return *this; }

    // The record, or none (with an error logged) when it has no category; an interval of 0 is only noted.
    AnalyticsTimingParameters* Validate();

private:
    std::string timingCategory;
    int64_t timingInterval = 0;
    std::string timingName;
    std::string timingLabel;
};
