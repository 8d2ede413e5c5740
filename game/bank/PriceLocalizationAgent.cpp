/*
 * Chooses a pack's price text; the catalogue must know the product before the store is asked.
 */
#include "game/bank/PriceLocalizationAgent.h"

#include <optional>

#include "game/core/text/Decimal.h"
#include "game/core/text/DecimalExtensions.h"
#include "game/data/GameData.h"
#include "game/data/HalvoProduct.h"
#include "game/services/StorePurchases.h"

std::string PriceLocalizationAgent::GetLocalizedString(const std::string& itemId) {
    const auto& catalog = GameData::productCatalog.live();
    const auto product = catalog.find(itemId);
    if (product == catalog.end())
        return {};
    // A product the store does not list, or lists with an empty price text, falls through to the
    // cost from the catalogue.
    if (const std::optional<StoreProduct> offered = StorePurchases::Product(itemId))
        if (!offered->localizedPrice.empty())
            return offered->localizedPrice;
    return DecimalExtensions::FormatCurrency(core::Decimal(product->second.CostForPlayer),
                                             product->second.Currency);
}
