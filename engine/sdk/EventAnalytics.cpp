/*
 * Records analytics calls and answers the dependency check from a new thread. The check is
 * recorded and its status read on the calling thread, so the worker touches nothing but its own
 * copies. A later SetCheckAnswer therefore leaves a check already started unchanged.
 */
#include "engine/sdk/EventAnalytics.h"

#include "engine/base/ClientState.h"
#include "engine/sdk/ServiceRecord.h"

namespace engine::sdk {
namespace {

constexpr const char* kService = "event-analytics";

struct State {
    DependencyStatus answer = DependencyStatus::Available;
};

State& Client() {
    return Live<State>();
}

}  // namespace

std::jthread EventAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    ServiceRecord::Current().Add(kService, "CheckAndFixDependenciesAsync");
    return std::jthread([continuation = std::move(continuation), answer = Client().answer] {
        if (continuation)
            continuation(answer);
    });
}

void EventAnalytics::SetCheckAnswer(DependencyStatus status) {
    Client().answer = status;
}

void EventAnalytics::SetAnalyticsCollectionEnabled(bool enabled, ServiceRecord& record) {
    record.Add(kService, "SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void EventAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    // Each value keeps its own type, so an integer 3 is written as 3 and a text "3" as "3". Of two
    // parameters with the same name the later wins.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const Parameter& parameter : parameters)
        std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
    ServiceRecord::Current().Add(kService, "LogEvent", {{"name", name}, {"parameters", values}});
}

}  // namespace engine::sdk
