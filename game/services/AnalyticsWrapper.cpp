/*
 * Passes analytics records to DevToDevWrapper and copies events, screens and timings to
 * EventAnalytics once that service's dependency check has succeeded. Start begins the check, whose
 * continuation sets a shared atomic flag from a worker thread, and the static log methods read
 * that flag before they call the second service. Nothing is queued, so a record logged before the
 * flag is set reaches only DevToDevWrapper. The flag and the mark that the check was made sit in
 * client state, so they outlast the component that started it.
 */
#include "game/services/AnalyticsWrapper.h"

#include <atomic>
#include <memory>
#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/loop/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/sdk/EventAnalytics.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/debug/AnalyticsTimingParameters.h"
#include "game/core/text/EnumExtensions.h"

ENGINE_REGISTER_COMPONENT(AnalyticsWrapper, "AnalyticsWrapper");

namespace {

using engine::sdk::DependencyStatus;
using engine::sdk::EventAnalytics;

struct State {
    // Shared with the check's worker, which may outlive a client's state only through this.
    std::shared_ptr<std::atomic<bool>> ready = std::make_shared<std::atomic<bool>>(false);
    // A wrapper made again later in the run (its object goes with a switched-off game-analytics wrapper)
    // checks nothing again.
    bool checked = false;
};

State& S() {
    return engine::Live<State>();
}

// Screens and timings use this joint test; LogEvent asks the same two questions apart, so that it
// builds no parameter list when logging is stopped.
bool SendsToEventAnalytics() {
    return !AnalyticsWrapper::StopLog() && AnalyticsWrapper::EventAnalyticsReady();
}

}  // namespace

bool AnalyticsWrapper::StopLog() {
    return DevToDevWrapper::StopLog();
}

bool AnalyticsWrapper::EventAnalyticsReady() {
    return S().ready->load(std::memory_order_acquire);
}

void AnalyticsWrapper::Start() {
    // The exchange reads the old mark and sets it in one step, so a later Start returns here even
    // if the first check is still running or has failed.
    if (std::exchange(S().checked, true))
        return;
    // The continuation runs on the library's worker: it switches collection on through the record taken
    // here and sets the flag; the engine log is the main thread's, so its line is posted there.
    engine::sdk::ServiceRecord& record = engine::sdk::ServiceRecord::Current();
    engine::Engine& engine = engine::Engine::Current();
    // Copied on this thread and captured by value, so the worker has no need to look up the client
    // state.
    std::shared_ptr<std::atomic<bool>> ready = S().ready;
    // One call here is matched by one PostFinished on either path of the continuation; a path
    // added later has to keep that.
    engine.BeginBackgroundWork();
    auto continuation = [&record, &engine, ready](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            EventAnalytics::SetAnalyticsCollectionEnabled(true, record);
            // Stored after collection is switched on: with the release here and the acquire in
            // EventAnalyticsReady, a thread that reads true also sees that earlier work as done.
            ready->store(true, std::memory_order_release);
            engine.PostFinished([] { engine::Debug::Log("Enabling data collection."); });
            return;
        }
        std::string error = std::string("Could not resolve all ") + EventAnalytics::kProductName +
                            " dependencies: " + engine::EnumName(status);
        engine.PostFinished([error] { engine::Debug::LogError(error); });
    };
    dependencyCheck_ = EventAnalytics::CheckAndFixDependenciesAsync(std::move(continuation));
}

void AnalyticsWrapper::OnDestroy() {
    // A component whose Start returned early holds no thread, and join on such a jthread throws,
    // hence the test.
    if (dependencyCheck_.joinable())
        dependencyCheck_.join();
}

void AnalyticsWrapper::LogEvent(const AnalyticsEventParameters& record) {
    DevToDevWrapper::LogEvent(record);
    if (StopLog())
        return;
    std::vector<EventAnalytics::Parameter> parameters;
    for (const AEParameter& parameter : record.aEParameters)
        parameters.push_back({parameter.name, parameter.param});
    // The value goes last, under a name the record itself supplies, after the pairs copied from
    // its list.
    parameters.push_back({record.valueName, record.value});
    if (EventAnalyticsReady())
        EventAnalytics::LogEvent("LogEvent", parameters);
}

// The previous screen is ignored. EventAnalytics gets the current screen as the event's name,
// without parameters.
void AnalyticsWrapper::LogScreen(const std::string& current, const std::string&) {
    DevToDevWrapper::LogScreen(current);
    if (SendsToEventAnalytics())
        EventAnalytics::LogEvent(current);
}

void AnalyticsWrapper::LogScreen(AnalyticsEnums::Screens screen) {
    LogScreen(EnumExtensions::ToFriendlyString(screen), std::string());
}

void AnalyticsWrapper::LogTiming(const AnalyticsTimingParameters& record) {
    DevToDevWrapper::LogTiming(record);
    if (SendsToEventAnalytics())
        EventAnalytics::LogEvent("LogTiming", {{"timingCategory", record.GetTimingCategory()},
                                               {"timingInterval", record.GetTimingInterval()},
                                               {"timingName", record.GetTimingName()},
                                               {"timingLabel", record.GetTimingLabel()}});
}

// Errors and the records below go to DevToDevWrapper alone, so they need no readiness test.
void AnalyticsWrapper::LogError(const AnalyticsErrorParameters& record) {
    DevToDevWrapper::LogError(record);
}

void AnalyticsWrapper::LogLevelUp(int32_t level, int32_t silverAward, int32_t goldAward) {
    DevToDevWrapper::LogLevelUp(level, silverAward, goldAward);
}

void AnalyticsWrapper::LogCurrencyEarned(const AnalyticsCurrencyParameters& record) {
    DevToDevWrapper::LogCurrencyEarned(record);
}

void AnalyticsWrapper::LogBuying(const AnalyticsBuyingParameters& record) {
    DevToDevWrapper::LogBuying(record);
}

void AnalyticsWrapper::LogSelection(AnalyticsEnums::Screens screen, bool yes) {
    DevToDevWrapper::LogSelection(screen, yes);
}

void AnalyticsWrapper::LogSocial(SocialPlatform platform) {
    DevToDevWrapper::LogSocial(platform);
}

void AnalyticsWrapper::LogSocialPost(SocialPlatform platform, AnalyticsEnums::SocialPostCategory category) {
    DevToDevWrapper::LogSocialPost(platform, category);
}

void AnalyticsWrapper::LogStartTutorialStep(const AnalyticsTutorialStep& step) {
    DevToDevWrapper::LogStartTutorialStep(step);
}

void AnalyticsWrapper::LogEndTutorialStep(const AnalyticsTutorialStep& step) {
    DevToDevWrapper::LogEndTutorialStep(step);
}

void AnalyticsWrapper::LogBattleLessonsSkip() {
    DevToDevWrapper::LogBattleLessonsSkip();
}
