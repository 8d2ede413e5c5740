#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::sdk {

// The game-analytics service's client library, headless: one user record per player (id, name, data,
// level) and the events it is given, each call recorded in ServiceRecord under "game-analytics"; nothing
// is sent. Main thread only.
class GameAnalytics {
public:
    GameAnalytics() = delete;

    enum class TutorialState : int32_t { Skipped = 0, Start = -1, Finish = -2 };

    static void SetLogEnabled(bool enabled);
    static void Initialize(const std::string& key, const std::string& secret);
    static bool Initialized();

    static const std::string& UserId();
    static void SetUserId(const std::string& id);
    static void SetTrackingAvailable(bool available);
    static void SetCurrentLevel(int32_t level);
    static void SetUserName(const std::string& name);
    static void SetUserData(const nlohmann::ordered_json& data);
    static void MergeUserData(const std::string& key, const std::vector<std::string>& values);

    // `parameters` is an object of texts and integers.
    static void CustomEvent(const std::string& name,
                            const nlohmann::ordered_json& parameters = nlohmann::ordered_json::object());
    static void InAppPurchase(const std::string& id, const std::string& type, int32_t amount, int32_t price,
                              const std::string& currency);
    // `resources` maps a currency name to an amount.
    static void LevelUp(int32_t level, const nlohmann::ordered_json& resources);
    static void CurrencyAccrual(int32_t amount, const std::string& currency, const std::string& accrualType);
    static void StartProgressionEvent(const std::string& name);
    static void EndProgressionEvent(const std::string& name, bool successful);
    static void Tutorial(TutorialState state);
    // `network` is the predefined name ("vk", "facebook") or a custom network's name.
    static void SocialNetworkConnect(const std::string& network);
    static void SocialNetworkPost(const std::string& network, const std::string& reason);
};

}  // namespace engine::sdk
