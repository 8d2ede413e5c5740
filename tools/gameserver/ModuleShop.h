#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace gameserver {

// What the module shop decides for one request: either a refusal code and nothing to store, or the profile
// members to write over the stored profile (and to send back as the answer's profile changes).
struct ShopOutcome {
    int refusal = 0;
    std::string reason;
    nlohmann::ordered_json changes;
};

// The rules the server holds over module upgrades. Prices, maximum levels, invention times and hastening
// prices come from the options document; times are on the client's clock (seconds from 1971-01-01 UTC). A
// delivery whose time has passed is settled (its level raised) before a request is judged.
namespace module_shop {

constexpr int invalidParameters = 1000;
constexpr int notEnoughMoney = 3000;

// Starts the delivery of the next level of the module for silver.
ShopOutcome Buy(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                const std::string& tankId, const std::string& module, std::int64_t now);
// Finishes the running delivery of the vehicle at once for gold.
ShopOutcome Hasten(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                   const std::string& tankId, std::int64_t now);
// Finishes the installed vehicle's delivery for a watched video, while the profile's advertising settings
// ("Ads/deliveryScreen") offer it for the time left.
ShopOutcome DeliverForVideo(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                            std::int64_t now);

// The profile's vehicles with every delivery whose time has passed settled, as profile changes ("Tanks");
// none when no delivery is due. The client raises the level itself only while its hangar waits for the
// delivery; this brings the raised level to a client that was elsewhere, in battle among others.
std::optional<nlohmann::ordered_json> SettleDue(const nlohmann::ordered_json& profile, std::int64_t now);

}  // namespace module_shop
}  // namespace gameserver
