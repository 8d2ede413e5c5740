#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/sdk/MobileAnalytics.h"
#include "engine/sdk/ServiceRecord.h"
#include "game/core/json/Json.h"
#include "game/data/ProfileInfo.h"
#include "game/services/AnalyticsObjects.h"
#include "game/services/AppMetricaWrapper.h"

// What the tests of the analytics' callers build on.
namespace analytics::testing {

// The player at `level`, set through the experience that every change of the profile reads it from.
inline void SetPlayerLevel(int32_t level) {
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
        "{\"Experience\": " + std::to_string(ProfileInfo::ExperienceForLevel(level)) + "}"));
}

// Live game-analytics and mobile-analytics wrappers, made after the test's engine; the record starts empty.
class AnalyticsListener {
public:
    AnalyticsListener() {
        using HVAppMetrica::AppMetricaWrapper;
        firstEnterPending_ = AppMetricaWrapper::firstEnterPending.Get();
        AppMetricaWrapper::firstEnterPending = [] { return false; };
        engine::GameObject::Create("[devtodev]")->AddComponent<DevToDevWrapper>();
        engine::GameObject* mobile = engine::GameObject::Create("AppMetricaWrapper");
        mobile->SetActive(false);
        mobile->AddComponent<AppMetricaWrapper>()->apiKey = "key";
        mobile->SetActive(true);
        engine::sdk::ServiceRecord::Current().Clear();
    }
    ~AnalyticsListener() { HVAppMetrica::AppMetricaWrapper::firstEnterPending = firstEnterPending_; }
    AnalyticsListener(const AnalyticsListener&) = delete;
    AnalyticsListener& operator=(const AnalyticsListener&) = delete;

    static void Clear() { engine::sdk::ServiceRecord::Current().Clear(); }

    // What reached the services, in order: events as "category|action|label|value", purchases as
    // "buy id|type|amount|price|currency", choices as "select {screen: choice}", timings as
    // "timing category|interval", earned currencies as "earned amount currency", mobile reports as
    // "mobile kind {parameters}".
    static std::vector<std::string> Records() {
        std::vector<std::string> texts;
        for (const engine::sdk::ServiceCall& call : engine::sdk::ServiceRecord::Current().Calls()) {
            const auto& p = call.parameters;
            if (call.service == engine::sdk::MobileAnalytics::SERVICE && call.call == "reportEvent") {
                texts.push_back("mobile " + p["name"].get<std::string>() + " " + p["parameters"].dump());
                continue;
            }
            if (call.service != "game-analytics")
                continue;
            if (call.call == "InAppPurchase") {
                texts.push_back("buy " + p["id"].get<std::string>() + "|" + p["type"].get<std::string>() +
                                "|" + std::to_string(p["amount"].get<int32_t>()) + "|" +
                                std::to_string(p["price"].get<int32_t>()) + "|" +
                                p["currency"].get<std::string>());
            } else if (call.call == "CurrencyAccrual") {
                texts.push_back("earned " + std::to_string(p["amount"].get<int32_t>()) + " " +
                                p["currency"].get<std::string>());
            } else if (call.call == "CustomEvent" && p["name"] == "LogEvent") {
                const auto& e = p["parameters"];
                texts.push_back(e["eventCategory"].get<std::string>() + "|" +
                                e["eventAction"].get<std::string>() + "|" +
                                e["eventLabel"].get<std::string>() + "|" +
                                std::to_string(e["eventValue"].get<int64_t>()));
            } else if (call.call == "CustomEvent" && p["name"] == "LogSelection") {
                texts.push_back("select " + p["parameters"].dump());
            } else if (call.call == "CustomEvent" && p["name"] == "LogTiming") {
                const auto& t = p["parameters"];
                texts.push_back("timing " + t["timingCategory"].get<std::string>() + "|" +
                                std::to_string(t["timingInterval"].get<int64_t>()));
            }
        }
        return texts;
    }

private:
    std::function<bool()> firstEnterPending_;
};

}  // namespace analytics::testing
