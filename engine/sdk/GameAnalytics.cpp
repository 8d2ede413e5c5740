/*
 * Turns each analytics call into a named entry with JSON parameters in the service record. Only
 * the user id and the initialised flag are also kept in the state, because they can be read back.
 * The other values, such as name and level, live in the record alone.
 */
#include "engine/sdk/GameAnalytics.h"

#include "engine/base/ClientState.h"
#include "engine/sdk/ServiceRecord.h"

namespace engine::sdk {
namespace {

constexpr const char* kService = "game-analytics";

struct State {
    std::string userId;
    bool initialized = false;
};

State& Client() {
    return Live<State>();
}

// The default is an empty object, so a call without parameters still records an object. Callers
// pass braced name and value pairs, which the JSON library reads as an object whose keys stay in
// the order written.
void Record(const char* call, nlohmann::ordered_json parameters = nlohmann::ordered_json::object()) {
    ServiceRecord::Current().Add(kService, call, std::move(parameters));
}

}  // namespace

void GameAnalytics::SetLogEnabled(bool enabled) {
    Record("SetLogEnabled", {{"enabled", enabled}});
}

// The flag is set whatever the key and secret are, even when both are empty. Calls made earlier
// are recorded all the same, as nothing here waits for it.
void GameAnalytics::Initialize(const std::string& key, const std::string& secret) {
    Client().initialized = true;
    // The secret stays with the library; the record only shows that one was given.
    Record("Initialize", {{"key", key}, {"secretGiven", !secret.empty()}});
}

bool GameAnalytics::Initialized() {
    return Client().initialized;
}

// Returns a reference into the shared state, so the text changes with the next SetUserId; copy it
// to keep the old id. It is empty until an id is set.
const std::string& GameAnalytics::UserId() {
    return Client().userId;
}

void GameAnalytics::SetUserId(const std::string& id) {
    Client().userId = id;
    Record("SetUserId", {{"userId", id}});
}

void GameAnalytics::SetTrackingAvailable(bool available) {
    Record("SetTrackingAvailable", {{"available", available}});
}

void GameAnalytics::SetCurrentLevel(int32_t level) {
    Record("SetCurrentLevel", {{"level", level}});
}

void GameAnalytics::SetUserName(const std::string& name) {
    Record("SetUserName", {{"name", name}});
}

void GameAnalytics::SetUserData(const nlohmann::ordered_json& data) {
    Record("SetUserData", {{"data", data}});
}

// The list is recorded as a JSON array under "values"; no merging with earlier values happens
// here, so each call shows just what it was given.
void GameAnalytics::MergeUserData(const std::string& key, const std::vector<std::string>& values) {
    Record("MergeUserData", {{"key", key}, {"values", values}});
}

void GameAnalytics::CustomEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    Record("CustomEvent", {{"name", name}, {"parameters", parameters}});
}

// Amount and price are recorded as given, with no range check or conversion.
void GameAnalytics::InAppPurchase(const std::string& id, const std::string& type, int32_t amount, int32_t price,
                                  const std::string& currency) {
    Record("InAppPurchase",
           {{"id", id}, {"type", type}, {"amount", amount}, {"price", price}, {"currency", currency}});
}

void GameAnalytics::LevelUp(int32_t level, const nlohmann::ordered_json& resources) {
    Record("LevelUp", {{"level", level}, {"resources", resources}});
}

void GameAnalytics::CurrencyAccrual(int32_t amount, const std::string& currency, const std::string& accrualType) {
    Record("CurrencyAccrual", {{"amount", amount}, {"currency", currency}, {"accrualType", accrualType}});
}

void GameAnalytics::StartProgressionEvent(const std::string& name) {
    Record("StartProgressionEvent", {{"name", name}});
}

void GameAnalytics::EndProgressionEvent(const std::string& name, bool successful) {
    Record("EndProgressionEvent", {{"name", name}, {"successful", successful}});
}

// The record holds the number behind the state, so Finish appears as -2 and Skipped as 0.
void GameAnalytics::Tutorial(TutorialState state) {
    Record("Tutorial", {{"state", static_cast<int32_t>(state)}});
}

void GameAnalytics::SocialNetworkConnect(const std::string& network) {
    Record("SocialNetworkConnect", {{"network", network}});
}

void GameAnalytics::SocialNetworkPost(const std::string& network, const std::string& reason) {
    Record("SocialNetworkPost", {{"network", network}, {"reason", reason}});
}

}  // namespace engine::sdk
