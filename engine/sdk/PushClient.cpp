/*
 * Keeps one push state per client and answers from it without any network. Setters and requests
 * write into that state, the getters hand out references into it, and a registration raises one of
 * two events before the call returns. A listener therefore has to be attached before
 * RegisterForPushNotifications is called, or it misses the answer.
 */
#include "engine/sdk/PushClient.h"

#include <utility>

#include "engine/app/SystemInfo.h"
#include "engine/base/ClientState.h"

namespace engine::sdk {
namespace {

struct State {
    std::string applicationCode;
    std::string senderId;
    Event<std::string> registered;
    Event<std::string> failed;
    // Having a value is what makes a registration succeed, so even an empty text in here would
    // count as a token.
    std::optional<std::string> token = "headless-push-token";
    std::string error;
    std::vector<PushClient::LocalNotification> scheduled;
    int registrations = 0;
    int clears = 0;
};

// Each client's device registers on its own.
State& Client() {
    return Live<State>();
}

}  // namespace

void PushClient::SetApplicationCode(std::string applicationCode, std::string senderId) {
    Client().applicationCode = std::move(applicationCode);
    Client().senderId = std::move(senderId);
}

const std::string& PushClient::ApplicationCode() {
    return Client().applicationCode;
}

const std::string& PushClient::SenderId() {
    return Client().senderId;
}

Event<std::string>& PushClient::OnRegistered() {
    return Client().registered;
}

Event<std::string>& PushClient::OnFailedToRegister() {
    return Client().failed;
}

// The attempt is counted before the event is raised, so a handler that reads Registrations()
// already sees this one.
void PushClient::RegisterForPushNotifications() {
    State& state = Client();
    ++state.registrations;
    if (state.token)
        state.registered.Invoke(*state.token);
    else
        state.failed.Invoke(state.error);
}

std::string PushClient::HardwareId() {
    return SystemInfo::deviceUniqueIdentifier();
}

void PushClient::ScheduleLocalNotification(std::string text, int delaySeconds) {
    // The delay is only stored; no timer starts and the entry stays until the next clear.
    Client().scheduled.push_back({std::move(text), delaySeconds});
}

void PushClient::ClearLocalNotifications() {
    // Counts the request itself, so clearing an empty list still adds one.
    ++Client().clears;
    Client().scheduled.clear();
}

const std::vector<PushClient::LocalNotification>& PushClient::Scheduled() {
    return Client().scheduled;
}

int PushClient::Registrations() {
    return Client().registrations;
}

int PushClient::Clears() {
    return Client().clears;
}

void PushClient::SetRegistrationAnswer(std::optional<std::string> token, std::string error) {
    Client().token = std::move(token);
    Client().error = std::move(error);
}

}  // namespace engine::sdk
