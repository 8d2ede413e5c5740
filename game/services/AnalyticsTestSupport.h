#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/sdk/MobileAnalytics.h"
#include "engine/sdk/ServiceRecord.h"
#include "game/services/AnalyticsObjects.h"
#include "game/services/AppMetricaWrapper.h"

// What tests of the analytics' callers read: the stand-ins' records of what reached the services.
namespace analytics_testing {

// A live game-analytics wrapper whose records AnalyticsRecords reads; the record starts empty.
inline void ListenToAnalytics() {
    engine::GameObject::Create("[devtodev]")->AddComponent<DevToDevWrapper>();
    engine::sdk::ServiceRecord::Current().Clear();
}

// A live mobile-analytics wrapper whose reports MobileReports reads.
inline HVAppMetrica::AppMetricaWrapper* ListenToMobileAnalytics() {
    engine::GameObject* object = engine::GameObject::Create("AppMetricaWrapper");
    object->SetActive(false);
    auto* wrapper = object->AddComponent<HVAppMetrica::AppMetricaWrapper>();
    wrapper->apiKey = "key";
    object->SetActive(true);
    return wrapper;
}

// The game analytics, in order: events as "category|action|label|value", purchases as
// "buy id|type|amount|price|currency".
inline std::vector<std::string> AnalyticsRecords() {
    std::vector<std::string> texts;
    for (const auto& call : engine::sdk::ServiceRecord::Current().Calls("game-analytics", "CustomEvent")) {
        if (call.parameters["name"] != "LogEvent")
            continue;
        const auto& p = call.parameters["parameters"];
        texts.push_back(p["eventCategory"].get<std::string>() + "|" + p["eventAction"].get<std::string>() +
                        "|" + p["eventLabel"].get<std::string>() + "|" +
                        std::to_string(p["eventValue"].get<int64_t>()));
    }
    for (const auto& call : engine::sdk::ServiceRecord::Current().Calls("game-analytics", "InAppPurchase")) {
        const auto& p = call.parameters;
        texts.push_back("buy " + p["id"].get<std::string>() + "|" + p["type"].get<std::string>() + "|" +
                        std::to_string(p["amount"].get<int32_t>()) + "|" +
                        std::to_string(p["price"].get<int32_t>()) + "|" + p["currency"].get<std::string>());
    }
    return texts;
}

// The wall posts the game analytics heard of, as "network|reason".
inline std::vector<std::string> SocialPosts() {
    std::vector<std::string> texts;
    for (const auto& call :
         engine::sdk::ServiceRecord::Current().Calls("game-analytics", "SocialNetworkPost"))
        texts.push_back(call.parameters["network"].get<std::string>() + "|" +
                        call.parameters["reason"].get<std::string>());
    return texts;
}

// The mobile-analytics reports, in order, as "kind nested-levels".
inline std::vector<std::string> MobileReports() {
    std::vector<std::string> texts;
    for (const auto& call :
         engine::sdk::ServiceRecord::Current().Calls(engine::sdk::MobileAnalytics::SERVICE, "reportEvent"))
        texts.push_back(call.parameters["name"].get<std::string>() + " " +
                        call.parameters["parameters"].dump());
    return texts;
}

}  // namespace analytics_testing
