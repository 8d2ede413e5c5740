/*
 * Attaches discount offers from the options to catalogued decorations and derives the sale state
 * from them. Offers only reach entries already in decorationInfos, so that catalogue must be
 * filled first. Both sale queries cache nothing and walk it anew, so their answers follow the
 * installed vehicle.
 */
#include "game/data/GameDataAppearance.h"

#include <algorithm>

#include "engine/base/ClientState.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/JsonView.h"
#include "game/data/ProfileInfo.h"
#include "game/data/UserVehicle.h"
#include "game/data/VehicleUpgrades.h"

namespace {

struct DecorationSale {
    bool going = false;
    int32_t maxDiscount = 0;
};

// Ownership refers to the installed vehicle, whatever target a decoration has.
DecorationSale SaleOfDecorations() {
    const UserVehicle* vehicle = ProfileInfo::InstalledUserVehicle();
    const VehicleUpgrades* upgrades = vehicle ? &vehicle->Upgrades() : nullptr;
    DecorationSale sale;
    for (const auto& [id, decoration] : GameDataAppearance::decorationInfos) {
        // Without an installed vehicle or an ownedDecorations set nothing counts as owned, so
        // every active discount makes a sale.
        const bool owned = upgrades && upgrades->ownedDecorations && upgrades->ownedDecorations->contains(id);
        if (decoration.HasActiveDiscount() && !owned) {
            sale.going = true;
            // Active discounts of 10 and 30 on unowned decorations give 30; an owned one at 50 is
            // ignored.
            sale.maxDiscount = std::max(sale.maxDiscount, decoration.DiscountVal());
        }
    }
    return sale;
}

}  // namespace

void GameDataAppearance::LoadDecorationOffersInfos(const JsonPrefs& options) {
    const core::JsonNode* list = options.ValueObjectList("DiscountOfferItems/DecorationOffers", nullptr);
    if (list == nullptr)
        return;
    for (const core::JsonNode& element : *list) {
        JsonPrefs offer = JsonView(element);
        // An id outside the catalogue is skipped, never inserted.
        auto found = decorationInfos->find(offer.ValueInt("id", -1));
        if (found != decorationInfos->end())
            found->second.SetDiscount(Halvo::DiscountInfo(offer));
    }
}

bool GameDataAppearance::IsDecorationSaleGoing() {
    return SaleOfDecorations().going;
}

int32_t GameDataAppearance::MaxDecorationDiscount() {
    return SaleOfDecorations().maxDiscount;
}

void GameDataAppearance::ResetAppearanceForTests() {
    // Assigning a fresh State resets every field in it, including ones added later.
    engine::Live<GameDataAppearance::State>() = State{};
}
