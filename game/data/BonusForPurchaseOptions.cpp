/*
 * Reads the purchase bonuses out of the server options and finds the cheapest listed product that
 * the live catalogue knows. The object is reused between loads, so ParseOptions treats its fields
 * in two ways: single values survive when their key is missing, while lists are emptied first and
 * filled anew. The catalogue must be loaded before the options, or no cheapest product is found.
 */
#include "game/data/BonusForPurchaseOptions.h"

#include <limits>

#include "engine/base/Debug.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/HalvoProduct.h"

namespace {

using core::JsonNode;

// An element as text: a text as it is, anything else as its JSON form.
std::string ElementText(const JsonNode& element) {
    // Lets IntList accept numbers and texts alike: 12 and "12" both end up as the text 12 and
    // parse to the same id.
    return element.is_string() ? element.get<std::string>() : core::WriteJson(element);
}

// The elements that read as ints; a list the key does not hold reads as empty.
std::vector<int32_t> IntList(const JsonNode& dictionary, std::string_view key) {
    core::JsonListRef list;
    std::vector<int32_t> ids;
    if (!CollectionExtensions::Extract(dictionary, key, list, true) || !list.node)
        return ids;
    // An element that does not parse as an int is left out, and the others are kept.
    for (const JsonNode& element : *list.node)
        if (std::optional<int32_t> id = core::ParseInt32(ElementText(element)))
            ids.push_back(*id);
    return ids;
}

const JsonNode* Dictionary(const JsonNode& parent, std::string_view key) {
    core::JsonDictRef dictionary;
    if (!CollectionExtensions::Extract(parent, key, dictionary, true))
        return nullptr;
    return dictionary.node;
}

}  // namespace

void BonusForPurchaseOptions::ParseOptions(const JsonNode& options) {
    const JsonNode* bonus = Dictionary(options, "BonusItems");
    // Without the section nothing is touched, the lists included.
    if (!bonus)
        return;
    CollectionExtensions::Extract(*bonus, "fuel", fuelBonusValue, true);
    itemsToPurchase.clear();
    core::JsonListRef items;
    if (CollectionExtensions::Extract(*bonus, "items", items, true) && items.node)
        for (const JsonNode& element : *items.node)
            itemsToPurchase.push_back(ElementText(element));
    // Reset before the search, so that a product from an earlier load does not outlive its
    // listing.
    minPurchaseCostItem.reset();
    double lowest = std::numeric_limits<double>::max();
    const auto& catalog = GameData::productCatalog.live();
    for (const std::string& id : itemsToPurchase) {
        const auto product = catalog.find(id);
        if (product == catalog.end()) {
            // The unknown id is logged and takes no part in the price search, but it stays in
            // itemsToPurchase.
            engine::Debug::LogError(core::Format("Item {0} doesn't exist in donate catalog, please, check "
                                                 "\"Bonus Items\" section in Server Options",
                                                 id));
            continue;
        }
        // The strict comparison keeps the first of equally cheap products: costs of 5, 2 and 2
        // select the second item.
        if (product->second.CostForPlayer < lowest) {
            lowest = product->second.CostForPlayer;
            minPurchaseCostItem = id;
        }
    }
    // Cleared outside the blocks below, so a missing "tank" or "crew" leaves its decorations empty
    // while the ids keep their earlier values.
    tankDecorationsIDs.clear();
    crewDecorationsIDs.clear();
    if (const JsonNode* tank = Dictionary(*bonus, "tank")) {
        CollectionExtensions::Extract(*tank, "tankId", tankBonusID, true);
        CollectionExtensions::Extract(*tank, "camouflageId", camouflageBonusID, true);
        CollectionExtensions::Extract(*tank, "decalId", decalBonusID, true);
        tankDecorationsIDs = IntList(*tank, "decorations");
    }
    if (const JsonNode* crew = Dictionary(*bonus, "crew")) {
        CollectionExtensions::Extract(*crew, "crewId", crewBonusID, true);
        crewDecorationsIDs = IntList(*crew, "decorations");
    }
}
