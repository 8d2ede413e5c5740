/*
 * Keeps the callbacks given to Init and the configured answer in one shared state, and writes each
 * call from the game to the service record. Start pairs the two: it posts a task that hands the
 * answer to the callbacks, so Init has to come first for anyone to hear it.
 */
#include "engine/sdk/AttributionClient.h"

#include <utility>

#include "engine/base/ClientState.h"
#include "engine/loop/Engine.h"
#include "engine/sdk/ServiceRecord.h"

namespace engine::sdk {
namespace {

constexpr const char* service = "install-attribution";

struct State {
    AttributionClient::Receiver receiver;
    std::optional<std::string> conversionData =
        std::string(R"({"af_status":"Organic","af_message":"organic install","is_first_launch":true})");
    std::string error;
};

State& Client() {
    return Live<State>();
}

}  // namespace

void AttributionClient::Init(const std::string& devKey, const std::string& appId, Receiver receiver) {
    // The key identifies the build to the service; the record keeps only its shape.
    ServiceRecord::Current().Add(service, "Init", {{"devKeyLength", devKey.size()}, {"appId", appId}});
    Client().receiver = std::move(receiver);
}

// The task carries copies of the callbacks, data and error as they are now, so a later Init or
// SetConversionAnswer affects only later starts. With data present, even an empty text, the
// success callback is chosen; an unset callback is skipped.
void AttributionClient::Start() {
    ServiceRecord::Current().Add(service, "Start");
    State& state = Client();
    Engine::Current().Post([receiver = state.receiver, data = state.conversionData, error = state.error] {
        if (data && receiver.conversionDataSuccess)
            receiver.conversionDataSuccess(*data);
        else if (!data && receiver.conversionDataFail)
            receiver.conversionDataFail(error);
    });
}

void AttributionClient::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    // Starting from an object makes an event without values record {} and not null.
    nlohmann::ordered_json written = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values)
        written[key] = value;
    ServiceRecord::Current().Add(service, "SendEvent", {{"name", name}, {"values", std::move(written)}});
}

void AttributionClient::Log(const std::string& tag, const std::string& text) {
    ServiceRecord::Current().Add(service, "Log", {{"tag", tag}, {"text", text}});
}

void AttributionClient::SetConversionAnswer(std::optional<std::string> conversionData, std::string error) {
    State& state = Client();
    state.conversionData = std::move(conversionData);
    state.error = std::move(error);
}

}  // namespace engine::sdk
