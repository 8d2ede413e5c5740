/*
 * Checks a raw award record and wraps it in an object that owns its data.
 */
#include "game/data/KitAwardData.h"

#include <memory>
#include <utility>

#include "game/core/json/Json.h"

namespace BankKits {

// ID and Price are declared before kitPrefs, so both are read before prefs is moved away.
KitAwardData::KitAwardData(JsonPrefs prefs)
    : ID(prefs.ValueString("itemId")),
      Price(prefs.ValuePrice<ProfileInfo::Price>("price")),
      kitPrefs(std::move(prefs)) {}

std::optional<KitAwardData> KitAwardData::Create(const core::JsonNode& award) {
    if (!award.is_object() || !award.contains("itemId") || !award["itemId"].is_string() ||
        !award.contains("price") || !award["price"].is_object())
        return std::nullopt;
    // Copies the node, so the result may outlive the argument.
    return KitAwardData(JsonPrefs(std::make_shared<const core::JsonNode>(award)));
}

}  // namespace BankKits
