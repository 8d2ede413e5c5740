#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/sdk/ServiceRecord.h"

namespace engine::sdk {

enum class DependencyStatus : int32_t {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

constexpr auto EnumNameTable(DependencyStatus) {
    using enum DependencyStatus;
    return std::to_array<EnumEntry<DependencyStatus>>({{Available, "Available"},
                                                       {UnavailableDisabled, "UnavailableDisabled"},
                                                       {UnavailableInvalid, "UnavailableInvalid"},
                                                       {UnavailableMissing, "UnavailableMissing"},
                                                       {UnavailablePermission, "UnavailablePermission"},
                                                       {UnavailableUpdaterequired, "UnavailableUpdaterequired"},
                                                       {UnavailableUpdating, "UnavailableUpdating"},
                                                       {UnavailableOther, "UnavailableOther"}});
}

// The event-analytics service's client library, headless: it records every call in ServiceRecord under
// "event-analytics" and sends nothing. The dependency check answers as configured (available until told
// otherwise) from a worker thread, as the real library's continuation does.
class EventAnalytics {
public:
    EventAnalytics() = delete;

    static constexpr const char* kProductName = "Event Analytics";

    struct Parameter {
        std::string name;
        std::variant<std::string, int64_t> value;
    };

    // Runs `continuation` with the status on a worker thread; the caller keeps the thread, which joins when
    // it is dropped, so that the continuation ends before what it was given does.
    static std::jthread CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    static void SetCheckAnswer(DependencyStatus status);

    // Safe from the check's worker thread with the record its client took on the main thread.
    static void SetAnalyticsCollectionEnabled(bool enabled, ServiceRecord& record);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {});
};

}  // namespace engine::sdk
