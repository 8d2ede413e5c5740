/*
 * Builds an offer from its options record, keeping the given id even when there is no record.
 */
#include "game/data/GameOffer.h"

#include "game/core/json/Json.h"
#include "game/data/JsonView.h"

namespace Halvo::Offers {

GameOffer GameOffer::fromDictionary(const std::string& gameId, const core::JsonNode* dictionary) {
    GameOffer offer;
    offer.id = gameId;
    if (dictionary == nullptr)
        return offer;
    // The reader does not own the node, so the dictionary must stay alive until the last field is
    // read.
    JsonPrefs prefs = JsonView(*dictionary);
    offer.enabled = prefs.ValueBool("enabled");
    offer.name = prefs.ValueString("displayName");
    offer.bundleId = prefs.ValueString("bundleId");
    offer.url = prefs.ValueString("url");
    offer.award = ProfileInfo::Price::FromDictionary(prefs.ValueObjectDict("price", nullptr));
    return offer;
}

}  // namespace Halvo::Offers
