/*
 * Reads a price from JSON, falling back to a default for each part separately.
 */
#include "game/data/SimplePrice.h"

#include <memory>

#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"

SimplePrice SimplePrice::FromDictionary(const core::JsonNode* dictionary) {
    if (dictionary == nullptr)
        return {};
    // The empty owner makes this pointer non-owning: prefs never frees dictionary, which must
    // outlive it.
    JsonPrefs prefs(
        std::shared_ptr<const core::JsonNode>(std::shared_ptr<const core::JsonNode>(), dictionary));
    return {prefs.ValueInt("value", 0), CollectionExtensions::ExtractOrDefault(
                                            *dictionary, "currency", ProfileInfo::PriceCurrency::Silver)};
}
