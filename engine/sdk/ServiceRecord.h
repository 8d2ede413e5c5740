#pragma once

#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine::sdk {

// One call that reached an outside service's client library (an analytics service, the ad network, the
// install attribution, the crash reporter): the service, the call's name, what it was given, and the
// unscaled time of the frame it came in.
struct ServiceCall {
    std::string service;
    std::string call;
    nlohmann::ordered_json parameters;
    double time = 0;
};

// The calls of this client's stand-in services, oldest first, so that tests and the run can read what would
// have left the device; with a file to write to, each is also a line of JSON there. Nothing is sent anywhere.
// A service's worker thread takes `Current()` on the main thread and adds through that reference.
class ServiceRecord {
public:
    static constexpr size_t kCapacity = 1024;

    static ServiceRecord& Current();

    void Add(std::string service, std::string call, nlohmann::ordered_json parameters = nlohmann::ordered_json::object());
    // A copy, as a worker may add meanwhile.
    std::vector<ServiceCall> Calls() const;
    // The calls of one service, or of one call of it when `call` is given.
    std::vector<ServiceCall> Calls(const std::string& service, const std::string& call = {}) const;
    void Clear();

    // Starts this client's JSON-lines file at `path`, replacing one there; false with the reason when it
    // cannot be written.
    bool WriteTo(const std::string& path, std::string& error);
    void StopWriting();

private:
    mutable std::mutex mutex_;
    std::deque<ServiceCall> calls_;
    std::unique_ptr<std::ofstream> file_;
};

}  // namespace engine::sdk
