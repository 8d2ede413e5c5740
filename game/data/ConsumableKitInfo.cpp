/*
 * Builds a shop kit from its JSON record and prices it. The multiplier is applied to a copy at
 * each call, so the stored price stays as read.
 */
#include "game/data/ConsumableKitInfo.h"

#include "engine/base/Debug.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"

ConsumableKitInfo::ConsumableKitInfo(const JsonPrefs& prefs) : EntityData(prefs) {
    icon = prefs.ValueString("icon");
    localizationKey = prefs.ValueString("localizationKey");
    if (const core::JsonNode* list = prefs.ValueObjectList("items", nullptr)) {
        items.emplace();
        for (const core::JsonNode& element : *list)
            items->emplace_back(element);
    }
    // The scan stops at the first missing key, so a record logs this error at most once. "items"
    // is not among the keys, as a kit may lack it.
    for (const char* key : {"id", "position", "price", "icon", "localizationKey"}) {
        if (!prefs.Contains(key)) {
            engine::Debug::LogError("ConsumableKitInfo parsing errors!!!");
            break;
        }
    }
}

std::optional<ProfileInfo::Price> ConsumableKitInfo::Price() const {
    std::optional<ProfileInfo::Price> stored = EntityData::Price();
    if (stored && GameData::isPriceMultiplierEnabled)
        return ProfileInfo::Price(stored->value * ProfileInfo::CurrentPriceMultiplier(), stored->currency);
    return stored;
}
