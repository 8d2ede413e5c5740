#pragma once

#include <functional>
#include <string>
#include <thread>

namespace engine::sdk {

class ServiceRecord;

// The crash reporter's client library, headless: every call is kept in the service record under
// "crash-reporter" and nothing is sent. The dependency check answers as configured, available until told
// otherwise.
class CrashReporter {
public:
    CrashReporter() = delete;

    static constexpr int kAvailable = 0;

    // Runs the dependency check on a worker thread and calls `continuation` there with its status. The
    // engine counts it as background work until the continuation has returned; the caller keeps the thread,
    // which joins when it is dropped.
    static std::jthread CheckAndFixDependenciesAsync(std::function<void(int status)> continuation);
    // The status the next checks give.
    static void SetDependencyStatus(int status);
    // While held, checks started wait on their worker before they answer (a slow device); releasing lets
    // them all answer. Release before the caller drops a held check's thread.
    static void HoldDependencyChecks(bool held);

    // The reporter's default instance, fetched on the check's worker thread through the record that the
    // main thread took for it.
    static void DefaultInstance(ServiceRecord& record);
    static void SetUserId(const std::string& userId);
    static void SetCustomKey(const std::string& key, const std::string& value);
    static void Log(const std::string& message);
    static void RecordException(const std::string& type, const std::string& message);
};

}  // namespace engine::sdk
