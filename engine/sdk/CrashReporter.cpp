/*
 * Simulates a dependency check on a worker thread and records the reporter's calls. The calling
 * thread collects the engine, the record, the status and the gate, and the worker uses just those.
 * The gate lets the main thread hold workers back and release them together.
 */
#include "engine/sdk/CrashReporter.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/base/ClientState.h"
#include "engine/loop/Engine.h"
#include "engine/sdk/ServiceRecord.h"

namespace engine::sdk {
namespace {

constexpr const char* service = "crash-reporter";

struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool held = false;
};

struct State {
    int dependencyStatus = CrashReporter::kAvailable;
    // Shared with each running check, so the mutex and condition outlive this state if a worker
    // still waits on them.
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

State& Client() {
    return Live<State>();
}

}  // namespace

std::jthread CrashReporter::CheckAndFixDependenciesAsync(std::function<void(int status)> continuation) {
    // Taken on the main thread: the worker has no client of its own.
    Engine& engine = Engine::Current();
    ServiceRecord& record = ServiceRecord::Current();
    const int status = Client().dependencyStatus;
    std::shared_ptr<Gate> gate = Client().gate;
    // Counted before the thread exists, so there is no moment when the check is under way but the
    // engine does not know of it. PostFinished on the worker is the other half of the pair and
    // must stay last, after the continuation.
    engine.BeginBackgroundWork();
    return std::jthread([&engine, &record, status, gate = std::move(gate), continuation = std::move(continuation)] {
        {
            std::unique_lock lock(gate->mutex);
            // The predicate lets a check pass at once when the gate is open and sends it back to
            // sleep after a spurious wake-up.
            gate->opened.wait(lock, [&gate] { return !gate->held; });
        }
        record.Add(service, "CheckAndFixDependencies", {{"status", status}});
        if (continuation)
            continuation(status);
        engine.PostFinished([] {});
    });
}

void CrashReporter::SetDependencyStatus(int status) {
    Client().dependencyStatus = status;
}

void CrashReporter::HoldDependencyChecks(bool held) {
    Gate& gate = *Client().gate;
    {
        const std::lock_guard lock(gate.mutex);
        gate.held = held;
    }
    // Wakes every waiting check, since one gate serves them all; after a call with true they find
    // it still held and wait on.
    gate.opened.notify_all();
}

void CrashReporter::DefaultInstance(ServiceRecord& record) {
    record.Add(service, "DefaultInstance");
}

void CrashReporter::SetUserId(const std::string& userId) {
    ServiceRecord::Current().Add(service, "SetUserId", {{"userId", userId}});
}

void CrashReporter::SetCustomKey(const std::string& key, const std::string& value) {
    ServiceRecord::Current().Add(service, "SetCustomKey", {{"key", key}, {"value", value}});
}

void CrashReporter::Log(const std::string& message) {
    ServiceRecord::Current().Add(service, "Log", {{"message", message}});
}

void CrashReporter::RecordException(const std::string& type, const std::string& message) {
    ServiceRecord::Current().Add(service, "RecordException", {{"type", type}, {"message", message}});
}

}  // namespace engine::sdk
