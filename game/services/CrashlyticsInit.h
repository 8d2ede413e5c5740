#pragma once

#include <atomic>
#include <exception>
#include <string>
#include <thread>

#include "engine/object/Script.h"

class EventInfo_SimpleEvent;

// The crash reporter's set-up, made with the project context: the reporter's dependency check at start, and
// the player's identity on the reports once the reporter is ready and the profile known.
class CrashlyticsInit : public engine::Script {
public:
    // A log line and a non-fatal error for the crash reporter, whether or not it is ready.
    static void Log(const std::string& message, const std::exception& error);
    static void Log(const std::string& message, const std::string& error);

    bool IsReady() const { return ready_; }

    void Awake() override;
    void OnDestroy() override;
    void OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent& info);

private:
    // Set by the check's worker thread, read on the main thread.
    std::atomic<bool> ready_ = false;
    // The user id, nickname, region and version last given to the reporter.
    std::string givenIdentity_;
    // Last, so that it joins before the flag goes.
    std::jthread dependencyCheck_;
};
