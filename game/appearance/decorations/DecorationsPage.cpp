/*
 * Fills and runs a hangar page with three shop buttons, a discount badge for each and some objects
 * reserved for VIP players. Show sorts the decoration catalogue into three lists by workshop type,
 * then works out each badge from its list and the decorations the installed vehicle owns. The
 * lists and badges are refreshed only there, so a purchase shows on the badges at the next Show.
 * Awake connects the buttons to handlers that open the shop pages, and OnDestroy disconnects them.
 */
#include "game/appearance/decorations/DecorationsPage.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/appearance/decorations/DecorationShops.h"
#include "game/data/GameData.h"
#include "game/data/GameDataAppearance.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/GUIPager.h"
#include "game/ui/SaleSticker.h"

ENGINE_REGISTER_COMPONENT(DecorationsPage, "DecorationsPage");

namespace {

// Shows the badge with the best discount among the decorations on sale that the vehicle does not own.
void ShowBestDiscount(SaleSticker* sticker, const std::vector<const DecorationsData*>& decorations,
                      const std::map<int32_t, PurchasedDecoration>* owned) {
    if (!sticker)
        return;
    // Here -1 means that nothing is on offer, so a discount of 0 would still show the badge. With
    // unowned decorations at 10 and 30 and an owned one at 50, the badge gets 30.
    int32_t best = -1;
    for (const DecorationsData* decoration : decorations)
        if (decoration->HasActiveDiscount() && !(owned && owned->contains(decoration->Id())))
            best = std::max(best, decoration->DiscountVal());
    sticker->SetActive(best >= 0);
    if (best >= 0)
        sticker->SetTextWithFormatString(best);
}

}  // namespace

void DecorationsPage::Show() {
    HangarPage::Show();
    // Each Show fills the lists from scratch; without clearing, every reopening would add the same
    // decorations again.
    bodykits.clear();
    hullNumbers.clear();
    flags.clear();
    for (const auto& [id, decoration] : GameData::decorationInfos.live()) {
        switch (decoration.WorkShopType()) {
            case DecorationsData::DecorationsType::Camouflage:
                // The lists keep the addresses of catalogue records, not copies, so they hold only
                // as long as the catalogue keeps those entries.
                bodykits.push_back(&decoration);
                break;
            case DecorationsData::DecorationsType::Decal:
                hullNumbers.push_back(&decoration);
                break;
            case DecorationsData::DecorationsType::Flag:
                flags.push_back(&decoration);
                break;
            default:
                break;
        }
    }
    const std::map<int32_t, PurchasedDecoration>* owned =
        decoration_shop_detail::OwnedByVehicle(ProfileInfo::InstalledVehicle());
    ShowBestDiscount(bodykitSticker.get(), bodykits, owned);
    ShowBestDiscount(hullNumberSticker.get(), hullNumbers, owned);
    ShowBestDiscount(flagSticker.get(), flags, owned);
    for (const engine::Ref<engine::GameObject>& object : vipObjects)
        if (object)
            object->SetActive(ProfileInfo::IsPlayerVIP());
}

void DecorationsPage::OnBodykitShopClick(engine::GameObject*) {
    GUIPager::SetActivePage("BodykitShop", true, -1);
}

void DecorationsPage::OnHullNumberShopClick(engine::GameObject*) {
    GUIPager::SetActivePage("HullNumberShop", true, -1);
}

void DecorationsPage::OnFlagShopClick(engine::GameObject*) {
    GUIPager::SetActivePage("FlagShop", true, -1);
}

void DecorationsPage::Subscribe(bool subscribe) {
    const std::pair<engine::Ref<engine::ui::Button>*, void (DecorationsPage::*)(engine::GameObject*)>
        buttons[] = {{&btnBodykitShop, &DecorationsPage::OnBodykitShopClick},
                     {&btnHullNumberShop, &DecorationsPage::OnHullNumberShopClick},
                     {&btnFlagShop, &DecorationsPage::OnFlagShopClick}};
    // One table serves both directions: a handler is removed by a delegate built from the same
    // object and method that added it. A new button needs just one more row. Buttons that are not
    // set are skipped.
    for (const auto& [button, handler] : buttons) {
        engine::ui::Button* b = button->get();
        if (!b)
            continue;
        if (subscribe)
            b->clicked() += engine::MakeDelegate(this, handler);
        else
            b->clicked() -= engine::MakeDelegate(this, handler);
    }
}

void DecorationsPage::Awake() {
    HangarPage::Awake();
    Subscribe(true);
}

void DecorationsPage::OnDestroy() {
    HangarPage::OnDestroy();
    Subscribe(false);
}

// The three decoration lists are left out because Show rebuilds them from the catalogue.
void DecorationsPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("btnBodykitShop", btnBodykitShop);
    f("btnHullNumberShop", btnHullNumberShop);
    f("btnFlagShop", btnFlagShop);
    f("bodykitSticker", bodykitSticker);
    f("hullNumberSticker", hullNumberSticker);
    f("flagSticker", flagSticker);
    f("vipObjects", vipObjects);
}
