#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/sdk/MobileAnalytics.h"
#include "engine/sdk/ServiceRecord.h"
#include "game/core/json/Json.h"
#include "game/data/ProfileInfo.h"
#include "game/services/AnalyticsObjects.h"
#include "game/services/AppMetricaWrapper.h"

// What the tests of the analytics' callers build on: live wrappers and the stand-ins' records of what reached
// the services.
namespace analytics::testing {

// The player at `level`, set through the experience that every change of the profile reads it from.
inline void SetPlayerLevel(int32_t level) {
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
        "{\"Experience\": " + std::to_string(ProfileInfo::ExperienceForLevel(level)) + "}"));
}

// A live game-analytics wrapper; the record starts empty.
inline void ListenToAnalytics() {
    engine::GameObject::Create("[devtodev]")->AddComponent<DevToDevWrapper>();
    engine::sdk::ServiceRecord::Current().Clear();
}

// A live mobile-analytics wrapper.
inline HVAppMetrica::AppMetricaWrapper* ListenToMobileAnalytics() {
    engine::GameObject* object = engine::GameObject::Create("AppMetricaWrapper");
    object->SetActive(false);
    auto* wrapper = object->AddComponent<HVAppMetrica::AppMetricaWrapper>();
    wrapper->apiKey = "key";
    object->SetActive(true);
    return wrapper;
}

enum class RecordKind { Event, Buy, Select, Timing, Earned, Mobile };

struct RecordLine {
    RecordKind kind;
    std::string text;
};

// One call as the tests read it: events as "category|action|label|value", purchases as
// "buy id|type|amount|price|currency", choices as "select {screen: choice}", timings as
// "timing category|interval", earned currencies as "earned amount currency", mobile reports as
// "mobile kind {parameters}"; none for the other calls.
inline std::optional<RecordLine> RecordText(const engine::sdk::ServiceCall& call) {
    const auto& p = call.parameters;
    if (call.service == engine::sdk::MobileAnalytics::SERVICE && call.call == "reportEvent")
        return RecordLine{RecordKind::Mobile,
                          "mobile " + p["name"].get<std::string>() + " " + p["parameters"].dump()};
    if (call.service != "game-analytics")
        return std::nullopt;
    if (call.call == "InAppPurchase")
        return RecordLine{RecordKind::Buy, "buy " + p["id"].get<std::string>() + "|" +
                                               p["type"].get<std::string>() + "|" +
                                               std::to_string(p["amount"].get<int32_t>()) + "|" +
                                               std::to_string(p["price"].get<int32_t>()) + "|" +
                                               p["currency"].get<std::string>()};
    if (call.call == "CurrencyAccrual")
        return RecordLine{RecordKind::Earned, "earned " + std::to_string(p["amount"].get<int32_t>()) + " " +
                                                  p["currency"].get<std::string>()};
    if (call.call != "CustomEvent")
        return std::nullopt;
    if (p["name"] == "LogEvent") {
        const auto& e = p["parameters"];
        return RecordLine{RecordKind::Event, e["eventCategory"].get<std::string>() + "|" +
                                                 e["eventAction"].get<std::string>() + "|" +
                                                 e["eventLabel"].get<std::string>() + "|" +
                                                 std::to_string(e["eventValue"].get<int64_t>())};
    }
    if (p["name"] == "LogSelection")
        return RecordLine{RecordKind::Select, "select " + p["parameters"].dump()};
    if (p["name"] == "LogTiming") {
        const auto& t = p["parameters"];
        return RecordLine{RecordKind::Timing, "timing " + t["timingCategory"].get<std::string>() + "|" +
                                                  std::to_string(t["timingInterval"].get<int64_t>())};
    }
    return std::nullopt;
}

// The texts of the calls of one kind, in order.
inline std::vector<std::string> RecordTexts(RecordKind kind) {
    std::vector<std::string> texts;
    for (const engine::sdk::ServiceCall& call : engine::sdk::ServiceRecord::Current().Calls())
        if (std::optional<RecordLine> line = RecordText(call); line && line->kind == kind)
            texts.push_back(std::move(line->text));
    return texts;
}

// Live game-analytics and mobile-analytics wrappers, made after the test's engine; the record starts empty.
class AnalyticsListener {
public:
    AnalyticsListener() {
        using HVAppMetrica::AppMetricaWrapper;
        firstEnterPending_ = AppMetricaWrapper::firstEnterPending.Get();
        AppMetricaWrapper::firstEnterPending = [] { return false; };
        ListenToAnalytics();
        ListenToMobileAnalytics();
        engine::sdk::ServiceRecord::Current().Clear();
    }
    ~AnalyticsListener() { HVAppMetrica::AppMetricaWrapper::firstEnterPending = firstEnterPending_; }
    AnalyticsListener(const AnalyticsListener&) = delete;
    AnalyticsListener& operator=(const AnalyticsListener&) = delete;

    static void Clear() { engine::sdk::ServiceRecord::Current().Clear(); }

    // Every call that reached the services, in order, as RecordText gives it.
    static std::vector<std::string> Records() {
        std::vector<std::string> texts;
        for (const engine::sdk::ServiceCall& call : engine::sdk::ServiceRecord::Current().Calls())
            if (std::optional<RecordLine> line = RecordText(call))
                texts.push_back(std::move(line->text));
        return texts;
    }

private:
    std::function<bool()> firstEnterPending_;
};

// The game analytics' events, in order, then its purchases, in order.
inline std::vector<std::string> AnalyticsRecords() {
    std::vector<std::string> texts = RecordTexts(RecordKind::Event);
    for (std::string& text : RecordTexts(RecordKind::Buy))
        texts.push_back(std::move(text));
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
    for (const std::string& text : RecordTexts(RecordKind::Mobile))
        texts.push_back(text.substr(7));
    return texts;
}

}  // namespace analytics::testing

namespace analytics_testing = analytics::testing;
