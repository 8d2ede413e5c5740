#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace engine::sdk {

struct MobileAnalyticsConfig {
    std::string apiKey;
    uint32_t sessionTimeout = 10;
    bool logs = true;
    bool handleFirstActivationAsUpdate = false;
    bool statisticsSending = true;
    bool locationTracking = false;
};

// The mobile-analytics service's client: events with nested parameters, error reports, a user profile and
// session times. This build's client records each call as service "mobile-analytics" and sends nothing.
class MobileAnalytics {
public:
    static constexpr const char* SERVICE = "mobile-analytics";

    MobileAnalytics() = default;
    // Waits for a device-id answer still on its way.
    ~MobileAnalytics();
    MobileAnalytics(const MobileAnalytics&) = delete;
    MobileAnalytics& operator=(const MobileAnalytics&) = delete;

    void Activate(const MobileAnalyticsConfig& config);
    void ResumeSession();
    void PauseSession();
    void ReportEvent(const std::string& name, const nlohmann::ordered_json& parameters);
    void ReportError(const std::string& condition, const std::string& stackTrace);
    // Attribute name to a number, text or boolean.
    void ReportUserProfile(const nlohmann::ordered_json& attributes);
    // Answered on the client's own thread with the id, or none and the reason.
    void RequestDeviceId(std::function<void(std::optional<std::string>, const std::string& error)> callback);

private:
    std::string deviceId_;
    std::thread answering_;
};

}  // namespace engine::sdk
