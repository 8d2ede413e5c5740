/*
 * Reads the hangar's sales as a player sees them and logs them: the sale buttons, the flash sale
 * page and the special offers page. FollowSpecialOffer goes from the sales button to the offers
 * page, words a line for each card by the type of its item, taps the card asked for and waits
 * until a shop has that item selected. The two routines move through the pager across frames and
 * give each page change at most PAGE_FRAMES, while LogSaleButtons and FlashSalePageShown answer at
 * once. The log lines are built from labels that are visible, so hidden text does not pass for
 * something the player read.
 */
#include "players/OfferRoad.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/appearance/decorations/DecorationShops.h"
#include "game/bank/CurrencyItem.h"
#include "game/bank/FlashSaleInfoPage.h"
#include "game/bank/OfferItems.h"
#include "game/bank/SalesButton.h"
#include "game/bank/SalesStickerBestOffer.h"
#include "game/bank/SpecialOffer.h"
#include "game/bank/SpecialOffersPage.h"
#include "game/bank/VIPItem.h"
#include "game/core/text/StringFormat.h"
#include "game/data/DecorationsData.h"
#include "game/data/EntityData.h"
#include "game/data/FlashSale.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/BodyKitShop.h"
#include "game/hangar/VehicleShop.h"
#include "game/ui/Factory.h"
#include "game/ui/GUIPager.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/SaleSticker.h"
#include "players/Road.h"

namespace deepreign {

namespace {

// A page takes a few frames to open through the pager.
constexpr int PAGE_FRAMES = 30;

// A missing or hidden label reads as empty text, which callers use to leave a part of their line
// out.
std::string Text(const engine::ui::Label* label) {
    return label && label->gameObject()->activeInHierarchy() ? label->text() : std::string();
}

// "1615 gold".
std::string PriceText(const ProfileInfo::Price& price) {
    // Any currency other than gold is written as silver.
    return core::Format("{0} {1}", price.value,
                        price.currency == ProfileInfo::PriceCurrency::Gold ? "gold" : "silver");
}

// The text on one line.
std::string OneLine(std::string text) {
    // Each line break becomes a comma and a space, so "Tempest" above "Level 3" reads "Tempest,
    // Level 3".
    std::string line;
    for (char c : text)
        line += c == '\n' ? std::string(", ") : std::string(1, c);
    return line;
}

// The word is also the first half of the "KIND:ID" that FollowSpecialOffer compares with, so
// changing one here changes which cards callers can name.
const char* KindOf(const OfferItem& card) {
    if (dynamic_cast<const VehicleOfferItem*>(&card))
        return "vehicle";
    if (dynamic_cast<const PatternOfferItem*>(&card))
        return "pattern";
    if (dynamic_cast<const DecalOfferItem*>(&card))
        return "decal";
    if (dynamic_cast<const DecorationOfferItem*>(&card))
        return "decoration";
    if (dynamic_cast<const ConsumableKitOfferItem*>(&card))
        return "kit";
    // What is left after the types above; a new type of card needs its own test before this line.
    return "crew";
}

// "vehicle 5: Tempest, 1615 gold (was 1900), -15%, ends in 123:00:00".
std::string CardLine(const SpecialOffer& offer, const OfferItem& card) {
    // The item is read without a null test: the caller passes only cards that have one.
    std::string line = core::Format("{0} {1}", KindOf(card), card.Item()->Id());
    if (const std::string info = Text(card.info.get()); !info.empty())
        line += ": " + OneLine(info);
    // The price, the old price and the sticker each add their part only when the card has them, so
    // a card without a discount gives just its name, price and time left.
    if (const PriceRenderer* price = card.priceRenderer.get(); price && price->Price())
        line += ", " + PriceText(*price->Price());
    if (const OldPriceRenderer* old = card.oldPriceRenderer.get(); old && old->OldPrice())
        line += " (was " + PriceText(*old->OldPrice()) + ")";
    const SaleSticker* sticker = card.saleSticker.get();
    if (sticker && sticker->sprSaleSticker && sticker->sprSaleSticker->activeSelf())
        line += ", " + Text(sticker->lblSaleText.get());
    // The countdown belongs to the offer around the card, not to the card itself.
    return line + ", ends in " + Text(offer.lblRemains.get());
}

// "bank gold.medium: 650 gold (was 550 gold), +100, free, $4.99, ends in 2d 3h".
std::string PackLine(const SpecialOffer& offer, const CurrencyItem& pack) {
    // For a bank pack the price renderers hold the currency the pack gives, now and before, and
    // localizedPrice the money it costs.
    std::string line = "bank " + pack.HalvoProductID();
    if (const PriceRenderer* price = pack.priceRenderer.get(); price && price->Price())
        line += ": " + PriceText(*price->Price());
    if (const OldPriceRenderer* old = pack.oldPriceRenderer.get(); old && old->OldPrice())
        line += " (was " + PriceText(*old->OldPrice()) + ")";
    const SaleSticker* sticker = pack.saleSticker.get();
    // The label is kept apart from the sticker because the bonus is added only when both are there
    // and showing. Its text can take several lines, so "+100" above "free" becomes "+100, free".
    const engine::ui::Label* extra = sticker ? sticker->lblSaleText.get() : nullptr;
    if (sticker && sticker->sprSaleSticker && sticker->sprSaleSticker->activeSelf() && extra &&
        extra->gameObject()->activeInHierarchy())
        line += ", " + OneLine(extra->PlainText());
    return line + ", " + Text(pack.localizedPrice.get()) + ", ends in " + Text(offer.lblRemains.get());
}

// "vip vip.month: 37 (was 30 days), $7.99, ends in 2d 3h".
std::string VipLine(const SpecialOffer& offer, const VIPItem& pack) {
    // A VIP pack's old amount is a text rather than a price, so whether its wrapper is visible
    // decides if the "was" part is written.
    std::string line = "vip " + pack.HalvoProductID() + ": " + OneLine(Text(pack.expirationLabel.get()));
    if (const OldPriceRenderer* old = pack.oldPriceRenderer.get();
        old && old->wrapper && old->wrapper->activeInHierarchy())
        line += " (was " + OneLine(old->OldPriceAmount()) + ")";
    return line + ", " + Text(pack.localizedPrice.get()) + ", ends in " + Text(offer.lblRemains.get());
}

// The id that the shop of the card's item shows selected; none when the shop is not open.
std::optional<int32_t> SelectedInShop(const OfferItem& card, std::string& page) {
    // The page is noted before any shop is looked for, so that a refusal can name where the tap
    // led even when nothing is selected.
    page = GUIPager::ActivePageName();
    const IShopItemData* selected = nullptr;
    // Each branch wants both the card's type and that type's shop. While the shop has not come up
    // the chain falls through to none, and the caller asks again a frame later.
    if (dynamic_cast<const VehicleOfferItem*>(&card) && VehicleShop::Instance())
        selected = VehicleShop::Instance()->SelectedItemData();
    else if (dynamic_cast<const PatternOfferItem*>(&card) && PatternShop::Instance())
        selected = PatternShop::Instance()->SelectedItemData();
    else if (dynamic_cast<const DecalOfferItem*>(&card) && DecalShop::Instance())
        selected = DecalShop::Instance()->SelectedItemData();
    else if (const auto* decoration = dynamic_cast<const DecorationOfferItem*>(&card)) {
        // Decorations are sold in several workshops, and the item's own type tells which one to
        // ask. The cast relies on a decoration card carrying a DecorationsData.
        switch (static_cast<const DecorationsData*>(decoration->Item())->WorkShopType()) {
            case DecorationsData::DecorationsType::Flag:
                if (FlagWorkShopVehicleDR::Instance())
                    selected = FlagWorkShopVehicleDR::Instance()->SelectedDecoration();
                break;
            case DecorationsData::DecorationsType::Decal:
                if (DecalWorkShopVehicleDR::Instance())
                    selected = DecalWorkShopVehicleDR::Instance()->SelectedDecoration();
                break;
            // Every type other than flag and decal is looked for in the camo workshop.
            default:
                if (CamoWorkShopVehicleDR::Instance())
                    selected = CamoWorkShopVehicleDR::Instance()->SelectedDecoration();
                break;
        }
    }
    // An optional keeps "nothing selected" apart from an item whose id is 0.
    return selected ? std::optional<int32_t>(selected->Id()) : std::nullopt;
}

}  // namespace

void LogSaleButtons() {
    if (const SalesButton* button = engine::FindObjectOfType<SalesButton>();
        button && button->gameObject()->activeInHierarchy()) {
        std::string line =
            "The hangar shows the sales button '" + Text(button->lblTimeLimitedSales.get()) + "'";
        // A hidden countdown is left out instead of being logged as an empty time.
        if (const std::string left = Text(button->lblRemains.get()); !left.empty())
            line += ", " + left + " left";
        // The best bonus is looked for only beside a visible sales button and becomes part of its
        // line.
        const SalesStickerBestOffer* best = engine::FindObjectOfType<SalesStickerBestOffer>();
        if (best && best->gameObject()->activeInHierarchy())
            line += ", the best bank bonus " + Text(best->labelMaxBankDiscount.get());
        Road.Log(line + ".");
    }
    // Tested apart from the sales button, so a hangar with both gives two lines.
    if (const ButtonOpenFlashSalePage* button = engine::FindObjectOfType<ButtonOpenFlashSalePage>();
        button && button->gameObject()->activeInHierarchy())
        Road.Log("The hangar shows the flash sale button, " + Text(button->lblTime.get()) + " left.");
}

// The page must be active and also be the pager's open one; a page merely queued does not count.
bool FlashSalePageShown() {
    const FlashSaleInfoPage* page = FlashSaleInfoPage::Instance();
    return page && page->IsActive() && GUIPager::ActivePageName() == FlashSaleInfoPage::PAGE_NAME;
}

engine::Routine LookAtFlashSale() {
    // Without the page the routine ends at once and logs nothing, so it can be started without
    // asking first.
    if (!FlashSalePageShown())
        co_return;
    FlashSaleInfoPage* page = FlashSaleInfoPage::Instance();
    // There may be no current sale even with the page open; the log then says "(none)".
    const FlashSale* sale = ProfileInfo::CurrentFlashSale();
    std::string picture;
    // Only the first product sprite is named; without one the picture's name stays empty.
    if (!page->spritesProduct.empty() && page->spritesProduct.front())
        picture = page->spritesProduct.front()->spriteName();
    Road.Log("The flash sale page offers the pack " + (sale ? sale->id : std::string("(none)")) +
             " (picture " + picture + "), " + Text(page->lblTime.get()) + " left.");
    if (engine::ui::Button* button = page->btnOpenBank.get())
        button->Click();
    // Ends as soon as another page opens. If the tap leads nowhere the frames run out, and the
    // line below names the flash sale page itself.
    for (int frame = 0; frame < PAGE_FRAMES && GUIPager::ActivePageName() == FlashSaleInfoPage::PAGE_NAME;
         ++frame)
        co_yield nullptr;
    Road.Log("The flash sale page's button leads to the page '" + GUIPager::ActivePageName() + "'.");
    // The player goes back whichever page the button opened, so what follows can start from the
    // main menu.
    GUIPager::ToMainMenu();
    for (int frame = 0; frame < PAGE_FRAMES && GUIPager::ActivePageName() != "MainMenu"; ++frame)
        co_yield nullptr;
}

// The card's name is taken by value, so the routine has its own copy across the frames it waits.
// `refusal` is a reference the caller must keep alive until the routine ends; it is written only
// on failure, so it should be empty beforehand.
engine::Routine FollowSpecialOffer(std::string card, std::string& refusal) {
    SalesButton* button = engine::FindObjectOfType<SalesButton>();
    engine::ui::Button* press = button ? button->GetComponent<engine::ui::Button>() : nullptr;
    // A click that reports false is treated like a missing button.
    if (!press || !press->Click()) {
        refusal = "the hangar shows no sales button";
        co_return;
    }
    for (int frame = 0; frame < PAGE_FRAMES && GUIPager::ActivePageName() != SpecialOffersPage::PAGE_NAME;
         ++frame)
        co_yield nullptr;
    // Looked for only after the wait, as the page may not exist before the pager opens it. The
    // name is tested too, since the wait can also end by running out of frames.
    SpecialOffersPage* page = engine::FindObjectOfType<SpecialOffersPage>();
    if (!page || GUIPager::ActivePageName() != SpecialOffersPage::PAGE_NAME) {
        refusal = "the sales button opens no special offers page";
        co_return;
    }
    // The page builds its cards over a number of frames; listing them earlier could miss some.
    co_yield engine::WaitUntil(
        [page = engine::Ref<SpecialOffersPage>(page)] { return !page || !page->IsBuilding(); });
    // Only cards that lead to a shop go in `cards`, while `lines` also takes bank and VIP packs.
    // The logged count is that of the lines, so it can be larger than the number of cards to
    // choose from.
    std::vector<std::pair<SpecialOffer*, OfferItem*>> cards;
    std::vector<std::string> lines;
    if (const Factory* list = page->factory.get())
        for (IItem* item : list->Items())
            if (auto* offer = dynamic_cast<SpecialOffer*>(item)) {
                // A card without its item is passed over, because both its line and the match
                // below read the item's id.
                if (auto* shown = dynamic_cast<OfferItem*>(offer->BaseItem()); shown && shown->Item()) {
                    cards.emplace_back(offer, shown);
                    lines.push_back(CardLine(*offer, *shown));
                } else if (const auto* pack = dynamic_cast<const CurrencyItem*>(offer->BaseItem())) {
                    lines.push_back(PackLine(*offer, *pack));
                } else if (const auto* vip = dynamic_cast<const VIPItem*>(offer->BaseItem())) {
                    lines.push_back(VipLine(*offer, *vip));
                }
            }
    std::string line = core::Format("The special offers page lists {0} cards", lines.size());
    // A colon comes before the first card and semicolons between the rest; an empty page gives
    // "lists 0 cards."
    const char* separator = ": ";
    for (const std::string& shown : lines) {
        line += separator + shown;
        separator = "; ";
    }
    Road.Log(line + ".");
    OfferItem* chosen = nullptr;
    // A vehicle with id 5 matches "vehicle:5". The search does not stop at a match, so of two
    // equal cards the later one is chosen.
    for (const auto& [offer, shown] : cards)
        if (core::Format("{0}:{1}", KindOf(*shown), shown->Item()->Id()) == card)
            chosen = shown;
    if (!chosen || !chosen->btnBuy) {
        refusal = "the special offers page has no card " + card;
        co_return;
    }
    chosen->btnBuy->Click();
    std::string shop;
    std::optional<int32_t> selected;
    // Each round gives up a frame before it looks, so the tap has time to act. The shop's page and
    // its selection may come in different frames, which is why both are read anew every time.
    for (int frame = 0; frame < PAGE_FRAMES; ++frame) {
        co_yield nullptr;
        selected = SelectedInShop(*chosen, shop);
        // An empty optional equals no id, so a shop not yet open simply means another round.
        if (selected == chosen->Item()->Id())
            break;
    }
    // Reached by a match or by running out of frames, so the comparison is made once more. The
    // refusal tells a wrong item, "which selects 7", from none, "which selects nothing".
    if (selected != chosen->Item()->Id()) {
        refusal = core::Format("the card {0} leads to the page '{1}', which selects {2}", card, shop,
                               selected ? std::to_string(*selected) : std::string("nothing"));
        co_return;
    }
    Road.Log(core::Format("The player follows the card {0} to the page '{1}', where {2} is selected.", card,
                          shop, chosen->Item()->Id()));
}

}  // namespace deepreign
