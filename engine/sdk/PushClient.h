#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"

namespace engine::sdk {

// The push-notification service's client library, headless: it records what it was asked (the
// application, registrations, local notifications scheduled and cleared) and answers a registration as the
// program or a test configured it, at once. Until configured otherwise a registration succeeds.
class PushClient {
public:
    PushClient() = delete;

    struct LocalNotification {
        std::string text;
        int delaySeconds = 0;

        bool operator==(const LocalNotification&) const = default;
    };

    static void SetApplicationCode(std::string applicationCode, std::string senderId);
    static const std::string& ApplicationCode();
    static const std::string& SenderId();
    // Raised with the push token, or with the error text.
    static Event<std::string>& OnRegistered();
    static Event<std::string>& OnFailedToRegister();
    static void RegisterForPushNotifications();
    static std::string HardwareId();
    static void ScheduleLocalNotification(std::string text, int delaySeconds);
    static void ClearLocalNotifications();

    // The notifications scheduled since the last clear.
    static const std::vector<LocalNotification>& Scheduled();
    static int Registrations();
    static int Clears();
    // The answer to the next registrations: a token, or none for a failure with the given text.
    static void SetRegistrationAnswer(std::optional<std::string> token, std::string error = {});
};

}  // namespace engine::sdk
