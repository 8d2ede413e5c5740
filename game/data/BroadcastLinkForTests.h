#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/tools/HookSwap.h"
#include "game/data/BroadcastMessenger.h"

namespace HV::Broadcast {

// Stands in for the messenger's server link, timers and clock while it lives: sends are recorded, timers wait
// for the test to run them, and the server clock reads `now`.
struct BroadcastLinkForTests {
    struct Timer {
        double due;
        std::function<void()> action;
    };
    struct Posted {
        std::string path;
        std::vector<std::pair<std::string, std::string>> fields;
        BroadcastMessenger::Result onSuccess, onFailure;
    };

    // Runs the timers due within `seconds` of being set, in the order they were set.
    void RunTimersDueBy(double seconds) {
        std::vector<Timer> due, later;
        for (Timer& timer : timers)
            (timer.due <= seconds ? due : later).push_back(std::move(timer));
        timers = std::move(later);
        for (Timer& timer : due)
            timer.action();
    }

    double now = 1000;
    std::vector<Timer> timers;
    std::vector<Posted> posted;

private:
    core::HookSwap<decltype(BroadcastMessenger::serverNow)> clock{BroadcastMessenger::serverNow,
                                                                  [this] { return now; }};
    core::HookSwap<decltype(BroadcastMessenger::startTimer)> timer{
        BroadcastMessenger::startTimer, [this](double due, std::function<void()> action) {
            timers.push_back({due, std::move(action)});
        }};
    core::HookSwap<decltype(BroadcastMessenger::post)> link{
        BroadcastMessenger::post,
        [this](const std::string& path, std::vector<std::pair<std::string, std::string>> fields,
               BroadcastMessenger::Result onSuccess, BroadcastMessenger::Result onFailure) {
            posted.push_back({path, std::move(fields), std::move(onSuccess), std::move(onFailure)});
        }};
};

}  // namespace HV::Broadcast
