#include "engine/sdk/EventAnalytics.h"

#include <thread>

#include "engine/base/ClientState.h"
#include "engine/sdk/ServiceRecord.h"

namespace engine::sdk {
namespace {

constexpr const char* kService = "event-analytics";

struct State {
    DependencyStatus answer = DependencyStatus::Available;
    std::thread worker;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (worker.joinable())
            worker.join();
    }
};

State& Client() {
    return Live<State>();
}

}  // namespace

void EventAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    State& state = Client();
    if (state.worker.joinable())
        state.worker.join();
    ServiceRecord::Current().Add(kService, "CheckAndFixDependenciesAsync");
    DependencyStatus answer = state.answer;
    state.worker = std::thread([continuation = std::move(continuation), answer] {
        if (continuation)
            continuation(answer);
    });
}

void EventAnalytics::WaitForCheck() {
    State& state = Client();
    if (state.worker.joinable())
        state.worker.join();
}

void EventAnalytics::SetCheckAnswer(DependencyStatus status) {
    Client().answer = status;
}

void EventAnalytics::SetAnalyticsCollectionEnabled(bool enabled, ServiceRecord& record) {
    record.Add(kService, "SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void EventAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const Parameter& parameter : parameters)
        std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
    ServiceRecord::Current().Add(kService, "LogEvent", {{"name", name}, {"parameters", values}});
}

}  // namespace engine::sdk
