/*
 * Turns each analytics call into one entry of the current ServiceRecord under a shared service
 * name. Only the device-id request answers: it makes up an id on first use, keeps it for the
 * object's life and hands it to the callback on a separate thread. A new request and the
 * destructor both join that thread first, so at most one answer is under way.
 */
#include "engine/sdk/MobileAnalytics.h"

#include <random>

#include "engine/sdk/ServiceRecord.h"

namespace engine::sdk {

MobileAnalytics::~MobileAnalytics() {
    if (answering_.joinable())
        answering_.join();
}

void MobileAnalytics::Activate(const MobileAnalyticsConfig& config) {
    // The key names the application to the service; it is no secret but stays out of the record.
    ServiceRecord::Current().Add(SERVICE, "activate",
                                 {{"apiKeySet", !config.apiKey.empty()},
                                  {"sessionTimeout", config.sessionTimeout},
                                  {"logs", config.logs},
                                  {"handleFirstActivationAsUpdate", config.handleFirstActivationAsUpdate},
                                  {"statisticsSending", config.statisticsSending},
                                  {"locationTracking", config.locationTracking}});
}

void MobileAnalytics::ResumeSession() {
    ServiceRecord::Current().Add(SERVICE, "resumeSession");
}

void MobileAnalytics::PauseSession() {
    ServiceRecord::Current().Add(SERVICE, "pauseSession");
}

void MobileAnalytics::ReportEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    ServiceRecord::Current().Add(SERVICE, "reportEvent", {{"name", name}, {"parameters", parameters}});
}

void MobileAnalytics::ReportError(const std::string& condition, const std::string& stackTrace) {
    ServiceRecord::Current().Add(SERVICE, "reportError",
                                 {{"condition", condition}, {"stackTrace", stackTrace}});
}

void MobileAnalytics::ReportUserProfile(const nlohmann::ordered_json& attributes) {
    ServiceRecord::Current().Add(SERVICE, "reportUserProfile", {{"attributes", attributes}});
}

void MobileAnalytics::RequestDeviceId(
    std::function<void(std::optional<std::string>, const std::string& error)> callback) {
    ServiceRecord& record = ServiceRecord::Current();
    record.Add(SERVICE, "requestDeviceId");
    // Later requests skip this and answer with the same id. It has 32 hex digits of 4 random bits
    // each: a draw of 29 gives 29 % 16 = 13, the digit 'd'.
    if (deviceId_.empty()) {
        std::random_device random;
        constexpr std::string_view digits = "0123456789abcdef";
        for (int i = 0; i < 32; ++i)
            deviceId_ += digits[random() % digits.size()];
    }
    // Assigning to a thread that is still joinable ends the program, so a second request waits
    // here until the first callback has returned.
    if (answering_.joinable())
        answering_.join();
    // Recorded here: the answering thread may outlive the client whose record and clock these are.
    record.Add(SERVICE, "deviceId", {{"deviceId", deviceId_}});
    // The lambda owns its copy of the id and the callback, so the thread touches no member.
    answering_ = std::thread([id = deviceId_, callback = std::move(callback)] { callback(id, {}); });
}

}  // namespace engine::sdk
