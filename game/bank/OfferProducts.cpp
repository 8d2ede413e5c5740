/*
 * Finds bank products in the shared catalogue, by id or by their rank within a type.
 */
#include "game/bank/OfferProducts.h"

#include <algorithm>
#include <vector>

#include "game/data/GameData.h"
#include "game/data/HalvoProduct.h"

namespace offer_products {

// The pointer leads into the catalogue itself, so it is good only while that entry stays there.
const HalvoProduct* ActiveProduct(const std::string& id) {
    const auto found = GameData::productCatalog->find(id);
    return found != GameData::productCatalog->end() && found->second.IsActive ? &found->second : nullptr;
}

int32_t IndexAmongActive(const HalvoProduct& product) {
    std::vector<const HalvoProduct*> sameType;
    for (const auto& [id, candidate] : GameData::productCatalog.live())
        if (candidate.IsActive && candidate.Type == product.Type)
            sameType.push_back(&candidate);
    // A product without a price counts as 0 and so comes first among positive amounts. Amounts
    // 500, 100, 100 in catalogue order get the places 2, 0, 1.
    const auto amount = [](const HalvoProduct* p) { return p->Price ? p->Price->value : 0; };
    std::stable_sort(sameType.begin(), sameType.end(),
                     [&](const HalvoProduct* a, const HalvoProduct* b) { return amount(a) < amount(b); });
    for (size_t i = 0; i < sameType.size(); ++i)
        if (sameType[i]->ID == product.ID)
            return static_cast<int32_t>(i);
    return -1;
}

}  // namespace offer_products
