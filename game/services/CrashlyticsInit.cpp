/*
 * Starts the crash reporter's dependency check on a worker thread and, once that has succeeded,
 * puts the player's id, nickname, region and version on the reports. The worker raises ready_, and
 * the handler shared by the two bus events reads it; an event that comes too early is dropped, and
 * the next one does the work. The static Log overloads stand apart from this and never look at the
 * flag.
 */
#include "game/services/CrashlyticsInit.h"

#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/sdk/CrashReporter.h"
#include "engine/sdk/ServiceRecord.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"

ENGINE_REGISTER_COMPONENT(CrashlyticsInit, "CrashlyticsInit");

using engine::sdk::CrashReporter;

namespace {

void Report(const std::string& message, const std::string& type, const std::string& error) {
    engine::Debug::LogWarning("[Crashlytics] " + message + " | non-fatal: " + error);
    CrashReporter::Log(message);
    CrashReporter::RecordException(type, error);
}

}  // namespace

// The record keeps the exception's own type name, where the text overload below has only the fixed
// "Exception".
void CrashlyticsInit::Log(const std::string& message, const std::exception& error) {
    Report(message, engine::Debug::ExceptionTypeName(error), error.what());
}

void CrashlyticsInit::Log(const std::string& message, const std::string& error) {
    Report(message, "Exception", error);
}

void CrashlyticsInit::Awake() {
    // The worker may only fetch the reporter and set the flag; what it has to say is logged on the main
    // thread.
    engine::Engine& engine = engine::Engine::Current();
    // The engine and the record are looked up here, before the worker starts, and the worker holds
    // only references, so both must outlive the check.
    engine::sdk::ServiceRecord& record = engine::sdk::ServiceRecord::Current();
    dependencyCheck_ = CrashReporter::CheckAndFixDependenciesAsync([this, &engine, &record](int status) {
        if (status == CrashReporter::kAvailable) {
            // The instance is fetched before the flag goes up, so whoever reads ready_ as true
            // finds the fetch already done.
            CrashReporter::DefaultInstance(record);
            ready_ = true;
            engine.Post([] { engine::Debug::Log("[CrashlyticsInit] The crash reporter is ready."); });
        } else {
            // The status is captured by value because the posted lambda may run after this
            // callback has returned. ready_ stays false on this path, so no identity is ever
            // given.
            engine.Post([status] {
                engine::Debug::LogError("[CrashlyticsInit] Could not resolve all crash reporter dependencies: " +
                                        std::to_string(status));
            });
        }
    });
    // Both events share one handler, so whichever comes first after the check gives the identity.
    Dispatcher::Subscribe<EventId::AfterHangarInit, &CrashlyticsInit::OnProfileInfoLoadedFromServer>(this, 3);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &CrashlyticsInit::OnProfileInfoLoadedFromServer>(
        this, 3);
}

void CrashlyticsInit::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &CrashlyticsInit::OnProfileInfoLoadedFromServer>(this);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &CrashlyticsInit::OnProfileInfoLoadedFromServer>(
        this);
}

void CrashlyticsInit::OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent&) {
    if (!ready_)
        return;
    const std::string userId = std::to_string(static_cast<int32_t>(ProfileInfo::profileId));
    const std::string region(engine::EnumName(Http::Manager::Region()));
    const std::string version = GameData::GetBundleVersion();
    // Every hangar start and profile load comes here; the reporter hears of an identity once per change.
    std::string identity = userId + '\n' + ProfileInfo::PlayerName() + '\n' + region + '\n' + version;
    // The first event after the check always gets past this test: givenIdentity_ starts empty,
    // while a joined identity holds at least its three line breaks.
    if (identity == givenIdentity_)
        return;
    // The joined text is moved away here, so the calls below use the separate parts.
    givenIdentity_ = std::move(identity);
    CrashReporter::SetUserId(userId);
    CrashReporter::SetCustomKey("Nickname", ProfileInfo::PlayerName());
    CrashReporter::SetCustomKey("Region", region);
    CrashReporter::SetCustomKey("Version", version);
    engine::Debug::Log("[CrashlyticsInit] Crash reports name player " + userId + " (" + ProfileInfo::PlayerName() +
                       ", " + region + ", version " + version + ").");
}
